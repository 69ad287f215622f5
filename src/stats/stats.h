// Usage statistics in AVERAGE: the day's counters, totals, maxima and minima, and the buckets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/timefmt.h"

enum DayState : uint8_t {
    FirstRun = 0,
    NewStatDay = 1,
    SameStatDay = 2,
};

// The minutes after midnight at which a statistics day begins: AppState
// DayStartMinutes (SETTING DatTim) when it is a time of day, 0 to 1439;
// any other value counts as 0, midnight, as if the key were missing.
int32_t StatDayStartMinutes();

// Stored figures come from the file, so any two may be far apart: the
// difference wraps as a 32-bit sum would instead of overflowing.
inline int32_t WrappedDifference(int32_t later, int32_t earlier) {
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

void AccumulateStat(int kind, SecondStamp date, int32_t value);
char* StatKeyName(int kind, int variant, char* buffer);
void RecordPeriodLength(SecondStamp stt, SecondStamp end);
void RecordDayFrequency(SecondStamp stt);
void RecordDayUse(SecondStamp end);
void RecordLastEnd(SecondStamp end);
void RecordFirstStart(const SYSTEMTIME& now);
void RecordGap(const SYSTEMTIME& now, SecondStamp end);
void AddCalendarBuckets(SecondStamp stt, SecondStamp end);
void AddHourBuckets(SecondStamp stt, SecondStamp end);
void BeginPeriodCounters(const SYSTEMTIME& now, DayState state);
// The first statistics-day boundary after now, at the day start in force;
// false when it lies outside the stamps' range, so that no statistics day
// begun at now could ever be closed.
bool NextDayStart(const SYSTEMTIME& now, SecondStamp* boundary);
// Stores that boundary as NxtDayFt; nothing when it does not fit.
void PlanNextDayStart(const SYSTEMTIME& now);
