// A restriction in force across a new period, what its end does, and the words and warnings that name a limit.
#pragma once

#include <cstddef>
#include <cstdint>

// What a restriction's forced end does (SETTING REnd).
enum RestrictionEnd : uint8_t {
    EndPowerOff = 0,
    EndLogOff = 1,
    EndLock = 2,
};
// REnd's value as the end it chooses: a value no settings program writes powers off.
constexpr RestrictionEnd RestrictionEndOf(int32_t value) {
    return value == EndLogOff ? EndLogOff : value == EndLock ? EndLock : EndPowerOff;
}

// The ticks a restriction in force has left until its forced end, the tick
// now running counted as gone; at least 1. Taken before a new period begins
// under it, so that the clock rule cannot move the end.
int32_t RestrictionTicksLeft();
// The new period goes on under the restriction: its forced end falls due
// after the ticks it had left.
void CarryRestriction(int32_t ticksLeft);

// The words that name a limit: mode (its timing), the limit or the window's
// start in minutes, and the window's end; empty for any other mode.
void FormatLimitWords(int32_t mode, int32_t first, int32_t second, char* out, size_t cap);
// The warning shown minutes before a limit.
void FormatLimitWarning(int32_t minutes, int32_t mode, int32_t first, int32_t second, char* out, size_t cap);
// The same for a warning line's parameter as the schedule builds it: the
// minutes left, then the limit's timing and its minutes, split by tabs.
void FormatLimitWarningOf(const char* param, char* out, size_t cap);
