// The status text of each layout, from the period's counters and the time, and the room it takes.
#include "log/status_text.h"

#include <cstring>

#include "log/text.h"
#include "log/timefmt.h"

namespace {

const char* SeparatorOf(int layout) {
    if (layout <= 3) return "\r\n";
    if (layout <= 5) return " / ";
    if (layout <= 7) return "/";
    return "";
}

}  // namespace

void FormatStatusText(int layout, int32_t period, int32_t e, int32_t t, const SYSTEMTIME& now, char* text, size_t cap) {
    const char* sep = SeparatorOf(layout);
    const bool longCounters = layout == 0 || layout == 1 || layout == 4 || layout == 5;
    const bool shortCounters = layout == 2 || layout == 3 || layout == 6 || layout == 7;
    if (longCounters) {
        FormatInto(text, cap, "起動 %2d回目%s今回 %2d時間%02d分%02d秒%s合計 %2d時間%02d分%02d秒", period, sep, e / 3600,
                   e / 60 % 60, e % 60, sep, t / 3600, t / 60 % 60, t % 60);
    } else if (shortCounters) {
        FormatInto(text, cap, "%2d%s%2d:%02d%s%2d:%02d", period, sep, e / 3600, e / 60 % 60, sep, t / 3600, t / 60 % 60);
    }
    if (layout == 0 || layout == 4 || layout == 2 || layout == 6) {
        char day[3] = "";
        WeekdayName(now.wDayOfWeek, day);
        if (layout == 0 || layout == 4)
            AppendFormat(text, cap, "%s日付 %02d年%02d月%02d日(%s)%s時刻 %2d時%02d分%02d秒", sep, now.wYear - 2000,
                         now.wMonth, now.wDay, day, sep, now.wHour, now.wMinute, now.wSecond);
        else
            AppendFormat(text, cap, "%s%2d,%s%s%2d:%02d", sep, now.wDay, day, sep, now.wHour, now.wMinute);
    }
}


StatusExtent StatusTextExtent(int layout, int32_t charWidth, int32_t lineHeight) {
    if (layout < 0 || layout >= 8) return {0, 0};
    // Every field at its widest below 100 hours: the formats give each a fixed width there.
    const int32_t most = 99 * 3600 + 59 * 60 + 59;
    const SYSTEMTIME widest{2099, 12, 3, 31, 23, 59, 59, 0};
    char text[128] = "";
    FormatStatusText(layout, 99, most, most, widest, text, sizeof text);
    int32_t longest = 0, lines = 0;
    for (const char* line = text;; ) {
        const char* end = std::strstr(line, "\r\n");
        const size_t bytes = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
        if (static_cast<int32_t>(bytes) > longest) longest = static_cast<int32_t>(bytes);
        ++lines;
        if (end == nullptr) break;
        line = end + 2;
    }
    return {longest * charWidth, lines * lineHeight};
}
