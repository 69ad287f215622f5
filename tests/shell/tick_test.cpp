// The one-second tick: the status text in every layout, the status box, the checkpoint and the due action.
#include <gtest/gtest.h>

#include <string>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "core/app_state.h"
#include "support/desktop_fixture.h"

namespace {

struct LayoutCase {
    const char* name;
    int layout;
    int32_t period, elapsed, usedBefore;  // elapsed: E after the tick
    const char* text;
};

class StatusLayoutTest : public DesktopTest, public ::testing::WithParamInterface<LayoutCase> {};

// Started on Friday 2024-05-03 at 9:05:03; the tick looked at comes at 9:05:04.
TEST_P(StatusLayoutTest, TheTickShowsTheLayout) {
    const LayoutCase& c = GetParam();
    WriteSettings({"wDsp=" + std::to_string(c.layout)});
    ASSERT_TRUE(HostStartProgram("-s"));
    AppState.PeriodNumber = c.period;
    AppState.ElapsedSeconds = c.elapsed - 1;
    AppState.TodayUsedSeconds = c.usedBefore;
    HostRunSeconds(1);
    EXPECT_EQ(AppState.ElapsedSeconds, c.elapsed);
    EXPECT_EQ(Readable(StatusText()), Readable(c.text));
    EXPECT_EQ(Readable(AppState.TrayIconData.tip), Readable(c.text));  // the tip is the same text
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StatusLayoutTest,
    ::testing::Values(
        LayoutCase{"Zero", 0, 1, 2, 0,
                   "起動  1回目\r\n今回  0時間00分02秒\r\n合計  0時間00分02秒\r\n日付 24年05月03日(金)\r\n時刻  9時05分04秒"},
        LayoutCase{"One", 1, 2, 3725, 3659, "起動  2回目\r\n今回  1時間02分05秒\r\n合計  2時間03分04秒"},
        LayoutCase{"Two", 2, 12, 59, 60, "12\r\n 0:00\r\n 0:01\r\n 3,金\r\n 9:05"},
        LayoutCase{"Three", 3, 3, 3725, 3659, " 3\r\n 1:02\r\n 2:03"},
        LayoutCase{"Four", 4, 1, 61, 0,
                   "起動  1回目 / 今回  0時間01分01秒 / 合計  0時間01分01秒 / 日付 24年05月03日(金) / 時刻  9時05分04秒"},
        LayoutCase{"Five", 5, 1, 61, 0, "起動  1回目 / 今回  0時間01分01秒 / 合計  0時間01分01秒"},
        LayoutCase{"Six", 6, 1, 3600, 0, " 1/ 1:00/ 1:00/ 3,金/ 9:05"},
        LayoutCase{"Seven", 7, 1, 3600, 7200, " 1/ 1:00/ 3:00"},
        LayoutCase{"HoursAboveNinetyNineWiden", 1, 100, 360000 + 59, 3600,
                   "起動 100回目\r\n今回 100時間00分59秒\r\n合計 101時間00分59秒"},
        LayoutCase{"ShortHoursWidenToo", 7, 1, 3600 * 123 + 60, 0, " 1/123:01/123:01"}),
    [](const auto& info) { return std::string(info.param.name); });

class TickTest : public DesktopTest {};

class NoRebuildLayoutTest : public DesktopTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoRebuildLayoutTest, KeepsTheTextAndTheBoxLeavesLayoutZeroBehind) {
    WriteSettings({"wDsp=" + std::to_string(GetParam())});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(5);
    EXPECT_EQ(StatusText(), "");
    EXPECT_EQ(AppState.ElapsedSeconds, 6);  // counting goes on all the same

    HostSendToMain(WM_COMMAND, 1009, 0);  // 現在状況
    const std::string shown =
        "起動  1回目\r\n今回  0時間00分06秒\r\n合計  0時間00分06秒\r\n日付 24年05月03日(金)\r\n時刻  9時05分08秒";
    auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields[0], "現在状況");
    EXPECT_EQ(Readable(boxes[0].fields[1]), Readable(shown));
    EXPECT_EQ(boxes[0].fields[2], "0x50040");
    EXPECT_EQ(AppState.ElapsedSeconds, 6);  // the box does not count a second

    HostRunSeconds(3);
    EXPECT_EQ(Readable(StatusText()), Readable(shown));
    EXPECT_EQ(Readable(AppState.TrayIconData.tip), Readable(shown));
}

INSTANTIATE_TEST_SUITE_P(EightAndAbove, NoRebuildLayoutTest, ::testing::Values(8, 9, 255));

TEST_F(TickTest, TheBoxShowsLayoutZeroAndTheNextTickTheConfiguredOne) {
    WriteSettings({"wDsp=3"});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostSendToMain(WM_COMMAND, 1009, 0);
    const char* shown =
        "起動  1回目\r\n今回  0時間00分01秒\r\n合計  0時間00分01秒\r\n日付 24年05月03日(金)\r\n時刻  9時05分03秒";
    EXPECT_EQ(Readable(MessageBoxes().at(0).fields[1]), Readable(shown));
    EXPECT_EQ(Readable(StatusText()), Readable(shown));  // until the next tick
    HostRunSeconds(1);
    EXPECT_EQ(Readable(StatusText()), Readable(" 1\r\n 0:00\r\n 0:00"));
}

TEST_F(TickTest, SecondsBetweenCheckpointsTouchNoFile) {
    WriteSettings({});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);  // past the first checkpoint after the start's (at 59 s)
    const std::string settings = ReadFile("vellumar.ini"), log = ReadFile("log.txt");
    HostRunSeconds(58);
    EXPECT_EQ(ReadFile("vellumar.ini"), settings);
    EXPECT_EQ(ReadFile("log.txt"), log);
    HostRunSeconds(1);
    EXPECT_NE(ReadFile("vellumar.ini"), settings);
}

// A checkpoint writes what it knows: the file is read once, by the commit that
// applies the change to it as it is then, and replaced once.
TEST_F(TickTest, ACheckpointReadsTheSettingsOnceAndReplacesThemOnce) {
    WriteSettings({});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);
    const HostFileTally before = HostTallyOf("vellumar.ini");
    HostRunSeconds(60);  // one more checkpoint
    const HostFileTally after = HostTallyOf("vellumar.ini");
    EXPECT_EQ(after.readOpens - before.readOpens, 1u);
    EXPECT_EQ(after.renamedOnto - before.renamedOnto, 1u);
}

struct DueCase {
    const char* name;
    int32_t due;    // NextActionDue, counted from the E of the next tick
    bool absolute;  // due is NextActionDue itself
    bool started;
};

class DueActionTest : public DesktopTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(DueActionTest, StartsOnlyWithinThreeSecondsOfItsDueMoment) {
    const DueCase& c = GetParam();
    WriteSettings({});
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(100);
    const int32_t next = AppState.ElapsedSeconds + 1;
    AppState.NextActionDue = c.absolute ? c.due : next + c.due;
    HostRunSeconds(1);
    EXPECT_EQ(EffectsOf("thread").size(), c.started ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Window, DueActionTest,
    ::testing::Values(DueCase{"OnTheDueSecond", 0, false, true}, DueCase{"TwoTicksLate", -2, false, true},
                      DueCase{"ThreeTicksLate", -3, false, true}, DueCase{"FourTicksLateReplans", -4, false, false},
                      DueCase{"NotYet", 1, false, false}, DueCase{"ZeroNever", 0, true, false},
                      DueCase{"NegativeNever", -7, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
