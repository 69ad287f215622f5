// The viewer as a new user meets it: the report pane before the first report, and Esc closing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/desktop_view.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "sim/viewer_commands.h"
#include "support/desktop_fixture.h"
#include "viewer/chart.h"
#include "viewer/viewer.h"

namespace {

class ViewerLookTest : public DesktopTest {
protected:
    void Open() {
        HostSendToMain(WM_COMMAND, 1008, 0);
        ASSERT_NE(OpenViewerWindow(), nullptr);
    }
};

// The first day: no report yet, and the pane says when it comes; the next statistics day's first start writes it, and the pane shows it.
TEST_F(ViewerLookTest, TheFirstDaysReportPaneSaysWhenTheReportComes) {
    WriteSettings({});
    HostSetClock(2024, 5, 3, 9, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    Open();
    EXPECT_FALSE(FileExists("average.txt"));
    EXPECT_EQ(ViewerControlText(kReportPaneId), kNoReportText) << Readable(ViewerControlText(kReportPaneId));
    // The log side shows the log, as ever.
    EXPECT_NE(ViewerControlText(kLogPaneId).find(" 9:00:00 - "), std::string::npos);
    ASSERT_TRUE(ViewerClose());
    HostRunSeconds(600);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    HostSetClock(2024, 5, 4, 9, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    ASSERT_TRUE(FileExists("average.txt"));
    Open();
    EXPECT_EQ(ViewerControlText(kReportPaneId), ReadFile("average.txt"));
}

// The words are for a report not yet written, never for one there that cannot be read, nor for an archive or an empty choice.
TEST_F(ViewerLookTest, AReportThereButUnreadableIsNotTakenForNone) {
    WriteSettings({});
    WriteFile("average.txt", "report now");
    WriteFile("avr_2404.txt", "");
    ASSERT_TRUE(HostStartProgram("-s"));
    HostFailOpen("average.txt", true);
    Open();
    EXPECT_EQ(ViewerControlText(kReportPaneId), "");
    HostResetFileFaults();
    ASSERT_TRUE(ViewerSelect(true, 1));
    EXPECT_EQ(ViewerControlText(kReportPaneId), "");  // an empty archive is empty
    ASSERT_TRUE(ViewerSelect(true, 0));
    EXPECT_EQ(ViewerControlText(kReportPaneId), "report now");
}

// Esc closes the viewer as its close box does: the status window takes input again and the viewer's keys are saved.
TEST_F(ViewerLookTest, EscClosesTheViewer) {
    struct Case {
        const char* name;
        bool onTheWindow;  // Esc on the viewer itself; else in a control, which the dialog loop turns into IDCANCEL
    };
    for (const Case& c : {Case{"on the window", true}, Case{"in a control", false}}) {
        SCOPED_TRACE(c.name);
        WriteSettings({"mLog=0", "[AVERAGE]", "Splt=400"});
        ASSERT_TRUE(HostStartProgram("-s"));
        Open();
        ASSERT_TRUE(ViewerSplitAt(700));
        WindowHandle viewer = OpenViewerWindow();
        if (c.onTheWindow)
            HostDeliver(viewer, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        else
            HostDeliver(viewer, WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(OpenViewerWindow(), nullptr);
        EXPECT_TRUE(OsIsWindowEnabled(AppState.MainWindow));
        EXPECT_TRUE(HostProgramRunning());
        EXPECT_EQ(IniValue("AVERAGE", "Splt"), "700");
        HostKillProgram();
    }
}

// Other keys and commands leave it open.
TEST_F(ViewerLookTest, OtherKeysLeaveItOpen) {
    WriteSettings({});
    ASSERT_TRUE(HostStartProgram("-s"));
    Open();
    WindowHandle viewer = OpenViewerWindow();
    HostDeliver(viewer, WM_KEYDOWN, 0x0D, 0);  // Enter
    HostDeliver(viewer, WM_KEYDOWN, 0x41, 0);  // A
    HostDeliver(viewer, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(OpenViewerWindow(), viewer);
}

// ---- the viewer at the screen's dots per inch ----

struct Placed {
    int x, y, w, h;
};
Placed At(int id) {
    for (const HostWindowView& c : HostChildren(OpenViewerWindow()))
        if (c.controlId == id) return {c.x, c.y, c.w, c.h};
    return {-1, -1, -1, -1};
}
FontHandle FontOf(int id) {
    for (const HostWindowView& c : HostChildren(OpenViewerWindow()))
        if (c.controlId == id) return c.font;
    return nullptr;
}

// At 144 DPI (150 %) every place and size of the viewer, its fonts and the chart's measures are half as large again; at 96 they are as they were.
TEST_F(ViewerLookTest, PlacesFontsAndTheChartGrowWithTheDpi) {
    WriteSettings({"LfHit=-16", "[AVERAGE]", "Splt=600", "Graph=1", "j9=3600", "y1=3600"});
    HostSetDpi(144);
    ASSERT_TRUE(HostStartProgram("-s"));
    Open();
    const Placed list = At(kLogListId), label = At(kLogLabelId), box = At(kChartBoxId), log = At(kLogPaneId),
                 chart = At(kChartPanelId);
    EXPECT_EQ(std::vector<int>({list.x, list.y, list.w}), std::vector<int>({60, 8, 150}));
    EXPECT_EQ(std::vector<int>({label.x, label.y, label.w, label.h}), std::vector<int>({8, 15, 48, 23}));
    EXPECT_EQ(std::vector<int>({box.x, box.y, box.w, box.h}), std::vector<int>({585, 15, 101, 23}));
    // The panes below the top row, the gap between them half as wide again.
    EXPECT_EQ(std::vector<int>({log.x, log.y, log.w}), std::vector<int>({8, 53, 600 - 8}));
    EXPECT_EQ(chart.x, 600 + 8);
    OsRect client{};
    OsGetClientRect(OpenViewerWindow(), &client);
    EXPECT_EQ(log.y + log.h, client.bottom - 8);
    // Fonts of their own at that DPI: the control font's 12 pixels become 18, the panes' 16 become 24.
    EXPECT_EQ(HostFontSpec(FontOf(kLogListId)).height, -18);
    EXPECT_EQ(HostFontSpec(FontOf(kLogPaneId)).height, -24);
    EXPECT_EQ(HostFontSpec(AppState.ViewerTextFont).height, -16);  // the program's own stays
    const HostDrawingView painted = HostLastPainting(OsGetDlgItem(OpenViewerWindow(), kChartPanelId));
    EXPECT_EQ(painted.font, FontOf(kLogListId));
    // The chart's margin half as large again, and its plot under two lines of the larger font (18 pixels on the simulated desktop).
    ASSERT_FALSE(painted.texts.empty());
    EXPECT_EQ(painted.texts[0].text, "日ごとの利用時間");
    EXPECT_EQ(painted.texts[0].x, 15);
    EXPECT_EQ(painted.texts[0].y, 15);
    int axisTop = -1;
    for (const OsDrawRect& r : painted.rects)
        if (r.rect.right - r.rect.left == 1 && r.rect.bottom - r.rect.top > 20) axisTop = r.rect.top;
    EXPECT_EQ(axisTop, 15 + 2 * 18);
    ASSERT_TRUE(ViewerClose());
    EXPECT_EQ(IniValue("AVERAGE", "Splt"), "600");
}

// Moved to a screen of another DPI: fonts and places for it, the old fonts gone.
TEST_F(ViewerLookTest, ADpiChangeLaysTheViewerOutAgain) {
    WriteSettings({"mLog=0", "[AVERAGE]", "Splt=600"});
    ASSERT_TRUE(HostStartProgram("-s"));
    Open();
    EXPECT_EQ(FontOf(kLogListId), AppState.ViewerControlFont);  // at 96 the program's own
    EXPECT_EQ(At(kLogListId).x, 40);
    WindowHandle viewer = OpenViewerWindow();
    HostSetDpi(144);
    OsRect suggested{0, 0, 1500, 900};
    HostDeliver(viewer, WM_DPICHANGED, (144u << 16) | 144u, reinterpret_cast<intptr_t>(&suggested));
    EXPECT_EQ(At(kLogListId).x, 60);
    EXPECT_EQ(At(kChartBoxId).x, 585);
    EXPECT_EQ(At(kLogPaneId).y, 53);
    const FontHandle big = FontOf(kLogListId);
    EXPECT_EQ(HostFontSpec(big).height, -18);
    EXPECT_EQ(FontOf(kChartBoxId), big);
    HostSetDpi(96);
    HostDeliver(viewer, WM_DPICHANGED, (96u << 16) | 96u, reinterpret_cast<intptr_t>(&suggested));
    EXPECT_EQ(At(kLogListId).x, 40);
    EXPECT_EQ(At(kLogPaneId).y, 35);
    EXPECT_EQ(FontOf(kLogListId), AppState.ViewerControlFont);
    EXPECT_FALSE(HostFontAlive(big));
}

}  // namespace
