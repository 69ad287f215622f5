// The entry routine: the three fonts, the menu and the status window with its text control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/desktop.h"
#include "core/app_state.h"
#include "support/desktop_fixture.h"

namespace {

class EntryTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // Every menu entry asked for, so that the display settings keep the whole menu.
        WriteSettings({"mKhn=1", "mSet=1", "mEnd=1", "wTsk=2", "mStt=1", "mLog=1"});
        ASSERT_TRUE(HostStartProgram("-s"));
    }
};

TEST_F(EntryTest, MakesTheThreeFontsAsTabled) {
    struct Row {
        FontHandle font;
        uint8_t pitchAndFamily;
        const char* face;
    };
    // The display settings replace the status font at once; the entry routine's
    // fonts are the first three made, and the one replaced lives on until exit.
    std::vector<FontHandle> made = HostFontsAlive();
    ASSERT_GE(made.size(), 3u);
    EXPECT_EQ(made[1], AppState.ViewerControlFont);
    EXPECT_EQ(made[2], AppState.ReleaseDialogFont);
    Row rows[] = {
        {made[0], 0x31, "ＭＳ ゴシック"},
        {AppState.ViewerControlFont, 0x20, "ＭＳ Ｐゴシック"},
        {AppState.ReleaseDialogFont, 0x20, "ＭＳ Ｐゴシック"},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(HostFontAlive(r.font));
        FontSpec f = HostFontSpec(r.font);
        EXPECT_EQ(f.height, -12);
        EXPECT_EQ(f.width, 0);
        EXPECT_EQ(f.weight, 400);
        EXPECT_EQ(f.italic, 0);
        EXPECT_EQ(f.charSet, 128);
        EXPECT_EQ(f.outPrecision, 3);
        EXPECT_EQ(f.clipPrecision, 2);
        EXPECT_EQ(f.quality, 1);
        EXPECT_EQ(f.pitchAndFamily, r.pitchAndFamily);
        EXPECT_STREQ(f.faceName, r.face);
    }
}

TEST_F(EntryTest, TheMenuReadsTopToBottomAsTabled) {
    std::vector<std::string> expected = {
        "ログ/平均(&L)", "現在状況(&J)", "タスクトレイ(&T)", "終了(&E)", "設定(&S)", "-",
        "ヘルプ(&H)",    "バージョン(&V)", "インストールフォルダ(&F)", "最新版チェック(&L)",
    };
    EXPECT_EQ(HostMenuEntries(AppState.TrayMenu), expected);
}

TEST_F(EntryTest, TheStatusWindowHoldsItsTextControlWithTheStatusFont) {
    HostWindowView w = HostFindWindow("NORMAL0");
    ASSERT_TRUE(w.exists);
    EXPECT_EQ(w.handle, AppState.MainWindow);
    EXPECT_EQ(w.title, "Vellumar");
    EXPECT_EQ(w.style, 0x80000000u);    // WS_POPUP, made hidden (the display settings show it)
    EXPECT_EQ(w.exStyle, 0x00000080u);  // WS_EX_TOOLWINDOW: not in the task bar
    auto controls = HostChildren(w.handle);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0].controlId, 1000);
    EXPECT_EQ(controls[0].style, 0x50000000u);  // WS_CHILD | WS_VISIBLE
    EXPECT_EQ(controls[0].font, AppState.StatusFont);
}

TEST_F(EntryTest, ExitReleasesWhatTheShellHolds) {
    ASSERT_EQ(HostTrayIconCount(), 0);
    FontHandle fonts[] = {AppState.StatusFont, AppState.ViewerControlFont, AppState.ReleaseDialogFont};
    HostSendToMain(0x0010, 0, 0);  // WM_CLOSE: DestroyWindow, whose WM_DESTROY runs the exit
    EXPECT_FALSE(HostProgramRunning());
    for (FontHandle f : fonts) EXPECT_FALSE(HostFontAlive(f));
}

}  // namespace
