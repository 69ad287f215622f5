// The distribution buckets: month, week of the month, weekday and day of the start, and the split over the hours.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <sstream>
#include <string>

#include "settings/settings_fixture.h"
#include "core/app_state.h"
#include "stats/average_keys.h"
#include "stats/stats.h"
#include "support/desktop_fixture.h"

namespace {


class BucketFile : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        ResetAppState();
        UseSettingsPath("T:\\vellumar.ini");
        PutSettings("[SETTING]\r\nVer=30600\r\n[AVERAGE]\r\n");
    }

    Keys Average() const { return AverageKeysOf(Settings()); }
};

struct Moment {
    int year, month, day, hour, minute, second;
    int32_t Stamp() const { return static_cast<int32_t>(StampOf(year, month, day, hour, minute, second)); }
};

// ---- calendar buckets -------------------------------------------------------------

struct CalendarCase {
    const char* name;
    Moment stt, end;
    Keys keys;
};

class CalendarTest : public BucketFile, public ::testing::WithParamInterface<CalendarCase> {};

TEST_P(CalendarTest, TheWholeLengthGoesToTheStartsPlaces) {
    const CalendarCase& c = GetParam();
    AddCalendarBuckets(c.stt.Stamp(), c.end.Stamp());
    EXPECT_EQ(Average(), c.keys);
}

// Weeks of the month begin on Sunday: 2024-05-01 is a Wednesday, 2024-06-01 a Saturday.
INSTANTIATE_TEST_SUITE_P(
    Starts, CalendarTest,
    ::testing::Values(
        CalendarCase{"AcrossMidnightAndTheMonthEnd",
                     {2024, 5, 31, 23, 0, 0},
                     {2024, 6, 1, 1, 0, 0},
                     {{"m5", "7200"}, {"s5", "7200"}, {"y5", "7200"}, {"d31", "7200"}}},
        CalendarCase{"SaturdayTheFirst",
                     {2024, 6, 1, 10, 0, 0},
                     {2024, 6, 1, 10, 30, 0},
                     {{"m6", "1800"}, {"s1", "1800"}, {"y6", "1800"}, {"d1", "1800"}}},
        CalendarCase{"SundayOpensTheSecondWeek",
                     {2024, 6, 2, 10, 0, 0},
                     {2024, 6, 2, 10, 0, 1},
                     {{"m6", "1"}, {"s2", "1"}, {"y0", "1"}, {"d2", "1"}}},
        CalendarCase{"ASixthWeek",
                     {2024, 3, 31, 8, 0, 0},  // March 2024 begins on a Friday
                     {2024, 3, 31, 9, 0, 0},
                     {{"m3", "3600"}, {"s6", "3600"}, {"y0", "3600"}, {"d31", "3600"}}},
        CalendarCase{"NewYearsEve",
                     {2024, 12, 31, 22, 0, 0},
                     {2025, 1, 1, 2, 0, 0},
                     {{"m12", "14400"}, {"s5", "14400"}, {"y2", "14400"}, {"d31", "14400"}}},
        CalendarCase{"AClockSetBackCreditsTheNegativeLength",
                     {2024, 5, 3, 10, 0, 0},
                     {2024, 5, 3, 9, 30, 0},
                     {{"m5", "-1800"}, {"s1", "-1800"}, {"y5", "-1800"}, {"d3", "-1800"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BucketFile, CalendarBucketsWrapInsteadOfOverflowing) {
    PutSettings("[AVERAGE]\r\nm1=2147483647\r\ns1=junk\r\n");
    // Stamp 0 is Saturday 2005-01-01 00:00:00; the length is INT32_MAX.
    AddCalendarBuckets(0, INT32_MAX);
    Keys k = Average();
    EXPECT_EQ(k["m1"], "-2");
    EXPECT_EQ(k["s1"], "2147483647");
    EXPECT_EQ(k["y6"], "2147483647");
    EXPECT_EQ(k["d1"], "2147483647");
}

// ---- hour buckets ---------------------------------------------------------------------

struct HourCase {
    const char* name;
    Moment stt, end;
    std::map<int, int64_t> hours;  // every j key written, with its value
};

class HourTest : public BucketFile, public ::testing::WithParamInterface<HourCase> {};

TEST_P(HourTest, SplitsThePeriodOverTheClockHours) {
    const HourCase& c = GetParam();
    AddHourBuckets(c.stt.Stamp(), c.end.Stamp());
    Keys expected;
    for (const auto& [hour, seconds] : c.hours) expected["j" + std::to_string(hour)] = std::to_string(seconds);
    EXPECT_EQ(Average(), expected);
}

std::map<int, int64_t> EveryHour(int64_t seconds, std::map<int, int64_t> except = {}) {
    std::map<int, int64_t> hours;
    for (int h = 0; h < 24; ++h) hours[h] = except.count(h) ? except[h] : seconds;
    return hours;
}

INSTANTIATE_TEST_SUITE_P(
    Periods, HourTest,
    ::testing::Values(
        HourCase{"OverSeveralHours", {2024, 5, 3, 9, 50, 0}, {2024, 5, 3, 12, 10, 0},
                 {{9, 600}, {10, 3600}, {11, 3600}, {12, 600}}},
        HourCase{"OverMidnight", {2024, 5, 3, 23, 30, 0}, {2024, 5, 4, 1, 15, 0}, {{23, 1800}, {0, 3600}, {1, 900}}},
        HourCase{"WithinOneHour", {2024, 5, 3, 10, 20, 0}, {2024, 5, 3, 10, 50, 0}, {{10, 1800}}},
        HourCase{"IntoTheNextHour", {2024, 5, 3, 9, 59, 30}, {2024, 5, 3, 10, 0, 10}, {{9, 30}, {10, 10}}},
        // The end's hour is written even when nothing of it was used.
        HourCase{"AcrossTheMonthEnd", {2024, 5, 31, 23, 0, 0}, {2024, 6, 1, 1, 0, 0}, {{23, 3600}, {0, 3600}, {1, 0}}},
        HourCase{"NoLength", {2024, 5, 3, 10, 0, 0}, {2024, 5, 3, 10, 0, 0}, {{10, 0}}},
        // Under a day the hours are compared without their dates: ending in the
        // start's hour gives the difference of the seconds within it.
        HourCase{"JustUnderADayEndingInTheStartsHour", {2024, 5, 3, 10, 20, 0}, {2024, 5, 4, 10, 10, 0}, {{10, -600}}},
        HourCase{"JustUnderADayInOtherHours", {2024, 5, 3, 10, 20, 0}, {2024, 5, 4, 9, 50, 0},
                 EveryHour(3600, {{10, 2400}, {9, 3000}})},
        HourCase{"AClockSetBackWithinTheHour", {2024, 5, 3, 10, 30, 0}, {2024, 5, 3, 10, 10, 0}, {{10, -1200}}},
        HourCase{"AClockSetBackOverAnHourTurnsTheClockOnce", {2024, 5, 3, 10, 0, 0}, {2024, 5, 3, 9, 30, 0},
                 EveryHour(3600, {{9, 1800}})},
        // A day or more: each second to the hour it falls in.
        HourCase{"ExactlyADay", {2024, 5, 3, 10, 20, 0}, {2024, 5, 4, 10, 20, 0}, EveryHour(3600)},
        HourCase{"ADayAndTenMinutes", {2024, 5, 3, 10, 20, 0}, {2024, 5, 4, 10, 30, 0},
                 EveryHour(3600, {{10, 4200}})},
        HourCase{"TwoDaysAndAnHourAndAHalf", {2024, 5, 3, 22, 45, 0}, {2024, 5, 6, 0, 15, 0},
                 EveryHour(7200, {{22, 8100}, {23, 10800}, {0, 8100}})},
        HourCase{"TwoDaysLessTenMinutes", {2024, 5, 3, 10, 20, 0}, {2024, 5, 5, 10, 10, 0},
                 EveryHour(7200, {{10, 6600}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BucketFile, KeysAppearInTheOrderOfTheSplit) {
    AddHourBuckets(Moment{2024, 5, 3, 9, 50, 0}.Stamp(), Moment{2024, 5, 3, 12, 10, 0}.Stamp());
    EXPECT_PRED_FORMAT2(SameBytes, Settings(),
                        "[SETTING]\r\nVer=30600\r\n[AVERAGE]\r\nj9=600\r\nj12=600\r\nj10=3600\r\nj11=3600\r\n");
}

TEST_F(BucketFile, TheLongestPeriodIsSplitWithoutOverflow) {
    PutSettings("[AVERAGE]\r\nj3=junk\r\nj0=2147483647\r\n");
    // From 2005-01-01 00:00:00, INT32_MAX seconds: 24,855 days and 11,647 s, to 03:14:07.
    AddHourBuckets(0, INT32_MAX);
    Keys k = Average();
    int64_t sum = 0;
    for (int h = 0; h < 24; ++h) {
        const int64_t expected = 24855LL * 3600 + (h < 3 ? 3600 : h == 3 ? 847 : 0);
        if (h == 0) {
            EXPECT_EQ(k["j0"], std::to_string(static_cast<int32_t>(static_cast<uint32_t>(INT32_MAX) + expected)));
        } else {
            EXPECT_EQ(k["j" + std::to_string(h)], std::to_string(expected)) << h;
            sum += expected;
        }
    }
    EXPECT_EQ(sum + 24855LL * 3600 + 3600, INT32_MAX);
}

}  // namespace
