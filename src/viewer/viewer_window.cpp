// The log viewer's window: its procedure, its controls, the layout of the two panes and the splitter between them.
#include "core/app_state.h"
#include "platform/winconst.h"
#include "settings/settings.h"
#include "viewer/popup.h"
#include "viewer/viewer.h"

namespace {

struct ControlRow {
    int id;
    const char* cls;
    const char* text;
    uint32_t exStyle, style;
    int32_t x, y, w, h;
};

constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;
constexpr uint32_t kList = kChild | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr uint32_t kPane = kChild | WS_VSCROLL | WS_HSCROLL | ES_WANTRETURN | ES_MULTILINE;

// In the order they are made; the report pane alone scrolls sideways by itself.
constexpr ControlRow kControls[] = {
    {kLogListId, "COMBOBOX", "", 0, kList, 40, 5, 100, 300},
    {kReportListId, "COMBOBOX", "", 0, kList, 200, 5, 100, 300},
    {kReportPaneId, "EDIT", "", WS_EX_CLIENTEDGE, kPane | ES_AUTOHSCROLL, 405, 35, 395, 320},
    {kLogPaneId, "EDIT", "", WS_EX_CLIENTEDGE, kPane, 5, 35, 395, 320},
    {kLogLabelId, "STATIC", "ログ", 0, kChild, 5, 10, 32, 15},
    {kReportLabelId, "STATIC", "平均", 0, kChild, 165, 10, 32, 15},
    {kLinkBoxId, "BUTTON", "連動", 0, kChild | BS_AUTOCHECKBOX, 320, 10, 67, 15},
};

int32_t Low16(intptr_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }
int32_t High16(intptr_t v) { return static_cast<int16_t>(static_cast<uint16_t>((v >> 16) & 0xFFFF)); }

WindowHandle Item(int id) { return OsGetDlgItem(AppState.ViewerWindow, id); }

void OnInitDialog(WindowHandle window) {
    AppState.ViewerWindow = window;
    for (const ControlRow& c : kControls) {
        WindowHandle control = OsCreateWindow(c.exStyle, c.cls, c.text, c.style, c.x, c.y, c.w, c.h, window,
                                              static_cast<uintptr_t>(c.id));
        OsSendMessage(control, WM_SETFONT, reinterpret_cast<uintptr_t>(AppState.ViewerControlFont), 0);
    }
    MakeChartPanel(window);
    InitViewer();
}

void OnCommand(uintptr_t wParam) {
    const int id = static_cast<int>(wParam & 0xFFFF);
    const uint32_t note = static_cast<uint32_t>((wParam >> 16) & 0xFFFF);
    if (id == kLogListId && note == CBN_SELCHANGE) LoadViewerFile(LogSide, false);
    if (id == kReportListId && note == CBN_SELCHANGE) LoadViewerFile(ReportSide, false);
    if (id == kChartBoxId && note == BN_CLICKED)
        ShowChartPanel(OsSendMessage(Item(kChartBoxId), BM_GETCHECK, 0, 0) != 0);
}

}  // namespace

intptr_t ViewerWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_SETCURSOR:
            // Only over the viewer's own client area, between the controls.
            if (reinterpret_cast<WindowHandle>(wParam) != AppState.ViewerWindow || (lParam & 0xFFFF) != HTCLIENT)
                return OsDefWindowProc(window, message, wParam, lParam);
            TrackSplitterCursor();
            return 0;
        case WM_INITDIALOG: OnInitDialog(window); return 0;
        case WM_SIZE: LayoutViewer(Low16(lParam), High16(lParam)); return 0;
        case WM_CLOSE: ClosePopup(window, 0); return 0;
        case WM_KEYDOWN:
            // Esc closes as Alt+F4 does; the dialog loop turns an Esc in a control into IDCANCEL below.
            if (wParam != static_cast<uintptr_t>(VK_ESCAPE)) return OsDefWindowProc(window, message, wParam, lParam);
            ClosePopup(window, 0);
            return 0;
        case WM_DESTROY: SaveViewerSettings(); return 0;
        case WM_COMMAND:
            if ((wParam & 0xFFFF) == IDCANCEL) {
                ClosePopup(window, 0);
                return 0;
            }
            OnCommand(wParam);
            return OsDefWindowProc(window, message, wParam, lParam);
        case WM_LBUTTONDOWN: BeginSplitDrag(); return 0;
        case WM_LBUTTONUP: EndSplitDrag(Low16(lParam)); return 0;
        default: return OsDefWindowProc(window, message, wParam, lParam);
    }
}

void InitViewer() {
    WindowHandle viewer = AppState.ViewerWindow;
    OsShowWindow(viewer, SW_SHOWMAXIMIZED);
    for (int pane : {kLogPaneId, kReportPaneId}) {
        OsSendMessage(Item(pane), WM_SETFONT, reinterpret_cast<uintptr_t>(AppState.ViewerTextFont), 1);
        // A year of a heavy user's log is far more than an edit control takes by default.
        OsSendMessage(Item(pane), EM_SETLIMITTEXT, 0, 0);
    }
    FillFileList(viewer, kLogListId, "log_????.txt");
    FillFileList(viewer, kReportListId, "avr_????.txt");
    // The check box is still clear here, so neither side follows the other.
    LoadViewerFile(LogSide, false);
    LoadViewerFile(ReportSide, false);
    OsSendMessage(Item(kLinkBoxId), BM_SETCHECK, AppState.ViewerLinked, 0);
    OsSendMessage(Item(kChartBoxId), BM_SETCHECK, AppState.ViewerGraph ? 1 : 0, 0);
    ShowChartPanel(AppState.ViewerGraph != 0);
}

void LayoutViewer(int32_t width, int32_t height) {
    int32_t split = AppState.ViewerSplit;
    if (split < 30) split = 30;
    if (split > width - 30) split = width - 30;  // below 60 wide this wins, and the boundary may lie below 30
    if (split < INT16_MIN) split = INT16_MIN;
    AppState.ViewerSplit = static_cast<int16_t>(split);
    // A pane is never given a negative size, however narrow the window.
    auto size = [](int32_t v) { return v < 0 ? 0 : v; };
    OsSetWindowPos(Item(kLogPaneId), nullptr, 0, 0, size(split - 5), size(height - 40), SWP_NOMOVE | SWP_NOZORDER);
    for (int right : {kReportPaneId, kChartPanelId})
        OsSetWindowPos(Item(right), nullptr, split + 5, 35, size(width - split - 10), size(height - 40), SWP_NOZORDER);
}

void TrackSplitterCursor() {
    int32_t x = 0, y = 0;
    OsGetCursorPos(&x, &y);
    OsScreenToClient(AppState.ViewerWindow, &x, &y);
    OsRect client{};
    OsGetClientRect(AppState.ViewerWindow, &client);
    const bool onZone = 35 < y && y < client.bottom - 10 && 10 < x && x < client.right - 10;
    OsSetSystemCursor(onZone ? IDC_SIZEWE : IDC_ARROW);
    AppState.SplitDragState = onZone ? 1 : 0;
}

void BeginSplitDrag() {
    if (AppState.SplitDragState == 0) return;
    OsSetCapture(AppState.ViewerWindow);
    AppState.SplitDragState = 2;
}

void EndSplitDrag(int32_t x) {
    if (AppState.SplitDragState < 2) return;
    AppState.ViewerSplit = static_cast<int16_t>(x);
    OsRect client{};
    OsGetClientRect(AppState.ViewerWindow, &client);
    LayoutViewer(client.right - client.left, client.bottom - client.top);
    OsReleaseCapture();
    AppState.SplitDragState = 1;
}

void SaveViewerSettings() {
    AppState.ViewerLinked = static_cast<uint8_t>(OsSendMessage(Item(kLinkBoxId), BM_GETCHECK, 0, 0));
    AppState.ViewerGraph = OsSendMessage(Item(kChartBoxId), BM_GETCHECK, 0, 0) != 0 ? 1 : 0;
    // One crash-safe rewrite for all the viewer keeps, unless it closes inside someone else's commit.
    const bool own = !SettingsTransactionOpen();
    if (own) BeginSettingsTransaction();
    WriteSettingInt(AVERAGE, key::Splt, AppState.ViewerSplit);
    WriteSettingInt(AVERAGE, key::Rendo, AppState.ViewerLinked);
    WriteSettingInt(AVERAGE, key::Graph, AppState.ViewerGraph);
    // Nobody decides these again: if the file is held now, they wait for the next write.
    if (own) CommitSettingsTransaction(SettingsFailure::KeepForNextWrite);
}
