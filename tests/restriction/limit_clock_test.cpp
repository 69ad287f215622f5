// The limit against the clock, what its end does (power off, log off, lock), and the warnings before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "schedule/schedule.h"
#include "core/app_state.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "settings/settings.h"
#include "sim/sim.h"
#include "support/desktop_fixture.h"

namespace {

const char* const kPeriodMinute = "0\t1\t\t10\t";     // in force at tick 60 of the period
const char* const kWindowNineToTen = "2\t540\t\t10\t60";  // 09:00 to 10:00: in force at once

class LimitClockTest : public DesktopTest {
protected:
    // A new desktop over an empty folder, for the next case of a table.
    void Fresh() {
        HostKillProgram();
        HostResetDesktop();
        ResetSettingsStore();
        for (const std::string& name : FolderEntries()) std::filesystem::remove(dir_ / name);
        HostSetProgramFolder(dir_.string());
        InstallProgramOnDesktop();
    }
    // Started at 09:05:03 on Friday 2024-05-03, with used seconds already and these lines.
    void StartWith(const std::vector<std::string>& lines, int usedBefore = 0,
                   const std::vector<std::string>& setting = {}, bool start = true) {
        std::vector<std::string> ini = {"[SETTING]", "Ver=30600", "Pass=secret"};
        ini.insert(ini.end(), setting.begin(), setting.end());
        const std::vector<std::string> average = {
            "[AVERAGE]", "NxtDayFt=" + std::to_string(StampOf(2024, 5, 4, 0, 0, 0)),
            "SttFt=" + std::to_string(StampOf(2024, 5, 3, 8, 0, 0)),
            "EndFt=" + std::to_string(StampOf(2024, 5, 3, 8, 0, 0)), "TdyUse=" + std::to_string(usedBefore),
            "TdyFrq=1", "Day=1", "Yar=2024", "Mnt=5", "[ACTION]"};
        ini.insert(ini.end(), average.begin(), average.end());
        ini.insert(ini.end(), lines.begin(), lines.end());
        WriteSettings(ini);
        HostSetClock(2024, 5, 3, 9, 5, 3);
        if (start) { ASSERT_TRUE(HostStartProgram("-s")); }
    }
    // A script from the start at 09:05:03 (UTF-8, as a user writes it).
    int Script(const std::string& middle) {
        return RunScript(HostToUtf8("clock 2024-05-03 09:05:03\nstart -s\n" + middle));
    }
    // Runs second by second until the restriction's warning box; the seconds it took.
    int RunToWarning(int most) {
        for (int t = 1; t <= most; ++t) {
            HostRunSeconds(1);
            for (const HostEffect& e : MessageBoxes())
                if (e.fields[0] == "使用制限") return t;
        }
        return -1;
    }
    std::vector<HostEffect> Ends() const { return EffectsOf("power"); }
    std::vector<std::string> Notices() const {
        std::vector<std::string> out;
        for (const HostEffect& e : MessageBoxes())
            if (e.fields[0] == "アニキから君にお知らせ") out.push_back(e.fields[1]);
        return out;
    }
};

struct ClockCase {
    const char* name;
    const char* line;
    int warningAfter;  // seconds run from the start to the warning
    int setAfter;     // ticks after the warning at which the clock is set
    int year, month, day, hour, minute, second;
};

// Whatever the clock is set to during the countdown, the power-off is asked
// for exactly 59 ticks after the warning, and the new period's line ends 制限.
TEST_F(LimitClockTest, TheForcedEndComesFiftyNineTicksAfterTheWarningWhateverTheClockDoes) {
    const ClockCase cases[] = {
        {"forward 5 minutes", kPeriodMinute, 59, 20, 2024, 5, 3, 9, 11, 23},
        {"back 5 minutes", kPeriodMinute, 59, 20, 2024, 5, 3, 9, 1, 23},
        {"forward 3 hours", kPeriodMinute, 59, 20, 2024, 5, 3, 12, 6, 23},
        {"back 3 hours", kPeriodMinute, 59, 20, 2024, 5, 3, 6, 6, 23},
        {"forward a day", kPeriodMinute, 59, 20, 2024, 5, 4, 9, 6, 23},
        {"back a day", kPeriodMinute, 59, 20, 2024, 5, 2, 9, 6, 23},
        {"at the last tick", kPeriodMinute, 59, 57, 2024, 5, 3, 12, 0, 0},
        {"window: back before it", kWindowNineToTen, 1, 30, 2024, 5, 3, 8, 0, 0},
        {"window: forward past it", kWindowNineToTen, 1, 30, 2024, 5, 3, 11, 0, 0},
        {"window: back a day", kWindowNineToTen, 1, 10, 2024, 5, 2, 9, 5, 14},
        {"window: forward a day", kWindowNineToTen, 1, 10, 2024, 5, 4, 9, 5, 14},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        StartWith({c.line});
        ASSERT_EQ(RunToWarning(c.warningAfter), c.warningAfter);
        HostRunSeconds(c.setAfter);
        HostSetClock(c.year, c.month, c.day, c.hour, c.minute, c.second);
        HostRunSeconds(58 - c.setAfter);
        EXPECT_TRUE(Ends().empty());
        EXPECT_EQ(RestrictStateNow(), 1);
        HostRunSeconds(1);  // the 59th tick after the warning
        const auto ends = Ends();
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].fields[1], "0x8");
        EXPECT_FALSE(HostProgramRunning());
        const std::string log = ReadFile("log.txt");
        EXPECT_NE(log.find("時計 / 制限"), std::string::npos) << Readable(log);
    }
}

// Set twice: each new period carries the same end on.
TEST_F(LimitClockTest, TwoClockChangesInOneCountdownStillEndItOnTime) {
    StartWith({kPeriodMinute});
    ASSERT_EQ(RunToWarning(59), 59);
    HostRunSeconds(10);
    HostSetClock(2024, 5, 3, 18, 0, 0);
    HostRunSeconds(10);
    HostSetClock(2024, 5, 3, 7, 0, 0);
    HostRunSeconds(38);
    EXPECT_TRUE(Ends().empty());
    HostRunSeconds(1);
    EXPECT_EQ(Ends().size(), 1u);
}

// The clock set back before the window does not lift the restriction, and
// the password still does.
TEST_F(LimitClockTest, AWindowRestrictionCarriedOverIsReleasedByThePassword) {
    StartWith({kWindowNineToTen}, 0, {}, false);
    Script("run 20\nclock 2024-05-03 08:00:00\nrun 10\nclick right 5 5\nrelease secret\nrun 300\n");
    EXPECT_TRUE(Ends().empty()) << scriptOut_;
    EXPECT_EQ(Notices(), std::vector<std::string>{"解除しやしたぜ。"});
}

// A day limit still passed in the period the clock begins is not begun again
// there: its warning is not repeated, its end not moved to tick 1 or 60.
TEST_F(LimitClockTest, ADayLimitStillPassedAfterTheClockKeepsItsOneWarningAndEnd) {
    StartWith({"1\t60\t\t10\t"}, 70 * 60);
    ASSERT_EQ(RunToWarning(1), 1);
    HostRunSeconds(5);
    HostSetClock(2024, 5, 3, 9, 30, 0);
    HostRunSeconds(53);
    EXPECT_TRUE(Ends().empty());
    HostRunSeconds(1);
    EXPECT_EQ(Ends().size(), 1u);
    int warnings = 0;
    for (const HostEffect& e : MessageBoxes()) warnings += e.fields[0] == "使用制限";
    EXPECT_EQ(warnings, 1);
}

// ---- what the end does ---------------------------------------------------------------

TEST_F(LimitClockTest, REndOneLogsTheSessionOffAndTheLineEndsRestricted) {
    StartWith({kPeriodMinute}, 0, {"REnd=1"});
    ASSERT_EQ(RunToWarning(59), 59);
    HostRunSeconds(58);
    EXPECT_TRUE(Ends().empty());
    HostRunSeconds(1);
    const auto ends = Ends();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].fields, (std::vector<std::string>{"ExitWindowsEx", "0x0", "0x0"}));
    EXPECT_TRUE(EffectsOf("privilege").empty());  // a log-off needs no shutdown privilege
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_NE(ReadFile("log.txt").find("自動 / 制限"), std::string::npos);
}

TEST_F(LimitClockTest, REndTwoLocksAndLocksAgainAtEveryTickWhileUnlocked) {
    StartWith({kPeriodMinute}, 0, {"REnd=2"});
    ASSERT_EQ(RunToWarning(59), 59);
    HostRunSeconds(58);
    EXPECT_TRUE(EffectsOf("lock").empty());
    HostRunSeconds(1);
    ASSERT_EQ(EffectsOf("lock").size(), 1u);
    EXPECT_TRUE(HostSessionLocked());
    EXPECT_TRUE(Ends().empty());
    HostRunSeconds(30);  // locked: nothing more to do
    EXPECT_EQ(EffectsOf("lock").size(), 1u);
    HostUnlockSession();
    HostRunSeconds(1);
    EXPECT_EQ(EffectsOf("lock").size(), 2u);
    EXPECT_TRUE(HostSessionLocked());
    // A refused lock is asked for again at the next tick.
    HostUnlockSession();
    HostRefuseNextLock();
    HostRunSeconds(1);
    EXPECT_FALSE(HostSessionLocked());
    HostRunSeconds(1);
    EXPECT_EQ(EffectsOf("lock").size(), 4u);
    EXPECT_TRUE(HostSessionLocked());
    EXPECT_EQ(RestrictStateNow(), 1);
    EXPECT_TRUE(HostProgramRunning());
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_NE(ReadFile("log.txt").find("自動 / 制限"), std::string::npos);
}

TEST_F(LimitClockTest, ALockedSessionReleasedByThePasswordIsNotLockedAgain) {
    StartWith({kPeriodMinute}, 0, {"REnd=2"}, false);
    Script("run 118\nclick right 5 5\nrelease secret\nrun 120\n");
    EXPECT_EQ(EffectsOf("lock").size(), 1u) << scriptOut_;
    EXPECT_EQ(Notices(), std::vector<std::string>{"解除しやしたぜ。"});
}

// The clock rule's new period could not be stored at once: its retry a
// minute on plans the schedule again, and the lock still holds after it.
TEST_F(LimitClockTest, ALockCarriedIntoAPendingStartHoldsAfterItsRetry) {
    StartWith({kWindowNineToTen}, 0, {"REnd=2"});
    ASSERT_EQ(RunToWarning(1), 1);
    HostRunSeconds(59);
    ASSERT_EQ(EffectsOf("lock").size(), 1u);
    ASSERT_TRUE(HostHoldFile("V:\\vellumar.ini"));
    HostSetClock(2024, 5, 3, 15, 0, 0);
    HostRunSeconds(2);
    ASSERT_EQ(AppState.StartPending, 1);
    HostReleaseFile("V:\\vellumar.ini");
    HostRunSeconds(60);  // the retry, at the new period's minute
    ASSERT_EQ(AppState.StartPending, 0);
    EXPECT_EQ(EffectsOf("lock").size(), 1u);
    HostUnlockSession();
    HostRunSeconds(1);
    EXPECT_EQ(EffectsOf("lock").size(), 2u);
    EXPECT_TRUE(HostSessionLocked());
}

// The one who unlocks gets a minute with the release dialog open to type the
// password; after it the lock comes back with the dialog still open.
TEST_F(LimitClockTest, TheReleaseDialogHoldsTheLockBackForAMinute) {
    struct Case {
        const char* middle;
        size_t locks;
        size_t released;
    };
    const Case cases[] = {
        {"unlock\nclick right 5 5\nrun 59\nrelease secret\nrun 60\n", 1, 1},
        {"unlock\nclick right 5 5\nrun 60\n", 1, 0},
        {"unlock\nclick right 5 5\nrun 61\n", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        Fresh();
        StartWith({kPeriodMinute}, 0, {"REnd=2"}, false);
        Script(std::string("run 118\n") + c.middle);
        EXPECT_EQ(EffectsOf("lock").size(), c.locks) << scriptOut_;
        size_t released = 0;
        for (const std::string& n : Notices()) released += n == "解除しやしたぜ。";
        EXPECT_EQ(released, c.released);
    }
}

// The simulator shows the lock as an effect line of its own, and its user can unlock.
TEST_F(LimitClockTest, TheSimulatorPrintsTheLockAndItsUserUnlocks) {
    StartWith({kPeriodMinute}, 0, {"REnd=2"}, false);
    EXPECT_EQ(Script("run 118\nunlock\nrun 5\nunlock\nlock refuse\nrun 1\nrun 1\nendsession\n"), 0) << scriptErr_;
    size_t lines = 0;
    for (size_t at = scriptOut_.find(" lock \"LockWorkStation\""); at != std::string::npos;
         at = scriptOut_.find(" lock \"LockWorkStation\"", at + 1))
        ++lines;
    EXPECT_EQ(lines, 4u) << scriptOut_;
    // Locked at the end, again at the tick after each unlock; a refusal is tried again at the next.
    for (const char* line : {"09:07:01 lock \"LockWorkStation\" -> 1", "09:07:02 lock \"LockWorkStation\" -> 1",
                             "09:07:07 lock \"LockWorkStation\" -> 0", "09:07:08 lock \"LockWorkStation\" -> 1"})
        EXPECT_NE(scriptOut_.find(line), std::string::npos) << line << "\n" << scriptOut_;
}

// A value no settings program writes is the default end, never a lock or log-off.
TEST_F(LimitClockTest, AnUnknownREndPowersOff) {
    StartWith({kPeriodMinute}, 0, {"REnd=258"});
    ASSERT_EQ(RunToWarning(59), 59);
    HostRunSeconds(59);
    const auto ends = Ends();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].fields[1], "0x8");
    EXPECT_TRUE(EffectsOf("lock").empty());
}

// ---- warnings before a limit ----------------------------------------------------------

TEST_F(LimitClockTest, WarningsTenFiveAndOneMinuteBeforeADayLimitAtTheirTicks) {
    // 60 minutes a day, 20 used: the limit falls due at tick 2,400.
    StartWith({"1\t60\t\t10\t"}, 20 * 60, {"RWarn=10,5,1"});
    struct Expected {
        int tick;
        const char* text;
    };
    const Expected expected[] = {
        {1800, "あと 10分で使用制限ですぜ、ダンナ。\r\n合計使用時間が  1: 0 以上は使用が制限されます。"},
        {2100, "あと 5分で使用制限ですぜ、ダンナ。\r\n合計使用時間が  1: 0 以上は使用が制限されます。"},
        {2340, "あと 1分で使用制限ですぜ、ダンナ。\r\n合計使用時間が  1: 0 以上は使用が制限されます。"},
    };
    // The period's tick T comes with the (T-1)th second run after the start.
    int ran = 0;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.tick);
        HostRunSeconds(e.tick - 2 - ran);
        const size_t before = Notices().size();
        HostRunSeconds(1);
        ran = e.tick - 1;
        const auto notices = Notices();
        ASSERT_EQ(notices.size(), before + 1);
        EXPECT_EQ(notices.back(), e.text);
    }
    // The limit itself: not moved by them.
    HostRunSeconds(2398 - ran);
    EXPECT_EQ(RestrictStateNow(), 0);
    HostRunSeconds(1);
    EXPECT_EQ(RestrictStateNow(), 1);
    EXPECT_EQ(NextActionDueNow(), 2459);
    EXPECT_EQ(Notices().size(), 3u);
}

TEST_F(LimitClockTest, WarningsBeforeEachKindOfLimitSkipTheOnesBeforeTheStart) {
    struct Case {
        const char* line;
        int used;
        const char* list;  // the period's schedule with RWarn 5,2
        const char* text;  // the two-minute warning
    };
    // Started 09:05:03: every limit here is less than five minutes away.
    const Case cases[] = {
        {"0\t3\t\t10\t", 0, "\n180\t10\t0\t3\n60\t-10\t2\t0\t3\n",
         "あと 2分で使用制限ですぜ、ダンナ。\r\n1回使用時間が  0: 3 以上は使用が制限されます。"},
        {"1\t30\t\t10\t", 26 * 60, "\n240\t10\t1\t30\n120\t-10\t2\t1\t30\n",
         "あと 2分で使用制限ですぜ、ダンナ。\r\n合計使用時間が  0:30 以上は使用が制限されます。"},
        {"2\t550\t\t10\t30", 0, "\n297\t10\t2\t550\t580\n177\t-10\t2\t2\t550\t580\n",
         "あと 2分で使用制限ですぜ、ダンナ。\r\n時刻が  9:10 から  9:40 の間は使用が制限されます。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Fresh();
        StartWith({c.line}, c.used, {"RWarn=5,2"});
        EXPECT_EQ(ScheduleListText(), c.list);
        const int warningAt = std::stoi(std::string(c.list).substr(std::string(c.list).rfind('\n', std::string(c.list).size() - 2) + 1));
        HostRunSeconds(warningAt);
        const auto notices = Notices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], c.text);
    }
}

// A warning due at the same second as a limit gives way to it: of two lines
// at one second only the first is performed.
TEST_F(LimitClockTest, AWarningAtALimitsSecondNeverTakesItsPlace) {
    StartWith({"0\t10\t\t10\t", "0\t5\t\t10\t"}, 0, {"RWarn=5"});
    EXPECT_EQ(ScheduleListText(), "\n600\t10\t0\t10\n300\t10\t0\t5\n300\t-10\t5\t0\t10\n");
    HostRunSeconds(298);
    EXPECT_EQ(RestrictStateNow(), 0);
    HostRunSeconds(1);  // tick 300
    EXPECT_EQ(RestrictStateNow(), 1);
    EXPECT_TRUE(Notices().empty());
}

// A list the settings program would refuse gives no warnings at all; an
// ACTION line cannot pass itself off as one.
TEST_F(LimitClockTest, ADamagedWarningListOrAForgedWarningLineShowsNothing) {
    const char* const values[] = {"RWarn=5,x", "RWarn=0", "RWarn=1,2,3,4,5,6,7,8,9", "RWarn=1441", "RWarn=5,,2"};
    for (const char* v : values) {
        SCOPED_TRACE(v);
        Fresh();
        StartWith({"0\t10\t\t10\t", "0\t1\t\t-10\t5"}, 0, {v});
        EXPECT_EQ(ScheduleListText(), "\n600\t10\t0\t10\n");
    }
}

}  // namespace
