// Tests of SecondStamp, the calendar operations and the date and duration texts.
#include "text/timefmt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/readable_text.h"

namespace {

SYSTEMTIME Time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0,
                int weekday = 0) {
    SYSTEMTIME t{};
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDayOfWeek = static_cast<uint16_t>(weekday);
    t.wDay = static_cast<uint16_t>(day);
    t.wHour = static_cast<uint16_t>(hour);
    t.wMinute = static_cast<uint16_t>(minute);
    t.wSecond = static_cast<uint16_t>(second);
    t.wMilliseconds = static_cast<uint16_t>(ms);
    return t;
}

std::string Show(const SYSTEMTIME& t) {
    char text[80];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d.%03d weekday %d", t.wYear, t.wMonth, t.wDay,
                  t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
    return text;
}

// An independent calendar to check against: the Julian day number
// (Fliegel and Van Flandern) and its inverse (Richards).
int64_t JulianDay(int64_t y, int64_t m, int64_t d) {
    const int64_t a = (m - 14) / 12;
    return (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 - (3 * ((y + 4900 + a) / 100)) / 4 + d -
           32075;
}

SYSTEMTIME CivilOfJulianDay(int64_t j) {
    const int64_t f = j + 1401 + (((4 * j + 274277) / 146097) * 3) / 4 - 38;
    const int64_t e = 4 * f + 3;
    const int64_t g = (e % 1461) / 4;
    const int64_t h = 5 * g + 2;
    const int64_t day = (h % 153) / 5 + 1;
    const int64_t month = (h / 153 + 2) % 12 + 1;
    const int64_t year = e / 1461 - 4716 + (12 + 2 - month) / 12;
    return Time(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), 0, 0, 0, 0,
                static_cast<int>((j + 1) % 7));
}

const int64_t kJulianDayOfStampZero = JulianDay(2005, 1, 1);

// What FromSecondStamp must give for a stamp, from the independent calendar.
SYSTEMTIME ExpectedOfStamp(int64_t stamp) {
    int64_t dayNumber = stamp / 86400;
    int64_t seconds = stamp % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --dayNumber;
    }
    SYSTEMTIME t = CivilOfJulianDay(kJulianDayOfStampZero + dayNumber);
    t.wHour = static_cast<uint16_t>(seconds / 3600);
    t.wMinute = static_cast<uint16_t>(seconds / 60 % 60);
    t.wSecond = static_cast<uint16_t>(seconds % 60);
    return t;
}

bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// ---- SecondStamp --------------------------------------------------------------

struct StampCase {
    SYSTEMTIME time;
    SecondStamp expected;
};

TEST(SecondStampTest, KnownValues) {
    const StampCase cases[] = {
        {Time(2005, 1, 1), 0},
        {Time(2005, 1, 2), 86400},
        {Time(2005, 1, 1, 0, 0, 1), 1},
        {Time(2024, 5, 3, 9, 5, 3), 610189503},
        {Time(2024, 5, 3, 9, 5, 3, 500), 610189503},  // milliseconds are dropped
        {Time(2024, 5, 3, 9, 5, 3, 999), 610189503},
        {Time(2024, 5, 3, 9, 5, 3, 0, 3), 610189503},  // the weekday is not looked at
        {Time(2073, 1, 19, 3, 14, 7), 2147483647},
        {Time(2073, 1, 19, 3, 14, 7, 999), 2147483647},
        // Past the range the low 32 bits come out.
        {Time(2073, 1, 19, 3, 14, 8), INT32_MIN},
        {Time(2100, 2, 28), -1292048896},
        {Time(30827, 12, 31, 23, 59, 59, 999), -967089153},
        // Before 2005 the low 32 bits of the file-time count come out.
        {Time(1601, 1, 1), 0},
        {Time(1601, 1, 1, 0, 0, 0, 1), 10000},
        {Time(2000, 1, 1), 627916800},
        {Time(2000, 2, 29, 12), -2130616320},
        {Time(2004, 12, 31, 23, 59, 59), -712382080},
    };
    for (const StampCase& c : cases) EXPECT_EQ(ToSecondStamp(c.time), c.expected) << Show(c.time);
}

TEST(SecondStampTest, RefusedRecordsGiveZero) {
    const SYSTEMTIME cases[] = {
        Time(2024, 0, 1),           Time(2024, 13, 1),          Time(2024, 5, 0),
        Time(2024, 5, 32),          Time(2024, 4, 31),          Time(2024, 2, 30),
        Time(2023, 2, 29),          Time(2100, 2, 29),          Time(2024, 5, 3, 24),
        Time(2024, 5, 3, 9, 60),    Time(2024, 5, 3, 9, 5, 60), Time(2024, 5, 3, 9, 5, 3, 1000),
        Time(1600, 12, 31, 23, 59), Time(30828, 1, 1),          Time(65535, 65535, 65535, 65535, 65535, 65535, 65535),
    };
    for (const SYSTEMTIME& t : cases) EXPECT_EQ(ToSecondStamp(t), 0) << Show(t);
}

TEST(SecondStampTest, WallClockHoursAreAlways3600Apart) {
    // Daylight-saving change dates (EU and US) do not move the stamp.
    const SYSTEMTIME pairs[][2] = {
        {Time(2024, 3, 31, 1, 30), Time(2024, 3, 31, 2, 30)},
        {Time(2024, 10, 27, 2, 30), Time(2024, 10, 27, 3, 30)},
        {Time(2024, 3, 10, 1, 59, 59), Time(2024, 3, 10, 2, 59, 59)},
        {Time(2024, 12, 31, 23, 15), Time(2025, 1, 1, 0, 15)},
    };
    for (const auto& p : pairs) EXPECT_EQ(ToSecondStamp(p[1]) - ToSecondStamp(p[0]), 3600) << Show(p[0]);
}

TEST(SecondStampTest, LeapDaysOverTheRange) {
    for (int year = 2005; year <= 2072; ++year) {
        const bool leap = year % 4 == 0;  // no century year lies in the range
        const SecondStamp march = ToSecondStamp(Time(year, 3, 1));
        EXPECT_EQ(march, (JulianDay(year, 3, 1) - kJulianDayOfStampZero) * 86400) << year;
        if (leap) {
            EXPECT_EQ(ToSecondStamp(Time(year, 2, 29, 23, 59, 59)), march - 1) << year;
            SYSTEMTIME t{};
            FromSecondStamp(march - 86400, &t);
            EXPECT_PRED2(SameTime, t, CivilOfJulianDay(JulianDay(year, 2, 29))) << Show(t);
        } else {
            EXPECT_EQ(ToSecondStamp(Time(year, 2, 29)), 0) << year;
            EXPECT_EQ(ToSecondStamp(Time(year, 2, 28, 23, 59, 59)), march - 1) << year;
        }
    }
}

TEST(SecondStampTest, FromStampKnownValue) {
    SYSTEMTIME t = Time(1999, 9, 9, 9, 9, 9, 9, 9);
    EXPECT_EQ(FromSecondStamp(610189503, &t), &t);
    EXPECT_PRED2(SameTime, t, Time(2024, 5, 3, 9, 5, 3, 0, 5)) << Show(t);
    FromSecondStamp(0, &t);
    EXPECT_PRED2(SameTime, t, Time(2005, 1, 1, 0, 0, 0, 0, 6)) << Show(t);
    FromSecondStamp(2147483647, &t);
    EXPECT_PRED2(SameTime, t, Time(2073, 1, 19, 3, 14, 7, 0, 4)) << Show(t);
    FromSecondStamp(-1, &t);
    EXPECT_PRED2(SameTime, t, Time(2004, 12, 31, 23, 59, 59, 0, 5)) << Show(t);
}

TEST(SecondStampTest, InverseOverTheWholeRange) {
    // Every day of the range at a changing time of day, then the last second.
    for (int64_t dayNumber = 0;; ++dayNumber) {
        int64_t stamp = dayNumber * 86400 + (dayNumber * 7919) % 86400;
        if (stamp > INT32_MAX) stamp = INT32_MAX;
        SYSTEMTIME t = Time(1, 1, 1);
        FromSecondStamp(stamp, &t);
        ASSERT_PRED2(SameTime, t, ExpectedOfStamp(stamp)) << "stamp " << stamp << ": " << Show(t);
        ASSERT_EQ(ToSecondStamp(t), stamp) << Show(t);
        t.wMilliseconds = 999;
        ASSERT_EQ(ToSecondStamp(t), stamp) << Show(t);
        ASSERT_EQ(StampSecondsOfDay(static_cast<SecondStamp>(stamp)), stamp % 86400);
        if (stamp == INT32_MAX) break;
    }
}

TEST(SecondStampTest, NegativeStampsBeforeTheEpoch) {
    const int64_t stamps[] = {INT32_MIN, -86400 * int64_t{365} * 30 - 1, -86401, -86400, -1};
    for (int64_t stamp : stamps) {
        SYSTEMTIME t{};
        FromSecondStamp(stamp, &t);
        EXPECT_PRED2(SameTime, t, ExpectedOfStamp(stamp)) << "stamp " << stamp << ": " << Show(t);
    }
    EXPECT_EQ(StampSecondsOfDay(-1), 86399);
}

TEST(SecondStampTest, WideStampsAtTheEndsOfTheFileTimeRange) {
    const int64_t first = -12749011200;    // 1601-01-01 00:00:00
    const int64_t last = 909588192485;     // the last whole second FileTimeToSystemTime takes
    SYSTEMTIME t{};
    FromSecondStamp(first, &t);
    EXPECT_PRED2(SameTime, t, Time(1601, 1, 1, 0, 0, 0, 0, 1)) << Show(t);
    FromSecondStamp(last, &t);
    EXPECT_PRED2(SameTime, t, ExpectedOfStamp(last)) << Show(t);
    EXPECT_EQ(t.wYear, 30828);
    // Outside the file-time range the record stays as it was.
    for (int64_t stamp : {first - 1, last + 1, first - 86400 * int64_t{400}, INT64_MIN, INT64_MAX}) {
        SYSTEMTIME kept = Time(2024, 5, 3, 9, 5, 3, 7, 5);
        EXPECT_EQ(FromSecondStamp(stamp, &kept), &kept);
        EXPECT_PRED2(SameTime, kept, Time(2024, 5, 3, 9, 5, 3, 7, 5)) << "stamp " << stamp;
    }
}

// ---- AddDays ------------------------------------------------------------------

struct AddCase {
    SYSTEMTIME from;
    int32_t days;
    SYSTEMTIME expected;
};

TEST(AddDaysTest, Table) {
    const AddCase cases[] = {
        {Time(2024, 2, 28, 12), 1, Time(2024, 2, 29, 12, 0, 0, 0, 4)},
        {Time(2024, 2, 28, 12), 2, Time(2024, 3, 1, 12, 0, 0, 0, 5)},
        {Time(2024, 3, 1), -1, Time(2024, 2, 29, 0, 0, 0, 0, 4)},
        {Time(2023, 2, 28, 8), 1, Time(2023, 3, 1, 8, 0, 0, 0, 3)},
        {Time(2100, 2, 28), 1, Time(2100, 3, 1, 0, 0, 0, 0, 1)},
        {Time(2000, 2, 28), 1, Time(2000, 2, 29, 0, 0, 0, 0, 2)},
        {Time(2023, 12, 31, 23, 59, 59), 1, Time(2024, 1, 1, 23, 59, 59, 0, 1)},
        {Time(2025, 1, 1, 0, 0, 1), -1, Time(2024, 12, 31, 0, 0, 1, 0, 2)},
        {Time(2024, 1, 1), 366, Time(2025, 1, 1, 0, 0, 0, 0, 3)},
        {Time(2024, 5, 3, 9, 5, 3, 123), 0, Time(2024, 5, 3, 9, 5, 3, 123, 5)},  // weekday recomputed
        {Time(2024, 5, 3, 9, 5, 3, 123), -7, Time(2024, 4, 26, 9, 5, 3, 123, 5)},
        {Time(2024, 5, 31, 18, 30, 0, 999), 1, Time(2024, 6, 1, 18, 30, 0, 999, 6)},
        {Time(2005, 1, 1), 24855, Time(2073, 1, 19, 0, 0, 0, 0, 4)},
        {Time(1601, 1, 2), -1, Time(1601, 1, 1, 0, 0, 0, 0, 1)},
    };
    for (const AddCase& c : cases) {
        SYSTEMTIME t = c.from;
        EXPECT_EQ(AddDays(&t, c.days), &t);
        EXPECT_PRED2(SameTime, t, c.expected) << Show(c.from) << " + " << c.days << " gave " << Show(t);
    }
}

TEST(AddDaysTest, AgreesWithTheIndependentCalendar) {
    SYSTEMTIME start = Time(2005, 1, 1, 6, 7, 8, 9);
    for (int32_t days = -2000; days <= 30000; days += 37) {
        SYSTEMTIME t = start;
        AddDays(&t, days);
        SYSTEMTIME expected = CivilOfJulianDay(kJulianDayOfStampZero + days);
        expected.wHour = 6;
        expected.wMinute = 7;
        expected.wSecond = 8;
        expected.wMilliseconds = 9;
        ASSERT_PRED2(SameTime, t, expected) << days << " days gave " << Show(t);
    }
}

TEST(AddDaysTest, EndsOfTheFileTimeRange) {
    // Before 1601-01-01 the conversion refuses the count and the record stays.
    SYSTEMTIME t = Time(1601, 1, 1, 12, 0, 0, 0, 1);
    AddDays(&t, -1);
    EXPECT_PRED2(SameTime, t, Time(1601, 1, 1, 12, 0, 0, 0, 1)) << Show(t);
    t = Time(1601, 1, 1, 12, 0, 0, 0, 1);
    AddDays(&t, INT32_MAX);  // the wrapped product lands past the range
    EXPECT_PRED2(SameTime, t, Time(1601, 1, 1, 12, 0, 0, 0, 1)) << Show(t);

    // The 64-bit product wraps as it does on Windows: from 2024-05-03 00:00,
    // INT32_MIN days lands 9,061,193 days and 13:54:26.471 after 1601-01-01.
    t = Time(2024, 5, 3);
    AddDays(&t, INT32_MIN);
    SYSTEMTIME expected = CivilOfJulianDay(JulianDay(1601, 1, 1) + 9061193);
    expected.wHour = 13;
    expected.wMinute = 54;
    expected.wSecond = 26;
    expected.wMilliseconds = 471;
    EXPECT_PRED2(SameTime, t, expected) << Show(t);

    // A record the conversion refuses counts from 1601-01-01 00:00, as in ToSecondStamp.
    t = Time(30828, 9, 14, 0, 0, 0, 0, 4);
    AddDays(&t, 1);
    EXPECT_PRED2(SameTime, t, Time(1601, 1, 2, 0, 0, 0, 0, 2)) << Show(t);
    t = Time(2023, 2, 29, 10);
    AddDays(&t, 0);
    EXPECT_PRED2(SameTime, t, Time(1601, 1, 1, 0, 0, 0, 0, 1)) << Show(t);
}

// ---- small calendar operations ------------------------------------------------

TEST(CalendarTest, PartsOfTheDay) {
    const SYSTEMTIME t = Time(2024, 5, 3, 23, 59, 58, 999);
    EXPECT_EQ(SecondsOfDay(t), 86398);
    EXPECT_EQ(MinutesOfDay(t), 1439);
    EXPECT_EQ(SecondsOfHour(t), 3598);
    const SYSTEMTIME nine = Time(2024, 5, 3, 9, 5, 3);
    EXPECT_EQ(SecondsOfDay(nine), 32703);
    EXPECT_EQ(MinutesOfDay(nine), 545);
    EXPECT_EQ(SecondsOfHour(nine), 303);
    EXPECT_EQ(StampSecondsOfDay(610189503), 32703);
}

TEST(CalendarTest, DaysInMonth) {
    const struct {
        int year, month, days;
    } cases[] = {
        {1900, 2, 28}, {2000, 2, 29}, {2024, 2, 29}, {2023, 2, 28}, {2100, 2, 28}, {2400, 2, 29},
        {2024, 1, 31}, {2024, 3, 31}, {2024, 4, 30}, {2024, 5, 31}, {2024, 6, 30}, {2024, 7, 31},
        {2024, 8, 31}, {2024, 9, 30}, {2024, 10, 31}, {2024, 11, 30}, {2024, 12, 31},
        {2024, 0, 31}, {2024, 13, 31}, {2024, 65535, 31},
    };
    for (const auto& c : cases) EXPECT_EQ(DaysInMonth(Time(c.year, c.month, 1)), c.days) << c.year << "-" << c.month;
}

TEST(CalendarTest, WeekOfMonthExamples) {
    const struct {
        SYSTEMTIME time;
        int week;
    } cases[] = {
        {Time(2024, 5, 1, 0, 0, 0, 0, 3), 1},
        {Time(2024, 5, 3, 0, 0, 0, 0, 5), 1},
        {Time(2024, 5, 4, 0, 0, 0, 0, 6), 1},
        {Time(2024, 5, 5, 0, 0, 0, 0, 0), 2},
        {Time(2024, 5, 31, 0, 0, 0, 0, 5), 5},
        // August 2020 begins on a Saturday.
        {Time(2020, 8, 1, 0, 0, 0, 0, 6), 1},
        {Time(2020, 8, 2, 0, 0, 0, 0, 0), 2},
        {Time(2020, 8, 30, 0, 0, 0, 0, 0), 6},
        {Time(2020, 8, 31, 0, 0, 0, 0, 1), 6},
        // September 2024 begins on a Sunday.
        {Time(2024, 9, 1, 0, 0, 0, 0, 0), 1},
        {Time(2024, 9, 7, 0, 0, 0, 0, 6), 1},
        {Time(2024, 9, 8, 0, 0, 0, 0, 0), 2},
        {Time(2024, 9, 30, 0, 0, 0, 0, 1), 5},
    };
    for (const auto& c : cases) EXPECT_EQ(WeekOfMonth(c.time), c.week) << Show(c.time);
}

TEST(CalendarTest, WeekOfMonthCountsSundays) {
    // Week 1 holds the 1st; every later Sunday opens the next week.
    for (int64_t j = JulianDay(2005, 1, 1); j < JulianDay(2013, 1, 1); ++j) {
        const SYSTEMTIME t = CivilOfJulianDay(j);
        int sundays = 0;
        for (int d = 2; d <= t.wDay; ++d) sundays += (j - (t.wDay - d) + 1) % 7 == 0;
        ASSERT_EQ(WeekOfMonth(t), sundays + 1) << Show(t);
    }
}

// ---- texts --------------------------------------------------------------------

TEST(WeekdayNameTest, Names) {
    const char* names[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int w = 0; w < 7; ++w) {
        char out[4] = "xyz";
        EXPECT_EQ(WeekdayName(w, out), out);
        EXPECT_PRED_FORMAT2(SameText, out, names[w]) << "weekday " << w;
        EXPECT_EQ(std::strlen(out), 2u);
    }
    for (int w : {-1, 7, 100}) {
        char out[4] = "xyz";
        EXPECT_EQ(WeekdayName(w, out), out);
        EXPECT_PRED_FORMAT2(SameText, out, "xyz") << "weekday " << w;
    }
}

struct DateTextCase {
    SYSTEMTIME time;
    uint8_t mode;
    const char* expected;
};

TEST(FormatDateTimeTest, Modes) {
    const SYSTEMTIME friday = Time(2024, 5, 3, 9, 5, 3, 0, 5);
    const DateTextCase cases[] = {
        {friday, DateShort, "24/05/03"},
        {friday, DateTimeLong, "2024/05/03 金  9:05:03"},
        {friday, DayAndWeekday, "3  金"},
        {friday, ClockTime, " 9:05:03"},
        {friday, DayNumber, " 3"},
        {Time(2005, 1, 1, 0, 0, 0, 0, 6), DateShort, "05/01/01"},
        {Time(2024, 5, 25, 0, 0, 0, 0, 6), DayAndWeekday, "25 土"},
        {Time(2024, 12, 31, 23, 59, 59, 0, 2), DateTimeLong, "2024/12/31 火 23:59:59"},
        {Time(2024, 12, 29, 0, 0, 0, 0, 0), DateTimeLong, "2024/12/29 日  0:00:00"},
        {Time(2024, 12, 31, 23, 59, 59, 0, 2), ClockTime, "23:59:59"},
        {Time(2024, 12, 31, 0, 0, 0, 0, 2), DayNumber, "31"},
        {Time(2024, 5, 3, 0, 0, 0, 0, 9), DayAndWeekday, "3  "},  // no name for a weekday out of range
    };
    for (const DateTextCase& c : cases) {
        char out[kValueTextCap];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(FormatDateTime(c.time, c.mode, out), out);
        EXPECT_PRED_FORMAT2(SameText, out, c.expected) << "mode " << int{c.mode} << " " << Show(c.time);
    }
}

TEST(FormatDateTimeTest, OtherModesLeaveTheBuffer) {
    const SYSTEMTIME friday = Time(2024, 5, 3, 9, 5, 3, 0, 5);
    for (int mode : {2, 3, 4, 8, 9, 255}) {
        char out[kValueTextCap] = "kept";
        EXPECT_EQ(FormatDateTime(friday, static_cast<uint8_t>(mode), out), out);
        EXPECT_PRED_FORMAT2(SameText, out, "kept") << "mode " << mode;
    }
}

TEST(FormatDateTimeTest, WildFieldsStayWithinTheBuffer) {
    const SYSTEMTIME wild = Time(65535, 65535, 65535, 65535, 65535, 65535, 65535, 6);
    char out[kValueTextCap + 8];
    std::memset(out, '#', sizeof out);
    FormatDateTime(wild, DateTimeLong, out);
    EXPECT_PRED_FORMAT2(SameText, out, "65535/65535/65535 土 65535:65535:65");
    for (size_t i = kValueTextCap; i < sizeof out; ++i) EXPECT_EQ(out[i], '#') << "byte " << i;
}

struct DurationCase {
    int32_t value;
    uint8_t mode;
    const char* expected;
};

TEST(FormatDurationTest, Modes) {
    const DurationCase cases[] = {
        {90, HourMinFromMinutes, " 1:30"},
        {545, HourMinFromMinutes, " 9: 5"},
        {0, HourMinFromMinutes, " 0: 0"},
        {1439, HourMinFromMinutes, "23:59"},
        {-90, HourMinFromMinutes, "-1:-30"},
        {30303, HourMinSec, " 8:25:03"},
        {0, HourMinSec, " 0:00:00"},
        {360000, HourMinSec, "100:00:00"},
        {-59, HourMinSec, " 0:00:-59"},
        {-3661, HourMinSec, "-1:-1:-1"},
        {86399, HourMinSec, "23:59:59"},
        {INT32_MAX, HourMinSec, "596523:14:07"},
        {INT32_MIN, HourMinSec, "-596523:-14:-8"},
        {30303, HourMin, " 8:25"},
        {0, HourMin, " 0:00"},
        {360000, HourMin, "100:00"},
        {-3600, HourMin, "-1:00"},
        {0, HourMinOrDash, "-"},
        {59, HourMinOrDash, " 0:00"},
        {30303, HourMinOrDash, " 8:25"},
        {-60, HourMinOrDash, " 0:-1"},
    };
    for (const DurationCase& c : cases) {
        char out[kValueTextCap];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(FormatDuration(c.value, c.mode, out), out);
        EXPECT_PRED_FORMAT2(SameText, out, c.expected) << "mode " << int{c.mode} << " value " << c.value;
    }
}

TEST(FormatDurationTest, OtherModesWriteNothing) {
    for (int mode : {0, 3, 5, 7, 8, 255}) {
        char out[kValueTextCap] = "kept";
        EXPECT_EQ(FormatDuration(30303, static_cast<uint8_t>(mode), out), out);
        EXPECT_PRED_FORMAT2(SameText, out, "kept") << "mode " << mode;
    }
}

}  // namespace
