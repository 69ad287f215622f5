// The release flow: the right click, the dialog, one entry per opening, three chances, both password forms, and no typed text anywhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/desktop_view.h"
#include "platform/winconst.h"
#include "restriction/password.h"
#include "support/desktop_fixture.h"

namespace {

constexpr const char* kReleased = "解除しやしたぜ。";
constexpr const char* kWrong = "パスワードが違いますぜ。";
constexpr const char* kNoMore = "もう解除パスの入力はできませんぜ。";

class ReleaseTest : public DesktopTest {
protected:
    // A one-minute period limit: in force at 09:06:02, the forced end due at 09:07:01.
    void Settings(const std::string& pass, const std::vector<std::string>& more = {}) {
        std::vector<std::string> lines = {"[SETTING]", "Ver=30600", "Pass=" + pass, "[ACTION]", "0\t1\t\t10\t"};
        lines.insert(lines.end(), more.begin(), more.end());
        WriteSettings(lines);
    }
    // The message boxes' texts after the warning, in order.
    std::vector<std::string> Answers() const {
        std::vector<std::string> out;
        for (const HostEffect& e : MessageBoxes())
            if (e.fields[0] != "使用制限") out.push_back(e.fields[1]);
        return out;
    }
    int PowerOffs() const { return static_cast<int>(EffectsOf("privilege").size()); }
    // Scripts are UTF-8, as a user writes them; the literals here are Shift-JIS.
    static std::string Utf8(const std::string& sjis) { return HostToUtf8(sjis); }
    std::string Script(const std::string& middle) const {
        return "clock 2024-05-03 09:05:03\nstart -s\nrun 60\n" + middle;
    }
};

TEST_F(ReleaseTest, TheRightPasswordAtTickThirtyCancelsThePowerOffAndTheLineSaysSo) {
    Settings("secret");
    RunScript(Utf8(Script("run 30\nclick right 5 5\nshow\nrelease secret\nrun 120\nendsession\n")));
    EXPECT_EQ(Answers(), std::vector<std::string>{kReleased});
    EXPECT_EQ(PowerOffs(), 0);
    EXPECT_NE(scriptOut_.find(Utf8("show dialog \"解除パスワードを入力して下さい\" field 0")), std::string::npos)
        << scriptOut_;
    const std::string log = ReadFile("log.txt");
    EXPECT_NE(log.find("自動-解除 / 自動"), std::string::npos) << Readable(log);
}

// The dialog as the user meets it: centred on the work area, a close box, the
// focus in the field, and Enter (IDOK from the dialog keys) checks the entry.
TEST_F(ReleaseTest, OpensCentredWithTheFocusInItsFieldAndEnterChecksTheEntry) {
    Settings("secret");
    HostSetScreen(1280, 720);  // the work area: 1280 x 680
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);
    HostSendToMain(0x0204, 2, (5 << 16) | 5);  // a right click: the dialog opens, modal
    const WindowHandle dialog = AppState.ReleaseDialogWindow;
    ASSERT_TRUE(OsIsWindowVisible(dialog));
    HostWindowView view;
    for (const HostWindowView& w : HostTopWindows())
        if (w.handle == dialog) view = w;
    EXPECT_EQ(view.x, (1280 - 200) / 2);
    EXPECT_EQ(view.y, (680 - 100) / 2);
    EXPECT_EQ(view.style & WS_SYSMENU, WS_SYSMENU);  // the close box
    EXPECT_EQ(HostFocusWindow(), OsGetDlgItem(dialog, 1004));

    OsSetDlgItemText(dialog, 1004, "wrong");
    HostDeliver(dialog, 0x0111, IDOK, 0);  // Enter
    EXPECT_FALSE(OsIsWindow(dialog));
    EXPECT_EQ(Answers(), std::vector<std::string>{kWrong});
    EXPECT_EQ(AppState.RestrictState, 2);

    HostSendToMain(0x0204, 2, (5 << 16) | 5);
    ASSERT_TRUE(OsIsWindowVisible(AppState.ReleaseDialogWindow));
    HostDeliver(AppState.ReleaseDialogWindow, 0x0111, IDCANCEL, 0);  // Esc: closed, a wrong entry as the close box
    EXPECT_EQ(Answers(), (std::vector<std::string>{kWrong, kWrong}));
    EXPECT_EQ(AppState.RestrictState, 3);
}

// A click on the dialog's window itself when it comes to the front gives the field the focus again.
TEST_F(ReleaseTest, ComingToTheFrontPutsTheFocusInTheField) {
    Settings("secret");
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);
    HostSendToMain(0x0204, 2, (5 << 16) | 5);
    const WindowHandle dialog = AppState.ReleaseDialogWindow;
    OsSetFocus(dialog);
    HostDeliver(dialog, WM_ACTIVATE, 1, 0);  // WA_ACTIVE
    EXPECT_EQ(HostFocusWindow(), OsGetDlgItem(dialog, 1004));
}

// The forced end comes while the dialog waits for an entry: the session still ends.
TEST_F(ReleaseTest, TheForcedEndComesWhileTheDialogIsOpen) {
    Settings("secret");
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);                         // in force at 09:06:02
    HostSendToMain(0x0204, 2, (5 << 16) | 5);  // the dialog opens, modal
    ASSERT_TRUE(OsIsWindowVisible(AppState.ReleaseDialogWindow));
    HostRunSeconds(60);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_NE(ReadFile("log.txt").find("自動 / 制限"), std::string::npos) << Readable(ReadFile("log.txt"));
}

TEST_F(ReleaseTest, ThreeWrongEntriesUseUpTheChancesAndThePowerOffFollows) {
    Settings("secret");
    RunScript(Utf8(Script("click right 5 5\nrelease Secret\nclick right 5 5\nrelease wrong\nclick right 5 5\nrelease close\n"
                     "click right 5 5\nrun 60\n")));
    EXPECT_EQ(Answers(), (std::vector<std::string>{kWrong, kWrong, kWrong, kNoMore}));
    EXPECT_EQ(AppState.RestrictState, 4);
    EXPECT_GE(PowerOffs(), 1);  // the forced end at 09:07:01 whatever was entered
}

TEST_F(ReleaseTest, WithoutAPasswordNothingOpensAndThePowerOffComesFiftyNineTicksOn) {
    Settings("");
    RunScript(Utf8(Script("click right 5 5\nshow\nrun 58\n")));
    EXPECT_TRUE(Answers().empty());
    EXPECT_EQ(scriptOut_.find("show dialog"), std::string::npos);
    const auto offs = EffectsOf("privilege");
    ASSERT_FALSE(offs.empty());
    // In force at 09:06:02, the forced end 59 ticks later.
    EXPECT_EQ(offs[0].when.wMinute, 7);
    EXPECT_EQ(offs[0].when.wSecond, 1);
}

TEST_F(ReleaseTest, TheHashedFormReleasesOnItsPasswordAndNoTypedTextIsShownOrKept) {
    std::string hashed;
    ASSERT_TRUE(HashReleasePassword("ダンナの秘密", std::string("ダンナの秘密").size(), 1000, &hashed));
    Settings(hashed);
    RunScript(Utf8(Script("click right 5 5\nrelease guessing\nclick right 5 5\nrelease ダンナの秘密\nendsession\n")));
    EXPECT_EQ(Answers(), (std::vector<std::string>{kWrong, kReleased}));
    for (const HostEffect& e : HostEffects())
        for (const std::string& f : e.fields) {
            EXPECT_EQ(f.find("guessing"), std::string::npos) << e.kind;
            EXPECT_EQ(f.find("ダンナの秘密"), std::string::npos) << e.kind;
        }
    EXPECT_EQ(scriptOut_.find("guessing"), std::string::npos);
    for (const std::string& file : FolderEntries()) {
        EXPECT_EQ(ReadFile(file).find("guessing"), std::string::npos) << file;
        EXPECT_EQ(ReadFile(file).find("ダンナの秘密"), std::string::npos) << file;
    }
}

TEST_F(ReleaseTest, ASecondRestrictionAfterAReleaseNeedsThePasswordAgain) {
    Settings("secret", {"0\t3\t\t10\t"});
    RunScript(Utf8(Script("click right 5 5\nrelease secret\nrun 120\nclick right 5 5\nrelease nope\n")));
    EXPECT_EQ(Answers(), (std::vector<std::string>{kReleased, kWrong}));
    EXPECT_EQ(AppState.RestrictState, 2);
}

int64_t SecondOf(const SYSTEMTIME& t) { return (t.wHour * 60 + t.wMinute) * 60 + t.wSecond; }

// More time: the release lasts the minutes chosen, then the same restriction
// is in force again with its warning and its 59-tick countdown.
struct MoreTimeCase {
    int minutes;
};

class ReleaseMoreTimeTest : public ReleaseTest, public ::testing::WithParamInterface<MoreTimeCase> {};

TEST_P(ReleaseMoreTimeTest, BringsTheRestrictionBackAtItsTick) {
    const int minutes = GetParam().minutes;
    Settings("secret");
    const std::string more = std::to_string(minutes);
    RunScript(Utf8(Script("run 10\nclick right 5 5\nrelease secret more " + more + "\nrun " +
                          std::to_string(minutes * 60 + 120) + "\n")));
    std::vector<HostEffect> warnings;
    const std::vector<HostEffect> boxes = MessageBoxes();
    const HostEffect* given = nullptr;
    for (const HostEffect& e : boxes) {
        if (e.fields[0] == "使用制限") warnings.push_back(e);
        if (e.fields[1].find("延ばしやしたぜ") != std::string::npos) given = &e;
    }
    ASSERT_NE(given, nullptr) << scriptOut_;
    EXPECT_EQ(given->fields[1], more + "分だけ延ばしやしたぜ。\r\n時間が来たら、また制限しやす。");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1].fields[1], warnings[0].fields[1]);  // the same restriction, the same words
    // Given at 09:06:12, tick 70 of the period: back at tick 70 + minutes, the power-off 59 ticks on.
    EXPECT_EQ(SecondOf(warnings[1].when) - SecondOf(given->when), minutes * 60);
    const auto offs = EffectsOf("privilege");
    ASSERT_FALSE(offs.empty());
    EXPECT_EQ(SecondOf(offs[0].when) - SecondOf(warnings[1].when), 59);
    EXPECT_NE(ReadFile("log.txt").find("自動-解除 / 制限"), std::string::npos) << Readable(ReadFile("log.txt"));
}

INSTANTIATE_TEST_SUITE_P(Minutes, ReleaseMoreTimeTest, ::testing::Values(MoreTimeCase{15}, MoreTimeCase{30}, MoreTimeCase{60}),
                         [](const auto& info) { return std::to_string(info.param.minutes); });

// While more time runs the PC is used as ever; the password lifts the restriction that comes back, this time for good.
TEST_F(ReleaseTest, TheRestrictionBackAfterMoreTimeIsReleasedAgainByThePassword) {
    Settings("secret");
    RunScript(Utf8(Script("click right 5 5\nrelease secret more 15\nrun 899\nshow\nrun 1\nrun 10\nclick right 5 5\n"
                          "release secret\nrun 1200\nendsession\n")));
    EXPECT_EQ(Answers(), (std::vector<std::string>{"15分だけ延ばしやしたぜ。\r\n時間が来たら、また制限しやす。", kReleased}));
    EXPECT_EQ(PowerOffs(), 0);
    EXPECT_EQ(AppState.RestrictState, 0);
}

// Setting the clock while more time runs neither lengthens nor ends it: the
// period the clock rule begins goes on with the ticks that were left.
struct MoreTimeClockCase {
    const char* name;
    const char* clock;  // set 300 ticks after the more time was given
};

class ReleaseMoreTimeClockTest : public ReleaseTest, public ::testing::WithParamInterface<MoreTimeClockCase> {};

TEST_P(ReleaseMoreTimeClockTest, KeepsTheTicksThatWereLeft) {
    // A 20-minute period limit: the new period the clock begins would otherwise give 20 minutes more.
    WriteSettings({"[SETTING]", "Ver=30600", "Pass=secret", "[ACTION]", "0\t20\t\t10\t"});
    RunScript(Utf8(std::string("clock 2024-05-03 09:05:03\nstart -s\nrun 1200\nclick right 5 5\nrelease secret more 15\n"
                               "run 300\nclock ") +
                   GetParam().clock + "\nrun 700\n"));
    const std::vector<HostEffect> boxes = MessageBoxes();
    std::vector<HostEffect> warnings;
    for (const HostEffect& e : boxes)
        if (e.fields[0] == "使用制限") warnings.push_back(e);
    ASSERT_EQ(warnings.size(), 2u) << scriptOut_;
    const auto ticks = EffectsOf("privilege");
    ASSERT_FALSE(ticks.empty());
    // Given 300 ticks before the clock was set: the warning 600 ticks after it, the forced end 59 on.
    SYSTEMTIME set{};
    std::sscanf(GetParam().clock + 11, "%hu:%hu:%hu", &set.wHour, &set.wMinute, &set.wSecond);
    EXPECT_EQ(SecondOf(warnings[1].when) - SecondOf(set), 600);
    EXPECT_EQ(SecondOf(ticks[0].when) - SecondOf(warnings[1].when), 59);
    const std::string log = ReadFile("log.txt");
    EXPECT_NE(log.find("時計"), std::string::npos) << Readable(log);
    EXPECT_EQ(AppState.RestrictState, 1);
}

INSTANTIATE_TEST_SUITE_P(Clocks, ReleaseMoreTimeClockTest,
                         ::testing::Values(MoreTimeClockCase{"ForwardAnHour", "2024-05-03 10:40:00"},
                                           MoreTimeClockCase{"BackMinutes", "2024-05-03 09:10:00"},
                                           MoreTimeClockCase{"ForwardADay", "2024-05-04 09:40:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Across a restart of the program a day limit still passed is in force again at the first tick.
TEST_F(ReleaseTest, ADayLimitStillPassedAfterARestartIsInForceAgain) {
    WriteSettings({"[SETTING]", "Ver=30600", "Pass=secret", "[ACTION]", "1\t1\t\t10\t"});
    RunScript("clock 2024-05-03 09:05:03\nstart -s\nrun 60\nclick right 5 5\nrelease secret\nrun 30\nendsession\n"
              "clock 2024-05-03 10:00:00\nstart -s\nrun 2\nclick right 5 5\nrelease secret\nendsession\n");
    std::vector<std::string> warnings;
    for (const HostEffect& e : MessageBoxes())
        if (e.fields[0] == "使用制限") warnings.push_back(Readable(e.fields[1]));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(Answers(), (std::vector<std::string>{kReleased, kReleased}));
}

// ---- ends of the program while the dialog waits ----------------------------------

class ReleaseOpenTest : public ReleaseTest {
protected:
    // The restriction in force and the dialog open over the status window.
    void OpenDialog() {
        Settings("secret");
        HostSetUserName("taro");
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(60);  // in force at 09:06:02
        HostSendToMain(WM_RBUTTONDOWN, 2, (5 << 16) | 5);
        ASSERT_TRUE(OsIsWindowVisible(AppState.ReleaseDialogWindow));
        ASSERT_EQ(AppState.RestrictState, 1);
    }
    // The period's line, as the log holds it after the end.
    std::string LastLine() const {
        const std::string log = ReadFile("log.txt");
        const size_t at = log.rfind("\r\n");
        return Readable(at == std::string::npos ? log : log.substr(at + 2));
    }
    static void Enter(const char* typed) {
        OsSetDlgItemText(AppState.ReleaseDialogWindow, 1004, typed);
        HostDeliver(AppState.ReleaseDialogWindow, WM_COMMAND, 1007, 0);
    }
    // After a right entry: the release for this period, the choice's default.
    static void ReleaseForThisPeriod() {
        for (const HostWindowView& w : HostTopWindows())
            if (w.visible && OsGetDlgItem(w.handle, 1101) != nullptr) HostDeliver(w.handle, WM_COMMAND, 1101, 0);
    }
};

struct OpenDialogEnd {
    const char* name;
    void (*end)();
    const char* line;  // the period's line in the log
};

class ReleaseOpenEndTest : public ReleaseOpenTest, public ::testing::WithParamInterface<OpenDialogEnd> {};

// However the program ends under the open dialog, no entry was made: no
// chance used, no wrong-password box, and the program ends by itself.
TEST_P(ReleaseOpenEndTest, IsNoWrongEntryAndTheProgramEndsItself) {
    OpenDialog();
    GetParam().end();
    EXPECT_FALSE(HostProgramRunning());
    const auto exits = EffectsOf("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].fields[0], "0");
    for (const std::string& text : Answers())
        for (const char* release : {kWrong, kReleased, kNoMore}) EXPECT_NE(text, release);
    EXPECT_EQ(AppState.RestrictState, 1);
    EXPECT_EQ(LastLine(), Readable(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ReleaseOpenEndTest,
    ::testing::Values(
        OpenDialogEnd{"SessionEnd",
                      [] {
                          HostRunSeconds(20);
                          HostSendToMain(WM_ENDSESSION, 1, 0);
                      },
                      " 9:05:03 -  9:06:23   0:01:20  taro  自動 / 制限"},
        // At 09:07:01 the forced end asks Windows to power off, which ends the session.
        OpenDialogEnd{"ForcedPowerOff", [] { HostRunSeconds(60); },
                      " 9:05:03 -  9:07:01   0:01:58  taro  自動 / 制限"},
        OpenDialogEnd{"MenusExit",
                      [] {
                          HostQueueAnswer(IDYES);
                          HostSendToMain(WM_COMMAND, 1011, 0);
                      },
                      " 9:05:03 -  9:06:03   0:01:00  taro  自動 / 制限"},
        // The status window closed: the dialog goes with it; the period is not ended on the way.
        OpenDialogEnd{"StatusWindowClosed", [] { HostSendToMain(WM_CLOSE, 0, 0); }, " 9:05:03 - "}),
    [](const auto& info) { return std::string(info.param.name); });

// The viewer was open when the restriction came; the dialog opened from the
// tray over it. Closing the viewer leaves the dialog and its chances alone.
TEST_F(ReleaseOpenTest, TheViewerClosedUnderTheDialogUsesUpNoChance) {
    Settings("secret");
    HostSetUserName("taro");
    ASSERT_TRUE(HostStartProgram("-s"));
    HostSendToMain(WM_COMMAND, 1008, 0);
    const WindowHandle viewer = AppState.ViewerWindow;
    ASSERT_TRUE(OsIsWindowVisible(viewer));
    HostRunSeconds(60);  // in force at 09:06:02, the viewer still open
    ASSERT_EQ(AppState.RestrictState, 1);
    HostSendToMain(TrayCallbackMessage, 0, WM_RBUTTONDOWN);
    const WindowHandle dialog = AppState.ReleaseDialogWindow;
    ASSERT_TRUE(OsIsWindowVisible(dialog));

    HostDeliver(viewer, WM_CLOSE, 0, 0);
    EXPECT_FALSE(OsIsWindow(viewer));
    EXPECT_TRUE(OsIsWindowVisible(dialog));
    EXPECT_FALSE(OsIsWindowEnabled(AppState.MainWindow));  // the dialog still holds it
    EXPECT_TRUE(Answers().empty()) << Readable(Answers()[0]);
    EXPECT_EQ(AppState.RestrictState, 1);

    Enter("wrong");  // one entry, one chance
    EXPECT_FALSE(OsIsWindow(dialog));
    EXPECT_EQ(Answers(), std::vector<std::string>{kWrong});
    EXPECT_EQ(AppState.RestrictState, 2);
    EXPECT_TRUE(OsIsWindowEnabled(AppState.MainWindow));

    // Both loops have ended: the next dialog and its right entry work as ever.
    HostSendToMain(TrayCallbackMessage, 0, WM_RBUTTONDOWN);
    ASSERT_TRUE(OsIsWindowVisible(AppState.ReleaseDialogWindow));
    Enter("secret");
    ReleaseForThisPeriod();
    EXPECT_EQ(Answers(), (std::vector<std::string>{kWrong, kReleased}));
    EXPECT_EQ(AppState.RestrictState, 0);
    HostRunSeconds(60);
    EXPECT_EQ(PowerOffs(), 0);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(HostExitCode(), 0u);
    EXPECT_EQ(LastLine(), Readable(" 9:05:03 -  9:07:03   0:02:00  taro  自動-解除 / 自動"));
}

}  // namespace
