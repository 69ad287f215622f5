// The counters of a new period, the day start in force and the next statistics-day boundary.
#include "settings/settings.h"
#include "core/app_state.h"
#include "stats/stats.h"

void BeginPeriodCounters(const SYSTEMTIME& now, DayState state) {
    WriteSettingInt(AVERAGE, key::SttFt, ToSecondStamp(now));
    SetElapsedSeconds(0);
    if (state == SameStatDay) {
        AppState.TodayUsedSeconds = ReadSettingInt(AVERAGE, key::TdyUse, 0);
        AddSettingInt(AVERAGE, key::TdyFrq, 1);
        AppState.PeriodNumber = ReadSettingInt(AVERAGE, key::TdyFrq, 1);
        return;
    }
    AddSettingInt(AVERAGE, key::Day, 1);
    WriteSettingInt(AVERAGE, key::TdyUse, 0);
    AppState.TodayUsedSeconds = 0;
    WriteSettingInt(AVERAGE, key::TdyFrq, 1);
    AppState.PeriodNumber = 1;
}

int32_t StatDayStartMinutes() {
    const int32_t minutes = AppState.DayStartMinutes;
    return minutes >= 0 && minutes < 24 * 60 ? minutes : 0;
}

bool NextDayStart(const SYSTEMTIME& now, SecondStamp* boundary) {
    const int32_t dayStart = StatDayStartMinutes();
    SYSTEMTIME next = now;
    next.wHour = static_cast<uint16_t>(dayStart / 60);
    next.wMinute = static_cast<uint16_t>(dayStart % 60);
    next.wSecond = 0;
    next.wMilliseconds = 0;
    if (MinutesOfDay(now) >= dayStart) AddDays(&next, 1);
    return UsableStamp(next, boundary);
}

void PlanNextDayStart(const SYSTEMTIME& now) {
    // A boundary past the stamps' range would be stored wrapped, and every
    // start would open a new day; a start is only made where it fits.
    SecondStamp boundary = 0;
    if (NextDayStart(now, &boundary)) WriteSettingInt(AVERAGE, key::NxtDayFt, boundary);
}
