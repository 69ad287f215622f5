// Texts joined in one file begin their own lines: a month's log added to its archive, a move given up, a log kept from an earlier install, and the chart that reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "support/desktop_fixture.h"
#include "viewer/chart.h"

namespace {

// The days a chart credits from a file, as day and seconds.
std::vector<std::pair<int, int64_t>> ChartDays(const std::string& log) {
    const DayUse use = DayUseOfLog(log.data(), log.size());
    std::vector<std::pair<int, int64_t>> days;
    for (int d = 0; d < kChartDays; ++d)
        if (use.known[d]) days.push_back({d + 1, use.seconds[d]});
    return days;
}

class JoinedLinesTest : public DesktopTest {
protected:
    // A day of use at 10:00 for the given seconds, ended with the session.
    void UseDay(int year, int month, int day, int seconds) {
        HostSetClock(year, month, day, 10, 0, 0);
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(seconds);
        HostSendToMain(WM_ENDSESSION, 1, 0);
        ASSERT_FALSE(HostProgramRunning());
    }
};

// A clock set back brings May round again: its log goes to the end of May's
// archive, and the chart of May credits each summary to its own day.
TEST_F(JoinedLinesTest, AMonthRoundAgainGoesIntoItsArchiveOnALineOfItsOwn) {
    WriteSettings({});
    UseDay(2024, 5, 30, 600);
    UseDay(2024, 6, 1, 60);   // May goes to log_2405.txt
    UseDay(2024, 5, 20, 100); // set back: June goes to log_2406.txt, May begins again
    HostSetClock(2024, 6, 2, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));  // the second May joins the first
    const std::string may = ReadFile("log_2405.txt");
    EXPECT_EQ(Readable(may), Readable("30 木\r\n10:00:00 - 10:10:00   0:10:00  user\r\n1  /  0:10:00\r\n"
                                      "20 月\r\n10:00:00 - 10:01:40   0:01:40  user\r\n1  /  0:01:40"));
    EXPECT_EQ(ChartDays(may), (std::vector<std::pair<int, int64_t>>{{20, 100}, {30, 600}}));
    EXPECT_EQ(Readable(ReadFile("log.txt")), Readable("2  日\r\n10:00:00 - "));
}

// The move into the archive refused: June follows in May's file, its first
// heading on a line of its own, and May's last day keeps its summary.
TEST_F(JoinedLinesTest, AMoveGivenUpLeavesTheNewMonthOnItsOwnLine) {
    WriteSettings({});
    UseDay(2024, 5, 31, 600);
    HostRefuseRenames(true, "V:\\log.txt");
    UseDay(2024, 6, 1, 60);
    HostRefuseRenames(false);
    const std::string log = ReadFile("log.txt");
    EXPECT_EQ(Readable(log), Readable("31 金\r\n10:00:00 - 10:10:00   0:10:00  user\r\n1  /  0:10:00\r\n"
                                      "1  土\r\n10:00:00 - 10:01:00   0:01:00  user"));
    EXPECT_EQ(ChartDays(log), (std::vector<std::pair<int, int64_t>>{{31, 600}}));
    EXPECT_EQ(DayUseOfLog(log.data(), log.size()).lastDay, 1);
}

// A first run (a settings file made anew) beside a log kept from before.
struct KeptLogCase {
    const char* name;
    const char* kept;
    const char* between;
};

class KeptLogTest : public JoinedLinesTest, public ::testing::WithParamInterface<KeptLogCase> {};

TEST_P(KeptLogTest, AFirstRunBesideAKeptLogBeginsALine) {
    const KeptLogCase& c = GetParam();
    WriteSettings({});
    WriteFile("log.txt", c.kept);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(Readable(ReadFile("log.txt")), Readable(std::string(c.kept) + c.between + "3  金\r\n 9:05:03 - "));
}

INSTANTIATE_TEST_SUITE_P(Logs, KeptLogTest,
                         ::testing::Values(KeptLogCase{"LastLineOpen", "2  木\r\n 9:00:00 -  9:10:00   0:10:00  user",
                                                       "\r\n"},
                                           KeptLogCase{"EndsWithALineBreak", "edited by hand\r\n", ""},
                                           KeptLogCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The line break goes into the owed text: a cut anywhere in that first start
// and the redo at the next one give the bytes of the uncut run.
TEST_F(JoinedLinesTest, TheLineBreakBeforeAKeptLogsNewLineSurvivesACutAnywhere) {
    const std::string kept = "2  木\r\n 9:00:00 -  9:10:00   0:10:00  user";
    const auto run = [&](uint64_t cutAt, int percent) {
        HostKillProgram();
        HostResetFileFaults();
        WriteSettings({});
        WriteFile("log.txt", kept);
        HostSetClock(2024, 5, 3, 9, 5, 3);
        if (cutAt > 0) HostCutAtFileCall(cutAt, percent);
        HostStartProgram("-s");
        HostKillProgram();
        HostResetFileFaults();
        HostSetClock(2024, 5, 3, 9, 30, 0);
        EXPECT_TRUE(HostStartProgram("-s"));
        HostKillProgram();
        return ReadFile("log.txt");
    };
    const std::string whole = run(0, 0);
    ASSERT_EQ(whole.rfind(kept + "\r\n3  金\r\n 9:05:03 - ", 0), 0u) << Readable(whole);
    // The calls of that start, counted in an uncut run of it.
    HostKillProgram();
    HostResetFileFaults();
    WriteSettings({});
    WriteFile("log.txt", kept);
    HostSetClock(2024, 5, 3, 9, 5, 3);
    ASSERT_TRUE(HostStartProgram("-s"));
    const std::vector<std::string> calls = HostFileCallLog();
    ASSERT_GT(calls.size(), 10u);
    for (size_t k = 1; k <= calls.size(); ++k) {
        for (int percent : calls[k - 1] == "write" ? std::vector<int>{0, 50} : std::vector<int>{0}) {
            const std::string got = run(k, percent);
            // Cut before its commit the start never happened; after it, it is finished.
            const bool begun = got.find("9:05:03") != std::string::npos;
            if (begun) {
                EXPECT_EQ(Readable(got), Readable(whole)) << "cut in call " << k << " (" << calls[k - 1] << ")";
            } else {
                EXPECT_EQ(Readable(got), Readable(kept + "\r\n3  金\r\n 9:30:00 - "))
                    << "cut in call " << k << " (" << calls[k - 1] << ")";
            }
        }
    }
}

}  // namespace
