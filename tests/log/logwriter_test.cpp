// The usage log as whole days of use write it: start and end parts, kinds, checkpoints and their recovery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "core/app_state.h"
#include "support/desktop_fixture.h"

namespace {

// One line of the expected log.
struct LogLine {
    std::string text;
};

// The summary line that closes a day (periods, then the day's use).
LogLine Summary(const std::string& text) { return {text}; }

// Settings of a statistics day already under way on 2024-05-03 (a period
// from 9:00:00 to 9:30:00), with the checkpoint given.
std::vector<std::string> DayUnderWay(const std::string& checkpoint) {
    return {"[SETTING]",
            "Ver=30600",
            "[AVERAGE]",
            "NxtDayFt=" + std::to_string(StampOf(2024, 5, 4, 0, 0, 0)),
            "Start=" + std::to_string(StampOf(2024, 5, 3, 9, 0, 0)),
            "SttFt=" + std::to_string(StampOf(2024, 5, 3, 9, 0, 0)),
            "EndFt=" + std::to_string(StampOf(2024, 5, 3, 9, 30, 0)),
            "TdyUse=0",
            "TdyFrq=1",
            "Day=1",
            "BuLog=" + checkpoint};
}

std::string LogOf(const std::vector<LogLine>& lines) {
    std::string out;
    bool first = true;
    for (const LogLine& l : lines) {
        if (!first) out += "\r\n";
        out += l.text;
        first = false;
    }
    return out;
}

// A first run on Friday 2024-05-03: started with -s at 9:05:03 and ended with
// the Windows session at 17:30:00; a manual start at 18:00:00 ended with the
// exit command at 19:00:00; the next automatic start on Saturday at 9:00:00.
constexpr const char* kTwoDays =
    "user taro\n"
    "clock 2024-05-03 09:05:03\n"
    "start -s\n"
    "run 8:24:57\n"
    "endsession\n"
    "clock 2024-05-03 18:00:00\n"
    "start\n"
    "run 1:00:00\n"
    "answer yes\n"
    "menu 1011\n"
    "clock 2024-05-04 09:00:00\n"
    "start -s\n";

struct ExampleCase {
    const char* name;
    std::vector<std::string> settings;
    std::vector<LogLine> log;
};

class LogExampleTest : public DesktopTest, public ::testing::WithParamInterface<ExampleCase> {};

TEST_P(LogExampleTest, TwoDaysGiveTheLinesByteForByte) {
    WriteSettings(GetParam().settings);
    ASSERT_EQ(RunScript(kTwoDays), 0);
    EXPECT_EQ(Readable(ReadFile("log.txt")), Readable(LogOf(GetParam().log)));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LogExampleTest,
    ::testing::Values(
        ExampleCase{"Defaults",
                    {},
                    {{"3  金"},
                     {" 9:05:03 - 17:30:00   8:24:57  taro"},
                     {"18:00:00 - 19:00:00   1:00:00  taro  手動 / 手動"},
                     Summary("2  /  9:24:57"),
                     {""},
                     {"4  土"},
                     {" 9:00:00 - "}}},
        ExampleCase{"DateOnEachLine",
                    {"LDay=1"},
                    {{"3  金  9:05:03 - 3  金 17:30:00   8:24:57  taro"},
                     {"3  金 18:00:00 - 3  金 19:00:00   1:00:00  taro  手動 / 手動"},
                     Summary("2  /  9:24:57"),
                     {""},
                     {"4  土  9:00:00 - "}}},
        ExampleCase{"NoUser",
                    {"LUsr=0"},
                    {{"3  金"},
                     {" 9:05:03 - 17:30:00   8:24:57"},
                     {"18:00:00 - 19:00:00   1:00:00  手動 / 手動"},
                     Summary("2  /  9:24:57"),
                     {""},
                     {"4  土"},
                     {" 9:00:00 - "}}},
        ExampleCase{"NoBlankLine",
                    {"LKuu=0"},
                    {{"3  金"},
                     {" 9:05:03 - 17:30:00   8:24:57  taro"},
                     {"18:00:00 - 19:00:00   1:00:00  taro  手動 / 手動"},
                     Summary("2  /  9:24:57"),
                     {"4  土"},
                     {" 9:00:00 - "}}},
        ExampleCase{"KindsAlways",
                    {"LZero=1"},
                    {{"3  金"},
                     {" 9:05:03 - 17:30:00   8:24:57  taro  自動 / 自動"},
                     {"18:00:00 - 19:00:00   1:00:00  taro  手動 / 手動"},
                     Summary("2  /  9:24:57"),
                     {""},
                     {"4  土"},
                     {" 9:00:00 - "}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogExampleTest, TheFileIsPlainShiftJisWithCrLfAndNoByteOrderMark) {
    WriteSettings({});
    ASSERT_EQ(RunScript(kTwoDays), 0);
    const std::string log = ReadFile("log.txt");
    ASSERT_GE(log.size(), 3u);
    EXPECT_NE(log.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(log.substr(0, 5), "3  \x8B\xE0");  // 金 in Shift-JIS
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i] == '\n') {
            EXPECT_TRUE(i > 0 && log[i - 1] == '\r') << "bare LF at " << i;
        }
    }
    EXPECT_NE(log.back(), '\n');  // the running period's line stays open
}

// ---- the aborted start ---------------------------------------------------------

struct AbortCase {
    const char* name;
    std::vector<std::string> settings;
    bool endHeld;
    const char* log;  // nullptr: no log at all
};

class AbortedStartTest : public DesktopTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(AbortedStartTest, WritesItsLineOnlyWhenAskedTo) {
    WriteSettings(GetParam().settings);
    HostSetUserName("taro");
    HostSetKey(VK_END, GetParam().endHeld);
    const bool running = HostStartProgram("-s");
    if (GetParam().log == nullptr) {
        EXPECT_FALSE(running);
        EXPECT_FALSE(FileExists("log.txt"));
        return;
    }
    EXPECT_EQ(running, GetParam().endHeld == false);
    EXPECT_EQ(Readable(ReadFile("log.txt")), Readable(GetParam().log));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbortedStartTest,
    ::testing::Values(AbortCase{"StopTwo", {"Stop=2"}, true, "\r\n2024/05/03 金  9:05:03  taro  中止"},
                      AbortCase{"StopTwoNamesTheUserEvenWithoutLUsr",
                                {"Stop=2", "LUsr=0"},
                                true,
                                "\r\n2024/05/03 金  9:05:03  taro  中止"},
                      AbortCase{"StopOneWritesNothing", {"Stop=1"}, true, nullptr},
                      AbortCase{"EndNotHeldStartsAsUsual", {"Stop=2"}, false, "3  金\r\n 9:05:03 - "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AbortedStartTest, TheAbortedLineFollowsAnOpenLineOnANewLine) {
    WriteSettings({"Stop=2"});
    WriteFile("log.txt", "3  金\r\n 9:00:00 - ");
    HostSetUserName("taro");
    HostSetKey(VK_END, true);
    EXPECT_FALSE(HostStartProgram(""));
    EXPECT_EQ(Readable(ReadFile("log.txt")), Readable("3  金\r\n 9:00:00 - \r\n2024/05/03 金  9:05:03  taro  中止"));
}

// ---- checkpoints -------------------------------------------------------------------

class CheckpointTest : public DesktopTest {};

TEST_F(CheckpointTest, HoldsTheEndPartOfTheLastFullMinute) {
    WriteSettings({});
    HostSetUserName("taro");
    HostSetClock(2024, 5, 3, 9, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), "A 9:00:00   0:00:00  taro  自動 / 異常");
    // Counted seconds run one ahead of the clock: the 60th comes 59 s after the start.
    HostRunSeconds(58);
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), "A 9:00:00   0:00:00  taro  自動 / 異常");
    HostRunSeconds(1);
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), "A 9:00:59   0:00:59  taro  自動 / 異常");
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 9, 0, 59));
    HostRunSeconds(29 * 60 + 1);  // 9:30:00
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), "A 9:29:59   0:29:59  taro  自動 / 異常");
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 9, 29, 59));
    EXPECT_EQ(ReadFile("log.txt"), "3  金\r\n 9:00:00 - ");  // nothing of the end in the log yet
}

TEST_F(CheckpointTest, TheRealEndRemovesTheCheckpoint) {
    WriteSettings({});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(100);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), std::nullopt);
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 9, 6, 43));
}

TEST_F(CheckpointTest, TheUpgradeNoteRidesOnCheckpointsAndTheFirstLineOnly) {
    WriteSettings({"[SETTING]", "Ver=30600", "[AVERAGE]", "V360=1"});
    HostSetUserName("taro");
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), "A 9:05:03   0:00:00  taro  自動 / 異常  バージョンアップ 3.6.0");
    HostRunSeconds(60);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(IniValue("AVERAGE", "V360"), std::nullopt);
    HostSetClock(2024, 5, 3, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Readable(ReadFile("log.txt")),
              Readable("3  金\r\n 9:05:03 -  9:06:03   0:01:00  taro  バージョンアップ 3.6.0\r\n"
                       "10:00:00 - 10:01:00   0:01:00  taro"));
}

// ---- a period cut off -------------------------------------------------------------

struct KillCase {
    const char* name;
    const char* args;
    int64_t runSeconds;     // before the kill
    int64_t checkpointAt;   // seconds after the start of the last checkpoint
    const char* lineAfterStart;
};

class KilledPeriodTest : public DesktopTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledPeriodTest, IsCompletedAtTheNextStartFromItsLastCheckpoint) {
    const KillCase& c = GetParam();
    WriteSettings({});
    HostSetUserName("taro");
    HostSetClock(2024, 5, 3, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram(c.args));
    HostRunSeconds(c.runSeconds);
    HostKillProgram();
    ASSERT_FALSE(HostProgramRunning());
    const int64_t start = StampOf(2024, 5, 3, 10, 0, 0);
    const int64_t kill = start + c.runSeconds;
    const int64_t end = IniInt("AVERAGE", "EndFt");
    EXPECT_EQ(end, start + c.checkpointAt);
    EXPECT_LE(kill - end, 60);
    EXPECT_GE(kill - end, 0);

    HostSetClock(2024, 5, 3, 12, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(Readable(ReadFile("log.txt")),
              Readable(std::string("3  金\r\n10:00:00 - ") + c.lineAfterStart + "\r\n12:00:00 - "));
    // The accounting of the next start took the same end.
    EXPECT_EQ(IniInt("AVERAGE", "TdyUse"), c.checkpointAt);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, KilledPeriodTest,
    ::testing::Values(KillCase{"Automatic", "-s", 630, 599, "10:09:59   0:09:59  taro  自動 / 異常"},
                      KillCase{"Manual", "", 630, 599, "10:09:59   0:09:59  taro  手動 / 異常"},
                      KillCase{"JustAfterACheckpoint", "-s", 59, 59, "10:00:59   0:00:59  taro  自動 / 異常"},
                      KillCase{"BeforeTheFirstMinute", "-s", 58, 0, "10:00:00   0:00:00  taro  自動 / 異常"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KilledPeriodTest, ARecoveredEndKeepsItsLeadingBlank) {
    WriteSettings(DayUnderWay("A 9:30:00   0:30:00  taro  自動 / 異常"));
    WriteFile("log.txt", "3  金\r\n 9:00:00 - ");
    HostSetClock(2024, 5, 3, 9, 40, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(Readable(ReadFile("log.txt")),
              Readable("3  金\r\n 9:00:00 -  9:30:00   0:30:00  taro  自動 / 異常\r\n 9:40:00 - "));
}

// ---- the log cannot be written ------------------------------------------------------

TEST_F(CheckpointTest, AnEndThatCannotReachTheLogIsKeptAndWrittenAtTheNextStart) {
    WriteSettings({});
    HostSetUserName("taro");
    ASSERT_TRUE(HostStartProgram(""));
    HostRunSeconds(600);
    ASSERT_TRUE(HostHoldFile("V:\\log.txt"));  // another program has it open without sharing
    HostQueueAnswer(IDYES);
    HostSendToMain(WM_COMMAND, 1011, 0);
    ASSERT_FALSE(HostProgramRunning());
    HostReleaseFile("V:\\log.txt");
    EXPECT_EQ(ReadFile("log.txt"), "3  金\r\n 9:05:03 - ");
    // The real end, not the last minute's checkpoint, and its real end kind,
    // owed to the log (the log's length could not be seen: -1, at its end).
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), std::nullopt);
    EXPECT_EQ(IniValue("AVERAGE", "OwLog"), "-1 %209:15:03%20%20%200:10:00%20%20taro%20%20手動%20/%20手動");
    EXPECT_EQ(MessageBoxes().size(), 1u);  // only the question: a log held once is not reported

    HostSetClock(2024, 5, 3, 11, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(Readable(ReadFile("log.txt")),
              Readable("3  金\r\n 9:05:03 -  9:15:03   0:10:00  taro  手動 / 手動\r\n11:00:00 - "));
}

TEST_F(CheckpointTest, AKeptEndWaitsForTheNextStartPartWhenTheRecoveryCannotWrite) {
    WriteSettings(DayUnderWay("A 9:30:00   0:30:00  taro  自動 / 手動"));
    WriteFile("log.txt", "3  金\r\n 9:00:00 - ");
    HostFailOpen("V:\\log.txt", false);  // only the first open, the recovery's, fails
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(Readable(ReadFile("log.txt")),
              Readable("3  金\r\n 9:00:00 -  9:30:00   0:30:00  taro  自動 / 手動\r\n 9:05:03 - "));
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), "A 9:05:03   0:00:00  user  自動 / 異常");
}

TEST_F(CheckpointTest, AnEndKeptFromTheLogByAPauseIsWrittenBeforeTheResumedStart) {
    WriteSettings({"EndStn=1"});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);
    ASSERT_TRUE(HostHoldFile("V:\\log.txt"));
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    HostReleaseFile("V:\\log.txt");
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), std::nullopt);
    EXPECT_EQ(IniValue("AVERAGE", "OwLog"), "-1 %209:06:03%20%20%200:01:00%20%20user%20%20自動%20/%20省電");
    HostOffSeconds(600);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(Readable(ReadFile("log.txt")),
              Readable("3  金\r\n 9:05:03 -  9:06:03   0:01:00  user  自動 / 省電\r\n 9:16:03 - "));
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), "A 9:16:03   0:00:00  user  復帰 / 異常");
}

TEST_F(CheckpointTest, AWriteThatFailsOnceIsWrittenWholeOnTheSecondTry) {
    WriteSettings({});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(30);
    HostFailWrite(2, false);  // after the settings write of the end time, the log's write stores half
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(ReadFile("log.txt"), "3  金\r\n 9:05:03 -  9:05:33   0:00:30  user");
    EXPECT_EQ(IniValue("AVERAGE", "OwLog"), std::nullopt);
}

TEST_F(CheckpointTest, AWriteThatKeepsFailingIsReportedLeavesNoPieceAndGoesInLater) {
    WriteSettings({});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(30);
    HostFailWrite(2, true);  // the log's writes, every try, store half and fail
    HostSendToMain(WM_ENDSESSION, 1, 0);
    auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields[0], "");
    EXPECT_EQ(boxes[0].fields[1], "Can't Write");
    EXPECT_EQ(boxes[0].fields[2], "0x50000");
    EXPECT_FALSE(HostProgramRunning());
    HostResetFileFaults();
    EXPECT_EQ(ReadFile("log.txt"), "3  金\r\n 9:05:03 - ");  // no half line
    HostSetClock(2024, 5, 3, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(ReadFile("log.txt"), "3  金\r\n 9:05:03 -  9:05:33   0:00:30  user\r\n10:00:00 - ");
}

// ---- unusual ends ---------------------------------------------------------------------

// The clock set back just before the end: no tick saw it, the end comes by the tick count.
TEST_F(CheckpointTest, AClockSetBackAtTheEndGivesTheLengthThePeriodRan) {
    WriteSettings({});
    HostSetUserName("taro");
    HostSetClock(2024, 5, 3, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(600);
    HostSetClock(2024, 5, 3, 9, 30, 0);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Readable(ReadFile("log.txt")), Readable("3  金\r\n10:00:00 - 10:10:00   0:10:00  taro"));
}

struct KindCase {
    const char* name;
    uint8_t restrict, schedule, released, manual;
    const char* kinds;
};

class EndKindTest : public DesktopTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EndKindTest, FlagsOfTheRunChooseTheKinds) {
    const KindCase& c = GetParam();
    WriteSettings({});
    HostSetUserName("taro");
    ASSERT_TRUE(HostStartProgram(c.manual ? "" : "-s"));
    AppState.RestrictState = c.restrict;
    AppState.EndedBySchedule = c.schedule;
    AppState.ReleasedByPassword = c.released;
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Readable(ReadFile("log.txt")),
              Readable(std::string("3  金\r\n 9:05:03 -  9:05:03   0:00:00  taro") + c.kinds));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, EndKindTest,
    ::testing::Values(KindCase{"Ordinary", 0, 0, 0, 0, ""},
                      KindCase{"Restriction", 1, 0, 0, 0, "  自動 / 制限"},
                      KindCase{"RestrictionBeforeSchedule", 2, 1, 0, 0, "  自動 / 制限"},
                      KindCase{"Schedule", 0, 1, 0, 0, "  自動 / スケ"},
                      KindCase{"ReleasedManualStart", 0, 0, 1, 1, "  手動-解除 / 自動"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
