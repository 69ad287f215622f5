// The spreadsheet rows of a log: periods dated across midnight and the statistics day, day rows that agree with the chart, and the CSV bytes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/readable_text.h"
#include "viewer/chart.h"
#include "viewer/csv.h"

namespace {

constexpr LogMonth kMay2024{2024, 5};

// A row as text, so that a table can hold the rows it expects.
std::string RowText(const LogPeriodRow& r) {
    return CsvDate(r.date) + "|" + CsvDuration(r.startClock) + "|" + CsvDuration(r.endClock) + "|" +
           std::to_string(r.seconds) + "|" + r.startKind + "|" + r.endKind + "|" + r.user;
}
std::string DayText(const LogDayRow& r) {
    return CsvDate(r.date) + "|" + std::to_string(r.periods) + "|" + std::to_string(r.seconds) + (r.closed ? "" : "|open");
}

struct LogCase {
    const char* name;
    std::string log;
    std::vector<std::string> periods, days;
};

class LogRowsTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(LogRowsTest, RowsOfTheLog) {
    const LogCase& c = GetParam();
    std::vector<std::string> periods, days;
    for (const LogPeriodRow& r : PeriodRowsOfLog(c.log.data(), c.log.size(), kMay2024)) periods.push_back(RowText(r));
    for (const LogDayRow& r : DayRowsOfLog(c.log.data(), c.log.size(), kMay2024)) days.push_back(DayText(r));
    EXPECT_EQ(periods, c.periods) << Readable(c.log);
    EXPECT_EQ(days, c.days) << Readable(c.log);
}

// The closed days' figures are those the viewer's chart shows for the same log.
TEST_P(LogRowsTest, ClosedDaysAreTheChartsDays) {
    const LogCase& c = GetParam();
    const DayUse chart = DayUseOfLog(c.log.data(), c.log.size());
    std::map<int, int64_t> rows, bars;
    for (const LogDayRow& r : DayRowsOfLog(c.log.data(), c.log.size(), kMay2024))
        if (r.closed) rows[r.date.day] += r.seconds;
    for (int d = 0; d < kChartDays; ++d)
        if (chart.known[d]) bars[d + 1] = chart.seconds[d];
    EXPECT_EQ(rows, bars) << Readable(c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, LogRowsTest,
    ::testing::Values(
        // Friday 3 May 2024: an ordinary period (no kinds in the log), a manual one, one across midnight, and
        // one after midnight that still belongs to the statistics day of the 3rd (DatTim after 1:00).
        LogCase{"AcrossMidnightAndTheStatisticsDay",
                "3  金\r\n 9:05:03 - 17:30:00   8:24:57  taro\r\n18:00:00 - 19:00:00   1:00:00  taro  手動 / 手動\r\n"
                "23:30:00 -  0:30:00   1:00:00  taro  手動 / 手動\r\n 1:00:00 -  2:00:00   1:00:00  taro  自動 / 異常\r\n"
                "4  /  11:24:57\r\n\r\n4  土\r\n 9:00:00 - ",
                {"2024/05/03|9:05:03|17:30:00|30297|自動|自動|taro", "2024/05/03|18:00:00|19:00:00|3600|手動|手動|taro",
                 "2024/05/03|23:30:00|24:30:00|3600|手動|手動|taro", "2024/05/04|1:00:00|2:00:00|3600|自動|異常|taro"},
                {"2024/05/03|4|41097", "2024/05/04|0|0|open"}},
        // LDay 1, LUsr 0, LKai 0, the upgrade note: the dates stand on the line, the summary behind it,
        // and the last day of the month runs into June.
        LogCase{"DatedLinesIntoTheNextMonth",
                "30 木 22:00:00 - 30 木 22:10:00   0:10:00  復帰-解除 / セバ\r\n"
                "31 金 23:00:00 - 1  土  1:00:00   2:00:00  自動 / 異常  バージョンアップ 3.6.0  2  /  2:10:00",
                {"2024/05/30|22:00:00|22:10:00|600|復帰-解除|セバ|", "2024/05/31|23:00:00|25:00:00|7200|自動|異常|"},
                {"2024/05/31|2|7800"}},
        // A period longer than a day ends two dates on; a clock set back gives a negative length on the same date.
        LogCase{"LongAndNegativePeriods",
                "10 金\r\n 8:00:00 -  9:00:00  25:00:00  ann  手動 / 自動\r\n10:00:00 -  9:50:00   0:-10:00  ann  自動 / 時計\r\n"
                "2  /  24:50:00",
                {"2024/05/10|8:00:00|33:00:00|90000|手動|自動|ann", "2024/05/10|10:00:00|9:50:00|-600|自動|時計|ann"},
                {"2024/05/10|2|89400"}},
        // A user name with blanks and a comma, a line cut off (no end), an aborted start, damaged lines.
        LogCase{"OddLinesArePassedOver",
                "2024/05/12 日  9:05:03  taro  中止\r\n12 日\r\n 9:10:00 - 10:10:00   1:00:00  Yamada, \"T\" Taro\r\n"
                "25:00:00 - 26:00:00   1:00:00\r\n10:00:00 - 11:00\r\nrubbish / here\r\n\x81\r\n11:00:00 - ",
                {"2024/05/12|9:10:00|10:10:00|3600|自動|自動|Yamada, \"T\" Taro"}, {"2024/05/12|1|3600|open"}},
        // A statistics day with no day before it and a summary before any heading: no date is made up.
        LogCase{"NoHeading", "1  /  1:00:00\r\n 9:00:00 - 10:00:00   1:00:00  bob\r\n",
                {"|9:00:00|10:00:00|3600|自動|自動|bob"}, {}},
        // Lone CR, lone LF and a NUL end lines as the viewer's reading does.
        LogCase{"LineBreaksOfEveryKind", std::string("11 土\r 9:00:00 - 9:01:00   0:01:00\n1  /  0:01:00") + std::string(1, '\0') + " ",
                {"2024/05/11|9:00:00|9:01:00|60|自動|自動|"}, {"2024/05/11|1|60"}}),
    [](const auto& info) { return info.param.name; });

TEST(CsvTextTest, BytesOfBothFiles) {
    const std::string log = "3  金\r\n23:30:00 -  0:30:00   1:00:00  ta,ro  手動 / 手動\r\n1  /  1:00:00";
    EXPECT_EQ(PeriodsCsv(PeriodRowsOfLog(log.data(), log.size(), kMay2024)),
              "日付,開始,終了,秒,時間,開始の種類,終了の種類,ユーザー\r\n"
              "2024/05/03,23:30:00,24:30:00,3600,1:00:00,手動,手動,\"ta,ro\"\r\n");
    EXPECT_EQ(DaysCsv(DayRowsOfLog(log.data(), log.size(), kMay2024)),
              "日付,回数,秒,時間\r\n2024/05/03,1,3600,1:00:00\r\n");
    EXPECT_EQ(DaysCsv({}), "日付,回数,秒,時間\r\n");
}

TEST(CsvTextTest, FieldsAreQuotedAsRfc4180) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"taro", "taro"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"表示", "表示"},           // 0x95 0x5C: a second byte that is a backslash stays as it is
        {"=1+2", "'=1+2"},          // a name a spreadsheet would run as a formula stays text
        {"@SUM(A1)", "'@SUM(A1)"},
        {"-x,y", "\"'-x,y\""},
        {"手動-解除", "手動-解除"},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvField(c.in), c.out) << Readable(c.in);
}

TEST(CsvTextTest, Durations) {
    EXPECT_EQ(CsvDuration(0), "0:00:00");
    EXPECT_EQ(CsvDuration(30297), "8:24:57");
    EXPECT_EQ(CsvDuration(360000), "100:00:00");
    EXPECT_EQ(CsvDuration(-59), "-0:00:59");
    EXPECT_EQ(CsvDate({}), "");
    EXPECT_EQ(CsvDate({2024, 5, 3}), "2024/05/03");
}

TEST(CsvMonthTest, ArchiveNames) {
    const struct {
        const char* name;
        int year, month;
    } cases[] = {{"log_2405.txt", 2024, 5}, {"app_0012.txt", 2000, 12}, {"log_2413.txt", 0, 0},
                 {"log_24a5.txt", 0, 0},   {"log.txt", 0, 0},          {"log_24050.txt", 0, 0}};
    for (const auto& c : cases) {
        const LogMonth m = MonthOfArchiveName(c.name);
        EXPECT_EQ(m.year, c.year) << c.name;
        EXPECT_EQ(m.month, c.month) << c.name;
    }
}

// The running log of another PC says its month by the weekdays of its days.
TEST(CsvMonthTest, TheRunningLogsMonthFromItsWeekdays) {
    const struct {
        const char* name;
        std::string log;
        int todayYear, todayMonth, year, month;
    } cases[] = {
        {"ThisMonth", "3  金\r\n 9:00:00 - ", 2024, 5, 2024, 5},
        // Seen in June, a log of Friday the 3rd and Saturday the 4th is May's.
        {"LastMonth", "3  金\r\n1  /  0:00:01\r\n4  土\r\n", 2024, 6, 2024, 5},
        // Friday 31 May with a line into Saturday 1 June: the days after the turn are not the month's.
        {"IntoTheNextMonth", "31 金 23:00:00 - 1  土  1:00:00   2:00:00\r\n1  土  9:00:00 - ", 2024, 6, 2024, 5},
        {"NoHeadingIsToday", "", 2024, 6, 2024, 6},
        {"NoMonthFitsIsToday", "3  金\r\n3  土\r\n", 2024, 6, 2024, 6},
    };
    for (const auto& c : cases) {
        const LogMonth m = GuessMonthOfLog(c.log.data(), c.log.size(), c.todayYear, c.todayMonth);
        EXPECT_EQ(m.year, c.year) << c.name;
        EXPECT_EQ(m.month, c.month) << c.name;
    }
}

}  // namespace
