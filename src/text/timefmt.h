// SecondStamp, calendar operations on local times, and the text forms of dates and durations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// Whole seconds from 2005-01-01 00:00:00 local wall-clock time, every day 86,400 seconds.
using SecondStamp = int32_t;

SecondStamp ToSecondStamp(const SYSTEMTIME& t);
// The stamp of a clock reading that a stamp can hold, 2005-01-01 00:00:00 to
// 2073-01-19 03:14:07; false for any other reading (a clock whose battery
// died, a date far ahead), which is no time to count from.
bool UsableStamp(const SYSTEMTIME& t, SecondStamp* stamp);
SYSTEMTIME* FromSecondStamp(int64_t stamp, SYSTEMTIME* out);
SYSTEMTIME* AddDays(SYSTEMTIME* t, int32_t days);
int32_t SecondsOfDay(const SYSTEMTIME& t);
int32_t MinutesOfDay(const SYSTEMTIME& t);
int32_t SecondsOfHour(const SYSTEMTIME& t);
int32_t StampSecondsOfDay(SecondStamp stamp);
int WeekOfMonth(const SYSTEMTIME& t);
int DaysInMonth(const SYSTEMTIME& t);

// Buffers for one formatted value are at least this big.
constexpr size_t kValueTextCap = 36;

// The weekday's two-byte name; a weekday outside 0..6 leaves out as it was.
char* WeekdayName(int weekday, char* out);

enum DateMode : uint8_t {
    DateShort = 0,
    DateTimeLong = 1,
    DayAndWeekday = 5,
    ClockTime = 6,
    DayNumber = 7,
};
// Writes into out (capacity kValueTextCap or more); an unknown mode leaves out as it was.
char* FormatDateTime(const SYSTEMTIME& t, uint8_t mode, char* out);

enum DurationMode : uint8_t {
    HourMinFromMinutes = 1,
    HourMinSec = 2,
    HourMin = 4,
    HourMinOrDash = 6,
};
char* FormatDuration(int32_t value, uint8_t mode, char* out);

// The Windows user name; out has 64 bytes and is zero-filled first, so an
// unavailable name gives the empty text.
constexpr size_t kUserNameCap = 64;
char* ReadUserName(char* out);
