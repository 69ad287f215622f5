// The simulated desktop's screen, mouse pointer, pop-up menu and notification area.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/desktop.h"
#include "platform/host/desktop_view.h"

namespace {

constexpr int kTaskBarHeight = 40;
constexpr uint32_t kNimAdd = 0, kNimModify = 1, kNimDelete = 2;
constexpr uint32_t kNifMessage = 0x1, kNifIcon = 0x2, kNifTip = 0x4;

std::mutex g_uiLock;
int g_screenW = 1920, g_screenH = 1080;
int g_cursorX = 0, g_cursorY = 0;
bool g_refuseIcons = false;
int g_modifyCalls = 0;  // every NIM_MODIFY asked for, held icon or not

std::vector<OsNotifyIconData> g_icons;  // in the order they were added

OsNotifyIconData* FindIcon(WindowHandle window, uint32_t id) {
    for (OsNotifyIconData& i : g_icons)
        if (i.window == window && i.iconId == id) return &i;
    return nullptr;
}

// The tip as the shell reads it: up to its terminator, never past the field.
std::string TipOf(const OsNotifyIconData& d) { return std::string(d.tip, strnlen(d.tip, sizeof d.tip)); }

}  // namespace

void HostSetScreen(int width, int height) {
    std::lock_guard g(g_uiLock);
    g_screenW = width;
    g_screenH = height;
}

void HostResetScreen() {
    {
        std::lock_guard g(g_uiLock);
        g_screenW = 1920;
        g_screenH = 1080;
        g_cursorX = g_cursorY = 0;
        g_refuseIcons = false;
        g_modifyCalls = 0;
    }
    HostForgetTrayIcons();
    HostForgetMoreScreens();
}

OsRect HostWorkArea() {
    std::lock_guard g(g_uiLock);
    return {0, 0, g_screenW, g_screenH - kTaskBarHeight};
}

void HostSetCursor(int x, int y) {
    std::lock_guard g(g_uiLock);
    g_cursorX = x;
    g_cursorY = y;
}

void HostTrayIconPlace(int* x, int* y) {
    std::lock_guard g(g_uiLock);
    *x = g_screenW - 60;
    *y = g_screenH - kTaskBarHeight / 2;
}

void HostRefuseTrayIcons(bool refuse) {
    std::lock_guard g(g_uiLock);
    g_refuseIcons = refuse;
}

void HostForgetTrayIcons() {
    std::lock_guard g(g_uiLock);
    g_icons.clear();
}

HostTrayIconView HostTrayIcon() {
    std::lock_guard g(g_uiLock);
    HostTrayIconView v;
    if (g_icons.empty()) return v;
    const OsNotifyIconData& d = g_icons.front();
    v.exists = true;
    v.window = d.window;
    v.iconId = d.iconId;
    v.flags = d.flags;
    v.callbackMessage = d.callbackMessage;
    v.size = d.size;
    v.icon = d.icon;
    v.tip = TipOf(d);
    return v;
}

int HostTrayIconCount() {
    std::lock_guard g(g_uiLock);
    return static_cast<int>(g_icons.size());
}

int HostTrayModifyCalls() {
    std::lock_guard g(g_uiLock);
    return g_modifyCalls;
}

// ---- the platform interface, program side -----------------------------------------

bool OsGetWorkArea(OsRect* out) {
    *out = HostWorkArea();
    return true;
}

bool OsGetCursorPos(int32_t* x, int32_t* y) {
    std::lock_guard g(g_uiLock);
    *x = g_cursorX;
    *y = g_cursorY;
    return true;
}

void OsReleaseCapture() { HostReleaseCaptureRecord(); }

// The menu opens and closes again at once: the choice, if any, is the
// simulator's next command, which arrives as WM_COMMAND like a real one.
void OsTrackPopupMenu(MenuHandle menu, uint32_t flags, int32_t x, int32_t y, WindowHandle owner) {
    (void)owner;
    std::vector<std::string> fields{std::to_string(x), std::to_string(y), std::to_string(flags)};
    for (const std::string& e : HostMenuEntries(menu)) fields.push_back(e);
    HostRecordEffect("popup", fields);
}

bool OsNotifyIcon(uint32_t action, const OsNotifyIconData& data) {
    bool ok = false;
    std::string verb;
    {
        std::lock_guard g(g_uiLock);
        OsNotifyIconData* icon = FindIcon(data.window, data.iconId);
        switch (action) {
            case kNimAdd:
                verb = "add";
                if (!icon && !g_refuseIcons && (data.flags & kNifIcon) && data.icon) {
                    g_icons.push_back(data);
                    ok = true;
                }
                break;
            case kNimModify:
                verb = "modify";
                ++g_modifyCalls;
                if (icon) {
                    // Only what the flags name changes, as in the shell.
                    if (data.flags & kNifMessage) icon->callbackMessage = data.callbackMessage;
                    if (data.flags & kNifIcon) icon->icon = data.icon;
                    if (data.flags & kNifTip) std::memcpy(icon->tip, data.tip, sizeof data.tip);
                    ok = true;
                }
                break;
            case kNimDelete:
                verb = "delete";
                if (icon) {
                    g_icons.erase(g_icons.begin() + (icon - g_icons.data()));
                    ok = true;
                }
                break;
            default:
                verb = std::to_string(action);
                break;
        }
    }
    // An icon that comes or goes is an effect; a modify comes with every status
    // text change and a refused call changes nothing, so neither is worth a line.
    if (ok && action != kNimModify) HostRecordEffect("tray", {verb});
    return ok;
}

// ---- the screen's size and pixels, for GetSystemMetrics and the screen copy ----------

void HostScreenSize(int* width, int* height) {
    std::lock_guard g(g_uiLock);
    *width = g_screenW;
    *height = g_screenH;
}

uint32_t HostScreenPixel(int x, int y) {
    int width = 0, height = 0;
    HostScreenSize(&width, &height);
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint32_t blue = static_cast<uint32_t>(x) & 0xFF, green = static_cast<uint32_t>(y) & 0xFF,
                   red = static_cast<uint32_t>(x + y) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}
