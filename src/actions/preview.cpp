// The schedule's preview: the program's own list and plan, stepped through a described period.
#include "actions/preview.h"

#include <cstring>

#include "schedule/schedule.h"
#include "text/text.h"
#include "text/timefmt.h"

namespace {

constexpr int32_t kForcedEndTicks = 59;
// A line of every minute fills a week with ten thousand rows: the preview
// stops after this many, which is more than anyone reads.
constexpr size_t kPreviewMost = 1000;

// The line due at key, taken out of the list as the dispatcher takes it.
bool Take(std::string& list, int32_t key, std::string* line) {
    char probe[32];
    FormatInto(probe, sizeof probe, "\n%d\t", static_cast<int>(key));
    std::vector<char> text(list.begin(), list.end());
    text.push_back('\0');
    char out[kScheduleLineCap];
    TakeScheduleLine(text.data(), probe, "\n", out, sizeof out);
    list = text.data();
    *line = out;
    return out[0] != '\0';
}

SYSTEMTIME At(const SYSTEMTIME& start, int64_t seconds) {
    SYSTEMTIME t = start;
    t.wMilliseconds = 0;
    SecondStamp stamp = 0;
    if (!UsableStamp(t, &stamp)) return start;
    FromSecondStamp(int64_t{stamp} + seconds, &t);
    return t;
}

// "2:00", "22:00": the clock form the settings program shows.
std::string HourMinute(int32_t minutes) {
    char text[32];
    FormatInto(text, sizeof text, "%d:%02d", static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    return text;
}

// The first line of the warning the program shows for a warning line's
// parameter: the minutes left, then the limit's timing and minutes.
std::string WarningLine(const std::string& param) {
    char text[kActionTextCap];
    FormatLimitWarningOf(param.c_str(), text, sizeof text);
    const char* lineEnd = std::strstr(text, "\r\n");
    return lineEnd != nullptr ? std::string(text, static_cast<size_t>(lineEnd - text)) : std::string(text);
}

}  // namespace

std::vector<PreviewItem> PreviewSchedule(const char* section, size_t length, const SYSTEMTIME& start, bool firstOfDay,
                                         int32_t todayUsed, int days) {
    return PreviewSchedule(section, length, start, firstOfDay, todayUsed, days, {}, EndPowerOff);
}

std::vector<PreviewItem> PreviewSchedule(const char* section, size_t length, const SYSTEMTIME& start, bool firstOfDay,
                                         int32_t todayUsed, int days, const std::vector<int32_t>& warnMinutes,
                                         int32_t end) {
    std::vector<PreviewItem> items;
    const PeriodCounters counters{0, todayUsed, firstOfDay ? 1 : 2};
    std::string list = BuildScheduleList(section, length, start, counters, warnMinutes);
    const RestrictionEnd ending = RestrictionEndOf(end);
    const int64_t horizon = int64_t{days} * 86'400;
    // As the program runs it: planned at the start with 0 seconds counted, then
    // each line acts at the tick that counts its second and the next is planned
    // from there. A tick counting second s comes s - 1 seconds after the start.
    for (int32_t elapsed = 0; items.size() < kPreviewMost;) {
        const int32_t due = NextDueSecond(list.c_str(), elapsed);
        if (due <= 0 || due > horizon) break;
        std::string line;
        if (!Take(list, due, &line)) break;
        // The first tick counts the second second: a line due at 1 acts there.
        const int32_t acts = due < 2 ? 2 : due;
        const int t1 = FindText(1, line.c_str(), "\t");
        const int t2 = FindText(t1 + 1, line.c_str(), "\t");
        PreviewItem item{At(start, int64_t{acts} - 1), TextToInt(line.c_str() + t1),
                         t2 > 0 ? std::string(line.c_str() + t2) : std::string(), false};
        items.push_back(item);
        if (item.kind == Restriction) {
            // From the restriction on, every due action is its forced end; a
            // lock is taken again while it holds, so nothing else follows.
            items.push_back(
                PreviewItem{At(start, int64_t{acts} + kForcedEndTicks - 1), Restriction, item.param, true, ending});
            break;
        }
        elapsed = acts;
    }
    return items;
}

std::string DescribeAction(int32_t kind, const std::string& param) {
    switch (kind) {
        case Message: return "メッセージ「" + param + "」";
        case StatusBox: return "現在状況を表示";
        case OptionWindow: return "何もしない";
        case Run: return "「" + param + "」を開く";
        case RunMinimized: return "「" + param + "」を最小化で開く";
        case RunMaximized: return "「" + param + "」を最大化で開く";
        case ShutDown: return "Windows を終了して電源を切る";
        case Restart: return "Windows を再起動";
        case Hibernate: return "休止状態にする";
        case Standby: return "スタンバイにする";
        case Restriction: return "使用を制限する";
        case Sound: return "音を鳴らす (" + param + ")";
        case CdTray: return "CD トレイを開け閉めする";
        case Colours: return "色を変える (" + param + ")";
        case KeyPress: return "キー " + param + " を押す";
        case Fortune: return "アニキ占い";
        case Wallpaper: return "壁紙を「" + param + "」にする";
        case ScreenSaver: return "スクリーンセーバーを始める";
        case ScreenCapture: return "画面を保存する";
        case kLimitWarningKind: return "警告「" + WarningLine(param) + "」";
        default: return "何もしない";
    }
}

std::string DescribeTiming(int32_t mode, int32_t minutes, int32_t kind, const std::string& param) {
    const bool limit = kind == Restriction;
    switch (mode) {
        case PeriodElapsed:
            return limit ? "1回の使用が " + HourMinute(minutes) + " を超えたら" : "使用開始から " + HourMinute(minutes);
        case DayTotal:
            return limit ? "1日の合計が " + HourMinute(minutes) + " を超えたら" : "1日の合計が " + HourMinute(minutes);
        case TimeOfDay: {
            if (!limit) return HourMinute(minutes);
            const int32_t length = WindowMinutesOf(param.c_str());
            // A window of a whole day has no hour it ends at.
            if (length >= kWholeDayMinutes) return HourMinute(minutes) + " から 24 時間 (一日中)";
            return HourMinute(minutes) + " から " + HourMinute((minutes + length) % kWholeDayMinutes) + " まで";
        }
        case EveryMinutes: return "使用開始から " + HourMinute(minutes) + " ごと";
        default: return "(使われない測り方)";
    }
}

std::string DescribeForcedEnd(RestrictionEnd end) {
    switch (end) {
        case EndLogOff: return "ログオフする (制限の 59 秒後)";
        case EndLock: return "ロックする (制限の 59 秒後、解除まで何度でも)";
        default: return "電源を切る (制限の 59 秒後)";
    }
}

std::string DescribeItem(const PreviewItem& item) {
    return item.forcedEnd ? DescribeForcedEnd(item.end) : DescribeAction(item.kind, item.param);
}
