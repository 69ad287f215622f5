// The win32 backend of the pop-ups and the log viewer: the modal loop's pump, owners, capture, cursors, texts and the chart's painting.
#include "platform/win32/win.h"

#include <cstring>

namespace {

HWND Hw(WindowHandle w) { return reinterpret_cast<HWND>(w); }
WindowHandle Wh(HWND h) { return reinterpret_cast<WindowHandle>(h); }

}  // namespace

bool OsPumpDialogMessage(WindowHandle dialog, intptr_t* quitCode) {
    MSG msg;
    BOOL r = GetMessageA(&msg, nullptr, 0, 0);
    if (r == 0 || r == -1) {
        *quitCode = r == 0 ? static_cast<intptr_t>(msg.wParam) : 0;
        return false;
    }
    if (!IsDialogMessageA(Hw(dialog), &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

void OsSetWindowProc(WindowHandle window, WindowProc proc) {
    WNDPROC thunk = ThunkOf(proc);
    if (thunk) SetWindowLongA(Hw(window), GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<LONG_PTR>(thunk)));
}

bool OsIsWindow(WindowHandle window) { return window && IsWindow(Hw(window)) != 0; }
WindowHandle OsGetOwner(WindowHandle window) { return Wh(GetWindow(Hw(window), GW_OWNER)); }
bool OsEnableWindow(WindowHandle window, bool enable) { return EnableWindow(Hw(window), enable) != 0; }
bool OsIsWindowEnabled(WindowHandle window) { return IsWindowEnabled(Hw(window)) != 0; }

bool OsGetClientRect(WindowHandle window, OsRect* out) {
    RECT r;
    if (!GetClientRect(Hw(window), &r)) return false;
    *out = {r.left, r.top, r.right, r.bottom};
    return true;
}

bool OsScreenToClient(WindowHandle window, int32_t* x, int32_t* y) {
    POINT p{*x, *y};
    if (!ScreenToClient(Hw(window), &p)) return false;
    *x = p.x;
    *y = p.y;
    return true;
}

void OsSetCapture(WindowHandle window) { SetCapture(Hw(window)); }

void OsSetSystemCursor(int cursorId) {
    HANDLE cursor = LoadImageA(nullptr, MAKEINTRESOURCEA(cursorId), IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE);
    SetCursor(static_cast<HCURSOR>(cursor));
}

size_t OsGetDlgItemText(WindowHandle window, int id, char* out, size_t cap) {
    if (cap == 0) return 0;
    out[0] = '\0';
    UINT n = GetDlgItemTextA(Hw(window), id, out, static_cast<int>(cap));
    out[n < cap ? n : cap - 1] = '\0';
    return n;
}

void OsRepaint(WindowHandle window) {
    InvalidateRect(Hw(window), nullptr, TRUE);
    UpdateWindow(Hw(window));
}

void OsSetFocus(WindowHandle window) { SetFocus(Hw(window)); }

bool OsGetWorkAreaOf(WindowHandle window, OsRect* out) {
    if (window == nullptr) return OsGetWorkArea(out);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(MonitorFromWindow(Hw(window), MONITOR_DEFAULTTONEAREST), &info)) return OsGetWorkArea(out);
    *out = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    return true;
}

void OsPaintDrawing(WindowHandle window, const OsDrawing& d) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Hw(window), &ps);
    RECT client;
    GetClientRect(Hw(window), &client);
    HBRUSH background = CreateSolidBrush(d.background);
    FillRect(dc, &client, background);
    DeleteObject(background);
    for (size_t i = 0; i < d.rectCount; ++i) {
        const OsRect& r = d.rects[i].rect;
        RECT rect{r.left, r.top, r.right, r.bottom};
        HBRUSH brush = CreateSolidBrush(d.rects[i].colour);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    HGDIOBJ oldFont = d.font ? SelectObject(dc, reinterpret_cast<HFONT>(d.font)) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, d.textColour);
    for (size_t i = 0; i < d.textCount; ++i)
        TextOutA(dc, d.texts[i].x, d.texts[i].y, d.texts[i].text, lstrlenA(d.texts[i].text));
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(Hw(window), &ps);
}

bool OsGetFontSpec(FontHandle font, FontSpec* out) {
    LOGFONTA lf{};
    if (font == nullptr || GetObjectA(reinterpret_cast<HGDIOBJ>(font), sizeof lf, &lf) != sizeof lf) return false;
    *out = {lf.lfHeight,   lf.lfWidth,     lf.lfEscapement,    lf.lfOrientation,  lf.lfWeight,
            lf.lfItalic,   lf.lfUnderline, lf.lfStrikeOut,     lf.lfCharSet,      lf.lfOutPrecision,
            lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily, {}};
    std::memcpy(out->faceName, lf.lfFaceName, sizeof out->faceName);
    out->faceName[sizeof out->faceName - 1] = '\0';
    return true;
}
