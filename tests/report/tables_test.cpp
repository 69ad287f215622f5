// The report's tables: per-month rows, the pause row, VerUp and UseV360, shares, dates, and settings files that hold nonsense.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "report/example_keys.h"
#include "report/report_fixture.h"

namespace {

class TablesTest : public ReportTest {
protected:
    // The report of 2024-05-08 for the closed day ending 2024-05-07 22:15.
    std::string ReportOf(const KeyValues& keys) {
        Seed(keys);
        WriteAverageReport(LocalAt(2024, 5, 8), Stamp(2024, 5, 7, 22, 15, 0), 0);
        return Report();
    }
    // Section 3's rows, in order, after its three heading lines and the rule.
    std::vector<std::string> Section3(const std::string& report) const {
        std::vector<std::string> rows = TableOf(report, "          │総計");
        return rows.size() > 3 ? std::vector<std::string>(rows.begin() + 3, rows.end()) : rows;
    }
    std::vector<std::string> Rows(const std::string& report, const std::string& heading) const {
        std::vector<std::string> rows = TableOf(report, heading);
        return rows.size() > 2 ? std::vector<std::string>(rows.begin() + 2, rows.end()) : rows;
    }
};

// Section 3 rows by their place: the group titles take a line each.
enum Row { PerMonth, MonthDays, MonthUse, MonthPeriods, PerDay, DayUse, DayPeriods, FirstStart, LastEnd, PerPeriod,
           PeriodLength, Pause, RowCount };

TEST_F(TablesTest, AfterAClosedMonthThePerMonthRowsShowTheirAveragesAndEndAfterTheTotals) {
    const std::vector<std::string> rows = Section3(ReportOf({
        {"Start", Stamp(2024, 3, 1, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}, {"Day", 50}, {"Use", 540'000},
        {"Frq", 120}, {"DayM", 45}, {"UseM", 480'000}, {"FrqM", 108},
        {"mDayB", 22}, {"mDayBD", Stamp(2024, 3, 31)}, {"mDayS", 15}, {"mDaySD", Stamp(2024, 4, 30)},
        {"mUseB", 200'000}, {"mUseBD", Stamp(2024, 3, 31)}, {"mUseS", 150'000}, {"mUseSD", Stamp(2024, 4, 30)},
        {"mFrqB", 50}, {"mFrqBD", Stamp(2024, 3, 31)}, {"mFrqS", 30}, {"mFrqSD", Stamp(2024, 4, 30)},
    }));
    ASSERT_EQ(rows.size(), static_cast<size_t>(RowCount));
    // Three months, March to May: 50 / 3 days, 540,000 / 3 seconds, 120 / 3 periods.
    EXPECT_SAME_TEXT(rows[MonthDays], "  日数    │    16.7│      22  24/03/31│      15  24/04/30│");
    EXPECT_SAME_TEXT(rows[MonthUse], "  時間    │   50:00│   55:33  24/03/31│   41:40  24/04/30│");
    EXPECT_SAME_TEXT(rows[MonthPeriods], "  回数    │    40.0│      50  24/03/31│      30  24/04/30│");
}

TEST_F(TablesTest, UndatedMaximaShowAStarAndAbsentMinimaZero) {
    const std::vector<std::string> rows = Section3(ReportOf({
        {"Start", Stamp(2024, 4, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}, {"Day", 20}, {"Use", 216'000},
        {"Frq", 45}, {"DayM", 15}, {"UseM", 162'000}, {"FrqM", 33}, {"FrqB", 5}, {"UseMB", 19'800},
        {"UseMBD", Stamp(2024, 5, 4)},
    }));
    ASSERT_EQ(rows.size(), static_cast<size_t>(RowCount));
    EXPECT_SAME_TEXT(rows[DayUse], "  時間    │    3:00│    0:00         *│    0:00         *│    3:00│    5:30   4│    0:00   *");
    EXPECT_SAME_TEXT(rows[DayPeriods], "  回数    │     2.3│       5         *│       0         *│     2.4│       0   *│       0   *");
}

struct PauseCase {
    int32_t periods;
    const char* row;
};

TEST_F(TablesTest, ThePauseRowWaitsForASecondPeriod) {
    // 216,000 seconds used of 2,384,100; the pause averages the time without use over the gaps.
    const PauseCase cases[] = {
        {0, "  間隔    │データ集計中"},
        {1, "  間隔    │データ集計中"},
        {2, "  間隔    │  602:15│    0:00         *│    0:00         *│    0:00│    0:00   *│    0:00   *"},
        {45, "  間隔    │   13:41│    0:00         *│    0:00         *│    0:00│    0:00   *│    0:00   *"},
    };
    for (const PauseCase& c : cases) {
        const std::vector<std::string> rows = Section3(ReportOf({
            {"Start", Stamp(2024, 4, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}, {"Day", 20}, {"Use", 216'000},
            {"Frq", c.periods}, {"DayM", 15}, {"UseM", 162'000}, {"FrqM", c.periods},
        }));
        ASSERT_EQ(rows.size(), static_cast<size_t>(RowCount)) << c.periods;
        EXPECT_SAME_TEXT(rows[Pause], c.row);
    }
}

TEST_F(TablesTest, VerUpHidesThisMonthsStartsAndEndsAndTheBasesOfThreeTables) {
    KeyValues keys = ExampleKeys();
    keys["VerUp"] = 1;
    keys["d7"] = 10'000;
    const std::string report = ReportOf(keys);
    const std::vector<std::string> rows = Section3(report);
    ASSERT_EQ(rows.size(), static_cast<size_t>(RowCount));
    EXPECT_SAME_TEXT(rows[FirstStart], "  開始時刻│    8:30│   11:00  24/04/13│    6:30  24/05/06│");
    EXPECT_SAME_TEXT(rows[LastEnd], "  終了時刻│   23:10│   26:00  24/04/27│   21:00  24/04/16│");
    EXPECT_SAME_TEXT(rows[DayUse], "  時間    │    3:00│    8:30  24/04/21│    0:30  24/04/14│    3:00│    5:30   4│    1:00   2");

    const std::vector<std::string> weeks = Rows(report, "週    │");
    ASSERT_EQ(weeks.size(), 6u);
    EXPECT_SAME_TEXT(weeks[0], "1     │     11:10  18.6│  9:30     *");
    EXPECT_SAME_TEXT(weeks[2], "3     │     13:30  22.5│     -     -");
    // The weekday and hour tables have no base either; the day table keeps its own.
    for (const char* heading : {"曜日  │", "時刻  │"})
        for (const std::string& row : Rows(report, std::string(heading) + "総計")) EXPECT_EQ(row.substr(row.size() - 6), "     -") << heading;
    EXPECT_SAME_TEXT(Rows(report, "日    │総計").at(6), "7     │      2:46   4.6│  2:46  18.5");
}

TEST_F(TablesTest, VerUpWithoutUseThisMonthChangesNothing) {
    KeyValues keys = ExampleKeys();
    keys["UseM"] = keys["Use"];
    const std::string without = ReportOf(keys);
    keys["VerUp"] = 1;
    EXPECT_SAME_TEXT(ReportOf(keys), without);
}

struct UpgradeCase {
    int64_t useM;
    const char* row;
};

TEST_F(TablesTest, TheDayTableLeavesOutTheUseBeforeUseV360WasTaken) {
    const UpgradeCase cases[] = {
        // this month 240,000 of which 40,000 lie before the day keys: 40,000 of 200,000
        {60'000, "5     │     13:53  25.0│ 11:06  20.0"},
        // the month began after: all of its 200,000
        {100'000, "5     │     13:53  25.0│ 11:06  20.0"},
        {150'000, "5     │     13:53  25.0│ 11:06  26.7"},
    };
    for (const UpgradeCase& c : cases) {
        const std::string report = ReportOf({
            {"Start", Stamp(2024, 4, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}, {"Day", 20}, {"Use", 300'000},
            {"UseM", c.useM}, {"UseV360", 100'000}, {"d5", 50'000}, {"d5M", 10'000},
        });
        const std::vector<std::string> days = Rows(report, "日    │総計");
        ASSERT_EQ(days.size(), 31u);
        EXPECT_SAME_TEXT(days[4], c.row);
    }
}

TEST_F(TablesTest, TheMonthTableSharesThePastYear) {
    const std::string report = ReportOf({
        {"Start", Stamp(2023, 4, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}, {"Day", 20}, {"Use", 226'000},
        {"m4", 150'000}, {"m4M", 50'000}, {"m5", 66'000}, {"m5M", 16'000}, {"m6", 10'000}, {"m6M", 10'000},
    });
    const std::vector<std::string> months = Rows(report, "月    │");
    ASSERT_EQ(months.size(), 12u);
    EXPECT_SAME_TEXT(months[0], "1     │         -     -│     -     -");
    EXPECT_SAME_TEXT(months[3], "4     │     41:40  66.4│ 27:46  66.7");
    EXPECT_SAME_TEXT(months[4], "5     │     18:20  29.2│ 13:53  33.3");
    EXPECT_SAME_TEXT(months[5], "6     │      2:46   4.4│     -     -");
    EXPECT_SAME_TEXT(months[9], "10    │         -     -│     -     -");
    EXPECT_SAME_TEXT(TableOf(report, "月    │").at(0), "月    │総計        ％  │過去1年 ％");
}

TEST_F(TablesTest, WeekdayRowsAreNamed) {
    const std::string report = ReportOf({{"Start", Stamp(2024, 4, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5},
                                         {"Use", 100'000}, {"UseM", 40'000}, {"y0", 36'000}, {"y6", 64'000},
                                         {"y6M", 40'000}});
    const std::vector<std::string> days = Rows(report, "曜日  │");
    ASSERT_EQ(days.size(), 7u);
    EXPECT_SAME_TEXT(days[0], "日    │     10:00  36.0│ 10:00  60.0");
    EXPECT_SAME_TEXT(days[1], "月    │         -     -│     -     -");
    EXPECT_SAME_TEXT(days[6], "土    │     17:46  64.0│  6:40  40.0");
}

// ---- settings files that hold what the program never writes ----------------------

TEST_F(TablesTest, ZeroDivisorsShowTheirEntriesAsZero) {
    // No day and no period this month (DayM equals Day), and no period at all.
    const std::vector<std::string> rows = Section3(ReportOf({
        {"Start", Stamp(2024, 4, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}, {"Day", 20}, {"Use", 216'000},
        {"Frq", 0}, {"DayM", 20}, {"UseM", 162'000}, {"FrqM", 0}, {"Fst", 612'000}, {"FstM", 472'500},
    }));
    ASSERT_EQ(rows.size(), static_cast<size_t>(RowCount));
    EXPECT_SAME_TEXT(rows[DayUse], "  時間    │    3:00│    0:00         *│    0:00         *│    0:00│    0:00   *│    0:00   *");
    EXPECT_SAME_TEXT(rows[DayPeriods], "  回数    │     0.0│       0         *│       0         *│     0.0│       0   *│       0   *");
    EXPECT_SAME_TEXT(rows[FirstStart], "  開始時刻│    8:30│    0:00         *│    0:00         *│    0:00│    0:00   *│    0:00   *");
    EXPECT_SAME_TEXT(rows[PeriodLength], "  時間    │    0:00│    0:00         *│    0:00         *│    0:00│    0:00   *│    0:00   *");
}

TEST_F(TablesTest, AnEndBeforeTheStartsMonthCountsNoMonth) {
    // The clock was set back below the start's month: no month to average over.
    Seed({{"Start", Stamp(2024, 5, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 4}, {"Day", 3}, {"Use", 9'000},
          {"mDayB", 3}});
    WriteAverageReport(LocalAt(2024, 4, 21), Stamp(2024, 4, 20, 22, 0, 0), 0);
    const std::vector<std::string> rows = Section3(Report());
    ASSERT_EQ(rows.size(), static_cast<size_t>(RowCount));
    EXPECT_SAME_TEXT(rows[MonthDays], "  日数    │     0.0│       3         *│       0         *│");
    EXPECT_SAME_TEXT(rows[MonthUse], "  時間    │    0:00│    0:00         *│    0:00         *│");
}

TEST_F(TablesTest, SnapshotsAboveTheTotalsGiveNegativeMonthFiguresShownAsTheyAre) {
    const std::string report = ReportOf({{"Start", Stamp(2024, 4, 10, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5},
                                         {"Day", 10}, {"DayM", 12}, {"Use", 100'000}, {"UseM", 120'000},
                                         {"Frq", 30}, {"FrqM", 31}, {"s1", 5'000}, {"s1M", 6'000}});
    EXPECT_SAME_TEXT(LineOf(report, "日数  │"), "日数  │        10  35.7│    -2     x");
    EXPECT_SAME_TEXT(LineOf(report, "時間  │"), "時間  │     27:46   4.2│-5:-33     x");
    EXPECT_SAME_TEXT(LineOf(report, "回数  │"), "回数  │        30      │    -1");
    EXPECT_SAME_TEXT(Rows(report, "週    │").at(0), "1     │      1:23   5.0│ 0:-16     x");
}

struct ExtremeCase {
    const char* name;
    int64_t value;
};

TEST_F(TablesTest, ExtremeKeysWidenTheFieldsAndTheReportStaysWhole) {
    const ExtremeCase cases[] = {{"max", INT32_MAX}, {"min", INT32_MIN}, {"minus one", -1}};
    for (const ExtremeCase& c : cases) {
        // Every key the report reads holds the value; Day -1 divides INT32_MIN by -1.
        KeyValues keys = ExampleKeys();
        for (auto& [name, value] : keys)
            if (name != "Yar" && name != "Mnt") value = c.value;
        for (const char* family : {"m", "s", "y", "d", "j"})
            for (int i = 0; i <= 31; ++i) keys[family + std::to_string(i)] = c.value;
        keys["UseV360"] = c.value;
        keys["Day"] = -1;
        const std::string report = ReportOf(keys);
        // Every table is there, and the last line is still the hour 23.
        for (const char* heading : {"■計測期間", "■使用状況と割合", "■単位あたりの平均", "■単位別の使用時間",
                                    "\r\n週    │", "\r\n曜日  │", "\r\n日    │", "\r\n時刻  │"})
            EXPECT_NE(report.find(heading), std::string::npos) << c.name << ": " << Readable(heading);
        ASSERT_FALSE(report.empty()) << c.name;
        EXPECT_EQ(report.back(), '\r') << c.name;
        EXPECT_EQ(report.substr(report.rfind('\n') + 1, 7), "23    \x84") << c.name;
        EXPECT_EQ(Rows(report, "日    │総計").size(), 31u) << c.name;
    }
}

TEST_F(TablesTest, TheWidestFiguresGiveALongerReportWithNothingCut) {
    // Every bucket full and a single second of use: each share is some 14
    // digits where 6 bytes are planned, each time 9 where 6 are.
    KeyValues keys = ExampleKeys();
    keys["Use"] = 1;
    keys["UseM"] = 0;
    for (const char* family : {"m", "s", "y", "d", "j"})
        for (int i = 0; i <= 31; ++i) keys[family + std::to_string(i)] = INT32_MAX;
    const std::string report = ReportOf(keys);
    EXPECT_GT(report.size(), 6'000u);
    EXPECT_SAME_TEXT(Rows(report, "時刻  │総計").at(23), "23    │ 596523:14214748364700.0│596523:14214748364700.0");
    EXPECT_SAME_TEXT(Rows(report, "日    │総計").at(30), "31    │ 596523:14214748364700.0│596523:14214748364700.0");
}

}  // namespace
