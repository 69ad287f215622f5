// The win32 backend: the screens a rectangle stands on, a window's dots per inch and a font's cell.
#include "platform/win32/win.h"

namespace {

HWND Hw(WindowHandle w) { return reinterpret_cast<HWND>(w); }

}  // namespace

bool OsFindScreenOf(const OsRect& rect, bool* onAScreen, OsRect* nearestWork) {
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    *onAScreen = MonitorFromRect(&r, MONITOR_DEFAULTTONULL) != nullptr;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) return false;
    *nearestWork = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    return true;
}

int OsWindowDpi(WindowHandle window) {
    // GetDpiForWindow came with Windows 10: looked up, so older systems still start.
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto forWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (forWindow != nullptr && window != nullptr) {
        const UINT dpi = forWindow(Hw(window));
        if (dpi != 0) return static_cast<int>(dpi);
    }
    HDC dc = GetDC(nullptr);
    const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc != nullptr) ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

bool OsGetFontCell(FontHandle font, OsFontCell* out) {
    HDC dc = GetDC(nullptr);
    if (dc == nullptr) return false;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(font));
    TEXTMETRICA tm{};
    bool ok = GetTextMetricsA(dc, &tm) != 0;
    // A proportional face has no one width: the widest of what the status
    // texts hold, a digit, a slash, a blank or half of a kanji, stands for all.
    static const char* const samples[] = {"0", "/", " ", "(", "\x8e\x9e"};  // the last is 時
    LONG widest = tm.tmAveCharWidth;
    for (const char* s : samples) {
        SIZE size{};
        const int n = lstrlenA(s);
        if (!GetTextExtentPoint32A(dc, s, n, &size)) ok = false;
        const LONG perByte = (size.cx + n - 1) / n;
        if (perByte > widest) widest = perByte;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    if (!ok) return false;
    *out = {static_cast<int32_t>(widest), static_cast<int32_t>(tm.tmHeight)};
    return true;
}
