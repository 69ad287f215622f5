// The due action on its worker: each simple kind replayed on the simulated desktop, its effects and timing, colours, the generator and the fortune.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actions/actions.h"
#include "schedule/schedule.h"
#include "core/app_state.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "support/desktop_fixture.h"

namespace {

class DispatcherTest : public DesktopTest {
protected:
    // The program started at 09:05:03 with these ACTION lines.
    void StartWith(const std::vector<std::string>& lines, const std::vector<std::string>& setting = {}) {
        std::vector<std::string> ini = {"[SETTING]", "Ver=30600"};
        ini.insert(ini.end(), setting.begin(), setting.end());
        ini.push_back("[ACTION]");
        ini.insert(ini.end(), lines.begin(), lines.end());
        WriteSettings(ini);
        ASSERT_TRUE(HostStartProgram("-s"));
    }
    // The effects after the program's start, but the timers and threads.
    std::vector<HostEffect> Outward() const {
        std::vector<HostEffect> out;
        for (const HostEffect& e : HostEffects())
            if (e.kind != "timer" && e.kind != "thread" && e.kind != "awake") out.push_back(e);
        return out;
    }
    static std::string Time(const SYSTEMTIME& t) {
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.wHour, t.wMinute, t.wSecond);
        return text;
    }
};

struct KindCase {
    const char* name;
    const char* line;                 // a line due one minute into the period
    const char* kind;                 // the effect expected, "" for none
    std::vector<std::string> fields;  // its fields (unchecked when empty)
};

class KindTest : public DispatcherTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindTest, ActsOnceAtItsSecond) {
    const KindCase& c = GetParam();
    StartWith({c.line});
    const size_t before = HostEffects().size();
    HostRunSeconds(58);  // 09:06:01: one second before it is due
    EXPECT_EQ(HostEffects().size(), before) << "something happened early";
    HostRunSeconds(120);
    std::vector<HostEffect> done;
    for (size_t i = before; i < HostEffects().size(); ++i) {
        const HostEffect& e = HostEffects()[i];
        if (e.kind != "timer" && e.kind != "thread") done.push_back(e);
    }
    if (std::string(c.kind).empty()) {
        EXPECT_TRUE(done.empty()) << done[0].kind;
        return;
    }
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done[0].kind, c.kind);
    EXPECT_EQ(Time(done[0].when), "09:06:02");  // the tick that counts the 60th second
    if (!c.fields.empty()) { EXPECT_EQ(done[0].fields, c.fields); }
    for (size_t i = 1; i < done.size(); ++i) EXPECT_EQ(Time(done[i].when), "09:06:02") << "acted twice";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindTest,
    ::testing::Values(
        KindCase{"Message", "0\t1\t\t0\tお昼ですぜ", "msgbox", {"メッセージ", "お昼ですぜ", "0x50040"}},
        KindCase{"StatusBox", "0\t1\t\t1\t", "msgbox", {}},
        KindCase{"OptionWindow", "0\t1\t\t2\t", "", {}},
        KindCase{"RunWithArguments", "0\t1\t\t3\tnotepad.exe\"C:\\memo.txt", "open", {"notepad.exe", "C:\\memo.txt", "5"}},
        KindCase{"RunWithoutQuote", "0\t1\t\t4\tC:\\memo.txt", "open", {"C:\\memo.txt", "", "2"}},
        KindCase{"RunMaximized", "0\t1\t\t5\tcalc.exe", "open", {"calc.exe", "", "3"}},
        // An empty file part would open the program folder: nothing is opened.
        KindCase{"RunWithAQuoteFirst", "0\t1\t\t3\t\"C:\\memo.txt", "", {}},
        KindCase{"SoundFile", "0\t1\t\t11\tC:\\a.wav", "sound", {"C:\\a.wav", "0x20001"}},
        KindCase{"SoundBeep", "0\t1\t\t11\t440", "beep", {"440", "1000"}},
        KindCase{"SoundBelowTheBeeps", "0\t1\t\t11\t36", "msgbeep", {"0x0"}},
        KindCase{"SoundAboveTheBeeps", "0\t1\t\t11\t32768", "msgbeep", {"0x0"}},
        KindCase{"SoundError", "0\t1\t\t11\t3", "msgbeep", {"0x10"}},
        KindCase{"SoundQuestion", "0\t1\t\t11\t4", "msgbeep", {"0x20"}},
        KindCase{"SoundUpperCaseWav", "0\t1\t\t11\tC:\\a.WAV", "msgbeep", {"0x0"}},
        KindCase{"CdTray", "0\t1\t\t12\t", "mci", {"open", "cdaudio", "0x2100"}},
        KindCase{"Fortune", "0\t1\t\t15\t", "msgbox", {}},
        KindCase{"Wallpaper", "0\t1\t\t16\tC:\\壁紙.bmp", "wallpaper", {"C:\\壁紙.bmp"}},
        KindCase{"ScreenSaver", "0\t1\t\t17\t", "broadcast", {"0x112", "0xF140", "0"}},
        KindCase{"UnknownKind", "0\t1\t\t19\tx", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatcherTest, TheStatusBoxAndTheFortuneSpeakInTheirOwnBoxes) {
    StartWith({"0\t1\t\t1\t", "0\t2\t\t15\t"});
    HostRunSeconds(180);
    const auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].fields[0], "現在状況");
    EXPECT_EQ(boxes[0].fields[1].rfind("起動  1回目", 0), 0u);
    EXPECT_EQ(boxes[1].fields[0], "アニキ占い");
    EXPECT_EQ(boxes[1].fields[1].rfind("今のダンナの運勢は … ", 0), 0u);
}

TEST_F(DispatcherTest, TheCdTrayOpensWaitsAndCloses) {
    StartWith({"0\t1\t\t12\t"});
    HostRunSeconds(120);
    std::vector<std::vector<std::string>> commands;
    for (const HostEffect& e : EffectsOf("mci")) commands.push_back(e.fields);
    EXPECT_EQ(commands, (std::vector<std::vector<std::string>>{{"open", "cdaudio", "0x2100"},
                                                               {"0x80D", "0", "0x100"},
                                                               {"0x80D", "0", "0x200"},
                                                               {"0x804", "0", "0x0"}}));
}

// The line is out of the list and the next one planned before the action runs.
TEST_F(DispatcherTest, TheNextLineIsPlannedBeforeTheActionRuns) {
    std::vector<int32_t> dueWhileShown;
    HostSetEffectListener([&](const HostEffect& e) {
        if (e.kind == "msgbox") dueWhileShown.push_back(NextActionDueNow());
    });
    StartWith({"0\t1\t\t0\tone", "0\t3\t\t0\tthree", "0\t2\t\t0\ttwo"});
    HostRunSeconds(200);
    HostSetEffectListener(nullptr);
    EXPECT_EQ(dueWhileShown, (std::vector<int32_t>{120, 180, 0}));
    const auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].fields[1], "two");
}

TEST_F(DispatcherTest, AStartUpLineActsAtTheFirstTick) {
    StartWith({"0\t0\t\t0\thello"});
    HostRunSeconds(1);
    const auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Time(boxes[0].when), "09:05:04");
}

struct ColourCase {
    const char* param;
    bool changes;
    uint32_t text, background;  // when both are fixed
};

TEST_F(DispatcherTest, ColoursAreAppliedOnTheGuiThreadAndStored) {
    const ColourCase cases[] = {
        {"255,16777215", true, 255, 16777215}, {"&HFF,0", true, 255, 0}, {",255", false, 0, 0}, {"255", false, 0, 0}};
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.param);
        HostKillProgram();
        StartWith({std::string("0\t1\t\t13\t") + c.param});
        const uint32_t shownBefore = HostFindWindow("NORMAL0").backgroundColour;
        HostRunSeconds(70);
        const HostWindowView w = HostFindWindow("NORMAL0");
        if (!c.changes) {
            EXPECT_EQ(w.backgroundColour, shownBefore);
            EXPECT_EQ(IniValue("SETTING", "cTxt"), std::nullopt);
            continue;
        }
        EXPECT_EQ(w.backgroundColour, c.background);
        EXPECT_EQ(AppState.TextColour, c.text);
        EXPECT_EQ(IniInt("SETTING", "cTxt"), static_cast<int64_t>(c.text));
        EXPECT_EQ(IniInt("SETTING", "cBgd"), static_cast<int64_t>(c.background));
    }
}

TEST_F(DispatcherTest, ColoursOutOfRangeAreDrawnDarkForTheTextAndLightForTheBackground) {
    StartWith({"0\t1\t\t13\t-1,-1"});
    HostRunSeconds(70);
    const uint32_t text = static_cast<uint32_t>(IniInt("SETTING", "cTxt"));
    const uint32_t background = static_cast<uint32_t>(IniInt("SETTING", "cBgd"));
    for (int shift : {0, 8, 16}) {
        EXPECT_LT((text >> shift) & 0xFF, 128u);
        EXPECT_GE((background >> shift) & 0xFF, 128u);
    }
    EXPECT_EQ(text >> 24, 0u);
    EXPECT_EQ(HostFindWindow("NORMAL0").backgroundColour, background);
}

// Workers truly beside the tick, as on Windows: for the ThreadSanitizer build.
// Simulated time outruns real threads, so a worker may come late and take a
// later line or miss its window; what it does must still be one of the lines.
TEST_F(DispatcherTest, WorkersBesideTheTickShareTheScheduleSafely) {
    std::vector<std::string> lines;
    for (int minute = 1; minute <= 20; ++minute)
        lines.push_back("0\t" + std::to_string(minute) + "\t\t" + (minute % 2 ? "0\tm" : "13\t255," + std::to_string(minute)));
    HostRunWorkersConcurrently(true);
    StartWith(lines);
    HostRunSeconds(21 * 60);
    HostJoinWorkers();
    HostRunWorkersConcurrently(false);
    const auto boxes = MessageBoxes();
    EXPECT_LE(boxes.size(), 10u);
    for (const HostEffect& b : boxes) EXPECT_EQ(b.fields[1], "m");
    EXPECT_GE(boxes.size() + (IniValue("SETTING", "cTxt") ? 1 : 0), 1u);
    EXPECT_TRUE(HostProgramRunning());
}

TEST(RandomTest, TheGeneratorFromSeedZero) {
    ResetAppState();
    AppState.RandomSeed = 0;
    EXPECT_EQ(Random15(), 0);
    EXPECT_EQ(AppState.RandomSeed, 12345u);
    EXPECT_EQ(Random15(), 21468);
    EXPECT_EQ(AppState.RandomSeed, 3554416254u);
}

// The generator worked out on its own, to find seeds that fall on each fortune's bounds.
double FractionFrom(uint32_t seed) {
    seed = seed * 1103515245u + 12345u;
    const int a = static_cast<int>((seed >> 16) & 0x7FFF);
    seed = seed * 1103515245u + 12345u;
    const int b = static_cast<int>((seed >> 16) & 0x7FFF);
    return static_cast<double>((a * b) % 100000) / 100000.0;
}

TEST_F(DispatcherTest, EachFortuneHoldsItsSeventhUpToItsBounds) {
    static const char* const kFortunes[7] = {"大吉", "中吉", "小吉", "吉", "末吉", "凶", "大凶"};
    WorkInProgramFolder();
    // For each fortune: the seed whose fraction is nearest above its lower bound and nearest below its upper one.
    for (int k = 0; k < 7; ++k) {
        uint32_t lowSeed = 0, highSeed = 0;
        double low = 2, high = -1;
        for (uint32_t seed = 0; seed < 200000; ++seed) {
            const double f = FractionFrom(seed);
            if (f * 7 >= k && f * 7 < k + 1) {
                if (f < low) low = f, lowSeed = seed;
                if (f > high) high = f, highSeed = seed;
            }
        }
        for (uint32_t seed : {lowSeed, highSeed}) {
            SCOPED_TRACE("fortune " + std::to_string(k) + " from seed " + std::to_string(seed));
            const size_t before = MessageBoxes().size();
            AppState.RandomSeed = seed;
            TellFortune();
            ASSERT_EQ(MessageBoxes().size(), before + 1);
            EXPECT_EQ(MessageBoxes().back().fields[1], std::string("今のダンナの運勢は … ") + kFortunes[k]);
        }
    }
}

}  // namespace

namespace {

// The kinds that reach the system's power, keys and screen, replayed through ACTION lines.
class SystemKindTest : public DispatcherTest {
protected:
    std::vector<std::string> KindsAfter(size_t before) const {
        std::vector<std::string> kinds;
        for (size_t i = before; i < HostEffects().size(); ++i) {
            const HostEffect& e = HostEffects()[i];
            if (e.kind == "privilege" || e.kind == "waketimer" || e.kind == "power" || e.kind == "key" ||
                e.kind == "capture")
                kinds.push_back(e.kind + " " + (e.fields.empty() ? "" : e.fields[0]));
        }
        return kinds;
    }
};

TEST_F(SystemKindTest, AScheduledShutdownEndsTheSessionAndTheLineSaysSo) {
    StartWith({"0\t1\t\t6\t"});
    HostRunSeconds(120);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(KindsAfter(0), (std::vector<std::string>{"privilege granted", "power ExitWindowsEx"}));
    const std::string log = ReadFile("log.txt");
    EXPECT_NE(log.find(" 9:06:02   0:00:59  user  自動 / スケ"), std::string::npos) << Readable(log);
}

TEST_F(SystemKindTest, HibernateWithAWakeUpEndsAndResumesThePeriod) {
    StartWith({"0\t1\t\t8\t30"}, {"EndStn=1"});
    HostRunSeconds(120);
    EXPECT_EQ(KindsAfter(0), (std::vector<std::string>{"privilege granted", "waketimer -18000000000",
                                                       "power SetSystemPowerState"}));
    const std::string log = ReadFile("log.txt");
    EXPECT_NE(log.find("自動 / 省電"), std::string::npos) << Readable(log);
    EXPECT_NE(log.find("\r\n 9:36:02 - "), std::string::npos) << Readable(log);
}

TEST_F(SystemKindTest, AKeyAndACaptureFromTheSchedule) {
    HostSetScreen(1366, 768);
    StartWith({"0\t1\t\t14\t1B", "0\t2\t\t18\t"});
    HostRunSeconds(130);
    const auto keys = EffectsOf("key");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].fields[0], "0x1B");
    const auto captures = EffectsOf("capture");
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(captures[0].fields, (std::vector<std::string>{"240503-090702.bmp", "3148854"}));
    EXPECT_EQ(ReadFile("240503-090702.bmp").size(), 3148854u);
}

// A due line while a restriction is in force is no action: the forced end is
// asked for instead, at each of the four ticks of the line's window; then the
// tick plans past the line, which is never performed.
TEST_F(SystemKindTest, WhileRestrictedADueLineBecomesThePowerOff) {
    StartWith({"0\t1\t\t0\tnot now"});
    HostRunSeconds(1);
    SetRestrictState(2);
    HostSetPrivilegeAnswer(HostPrivilege::Refuse);  // the power-off cannot happen: the period goes on
    HostRunSeconds(120);
    SetRestrictState(0);
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(EffectsOf("privilege").size(), 4u);
    EXPECT_EQ(NextActionDueNow(), 0);
}

}  // namespace
