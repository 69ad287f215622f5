// The report's frame: the worked example from a real start, the month figures of its four cases, the month change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/host_files.h"
#include "report/example_keys.h"
#include "report/report_fixture.h"

namespace {

const std::vector<std::string> kExampleSections1And2 = {
    "■計測期間",
    "",
    "総計  │2024/04/10 水  8:00:00 - 2024/05/07 火 22:15:00 (  28日 /   662:15)",
    "今月  │2024/05/01 水  0:00:00 - 2024/05/07 火 22:15:00 (   7日 /   166:15)",
    "",
    "",
    "■使用状況と割合",
    "",
    "      │総計        ％  │今月    ％",
    "───┼────────┼──────",
    "日数  │        20  71.4│     5  71.4",
    "時間  │     60:00   9.1│ 15:00   9.0",
    "回数  │        45      │    12",
};

const std::vector<std::string> kExampleSection3 = {
    "■単位あたりの平均/最大/最小とその日付",
    "",
    "          │総計                                            │今月",
    "          │平均    │最大      年月日  │最小      年月日  │平均    │最大      日│最小      日",
    "─────┼────┼─────────┼─────────┼────┴──────┴──────",
    "1月あたり",
    "  日数    │データ集計中",
    "  時間    │データ集計中",
    "  回数    │データ集計中",
    "1日あたり",
    "  時間    │    3:00│    8:30  24/04/21│    0:30  24/04/14│    3:00│    5:30   4│    1:00   2",
    "  回数    │     2.3│       5  24/04/21│       1  24/04/14│     2.4│       4   4│       1   2",
    "  開始時刻│    8:30│   11:00  24/04/13│    6:30  24/05/06│    7:45│   10:00   4│    6:30   6",
    "  終了時刻│   23:10│   26:00  24/04/27│   21:00  24/04/16│   23:00│   25:00   4│   22:00   1",
    "1回あたり",
    "  時間    │    1:20│    4:00  24/04/21│    0:05  24/04/18│    1:15│    3:00   4│    0:10   7",
    "  間隔    │   13:41│   56:00  24/04/26│    0:10  24/05/03│   13:45│   28:00   2│    0:10   3",
};

const std::vector<std::string> kExampleWeekTable = {
    "週    │総計        ％  │今月    ％  ",
    "───┼────────┼──────",
    "1     │     11:10  18.6│  9:30  63.3",
    "2     │     17:00  28.3│  5:30  36.7",
    "3     │     13:30  22.5│     -     -",
    "4     │     12:30  20.8│     -     -",
    "5     │      5:50   9.7│     -     -",
    "6     │         -     -│     -     -",
};

// ---- the worked example, from the first start of 2024-05-08 -------------------------

TEST_F(ReportTest, TheFirstStartOfANewDayWritesTheExampleReport) {
    // The settings file the evening before: the closed day's last period,
    // 22:05 to 22:15, and its day (3:00 in two periods) are not counted yet.
    KeyValues keys = ExampleKeys();
    keys["Use"] -= 10'800;
    keys["Frq"] -= 2;
    keys["Lst"] -= 22 * 3600 + 15 * 60;
    keys["s2"] -= 600;  // 2024-05-07 is in the second week of May
    keys["OneMS"] = 900;
    keys["OneMSD"] = Stamp(2024, 5, 3);  // the 10-minute period replaces it
    keys["TdyUse"] = 10'200;
    keys["TdyFrq"] = 2;
    keys["NxtDayFt"] = Stamp(2024, 5, 8, 0, 0, 0);
    Seed(keys);

    HostSetClock(2024, 5, 8, 8, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));

    const std::string report = Report();
    const std::string expectedStart = JoinLines(kExampleSections1And2) + "\r\n\r\n\r\n" + JoinLines(kExampleSection3) +
                                      "\r\n\r\n\r\n■単位別の使用時間とその割合\r\n";
    EXPECT_SAME_TEXT(report.substr(0, expectedStart.size()), expectedStart);
    const std::string week = "\r\n\r\n" + JoinLines(kExampleWeekTable) + "\r\n\r\n\r\n曜日  │";
    EXPECT_NE(report.find(week), std::string::npos) << Readable(report);
    // The last line is the hour 23, and the file ends with its carriage return.
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report.back(), '\r');
    EXPECT_EQ(report.substr(report.rfind('\n') + 1, 6), "23    ");
    // The new day is counted only after the report.
    EXPECT_EQ(Avg("Day"), 21);
    EXPECT_EQ(Avg("Mnt"), 5);
    for (const std::string& name : FolderEntries()) EXPECT_NE(name.rfind("avr_", 0), 0u) << name;
}

// ---- the this-month figures ---------------------------------------------------------

TEST_F(ReportTest, AReportInTheMonthTheStatisticsBeganRepeatsTheTotals) {
    Seed({{"Start", Stamp(2024, 5, 2, 10, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}, {"Day", 6}, {"Use", 50'000},
          {"Frq", 12}});
    WriteAverageReport(LocalAt(2024, 5, 8), Stamp(2024, 5, 7, 22, 15, 0), 0);
    const std::string report = Report();
    const std::string total = LineOf(report, "総計  │");
    EXPECT_SAME_TEXT(total, "総計  │2024/05/02 木 10:00:00 - 2024/05/07 火 22:15:00 (   6日 /   132:15)");
    EXPECT_SAME_TEXT(LineOf(report, "今月  │"), "今月" + total.substr(4));
    EXPECT_SAME_TEXT(LineOf(report, "日数  │"), "日数  │         6 100.0│     6 100.0");
    EXPECT_SAME_TEXT(LineOf(report, "時間  │"), "時間  │     13:53  10.5│ 13:53  10.5");
    EXPECT_SAME_TEXT(LineOf(report, "回数  │"), "回数  │        12      │    12");
}

TEST_F(ReportTest, StartAndEndOnOneDateSpanOneDay) {
    Seed({{"Start", Stamp(2024, 5, 7, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}});
    WriteAverageReport(LocalAt(2024, 5, 8), Stamp(2024, 5, 7, 22, 15, 0), 0);
    const std::string report = Report();
    EXPECT_SAME_TEXT(LineOf(report, "総計  │"), "総計  │2024/05/07 火  8:00:00 - 2024/05/07 火 22:15:00 (   1日 /    14:15)");
    // Day, Use and Frq read 1 when missing.
    EXPECT_SAME_TEXT(LineOf(report, "日数  │"), "日数  │         1 100.0│     1 100.0");
    EXPECT_SAME_TEXT(LineOf(report, "時間  │"), "時間  │      0:00   0.0│  0:00   0.0");
}

TEST_F(ReportTest, WithoutAStartTheSpanRunsFromTheFirstStampDay) {
    Seed({{"Yar", 2024}, {"Mnt", 5}});
    WriteAverageReport(LocalAt(2024, 5, 8), Stamp(2005, 1, 3, 12, 0, 0), 0);
    EXPECT_SAME_TEXT(LineOf(Report(), "総計  │"), "総計  │2005/01/01 土  0:00:00 - 2005/01/03 月 12:00:00 (   3日 /    60:00)");
}

TEST_F(ReportTest, TheReportOfAChangeOfMonthCoversTheWholeMonth) {
    // Begun in April, the change of month on May 1st: the month line runs to April's end.
    Seed({{"Start", Stamp(2024, 4, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 4}, {"Day", 15}, {"Use", 180'000},
          {"Frq", 30}});
    WriteAverageReport(LocalAt(2024, 5, 1), Stamp(2024, 4, 30, 21, 0, 0), 1);
    const std::string report = Report("avr_2404.txt");
    EXPECT_SAME_TEXT(LineOf(report, "総計  │"), "総計  │2024/04/10 水  8:00:00 - 2024/04/30 火 21:00:00 (  21日 /   493:00)");
    EXPECT_SAME_TEXT(LineOf(report, "今月  │"), "今月  │2024/04/10 水  8:00:00 - 2024/04/30 火 23:59:59 (  21日 /   504:00)");
    EXPECT_SAME_TEXT(LineOf(report, "日数  │"), "日数  │        15  71.4│    15  71.4");
    EXPECT_SAME_TEXT(LineOf(report, "時間  │"), "時間  │     50:00  10.1│ 50:00   9.9");
}

struct MonthCase {
    const char* name;
    int archived;
    int32_t dayStart;
    const char* monthLine;
};

class MonthLineTest : public ReportTest, public ::testing::WithParamInterface<MonthCase> {};

// Begun in April; the closed day ends 2024-05-07 22:15; this month 5 days, 54,000 seconds.
TEST_P(MonthLineTest, AnEarlierStartShowsTheMonthFromItsFirstMoment) {
    const MonthCase& c = GetParam();
    AppState.DayStartMinutes = c.dayStart;
    Seed({{"Start", Stamp(2024, 4, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}, {"Day", 20}, {"Use", 216'000},
          {"Frq", 45}, {"DayM", 15}, {"UseM", 162'000}, {"FrqM", 33}});
    WriteAverageReport(LocalAt(2024, 5, 8), Stamp(2024, 5, 7, 22, 15, 0), c.archived);
    const std::string report = Report();
    EXPECT_SAME_TEXT(LineOf(report, "今月  │"), c.monthLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonthLineTest,
    ::testing::Values(
        MonthCase{"RunningMonth", 0, 0, "今月  │2024/05/01 水  0:00:00 - 2024/05/07 火 22:15:00 (   7日 /   166:15)"},
        MonthCase{"WholeMonth", 1, 0, "今月  │2024/05/01 水  0:00:00 - 2024/05/31 金 23:59:59 (  31日 /   744:00)"},
        // From 05:00 on the 1st, as the start text says: five hours fewer than from midnight.
        MonthCase{"RunningMonthFromFive", 0, 300,
                  "今月  │2024/05/01 水  5:00:00 - 2024/05/07 火 22:15:00 (   7日 /   161:15)"},
        MonthCase{"WholeMonthToJuneFirstAtFive", 1, 300,
                  "今月  │2024/05/01 水  5:00:00 - 2024/06/01 土  5:00:00 (  31日 /   744:00)"}),
    [](const ::testing::TestParamInfo<MonthCase>& info) { return std::string(info.param.name); });

struct PastMidnightCase {
    const char* name;
    int32_t dayStart;
    int64_t lastStart, end;
    const char* monthLine;
    const char* perMonthDays;
};

class PastMidnightTest : public ReportTest, public ::testing::WithParamInterface<PastMidnightCase> {};

// January's last period ends in February; the report at the change of month is January's.
TEST_P(PastMidnightTest, TheClosedMonthIsTheMonthOfTheClosedDay) {
    const PastMidnightCase& c = GetParam();
    AppState.DayStartMinutes = c.dayStart;
    Seed({{"Start", Stamp(2023, 12, 5, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 1}, {"Day", 40}, {"DayM", 20},
          {"Use", 400'000}, {"UseM", 200'000}, {"SttFt", c.lastStart}, {"mDayB", 20}});
    WriteAverageReport(LocalAt(2024, 2, 3), c.end, 1);
    const std::string report = Report("avr_2401.txt");
    EXPECT_SAME_TEXT(LineOf(report, "今月  │"), c.monthLine);
    EXPECT_SAME_TEXT(LineOf(report, "  日数    │"), c.perMonthDays);  // 40 days over December and January
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PastMidnightTest,
    ::testing::Values(
        PastMidnightCase{"EveningPastMidnight", 0, Stamp(2024, 1, 31, 23, 30, 0), Stamp(2024, 2, 1, 0, 45, 0),
                         "今月  │2024/01/01 月  0:00:00 - 2024/01/31 水 23:59:59 (  31日 /   744:00)",
                         "  日数    │    20.0│      20         *│       0         *│"},
        PastMidnightCase{"SmallHoursBeforeTheDayStart", 300, Stamp(2024, 2, 1, 2, 0, 0), Stamp(2024, 2, 1, 3, 0, 0),
                         "今月  │2024/01/01 月  5:00:00 - 2024/02/01 木  5:00:00 (  31日 /   744:00)",
                         "  日数    │    20.0│      20         *│       0         *│"},
        PastMidnightCase{"WithinTheMonth", 0, Stamp(2024, 1, 31, 20, 0, 0), Stamp(2024, 1, 31, 22, 0, 0),
                         "今月  │2024/01/01 月  0:00:00 - 2024/01/31 水 23:59:59 (  31日 /   744:00)",
                         "  日数    │    20.0│      20         *│       0         *│"}),
    [](const ::testing::TestParamInfo<PastMidnightCase>& info) { return std::string(info.param.name); });

struct EdgeCase {
    int year, month;
    uint8_t day;
    int32_t dayStart;
    const char* text;
};

TEST_F(ReportTest, MonthEdgesAreTheFirstMomentOfTheStatisticsMonthAndOfTheNext) {
    const EdgeCase cases[] = {
        {2024, 5, 1, 0, "2024/05/01 水  0:00:00"},    {2024, 5, 1, 300, "2024/05/01 水  5:00:00"},
        {2024, 5, 1, 1439, "2024/05/01 水 23:59:00"}, {2024, 5, 0, 300, "2024/06/01 土  5:00:00"},
        {2024, 12, 0, 300, "2025/01/01 水  5:00:00"}, {2024, 12, 0, 0, "2024/12/31 火 23:59:59"},
        {2024, 2, 0, 0, "2024/02/29 木 23:59:59"},    {2023, 2, 0, 0, "2023/02/28 火 23:59:59"},
        {2024, 5, 0, 2000, "2024/05/31 金 23:59:59"},  // not a time of day: midnight
    };
    for (const EdgeCase& c : cases) {
        AppState.DayStartMinutes = c.dayStart;
        char out[kValueTextCap];
        const SYSTEMTIME date = LocalAt(c.year, c.month, 17, 13, 45, 10);
        EXPECT_SAME_TEXT(MonthEdgeText(date, c.day, out), c.text);
    }
}

// ---- the month change -----------------------------------------------------------------

TEST_F(ReportTest, AChangeOfMonthArchivesTheReportAndTakesTheSnapshots) {
    KeyValues keys = {{"Start", Stamp(2024, 4, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 4}, {"Day", 15},
                      {"Use", 180'000}, {"Frq", 30}, {"Fst", 450'000}, {"Lst", 1'200'000}, {"VerUp", 0},
                      {"m4", 180'000}, {"m4M", 1'000}, {"m5", 7'200}, {"m5M", 3'600}, {"s3", 5'000},
                      {"y2", 6'000}, {"d30", 7'000}, {"j21", 8'000}, {"UseB", 9'000}, {"UseBD", 1}};
    const char* const bases[] = {"Use", "Frq", "Fst", "Lst", "One", "Spn"};
    const char* const monthVariants[] = {"MB", "MBD", "MS", "MSD"};
    for (const char* base : bases)
        for (const char* variant : monthVariants) keys[std::string(base) + variant] = 77;
    Seed(keys);
    WriteFile("avr_2404.txt", "an older April");
    const SecondStamp end = Stamp(2024, 4, 30, 21, 0, 0);
    WriteAverageReport(LocalAt(2024, 5, 1), end, 1);

    EXPECT_FALSE(FileExists("average.txt"));
    EXPECT_EQ(Report("avr_2404.txt").rfind("■計測期間", 0), 0u);
    EXPECT_EQ(Avg("Mnt"), 5);
    EXPECT_EQ(Avg("Yar"), 2024);
    // The month's figures: 15 days, 180,000 seconds, 30 periods, dated at the end.
    const std::pair<const char*, int64_t> recorded[] = {
        {"mDayB", 15},       {"mDayBD", end}, {"mDayS", 15},  {"mDaySD", end}, {"mUseB", 180'000}, {"mUseBD", end},
        {"mUseS", 180'000},  {"mUseSD", end}, {"mFrqB", 30},  {"mFrqBD", end}, {"mFrqS", 30},       {"mFrqSD", end},
        {"DayM", 15},        {"UseM", 180'000}, {"FrqM", 30}, {"FstM", 450'000}, {"LstM", 1'200'000},
        {"m5M", 7'200},      {"m4M", 1'000},  {"s3M", 5'000}, {"s1M", 0},      {"y2M", 6'000},      {"y0M", 0},
        {"d30M", 7'000},     {"d31M", 0},     {"j21M", 8'000}, {"j0M", 0},     {"UseB", 9'000},     {"UseBD", 1},
    };
    for (const auto& [name, value] : recorded) EXPECT_EQ(Avg(name), value) << name;
    EXPECT_FALSE(Has("mDay"));  // the month totals have no sums
    for (int i = 1; i <= 12; ++i)
        if (i != 4 && i != 5) { EXPECT_FALSE(Has(("m" + std::to_string(i) + "M").c_str())) << i; }
    for (const char* base : bases)
        for (const char* variant : monthVariants) EXPECT_FALSE(Has((std::string(base) + variant).c_str())) << base << variant;
    EXPECT_FALSE(Has("VerUp"));
}

TEST_F(ReportTest, DecemberToJanuaryArchivesTheDecemberReportAndMovesTheYear) {
    Seed({{"Start", Stamp(2024, 11, 3, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 12}});
    WriteAverageReport(LocalAt(2025, 1, 1), Stamp(2024, 12, 31, 23, 0, 0), 1);
    EXPECT_TRUE(FileExists("avr_2412.txt"));
    EXPECT_FALSE(FileExists("average.txt"));
    EXPECT_EQ(Avg("Mnt"), 1);
    EXPECT_EQ(Avg("Yar"), 2025);
    EXPECT_SAME_TEXT(LineOf(Report("avr_2412.txt"), "今月  │"),
                     "今月  │2024/12/01 日  0:00:00 - 2024/12/31 火 23:59:59 (  31日 /   744:00)");
}

struct ClockCase {
    const char* name;
    int32_t mnt, yar;
    int year, month;
    const char* archive;  // nullptr: no change of month
    int64_t mntAfter, yarAfter;
};

class ClockSetBackTest : public ReportTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockSetBackTest, TheMonthChangesWhenTheMonthDiffersOrTheYearIsBehind) {
    const ClockCase& c = GetParam();
    Seed({{"Start", Stamp(2023, 1, 1, 8, 0, 0)}, {"Yar", c.yar}, {"Mnt", c.mnt}});
    WriteAverageReport(LocalAt(c.year, c.month, 10), Stamp(c.year, c.month, 9, 22, 0, 0), 0);
    if (c.archive != nullptr) {
        EXPECT_TRUE(FileExists(c.archive));
        EXPECT_FALSE(FileExists("average.txt"));
        EXPECT_TRUE(Has("DayM"));
    } else {
        EXPECT_TRUE(FileExists("average.txt"));
        EXPECT_FALSE(Has("DayM"));
        for (const std::string& name : FolderEntries()) EXPECT_NE(name.rfind("avr_", 0), 0u) << name;
    }
    EXPECT_EQ(Avg("Mnt"), c.mntAfter);
    EXPECT_EQ(Avg("Yar"), c.yarAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClockSetBackTest,
    ::testing::Values(ClockCase{"SameMonth", 5, 2024, 2024, 5, nullptr, 5, 2024},
                      ClockCase{"BackIntoAnEarlierMonth", 5, 2024, 2024, 3, "avr_2405.txt", 3, 2024},
                      ClockCase{"BackByWholeYears", 5, 2026, 2024, 5, nullptr, 5, 2026},
                      ClockCase{"BackByYearsIntoAnotherMonth", 6, 2026, 2024, 5, "avr_2606.txt", 5, 2026},
                      ClockCase{"YearBehindTheClock", 5, 2023, 2024, 5, "avr_2305.txt", 5, 2024}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST_F(ReportTest, ARefusedRenameLeavesTheReportAndStillTakesTheSnapshots) {
    Seed({{"Start", Stamp(2024, 4, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 4}, {"Day", 15}});
    WriteFile("avr_2404.txt", "an older April");
    HostRefuseRenames(true, "V:\\avr_2404.txt");
    WriteAverageReport(LocalAt(2024, 5, 1), Stamp(2024, 4, 30, 21, 0, 0), 1);
    HostRefuseRenames(false);
    EXPECT_EQ(Report().rfind("■計測期間", 0), 0u);
    EXPECT_EQ(Report("avr_2404.txt"), "an older April");
    EXPECT_EQ(Avg("Mnt"), 5);
    EXPECT_EQ(Avg("DayM"), 15);
    EXPECT_EQ(Avg("mDayB"), 15);
}

// A month that no archive name of ours can carry (a damaged Yar): the report
// stays the daily one, and the month changes all the same.
TEST_F(ReportTest, AMonthWithoutAnArchiveNameLeavesTheReportInAverageTxt) {
    Seed({{"Start", Stamp(2024, 4, 10, 8, 0, 0)}, {"Yar", 2100}, {"Mnt", 4}, {"Day", 15}});
    WriteAverageReport(LocalAt(2024, 5, 1), Stamp(2024, 4, 30, 21, 0, 0), 1);
    EXPECT_EQ(Report().rfind("■計測期間", 0), 0u);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"average.txt", "vellumar.ini"}));
    EXPECT_EQ(Avg("Mnt"), 5);
    EXPECT_EQ(Avg("DayM"), 15);
}

TEST_F(ReportTest, AReportThatCannotBeCreatedIsLeftOutSilentlyAndTheMonthStillChanges) {
    Seed({{"Start", Stamp(2024, 4, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 4}, {"Day", 15}});
    WriteFile("average.txt", "yesterday's report");
    ASSERT_TRUE(HostHoldFile("V:\\average.txt"));  // another program holds it: neither write nor rename
    WriteAverageReport(LocalAt(2024, 5, 1), Stamp(2024, 4, 30, 21, 0, 0), 1);
    HostReleaseFile("V:\\average.txt");
    EXPECT_EQ(Report(), "yesterday's report");
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(Avg("Mnt"), 5);
    EXPECT_EQ(Avg("DayM"), 15);
}

TEST_F(ReportTest, AWriteThatKeepsFailingShowsCantWriteAndLeavesTheOldReportWhole) {
    Seed({{"Start", Stamp(2024, 5, 1, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}});
    WriteFile("average.txt", "yesterday's report");
    HostFailWrite(1, true);
    WriteAverageReport(LocalAt(2024, 5, 8), Stamp(2024, 5, 7, 22, 0, 0), 0);
    HostResetFileFaults();
    const std::vector<HostEffect> boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields.at(1), "Can't Write");
    EXPECT_EQ(Report(), "yesterday's report");
    EXPECT_FALSE(FileExists("average.new"));
}

TEST_F(ReportTest, AWriteThatFailsOnceIsTriedAgain) {
    Seed({{"Start", Stamp(2024, 5, 1, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}});
    HostFailWrite(1, false);
    WriteAverageReport(LocalAt(2024, 5, 8), Stamp(2024, 5, 7, 22, 0, 0), 0);
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(Report().rfind("■計測期間", 0), 0u);
    EXPECT_EQ(Report().back(), '\r');
}

}  // namespace
