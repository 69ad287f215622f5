// The chart numbers: day summaries read from logs of every shape, shares that sum to the whole, bars scaled to the panel, and the panel itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/desktop_view.h"
#include "platform/winconst.h"
#include "sim/viewer_commands.h"
#include "support/desktop_fixture.h"
#include "viewer/chart.h"
#include "viewer/viewer.h"

namespace {

struct LogCase {
    const char* name;
    std::string log;
    std::vector<std::pair<int, int64_t>> days;  // day, seconds; every other day unknown
};

class DayUseTest : public ::testing::TestWithParam<LogCase> {};

std::vector<std::pair<int, int64_t>> KnownDays(const DayUse& use) {
    std::vector<std::pair<int, int64_t>> found;
    for (int d = 0; d < kChartDays; ++d)
        if (use.known[d]) found.push_back({d + 1, use.seconds[d]});
        else EXPECT_EQ(use.seconds[d], 0) << "day " << d + 1;
    return found;
}

// The chart's day use and cut periods of a log filled in by one earlier read, as the panel's model is.
void ReadChartOverAnother(const std::string& log, DayUse* use, CutPeriods* cuts) {
    const std::string other = "1  月\r\n 9:00:00 - 10:00:00   1:00:00  a  自動 / 異常\r\n1  /  1:00:00\r\n"
                              "31 火\r\n 9:00:00 - 10:00:00   1:00:00  a  自動 / 時計\r\n1  /  2:00:00\r\n";
    ReadChartOfLog(other.data(), other.size(), use, cuts);
    ReadChartOfLog(log.data(), log.size(), use, cuts);
}

TEST_P(DayUseTest, TheSummariesGoToTheirDays) {
    const LogCase& c = GetParam();
    EXPECT_EQ(KnownDays(DayUseOfLog(c.log.data(), c.log.size())), c.days);
    DayUse use;
    CutPeriods cuts;
    ReadChartOverAnother(c.log, &use, &cuts);
    EXPECT_EQ(KnownDays(use), c.days) << "in one walk with the cuts";
    EXPECT_EQ(use.lastDay, DayUseOfLog(c.log.data(), c.log.size()).lastDay);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, DayUseTest,
    ::testing::Values(
        LogCase{"SummaryLines",
                "3  金\r\n 9:05:03 - 10:05:03   1:00:00  user\r\n1  /  1:00:00\r\n\r\n4  土\r\n10:00:00 - 19:24:57   9:24:57\r\n"
                "12 / 19:24:57",
                {{3, 3600}, {4, 19 * 3600 + 24 * 60 + 57}}},
        LogCase{"SummaryAtTheLineEnd",  // LKai 0
                "3  金\r\n 9:05:03 - 10:05:03   1:00:00  自動 / 手動  1  /  1:00:00\r\n4  土\r\n 9:00:00 - ",
                {{3, 3600}}},
        LogCase{"DatedLines",  // LDay 1: the date heads every line
                "30 火  9:00:00 - 30 火  9:30:00   0:30:00\r\n2  /  0:45:00\r\n31 水 10:00:00 - ", {{30, 2700}}},
        LogCase{"KindsAreNoSummary", "5  日\r\n 9:00:00 - 10:00:00   1:00:00  自動 / 異常\r\n", {}},
        LogCase{"NoSummaries", "1  月\r\n 9:00:00 - 10:00:00   1:00:00\r\n 11:00:00 - ", {}},
        LogCase{"SummaryBeforeAnyHeading", "1  /  1:00:00\r\n7  月\r\n", {}},
        LogCase{"DayOutOfRange", "32 月\r\n1  /  1:00:00\r\n0  月\r\n1  /  1:00:00\r\n", {}},
        LogCase{"NegativeFigures", "8  火\r\n-1 / -1:-5:-3\r\n", {{8, -3903}}},
        LogCase{"DamagedLines",
                "9  水\r\n\x81\x81\x81 / ::\r\n / 1:00:00\r\n1 / 1:00\r\n1 / 1:00:00x\r\n2 / 99999999999:00:00\r\n"
                "10 木\r\n2  /  2:00:00",
                {{10, 7200}}},
        LogCase{"LoneCrAndLfAndNul", std::string("11 金\r1  /  0:01:00\n12 土\n\0 1  /  0:02:00", 36), {{11, 60}}},
        LogCase{"ADayTwiceAddsUp", "13 日\r\n1  /  1:00:00\r\n13 日\r\n1  /  0:30:00\r\n", {{13, 5400}}},
        LogCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DayUseTest, TodaysRunningTotalJoinsTheOpenDayOnly) {
    std::string log = "3  金\r\n1  /  1:00:00\r\n4  土\r\n 9:00:00 - ";
    DayUse use = DayUseOfLog(log.data(), log.size());
    AddRunningDay(&use, 1234);
    EXPECT_TRUE(use.known[3]);
    EXPECT_EQ(use.seconds[3], 1234);
    EXPECT_EQ(use.seconds[2], 3600);
    AddRunningDay(&use, 99);  // the day has its figure now
    EXPECT_EQ(use.seconds[3], 1234);
    DayUse none = DayUseOfLog("", 0);
    AddRunningDay(&none, 50);  // no heading: no day to give it to
    for (bool k : none.known) EXPECT_FALSE(k);
}

TEST(SharesTest, SharesSumToTheWhole) {
    const std::vector<std::vector<int64_t>> tables = {
        {1, 1, 1},
        {3600, 0, 0, 7200},
        {1, 2, 3, 4, 5, 6, 7},
        {-500, 100, 100},
        {INT32_MAX, INT32_MAX, 1},
        std::vector<int64_t>(24, 2147483647 / 3),
        {5},
    };
    for (const auto& t : tables) {
        std::vector<int> s = SharesPerMille(t);
        ASSERT_EQ(s.size(), t.size());
        int sum = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            sum += s[i];
            EXPECT_GE(s[i], 0);
            if (t[i] <= 0) { EXPECT_EQ(s[i], 0); }
        }
        EXPECT_EQ(sum, 1000);
    }
    EXPECT_EQ(SharesPerMille({1, 1, 1}), (std::vector<int>{334, 333, 333}));
    EXPECT_EQ(SharesPerMille({0, 0, -3}), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(SharesPerMille({}).empty());
}

TEST(ScaleTest, BarsStandOnAnAxisOfWholeHours) {
    BarScale s = ScaleHours({3600, 5400, 0, -100, 7199}, 200);
    EXPECT_EQ(s.axisHours, 2);
    EXPECT_EQ(s.heights, (std::vector<int>{100, 150, 0, 0, 199}));
    EXPECT_EQ(ScaleHours({0, 0}, 100).axisHours, 1);
    EXPECT_EQ(ScaleHours({INT32_MAX}, 100).heights, std::vector<int>{99});
    EXPECT_EQ(ScaleHours({3600}, -5).heights, std::vector<int>{0});
    EXPECT_EQ(ScaleShares({500, 250, 0, -1}, 80), (std::vector<int>{80, 40, 0, 0}));
}

TEST(DrawChartTest, EverythingLiesInsideThePanelAtAnySize) {
    ChartModel m;
    std::string log = "1  月\r\n1  /  25:00:00\r\n2  火\r\n1  /  -3:00:00\r\n31 水\r\n1  /  0:10:00";
    m.days = DayUseOfLog(log.data(), log.size());
    m.hours.assign(24, 100);
    m.weekdays = {1, 2, 3, 4, 5, 6, -7};
    for (auto [w, h] : {std::pair{1912, 1013}, {395, 320}, {60, 40}, {10, 10}, {0, 0}}) {
        ChartPicture p = DrawChart(m, w, h, 0x000000, 0x000000);
        for (const OsDrawRect& r : p.rects) {
            EXPECT_LE(0, r.rect.left) << w << "x" << h;
            EXPECT_LE(0, r.rect.top) << w << "x" << h;
            EXPECT_LE(r.rect.right, std::max(w, 0)) << w << "x" << h;
            EXPECT_LE(r.rect.bottom, std::max(h, 0)) << w << "x" << h;
            EXPECT_LT(r.rect.left, r.rect.right);
            EXPECT_LT(r.rect.top, r.rect.bottom);
        }
        EXPECT_EQ(p.texts.size(), p.textPlaces.size());
    }
    // At the full size: a bar for day 1 taller than the one of day 31, none for the negative day 2.
    ChartPicture big = DrawChart(m, 1912, 1013, 0x0000FF, 0x000000);
    int bars = 0;
    for (const OsDrawRect& r : big.rects) bars += r.colour == 0x0000FF;
    EXPECT_EQ(bars, 2 + 24 + 6);
}

// Periods cut by a kill or by the clock, from log texts of every shape.
struct CutCase {
    const char* name;
    std::string log;
    int killed, clockSet;
    std::vector<int> killedDays, clockDays;
};

class CutPeriodsTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutPeriodsTest, AreCountedForTheirDays) {
    const CutCase& c = GetParam();
    auto expect = [&](const CutPeriods& cuts, const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(cuts.killed, c.killed);
        EXPECT_EQ(cuts.clockSet, c.clockSet);
        std::vector<int> killedDays, clockDays;
        for (int d = 0; d < kChartDays; ++d) {
            if (cuts.killedDay[d]) killedDays.push_back(d + 1);
            if (cuts.clockDay[d]) clockDays.push_back(d + 1);
        }
        EXPECT_EQ(killedDays, c.killedDays);
        EXPECT_EQ(clockDays, c.clockDays);
    };
    expect(CutPeriodsOfLog(c.log.data(), c.log.size()), "alone");
    DayUse use;
    CutPeriods cuts;
    ReadChartOverAnother(c.log, &use, &cuts);
    expect(cuts, "in one walk with the day use");
    EXPECT_EQ(KnownDays(use), KnownDays(DayUseOfLog(c.log.data(), c.log.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Logs, CutPeriodsTest,
    ::testing::Values(
        CutCase{"None", "3  金\r\n 9:05:03 - 10:05:03   1:00:00  taro  手動 / 手動\r\n1  /  1:00:00\r\n", 0, 0, {}, {}},
        CutCase{"Empty", "", 0, 0, {}, {}},
        CutCase{"KilledAndClock",
                "3  金\r\n 9:05:03 - 10:05:03   1:00:00  taro  自動 / 異常\r\n"
                "10:06:00 - 10:07:00   0:01:00  taro  自動 / 時計\r\n"
                "11:07:00 - 11:08:00   0:01:00  taro  時計 / 手動\r\n3  /  1:02:00\r\n"
                "5  日\r\n 8:00:00 -  8:10:00   0:10:00  taro  自動-解除 / 異常\r\n",
                2, 1, {3, 5}, {3}},
        // The start kind "時計" is no cut; a cut's line may carry the day's summary after it.
        CutCase{"StartKindAndJoinedSummary",
                "7  水\r\n 9:00:00 -  9:30:00   0:30:00  taro  時計 / 自動\r\n"
                "10:00:00 - 10:30:00   0:30:00  taro  自動 / 異常   2  /  1:00:00\r\n",
                1, 0, {7}, {}},
        // A dated line: the heading at the head of the period's line.
        CutCase{"DatedLine", "12 木  9:00:00 -  9:30:00   0:30:00  taro  手動 / 時計\n", 0, 1, {}, {12}},
        // A cut before any heading counts, marking no day; a kind that only begins so is none.
        CutCase{"NoHeadingAndLookAlikes",
                " 9:00:00 -  9:30:00   0:30:00  taro  自動 / 異常\r\n"
                "1  月\r\n 9:00:00 -  9:30:00   0:30:00  taro  自動 / 異常だ\r\n"
                " 9:40:00 -  9:50:00   0:10:00  taro  自動 /異常\r\n",
                1, 0, {}, {}},
        // One line, one period: the last kind is its end.
        CutCase{"OnePerLine", "2  火\r\n 9:00:00 -  9:30:00   0:30:00  a / 異常  自動 / 時計\r\n", 0, 1, {}, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DrawChartTest, TheMonthsCutPeriodsAreCountedAndTheirDaysMarked) {
    ChartModel m;
    const std::string log = "4  木\r\n 9:00:00 -  9:30:00   0:30:00  taro  自動 / 異常\r\n1  /  0:30:00\r\n"
                            "9  火\r\n 9:00:00 -  9:30:00   0:30:00  taro  自動 / 時計\r\n1  /  0:30:00\r\n";
    m.days = DayUseOfLog(log.data(), log.size());
    m.cuts = CutPeriodsOfLog(log.data(), log.size());
    const ChartPicture marked = DrawChart(m, 395, 320, 0x0000FF, 0x00FF00);
    EXPECT_NE(std::find(marked.texts.begin(), marked.texts.end(), "異常 1回 / 時計 1回"), marked.texts.end());
    m.cuts = CutPeriods{};
    const ChartPicture plain = DrawChart(m, 395, 320, 0x0000FF, 0x00FF00);
    EXPECT_NE(std::find(plain.texts.begin(), plain.texts.end(), "異常 0回 / 時計 0回"), plain.texts.end());
    // Two marks more, each under its day's bar.
    ASSERT_EQ(marked.rects.size(), plain.rects.size() + 2);
    std::vector<OsDrawRect> extra;
    for (const OsDrawRect& r : marked.rects) {
        bool inPlain = false;
        for (const OsDrawRect& q : plain.rects)
            inPlain = inPlain || (q.rect.left == r.rect.left && q.rect.top == r.rect.top && q.rect.right == r.rect.right &&
                                  q.rect.bottom == r.rect.bottom);
        if (!inPlain) extra.push_back(r);
    }
    ASSERT_EQ(extra.size(), 2u);
    std::vector<OsDrawRect> bars;
    for (const OsDrawRect& r : marked.rects)
        if (r.colour == 0x0000FF) bars.push_back(r);
    ASSERT_EQ(bars.size(), 2u);  // days 4 and 9
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_GE(extra[i].rect.top, bars[i].rect.bottom);  // under the bar
        EXPECT_LE(extra[i].rect.left, bars[i].rect.right);
        EXPECT_GE(extra[i].rect.right, bars[i].rect.left);
    }
}

class ChartViewerTest : public DesktopTest {};

// A month replayed day by day: the bars of its archive are its day summaries, which are the use of each day.
TEST_F(ChartViewerTest, AReplayedMonthsDayBarsEqualItsDaySummaries) {
    WriteSettings({"mLog=1"});
    std::string script;
    for (int d = 1; d <= 30; ++d) {
        char line[160];
        std::snprintf(line, sizeof line, "clock 2024-04-%02d 09:00:00\nstart -s\nrun %d\nendsession\n", d, d * 97 + 13);
        script += line;
        if (d % 7 == 0) {  // a second period on some days
            std::snprintf(line, sizeof line, "clock 2024-04-%02d 21:00:00\nstart -s\nrun 600\nendsession\n", d);
            script += line;
        }
    }
    script += "clock 2024-05-01 09:00:00\nstart -s\nmenu 1008\nviewer check graph on\nviewer select log 1\nshow viewer\n";
    ASSERT_EQ(RunScript(script), 0) << scriptErr_;
    ASSERT_TRUE(FileExists("log_2404.txt"));
    const std::string log = ReadFile("log_2404.txt");
    DayUse use = DayUseOfLog(log.data(), log.size());
    std::string expected = "show viewer chart days";
    for (int d = 1; d <= 30; ++d) {
        const int64_t seconds = d * 97 + 13 + (d % 7 == 0 ? 600 : 0);
        EXPECT_TRUE(use.known[d - 1]) << d;
        EXPECT_EQ(use.seconds[d - 1], seconds) << d;
        expected += " " + std::to_string(d) + ":" + std::to_string(seconds);
    }
    EXPECT_FALSE(use.known[30]);
    EXPECT_NE(scriptOut_.find(expected + "\n"), std::string::npos) << scriptOut_;
}

// A period ended behind the parent's back: killed on the 3rd, the clock set on the 9th; the chart of the month tells.
TEST_F(ChartViewerTest, AKilledPeriodAndAClockSetShowInTheMonthsChart) {
    WriteSettings({"mLog=1"});
    const std::string script =
        "clock 2024-04-03 09:00:00\nstart -s\nrun 300\nkill\nclock 2024-04-03 11:00:00\nstart -s\nrun 60\nendsession\n"
        "clock 2024-04-09 09:00:00\nstart -s\nrun 300\nclock 2024-04-09 15:00:00\nrun 60\nendsession\n"
        "clock 2024-05-01 09:00:00\nstart -s\nmenu 1008\nviewer check graph on\nviewer select log 1\nshow viewer\n";
    ASSERT_EQ(RunScript(script), 0) << scriptErr_;
    const std::string log = ReadFile("log_2404.txt");
    const CutPeriods cuts = CutPeriodsOfLog(log.data(), log.size());
    EXPECT_EQ(cuts.killed, 1) << Readable(log);
    EXPECT_EQ(cuts.clockSet, 1) << Readable(log);
    EXPECT_NE(scriptOut_.find("show viewer chart cuts killed 1 3 clock 1 9\n"), std::string::npos) << scriptOut_;
}

TEST_F(ChartViewerTest, TheCheckBoxSwapsTheReportForTheChartAndIsKept) {
    WriteSettings({"cTxt=255", "cBgd=16777215", "[AVERAGE]", "j9=3600", "j21=1800", "y1=5400", "Graph=1"});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostSendToMain(WM_COMMAND, 1008, 0);
    WindowHandle viewer = OpenViewerWindow();
    ASSERT_NE(viewer, nullptr);
    auto visible = [&](int id) {
        for (const HostWindowView& c : HostChildren(viewer))
            if (c.controlId == id) return c.visible;
        return false;
    };
    EXPECT_TRUE(visible(kChartPanelId));
    EXPECT_FALSE(visible(kReportPaneId));
    HostDrawingView painted = HostLastPainting(OsGetDlgItem(viewer, kChartPanelId));
    EXPECT_EQ(painted.background, 0xFFFFFFu);
    EXPECT_EQ(painted.font, AppState.ViewerControlFont);
    int bars = 0;
    for (const OsDrawRect& r : painted.rects) bars += r.colour == 255 && r.rect.bottom - r.rect.top > 1;
    EXPECT_EQ(bars, 1 + 2 + 1) << "today's bar, two hours, one weekday";  // plus axes of one pixel
    EXPECT_EQ(SharesPerMille(ShownChartModel().hours)[9], 667);
    ASSERT_TRUE(ViewerCheck(kChartBoxId, false));
    EXPECT_FALSE(visible(kChartPanelId));
    EXPECT_TRUE(visible(kReportPaneId));
    ASSERT_TRUE(ViewerClose());
    EXPECT_EQ(IniValue("AVERAGE", "Graph"), "0");
}

TEST_F(ChartViewerTest, ADamagedLogDrawsWhatItCan) {
    std::string junk = "4  月\r\n";
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
    junk += "\r\n5  火\r\n1  /  1:00:00\r\n";
    WriteFile("log_2404.txt", junk);
    WriteSettings({"mLog=1", "[AVERAGE]", "Graph=1", "j3=-50", "y0=abc"});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostSendToMain(WM_COMMAND, 1008, 0);
    ASSERT_TRUE(ViewerSelect(false, 1));
    EXPECT_TRUE(ShownChartModel().days.known[4]);
    EXPECT_EQ(ShownChartModel().days.seconds[4], 3600);
    for (int s : SharesPerMille(ShownChartModel().hours)) EXPECT_EQ(s, 0);
    EXPECT_TRUE(HostProgramRunning());
}

}  // namespace
