// The log viewer on the simulated desktop: the modal loop, the month lists, the panes, the link, the splitter and what is saved.
#include <gtest/gtest.h>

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
#include "viewer/popup.h"
#include "viewer/viewer.h"

namespace {

class ViewerTest : public DesktopTest {
protected:
    void Start(std::vector<std::string> settings = {}) {
        WriteSettings(settings);
        ASSERT_TRUE(HostStartProgram("-s"));
    }
    void Open() {
        HostSendToMain(WM_COMMAND, 1008, 0);
        ASSERT_NE(OpenViewerWindow(), nullptr);
    }
    std::vector<std::string> Entries(int list, int* selected = nullptr) {
        int s = -1;
        std::vector<std::string> e = ViewerListEntries(list, &s);
        if (selected) *selected = s;
        return e;
    }
    std::string Pane(int id) { return ViewerControlText(id); }
    int FirstVisibleLine(int id) { return HostEditFirstVisibleLine(OsGetDlgItem(OpenViewerWindow(), id)); }
    HostWindowView Control(int id) {
        for (const HostWindowView& c : HostChildren(OpenViewerWindow()))
            if (c.controlId == id) return c;
        return {};
    }
};

TEST_F(ViewerTest, WithoutArchivesEachListHoldsOnlyTheCurrentFile) {
    WriteFile("log.txt", "3  金\r\n 9:05:03 - ");
    WriteFile("average.txt", "■計測期間\r\nreport\r");
    Start();
    Open();
    int selected = -1;
    EXPECT_EQ(Entries(kLogListId, &selected), std::vector<std::string>{"現在"});
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(Entries(kReportListId, &selected), std::vector<std::string>{"現在"});
    EXPECT_EQ(selected, 0);
    // The program's start added its own start part to the log.
    EXPECT_EQ(Pane(kLogPaneId).rfind("3  金\r\n 9:05:03 - ", 0), 0u) << Readable(Pane(kLogPaneId));
    EXPECT_EQ(Pane(kReportPaneId), ReadFile("average.txt"));
}

// Whatever order the search returns, the newest month comes directly under "現在".
class ListOrderTest : public ViewerTest, public ::testing::WithParamInterface<HostFindOrder> {};

TEST_P(ListOrderTest, NewestMonthFirstAndTheChoiceShowsItsFile) {
    WriteFile("log_2404.txt", "april");
    WriteFile("log_2405.txt", "may");
    WriteFile("log_2312.txt", "december");
    WriteFile("log_2405 - copy.txt", "not a month");  // found by its 8.3 name on Windows; never listed
    HostSetFindOrder(GetParam());
    Start();
    Open();
    EXPECT_EQ(Entries(kLogListId), (std::vector<std::string>{"現在", "24年 05月", "24年 04月", "23年 12月"}));
    ASSERT_TRUE(ViewerSelect(false, 1));
    int selected = -1;
    Entries(kLogListId, &selected);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(Pane(kLogPaneId), "may");
    ASSERT_TRUE(ViewerSelect(false, 3));
    EXPECT_EQ(Pane(kLogPaneId), "december");
}

INSTANTIATE_TEST_SUITE_P(Orders, ListOrderTest,
                         ::testing::Values(HostFindOrder::AsListed, HostFindOrder::Ascending,
                                           HostFindOrder::Descending));

TEST_F(ViewerTest, TheControlsAreMadeAsTabledWithTheirFonts) {
    Start();
    Open();
    const struct {
        int id;
        const char* cls;
        const char* text;
        uint32_t exStyle, style;
    } rows[] = {
        {1001, "COMBOBOX", "", 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST},
        {1002, "COMBOBOX", "", 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST},
        {1003, "EDIT", "", WS_EX_CLIENTEDGE,
         WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_WANTRETURN | ES_AUTOHSCROLL | ES_MULTILINE},
        {1004, "EDIT", "", WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_WANTRETURN | ES_MULTILINE},
        {1000, "STATIC", "ログ", 0, WS_CHILD | WS_VISIBLE},
        {1005, "STATIC", "平均", 0, WS_CHILD | WS_VISIBLE},
        {1006, "BUTTON", "連動", 0, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX},
    };
    for (const auto& r : rows) {
        HostWindowView c = Control(r.id);
        ASSERT_TRUE(c.exists) << r.id;
        EXPECT_EQ(c.className, r.cls) << r.id;
        EXPECT_EQ(c.style, r.style) << r.id;
        EXPECT_EQ(c.exStyle, r.exStyle) << r.id;
        const bool pane = r.id == 1003 || r.id == 1004;
        EXPECT_EQ(c.font, pane ? AppState.ViewerTextFont : AppState.ViewerControlFont) << r.id;
        if (!pane) { EXPECT_EQ(c.title, r.text) << r.id; }
    }
    HostWindowView v = HostFindWindow("NORMALDLG");
    EXPECT_EQ(v.title, "ログ / 平均・割合・最大・最小");
    EXPECT_EQ(v.style, WS_POPUP | WS_OVERLAPPEDWINDOW);
    // Maximized over the work area, the panes laid out from the stored split.
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.w, 1920);
    EXPECT_EQ(v.h, 1040);
    EXPECT_EQ(Control(1004).w, 595);
    EXPECT_EQ(Control(1003).x, 605);
}

TEST_F(ViewerTest, TheLinkFollowsByPositionBothWaysAndEmptiesAPaneBeyondTheOtherList) {
    WriteFile("log_2404.txt", "log april");
    WriteFile("log_2405.txt", "log may");
    WriteFile("log_2403.txt", "log march");
    WriteFile("avr_2405.txt", "report may");
    WriteFile("avr_2404.txt", "report april");
    WriteFile("average.txt", "report now");
    Start();
    Open();
    // Clear: each list on its own.
    ASSERT_TRUE(ViewerSelect(false, 2));
    EXPECT_EQ(Pane(kLogPaneId), "log april");
    EXPECT_EQ(Pane(kReportPaneId), "report now");
    ASSERT_TRUE(ViewerCheck(kLinkBoxId, true));
    // Log list to report list.
    ASSERT_TRUE(ViewerSelect(false, 1));
    EXPECT_EQ(Pane(kLogPaneId), "log may");
    EXPECT_EQ(Pane(kReportPaneId), "report may");
    // Report list to log list.
    ASSERT_TRUE(ViewerSelect(true, 2));
    EXPECT_EQ(Pane(kReportPaneId), "report april");
    EXPECT_EQ(Pane(kLogPaneId), "log april");
    // The fourth log entry has no report beside it: that list loses its selection and its pane is emptied.
    ASSERT_TRUE(ViewerSelect(false, 3));
    EXPECT_EQ(Pane(kLogPaneId), "log march");
    int selected = 0;
    Entries(kReportListId, &selected);
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(Pane(kReportPaneId), "");
    ViewerClose();
    EXPECT_EQ(IniValue("AVERAGE", "Rendo"), "1");
}

TEST_F(ViewerTest, TheLogPaneOpensAtItsLastLineTheReportAtItsTop) {
    std::string log = "1  水\r\n";
    for (int i = 0; i < 200; ++i) log += " 9:00:00 - 10:00:00   1:00:00\r\n";
    WriteFile("log.txt", log + "1  /  1:00:00");
    WriteFile("average.txt", log);
    Start();
    Open();
    EXPECT_GT(FirstVisibleLine(kLogPaneId), 150);
    EXPECT_EQ(FirstVisibleLine(kReportPaneId), 0);
    // An archive chosen opens at its top: only the running log is followed to its end.
    WriteFile("log_2404.txt", log);
    HostSendToMain(WM_COMMAND, 1008, 0);  // a second request while it is open does nothing
    EXPECT_EQ(Entries(kLogListId).size(), 1u);
}

TEST_F(ViewerTest, AMegabyteLogIsShownWhole) {
    std::string log;
    while (log.size() < (1u << 20)) log += "12 金\r\n 9:05:03 - 17:45:10   8:40:07  利用者\r\n";
    WriteFile("log_2404.txt", log);
    Start();
    Open();
    ASSERT_TRUE(ViewerSelect(false, 1));
    EXPECT_EQ(Pane(kLogPaneId).size(), log.size());
    EXPECT_EQ(Pane(kLogPaneId), log);
}

// One month picked after another with the chart on: the pane and the chart hold
// the month picked and nothing of the one before, a shorter after a longer too.
TEST_F(ViewerTest, EachPickShowsItsMonthAloneInThePaneAndTheChart) {
    std::string april = "3  水\r\n";
    for (int i = 0; i < 5000; ++i) april += " 9:00:00 - 10:00:00   1:00:00  利用者  自動 / 異常\r\n";
    april += "5000 / 5000:00:00";
    const std::string march = "5  火\r\n 9:00:00 -  9:30:00   0:30:00  利用者  手動 / 手動\r\n1  /  0:30:00";
    WriteFile("log_2404.txt", april);
    WriteFile("log_2403.txt", march);
    WriteFile("log_2402.txt", march);
    Start({"[SETTING]", "Ver=30600", "[AVERAGE]", "Graph=1"});
    Open();
    auto knownDays = [] {
        std::vector<std::pair<int, int64_t>> known;
        const DayUse& days = ShownChartModel().days;
        for (int d = 0; d < kChartDays; ++d)
            if (days.known[d]) known.push_back({d + 1, days.seconds[d]});
        return known;
    };
    using Days = std::vector<std::pair<int, int64_t>>;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ViewerSelect(false, 1));
        EXPECT_TRUE(Pane(kLogPaneId) == april) << Pane(kLogPaneId).size();
        EXPECT_EQ(knownDays(), (Days{{3, 5000 * 3600}}));
        EXPECT_EQ(ShownChartModel().cuts.killed, 5000);
        ASSERT_TRUE(ViewerSelect(false, 2));
        EXPECT_EQ(Pane(kLogPaneId), march);
        EXPECT_EQ(knownDays(), (Days{{5, 1800}}));
        EXPECT_EQ(ShownChartModel().cuts.killed, 0);
        EXPECT_FALSE(ShownChartModel().cuts.killedDay[2]);
    }
    // After the long month, one that another program holds: nothing of either shows.
    ASSERT_TRUE(ViewerSelect(false, 1));
    ASSERT_TRUE(HostHoldFile("V:\\log_2402.txt", kShareNone));
    ASSERT_TRUE(ViewerSelect(false, 3));
    EXPECT_EQ(Pane(kLogPaneId), "");
    EXPECT_EQ(knownDays(), Days{});
    EXPECT_EQ(ShownChartModel().cuts.killed, 0);
    HostReleaseFile("V:\\log_2402.txt");
    // Closed and opened again, the viewer reads the month anew.
    ViewerClose();
    Open();
    ASSERT_TRUE(ViewerSelect(false, 1));
    EXPECT_TRUE(Pane(kLogPaneId) == april);
}

struct SplitCase {
    const char* name;
    int clientWidth;  // 0: the maximized viewer
    int releaseAt;
    int split;
};

class SplitterTest : public ViewerTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitterTest, TheReleasePlacesTheBoundaryWithinItsClampsAndIsSaved) {
    const SplitCase& c = GetParam();
    Start();
    Open();
    WindowHandle viewer = OpenViewerWindow();
    // The user makes the window that narrow (the frame takes 8 pixels of its width).
    if (c.clientWidth) OsSetWindowPos(viewer, nullptr, 0, 0, c.clientWidth + 8, 300, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(ViewerSplitAt(c.releaseAt));
    EXPECT_EQ(AppState.ViewerSplit, c.split);
    EXPECT_EQ(HostCaptureWindow(), nullptr);  // released with the button
    if (c.clientWidth == 0) {
        EXPECT_EQ(Control(kLogPaneId).w, c.split - 5);
        EXPECT_EQ(Control(kReportPaneId).x, c.split + 5);
        EXPECT_EQ(Control(kReportPaneId).w, 1912 - c.split - 10);
    }
    ASSERT_TRUE(ViewerClose());
    EXPECT_EQ(IniValue("AVERAGE", "Splt"), std::to_string(c.split));
}

// The maximized client area is 1912 wide.
INSTANTIATE_TEST_SUITE_P(Cases, SplitterTest,
                         ::testing::Values(SplitCase{"NearTheLeftEdge", 0, 10, 30}, SplitCase{"Inside", 0, 800, 800},
                                           SplitCase{"PastTheRightEdge", 0, 2500, 1882},
                                           SplitCase{"NarrowClientSecondClampWins", 50, 40, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerTest, TheSplitterMovesOnlyWhenTheButtonWentDownOnItsZone) {
    Start();
    Open();
    WindowHandle viewer = OpenViewerWindow();
    // Over the lists (y within 35): the arrow, and a press there drags nothing.
    int32_t ox = 0, oy = 0;
    OsScreenToClient(viewer, &ox, &oy);
    HostSetCursor(300 - ox, 20 - oy);
    HostDeliver(viewer, WM_SETCURSOR, reinterpret_cast<uintptr_t>(viewer), HTCLIENT);
    EXPECT_EQ(HostCurrentCursor(), IDC_ARROW);
    HostDeliver(viewer, WM_LBUTTONDOWN, 1, 0);
    HostDeliver(viewer, WM_LBUTTONUP, 0, 900);
    EXPECT_EQ(AppState.ViewerSplit, 600);
    ASSERT_TRUE(ViewerSplitAt(900));
    EXPECT_EQ(HostCurrentCursor(), IDC_SIZEWE);
    EXPECT_EQ(AppState.ViewerSplit, 900);
}

TEST_F(ViewerTest, TheTickGoesOnWhileItIsOpenAndClosingReturnsZeroAndFreesTheOwner) {
    Start();
    Open();
    EXPECT_FALSE(OsIsWindowEnabled(AppState.MainWindow));
    const int32_t elapsed = AppState.ElapsedSeconds;
    const int64_t firstCheckpoint = IniInt("AVERAGE", "EndFt");
    HostRunSeconds(125);
    EXPECT_EQ(AppState.ElapsedSeconds, elapsed + 125);
    // Checkpoints were written meanwhile: the last lies a minute or two after the first.
    EXPECT_GE(IniInt("AVERAGE", "EndFt"), firstCheckpoint + 60);
    EXPECT_LE(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 9, 7, 8));
    ASSERT_TRUE(ViewerClose());
    EXPECT_EQ(OpenViewerWindow(), nullptr);
    EXPECT_TRUE(OsIsWindowEnabled(AppState.MainWindow));
    EXPECT_TRUE(HostProgramRunning());
    HostRunSeconds(5);
    EXPECT_EQ(AppState.ElapsedSeconds, elapsed + 130);
}

// A program of the test's own that opens the viewer and keeps what OpenPopup gave back.
int32_t g_popupResults[2];
intptr_t CloserProc(WindowHandle w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_USER) ClosePopup(AppState.ViewerWindow, static_cast<int32_t>(lParam));
    return OsDefWindowProc(w, message, wParam, lParam);
}
void PopupProgram() {
    ResetAppState();
    OsRegisterClass({"NORMALDLG", nullptr, 0, nullptr, nullptr, nullptr});
    OsRegisterClass({"CLOSER", CloserProc, 0, nullptr, nullptr, nullptr});
    WindowHandle owner = OsCreateWindow(0, "CLOSER", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
    g_popupResults[0] = OpenPopup(owner, "Log");
    g_popupResults[1] = OpenPopup(owner, "Log");
    OsExitProcess(0);
}

TEST_F(ViewerTest, OpenPopupReturnsTheResultThatClosedIt) {
    WriteSettings({});
    HostSetProgramEntry(PopupProgram);
    ASSERT_TRUE(HostStartProgram(""));
    WindowHandle owner = HostFindWindow("CLOSER").handle;
    ASSERT_NE(OpenViewerWindow(), nullptr);
    EXPECT_FALSE(OsIsWindowEnabled(owner));
    HostDeliver(owner, WM_USER, 0, -123456);  // ClosePopup with that result
    ASSERT_NE(OpenViewerWindow(), nullptr);    // the second one
    EXPECT_TRUE(HostProgramRunning());
    HostDeliver(OpenViewerWindow(), WM_CLOSE, 0, 0);  // the close box ends with 0
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(g_popupResults[0], -123456);
    EXPECT_EQ(g_popupResults[1], 0);
}

int32_t g_passResult;
void PassProgram() {
    ResetAppState();
    OsRegisterClass({"NORMALDLG", nullptr, 0, nullptr, nullptr, nullptr});
    OsRegisterClass({"CLOSER", CloserProc, 0, nullptr, nullptr, nullptr});
    WindowHandle owner = OsCreateWindow(0, "CLOSER", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
    g_passResult = OpenPopup(owner, "Pass");
    OsExitProcess(0);
}

TEST_F(ViewerTest, PassMakesTheReleaseDialogsWindowOnItsProcedure) {
    WriteSettings({});
    g_passResult = -1;
    HostSetProgramEntry(PassProgram);
    ASSERT_TRUE(HostStartProgram(""));
    HostWindowView pass;
    for (const HostWindowView& w : HostTopWindows())
        if (w.className == "NORMALDLG") pass = w;
    ASSERT_TRUE(pass.exists);
    EXPECT_EQ(pass.handle, AppState.ReleaseDialogWindow);
    EXPECT_EQ(pass.title, "解除パスワードを入力して下さい");
    EXPECT_EQ(pass.exStyle, WS_EX_TOOLWINDOW);
    EXPECT_EQ(pass.style, WS_CAPTION | WS_SYSMENU);  // a close box
    EXPECT_EQ(pass.w, 200);
    EXPECT_EQ(pass.h, 100);
    // Centred on the work area (1920 x 1040), not at the default place.
    EXPECT_EQ(pass.x, (1920 - 200) / 2);
    EXPECT_EQ(pass.y, (1040 - 100) / 2);
    EXPECT_TRUE(pass.visible);
    EXPECT_FALSE(OsIsWindowEnabled(HostFindWindow("CLOSER").handle));
    HostDeliver(pass.handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(g_passResult, 2);  // closed without an entry (the release counts it as a wrong one)
}

TEST_F(ViewerTest, UnknownPopupNamesMakeNothing) {
    Start();
    EXPECT_EQ(OpenPopup(AppState.MainWindow, "OptionDlg"), 0);
    EXPECT_EQ(OpenPopup(AppState.MainWindow, "log"), 0);  // names compare exactly
    EXPECT_EQ(OpenPopup(AppState.MainWindow, ""), 0);
    EXPECT_EQ(HostTopWindows().size(), 1u);
    EXPECT_TRUE(OsIsWindowEnabled(AppState.MainWindow));
}

TEST_F(ViewerTest, AnExitWhileTheViewerIsOpenEndsTheProgramAndSavesTheViewer) {
    Start();
    Open();
    ASSERT_TRUE(ViewerSplitAt(700));
    HostSendToMain(WM_ENDSESSION, 1, 0);
    // The quit reaches the main loop through the viewer's loop: the process ends.
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(HostExitCode(), 0u);
    EXPECT_EQ(IniValue("AVERAGE", "Splt"), "700");
    // The end part followed the start part: the line is closed.
    EXPECT_NE(ReadFile("log.txt").find(" 9:05:03 - ", 0), std::string::npos);
    EXPECT_EQ(ReadFile("log.txt").substr(ReadFile("log.txt").size() - 4), "user") << Readable(ReadFile("log.txt"));
    EXPECT_FALSE(IniValue("AVERAGE", "BuLog").has_value());
}

TEST(RemoveAllTextTest, DeletesEveryOccurrence) {
    const struct {
        const char* text;
        const char* piece;
        const char* expected;
    } rows[] = {
        {"24年 05月", "月", "24年 05"},
        {"24年 05", "年 ", "2405"},
        {"aaaa", "aa", ""},
        {"abcabc", "b", "acac"},
        {"xyz", "q", "xyz"},
        {"", "a", ""},
        {"aXbXXc", "X", "abc"},
    };
    for (const auto& r : rows) {
        char text[64];
        std::snprintf(text, sizeof text, "%s", r.text);
        RemoveAllText(text, r.piece);
        EXPECT_STREQ(text, r.expected) << r.text;
    }
}

TEST(ArchiveEntryTest, NamesBecomeEntriesAndOnlyMonthNamesCount) {
    const struct {
        const char* name;
        const char* entry;
    } rows[] = {
        {"log_2405.txt", "24年 05月"}, {"avr_0712.txt", "07年 12月"}, {"LOG_2405.TXT", "24年 05月"},
        {"log_2405.txt.bak", ""},      {"log_240.txt", ""},           {"log_2405 - copy.txt", ""},
        {"log_24\x82\xa0.txt", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(ArchiveEntryOf(r.name), r.entry) << r.name;
    EXPECT_EQ(ViewerFileOf(LogSide, "24年 05月"), "log_2405.txt");
    EXPECT_EQ(ViewerFileOf(ReportSide, "24年 05月"), "avr_2405.txt");
    EXPECT_EQ(ViewerFileOf(ReportSide, "現在"), "average.txt");
    EXPECT_EQ(ViewerFileOf(LogSide, ""), "");
}

}  // namespace
