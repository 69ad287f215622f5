// The win32 backend: work area, mouse, window attributes, the pop-up menu and the tray icon, as real calls.
#include <cstddef>

#include "platform/win32/win.h"

#include <shellapi.h>

namespace {

HWND Hw(WindowHandle w) { return reinterpret_cast<HWND>(w); }

// Our record goes to Shell_NotifyIconA unchanged: it must be NOTIFYICONDATAA
// up to and including guidItem, 504 bytes.
static_assert(sizeof(OsNotifyIconData) == 504);
static_assert(offsetof(OsNotifyIconData, tip) == offsetof(NOTIFYICONDATAA, szTip));
static_assert(offsetof(OsNotifyIconData, info) == offsetof(NOTIFYICONDATAA, szInfo));
static_assert(offsetof(OsNotifyIconData, infoTitle) == offsetof(NOTIFYICONDATAA, szInfoTitle));
static_assert(offsetof(OsNotifyIconData, guidItem) == offsetof(NOTIFYICONDATAA, guidItem));

}  // namespace

bool OsGetWorkArea(OsRect* out) {
    RECT r;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0)) return false;
    *out = {r.left, r.top, r.right, r.bottom};
    return true;
}

bool OsGetCursorPos(int32_t* x, int32_t* y) {
    POINT p;
    if (!GetCursorPos(&p)) return false;
    *x = p.x;
    *y = p.y;
    return true;
}

void OsReleaseCapture() { ReleaseCapture(); }

int32_t OsGetWindowLong(WindowHandle window, int index) { return GetWindowLongA(Hw(window), index); }
int32_t OsSetWindowLong(WindowHandle window, int index, int32_t value) {
    return SetWindowLongA(Hw(window), index, value);
}

bool OsSetLayeredWindowAttributes(WindowHandle window, uint32_t colourKey, uint8_t alpha, uint32_t flags) {
    return SetLayeredWindowAttributes(Hw(window), colourKey, alpha, flags) != 0;
}

void OsSetClassBackground(WindowHandle window, BrushHandle brush) {
    SetClassLongA(Hw(window), GCL_HBRBACKGROUND, static_cast<LONG>(reinterpret_cast<LONG_PTR>(brush)));
}

void OsTrackPopupMenu(MenuHandle menu, uint32_t flags, int32_t x, int32_t y, WindowHandle owner) {
    // Without the owner in the foreground a menu opened from the tray would not
    // close when the user clicks elsewhere; the null message lets it close at once
    // after a choice (the documented way for notification-area menus).
    SetForegroundWindow(Hw(owner));
    TrackPopupMenu(reinterpret_cast<HMENU>(menu), flags, x, y, 0, Hw(owner), nullptr);
    PostMessageA(Hw(owner), WM_NULL, 0, 0);
}

bool OsNotifyIcon(uint32_t action, const OsNotifyIconData& data) {
    auto* record = reinterpret_cast<NOTIFYICONDATAA*>(const_cast<OsNotifyIconData*>(&data));
    return Shell_NotifyIconA(action, record) != 0;
}
