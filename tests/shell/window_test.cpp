// The status window's mouse and menu commands, and the tray icon: clicks, drags, the menu, the toggle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "core/app_state.h"
#include "support/desktop_fixture.h"

namespace {

class WindowTest : public DesktopTest {
protected:
    void Start(std::vector<std::string> settings) {
        WriteSettings(settings);
        ASSERT_TRUE(HostStartProgram("-s"));
    }
    WindowHandle Main() const { return HostFindWindow("NORMAL0").handle; }
    bool Visible() const { return HostFindWindow("NORMAL0").visible; }
    // How many log viewers are open.
    int Viewers() const {
        int n = 0;
        for (const HostWindowView& w : HostTopWindows())
            if (w.className == "NORMALDLG" && w.title == "ログ / 平均・割合・最大・最小") ++n;
        return n;
    }
    static intptr_t At(int x, int y) { return static_cast<intptr_t>((uint32_t(uint16_t(y)) << 16) | uint16_t(x)); }
    void TrayClick(intptr_t mouse) { HostSendToMain(TrayCallbackMessage, 0, mouse); }
    void Toggle() { HostSendToMain(WM_COMMAND, 1010, 0); }

    // Time passes in the tray: each second the shell's tip becomes the new status
    // text, with one change asked of the shell a second.
    void RunInTray(int seconds) {
        const int before = HostTrayModifyCalls();
        for (int i = 1; i <= seconds; ++i) {
            const std::string previous = StatusText();
            HostRunSeconds(1);
            ASSERT_TRUE(HostTrayIcon().exists);
            ASSERT_NE(StatusText(), previous) << "second " << i;
            ASSERT_EQ(Readable(HostTrayIcon().tip), Readable(StatusText())) << "second " << i;
        }
        EXPECT_EQ(HostTrayModifyCalls() - before, seconds);
    }
    // Time passes with the window shown: the ticks come, but no icon exists and
    // nothing is asked of the shell.
    void RunInWindow(int seconds) {
        const int before = HostTrayModifyCalls();
        const int32_t elapsed = AppState.ElapsedSeconds;
        HostRunSeconds(seconds);
        EXPECT_EQ(AppState.ElapsedSeconds, elapsed + seconds);
        EXPECT_TRUE(Visible());
        EXPECT_FALSE(HostTrayIcon().exists);
        EXPECT_EQ(HostTrayModifyCalls() - before, 0);
    }
};

// ---- left clicks ------------------------------------------------------------------------

struct LeftClick {
    const char* name;
    std::vector<std::string> settings;
    bool onTray;  // the tray icon's callback instead of the window
    int x;
    bool restricted;
    bool drags, opensViewer;
};

class LeftClickTest : public WindowTest, public ::testing::WithParamInterface<LeftClick> {};

TEST_P(LeftClickTest, DragsInTheZoneElseOpensTheViewer) {
    const LeftClick& c = GetParam();
    Start(c.settings);
    AppState.RestrictState = c.restricted ? 1 : 0;
    if (c.onTray) TrayClick(WM_LBUTTONDOWN);
    else HostSendToMain(WM_LBUTTONDOWN, 1, At(c.x, 20));
    auto drags = EffectsOf("drag");
    ASSERT_EQ(drags.size(), c.drags ? 1u : 0u);
    if (c.drags) { EXPECT_EQ(drags[0].fields[0], "2"); }  // HTCAPTION: the system moves the window
    EXPECT_EQ(Viewers(), c.opensViewer ? 1 : 0);
}

// The default window is 128 pixels wide with a layout that fits it: the drag zone is x below 42.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeftClickTest,
    ::testing::Values(LeftClick{"InTheZoneDrags", {"wDsp=3", "wMov=1", "mLog=1"}, false, 10, false, true, false},
                      LeftClick{"LastPixelOfTheZoneDrags", {"wDsp=3", "wMov=1", "mLog=1"}, false, 41, false, true, false},
                      LeftClick{"PastTheZoneOpensTheViewer", {"wDsp=3", "wMov=1", "mLog=1"}, false, 42, false, false, true},
                      LeftClick{"PastTheZoneWithoutViewerDoesNothing", {"wMov=1"}, false, 100, false, false, false},
                      LeftClick{"LeftOfTheWindowCountsAsTheZone", {"wMov=1", "mLog=1"}, false, -5, false, true,
                                false},
                      LeftClick{"NoDragOpensTheViewerAnywhere", {"wMov=0", "mLog=1"}, false, 0, false, false, true},
                      LeftClick{"WiderWindowWiderZone", {"wMov=1", "mLog=1", "wW=300"}, false, 99, false, true, false},
                      LeftClick{"TrayNeverDrags", {"wMov=1", "mLog=1", "wTsk=1"}, true, 0, false, false, true},
                      LeftClick{"TrayWithoutViewerDoesNothing", {"wMov=1", "wTsk=1"}, true, 0, false, false, false},
                      LeftClick{"RestrictedWindowDoesNothing", {"wMov=1", "mLog=1"}, false, 10, true, false, false},
                      LeftClick{"RestrictedViewerClickDoesNothing", {"mLog=1"}, false, 100, true, false, false},
                      LeftClick{"RestrictedTrayDoesNothing", {"mLog=1", "wTsk=1"}, true, 0, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ASecondViewerRequestWhileItIsOpenDoesNothing) {
    Start({"mLog=1"});
    HostSendToMain(WM_COMMAND, 1008, 0);
    ASSERT_EQ(Viewers(), 1);
    HostSendToMain(WM_COMMAND, 1008, 0);
    HostSendToMain(WM_LBUTTONDOWN, 1, At(100, 20));
    EXPECT_EQ(Viewers(), 1);
    HostDeliver(AppState.ViewerWindow, WM_CLOSE, 0, 0);  // the user closes it: the next request opens it again
    ASSERT_EQ(Viewers(), 0);
    HostSendToMain(WM_COMMAND, 1008, 0);
    EXPECT_EQ(Viewers(), 1);
}

// ---- right clicks and the menu -------------------------------------------------------------

TEST_F(WindowTest, ARightClickOpensTheMenuAtThePointer) {
    Start({"mEnd=1", "mLog=1"});
    HostSetCursor(300, 400);
    HostSendToMain(WM_RBUTTONDOWN, 2, At(5, 5));
    HostSetCursor(1850, 1060);
    TrayClick(WM_RBUTTONDOWN);
    auto popups = EffectsOf("popup");
    ASSERT_EQ(popups.size(), 2u);
    std::vector<std::string> expected = {"300", "400", "0", "ログ/平均(&L)", "終了(&E)", "-"};
    EXPECT_EQ(popups[0].fields, expected);
    EXPECT_EQ(popups[1].fields[0], "1850");
    EXPECT_EQ(popups[1].fields[1], "1060");
}

TEST_F(WindowTest, OtherTrayMouseEventsDoNothing) {
    Start({"mLog=1", "wMov=1", "wTsk=1"});
    for (intptr_t event : {0x0200, 0x0202, 0x0203, 0x0205})  // move, left up, double click, right up
        TrayClick(event);
    EXPECT_TRUE(EffectsOf("popup").empty());
    EXPECT_TRUE(EffectsOf("drag").empty());
    EXPECT_EQ(Viewers(), 0);
}

TEST_F(WindowTest, UnderARestrictionTheRightClickShowsNoMenu) {
    Start({"Pass=secret"});
    AppState.RestrictState = 1;
    HostSendToMain(WM_RBUTTONDOWN, 2, At(5, 5));
    TrayClick(WM_RBUTTONDOWN);
    EXPECT_TRUE(EffectsOf("popup").empty());
    EXPECT_TRUE(HostProgramRunning());
    AppState.RestrictState = 0;  // lifted: the menu is back
    HostSendToMain(WM_RBUTTONDOWN, 2, At(5, 5));
    EXPECT_EQ(EffectsOf("popup").size(), 1u);
}

struct Command {
    const char* name;
    std::vector<std::string> settings;
    uint32_t id;
    std::string opened;  // the file or address given to the shell
    int show;
};

class ShellCommandTest : public WindowTest, public ::testing::WithParamInterface<Command> {};

TEST_P(ShellCommandTest, OpensWhatTheEntryNames) {
    const Command& c = GetParam();
    Start(c.settings);
    HostSendToMain(WM_COMMAND, c.id, 0);
    auto opened = EffectsOf("open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].fields, (std::vector<std::string>{c.opened, "", std::to_string(c.show)}));
    EXPECT_TRUE(HostProgramRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellCommandTest,
    ::testing::Values(Command{"Settings", {}, 1012, "setting.exe", SW_SHOW},
                      Command{"Help", {}, 1013, "help.html", SW_SHOWMAXIMIZED},
                      Command{"ProgramFolder", {}, 1015, "", SW_SHOWMAXIMIZED},
                      Command{"LatestVersionDefault", {}, 1016, "https://www.vellumar.jp/latest/", SW_SHOWMAXIMIZED},
                      Command{"LatestVersionFromSettings", {"VerUrl=http://mirror.example.net/vellumar/"}, 1016,
                              "http://mirror.example.net/vellumar/", SW_SHOWMAXIMIZED},
                      Command{"AProgramIsNoPage", {"VerUrl=C:\\Windows\\system32\\cmd.exe"}, 1016,
                              "https://www.vellumar.jp/latest/", SW_SHOWMAXIMIZED},
                      Command{"ADocumentIsNoPage", {"VerUrl=file:///C:/evil.hta"}, 1016,
                              "https://www.vellumar.jp/latest/", SW_SHOWMAXIMIZED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, TheVersionBoxNamesTheVersion) {
    Start({});
    HostSendToMain(WM_COMMAND, 1014, 0);
    auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields[0], "バージョン");
    EXPECT_EQ(Readable(boxes[0].fields[1]),
              Readable("PCを使った時間、アニキがしっかり見張ってますぜ。\r\n\r\nver. 3.6.0\r\n\r\n"
                       "Vellumar 開発チーム  https://www.vellumar.jp/"));
    EXPECT_EQ(boxes[0].fields[2], "0x50040");  // information icon, topmost, foreground
}

TEST_F(WindowTest, TheStatusBoxShowsTheLongLayoutWhateverTheWindowShows) {
    Start({"wDsp=8", "mStt=0"});
    HostRunSeconds(5);
    HostSendToMain(WM_COMMAND, 1009, 0);
    auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields[0], "現在状況");
    EXPECT_EQ(Readable(boxes[0].fields[1]),
              Readable("起動  1回目\r\n今回  0時間00分06秒\r\n合計  0時間00分06秒\r\n日付 24年05月03日(金)\r\n"
                       "時刻  9時05分08秒"));
}

// ---- the tray icon ------------------------------------------------------------------------

TEST_F(WindowTest, TheIconRecordIsTheTabledOne) {
    Start({"wTsk=1"});
    HostTrayIconView icon = HostTrayIcon();
    ASSERT_TRUE(icon.exists);
    EXPECT_EQ(icon.size, 504u);
    EXPECT_EQ(icon.window, Main());
    EXPECT_EQ(icon.iconId, 0u);
    EXPECT_EQ(icon.flags, 7u);
    EXPECT_EQ(icon.callbackMessage, 0x1000u);
    EXPECT_NE(icon.icon, nullptr);
    EXPECT_FALSE(Visible());
    HostRunSeconds(3);
    // The tip follows the status text, second by second.
    const std::string shown =
        "起動  1回目\r\n今回  0時間00分04秒\r\n合計  0時間00分04秒\r\n日付 24年05月03日(金)\r\n時刻  9時05分06秒";
    EXPECT_EQ(Readable(HostTrayIcon().tip), Readable(shown));
    EXPECT_EQ(Readable(StatusText()), Readable(shown));
}

TEST_F(WindowTest, TheToggleMovesBetweenWindowAndTrayAndTheExitRemembersIt) {
    Start({"wTsk=2"});
    ASSERT_TRUE(Visible());
    ASSERT_FALSE(HostTrayIcon().exists);
    HostSendToMain(WM_COMMAND, 1010, 0);
    EXPECT_FALSE(Visible());
    EXPECT_TRUE(HostTrayIcon().exists);
    HostSendToMain(WM_COMMAND, 1010, 0);
    EXPECT_TRUE(Visible());
    EXPECT_FALSE(HostTrayIcon().exists);
    HostSendToMain(WM_COMMAND, 1010, 0);  // to the tray again, then exit from there
    HostQueueAnswer(IDYES);
    HostSendToMain(WM_COMMAND, 1011, 0);
    ASSERT_FALSE(HostProgramRunning());
    EXPECT_EQ(IniValue("SETTING", "wTsk"), "3");
    EXPECT_EQ(HostTrayIconCount(), 0);
    auto tray = EffectsOf("tray");
    std::vector<std::string> verbs;
    for (const HostEffect& e : tray) verbs.push_back(e.fields[0]);
    EXPECT_EQ(verbs, (std::vector<std::string>{"add", "delete", "add", "delete"}));  // the last at exit
}

TEST_F(WindowTest, FromTheTrayTheToggleShowsTheWindowAndTheExitStoresTwo) {
    Start({"wTsk=3"});
    ASSERT_FALSE(Visible());
    ASSERT_TRUE(HostTrayIcon().exists);
    HostSendToMain(WM_COMMAND, 1010, 0);
    EXPECT_TRUE(Visible());
    EXPECT_FALSE(HostTrayIcon().exists);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    ASSERT_FALSE(HostProgramRunning());
    EXPECT_EQ(IniValue("SETTING", "wTsk"), "2");
}

// ---- the tip's refresh -----------------------------------------------------------------

struct WindowStart {
    const char* name;
    const char* setting;
    bool refuseIcons;  // the shell is not ready: a tray mode falls back to the window
};

class WindowStartTest : public WindowTest, public ::testing::WithParamInterface<WindowStart> {};

TEST_P(WindowStartTest, AMinuteInTheWindowAsksNothingOfTheShell) {
    HostRefuseTrayIcons(GetParam().refuseIcons);
    Start({GetParam().setting});
    RunInWindow(60);
}

INSTANTIATE_TEST_SUITE_P(Tip, WindowStartTest,
                         ::testing::Values(WindowStart{"Window", "wTsk=0", false},
                                           WindowStart{"WindowRemembered", "wTsk=2", false},
                                           WindowStart{"TrayRefused", "wTsk=1", true},
                                           WindowStart{"TrayRememberedRefused", "wTsk=3", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, TheTipFollowsInTheTrayOnlyAndAgainAfterTheWindow) {
    Start({"wTsk=1"});
    RunInTray(5);
    Toggle();
    RunInWindow(60);
    Toggle();
    RunInTray(5);
}

TEST_F(WindowTest, FromTheWindowToTheTrayAndBackTheTipFollowsOnlyThere) {
    Start({"wTsk=2"});
    RunInWindow(60);
    Toggle();
    ASSERT_FALSE(Visible());
    RunInTray(5);
    Toggle();
    RunInWindow(60);
}

TEST_F(WindowTest, AToggleTheShellRefusesKeepsTheWindowAndAsksNoTip) {
    Start({"wTsk=0"});
    HostRefuseTrayIcons(true);
    Toggle();
    RunInWindow(60);
    HostRefuseTrayIcons(false);
    Toggle();
    ASSERT_FALSE(Visible());
    RunInTray(3);
}

TEST_F(WindowTest, CloseEndsTheProgramWithoutAnEndLineAndTheNextStartCompletesIt) {
    Start({"wTsk=1"});
    HostRunSeconds(70);
    HostSendToMain(WM_CLOSE, 0, 0);
    ASSERT_FALSE(HostProgramRunning());
    EXPECT_EQ(HostTrayIconCount(), 0);  // the icon goes with the exit
    EXPECT_EQ(ReadFile("log.txt"), "3  金\r\n 9:05:03 - ");
    HostSetClock(2024, 5, 3, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(Readable(ReadFile("log.txt")),
              Readable("3  金\r\n 9:05:03 -  9:06:02   0:00:59  user  自動 / 異常\r\n10:00:00 - "));
}

}  // namespace
