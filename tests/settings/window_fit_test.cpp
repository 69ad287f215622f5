// The status window at start-up: grown to hold its text, back on a screen, scaled to the dots per inch, keyed to its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "core/app_state.h"
#include "settings/display.h"
#include "settings/status_window_fixture.h"

namespace {

class FitTest : public StatusWindowTest {
protected:
    // What the control's text needs at (1, 1) in the host's fixed-pitch font
    // of that height: its longest line and its lines, measured here.
    void ExpectTextInside(int em) const {
        const std::string text = StatusText();
        ASSERT_FALSE(text.empty());
        size_t longest = 0;
        int lines = 0;
        for (size_t start = 0;;) {
            const size_t end = text.find("\r\n", start);
            longest = std::max(longest, (end == std::string::npos ? text.size() : end) - start);
            ++lines;
            if (end == std::string::npos) break;
            start = end + 2;
        }
        const HostWindowView w = Main();
        EXPECT_LE(1 + static_cast<int>(longest) * ((em + 1) / 2), w.w) << Readable(text);
        EXPECT_LE(1 + lines * em, w.h) << Readable(text);
    }
    static std::string Readable(const std::string& sjis) { return HostToUtf8(sjis); }
};

// ---- every layout at the shipped size and at the program's own default --------------------

struct FitRow {
    int layout;
    std::vector<std::string> size;  // empty: the program's default 128 by 62
    int w, h;                       // the window as it starts
};

class LayoutFitTest : public FitTest, public ::testing::WithParamInterface<FitRow> {};

TEST_P(LayoutFitTest, TheWindowHoldsEveryLineOfItsLayout) {
    const FitRow& r = GetParam();
    std::vector<std::string> settings = r.size;
    settings.push_back("wDsp=" + std::to_string(r.layout));
    Start(settings);
    HostRunSeconds(2);
    const HostWindowView w = Main();
    EXPECT_EQ(w.w, r.w);
    EXPECT_EQ(w.h, r.h);
    ExpectTextInside(16);
    // The text control still reaches 20 pixels past the grown window, and the drag zone is its left third.
    EXPECT_EQ(TextControl().w, r.w + 20);
    EXPECT_EQ(TextControl().h, r.h + 20);
    EXPECT_EQ(AppState.DragZoneWidth, r.w / 3);
}

// The host's font of height 16 has a cell of 8 by 16: a layout needs its
// longest line's bytes times 8 plus 2, its lines times 16 plus 2.
const std::vector<std::string> kShipped = {"wW=230", "wH=92"};
INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutFitTest,
    ::testing::Values(FitRow{0, kShipped, 230, 92}, FitRow{1, kShipped, 230, 92}, FitRow{2, kShipped, 230, 92},
                      FitRow{3, kShipped, 230, 92}, FitRow{4, kShipped, 794, 92}, FitRow{5, kShipped, 442, 92},
                      FitRow{6, kShipped, 230, 92}, FitRow{7, kShipped, 230, 92}, FitRow{0, {}, 170, 82},
                      FitRow{1, {}, 154, 62}, FitRow{2, {}, 128, 82}, FitRow{3, {}, 128, 62},
                      FitRow{4, {}, 794, 62}, FitRow{5, {}, 442, 62}, FitRow{6, {}, 210, 62},
                      FitRow{7, {}, 128, 62}),
    [](const auto& info) {
        return "Layout" + std::to_string(info.param.layout) + (info.param.size.empty() ? "Default" : "Shipped");
    });

TEST_F(FitTest, ABiggerFontGrowsTheWindowMore) {
    Start({"wDsp=1", "fHit=-24"});  // cell 12 by 24: 19 bytes and 3 lines
    EXPECT_EQ(Main().w, 19 * 12 + 2);
    EXPECT_EQ(Main().h, 3 * 24 + 2);
    HostRunSeconds(1);
    ExpectTextInside(24);
}

TEST_F(FitTest, LayoutsWithoutTextKeepTheSizeAsked) {
    Start({"wDsp=8", "wW=20", "wH=10"});
    EXPECT_EQ(Main().w, 20);
    EXPECT_EQ(Main().h, 10);
}

TEST_F(FitTest, TheGrownSizeIsNotWrittenBack) {
    Start({"wDsp=5", "wW=230", "wH=92", "wMov=1"});
    EXPECT_EQ(Main().w, 442);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(IniValue("SETTING", "wW"), "230");
    EXPECT_EQ(IniValue("SETTING", "wH"), "92");
}

TEST_F(FitTest, AGrownWindowAtTheRightEdgeStaysOnTheScreen) {
    Start({"wDsp=5", "wW=230", "wH=92", "wX=右", "wY=下"});
    EXPECT_EQ(Main().x, 1920 - 442);
    EXPECT_EQ(Main().y, 1040 - 92);
}

// ---- a place off every screen ---------------------------------------------------------------

TEST(ClampTest, AnEdgeComesInsideTheWorkArea) {
    struct Row {
        int at, size, start, end, want;
    } rows[] = {
        {5000, 128, 0, 1366, 1238}, {-5000, 128, 0, 1366, 0},  {100, 128, 0, 1366, 100},
        {1300, 128, 0, 1366, 1238}, {10, 2000, 0, 1366, 0},    {-3000, 128, -1920, 0, -1920},
        {900, 62, 0, 728, 666},     {1238, 128, 0, 1366, 1238}, {0, 128, 0, 1366, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ClampIntoWork(r.at, r.size, r.start, r.end), r.want)
            << r.at << " size " << r.size << " in " << r.start << ".." << r.end;
}

struct OffRow {
    const char* name;
    std::vector<std::string> place;
    std::vector<OsRect> moreScreens;
    int x, y;
};

class OffScreenTest : public FitTest, public ::testing::WithParamInterface<OffRow> {};

TEST_P(OffScreenTest, StartsInsideTheNearestScreenAndKeepsTheStoredPlace) {
    const OffRow& r = GetParam();
    HostSetScreen(1366, 768);  // work area 1366 by 728
    for (const OsRect& s : r.moreScreens) HostAddScreen(s);
    std::vector<std::string> settings = r.place;
    settings.push_back("wDsp=3");
    settings.push_back("wMov=1");
    Start(settings);
    EXPECT_EQ(Main().x, r.x);
    EXPECT_EQ(Main().y, r.y);
    // Nobody moved the window: the exit leaves the file's place as it was.
    const auto wX = IniValue("SETTING", "wX"), wY = IniValue("SETTING", "wY");
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(IniValue("SETTING", "wX"), wX);
    EXPECT_EQ(IniValue("SETTING", "wY"), wY);
}

INSTANTIATE_TEST_SUITE_P(
    Places, OffScreenTest,
    ::testing::Values(
        OffRow{"PastTheRightEdge", {"wX=5000", "wY=40"}, {}, 1366 - 128, 40},
        OffRow{"BelowTheBottom", {"wX=10", "wY=5000"}, {}, 10, 728 - 62},
        OffRow{"AMonitorSinceRemovedOnTheLeft", {"wX=-1500", "wY=300"}, {}, 0, 300},
        OffRow{"FarOffBothWays", {"wX=-9000", "wY=-9000"}, {}, 0, 0},
        OffRow{"PartlyOnTheScreenStaysAsItIs", {"wX=1300", "wY=-20"}, {}, 1300, -20},
        OffRow{"OnTheSecondScreenStays", {"wX=2000", "wY=100"}, {OsRect{1366, 0, 3286, 1080}}, 2000, 100},
        OffRow{"PastTheSecondScreenToItsEdge", {"wX=5000", "wY=100"}, {OsRect{1366, 0, 3286, 1080}}, 3286 - 128,
               100},
        OffRow{"AboveTheSecondScreen", {"wX=2000", "wY=-3000"}, {OsRect{1366, 0, 3286, 1080}}, 2000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FitTest, AWindowTheUserMovedStoresItsNewPlace) {
    HostSetScreen(1366, 768);
    Start({"wDsp=3", "wMov=1", "wX=5000", "wY=40"});
    ASSERT_EQ(Main().x, 1238);
    OsSetWindowPos(Main().handle, nullptr, 600, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(IniValue("SETTING", "wX"), "600");
    EXPECT_EQ(IniValue("SETTING", "wY"), "50");
}

// ---- dots per inch ------------------------------------------------------------------------

TEST_F(FitTest, At144DotsPerInchSizesAndTheFontScaleByHalfAgain) {
    HostSetDpi(144);
    Start({"wDsp=3", "wX=右", "wY=下"});
    EXPECT_EQ(Main().w, 192);
    EXPECT_EQ(Main().h, 93);
    EXPECT_EQ(Main().x, 1920 - 192);
    EXPECT_EQ(Main().y, 1040 - 93);
    EXPECT_EQ(HostFontSpec(AppState.StatusFont).height, -24);
    EXPECT_EQ(TextControl().font, AppState.StatusFont);
    EXPECT_EQ(TextControl().w, 192 + 30);
    EXPECT_EQ(AppState.DragZoneWidth, 64);
}

TEST_F(FitTest, At144DotsPerInchTheGrowthUsesTheScaledFont) {
    HostSetDpi(144);
    Start({"wDsp=5", "wW=230", "wH=92"});  // 55 bytes in a cell of 12: 662
    EXPECT_EQ(Main().w, 662);
    EXPECT_EQ(Main().h, 138);
    HostRunSeconds(1);
    ExpectTextInside(24);
}

TEST_F(FitTest, ADotsPerInchChangeTakesTheSuggestedRectAndANewFont) {
    Start({"wDsp=3"});
    const FontHandle before = AppState.StatusFont;
    OsRect suggested{300, 200, 300 + 192, 200 + 93};
    HostSendToMain(WM_DPICHANGED, (144u << 16) | 144u, reinterpret_cast<intptr_t>(&suggested));
    EXPECT_EQ(Main().x, 300);
    EXPECT_EQ(Main().y, 200);
    EXPECT_EQ(Main().w, 192);
    EXPECT_EQ(Main().h, 93);
    EXPECT_EQ(HostFontSpec(AppState.StatusFont).height, -24);
    EXPECT_EQ(TextControl().font, AppState.StatusFont);
    EXPECT_FALSE(HostFontAlive(before));  // the old font is let go once the control has the new one
    EXPECT_EQ(TextControl().w, 192 + 30);
}

TEST_F(FitTest, ADotsPerInchChangeStillHoldsTheText) {
    Start({"wDsp=5", "wW=230", "wH=92"});
    ASSERT_EQ(Main().w, 442);
    OsRect suggested{0, 0, 663, 138};  // Windows scales the old size; the text needs more at 144
    HostSendToMain(WM_DPICHANGED, (144u << 16) | 144u, reinterpret_cast<intptr_t>(&suggested));
    EXPECT_EQ(Main().w, 663);
    OsRect smaller{0, 0, 400, 60};
    HostSendToMain(WM_DPICHANGED, (120u << 16) | 120u, reinterpret_cast<intptr_t>(&smaller));
    EXPECT_EQ(Main().w, 55 * 10 + 2);  // font -20, cell 10 by 20
    EXPECT_EQ(Main().h, 60);
    HostRunSeconds(1);
    ExpectTextInside(20);
}

// ---- see-through background and the Colours action --------------------------------------------

struct KeyRow {
    const char* name;
    const char* inv;
    bool layered;
    uint32_t flags;
    bool keyFollows;
};

class ColourKeyTest : public FitTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(ColourKeyTest, NewColoursMoveTheKeyOnlyWhenTheBackgroundIsSeeThrough) {
    const KeyRow& r = GetParam();
    Start({r.inv, "cBgd=16711680"});
    HostSendToMain(WM_APP_RECOLOUR, 0x00FF00, 0x0000FF);
    const HostWindowView w = Main();
    EXPECT_EQ(w.backgroundColour, 0x0000FFu);
    EXPECT_EQ(w.layered, r.layered);
    if (!r.layered) return;
    EXPECT_EQ(w.alpha, 128);
    EXPECT_EQ(w.layeredFlags, r.flags);
    if (r.keyFollows) { EXPECT_EQ(w.colourKey, 0x0000FFu); }
}

INSTANTIATE_TEST_SUITE_P(
    Transparency, ColourKeyTest,
    ::testing::Values(KeyRow{"Opaque", "wInv=0", false, 0, false},
                      KeyRow{"HalfOpaqueHasNoKey", "wInv=1", true, LWA_ALPHA, false},
                      KeyRow{"SeeThrough", "wInv=2", true, LWA_COLORKEY | LWA_ALPHA, true},
                      KeyRow{"AboveTwoAsTwo", "wInv=7", true, LWA_COLORKEY | LWA_ALPHA, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
