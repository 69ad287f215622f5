// Pause, resume and end of a period: suspend, the screen saver, the session's end and the exit command.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "core/app_state.h"
#include "shell/running_fixture.h"

namespace {


class PauseTest : public RunningProgramTest {};

// ---- suspend ---------------------------------------------------------------------

TEST_F(PauseTest, ASuspendEndsThePeriodAndTheResumeBeginsAResumedOne) {
    Start({"EndStn=1"});
    HostRunSeconds(10 * 60);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    EXPECT_EQ(AppState.PauseReason, 20);
    EXPECT_FALSE(HostTimerRunning(Main(), 0));
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 9, 15, 3));
    EXPECT_EQ(IniValue("AVERAGE", "BuLog"), std::nullopt);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:15:03   0:10:00  taro  自動 / 省電"));

    HostOffSeconds(3600);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(AppState.PauseReason, 0);
    EXPECT_EQ(AppState.ResumedStart, 1);
    EXPECT_TRUE(HostTimerRunning(Main(), 0));
    ASSERT_EQ(EffectsOf("awake").size(), 1u);
    EXPECT_EQ(EffectsOf("awake")[0].fields[0], "0x3");
    EXPECT_EQ(AppState.PeriodNumber, 2);
    EXPECT_EQ(Readable(StatusText()),
              Readable("起動  2回目\r\n今回  0時間00分01秒\r\n合計  0時間10分01秒\r\n日付 24年05月03日(金)\r\n時刻 10時15分03秒"));

    HostRunSeconds(5 * 60);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:15:03   0:10:00  taro  自動 / 省電\r\n"
                              "10:15:03 - 10:20:03   0:05:00  taro  復帰 / 自動"));
}

TEST_F(PauseTest, AResumeClearsTheFlagsOfThePeriodBefore) {
    Start({"EndStn=1"}, "");
    AppState.ReleasedByPassword = 1;
    AppState.EndedBySchedule = 1;
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(AppState.ManualStart, 0);
    EXPECT_EQ(AppState.ReleasedByPassword, 0);
    EXPECT_EQ(AppState.EndedBySchedule, 0);
    EXPECT_EQ(AppState.ScheduleList, nullptr);
    HostQueueAnswer(IDYES);
    HostSendToMain(WM_COMMAND, 1011, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:05:03   0:00:00  taro  手動-解除 / スケ\r\n"
                              " 9:05:03 -  9:05:03   0:00:00  taro  復帰 / 手動"));
}

struct NoPauseCase {
    const char* name;
    std::vector<std::string> settings;
    uint8_t restrict;
};

class SuspendIgnoredTest : public PauseTest, public ::testing::WithParamInterface<NoPauseCase> {};

TEST_P(SuspendIgnoredTest, OnlyTurnsTheDisplayOnAtTheResume) {
    Start(GetParam().settings);
    AppState.RestrictState = GetParam().restrict;
    HostRunSeconds(60);
    const std::string log = ReadFile("log.txt");
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    EXPECT_EQ(AppState.PauseReason, 0);
    EXPECT_TRUE(HostTimerRunning(Main(), 0));
    HostOffSeconds(3600);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(ReadFile("log.txt"), log);
    ASSERT_EQ(EffectsOf("awake").size(), 1u);
    EXPECT_EQ(EffectsOf("awake")[0].fields[0], "0x3");
    HostRunSeconds(1);
    EXPECT_EQ(AppState.ElapsedSeconds, 62);  // the same period goes on; the sleep is not counted
}

INSTANTIATE_TEST_SUITE_P(Cases, SuspendIgnoredTest,
                         ::testing::Values(NoPauseCase{"EndStnOff", {}, 0},
                                           NoPauseCase{"RestrictionInForce", {"EndStn=1"}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseTest, OtherPowerEventsAreIgnored) {
    Start({"EndStn=1"});
    for (uintptr_t event : {0u, 7u, 10u, 0x8013u}) HostSendToMain(WM_POWERBROADCAST, event, 0);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);  // a resume without a suspend
    EXPECT_EQ(AppState.PauseReason, 0);
    EXPECT_TRUE(EffectsOf("awake").empty());
    EXPECT_EQ(AppState.PeriodNumber, 1);
}

// ---- screen saver ----------------------------------------------------------------

TEST_F(PauseTest, TheScreenSaverPausesAndItsEndResumesOnTheNextTick) {
    Start({"EndScr=1"});
    HostRunSeconds(100);  // E 101
    HostSetScreenSaver(true);
    HostRunSeconds(1);
    EXPECT_EQ(AppState.PauseReason, 22);
    EXPECT_EQ(AppState.ElapsedSeconds, 101);  // the tick that saw it counted nothing
    EXPECT_TRUE(HostTimerRunning(Main(), 0));  // it keeps polling
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:06:44   0:01:41  taro  自動 / セバ"));

    HostRunSeconds(600);
    EXPECT_EQ(AppState.ElapsedSeconds, 101);
    EXPECT_EQ(StatusText(), "");
    HostSetScreenSaver(false);
    HostRunSeconds(1);
    EXPECT_EQ(AppState.PauseReason, 0);
    EXPECT_EQ(AppState.ElapsedSeconds, 1);  // the resume's start counted its first second; the tick nothing more
    EXPECT_EQ(EffectsOf("awake").size(), 1u);
    EXPECT_EQ(Readable(StatusText()),
              Readable("起動  2回目\r\n今回  0時間00分01秒\r\n合計  0時間01分42秒\r\n日付 24年05月03日(金)\r\n時刻  9時16分45秒"));
    HostRunSeconds(1);
    EXPECT_EQ(AppState.ElapsedSeconds, 2);

    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:06:44   0:01:41  taro  自動 / セバ\r\n"
                              " 9:16:45 -  9:16:46   0:00:01  taro  復帰 / 自動"));
}

class SaverIgnoredTest : public PauseTest, public ::testing::WithParamInterface<NoPauseCase> {};

TEST_P(SaverIgnoredTest, TheScreenSaverChangesNothing) {
    Start(GetParam().settings);
    AppState.RestrictState = GetParam().restrict;
    HostSetScreenSaver(true);
    HostRunSeconds(30);
    HostSetScreenSaver(false);
    HostRunSeconds(30);
    EXPECT_EQ(AppState.PauseReason, 0);
    EXPECT_EQ(AppState.ElapsedSeconds, 61);
    EXPECT_EQ(ReadFile("log.txt"), "3  金\r\n 9:05:03 - ");
}

INSTANTIATE_TEST_SUITE_P(Cases, SaverIgnoredTest,
                         ::testing::Values(NoPauseCase{"EndScrOff", {}, 0},
                                           NoPauseCase{"RestrictionInForce", {"EndScr=1"}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseTest, ASuspendDuringTheScreenSaverPauseChangesNothing) {
    Start({"EndScr=1", "EndStn=1"});
    HostSetScreenSaver(true);
    HostRunSeconds(1);
    ASSERT_EQ(AppState.PauseReason, 22);
    const std::string log = ReadFile("log.txt");
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(AppState.PauseReason, 22);
    EXPECT_EQ(ReadFile("log.txt"), log);
}

// ---- the session's end --------------------------------------------------------------

TEST_F(PauseTest, ACancelledSessionEndDoesNothing) {
    Start({});
    HostRunSeconds(10);
    HostSendToMain(WM_ENDSESSION, 0, 0);
    EXPECT_TRUE(HostProgramRunning());
    EXPECT_EQ(ReadFile("log.txt"), "3  金\r\n 9:05:03 - ");
}

TEST_F(PauseTest, ASessionEndWhilePausedWritesNothing) {
    Start({"EndStn=1", "wMov=1", "wTsk=2", "wX=5", "wY=6"});
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    const std::string settings = ReadFile("vellumar.ini"), log = ReadFile("log.txt");
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_TRUE(HostProgramRunning());
    EXPECT_EQ(ReadFile("vellumar.ini"), settings);
    EXPECT_EQ(ReadFile("log.txt"), log);
}

TEST_F(PauseTest, TheSessionEndStopsTheTimerAndExits) {
    Start({});
    HostRunSeconds(10);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(HostExitCode(), 0u);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:05:13   0:00:10  taro"));
}

// ---- the exit command -----------------------------------------------------------------

TEST_F(PauseTest, TheExitQuestionAnsweredNoKeepsTheProgramRunning) {
    Start({});
    HostQueueAnswer(IDNO);
    HostSendToMain(WM_COMMAND, 1011, 0);
    auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields[0], "お知らせ");
    EXPECT_EQ(boxes[0].fields[1], "終了してよろしいですか？");
    EXPECT_EQ(boxes[0].fields[2], "0x50004");
    EXPECT_TRUE(HostProgramRunning());
    EXPECT_TRUE(HostTimerRunning(Main(), 0));
    EXPECT_EQ(ReadFile("log.txt"), "3  金\r\n 9:05:03 - ");
}

struct ExitCase {
    const char* name;
    std::vector<std::string> settings;
    bool visible;
    std::optional<std::string> wTsk, wX, wY;  // after the exit
};

class ExitStateTest : public PauseTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitStateTest, StoresWhereTheWindowStoodAndTheTrayState) {
    const ExitCase& c = GetParam();
    Start(c.settings);
    OsShowWindow(Main(), c.visible ? SW_SHOW : SW_HIDE);
    OsSetWindowPos(Main(), nullptr, 640, 480, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // where the user dragged it
    HostQueueAnswer(IDYES);
    HostSendToMain(WM_COMMAND, 1011, 0);
    ASSERT_FALSE(HostProgramRunning());
    EXPECT_EQ(IniValue("SETTING", "wTsk"), c.wTsk);
    EXPECT_EQ(IniValue("SETTING", "wX"), c.wX);
    EXPECT_EQ(IniValue("SETTING", "wY"), c.wY);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:05:03   0:00:00  taro  自動 / 手動"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitStateTest,
    ::testing::Values(ExitCase{"TrayTwoHiddenBecomesThree", {"wTsk=2"}, false, "3", std::nullopt, std::nullopt},
                      ExitCase{"TrayTwoShownStays", {"wTsk=2"}, true, "2", std::nullopt, std::nullopt},
                      ExitCase{"TrayThreeShownBecomesTwo", {"wTsk=3"}, true, "2", std::nullopt, std::nullopt},
                      ExitCase{"TrayThreeHiddenStays", {"wTsk=3"}, false, "3", std::nullopt, std::nullopt},
                      ExitCase{"TrayZeroNeverRewritten", {"wTsk=0"}, false, "0", std::nullopt, std::nullopt},
                      ExitCase{"TrayOneNeverRewritten", {"wTsk=1"}, true, "1", std::nullopt, std::nullopt},
                      ExitCase{"NoTrayKeyStaysAbsent", {}, true, std::nullopt, std::nullopt, std::nullopt},
                      ExitCase{"NoDragKeepsThePlace", {"wMov=0", "wX=右", "wY=12"}, true, std::nullopt, "右", "12"},
                      ExitCase{"DragStoresThePlaceAsNumbers", {"wMov=1", "wX=右", "wY=下"}, true, std::nullopt,
                               "640", "480"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseTest, TheSessionEndStoresTheWindowStateToo) {
    Start({"wMov=1", "wTsk=2"});
    OsShowWindow(Main(), SW_HIDE);
    OsSetWindowPos(Main(), nullptr, -20, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(IniValue("SETTING", "wTsk"), "3");
    EXPECT_EQ(IniValue("SETTING", "wX"), "-20");
    EXPECT_EQ(IniValue("SETTING", "wY"), "7");
}

// setting.exe stores a new place while the program runs: an exit with the
// window where it was put must leave that place for the next start.
struct PlaceCase {
    const char* name;
    bool sessionEnd;  // else the menu's exit
    bool moved;
    const char *wX, *wY;  // after the exit
};

class PlaceSetMeanwhileTest : public PauseTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceSetMeanwhileTest, OnlyAMovedWindowStoresItsPlace) {
    const PlaceCase& c = GetParam();
    Start({"wMov=1", "wTsk=2", "wX=5", "wY=6"});
    HostRunSeconds(90);  // a checkpoint in between
    std::string ini = ReadFile("vellumar.ini");
    for (const auto& [from, to] : {std::pair{"wX=5\r\n", "wX=右\r\n"}, std::pair{"wY=6\r\n", "wY=300\r\n"}}) {
        const size_t at = ini.find(from);
        ASSERT_NE(at, std::string::npos) << Readable(ini);
        ini.replace(at, std::strlen(from), to);
    }
    WriteFile("vellumar.ini", ini);  // another program's save
    if (c.moved) OsSetWindowPos(Main(), nullptr, 640, 480, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (c.sessionEnd) {
        HostSendToMain(WM_ENDSESSION, 1, 0);
    } else {
        HostQueueAnswer(IDYES);
        HostSendToMain(WM_COMMAND, 1011, 0);
    }
    ASSERT_FALSE(HostProgramRunning());
    EXPECT_EQ(IniValue("SETTING", "wX"), c.wX);
    EXPECT_EQ(IniValue("SETTING", "wY"), c.wY);

    ASSERT_TRUE(HostStartProgram("-s"));
    const HostWindowView shown = HostFindWindow("NORMAL0");
    EXPECT_EQ(shown.x, c.moved ? 640 : HostWorkArea().right - shown.w);
    EXPECT_EQ(shown.y, c.moved ? 480 : 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceSetMeanwhileTest,
                         ::testing::Values(PlaceCase{"ExitNotMoved", false, false, "右", "300"},
                                           PlaceCase{"SessionEndNotMoved", true, false, "右", "300"},
                                           PlaceCase{"ExitMoved", false, true, "640", "480"},
                                           PlaceCase{"SessionEndMoved", true, true, "640", "480"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
