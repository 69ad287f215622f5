// Pop-ups on the simulated desktop: the built-in controls (edit, combo box, check box), owners, enabling, capture, cursors and paintings.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/host/desktop_internal.h"
#include "platform/host/desktop_view.h"

namespace hostdesk {

namespace {

constexpr uint32_t kCbGetCount = 0x0146, kCbGetCurSel = 0x0147, kCbGetLbText = 0x0148, kCbGetLbTextLen = 0x0149,
                   kCbInsertString = 0x014A, kCbSetCurSel = 0x014E, kCbResetContent = 0x014B, kBmGetCheck = 0x00F0, kBmSetCheck = 0x00F1,
                   kEmSetLimitText = 0x00C5, kEmGetFirstVisibleLine = 0x00CE, kWmVScroll = 0x0115,
                   kWmSetText = 0x000C;
constexpr intptr_t kCbErr = -1;
constexpr uintptr_t kSbBottom = 7, kSbTop = 6;
// The frame of a window with a caption: borders of 4 and a caption of 19 pixels.
constexpr int kBorder = 4, kCaption = 19;
// Lines an edit control shows at once, for its scroll position.
constexpr int kVisibleLines = 20;

int g_capture = 0;
int g_cursor = 0;
int g_focus = 0;
std::map<int, HostDrawingView> g_paintings;

int LineCount(const std::string& text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

bool Framed(const Window& w) { return w.parent == 0 && (w.style & 0x00C00000u) != 0; }

}  // namespace

bool IsControlClass(const std::string& cls) { return cls == "EDIT" || cls == "COMBOBOX" || cls == "BUTTON"; }

intptr_t ControlMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    if (!w || !IsControlClass(w->cls)) return 0;
    const int count = static_cast<int>(w->items.size());
    switch (message) {
        case kCbInsertString: {
            int at = static_cast<int>(static_cast<intptr_t>(wParam));
            if (at == -1) at = count;
            if (at < 0 || at > count) return kCbErr;
            w->items.insert(w->items.begin() + at, lParam ? reinterpret_cast<const char*>(lParam) : "");
            if (w->selected >= at) ++w->selected;
            return at;
        }
        case kCbGetCount: return count;
        case kCbResetContent:
            w->items.clear();
            w->selected = -1;
            return 0;
        case kCbGetCurSel: return w->selected;
        case kCbSetCurSel: {
            int at = static_cast<int>(static_cast<intptr_t>(wParam));
            // Past the list: no selection, as Windows does it.
            w->selected = (at >= 0 && at < count) ? at : -1;
            return w->selected == at ? at : kCbErr;
        }
        case kCbGetLbTextLen: {
            int at = static_cast<int>(wParam);
            return (at >= 0 && at < count) ? static_cast<intptr_t>(w->items[at].size()) : kCbErr;
        }
        case kCbGetLbText: {
            int at = static_cast<int>(wParam);
            if (at < 0 || at >= count) return kCbErr;
            std::memcpy(reinterpret_cast<char*>(lParam), w->items[at].c_str(), w->items[at].size() + 1);
            return static_cast<intptr_t>(w->items[at].size());
        }
        case kBmSetCheck: w->check = static_cast<int>(wParam); return 0;
        case kBmGetCheck: return w->check;
        case kEmSetLimitText: w->textLimit = wParam == 0 ? static_cast<size_t>(0x7FFFFFFE) : wParam; return 0;
        case kEmGetFirstVisibleLine: return w->firstVisibleLine;
        case kWmVScroll:
            if ((wParam & 0xFFFF) == kSbBottom) w->firstVisibleLine = std::max(0, LineCount(w->text) - kVisibleLines);
            if ((wParam & 0xFFFF) == kSbTop) w->firstVisibleLine = 0;
            return 0;
        case kWmSetText:
            w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            return 1;
        default: return 0;
    }
}

}  // namespace hostdesk

using namespace hostdesk;

bool OsPumpDialogMessage(WindowHandle dialog, intptr_t* quitCode) {
    (void)dialog;  // keyboard navigation has no part on the simulated desktop
    // The same queue and steps as the main loop: a session's end or a wake-up
    // that comes while a dialog is open is not lost.
    const QueuedMessage m = WaitForMessage();
    if (m.quit) {
        *quitCode = static_cast<intptr_t>(m.wParam);
        return false;
    }
    DispatchQueued(m);
    return true;
}

void OsSetWindowProc(WindowHandle window, WindowProc proc) {
    std::lock_guard g(g_lock);
    if (Window* w = FindWindowRecord(window)) w->proc = proc;
}

bool OsIsWindow(WindowHandle window) {
    std::lock_guard g(g_lock);
    return FindWindowRecord(window) != nullptr;
}

WindowHandle OsGetOwner(WindowHandle window) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    return w ? HandleOf<WindowHandle>(w->owner) : nullptr;
}

bool OsEnableWindow(WindowHandle window, bool enable) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    if (!w) return false;
    bool wasDisabled = w->disabled;
    w->disabled = !enable;
    return wasDisabled;
}

bool OsIsWindowEnabled(WindowHandle window) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    return w && !w->disabled;
}

bool OsGetClientRect(WindowHandle window, OsRect* out) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    if (!w) return false;
    int cw = w->w, ch = w->h;
    if (Framed(*w)) {
        cw -= 2 * kBorder;
        ch -= 2 * kBorder + kCaption;
    }
    *out = {0, 0, std::max(0, cw), std::max(0, ch)};
    return true;
}

bool OsScreenToClient(WindowHandle window, int32_t* x, int32_t* y) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    if (!w) return false;
    *x -= w->x + (Framed(*w) ? kBorder : 0);
    *y -= w->y + (Framed(*w) ? kBorder + kCaption : 0);
    return true;
}

void OsSetCapture(WindowHandle window) {
    std::lock_guard g(g_lock);
    g_capture = IdOf(window);
}

void OsSetSystemCursor(int cursorId) {
    std::lock_guard g(g_lock);
    g_cursor = cursorId;
}

size_t OsGetDlgItemText(WindowHandle window, int id, char* out, size_t cap) {
    if (cap == 0) return 0;
    WindowHandle item = OsGetDlgItem(window, id);
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(item);
    std::string text;
    if (w) text = w->cls == "COMBOBOX" ? (w->selected >= 0 ? w->items[w->selected] : std::string()) : w->text;
    size_t n = std::min(text.size(), cap - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return n;
}

void OsSetFocus(WindowHandle window) {
    std::lock_guard g(g_lock);
    g_focus = FindWindowRecord(window) ? IdOf(window) : 0;
}

// One screen on the simulated desktop: every window stands on it.
bool OsGetWorkAreaOf(WindowHandle window, OsRect* out) {
    (void)window;
    *out = HostWorkArea();
    return true;
}

void OsRepaint(WindowHandle window) { CallProc(IdOf(window), 0x000F, 0, 0); }

void OsPaintDrawing(WindowHandle window, const OsDrawing& d) {
    HostDrawingView v;
    v.background = d.background;
    v.textColour = d.textColour;
    v.font = d.font;
    v.rects.assign(d.rects, d.rects + d.rectCount);
    for (size_t i = 0; i < d.textCount; ++i) v.texts.push_back({d.texts[i].x, d.texts[i].y, d.texts[i].text});
    std::lock_guard g(g_lock);
    g_paintings[IdOf(window)] = std::move(v);
}

// The releases of capture and the other calls of the status window live in shell_ui.cpp; these are the viewer's.
WindowHandle HostCaptureWindow() {
    std::lock_guard g(g_lock);
    return HandleOf<WindowHandle>(g_capture);
}

WindowHandle HostFocusWindow() {
    std::lock_guard g(g_lock);
    return FindWindowRecord(HandleOf<WindowHandle>(g_focus)) ? HandleOf<WindowHandle>(g_focus) : nullptr;
}

int HostCurrentCursor() {
    std::lock_guard g(g_lock);
    return g_cursor;
}

HostDrawingView HostLastPainting(WindowHandle window) {
    std::lock_guard g(g_lock);
    auto it = g_paintings.find(IdOf(window));
    return it == g_paintings.end() ? HostDrawingView{} : it->second;
}

std::vector<std::string> HostComboItems(WindowHandle control, int* selected) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(control);
    if (selected) *selected = w ? w->selected : -1;
    return w ? w->items : std::vector<std::string>{};
}

int HostEditFirstVisibleLine(WindowHandle control) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(control);
    return w ? w->firstVisibleLine : 0;
}

void HostReleaseCaptureRecord() {
    std::lock_guard g(g_lock);
    g_capture = 0;
}

void HostForgetViewerState() {
    std::lock_guard g(g_lock);
    g_capture = 0;
    g_cursor = 0;
    g_focus = 0;
    g_paintings.clear();
}
