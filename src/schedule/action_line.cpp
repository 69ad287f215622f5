// ACTION lines for the settings program: the parse, the checks the schedule's buffers and rules call for, and the build.
#include "schedule/action_line.h"

#include <cstring>

#include "schedule/schedule.h"
#include "text/text.h"

namespace {

// The widest due second a list line can carry, "-2147483648": room kept for it.
constexpr size_t kWidestDue = 11;

const char* const kNoRepeat = "使用制限と電源の動作 (シャットダウン、再起動、休止状態、スタンバイ) はくり返せませんぜ。";

// An empty field reads as 0, so it too is kept while the value is 0.
std::string Number(const std::optional<std::string>& kept, int32_t value) {
    if (kept && TextToInt(kept->c_str()) == value) return *kept;
    return std::to_string(value);
}

bool HasBreak(const std::string& text) {
    return text.find_first_of(std::string("\t\r\n\0", 4)) != std::string::npos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Days of the month "1,15,31" (no blanks, no leading zeros), or weekday names.
bool DaysReadable(const std::string& days) {
    if (days.empty()) return true;
    if (!IsDigit(days[0])) {
        static const char* const kNames[] = {"日", "月", "火", "水", "木", "金", "土"};
        for (size_t i = 0; i < days.size();) {
            bool found = false;
            for (const char* n : kNames)
                if (days.compare(i, std::strlen(n), n) == 0) {
                    i += std::strlen(n);
                    found = true;
                    break;
                }
            if (!found) return false;
        }
        return true;
    }
    size_t i = 0;
    while (i < days.size()) {
        if (!IsDigit(days[i]) || days[i] == '0') return false;
        int day = 0;
        while (i < days.size() && IsDigit(days[i])) day = day * 10 + (days[i++] - '0');
        if (day < 1 || day > 31) return false;
        if (i < days.size() && days[i++] != ',') return false;
        if (i == days.size() && days.back() == ',') return false;
    }
    return true;
}

std::string ParamTooLong(int32_t kind) {
    char text[160];
    const size_t most = ParamByteLimit(kind);
    FormatInto(text, sizeof text, "内容は %d バイト (全角 %d 文字) までですぜ。", static_cast<int>(most),
               static_cast<int>(most / 2));
    return text;
}

std::string DaysTooLong() {
    char text[160];
    FormatInto(text, sizeof text, "曜日/日付は %d バイト (全角 %d 文字) までですぜ。", static_cast<int>(kDaySpecMost),
               static_cast<int>(kDaySpecMost / 2));
    return text;
}

}  // namespace

bool CheckRestrictionLine(int32_t timing, const std::string& param, std::string* why) {
    const auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (!RestrictionTimingActs(timing))
        return refuse(timing == EveryMinutes ? kNoRepeat : "使用制限は 1回の使用、1日の合計、時刻のどれかで決めてくだせぇ。");
    if (timing != TimeOfDay) return true;
    // The length as plain digits: what the dialog writes, and what reads the same everywhere.
    const bool digits = !param.empty() && param.find_first_not_of("0123456789") == std::string::npos;
    const int32_t length = digits ? TextToInt(param.c_str()) : 0;
    if (length < 1 || length > kWholeDayMinutes)
        return refuse("制限する長さは 1 から 1440 分 (1440 分で一日中) で書いてくだせぇ。");
    return true;
}

size_t ParamByteLimit(int32_t kind) {
    // The list line: newline, due second, tab, kind, tab, parameter, within the dispatcher's buffer.
    const size_t head = 1 + kWidestDue + 1 + std::to_string(kind).size() + 1;
    return kScheduleLineCap - 1 - head;
}

size_t DaysByteLimit() { return kDaySpecMost; }

bool ParseActionLine(const std::string& text, ActionLine* out) {
    std::string fields[5];
    int n = 0;
    size_t start = 0;
    for (;;) {
        const size_t tab = text.find('\t', start);
        if (n == 5) return false;
        fields[n++] = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    if (n != 5) return false;
    *out = ActionLine{};
    out->timingText = fields[0];
    out->minutesText = fields[1];
    out->kindText = fields[3];
    out->timing = TextToInt(fields[0].c_str());
    out->minutes = TextToInt(fields[1].c_str());
    out->days = fields[2];
    out->kind = TextToInt(fields[3].c_str());
    out->param = fields[4];
    return true;
}

bool BuildActionLine(const ActionLine& line, std::string* text, std::string* why) {
    const auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (line.timing < PeriodElapsed || line.timing > EveryMinutes) return refuse("時間の測り方は 0、1、2、3 のどれかですぜ。");
    if (line.kind < Message || line.kind > ScreenCapture) return refuse("種類は 0 から 18 までですぜ。");
    if (line.timing == EveryMinutes && !RepeatsAllowed(line.kind)) return refuse(kNoRepeat);
    if (line.timing == EveryMinutes && line.minutes < 1) return refuse("くり返す間隔は 1 分からですぜ。");
    if (line.timing == TimeOfDay && (line.minutes < 0 || line.minutes > 1439))
        return refuse("時刻は 0:00 から 23:59 まで (0 から 1439 分) ですぜ。");
    if (line.timing != TimeOfDay && (line.minutes < 0 || line.minutes > kMostLineMinutes))
        return refuse("分は 0 から 14399 (10 日足らず) までですぜ。");
    if (HasBreak(line.days) || HasBreak(line.param)) return refuse("タブや改行は書けませんぜ。");
    if (line.days.size() > kDaySpecMost) return refuse(DaysTooLong().c_str());
    if (!DaysReadable(line.days)) return refuse("曜日は「月水金」、日付は「1,15」のように書いてくだせぇ。");
    // The list line: newline, due second, tab, kind, tab, parameter, within the dispatcher's buffer.
    if (line.param.size() > ParamByteLimit(line.kind)) return refuse(ParamTooLong(line.kind).c_str());
    if (line.kind == Restriction && !CheckRestrictionLine(line.timing, line.param, why)) return false;
    *text = Number(line.timingText, line.timing) + "\t" + Number(line.minutesText, line.minutes) + "\t" + line.days +
            "\t" + Number(line.kindText, line.kind) + "\t" + line.param;
    return true;
}
