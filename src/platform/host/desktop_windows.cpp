// Windows and messages on the simulated desktop: classes, window records, their controls, fonts, brushes and menus.
#include "platform/host/desktop_internal.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/host/host_files.h"

namespace hostdesk {

std::map<int, Window> g_windows;
std::vector<int> g_topOrder;
int g_nextId = 1;
std::map<std::string, OsWindowClass> g_classes;
std::deque<QueuedMessage> g_queue;
std::map<int, std::vector<MenuItem>> g_menus;
std::map<int, FontSpec> g_fonts;
std::map<int, uint32_t> g_brushColours;

Window* FindWindowRecord(WindowHandle handle) {
    auto it = g_windows.find(IdOf(handle));
    return it == g_windows.end() ? nullptr : &it->second;
}

void Post(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard g(g_lock);
    g_queue.push_back({window, message, wParam, lParam, false});
}

intptr_t CallProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WindowProc proc = nullptr;
    {
        std::lock_guard g(g_lock);
        auto it = g_windows.find(window);
        if (it == g_windows.end()) return 0;
        proc = it->second.proc;
    }
    WindowHandle handle = HandleOf<WindowHandle>(window);
    if (proc) return proc(handle, message, wParam, lParam);
    return OsDefWindowProc(handle, message, wParam, lParam);
}

namespace {

// WM_SIZE with the client size, as a window hears it after a change of size.
void SendClientSize(WindowHandle window) {
    OsRect client{};
    if (!OsGetClientRect(window, &client)) return;
    intptr_t size = static_cast<intptr_t>((uint32_t(uint16_t(client.bottom)) << 16) | uint16_t(client.right));
    CallProc(IdOf(window), 0x0005, 0, size);
}

HostWindowView ViewOf(int id, const Window& w) {
    HostWindowView v;
    v.exists = true;
    v.className = w.cls;
    v.title = w.title;
    v.text = w.text;
    v.style = w.style;
    v.exStyle = w.exStyle;
    v.x = w.x;
    v.y = w.y;
    v.w = w.w;
    v.h = w.h;
    v.visible = w.visible;
    v.topmost = w.topmost;
    v.controlId = w.controlId;
    v.font = w.font;
    v.handle = HandleOf<WindowHandle>(id);
    v.layered = w.layered && (w.exStyle & kWsExLayered) != 0;
    v.alpha = w.alpha;
    v.colourKey = w.colourKey;
    v.layeredFlags = w.layeredFlags;
    auto cls = g_classes.find(w.cls);
    if (cls != g_classes.end()) {
        auto brush = g_brushColours.find(IdOf(cls->second.background));
        if (brush != g_brushColours.end()) {
            v.hasBackground = true;
            v.backgroundColour = brush->second;
        }
    }
    return v;
}

}  // namespace

}  // namespace hostdesk

using namespace hostdesk;

void HostSendToMain(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    HostDeliver(HostFindWindow("NORMAL0").handle, message, wParam, lParam);
}

void HostDeliver(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!g_running || !window) return;
    Post(IdOf(window), message, wParam, lParam);
    ResumeProgram();
}

std::vector<HostWindowView> HostTopWindows() {
    std::lock_guard g(g_lock);
    std::vector<HostWindowView> out;
    for (int id : g_topOrder) {
        auto it = g_windows.find(id);
        if (it != g_windows.end()) out.push_back(ViewOf(id, it->second));
    }
    return out;
}

HostWindowView HostFindWindow(const std::string& className) {
    for (const HostWindowView& v : HostTopWindows())
        if (v.className == className) return v;
    return {};
}

std::vector<HostWindowView> HostChildren(WindowHandle window) {
    std::lock_guard g(g_lock);
    std::vector<HostWindowView> out;
    for (const auto& [id, w] : g_windows)
        if (w.parent == IdOf(window)) out.push_back(ViewOf(id, w));
    return out;
}

std::vector<std::string> HostMenuEntries(MenuHandle menu) {
    std::lock_guard g(g_lock);
    std::vector<std::string> out;
    auto it = g_menus.find(IdOf(menu));
    if (it == g_menus.end()) return out;
    for (const MenuItem& m : it->second) out.push_back(m.separator ? std::string("-") : m.text);
    return out;
}

FontSpec HostFontSpec(FontHandle font) {
    std::lock_guard g(g_lock);
    auto it = g_fonts.find(IdOf(font));
    return it == g_fonts.end() ? FontSpec{} : it->second;
}

bool OsGetFontSpec(FontHandle font, FontSpec* out) {
    std::lock_guard g(g_lock);
    auto it = g_fonts.find(IdOf(font));
    if (it == g_fonts.end()) return false;
    *out = it->second;
    return true;
}

bool HostFontAlive(FontHandle font) {
    std::lock_guard g(g_lock);
    return g_fonts.count(IdOf(font)) != 0;
}

std::vector<FontHandle> HostFontsAlive() {
    std::lock_guard g(g_lock);
    std::vector<FontHandle> out;
    for (const auto& [id, font] : g_fonts) out.push_back(HandleOf<FontHandle>(id));  // ids grow with each font
    return out;
}

bool OsRegisterClass(const OsWindowClass& cls) {
    std::lock_guard g(g_lock);
    if (!cls.name || g_classes.count(cls.name)) return false;
    g_classes[cls.name] = cls;
    return true;
}

WindowHandle OsCreateWindow(uint32_t exStyle, const char* className, const char* title, uint32_t style, int32_t x,
                            int32_t y, int32_t w, int32_t h, WindowHandle parent, uintptr_t idOrMenu) {
    int id;
    {
        std::lock_guard g(g_lock);
        std::string cls = className ? className : "";
        Window win;
        if (cls == "STATIC" || IsControlClass(cls)) {
            win.proc = nullptr;
        } else {
            auto it = g_classes.find(cls);
            if (it == g_classes.end()) return nullptr;
            win.proc = it->second.proc;
        }
        win.cls = cls;
        win.title = title ? title : "";
        if (cls == "STATIC") win.text = win.title;
        win.style = style;
        win.exStyle = exStyle;
        win.x = x == static_cast<int32_t>(0x80000000u) ? 0 : x;
        win.y = y == static_cast<int32_t>(0x80000000u) ? 0 : y;
        win.w = w;
        win.h = h;
        win.visible = (style & 0x10000000u) != 0;
        // Without WS_CHILD the "parent" is an owner, and the window is top-level.
        bool child = parent && (style & 0x40000000u);
        if (child) {
            win.parent = IdOf(parent);
            win.controlId = static_cast<int>(idOrMenu);
        } else {
            win.owner = IdOf(parent);
        }
        id = g_nextId++;
        g_windows[id] = win;
        if (!child) g_topOrder.push_back(id);
    }
    WindowHandle handle = HandleOf<WindowHandle>(id);
    if (CallProc(id, kWmCreate, 0, 0) == -1) {
        OsDestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

bool OsDestroyWindow(WindowHandle window) {
    int id = IdOf(window);
    {
        std::lock_guard g(g_lock);
        if (!g_windows.count(id)) return false;
    }
    CallProc(id, kWmDestroy, 0, 0);
    std::lock_guard g(g_lock);
    // Children and owned windows go with their window.
    std::vector<int> gone;
    for (const auto& [wid, w] : g_windows)
        if (w.parent == id || w.owner == id) gone.push_back(wid);
    for (int wid : gone) {
        g_windows.erase(wid);
        std::erase(g_topOrder, wid);
    }
    g_windows.erase(id);
    std::erase(g_topOrder, id);
    std::erase_if(g_timers, [id](const Timer& t) { return t.window == id; });
    return true;
}

bool OsShowWindow(WindowHandle window, int command) {
    bool was;
    {
        std::lock_guard g(g_lock);
        Window* w = FindWindowRecord(window);
        if (!w) return false;
        was = w->visible;
        w->visible = command != 0;
        if (command != 3 || w->parent) return was;
        // Maximized: the window fills the work area, and is told its new client size.
        OsRect area = HostWorkArea();
        w->x = area.left;
        w->y = area.top;
        w->w = area.right - area.left;
        w->h = area.bottom - area.top;
    }
    SendClientSize(window);
    return was;
}

bool OsIsWindowVisible(WindowHandle window) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    return w && w->visible;
}

static bool PlaceWindow(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y, int32_t w, int32_t h,
                        uint32_t flags);

bool OsSetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y, int32_t w, int32_t h,
                    uint32_t flags) {
    bool resized = false;
    {
        std::lock_guard g(g_lock);
        Window* win = FindWindowRecord(window);
        resized = win && !(flags & 0x1) && !win->parent && (win->w != w || win->h != h);
    }
    bool done = PlaceWindow(window, insertAfter, x, y, w, h, flags);
    if (resized) SendClientSize(window);
    return done;
}

static bool PlaceWindow(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y, int32_t w, int32_t h,
                 uint32_t flags) {
    std::lock_guard g(g_lock);
    Window* win = FindWindowRecord(window);
    if (!win) return false;
    constexpr uint32_t kNoSize = 0x1, kNoMove = 0x2, kNoZOrder = 0x4;
    if (!(flags & kNoMove)) {
        win->x = x;
        win->y = y;
    }
    if (!(flags & kNoSize)) {
        win->w = w;
        win->h = h;
    }
    if (!(flags & kNoZOrder)) {
        intptr_t after = reinterpret_cast<intptr_t>(insertAfter);
        if (after == -1) win->topmost = true;
        else if (after == -2) win->topmost = false;
    }
    return true;
}

bool OsGetWindowRect(WindowHandle window, OsRect* out) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    if (!w) return false;
    *out = {w->x, w->y, w->x + w->w, w->y + w->h};
    return true;
}

WindowHandle OsGetDlgItem(WindowHandle window, int id) {
    std::lock_guard g(g_lock);
    for (const auto& [wid, w] : g_windows)
        if (w.parent == IdOf(window) && w.controlId == id) return HandleOf<WindowHandle>(wid);
    return nullptr;
}

bool OsSetDlgItemText(WindowHandle window, int id, const char* text) {
    // The control found and its text set under one hold of the lock: the status text is set every second.
    std::lock_guard g(g_lock);
    Window* w = nullptr;
    for (auto& [wid, child] : g_windows) {
        if (child.parent == IdOf(window) && child.controlId == id) {
            w = &child;
            break;
        }
    }
    if (!w) return false;
    w->text = text ? text : "";
    // An edit control takes no more than its limit (older Windows cut there), and a new text shows its top.
    if (w->cls == "EDIT") {
        if (w->text.size() > w->textLimit) w->text.resize(w->textLimit);
        w->firstVisibleLine = 0;
    }
    return true;
}

intptr_t OsSendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return CallProc(IdOf(window), message, wParam, lParam);
}

bool OsPostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard g(g_lock);
    if (!g_windows.count(IdOf(window))) return false;
    g_queue.push_back({IdOf(window), message, wParam, lParam, false});
    return true;
}

intptr_t OsDefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case kWmClose:
            OsDestroyWindow(window);
            return 0;
        case kWmSetFont: {
            std::lock_guard g(g_lock);
            if (Window* w = FindWindowRecord(window)) w->font = reinterpret_cast<FontHandle>(wParam);
            return 0;
        }
        case kWmNcLButtonDown:
            HostRecordEffect("drag", {std::to_string(wParam)});
            return 0;
        case 0x0011:  // WM_QUERYENDSESSION: the session may end
            return 1;
        default:
            return ControlMessage(window, message, wParam, lParam);
    }
}

FontHandle OsCreateFont(const FontSpec& font) {
    std::lock_guard g(g_lock);
    int id = g_nextId++;
    g_fonts[id] = font;
    return HandleOf<FontHandle>(id);
}

BrushHandle OsCreateSolidBrush(uint32_t colour) {
    std::lock_guard g(g_lock);
    int id = g_nextId++;
    g_brushColours[id] = colour;
    return HandleOf<BrushHandle>(id);
}

uint32_t OsGetSysColor(int index) { return index == 15 ? 0xF0F0F0u : 0u; }

void OsDeleteFont(FontHandle font) {
    std::lock_guard g(g_lock);
    g_fonts.erase(IdOf(font));
}

void OsDeleteBrush(BrushHandle brush) {
    std::lock_guard g(g_lock);
    g_brushColours.erase(IdOf(brush));
}

IconHandle OsLoadProgramIcon(int resourceId, int cx, int cy) {
    (void)cx;
    (void)cy;
    return HandleOf<IconHandle>(100000 + resourceId);
}

IconHandle OsLoadSystemIcon(int id) { return HandleOf<IconHandle>(200000 + id); }

int OsGetSystemMetrics(int index) {
    int width = 0, height = 0;
    HostScreenSize(&width, &height);
    switch (index) {
        case 0: return width;   // SM_CXSCREEN
        case 1: return height;  // SM_CYSCREEN
        case 49:
        case 50: return 16;     // SM_CXSMICON, SM_CYSMICON
        default: return 0;
    }
}

void OsSetClassSmallIcon(WindowHandle window, IconHandle icon) {
    (void)window;
    (void)icon;
}

int32_t OsGetWindowLong(WindowHandle window, int index) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    if (!w || index != kGwlExStyle) return 0;
    return static_cast<int32_t>(w->exStyle);
}

int32_t OsSetWindowLong(WindowHandle window, int index, int32_t value) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    if (!w || index != kGwlExStyle) return 0;
    int32_t old = static_cast<int32_t>(w->exStyle);
    w->exStyle = static_cast<uint32_t>(value);
    return old;
}

bool OsSetLayeredWindowAttributes(WindowHandle window, uint32_t colourKey, uint8_t alpha, uint32_t flags) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    if (!w || !(w->exStyle & kWsExLayered)) return false;  // as on Windows: only a layered window takes them
    w->layered = true;
    w->colourKey = colourKey;
    w->alpha = alpha;
    w->layeredFlags = flags;
    return true;
}

void OsSetClassBackground(WindowHandle window, BrushHandle brush) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    if (!w) return;
    auto cls = g_classes.find(w->cls);
    if (cls != g_classes.end()) cls->second.background = brush;
}

MenuHandle OsCreatePopupMenu() {
    std::lock_guard g(g_lock);
    int id = g_nextId++;
    g_menus[id];
    return HandleOf<MenuHandle>(id);
}

bool OsInsertMenuItem(MenuHandle menu, uint32_t position, uint32_t commandId, const char* text) {
    std::lock_guard g(g_lock);
    auto it = g_menus.find(IdOf(menu));
    if (it == g_menus.end()) return false;
    auto& items = it->second;
    size_t pos = std::min<size_t>(position, items.size());
    items.insert(items.begin() + pos, MenuItem{commandId, text ? text : "", text == nullptr});
    return true;
}

bool OsDeleteMenu(MenuHandle menu, uint32_t item, bool byPosition) {
    std::lock_guard g(g_lock);
    auto it = g_menus.find(IdOf(menu));
    if (it == g_menus.end()) return false;
    auto& items = it->second;
    if (byPosition) {
        if (item >= items.size()) return false;
        items.erase(items.begin() + item);
        return true;
    }
    for (auto i = items.begin(); i != items.end(); ++i) {
        if (!i->separator && i->command == item) {
            items.erase(i);
            return true;
        }
    }
    return false;
}

bool OsDestroyMenu(MenuHandle menu) {
    std::lock_guard g(g_lock);
    return g_menus.erase(IdOf(menu)) != 0;
}

intptr_t OsColourStatic(uintptr_t deviceContext, uint32_t textColour, uint32_t backgroundColour, BrushHandle brush) {
    (void)deviceContext;
    (void)textColour;
    (void)backgroundColour;
    return reinterpret_cast<intptr_t>(brush);
}

void OsRedrawWindow(WindowHandle window) {
    // The simulated window has no pixels of its own: what it shows is its records.
    (void)window;
}
