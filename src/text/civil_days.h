// Day numbers of the proleptic Gregorian calendar counted from 1601-01-01, the file-time epoch.
#pragma once

#include <cstdint>

// civil_days.cpp holds no text and is compiled with a UTF-8 execution
// charset: the <chrono> of g++ 12 carries a literal ("\u00b5s") that has no
// Shift-JIS form, so <chrono> cannot be included where literals are CP932.

struct CivilDate {
    int year;
    unsigned month;    // 1..12
    unsigned day;      // 1..31
    unsigned weekday;  // 0 = Sunday .. 6 = Saturday
};

// Days from 1601-01-01 to a valid date (the weekday is not used).
int64_t FileTimeDayOfDate(int year, unsigned month, unsigned day);
// The date that many days after 1601-01-01 (0 to 10,675,199, the file-time range).
CivilDate DateOfFileTimeDay(int64_t dayNumber);
