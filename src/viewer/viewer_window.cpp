// The log viewer's window: its procedure, its controls, the layout of the two panes and the splitter between them.
#include "core/app_state.h"
#include "platform/winconst.h"
#include "settings/settings.h"
#include "viewer/chart.h"
#include "viewer/popup.h"
#include "viewer/viewer.h"
#include "viewer/viewer_export.h"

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

// The viewer's own state on the GUI thread: the dots per inch it is laid out
// for, and the fonts made for that DPI (the program's own are made for 96,
// and serve as they are there). Kept from one opening to the next.
int g_dpi = 96;
FontHandle g_smallFont = nullptr, g_textFont = nullptr;
FontHandle g_madeFrom[2] = {};  // the program's fonts the copies were made from

int S(int v) { return ScaleToDpi(v, g_dpi); }

// A copy of the font for dpi; null when the font cannot be told.
FontHandle ScaledFont(FontHandle font, int dpi) {
    FontSpec scaled{};
    if (font == nullptr || !OsGetFontSpec(font, &scaled)) return nullptr;
    scaled.height = ScaleToDpi(scaled.height, dpi);
    scaled.width = ScaleToDpi(scaled.width, dpi);
    return OsCreateFont(scaled);
}

FontHandle TextFont() { return g_textFont ? g_textFont : AppState.ViewerTextFont; }

int32_t Low16(intptr_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }
int32_t High16(intptr_t v) { return static_cast<int16_t>(static_cast<uint16_t>((v >> 16) & 0xFFFF)); }

WindowHandle Item(int id) { return OsGetDlgItem(AppState.ViewerWindow, id); }

// The fonts for dpi in place of the old ones; the controls take them, and the old go when none uses them.
void UseFontsFor(int dpi) {
    FontHandle oldSmall = g_smallFont, oldText = g_textFont;
    g_smallFont = dpi == 96 ? nullptr : ScaledFont(AppState.ViewerControlFont, dpi);
    g_textFont = dpi == 96 ? nullptr : ScaledFont(AppState.ViewerTextFont, dpi);
    g_dpi = dpi;
    g_madeFrom[0] = AppState.ViewerControlFont;
    g_madeFrom[1] = AppState.ViewerTextFont;
    if (Item(kLogListId) != nullptr) {
        for (const ControlRow& c : kControls)
            if (c.id != kLogPaneId && c.id != kReportPaneId)
                OsSendMessage(Item(c.id), WM_SETFONT, reinterpret_cast<uintptr_t>(ViewerSmallFont()), 0);
        for (int pane : {kLogPaneId, kReportPaneId})
            OsSendMessage(Item(pane), WM_SETFONT, reinterpret_cast<uintptr_t>(TextFont()), 1);
        PlaceChartBox();
    }
    if (oldSmall) OsDeleteFont(oldSmall);
    if (oldText) OsDeleteFont(oldText);
}

// The top row where it stands at the viewer's DPI (the panes follow in LayoutViewer).
void PlaceTopRow() {
    for (const ControlRow& c : kControls)
        if (c.id != kLogPaneId && c.id != kReportPaneId)
            OsSetWindowPos(Item(c.id), nullptr, S(c.x), S(c.y), S(c.w), S(c.h), SWP_NOZORDER);
}

void OnInitDialog(WindowHandle window) {
    AppState.ViewerWindow = window;
    // The last viewer made its fonts for its DPI: kept when this one stands at the same.
    const int dpi = OsWindowDpi(window);
    if (dpi != g_dpi || g_madeFrom[0] != AppState.ViewerControlFont || g_madeFrom[1] != AppState.ViewerTextFont)
        UseFontsFor(dpi);
    for (const ControlRow& c : kControls) {
        WindowHandle control = OsCreateWindow(c.exStyle, c.cls, c.text, c.style, S(c.x), S(c.y), S(c.w), S(c.h),
                                              window, static_cast<uintptr_t>(c.id));
        OsSendMessage(control, WM_SETFONT, reinterpret_cast<uintptr_t>(ViewerSmallFont()), 0);
    }
    MakeChartPanel(window);
    MakeExportControls(window);
    InitViewer();
}

// Moved to a screen of another DPI (or its scale changed): fonts and places for the new one, in the rectangle Windows suggests.
void OnDpiChanged(WindowHandle window, uintptr_t wParam, intptr_t lParam) {
    const int dpi = static_cast<int>((wParam >> 16) & 0xFFFF);
    if (dpi <= 0 || dpi == g_dpi) return;
    UseFontsFor(dpi);
    PlaceTopRow();
    PlaceExportControls();
    if (const OsRect* r = reinterpret_cast<const OsRect*>(lParam))
        OsSetWindowPos(window, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top, SWP_NOZORDER);
    OsRect client{};
    OsGetClientRect(window, &client);
    LayoutViewer(client.right - client.left, client.bottom - client.top);
    RefreshChart();
}

void OnCommand(uintptr_t wParam) {
    const int id = static_cast<int>(wParam & 0xFFFF);
    const uint32_t note = static_cast<uint32_t>((wParam >> 16) & 0xFFFF);
    if (id == kLogListId && note == CBN_SELCHANGE) LoadViewerFile(LogSide, false);
    if (id == kReportListId && note == CBN_SELCHANGE) LoadViewerFile(ReportSide, false);
    if (id == kChartBoxId && note == BN_CLICKED)
        ShowChartPanel(OsSendMessage(Item(kChartBoxId), BM_GETCHECK, 0, 0) != 0);
    if (id == kCsvButtonId && note == BN_CLICKED) SaveShownMonthCsv();
    if (id == kFolderButtonId && note == BN_CLICKED) PickViewerFolder();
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
        case WM_DPICHANGED: OnDpiChanged(window, wParam, lParam); return 0;
        case WM_CLOSE: ClosePopup(window, 0); return 0;
        case WM_KEYDOWN:
            // Esc closes as Alt+F4 does; the dialog loop turns an Esc in a control into IDCANCEL below.
            if (wParam != static_cast<uintptr_t>(VK_ESCAPE)) return OsDefWindowProc(window, message, wParam, lParam);
            ClosePopup(window, 0);
            return 0;
        case WM_DESTROY:
            SaveViewerSettings();
            ForgetViewerFolder();
            ForgetViewerFiles();
            return 0;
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
        OsSendMessage(Item(pane), WM_SETFONT, reinterpret_cast<uintptr_t>(TextFont()), 1);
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

int ViewerScaled(int pixelsAt96) { return S(pixelsAt96); }
FontHandle ViewerSmallFont() { return g_smallFont ? g_smallFont : AppState.ViewerControlFont; }

void LayoutViewer(int32_t width, int32_t height) {
    int32_t split = AppState.ViewerSplit;
    const int32_t edge = S(30), gap = S(5), top = S(35);
    if (split < edge) split = edge;
    if (split > width - edge) split = width - edge;  // below 60 wide this wins, and the boundary may lie below 30
    if (split < INT16_MIN) split = INT16_MIN;
    AppState.ViewerSplit = static_cast<int16_t>(split);
    // A pane is never given a negative size, however narrow the window.
    auto size = [](int32_t v) { return v < 0 ? 0 : v; };
    // The log pane keeps its place, unless the DPI moved it.
    OsSetWindowPos(Item(kLogPaneId), nullptr, gap, top, size(split - gap), size(height - top - gap), SWP_NOZORDER);
    for (int right : {kReportPaneId, kChartPanelId})
        OsSetWindowPos(Item(right), nullptr, split + gap, top, size(width - split - 2 * gap), size(height - top - gap),
                       SWP_NOZORDER);
}

void TrackSplitterCursor() {
    int32_t x = 0, y = 0;
    OsGetCursorPos(&x, &y);
    OsScreenToClient(AppState.ViewerWindow, &x, &y);
    OsRect client{};
    OsGetClientRect(AppState.ViewerWindow, &client);
    const bool onZone = S(35) < y && y < client.bottom - S(10) && S(10) < x && x < client.right - S(10);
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
