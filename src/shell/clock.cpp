// The clock of the running period: the wall clock, checked against the tick count.
#include "schedule/schedule.h"
#include "core/app_state.h"
#include "restriction/limits.h"
#include "shell/shell.h"
#include "stats/stats.h"

namespace {

// The period's start plus the seconds the tick count has run since.
int64_t TickedStamp() {
    const uint32_t ticked = static_cast<uint32_t>(OsGetTickCount() - AppState.PeriodStartTick) / 1000;
    return int64_t{AppState.PeriodStartStamp} + ticked;
}

bool Near(int64_t a, int64_t b) {
    return a - b <= kClockSlack && b - a <= kClockSlack;
}

}  // namespace

bool CountableClock(const SYSTEMTIME& wall, SecondStamp* stamp) {
    SecondStamp boundary = 0;
    return UsableStamp(wall, stamp) && NextDayStart(wall, &boundary);
}

SecondStamp PeriodNow(SYSTEMTIME* now) {
    OsGetLocalTime(now);
    SecondStamp stamp = 0;
    const bool usable = UsableStamp(*now, &stamp);
    if (!AppState.PeriodStartKnown) return usable ? stamp : ToSecondStamp(*now);
    const int64_t ticked = TickedStamp();
    if (!usable || !Near(stamp, ticked)) {
        stamp = ticked > INT32_MAX ? INT32_MAX : static_cast<SecondStamp>(ticked);
        FromSecondStamp(stamp, now);
    }
    // A clock put back by less than the slack gives no negative length either.
    return stamp < AppState.PeriodStartStamp ? AppState.PeriodStartStamp : stamp;
}

bool CheckClock() {
    if (AppState.PauseReason != 0 || AppState.StartPending || !AppState.PeriodStartKnown) return false;
    SYSTEMTIME wall;
    OsGetLocalTime(&wall);
    SecondStamp stamp = 0;
    // A clock near the tick count is the usual tick: nothing more to work out.
    if (UsableStamp(wall, &stamp) && Near(stamp, TickedStamp())) return false;
    // A clock that cannot be counted from is no time to go to: the period
    // counts on by the tick count (a new period would begin by it all the same).
    if (!CountableClock(wall, &stamp)) return false;
    // A restriction in force goes on in the new period with the ticks it had
    // left: setting the clock must not move its forced end.
    const bool restricted = RestrictStateNow() != 0;
    const int32_t ticksLeft = restricted ? RestrictionTicksLeft() : 0;
    EndPeriod(EndClockChange);
    FreeScheduleList();
    AppState.ClockChanged = 1;
    AppState.ManualStart = 0;
    StartPeriod();
    if (restricted) CarryRestriction(ticksLeft);
    return true;
}
