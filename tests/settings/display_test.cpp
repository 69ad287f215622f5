// The display settings: the status window's place, size, fonts, colours, transparency, tray mode and menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "core/app_state.h"
#include "settings/status_window_fixture.h"

namespace {

class DisplayTest : public StatusWindowTest {
protected:
    std::vector<std::string> Menu() const { return HostMenuEntries(AppState.TrayMenu); }
};

// ---- place and size -----------------------------------------------------------------------

struct Place {
    const char* name;
    std::vector<std::string> settings;
    int screenW, screenH;
    int x, y, w, h;
};

class PlaceTest : public DisplayTest, public ::testing::WithParamInterface<Place> {};

TEST_P(PlaceTest, PutsTheWindowWhereTheSettingsSay) {
    const Place& c = GetParam();
    HostSetScreen(c.screenW, c.screenH);
    Start(c.settings);
    HostWindowView w = Main();
    EXPECT_EQ(w.x, c.x);
    EXPECT_EQ(w.y, c.y);
    EXPECT_EQ(w.w, c.w);
    EXPECT_EQ(w.h, c.h);
    // The text control reaches 20 pixels past the window on both sides.
    HostWindowView t = TextControl();
    EXPECT_EQ(t.x, 1);
    EXPECT_EQ(t.y, 1);
    EXPECT_EQ(t.w, c.w + 20);
    EXPECT_EQ(t.h, c.h + 20);
    EXPECT_EQ(AppState.DragZoneWidth, c.w / 3);
}

// The default screen: 1920 by 1080 with a work area of 1920 by 1040. Layout 3
// fits the default 128 by 62, so these rows show the place alone; a layout
// that does not fit grows the window (below).
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceTest,
    ::testing::Values(Place{"Defaults", {"wDsp=3"}, 1920, 1080, 0, 0, 128, 62},
                      Place{"RightBottom", {"wDsp=3", "wX=右", "wY=下"}, 1920, 1080, 1792, 978, 128, 62},
                      Place{"LeftTop", {"wDsp=3", "wX=左", "wY=上"}, 1920, 1080, 0, 0, 128, 62},
                      Place{"Centre", {"wDsp=3", "wX=中", "wY=中"}, 1920, 1080, 896, 489, 128, 62},
                      Place{"OtherSizeRightBottom", {"wX=右", "wY=下", "wW=301", "wH=100"}, 1920, 1080, 1619, 940,
                            301, 100},
                      Place{"SmallScreen", {"wDsp=3", "wX=右", "wY=中"}, 1024, 768, 896, 333, 128, 62},
                      Place{"NegativeNumberTakenAsIs", {"wDsp=3", "wX=-20", "wY=-5"}, 1920, 1080, -20, -5, 128, 62},
                      // Wholly past the screen's right edge: back inside its work area.
                      Place{"NumbersPastTheScreen", {"wDsp=3", "wX=5000", "wY=&H10"}, 1920, 1080, 1792, 16, 128, 62},
                      Place{"LeadingNumberOfAText", {"wDsp=3", "wX=40px", "wY=abc"}, 1920, 1080, 40, 0, 128, 62},
                      // The far-edge words belong to their own axis: "下" is no x.
                      Place{"WordsOfTheOtherAxis", {"wDsp=3", "wX=下", "wY=右"}, 1920, 1080, 0, 0, 128, 62}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, TopmostOnlyWhenAsked) {
    Start({"wTop=1"});
    EXPECT_TRUE(Main().topmost);
    HostKillProgram();
    Start({"wTop=0"});
    EXPECT_FALSE(Main().topmost);
}

// ---- fonts --------------------------------------------------------------------------------

TEST_F(DisplayTest, BothFontsComeFromTheirKeys) {
    Start({"fHit=-20", "fWit=700", "fItl=257", "fNam=ＭＳ 明朝", "LfHit=-12", "LfWit=300", "LfItl=1",
           "LfNam=ＭＳ Ｐゴシック"});
    HostWindowView t = TextControl();
    ASSERT_EQ(t.font, AppState.StatusFont);
    FontSpec s = HostFontSpec(AppState.StatusFont);
    EXPECT_EQ(s.height, -20);
    EXPECT_EQ(s.weight, 700);
    EXPECT_EQ(s.italic, 1);  // the low byte of 257
    EXPECT_EQ(s.charSet, 128);
    EXPECT_EQ(s.quality, 5);
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.outPrecision, 0);
    EXPECT_EQ(s.clipPrecision, 0);
    EXPECT_EQ(s.pitchAndFamily, 0);
    EXPECT_STREQ(s.faceName, "ＭＳ 明朝");
    FontSpec v = HostFontSpec(AppState.ViewerTextFont);
    EXPECT_EQ(v.height, -12);
    EXPECT_EQ(v.weight, 300);
    EXPECT_EQ(v.italic, 1);
    EXPECT_EQ(v.charSet, 128);
    EXPECT_EQ(v.quality, 5);
    EXPECT_STREQ(v.faceName, "ＭＳ Ｐゴシック");
}

TEST_F(DisplayTest, FontDefaultsAndALongFaceCutAt31Bytes) {
    Start({"LfNam=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"});
    FontSpec s = HostFontSpec(AppState.StatusFont);
    EXPECT_EQ(s.height, -16);
    EXPECT_EQ(s.weight, 400);
    EXPECT_EQ(s.italic, 0);
    EXPECT_STREQ(s.faceName, "ＭＳ ゴシック");
    FontSpec v = HostFontSpec(AppState.ViewerTextFont);
    EXPECT_EQ(v.height, -16);
    EXPECT_STREQ(v.faceName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
}

// ---- colours and transparency ---------------------------------------------------------------

struct Look {
    const char* name;
    std::vector<std::string> settings;
    uint32_t text, background;
    bool layered;
    uint32_t layeredFlags;
};

class LookTest : public DisplayTest, public ::testing::WithParamInterface<Look> {};

TEST_P(LookTest, ColoursAndTransparency) {
    const Look& c = GetParam();
    Start(c.settings);
    EXPECT_EQ(AppState.TextColour, c.text);
    EXPECT_EQ(AppState.BackgroundColour, c.background);
    HostWindowView w = Main();
    ASSERT_TRUE(w.hasBackground);
    EXPECT_EQ(w.backgroundColour, c.background);  // the class brush is the background colour
    EXPECT_EQ(w.layered, c.layered);
    EXPECT_EQ((w.exStyle & WS_EX_LAYERED) != 0, c.layered);
    EXPECT_NE(w.exStyle & WS_EX_TOOLWINDOW, 0u);  // kept beside the layered style
    if (c.layered) {
        EXPECT_EQ(w.alpha, 128);
        EXPECT_EQ(w.layeredFlags, c.layeredFlags);
        EXPECT_EQ(w.colourKey, c.background);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookTest,
    ::testing::Values(Look{"Defaults", {}, 0, 0xD8E9EC, false, 0},
                      Look{"OwnColours", {"cTxt=255", "cBgd=65280"}, 0xFF, 0xFF00, false, 0},
                      Look{"HalfOpaque", {"wInv=1"}, 0, 0xD8E9EC, true, LWA_ALPHA},
                      Look{"BackgroundSeeThrough", {"wInv=2", "cBgd=16711680"}, 0, 0xFF0000, true,
                           LWA_COLORKEY | LWA_ALPHA},
                      Look{"AboveTwoAsTwo", {"wInv=9"}, 0, 0xD8E9EC, true, LWA_COLORKEY | LWA_ALPHA},
                      Look{"NegativeIsOpaque", {"wInv=-1"}, 0, 0xD8E9EC, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- tray mode and menu --------------------------------------------------------------------

struct Mode {
    const char* name;
    std::vector<std::string> settings;
    bool windowShown, iconShown;
    std::vector<std::string> menu;
};

class ModeTest : public DisplayTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(ModeTest, ShowsWindowOrIconAndKeepsTheEntriesAskedFor) {
    const Mode& c = GetParam();
    Start(c.settings);
    EXPECT_EQ(Main().visible, c.windowShown);
    EXPECT_EQ(HostTrayIcon().exists, c.iconShown);
    EXPECT_EQ(Menu(), c.menu);
}

const std::vector<std::string> kFullMenu = {
    "ログ/平均(&L)", "現在状況(&J)", "タスクトレイ(&T)", "終了(&E)", "設定(&S)", "-",
    "ヘルプ(&H)",    "バージョン(&V)", "インストールフォルダ(&F)", "最新版チェック(&L)",
};
const std::vector<std::string> kAllAsked = {"mLog=1", "mStt=1", "mEnd=1", "mSet=1", "mKhn=1"};

std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModeTest,
    ::testing::Values(
        Mode{"EveryKeyMissingLeavesTheSeparator", {}, true, false, {"-"}},
        Mode{"EverythingAskedInModeTwo", With(kAllAsked, {"wTsk=2"}), true, false, kFullMenu},
        Mode{"ModeThreeStartsInTheTray", With(kAllAsked, {"wTsk=3"}), false, true, kFullMenu},
        Mode{"ModeZeroHasNoToggle", With(kAllAsked, {"wTsk=0"}), true, false,
             {"ログ/平均(&L)", "現在状況(&J)", "終了(&E)", "設定(&S)", "-", "ヘルプ(&H)", "バージョン(&V)",
              "インストールフォルダ(&F)", "最新版チェック(&L)"}},
        Mode{"ModeOneTrayWithoutToggle", {"wTsk=1", "mEnd=1"}, false, true, {"終了(&E)", "-"}},
        Mode{"UnknownModeIsTheTray", {"wTsk=7"}, false, true, {"タスクトレイ(&T)", "-"}},
        Mode{"NegativeModeIsTheTrayWithoutToggle", {"wTsk=-1"}, false, true, {"-"}},
        Mode{"LayoutEightOffersNoToggle", {"wTsk=2", "wDsp=8"}, true, false, {"現在状況(&J)", "-"}},
        Mode{"LayoutEightKeepsTheStatusBox", {"wDsp=8", "mStt=0"}, true, false, {"現在状況(&J)", "-"}},
        Mode{"LayoutNineKeepsTheStatusBoxToo", {"wDsp=9"}, true, false, {"現在状況(&J)", "-"}},
        Mode{"LayoutSevenHonoursTheKey", {"wDsp=7", "mStt=0"}, true, false, {"-"}},
        Mode{"HelpKeepsItsFourEntries", {"mKhn=1"}, true, false,
             {"-", "ヘルプ(&H)", "バージョン(&V)", "インストールフォルダ(&F)", "最新版チェック(&L)"}},
        Mode{"ViewerEntryFollowsTheClick", {"mLog=1"}, true, false, {"ログ/平均(&L)", "-"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, ARefusedTrayIconShowsTheWindowInstead) {
    HostRefuseTrayIcons(true);
    Start({"wTsk=1"});
    EXPECT_FALSE(HostTrayIcon().exists);
    EXPECT_TRUE(Main().visible);  // something the user can see, click and end
}

TEST_F(DisplayTest, TheRandomSeedIsTheTickCountAtStart) {
    uint32_t before = OsGetTickCount();
    Start({});
    EXPECT_EQ(AppState.RandomSeed, before);  // the simulated tick count stands still during the start
    EXPECT_NE(AppState.RandomSeed, 1u);
}

}  // namespace
