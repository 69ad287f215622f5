// Sums, maxima and minima of the statistics: key names, ties, absent keys, garbage values and the day times.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "settings/settings_fixture.h"
#include "core/app_state.h"
#include "stats/average_keys.h"
#include "stats/stats.h"
#include "support/desktop_fixture.h"

namespace {


class StatsFile : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        ResetAppState();
        UseSettingsPath("T:\\vellumar.ini");
    }

    void PutAverage(const Keys& keys) const {
        std::string text = "[SETTING]\r\nVer=30600\r\n[AVERAGE]\r\n";
        for (const auto& [k, v] : keys) text += k + "=" + v + "\r\n";
        PutSettings(text);
    }

    // The [AVERAGE] section as the test reads it.
    Keys Average() const { return AverageKeysOf(Settings()); }
};

std::string Num(int64_t v) { return std::to_string(v); }

// ---- key names ---------------------------------------------------------------------

TEST(StatKeyName, GivesTheSixtyExtremeKeysAndTheFourSums) {
    const std::vector<std::string> sixty = {
        "mDayB", "mDayBD", "mDayS", "mDaySD", "mUseB", "mUseBD", "mUseS", "mUseSD", "mFrqB", "mFrqBD", "mFrqS",
        "mFrqSD", "UseB", "UseBD", "UseS", "UseSD", "UseMB", "UseMBD", "UseMS", "UseMSD", "FrqB", "FrqBD",
        "FrqS", "FrqSD", "FrqMB", "FrqMBD", "FrqMS", "FrqMSD", "FstB", "FstBD", "FstS", "FstSD", "FstMB",
        "FstMBD", "FstMS", "FstMSD", "LstB", "LstBD", "LstS", "LstSD", "LstMB", "LstMBD", "LstMS", "LstMSD",
        "OneB", "OneBD", "OneS", "OneSD", "OneMB", "OneMBD", "OneMS", "OneMSD", "SpnB", "SpnBD", "SpnS",
        "SpnSD", "SpnMB", "SpnMBD", "SpnMS", "SpnMSD"};
    std::vector<std::string> made;
    char buffer[20];
    for (int kind = 0; kind <= 8; ++kind)
        for (int variant = 0; variant < (kind <= 2 ? 4 : 8); ++variant)
            made.push_back(StatKeyName(kind, variant, buffer));
    EXPECT_EQ(made, sixty);

    const std::vector<std::pair<int, const char*>> sums = {{3, "Use"}, {4, "Frq"}, {5, "Fst"}, {6, "Lst"}};
    for (const auto& [kind, name] : sums) EXPECT_STREQ(StatKeyName(kind, 8, buffer), name);
}

struct NameCase {
    int kind, variant;
    const char* name;
};

TEST(StatKeyName, AVariantOutsideTheTableAddsNoSuffixAndAnUnknownKindNoBase) {
    const NameCase cases[] = {{7, 8, "One"}, {7, 9, "One"}, {8, -1, "Spn"}, {0, 255, "mDay"},
                              {9, 0, "B"},   {-1, 7, "MSD"}, {100, 100, ""}};
    for (const NameCase& c : cases) {
        char buffer[20];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(StatKeyName(c.kind, c.variant, buffer), buffer);
        EXPECT_STREQ(buffer, c.name) << c.kind << "/" << c.variant;
    }
}

// ---- AccumulateStat ------------------------------------------------------------------

TEST_F(StatsFile, TheFirstValueOfADailyKindLandsAsSumMaximumAndMinimumInThisOrder) {
    PutSettings("[SETTING]\r\nVer=30600\r\n");
    AccumulateStat(3, 610189503, 3600);
    EXPECT_PRED_FORMAT2(SameBytes, Settings(),
                        "[SETTING]\r\nVer=30600\r\n[AVERAGE]\r\nUse=3600\r\nUseB=3600\r\nUseBD=610189503\r\n"
                        "UseS=3600\r\nUseSD=610189503\r\nUseMB=3600\r\nUseMBD=610189503\r\nUseMS=3600\r\n"
                        "UseMSD=610189503\r\n");
}

struct Call {
    int32_t date, value;
};

struct AccumulateCase {
    const char* name;
    int kind;
    Keys before;
    std::vector<Call> calls;
    Keys after;  // the whole AVERAGE section
};

class AccumulateTest : public StatsFile, public ::testing::WithParamInterface<AccumulateCase> {};

TEST_P(AccumulateTest, KeepsSumAndExtremes) {
    const AccumulateCase& c = GetParam();
    PutAverage(c.before);
    for (const Call& call : c.calls) AccumulateStat(c.kind, call.date, call.value);
    EXPECT_EQ(Average(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AccumulateTest,
    ::testing::Values(
        AccumulateCase{"PeriodLengthHasNoSum",
                       7,
                       {},
                       {{100, 900}},
                       {{"OneB", "900"}, {"OneBD", "100"}, {"OneS", "900"}, {"OneSD", "100"},
                        {"OneMB", "900"}, {"OneMBD", "100"}, {"OneMS", "900"}, {"OneMSD", "100"}}},
        AccumulateCase{"MonthTotalsHaveNeitherSumNorMonthVariants",
                       1,
                       {},
                       {{100, 5000}, {200, 7000}},
                       {{"mUseB", "7000"}, {"mUseBD", "200"}, {"mUseS", "5000"}, {"mUseSD", "100"}}},
        AccumulateCase{"ANegativeFirstValueIsOnlyAMinimum",
                       8,
                       {},
                       {{100, -50}},
                       {{"SpnS", "-50"}, {"SpnSD", "100"}, {"SpnMS", "-50"}, {"SpnMSD", "100"}}},
        AccumulateCase{"ZeroIsAFirstMaximum",
                       4,
                       {},
                       {{100, 0}},
                       {{"Frq", "0"}, {"FrqB", "0"}, {"FrqBD", "100"}, {"FrqS", "0"}, {"FrqSD", "100"},
                        {"FrqMB", "0"}, {"FrqMBD", "100"}, {"FrqMS", "0"}, {"FrqMSD", "100"}}},
        AccumulateCase{"EqualValuesMoveBothDatesOn",
                       3,
                       {},
                       {{100, 1800}, {200, 1800}},
                       {{"Use", "3600"}, {"UseB", "1800"}, {"UseBD", "200"}, {"UseS", "1800"}, {"UseSD", "200"},
                        {"UseMB", "1800"}, {"UseMBD", "200"}, {"UseMS", "1800"}, {"UseMSD", "200"}}},
        AccumulateCase{"LargerAndSmallerKeepTheirOwnDates",
                       6,
                       {},
                       {{100, 80000}, {200, 90000}, {300, 70000}, {400, 85000}},
                       {{"Lst", "325000"}, {"LstB", "90000"}, {"LstBD", "200"}, {"LstS", "70000"},
                        {"LstSD", "300"}, {"LstMB", "90000"}, {"LstMBD", "200"}, {"LstMS", "70000"},
                        {"LstMSD", "300"}}},
        AccumulateCase{"MonthVariantsStartAfreshWhileTheOverallOnesStay",
                       5,
                       {{"Fst", "1000"}, {"FstB", "40000"}, {"FstBD", "7"}, {"FstS", "20000"}, {"FstSD", "8"}},
                       {{100, 30000}},
                       {{"Fst", "31000"}, {"FstB", "40000"}, {"FstBD", "7"}, {"FstS", "20000"}, {"FstSD", "8"},
                        {"FstMB", "30000"}, {"FstMBD", "100"}, {"FstMS", "30000"}, {"FstMSD", "100"}}},
        AccumulateCase{"AStoredMinusOneMinimumIsUnsetAndAlwaysReplaced",
                       7,
                       {{"OneB", "10"}, {"OneBD", "1"}, {"OneS", "-1"}, {"OneSD", "1"}, {"OneMS", "-1"}},
                       {{100, 600}},
                       {{"OneB", "600"}, {"OneBD", "100"}, {"OneS", "600"}, {"OneSD", "100"}, {"OneMB", "600"},
                        {"OneMBD", "100"}, {"OneMS", "600"}, {"OneMSD", "100"}}},
        AccumulateCase{"AMinimumBelowMinusOneIsKept",
                       8,
                       {{"SpnS", "-5"}, {"SpnSD", "1"}, {"SpnMS", "-5"}, {"SpnMSD", "1"}},
                       {{100, 10}},
                       {{"SpnB", "10"}, {"SpnBD", "100"}, {"SpnS", "-5"}, {"SpnSD", "1"}, {"SpnMB", "10"},
                        {"SpnMBD", "100"}, {"SpnMS", "-5"}, {"SpnMSD", "1"}}},
        AccumulateCase{"GarbageReadsAsTheSettingsStoreReadsIt",
                       3,
                       // "abc" reads 0, " 12abc" 12, 11 digits saturate at INT32_MAX, the sum wraps.
                       {{"Use", "2147483647"}, {"UseB", "abc"}, {"UseS", " 12abc"}, {"UseMB", "99999999999"},
                        {"UseMS", "-99999999999"}},
                       {{100, 5}},
                       {{"Use", "-2147483644"}, {"UseB", "5"}, {"UseBD", "100"}, {"UseS", "5"}, {"UseSD", "100"},
                        {"UseMB", "99999999999"}, {"UseMS", "-99999999999"}}},
        AccumulateCase{"ExtremeValuesAreStoredAsTheyAre",
                       7,
                       {},
                       {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}},
                       {{"OneB", "2147483647"}, {"OneBD", "2147483647"}, {"OneS", "-2147483648"},
                        {"OneSD", "-2147483648"}, {"OneMB", "2147483647"}, {"OneMBD", "2147483647"},
                        {"OneMS", "-2147483648"}, {"OneMSD", "-2147483648"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatsFile, AnUnknownKindWritesNothing) {
    PutAverage({{"Use", "5"}});
    const std::string before = Settings();
    for (int kind : {-1, 9, 1000}) AccumulateStat(kind, 100, 60);
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), before);
}

// ---- the Record operations -------------------------------------------------------------

// A stamp of a wall-clock time on 2024-05-03, computed by the test itself.
int32_t May3(int hour, int minute, int second) {
    return static_cast<int32_t>(StampOf(2024, 5, 3, hour, minute, second));
}

SYSTEMTIME Clock(int hour, int minute, int second) {
    SYSTEMTIME t{};
    t.wYear = 2024;
    t.wMonth = 5;
    t.wDay = 3;
    t.wDayOfWeek = 5;
    t.wHour = static_cast<uint16_t>(hour);
    t.wMinute = static_cast<uint16_t>(minute);
    t.wSecond = static_cast<uint16_t>(second);
    return t;
}

TEST_F(StatsFile, PeriodLengthIsEndMinusStartDatedAtTheEnd) {
    PutAverage({});
    RecordPeriodLength(May3(9, 0, 0), May3(9, 30, 0));
    EXPECT_EQ(Average()["OneB"], "1800");
    EXPECT_EQ(Average()["OneBD"], Num(May3(9, 30, 0)));
    // Stamps from the ends of the range: the length wraps to -1 instead of overflowing.
    RecordPeriodLength(INT32_MIN, INT32_MAX);
    EXPECT_EQ(Average()["OneS"], "-1");
    EXPECT_EQ(Average()["OneSD"], "2147483647");
    EXPECT_EQ(Average()["OneB"], "1800");
}

TEST_F(StatsFile, DayUseAndFrequencyComeFromTheDayCountersOrZero) {
    PutAverage({{"TdyUse", "-20"}, {"TdyFrq", "3"}});
    RecordDayUse(May3(17, 0, 0));
    RecordDayFrequency(May3(16, 0, 0));
    Keys k = Average();
    EXPECT_EQ(k["Use"], "-20");
    EXPECT_EQ(k.count("UseB"), 0u);  // a negative day is below the absent maximum
    EXPECT_EQ(k["UseS"], "-20");
    EXPECT_EQ(k["UseSD"], Num(May3(17, 0, 0)));
    EXPECT_EQ(k["Frq"], "3");
    EXPECT_EQ(k["FrqB"], "3");
    EXPECT_EQ(k["FrqBD"], Num(May3(16, 0, 0)));

    PutAverage({});
    RecordDayUse(1);
    RecordDayFrequency(2);
    k = Average();
    EXPECT_EQ(k["Use"], "0");
    EXPECT_EQ(k["UseB"], "0");
    EXPECT_EQ(k["Frq"], "0");
    EXPECT_EQ(k["FrqS"], "0");
}

struct DayTimeCase {
    const char* name;
    int32_t datTim;
    int hour, minute, second;
    int32_t dayTime;
};

class DayTimeTest : public StatsFile, public ::testing::WithParamInterface<DayTimeCase> {};

TEST_P(DayTimeTest, FirstStartAndLastEndCountTheSmallHoursAsTheDayBefore) {
    const DayTimeCase& c = GetParam();
    PutAverage({});
    AppState.DayStartMinutes = c.datTim;
    RecordFirstStart(Clock(c.hour, c.minute, c.second));
    RecordLastEnd(May3(c.hour, c.minute, c.second));
    Keys k = Average();
    EXPECT_EQ(k["Fst"], Num(c.dayTime));
    EXPECT_EQ(k["FstB"], Num(c.dayTime));
    EXPECT_EQ(k["FstBD"], Num(May3(c.hour, c.minute, c.second)));
    EXPECT_EQ(k["Lst"], Num(c.dayTime));
    EXPECT_EQ(k["LstMS"], Num(c.dayTime));
    EXPECT_EQ(k["LstMSD"], Num(May3(c.hour, c.minute, c.second)));
}

INSTANTIATE_TEST_SUITE_P(
    DayStarts, DayTimeTest,
    ::testing::Values(DayTimeCase{"MidnightAtMidnight", 0, 0, 0, 0, 0},
                      DayTimeCase{"MidnightLastSecond", 0, 23, 59, 59, 86399},
                      DayTimeCase{"FourAtThree", 240, 3, 0, 0, 97200},
                      DayTimeCase{"FourAtHalfPastOne", 240, 1, 30, 0, 91800},
                      DayTimeCase{"FourAtFour", 240, 4, 0, 0, 14400},
                      DayTimeCase{"FourAtOneSecondBeforeFour", 240, 3, 59, 59, 86400 + 14399},
                      DayTimeCase{"LastMinuteOfTheDay", 1439, 23, 58, 59, 86400 + 86339},
                      // A day start that is no time of day counts as midnight.
                      DayTimeCase{"MinusOne", -1, 1, 30, 0, 5400},
                      DayTimeCase{"TwentyFourHours", 1440, 1, 30, 0, 5400},
                      DayTimeCase{"Huge", INT32_MAX, 23, 0, 0, 82800},
                      DayTimeCase{"MostNegative", INT32_MIN, 0, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatsFile, TheGapRunsFromThePreviousEndToThisStart) {
    PutAverage({});
    RecordGap(Clock(10, 0, 0), May3(9, 15, 0));
    EXPECT_EQ(Average()["SpnB"], "2700");
    EXPECT_EQ(Average()["SpnBD"], Num(May3(10, 0, 0)));
    // A clock set back gives a negative gap; an end from the far end of the range wraps.
    RecordGap(Clock(10, 0, 0), May3(10, 0, 30));
    EXPECT_EQ(Average()["SpnS"], "-30");
    RecordGap(Clock(10, 0, 0), INT32_MIN);
    EXPECT_EQ(May3(10, 0, 0), 610192800);
    EXPECT_EQ(Average()["SpnS"], "-1537290848");  // 610192800 + 2^31 - 2^32
    EXPECT_EQ(Average()["SpnB"], "2700");
}

}  // namespace
