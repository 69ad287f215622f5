// The status text of each layout, from the period's counters and the time.
#include "log/text.h"
#include "log/timefmt.h"
#include "shell/shell.h"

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

