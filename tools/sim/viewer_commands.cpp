// The log viewer driven as a user drives it: list choices, check boxes, the splitter, the close box; and what it shows.
#include "sim/viewer_commands.h"

#include <ostream>

#include "core/app_state.h"
#include "platform/host/desktop.h"
#include "platform/host/desktop_view.h"
#include "platform/winconst.h"
#include "sim/sim.h"
#include "viewer/chart.h"
#include "viewer/app_chart.h"
#include "viewer/viewer.h"
#include "viewer/viewer_export.h"

namespace {

WindowHandle Child(int id) {
    WindowHandle viewer = OpenViewerWindow();
    return viewer ? OsGetDlgItem(viewer, id) : nullptr;
}

intptr_t At(int x, int y) { return static_cast<intptr_t>((uint32_t(uint16_t(y)) << 16) | uint16_t(x)); }

std::string Quote(const std::string& sjis) {
    return "\"" + SimEscape(sjis) + "\"";
}

// The first and last line of a pane's text (the last may be the running period's open line).
void FirstAndLast(const std::string& text, std::string* first, std::string* last) {
    size_t end = text.find("\r\n");
    *first = text.substr(0, end);
    size_t start = text.rfind("\r\n");
    *last = start == std::string::npos ? text : text.substr(start + 2);
}

}  // namespace

WindowHandle OpenViewerWindow() {
    for (const HostWindowView& w : HostTopWindows())
        if (w.handle == AppState.ViewerWindow && w.className == "NORMALDLG") return w.handle;
    return nullptr;
}

bool ViewerSelect(bool report, int n) {
    const int id = report ? kReportListId : kLogListId;
    WindowHandle list = Child(id);
    if (!list) return false;
    int selected = -1;
    if (n < 0 || n >= static_cast<int>(ViewerListEntries(id, &selected).size())) return false;
    HostDeliver(list, CB_SETCURSEL, static_cast<uintptr_t>(n), 0);
    HostDeliver(OpenViewerWindow(), WM_COMMAND, static_cast<uintptr_t>(id) | (CBN_SELCHANGE << 16),
                reinterpret_cast<intptr_t>(list));
    return true;
}

bool ViewerCheck(int id, bool on) {
    WindowHandle box = Child(id);
    if (!box) return false;
    if ((OsSendMessage(box, BM_GETCHECK, 0, 0) != 0) == on) return true;
    HostDeliver(box, BM_SETCHECK, on ? 1 : 0, 0);  // an auto check box turns itself, then tells its parent
    HostDeliver(OpenViewerWindow(), WM_COMMAND, static_cast<uintptr_t>(id) | (BN_CLICKED << 16),
                reinterpret_cast<intptr_t>(box));
    return true;
}

bool ViewerSplitAt(int x) {
    WindowHandle viewer = OpenViewerWindow();
    if (!viewer) return false;
    int32_t ox = 0, oy = 0;
    OsScreenToClient(viewer, &ox, &oy);  // minus the client area's origin on the screen
    const int y = 100, from = AppState.ViewerSplit;
    HostSetCursor(from - ox, y - oy);
    HostDeliver(viewer, WM_SETCURSOR, reinterpret_cast<uintptr_t>(viewer), HTCLIENT | (WM_MOUSEMOVE << 16));
    HostDeliver(viewer, WM_LBUTTONDOWN, 1, At(from, y));
    HostSetCursor(x - ox, y - oy);
    HostDeliver(viewer, WM_LBUTTONUP, 0, At(x, y));
    return true;
}

bool ViewerPress(int id) {
    WindowHandle button = Child(id);
    if (!button) return false;
    HostDeliver(OpenViewerWindow(), WM_COMMAND, static_cast<uintptr_t>(id) | (BN_CLICKED << 16),
                reinterpret_cast<intptr_t>(button));
    return true;
}

bool ViewerClose() {
    WindowHandle viewer = OpenViewerWindow();
    if (!viewer) return false;
    HostDeliver(viewer, WM_CLOSE, 0, 0);
    return true;
}

std::vector<std::string> ViewerListEntries(int listId, int* selected) {
    return HostComboItems(Child(listId), selected);
}

std::string ViewerControlText(int id) {
    WindowHandle viewer = OpenViewerWindow();
    if (!viewer) return "";
    for (const HostWindowView& c : HostChildren(viewer))
        if (c.controlId == id) return c.text;
    return "";
}

void ShowViewer(std::ostream& out, const std::string& now) {
    WindowHandle viewer = OpenViewerWindow();
    if (!viewer) {
        out << now << " show viewer none\n";
        return;
    }
    const struct {
        const char* name;
        int list, pane;
    } sides[] = {{"log", kLogListId, kLogPaneId}, {"report", kReportListId, kReportPaneId}};
    for (const auto& s : sides) {
        int selected = -1;
        std::vector<std::string> entries = ViewerListEntries(s.list, &selected);
        out << now << " show viewer " << s.name << " list";
        for (size_t i = 0; i < entries.size(); ++i)
            out << " " << (static_cast<int>(i) == selected ? "*" : "") << Quote(entries[i]);
        std::string first, last;
        FirstAndLast(ViewerControlText(s.pane), &first, &last);
        out << "\n" << now << " show viewer " << s.name << " pane first " << Quote(first) << " last " << Quote(last)
            << "\n";
    }
    const bool graph = OsSendMessage(Child(kChartBoxId), BM_GETCHECK, 0, 0) != 0;
    out << now << " show viewer split " << AppState.ViewerSplit << " link "
        << (OsSendMessage(Child(kLinkBoxId), BM_GETCHECK, 0, 0) ? "on" : "off") << " graph " << (graph ? "on" : "off")
        << "\n";
    if (!ViewerFolder().empty()) out << now << " show viewer folder " << Quote(ViewerFolder()) << "\n";
    if (!graph) return;
    // The numbers behind the bars: seconds of each day with a figure, shares in tenths of a percent.
    const ChartModel& m = ShownChartModel();
    out << now << " show viewer chart days";
    for (int d = 0; d < kChartDays; ++d)
        if (m.days.known[d]) out << " " << d + 1 << ":" << m.days.seconds[d];
    out << "\n" << now << " show viewer chart hours";
    for (int s : SharesPerMille(m.hours)) out << " " << s;
    out << "\n" << now << " show viewer chart weekdays";
    for (int s : SharesPerMille(m.weekdays)) out << " " << s;
    // The periods cut by a kill ("異常") and by the clock ("時計"), and the days marked for them.
    out << "\n" << now << " show viewer chart cuts killed " << m.cuts.killed;
    for (int d = 0; d < kChartDays; ++d)
        if (m.cuts.killedDay[d]) out << " " << d + 1;
    out << " clock " << m.cuts.clockSet;
    for (int d = 0; d < kChartDays; ++d)
        if (m.cuts.clockDay[d]) out << " " << d + 1;
    out << "\n";
    // The programs of the month, longest first, when the month has a programs file.
    if (ShownApps().empty()) return;
    out << now << " show viewer chart apps";
    for (const AppUse& a : ShownApps()) out << " " << Quote(a.name) << ":" << a.seconds;
    out << "\n";
}

int ViewerCheckId(const std::string& name) {
    if (name == "link") return kLinkBoxId;
    return name == "graph" ? kChartBoxId : 0;
}
