// The viewer as a new user meets it: the report pane before the first report, and Esc closing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "log/readable_text.h"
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

}  // namespace
