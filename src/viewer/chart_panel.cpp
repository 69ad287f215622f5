// The chart panel: a child window of the viewer that paints the charts of the log list's month and of the use buckets.
#include <cstring>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "log/archive.h"
#include "platform/winconst.h"
#include "viewer/app_chart.h"
#include "viewer/chart.h"
#include "viewer/viewer.h"
#include "viewer/viewer_export.h"

namespace {

ChartModel g_model;

WindowHandle Item(int id) { return OsGetDlgItem(AppState.ViewerWindow, id); }

void Paint(WindowHandle panel) {
    OsRect client{};
    OsGetClientRect(panel, &client);
    // Bars in the status window's text colour; one that equals its background would hide them.
    const uint32_t ink = AppState.TextColour != AppState.BackgroundColour ? AppState.TextColour
                                                                            : (~AppState.BackgroundColour & 0xFFFFFFu);
    ChartMetrics metrics;
    metrics.dpi = OsWindowDpi(panel);
    OsFontCell cell{};
    if (OsGetFontCell(ViewerSmallFont(), &cell) && cell.charWidth > 0 && cell.lineHeight > 0) {
        metrics.charWidth = cell.charWidth;
        metrics.lineHeight = cell.lineHeight;
    } else {  // the 12-pixel control font and its leading
        metrics.charWidth = ScaleToDpi(6, metrics.dpi);
        metrics.lineHeight = ScaleToDpi(14, metrics.dpi);
    }
    // Grid lines stand back: a quarter of the way from the background to the ink.
    metrics.grid = BlendColour(AppState.BackgroundColour, ink, 64);
    // The programs of the month, when it has any, take the right third.
    const int apps = AppChartWidth(ShownApps(), client.right);
    ChartPicture picture = DrawChart(g_model, client.right - apps, client.bottom, ink, ink, metrics);
    DrawAppChart(ShownApps(), client.right - apps, apps, client.bottom, ink, &picture);
    std::vector<OsDrawText> texts;
    for (size_t i = 0; i < picture.texts.size(); ++i)
        texts.push_back({picture.textPlaces[i].left, picture.textPlaces[i].top, picture.texts[i].c_str()});
    OsDrawing drawing{AppState.BackgroundColour, ink,          ViewerSmallFont(),         picture.rects.data(),
                      picture.rects.size(),      texts.data(), texts.size()};
    OsPaintDrawing(panel, drawing);
}

intptr_t ChartPanelProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_PAINT) {
        Paint(window);
        return 0;
    }
    return OsDefWindowProc(window, message, wParam, lParam);
}

}  // namespace

void MakeChartPanel(WindowHandle viewer) {
    // Registered once a run; a second registration is refused and changes nothing.
    OsRegisterClass({"VELLUMARCHART", ChartPanelProc, 0, nullptr, nullptr, AppState.BackgroundBrush});
    auto S = ViewerScaled;
    OsCreateWindow(0, "VELLUMARCHART", "", WS_CHILD, S(405), S(35), S(395), S(320), viewer, kChartPanelId);
    WindowHandle box = OsCreateWindow(0, "BUTTON", "グラフ", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, S(390), S(10),
                                      S(67), S(15), viewer, kChartBoxId);
    OsSendMessage(box, WM_SETFONT, reinterpret_cast<uintptr_t>(ViewerSmallFont()), 0);
}

void PlaceChartBox() {
    auto S = ViewerScaled;
    WindowHandle box = Item(kChartBoxId);
    if (box == nullptr) return;
    OsSetWindowPos(box, nullptr, S(390), S(10), S(67), S(15), SWP_NOZORDER);
    OsSendMessage(box, WM_SETFONT, reinterpret_cast<uintptr_t>(ViewerSmallFont()), 0);
}

void ShowChartPanel(bool on) {
    AppState.ViewerGraph = on ? 1 : 0;
    OsShowWindow(Item(kReportPaneId), on ? SW_HIDE : SW_SHOW);
    OsShowWindow(Item(kChartPanelId), on ? SW_SHOW : SW_HIDE);
    RefreshChart();
}

void RefreshChart(const std::string* shown) {
    WindowHandle panel = Item(kChartPanelId);
    if (!AppState.ViewerGraph || panel == nullptr) return;
    char text[261];
    OsGetDlgItemText(AppState.ViewerWindow, kLogListId, text, sizeof text);
    const std::string file = ViewerFileOf(LogSide, text);
    std::string read;
    const std::string path = file.empty() ? file : ViewerReadPath(file);
    if (shown == nullptr && !path.empty()) ReadWholeFile(path.c_str(), read);
    const std::string& log = shown != nullptr ? *shown : read;
    ReadChartOfLog(log.data(), log.size(), &g_model.days, &g_model.cuts);
    // Today's running total and the use buckets are our own PC's: another folder's chart goes without them.
    const bool own = ViewerFolder().empty();
    if (own && std::strcmp(text, "現在") == 0)
        AddRunningDay(&g_model.days, int64_t(AppState.TodayUsedSeconds) + AppState.ElapsedSeconds);
    if (own) {
        LoadUseBuckets(&g_model);
    } else {
        g_model.hours.assign(24, 0);
        g_model.weekdays.assign(7, 0);
    }
    const std::string appFile = AppFileOf(file);
    LoadShownApps(appFile.empty() ? appFile : ViewerReadPath(appFile));
    OsRepaint(panel);
}

const ChartModel& ShownChartModel() { return g_model; }
