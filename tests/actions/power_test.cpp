// Power actions: the privilege, the wake-up timer, sleep and the session's end, alone and with the program running.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "actions/actions.h"
#include "core/app_state.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "sim/sim.h"
#include "support/desktop_fixture.h"

namespace {

class PowerTest : public DesktopTest {
protected:
    void Start(const std::vector<std::string>& settings) {
        WriteSettings(settings);
        HostSetUserName("taro");
        ASSERT_TRUE(HostStartProgram("-s"));
    }
    std::string Log() const { return Readable(ReadFile("log.txt")); }
    // The kinds of effect of a power request, in order, with their fields and results.
    std::vector<std::string> PowerEffects() const {
        std::vector<std::string> out;
        for (const HostEffect& e : HostEffects()) {
            if (e.kind != "privilege" && e.kind != "waketimer" && e.kind != "power") continue;
            std::string line = e.kind;
            for (const std::string& f : e.fields) line += " " + f;
            if (!e.result.empty()) line += " -> " + e.result;
            out.push_back(line);
        }
        return out;
    }
};

// ---- the requests themselves, without the program ------------------------------------

struct WakeCase {
    int64_t minutes;
    const char* timer;  // the waketimer effect, or null for none
};

TEST_F(PowerTest, OnlyOneToAThousandMinutesArmAWakeUpTimer) {
    const WakeCase cases[] = {
        {30, "waketimer -18000000000 1 -> 1"}, {1, "waketimer -600000000 1 -> 1"},
        {1000, "waketimer -600000000000 1 -> 1"}, {0, nullptr}, {-5, nullptr}, {1001, nullptr},
        {int64_t{1} << 40, nullptr},  // a large value must not wrap into the range
    };
    for (const WakeCase& c : cases) {
        HostResetDesktop();
        PowerAction(0, c.minutes);
        std::vector<std::string> expected{"privilege granted"};
        if (c.timer) expected.push_back(c.timer);
        expected.push_back("power SetSystemPowerState 0 0 -> 1");
        EXPECT_EQ(PowerEffects(), expected) << c.minutes << " minutes";
    }
}

struct ModeCase {
    int32_t mode;
    const char* request;
    int endedBySchedule;
};

TEST_F(PowerTest, EachModeMakesItsRequest) {
    const ModeCase cases[] = {
        {0, "power SetSystemPowerState 0 0 -> 1", 0},
        {1, "power SetSystemPowerState 1 0 -> 1", 0},
        {2, "power ExitWindowsEx 0x2 0x0 -> 1", 1},
        {8, "power ExitWindowsEx 0x8 0x0 -> 1", 1},
    };
    for (const ModeCase& c : cases) {
        HostResetDesktop();
        AppState.EndedBySchedule = 0;
        PowerAction(c.mode, 0);
        EXPECT_EQ(PowerEffects(), (std::vector<std::string>{"privilege granted", c.request})) << "mode " << c.mode;
        EXPECT_EQ(AppState.EndedBySchedule, c.endedBySchedule) << "mode " << c.mode;
    }
}

struct PrivilegeCase {
    HostPrivilege answer;
    const char* effect;
};

// Without the privilege nothing is asked of Windows, and the period is not
// marked as ended by the schedule: an unassigned privilege counts as refused.
TEST_F(PowerTest, APrivilegeNotHadAbandonsTheAction) {
    const PrivilegeCase cases[] = {
        {HostPrivilege::NoToken, "privilege no token"},
        {HostPrivilege::Refuse, "privilege refused"},
        {HostPrivilege::Unassigned, "privilege unassigned"},
    };
    for (const PrivilegeCase& c : cases) {
        for (int32_t mode : {0, 1, 2, 8}) {
            HostResetDesktop();
            HostSetPrivilegeAnswer(c.answer);
            AppState.EndedBySchedule = 0;
            PowerAction(mode, 30);
            EXPECT_EQ(PowerEffects(), std::vector<std::string>{c.effect}) << c.effect << ", mode " << mode;
            EXPECT_EQ(AppState.EndedBySchedule, 0) << c.effect << ", mode " << mode;
        }
    }
}

// What the desktop does with a power-off asked for without the privilege: refused, as Windows does.
TEST_F(PowerTest, TheDesktopRefusesAPowerOffWithoutThePrivilege) {
    EXPECT_FALSE(OsExitWindowsEx(EWX_POWEROFF, 0));
    EXPECT_EQ(PowerEffects(), std::vector<std::string>{"power ExitWindowsEx 0x8 0x0 -> 0"});
}

// ---- with the program running: what the requests lead to ---------------------------
// The test thread stands in for the action's worker thread: the program waits
// for messages meanwhile, as its GUI thread does while a worker runs.

TEST_F(PowerTest, AScheduledShutdownEndsTheSessionAndTheLogSaysSchedule) {
    Start({});
    HostRunSeconds(10 * 60);
    PowerAction(8, 0);
    HostRunSeconds(1);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(HostExitCode(), 0u);  // it ended by itself at WM_ENDSESSION
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:15:03   0:10:00  taro  自動 / スケ"));
    EXPECT_EQ(PowerEffects(), (std::vector<std::string>{"privilege granted", "power ExitWindowsEx 0x8 0x0 -> 1"}));
}

TEST_F(PowerTest, ARefusedShutdownLeavesThePeriodRunningAndItsEndSaysSchedule) {
    Start({});
    HostRunSeconds(60);
    HostRefuseNextPowerRequest();
    PowerAction(8, 0);
    HostRunSeconds(9 * 60);
    EXPECT_TRUE(HostProgramRunning());
    EXPECT_EQ(AppState.EndedBySchedule, 1);
    EXPECT_EQ(PowerEffects(), (std::vector<std::string>{"privilege granted", "power ExitWindowsEx 0x8 0x0 -> 0"}));
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:15:03   0:10:00  taro  自動 / スケ"));
}

TEST_F(PowerTest, ARestartWithoutThePrivilegeLeavesTheProgramAndTheLogAlone) {
    for (HostPrivilege answer : {HostPrivilege::NoToken, HostPrivilege::Unassigned}) {
        HostResetDesktop();
        HostSetClock(2024, 5, 3, 9, 5, 3);
        std::filesystem::remove(Path("log.txt"));
        Start({});
        HostSetPrivilegeAnswer(answer);
        HostRunSeconds(60);
        PowerAction(2, 0);
        HostRunSeconds(60);
        EXPECT_TRUE(HostProgramRunning());
        EXPECT_EQ(AppState.EndedBySchedule, 0);
        HostSendToMain(WM_ENDSESSION, 1, 0);
        EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:07:03   0:02:00  taro"));
    }
}

TEST_F(PowerTest, StandbyWithAWakeUpEndsThePeriodAndResumesItThatManyMinutesLater) {
    for (int32_t mode : {1, 0}) {  // standby, then hibernation: the same broadcasts
        HostResetDesktop();
        HostSetClock(2024, 5, 3, 9, 5, 3);
        std::filesystem::remove(Path("log.txt"));
        Start({"EndStn=1"});
        HostRunSeconds(10 * 60);
        PowerAction(mode, 30);
        HostRunSeconds(1);  // the sleep takes the time of the run, and more
        EXPECT_TRUE(HostProgramRunning());
        EXPECT_EQ(AppState.PauseReason, 0) << "mode " << mode;
        EXPECT_EQ(AppState.ResumedStart, 1) << "mode " << mode;
        const SYSTEMTIME now = HostClock();
        EXPECT_EQ(now.wHour * 3600 + now.wMinute * 60 + now.wSecond, 9 * 3600 + 45 * 60 + 3) << "mode " << mode;
        HostRunSeconds(5 * 60);
        HostSendToMain(WM_ENDSESSION, 1, 0);
        EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:15:03   0:10:00  taro  自動 / 省電\r\n"
                                  " 9:45:03 -  9:50:03   0:05:00  taro  復帰 / 自動"))
            << "mode " << mode;
    }
}

TEST_F(PowerTest, StandbyWithoutAWakeUpSleepsUntilTheResume) {
    Start({"EndStn=1"});
    HostRunSeconds(10 * 60);
    PowerAction(1, 0);
    HostRunSeconds(1);
    EXPECT_EQ(AppState.PauseReason, 20);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:15:03   0:10:00  taro  自動 / 省電"));
    HostOffSeconds(3600);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(AppState.PauseReason, 0);
    EXPECT_EQ(AppState.PeriodNumber, 2);
}

// Without EndStn the period goes on through the sleep: its ticks do not count
// the sleep, its line runs from its start to its end.
TEST_F(PowerTest, StandbyWithoutEndStnKeepsThePeriod) {
    Start({});
    HostRunSeconds(10 * 60);
    PowerAction(1, 30);
    HostRunSeconds(60);  // the sleep takes the whole minute
    EXPECT_EQ(AppState.PeriodNumber, 1);
    EXPECT_LT(AppState.ElapsedSeconds, 10 * 60 + 60);
    const SYSTEMTIME now = HostClock();
    EXPECT_EQ(now.wHour * 60 + now.wMinute, 9 * 60 + 45);
    HostRunSeconds(5 * 60);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:50:03   0:45:00  taro"));
}

// The session ends even for a program whose period is paused: Windows ends it.
TEST_F(PowerTest, AShutdownEndsAProgramThatDoesNotEndByItself) {
    Start({"EndScr=1"});
    HostRunSeconds(60);
    HostSetScreenSaver(true);
    HostRunSeconds(2);
    ASSERT_EQ(AppState.PauseReason, 22);
    PowerAction(8, 0);
    HostRunSeconds(1);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(HostExitCode(), 1u);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:06:04   0:01:01  taro  自動 / セバ"));
}

// ---- the simulator's commands ---------------------------------------------------------

TEST_F(PowerTest, TheSimulatorSetsWhatThePrivilegeRequestAndThePowerRequestDo) {
    struct ScriptCase {
        const char* script;
        std::vector<std::string> effects;
    } cases[] = {
        {"privilege notoken\n", {"privilege no token"}},
        {"privilege refuse\n", {"privilege refused"}},
        {"privilege unassigned\n", {"privilege unassigned"}},
        {"privilege unassigned\nprivilege grant\n", {"privilege granted", "power ExitWindowsEx 0x2 0x0 -> 1"}},
        {"power refuse\n", {"privilege granted", "power ExitWindowsEx 0x2 0x0 -> 0"}},
    };
    for (const ScriptCase& c : cases) {
        EXPECT_EQ(RunScript(c.script), 0) << c.script;
        // The answers outlive the script; the request itself comes from here.
        PowerAction(2, 0);
        EXPECT_EQ(PowerEffects(), c.effects) << c.script;
    }
}

TEST_F(PowerTest, TheSimulatorRefusesWrongPowerCommands) {
    for (const char* script : {"privilege\n", "privilege maybe\n", "power\n", "power accept\n", "power refuse now\n"}) {
        std::istringstream in(script);
        std::ostringstream out, err;
        EXPECT_EQ(RunSimScript(in, dir_.string(), out, err), 2) << script;
        EXPECT_NE(err.str().find("line 1"), std::string::npos) << script;
    }
}

}  // namespace
