// The start of the program and of a period on the simulated desktop: refusals, the day test, the bookkeeping keys.
#include <gtest/gtest.h>

#include "platform/host/desktop.h"
#include "core/app_state.h"
#include "support/desktop_fixture.h"

namespace {

constexpr const char* kCaption = "アニキから君にお知らせ";
constexpr const char* kOlder =
    "焦っちゃいけやせんよ、ダンナ。\r\n設定を済ますか、3.6.0にバージョンアップしねぇと起動できませんぜ。";
constexpr const char* kNewer = "おっと、いけねぇ。\r\n古いバージョンを使おうとしてませんかい？";
constexpr const char* kTwice = "二重起動は出来ませんよ、ダンナ。\r\nあっし一人で十分ですぜ。";

class StartTest : public DesktopTest {};

struct Refusal {
    const char* name;
    const char* settings;  // null: no settings file at all
    const char* text;
};

class RefusalTest : public DesktopTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, ShowsItsTextAndEndsWithNothingWritten) {
    const Refusal& r = GetParam();
    if (r.settings) WriteFile("vellumar.ini", r.settings);
    auto before = FolderEntries();

    EXPECT_FALSE(HostStartProgram("-s"));

    auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields[0], kCaption);
    EXPECT_EQ(HostToUtf8(boxes[0].fields[1]), HostToUtf8(r.text));
    EXPECT_EQ(boxes[0].fields[2], "0x50010");  // MB_ICONHAND, topmost, foreground
    EXPECT_EQ(FolderEntries(), before);
    if (r.settings) {
        EXPECT_EQ(ReadFile("vellumar.ini"), r.settings);
    }
    EXPECT_EQ(HostExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, RefusalTest,
    ::testing::Values(Refusal{"NoFile", nullptr, kOlder},
                      Refusal{"NoKey", "[SETTING]\r\nwDsp=1\r\n", kOlder},
                      Refusal{"Older", "[SETTING]\r\nVer=30500\r\n", kOlder},
                      Refusal{"Newer", "; mine\r\n[SETTING]\r\nVer=30700\r\n", kNewer},
                      Refusal{"Garbage", "[SETTING]\r\nVer=abc\r\n", kOlder}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartTest, SecondInstanceIsRefusedAndWritesNothing) {
    WriteSettings({});
    std::string settings = ReadFile("vellumar.ini");
    HostHoldMutex("Quorvik_vellumar_Mutex");

    EXPECT_FALSE(HostStartProgram(""));

    auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields[0], kCaption);
    EXPECT_EQ(boxes[0].fields[1], kTwice);
    EXPECT_EQ(ReadFile("vellumar.ini"), settings);
}

TEST_F(StartTest, FirstRunWritesTheBookkeepingKeys) {
    HostSetClock(2024, 5, 3, 9, 5, 3, 500);
    WriteSettings({});

    ASSERT_TRUE(HostStartProgram("-s"));

    EXPECT_TRUE(MessageBoxes().empty());
    int64_t now = StampOf(2024, 5, 3, 9, 5, 3);
    EXPECT_EQ(now, 610189503);
    EXPECT_EQ(IniInt("AVERAGE", "Start"), now);
    EXPECT_EQ(IniInt("AVERAGE", "Yar"), 2024);
    EXPECT_EQ(IniInt("AVERAGE", "Mnt"), 5);
    EXPECT_EQ(IniInt("AVERAGE", "SttFt"), now);
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 1);
    EXPECT_EQ(IniInt("AVERAGE", "TdyUse"), 0);
    EXPECT_EQ(IniInt("AVERAGE", "TdyFrq"), 1);
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), StampOf(2024, 5, 4, 0, 0, 0));
    EXPECT_EQ(AppState.PeriodNumber, 1);
    EXPECT_EQ(AppState.TodayUsedSeconds, 0);
    EXPECT_EQ(AppState.ManualStart, 0);

    HostWindowView w = HostFindWindow("NORMAL0");
    ASSERT_TRUE(w.exists);
    EXPECT_EQ(w.title, "Vellumar");
    EXPECT_EQ(w.exStyle, 0x80u);
    EXPECT_TRUE(HostTimerRunning(w.handle, 0));
    auto children = HostChildren(w.handle);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].className, "STATIC");
    EXPECT_EQ(children[0].controlId, 1000);
}

TEST_F(StartTest, SameDayAddsThePreviousPeriodAndCountsOneMore) {
    int64_t stt = StampOf(2024, 5, 3, 8, 0, 0), end = StampOf(2024, 5, 3, 8, 30, 0);
    WriteSettings({"[SETTING]", "Ver=30600", "[AVERAGE]", "NxtDayFt=" + std::to_string(StampOf(2024, 5, 4, 0, 0, 0)),
                   "SttFt=" + std::to_string(stt), "EndFt=" + std::to_string(end), "TdyUse=100", "TdyFrq=2",
                   "Day=7", "Start=1000"});

    ASSERT_TRUE(HostStartProgram("-s"));

    EXPECT_EQ(IniInt("AVERAGE", "TdyUse"), 100 + 1800);
    EXPECT_EQ(IniInt("AVERAGE", "TdyFrq"), 3);
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 7);
    EXPECT_EQ(IniInt("AVERAGE", "Start"), 1000);
    EXPECT_EQ(IniInt("AVERAGE", "SttFt"), StampOf(2024, 5, 3, 9, 5, 3));
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), StampOf(2024, 5, 4, 0, 0, 0));
    EXPECT_FALSE(IniValue("AVERAGE", "Yar").has_value());
    EXPECT_EQ(AppState.PeriodNumber, 3);
    EXPECT_EQ(AppState.TodayUsedSeconds, 1900);
}

TEST_F(StartTest, NewDayOpensDayOneMore) {
    int64_t boundary = StampOf(2024, 5, 3, 9, 5, 3);  // exactly now: a new day
    WriteSettings({"[SETTING]", "Ver=30600", "[AVERAGE]", "NxtDayFt=" + std::to_string(boundary),
                   "SttFt=" + std::to_string(boundary - 7200), "EndFt=" + std::to_string(boundary - 3600),
                   "TdyUse=500", "TdyFrq=4", "Day=7"});

    ASSERT_TRUE(HostStartProgram("-s"));

    EXPECT_EQ(IniInt("AVERAGE", "Day"), 8);
    EXPECT_EQ(IniInt("AVERAGE", "TdyUse"), 0);
    EXPECT_EQ(IniInt("AVERAGE", "TdyFrq"), 1);
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), StampOf(2024, 5, 4, 0, 0, 0));
    EXPECT_EQ(AppState.PeriodNumber, 1);
}

struct Boundary {
    int datTim;
    int hour, minute, second;
    int64_t expected;  // NxtDayFt
};

class BoundaryTest : public DesktopTest, public ::testing::WithParamInterface<Boundary> {};

TEST_P(BoundaryTest, PlansTheNextStatisticsDay) {
    const Boundary& b = GetParam();
    HostSetClock(2024, 5, 31, b.hour, b.minute, b.second);
    WriteSettings({"DatTim=" + std::to_string(b.datTim)});
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), b.expected);
}

INSTANTIATE_TEST_SUITE_P(DayStart, BoundaryTest,
                         ::testing::Values(Boundary{0, 0, 0, 0, StampOf(2024, 6, 1, 0, 0, 0)},
                                           Boundary{0, 23, 59, 59, StampOf(2024, 6, 1, 0, 0, 0)},
                                           Boundary{240, 3, 0, 0, StampOf(2024, 5, 31, 4, 0, 0)},
                                           Boundary{240, 4, 0, 0, StampOf(2024, 6, 1, 4, 0, 0)},
                                           Boundary{1439, 23, 58, 59, StampOf(2024, 5, 31, 23, 59, 0)}));

struct CommandLine {
    const char* args;
    uint8_t manual;
};

class CommandLineTest : public DesktopTest, public ::testing::WithParamInterface<CommandLine> {};

TEST_P(CommandLineTest, DashSAnywhereMakesTheStartAutomatic) {
    WriteSettings({});
    ASSERT_TRUE(HostStartProgram(GetParam().args));
    EXPECT_EQ(AppState.ManualStart, GetParam().manual);
}

INSTANTIATE_TEST_SUITE_P(Args, CommandLineTest,
                         ::testing::Values(CommandLine{"", 1}, CommandLine{"-s", 0}, CommandLine{"/x -s", 0},
                                           CommandLine{"x-sy", 0}, CommandLine{"-S", 1}, CommandLine{"- s", 1}));

TEST_F(StartTest, DashSBeyondTheFirst263BytesIsNotSeen) {
    WriteSettings({});
    ASSERT_TRUE(HostStartProgram(std::string(263, 'a') + "-s"));
    EXPECT_EQ(AppState.ManualStart, 1);
}

TEST_F(StartTest, EndKeyWithStopOneEndsSilently) {
    WriteSettings({"Stop=1"});
    HostSetKey(0x23, true);
    EXPECT_FALSE(HostStartProgram("-s"));
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_FALSE(IniValue("AVERAGE", "SttFt").has_value());
}

TEST_F(StartTest, EndKeyWithStopTwoSaysSo) {
    WriteSettings({"Stop=2"});
    HostSetKey(0x23, true);
    EXPECT_FALSE(HostStartProgram("-s"));
    auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields[0], kCaption);
    EXPECT_EQ(boxes[0].fields[1], "起動を中止しましたぜ。");
    EXPECT_FALSE(IniValue("AVERAGE", "SttFt").has_value());
}

TEST_F(StartTest, EndKeyIsIgnoredWithStopZero) {
    WriteSettings({"Stop=0"});
    HostSetKey(0x23, true);
    EXPECT_TRUE(HostStartProgram("-s"));
    EXPECT_TRUE(IniValue("AVERAGE", "SttFt").has_value());
}

TEST_F(StartTest, CloseEndsTheProgramAndWipesThePassword) {
    WriteSettings({"Pass=secret"});
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_STREQ(AppState.ReleasePassword, "secret");

    HostSendToMain(0x0010, 0, 0);  // WM_CLOSE

    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(HostExitCode(), 0u);
    EXPECT_EQ(AppState.ReleasePassword[0], '\0');
    EXPECT_EQ(AppState.PasswordWiped, 1);
    EXPECT_FALSE(HostFontAlive(AppState.StatusFont));
}

TEST_F(StartTest, APeriodStartsCountedAtOneSecondWithTheTickTimerOn) {
    WriteSettings({});
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(AppState.ElapsedSeconds, 1);
    EXPECT_TRUE(HostTimerRunning(HostFindWindow("NORMAL0").handle, 0));
}

}  // namespace
