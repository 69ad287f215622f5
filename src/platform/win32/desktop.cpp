// The win32 backend: windows, messages, timers, GDI, menus, message boxes and the process, as real calls.
#include "platform/win32/win.h"

#include <shellapi.h>

#include <cstring>

namespace {

HWND Hw(WindowHandle w) { return reinterpret_cast<HWND>(w); }
WindowHandle Wh(HWND h) { return reinterpret_cast<WindowHandle>(h); }

// Our window procedures use the plain calling convention; each registered
// class gets a thunk of its own that forwards to the procedure in its slot.
constexpr int kProcSlots = 8;
WindowProc g_procs[kProcSlots];
int g_procCount = 0;

template <int N>
LRESULT CALLBACK Thunk(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return g_procs[N](Wh(hwnd), message, wParam, lParam);
}

constexpr WNDPROC kThunks[kProcSlots] = {Thunk<0>, Thunk<1>, Thunk<2>, Thunk<3>,
                                         Thunk<4>, Thunk<5>, Thunk<6>, Thunk<7>};

}  // namespace

WNDPROC ThunkOf(WindowProc proc) {
    for (int i = 0; i < g_procCount; ++i)
        if (g_procs[i] == proc) return kThunks[i];
    if (g_procCount >= kProcSlots) return nullptr;
    g_procs[g_procCount] = proc;
    return kThunks[g_procCount++];
}

void OsGetLocalTime(SYSTEMTIME* out) {
    WinSystemTime_ t;
    GetLocalTime(&t);
    out->wYear = t.wYear;
    out->wMonth = t.wMonth;
    out->wDayOfWeek = t.wDayOfWeek;
    out->wDay = t.wDay;
    out->wHour = t.wHour;
    out->wMinute = t.wMinute;
    out->wSecond = t.wSecond;
    out->wMilliseconds = t.wMilliseconds;
}

uint32_t OsGetTickCount() { return GetTickCount(); }

const char* OsGetCommandLine() { return GetCommandLineA(); }

void OsGetModuleFileName(char* out, size_t cap) {
    if (cap == 0) return;
    DWORD n = GetModuleFileNameA(nullptr, out, static_cast<DWORD>(cap));
    out[n < cap ? n : cap - 1] = '\0';
}

MutexHandle OsCreateMutex(const char* name, bool* alreadyExists) {
    HANDLE h = CreateMutexA(nullptr, FALSE, name);
    *alreadyExists = GetLastError() == ERROR_ALREADY_EXISTS;
    return reinterpret_cast<MutexHandle>(h);
}

int16_t OsGetAsyncKeyState(int virtualKey) { return GetAsyncKeyState(virtualKey); }

bool OsGetUserName(char* out, size_t cap) {
    DWORD size = static_cast<DWORD>(cap);
    return GetUserNameA(out, &size) != 0;
}

bool OsIsDBCSLeadByte(uint8_t b) { return IsDBCSLeadByte(b) != 0; }

void OsExitProcess(uint32_t code) { ExitProcess(code); }

namespace {
DWORD WINAPI ThreadBody(LPVOID body) {
    reinterpret_cast<void (*)()>(body)();
    return 0;
}
}  // namespace

bool OsStartThread(void (*body)()) {
    HANDLE h = CreateThread(nullptr, 0, ThreadBody, reinterpret_cast<LPVOID>(body), 0, nullptr);
    if (!h) return false;
    CloseHandle(h);
    return true;
}

bool OsScreenSaverRunning() {
    BOOL running = FALSE;
    if (!SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0)) return false;
    return running != FALSE;
}

bool OsGetLastInputTick(uint32_t* tick) {
    LASTINPUTINFO info{};
    info.cbSize = sizeof info;
    if (!GetLastInputInfo(&info)) return false;
    *tick = info.dwTime;
    return true;
}

void OsSetThreadExecutionState(uint32_t flags) { SetThreadExecutionState(flags); }

uint32_t OsForegroundProcessId() {
    HWND window = GetForegroundWindow();
    if (!window) return 0;
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

bool OsProcessFileName(uint32_t processId, char* out, size_t cap) {
    if (cap == 0 || processId == 0) return false;
    // Limited information is granted even for most elevated processes.
    HANDLE process = OpenProcess(0x1000 /* PROCESS_QUERY_LIMITED_INFORMATION */, FALSE, processId);
    if (!process) return false;
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    const bool read = QueryFullProcessImageNameA(process, 0, path, &size) != 0;
    CloseHandle(process);
    if (!read || size == 0 || size >= sizeof path) return false;
    path[size] = '\0';
    // Only the file name: the folder may hold the user's name or anything else.
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] != '\0') {
            ++p;
            continue;
        }
        if (*p == '\\' || *p == '/') name = p + 1;
    }
    if (*name == '\0') return false;
    const size_t n = std::strlen(name) < cap - 1 ? std::strlen(name) : cap - 1;
    std::memcpy(out, name, n);
    out[n] = '\0';
    return true;
}

bool OsRegisterClass(const OsWindowClass& cls) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = cls.style;
    if (cls.proc) {
        wc.lpfnWndProc = ThunkOf(cls.proc);
        if (!wc.lpfnWndProc) return false;
    } else {
        wc.lpfnWndProc = DefWindowProcA;
    }
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = reinterpret_cast<HICON>(cls.icon);
    wc.hIconSm = reinterpret_cast<HICON>(cls.smallIcon);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(cls.background);
    wc.lpszClassName = cls.name;
    return RegisterClassExA(&wc) != 0;
}

WindowHandle OsCreateWindow(uint32_t exStyle, const char* className, const char* title, uint32_t style, int32_t x,
                            int32_t y, int32_t w, int32_t h, WindowHandle parent, uintptr_t idOrMenu) {
    return Wh(CreateWindowExA(exStyle, className, title, style, x, y, w, h, Hw(parent),
                              reinterpret_cast<HMENU>(idOrMenu), GetModuleHandleA(nullptr), nullptr));
}

bool OsDestroyWindow(WindowHandle window) { return DestroyWindow(Hw(window)) != 0; }
bool OsShowWindow(WindowHandle window, int command) { return ShowWindow(Hw(window), command) != 0; }
bool OsIsWindowVisible(WindowHandle window) { return IsWindowVisible(Hw(window)) != 0; }

bool OsSetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y, int32_t w, int32_t h,
                    uint32_t flags) {
    return SetWindowPos(Hw(window), Hw(insertAfter), x, y, w, h, flags) != 0;
}

bool OsGetWindowRect(WindowHandle window, OsRect* out) {
    RECT r;
    if (!GetWindowRect(Hw(window), &r)) return false;
    *out = {r.left, r.top, r.right, r.bottom};
    return true;
}

WindowHandle OsGetDlgItem(WindowHandle window, int id) { return Wh(GetDlgItem(Hw(window), id)); }
bool OsSetDlgItemText(WindowHandle window, int id, const char* text) {
    return SetDlgItemTextA(Hw(window), id, text) != 0;
}

intptr_t OsSendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return SendMessageA(Hw(window), message, wParam, lParam);
}
bool OsPostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return PostMessageA(Hw(window), message, wParam, lParam) != 0;
}
intptr_t OsDefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefWindowProcA(Hw(window), message, wParam, lParam);
}
void OsPostQuitMessage(int code) { PostQuitMessage(code); }

bool OsPumpMessage() {
    MSG msg;
    BOOL r = GetMessageA(&msg, nullptr, 0, 0);
    if (r == 0 || r == -1) return false;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

bool OsSetTimer(WindowHandle window, uintptr_t id, uint32_t milliseconds) {
    return SetTimer(Hw(window), id, milliseconds, nullptr) != 0;
}
bool OsKillTimer(WindowHandle window, uintptr_t id) { return KillTimer(Hw(window), id) != 0; }

FontHandle OsCreateFont(const FontSpec& font) {
    LOGFONTA lf{};
    lf.lfHeight = font.height;
    lf.lfWidth = font.width;
    lf.lfEscapement = font.escapement;
    lf.lfOrientation = font.orientation;
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    lf.lfStrikeOut = font.strikeOut;
    lf.lfCharSet = font.charSet;
    lf.lfOutPrecision = font.outPrecision;
    lf.lfClipPrecision = font.clipPrecision;
    lf.lfQuality = font.quality;
    lf.lfPitchAndFamily = font.pitchAndFamily;
    std::memcpy(lf.lfFaceName, font.faceName, sizeof lf.lfFaceName);
    lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';
    return reinterpret_cast<FontHandle>(CreateFontIndirectA(&lf));
}

BrushHandle OsCreateSolidBrush(uint32_t colour) { return reinterpret_cast<BrushHandle>(CreateSolidBrush(colour)); }
uint32_t OsGetSysColor(int index) { return GetSysColor(index); }
void OsDeleteFont(FontHandle font) { DeleteObject(reinterpret_cast<HGDIOBJ>(font)); }
void OsDeleteBrush(BrushHandle brush) { DeleteObject(reinterpret_cast<HGDIOBJ>(brush)); }

IconHandle OsLoadProgramIcon(int resourceId, int cx, int cy) {
    return reinterpret_cast<IconHandle>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId), IMAGE_ICON, cx, cy, LR_SHARED));
}

IconHandle OsLoadSystemIcon(int id) {
    return reinterpret_cast<IconHandle>(LoadIconA(nullptr, MAKEINTRESOURCEA(id)));
}

int OsGetSystemMetrics(int index) { return GetSystemMetrics(index); }

void OsSetClassSmallIcon(WindowHandle window, IconHandle icon) {
    SetClassLongA(Hw(window), GCL_HICONSM, static_cast<LONG>(reinterpret_cast<LONG_PTR>(icon)));
}

MenuHandle OsCreatePopupMenu() { return reinterpret_cast<MenuHandle>(CreatePopupMenu()); }

bool OsInsertMenuItem(MenuHandle menu, uint32_t position, uint32_t commandId, const char* text) {
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    if (text) {
        mi.fMask = MIIM_ID | MIIM_TYPE | MIIM_STATE;
        mi.fType = MFT_STRING;
        mi.fState = MFS_ENABLED | MFS_UNCHECKED;
        mi.wID = commandId;
        mi.dwTypeData = const_cast<char*>(text);
    } else {
        mi.fMask = MIIM_TYPE;
        mi.fType = MFT_SEPARATOR;
    }
    return InsertMenuItemA(reinterpret_cast<HMENU>(menu), position, TRUE, &mi) != 0;
}

bool OsDeleteMenu(MenuHandle menu, uint32_t item, bool byPosition) {
    return DeleteMenu(reinterpret_cast<HMENU>(menu), item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND) != 0;
}

bool OsDestroyMenu(MenuHandle menu) { return DestroyMenu(reinterpret_cast<HMENU>(menu)) != 0; }

intptr_t OsColourStatic(uintptr_t deviceContext, uint32_t textColour, uint32_t backgroundColour, BrushHandle brush) {
    HDC dc = reinterpret_cast<HDC>(deviceContext);
    SetBkColor(dc, backgroundColour);
    SetTextColor(dc, textColour);
    return reinterpret_cast<intptr_t>(brush);
}

void OsShellExecute(const char* file, const char* args, int show) {
    ShellExecuteA(nullptr, nullptr, file, args, nullptr, show);
}

int OsMessageBox(const char* text, const char* caption, uint32_t flags) {
    return MessageBoxA(nullptr, text, caption, flags);
}
