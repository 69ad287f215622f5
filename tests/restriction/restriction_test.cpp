// The restriction coming into force: when, its warning texts, the forced end's second, the display woken once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/schedule.h"
#include "core/app_state.h"
#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "support/desktop_fixture.h"

namespace {

const char* const kSuffix = "は使用が制限されています。\r\n1分後に自動終了します。";

class RestrictionTest : public DesktopTest {
protected:
    // Started at 09:05:03 on a day with used seconds already, with these ACTION lines.
    void StartWith(const std::vector<std::string>& lines, int usedBefore = 0, int hour = 9) {
        std::vector<std::string> ini = {"[SETTING]", "Ver=30600", "Pass=secret", "[AVERAGE]",
                                        "NxtDayFt=" + std::to_string(StampOf(2024, 5, 4, 0, 0, 0)),
                                        "SttFt=" + std::to_string(StampOf(2024, 5, 3, 8, 0, 0)),
                                        "EndFt=" + std::to_string(StampOf(2024, 5, 3, 8, 0, 0)),
                                        "TdyUse=" + std::to_string(usedBefore), "TdyFrq=1", "Day=1", "Yar=2024",
                                        "Mnt=5", "[ACTION]"};
        ini.insert(ini.end(), lines.begin(), lines.end());
        WriteSettings(ini);
        HostSetClock(2024, 5, 3, hour, 5, 3);
        ASSERT_TRUE(HostStartProgram("-s"));
    }
    std::vector<HostEffect> Warnings() const {
        std::vector<HostEffect> out;
        for (const HostEffect& e : MessageBoxes())
            if (e.fields[0] == "使用制限") out.push_back(e);
        return out;
    }
};

TEST_F(RestrictionTest, APeriodLimitWarnsAtItsTickAndArmsTheEndFiftyNineTicksOn) {
    StartWith({"0\t90\t\t10\t"});
    HostRunSeconds(5398);  // up to tick 5,399 of the period
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(RestrictStateNow(), 0);
    HostRunSeconds(1);  // tick 5,400
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].fields[1], std::string("1回使用時間が  1:30 以上") + kSuffix);
    EXPECT_EQ(warnings[0].fields[2], "0x50010");
    EXPECT_EQ(RestrictStateNow(), 1);
    EXPECT_EQ(NextActionDueNow(), 5459);
    EXPECT_EQ(EffectsOf("awake").size(), 1u);  // the display woken once
    // The forced end: asked for at tick 5,459, and the period's line ends with 制限.
    HostRunSeconds(58);
    EXPECT_TRUE(EffectsOf("power").empty());
    HostRunSeconds(1);
    const auto power = EffectsOf("power");
    ASSERT_EQ(power.size(), 1u);
    EXPECT_EQ(power[0].fields[0], "ExitWindowsEx");
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_NE(ReadFile("log.txt").find("自動 / 制限"), std::string::npos);
}

TEST_F(RestrictionTest, ADayLimitAlreadyPassedIsInForceAtTheFirstTick) {
    StartWith({"1\t60\t\t10\t"}, 70 * 60);
    HostRunSeconds(1);
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].fields[1], std::string("合計使用時間が  1: 0 以上") + kSuffix);
    EXPECT_EQ(NextActionDueNow(), 2 + 59);
}

struct WindowCase {
    const char* line;
    int hour;
    const char* text;
};

TEST_F(RestrictionTest, ATimeWindowNamesItsStartAndEnd) {
    const WindowCase cases[] = {
        {"2\t1320\t\t10\t240", 23, "時刻が 22: 0 から  2: 0 の間"},
        {"2\t1020\t\t10\t60", 17, "時刻が 17: 0 から 18: 0 の間"},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.line);
        HostKillProgram();
        const size_t before = Warnings().size();
        StartWith({c.line}, 0, c.hour);
        HostRunSeconds(1);
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), before + 1);
        EXPECT_EQ(warnings.back().fields[1], std::string(c.text) + kSuffix);
    }
}

TEST_F(RestrictionTest, InForceNoPauseBySuspendOrScreenSaverAndTheLogSaysSo) {
    StartWith({"0\t0\t\t10\t"});
    HostRunSeconds(2);
    ASSERT_EQ(RestrictStateNow(), 1);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    HostSetScreenSaver(true);
    HostRunSeconds(3);
    EXPECT_EQ(AppState.PauseReason, 0);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    const std::string log = ReadFile("log.txt");
    EXPECT_NE(log.find("自動 / 制限"), std::string::npos) << log;
}

}  // namespace
