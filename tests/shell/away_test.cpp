// Time away from the keyboard (SETTING Idle): the pause at the last input, the resume by the next one, and what stays off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "core/app_state.h"
#include "settings/settings.h"
#include "shell/running_fixture.h"

namespace {

class AwayTest : public RunningProgramTest {};

// Idle=5, input 10 seconds into the period: the tick 299 seconds after it
// counts on, the one at 300 seconds pauses with the end at the input.
TEST_F(AwayTest, PausesAtTheThresholdNotASecondBeforeAndEndsAtTheLastInput) {
    Start({"Idle=5"});
    HostRunSeconds(10);
    HostInput();  // 9:05:13
    HostRunSeconds(299);
    EXPECT_EQ(AppState.PauseReason, 0);
    EXPECT_EQ(AppState.ElapsedSeconds, 310);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 - "));

    HostRunSeconds(1);
    EXPECT_EQ(AppState.PauseReason, EndAway);
    EXPECT_EQ(AppState.ElapsedSeconds, 310);  // the tick that saw it counted nothing
    EXPECT_TRUE(HostTimerRunning(Main(), 0));  // it keeps watching for input
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 9, 5, 13));
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), std::nullopt);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:05:13   0:00:10  taro  自動 / 離席"));
}

// Minutes of the pause pass uncounted; the next input begins a resumed period
// whose day total holds only the time up to the last input.
TEST_F(AwayTest, TheNextInputBeginsAResumedPeriod) {
    Start({"Idle=1"});
    HostRunSeconds(20);
    HostInput();  // 9:05:23
    HostRunSeconds(60);
    ASSERT_EQ(AppState.PauseReason, EndAway);
    HostRunSeconds(30 * 60);
    EXPECT_EQ(AppState.PauseReason, EndAway);
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:05:23   0:00:20  taro  自動 / 離席"));

    HostInput();  // 9:36:23
    HostRunSeconds(1);
    EXPECT_EQ(AppState.PauseReason, 0);
    EXPECT_EQ(AppState.PeriodNumber, 2);
    EXPECT_EQ(AppState.ElapsedSeconds, 1);
    EXPECT_EQ(IniInt("AVERAGE", "TdyUse"), 20);
    EXPECT_EQ(IniInt("AVERAGE", "SttFt"), StampOf(2024, 5, 3, 9, 36, 24));
    EXPECT_EQ(Readable(StatusText()),
              Readable("起動  2回目\r\n今回  0時間00分01秒\r\n合計  0時間00分21秒\r\n日付 24年05月03日(金)\r\n時刻  9時36分24秒"));
    HostRunSeconds(10);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:05:23   0:00:20  taro  自動 / 離席\r\n"
                              " 9:36:24 -  9:36:34   0:00:10  taro  復帰 / 自動"));
}

// Two checkpoints stored minutes past the last input: the end moves back to
// it, the checkpoint's line is gone, and a cut after the pause adds nothing.
TEST_F(AwayTest, TheEndMovesBackOverTheCheckpointsAndNothingIsCountedTwice) {
    Start({"Idle=2"});
    HostRunSeconds(30);
    HostInput();  // 9:05:33
    HostRunSeconds(119);
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 9, 7, 2));  // the checkpoint at 120 seconds
    ASSERT_TRUE(IniValue("AVERAGE", "BuLog").has_value());
    HostRunSeconds(1);
    ASSERT_EQ(AppState.PauseReason, EndAway);
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 9, 5, 33));
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), std::nullopt);

    HostRunSeconds(5 * 60);
    HostKillProgram();  // a power cut in the pause
    HostSetClock(2024, 5, 3, 9, 30, 0);
    HostInput();
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniInt("AVERAGE", "TdyUse"), 30);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:05:33   0:00:30  taro  自動 / 離席\r\n"
                              " 9:30:00 -  9:30:00   0:00:00  taro"));
}

// Nobody there after 23:55 of the 3rd: the period ends then, in its own day;
// the input at 0:30 begins the 4th with nothing of the idle minutes in either.
TEST_F(AwayTest, IdleAcrossTheDayBoundaryEndsInTheDayOfTheLastInput) {
    HostSetClock(2024, 5, 3, 23, 50, 3);
    Start({"Idle=10", "LKai=0", "LKuu=0"});
    HostRunSeconds(5 * 60);
    HostInput();  // 23:55:03
    HostRunSeconds(10 * 60);  // to 0:05:03, the threshold
    ASSERT_EQ(AppState.PauseReason, EndAway);
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 23, 55, 3));
    HostRunSeconds(25 * 60 - 1);
    HostInput();  // 0:30:02
    HostRunSeconds(1);
    ASSERT_EQ(AppState.PauseReason, 0);
    EXPECT_EQ(AppState.PeriodNumber, 1);  // the first of the new day
    EXPECT_EQ(AppState.TodayUsedSeconds, 0);
    EXPECT_EQ(IniInt("AVERAGE", "TdyUse"), 0);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    // The closed day's summary: one period of five minutes.
    EXPECT_EQ(Log(), Readable("3  金\r\n23:50:03 - 23:55:03   0:05:00  taro  自動 / 離席  1  /  0:05:00\r\n"
                              "4  土\r\n 0:30:03 -  0:30:03   0:00:00  taro  復帰 / 自動"));
}

// The period resumed from a suspend by itself: the last input is older than
// the period, which ends at its own start, and the pause holds no clock set.
TEST_F(AwayTest, ALastInputBeforeThePeriodEndsItAtItsStart) {
    Start({"Idle=5", "EndStn=1"});
    HostRunSeconds(60);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    HostOffSeconds(3600);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);  // 10:06:03, nobody touched anything
    HostRunSeconds(1);
    ASSERT_EQ(AppState.PauseReason, EndAway);
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 10, 6, 3));
    HostRunSeconds(10 * 60);
    HostInput();
    HostRunSeconds(1);
    EXPECT_EQ(AppState.PauseReason, 0);
    EXPECT_EQ(IniInt("AVERAGE", "TdyUse"), 60);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:06:03   0:01:00  taro  自動 / 省電\r\n"
                              "10:06:03 - 10:06:03   0:00:00  taro  復帰 / 離席\r\n"
                              "10:16:05 - 10:16:05   0:00:00  taro  復帰 / 自動"));
}

// GetLastInputInfo's tick count wraps at 2^32 ms: the idle time is counted across it.
TEST_F(AwayTest, TheIdleTimeIsCountedAcrossTheTickCountsWrap) {
    const int64_t wrap = 0x1'0000'0000LL;
    HostSetTickCount(wrap * 2 - 30'000);  // 30 seconds before the tick count reads 0 again
    Start({"Idle=1"});
    HostInput();
    HostRunSeconds(59);
    EXPECT_EQ(AppState.PauseReason, 0);
    EXPECT_LT(OsGetTickCount(), 30'000u);  // wrapped
    HostRunSeconds(1);
    ASSERT_EQ(AppState.PauseReason, EndAway);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:05:03   0:00:00  taro  自動 / 離席"));
    HostRunSeconds(5);
    HostInput();
    HostRunSeconds(1);
    EXPECT_EQ(AppState.PauseReason, 0);
    EXPECT_EQ(AppState.ClockStart, 0);
}

// The clock set forward in the pause: the resume's witness, the tick count
// since the last input, tells the pause's real length; the new period starts
// on the new clock with the start kind 時計.
TEST_F(AwayTest, AClockSetInThePauseIsSeenAtTheResume) {
    Start({"Idle=1"});
    HostRunSeconds(30);
    HostInput();  // 9:05:33
    HostRunSeconds(60 + 60);
    ASSERT_EQ(AppState.PauseReason, EndAway);
    HostSetClock(2024, 5, 3, 12, 0, 0);
    HostInput();
    HostRunSeconds(1);
    ASSERT_EQ(AppState.PauseReason, 0);
    EXPECT_EQ(AppState.ClockStart, 1);
    HostRunSeconds(4);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:05:33   0:00:30  taro  自動 / 離席\r\n"
                              "12:00:01 - 12:00:05   0:00:04  taro  時計 / 自動"));
}

// The clock set while the period runs: it ends there and a new one begins on
// the new clock; with no input since, the new one pauses at its own start.
TEST_F(AwayTest, AfterAClockSetTheOldInputEndsTheNewPeriodAtItsStart) {
    Start({"Idle=1"});
    HostRunSeconds(10);
    HostInput();  // 9:05:13
    HostRunSeconds(20);
    HostSetClock(2024, 5, 3, 10, 0, 0);
    HostRunSeconds(39);
    EXPECT_EQ(AppState.PauseReason, 0);
    HostRunSeconds(1);  // 60 seconds after the input by the tick count
    ASSERT_EQ(AppState.PauseReason, EndAway);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:05:34   0:00:31  taro  自動 / 時計\r\n"
                              "10:00:01 - 10:00:01   0:00:00  taro  時計 / 離席"));
}

// An exit while paused: the period ended already, and no second end is written.
TEST_F(AwayTest, AnExitInThePauseWritesNoSecondEnd) {
    Start({"Idle=1"});
    HostRunSeconds(60);
    ASSERT_EQ(AppState.PauseReason, EndAway);
    const std::string log = ReadFile("log.txt");
    HostQueueAnswer(IDYES);
    HostSendToMain(WM_COMMAND, 1011, 0);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(ReadFile("log.txt"), log);
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 9, 5, 3));
}

// With App=1: the seconds counted after the last input, to whichever program
// came to the foreground meanwhile, are taken back; each program keeps only
// what the periods in the log hold.
TEST_F(AwayTest, TimePerProgramLosesTheIdleMinutesToo) {
    WriteSettings({"Idle=1", "App=1", "LUsr=0"});
    ASSERT_EQ(RunScript("clock 2024-05-03 09:00:00\nstart -s\nforeground a.exe\nrun 30\ninput\nrun 20\n"
                        "foreground b.exe\nrun 40\nrun 60\nforeground c.exe\ninput\nrun 10\nendsession\n"),
              0)
        << scriptErr_;
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:00:00 -  9:00:30   0:00:30  自動 / 離席\r\n"
                              " 9:02:31 -  9:02:40   0:00:09  復帰 / 自動"));
    EXPECT_EQ(Readable(ReadFile("app.txt")), Readable("3  金\r\n0:00:30  a.exe\r\n0:00:09  c.exe\r\n"));
}

struct NoAwayCase {
    const char* name;
    std::vector<std::string> settings;
    uint8_t restrict;
};

class AwayIgnoredTest : public AwayTest, public ::testing::WithParamInterface<NoAwayCase> {};

// Three hours without input: the period counts on as if Idle were not there.
TEST_P(AwayIgnoredTest, ThePeriodCountsOn) {
    Start(GetParam().settings);
    AppState.RestrictState = GetParam().restrict;
    HostRunSeconds(3 * 3600);
    EXPECT_EQ(AppState.PauseReason, 0);
    EXPECT_EQ(AppState.ElapsedSeconds, 3 * 3600 + 1);
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 12, 5, 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, AwayIgnoredTest,
                         ::testing::Values(NoAwayCase{"Missing", {}, 0}, NoAwayCase{"Zero", {"Idle=0"}, 0},
                                           NoAwayCase{"Negative", {"Idle=-5"}, 0},
                                           NoAwayCase{"AboveTheRange", {"Idle=241"}, 0},
                                           NoAwayCase{"NotANumber", {"Idle=x"}, 0},
                                           NoAwayCase{"RestrictionInForce", {"Idle=1"}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IdleSecondsOf, TakesOneTo240MinutesAndNothingElse) {
    const struct {
        int32_t minutes, seconds;
    } rows[] = {{0, 0}, {1, 60}, {240, 14400}, {241, 0}, {-1, 0}, {INT32_MIN, 0}, {INT32_MAX, 0}};
    for (const auto& r : rows) EXPECT_EQ(IdleSecondsOf(r.minutes), r.seconds) << r.minutes;
}

}  // namespace
