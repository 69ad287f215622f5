// ACTION lines for the settings program: the parse, the checks the schedule's buffers and rules call for, and the build.
#include "actions/action_line.h"

#include <cstring>

#include "actions/schedule.h"
#include "log/text.h"

namespace {

// The schedule never acts at ten days or more (864,000 seconds).
constexpr int32_t kMostMinutes = 14'399;
// The widest due second a list line can carry, "-2147483648": room kept for it.
constexpr size_t kWidestDue = 11;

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

}  // namespace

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
    if (line.timing < PeriodElapsed || line.timing > TimeOfDay) return refuse("時間の測り方は 0、1、2 のどれかですぜ。");
    if (line.kind < Message || line.kind > ScreenCapture) return refuse("種類は 0 から 18 までですぜ。");
    if (line.timing == TimeOfDay && (line.minutes < 0 || line.minutes > 1439))
        return refuse("時刻は 0:00 から 23:59 まで (0 から 1439 分) ですぜ。");
    if (line.timing != TimeOfDay && (line.minutes < 0 || line.minutes > kMostMinutes))
        return refuse("分は 0 から 14399 (10 日足らず) までですぜ。");
    if (HasBreak(line.days) || HasBreak(line.param)) return refuse("タブや改行は書けませんぜ。");
    if (line.days.size() > kDaySpecMost) return refuse("曜日/日付が長すぎますぜ (261 バイトまで)。");
    if (!DaysReadable(line.days)) return refuse("曜日は「月水金」、日付は「1,15」のように書いてくだせぇ。");
    // The list line: newline, due second, tab, kind, tab, parameter, within the dispatcher's buffer.
    const std::string kind = std::to_string(line.kind);
    if (1 + kWidestDue + 1 + kind.size() + 1 + line.param.size() >= kScheduleLineCap)
        return refuse("内容が長すぎますぜ。");
    if (line.kind == Restriction && line.timing == TimeOfDay) {
        const int32_t length = TextToInt(line.param.c_str());
        if (length < 1 || length > 1440) return refuse("制限する長さは 1 から 1440 分ですぜ。");
    }
    *text = Number(line.timingText, line.timing) + "\t" + Number(line.minutesText, line.minutes) + "\t" + line.days +
            "\t" + Number(line.kindText, line.kind) + "\t" + line.param;
    return true;
}
