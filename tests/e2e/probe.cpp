// Test probe for the end-to-end runs: lists windows, reads texts, sends messages, presses dialog buttons.
//
// Every output line is one record of tab-separated fields, UTF-8, ending in "\n".
// Texts are escaped so that a record stays on one line: backslash as "\\", tab as "\t",
// CR as "\r", LF as "\n", other control characters as "\xHH".
//
//   window  HWND CLASS TITLE VISIBLE LEFT,TOP,RIGHT,BOTTOM PID STYLE EXSTYLE
//   control PARENT HWND ID CLASS TEXT VISIBLE
//   text    HWND ID TEXT
//   msgbox  HWND PID TEXT
//   result  VALUE                      (what SendMessage returned)
//   pressed HWND ID
//   acp     CODEPAGE
//   menu    HWND COUNT                 (a pop-up menu on screen), then one record per entry:
//   item    POSITION ID TEXT           (a separator has id 0 and the text "-")
//   workarea LEFT,TOP,RIGHT,BOTTOM
//   tray    HWND ID 1|0                (whether the shell holds that window's icon)
//   keys    HWND                       (the key window is up and has the focus)
//   bmp     WIDTH HEIGHT BITS FILESIZE OFFSET IMAGESIZE SCREENW SCREENH
//   rect    HWND ID LEFT,TOP,RIGHT,BOTTOM   (a control, in its parent's client coordinates)
//   edit    HWND ID LENGTH LINES FIRSTVISIBLE  (an edit control's text length, lines and scroll position)
//   picked  HWND ID INDEX              (a list or combo box entry chosen as a user does)
//   tab     HWND ID INDEX              (a tab chosen; the control told its parent)
//   entry   ID INDEX TEXT              (one entry of a list or combo box)
//   clicked HWND ID
//   dragged HWND FROMX TOX Y
//   typed   COUNT                      (keys sent as a user types them, to whatever has the focus)
//   focus   HWND ID CLASS              (the window that has the keyboard focus in a window's thread)
//   error   MESSAGE                    (on stderr)
//
// Exit status: 0 success, 1 nothing found / timed out, 2 bad usage.
#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const wchar_t kDialogClass[] = L"#32770";
// The text static of a message box carries this id on Windows and on Wine.
const int kMsgBoxTextId = 0xFFFF;

std::string g_out;

void Flush(HANDLE h, const std::string& bytes) {
    if (bytes.empty()) return;
    DWORD mode = 0;
    if (GetConsoleMode(h, &mode)) {
        // A real console wants UTF-16; a pipe or file gets the UTF-8 bytes as they are.
        int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), nullptr, 0);
        std::wstring w(n > 0 ? n : 0, L'\0');
        if (n > 0) MultiByteToWideChar(CP_UTF8, 0, bytes.data(), (int)bytes.size(), &w[0], n);
        DWORD done = 0;
        WriteConsoleW(h, w.data(), (DWORD)w.size(), &done, nullptr);
        return;
    }
    size_t pos = 0;
    while (pos < bytes.size()) {
        DWORD done = 0;
        if (!WriteFile(h, bytes.data() + pos, (DWORD)(bytes.size() - pos), &done, nullptr) || done == 0) break;
        pos += done;
    }
}

void FlushOut() {
    Flush(GetStdHandle(STD_OUTPUT_HANDLE), g_out);
    g_out.clear();
}

std::string ToUtf8(const std::wstring& w) {
    if (w.empty()) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), &s[0], n, nullptr, nullptr);
    return s;
}

std::string Escape(const std::wstring& w) {
    std::string in = ToUtf8(w);
    std::string out;
    out.reserve(in.size());
    for (unsigned char c : in) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += (char)c;
            }
        }
    }
    return out;
}

void Error(const char* fmt, const std::string& arg = std::string()) {
    char buf[512];
    snprintf(buf, sizeof buf, fmt, arg.c_str());
    Flush(GetStdHandle(STD_ERROR_HANDLE), std::string("error\t") + buf + "\n");
}

std::string HandleText(HWND h) {
    char buf[32];
    snprintf(buf, sizeof buf, "0x%08lX", (unsigned long)(ULONG_PTR)h);
    return buf;
}

std::string HexText(LONG v) {
    char buf[16];
    snprintf(buf, sizeof buf, "0x%08lX", (unsigned long)(DWORD)v);
    return buf;
}

std::string IntText(long long v) {
    char buf[32];
    snprintf(buf, sizeof buf, "%lld", v);
    return buf;
}

std::wstring ClassOf(HWND h) {
    wchar_t buf[256];
    int n = GetClassNameW(h, buf, 256);
    return std::wstring(buf, n > 0 ? n : 0);
}

bool ClassIs(HWND h, const wchar_t* name) { return _wcsicmp(ClassOf(h).c_str(), name) == 0; }

// Texts of other processes' windows are fetched with WM_GETTEXT, which GetWindowText does not
// send across processes; the timeout keeps a hung target from hanging the probe.
std::wstring TextOf(HWND h) {
    DWORD_PTR len = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &len)) len = 0;
    if (len == 0) {
        wchar_t buf[1024];
        int n = GetWindowTextW(h, buf, 1024);
        return std::wstring(buf, n > 0 ? n : 0);
    }
    std::vector<wchar_t> buf(len + 2, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, (WPARAM)buf.size(), (LPARAM)buf.data(), SMTO_ABORTIFHUNG, 2000, &got))
        got = 0;
    if (got > len) got = len;
    return std::wstring(buf.data(), got);
}

// Title bars only (no WM_GETTEXT), so that listing never blocks on a busy window.
std::wstring TitleOf(HWND h) {
    wchar_t buf[1024];
    int n = GetWindowTextW(h, buf, 1024);
    return std::wstring(buf, n > 0 ? n : 0);
}

DWORD PidOf(HWND h) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    return pid;
}

BOOL CALLBACK CollectTop(HWND h, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND h, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
}

std::vector<HWND> TopWindows() {
    std::vector<HWND> v;
    EnumWindows(CollectTop, (LPARAM)&v);
    return v;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> v;
    EnumChildWindows(parent, CollectChild, (LPARAM)&v);
    return v;
}

// The command line is split here from its UTF-16 form, so that arguments do not depend
// on the ANSI code page (the usual rules: quotes group, backslashes escape quotes).
std::vector<std::wstring> Args() {
    std::vector<std::wstring> args;
    const wchar_t* p = GetCommandLineW();
    bool first = true;
    while (*p) {
        while (*p == L' ' || *p == L'\t') ++p;
        if (!*p) break;
        std::wstring a;
        bool quoted = false;
        if (first) {
            // The program name: quotes only group, backslashes are literal.
            while (*p && (quoted || (*p != L' ' && *p != L'\t'))) {
                if (*p == L'"') quoted = !quoted; else a += *p;
                ++p;
            }
            first = false;
            args.push_back(a);
            continue;
        }
        while (*p && (quoted || (*p != L' ' && *p != L'\t'))) {
            if (*p == L'\\') {
                size_t n = 0;
                while (p[n] == L'\\') ++n;
                if (p[n] == L'"') {
                    a.append(n / 2, L'\\');
                    p += n;
                    if (n % 2) { a += L'"'; ++p; }
                } else {
                    a.append(n, L'\\');
                    p += n;
                }
                continue;
            }
            if (*p == L'"') {
                if (quoted && p[1] == L'"') { a += L'"'; p += 2; continue; }
                quoted = !quoted;
                ++p;
                continue;
            }
            a += *p++;
        }
        args.push_back(a);
    }
    return args;
}

bool ParseNumber(const std::wstring& s, long long* out) {
    if (s.empty()) return false;
    const wchar_t* b = s.c_str();
    wchar_t* e = nullptr;
    bool neg = false;
    if (*b == L'-') { neg = true; ++b; }
    int base = 10;
    if (b[0] == L'0' && (b[1] == L'x' || b[1] == L'X')) { base = 16; b += 2; }
    if (!*b) return false;
    unsigned long long v = wcstoull(b, &e, base);
    if (!e || *e) return false;
    *out = neg ? -(long long)v : (long long)v;
    return true;
}

bool ParseHandle(const std::wstring& s, HWND* out) {
    long long v = 0;
    if (!ParseNumber(s, &v) || v <= 0) return false;
    *out = (HWND)(ULONG_PTR)v;
    return true;
}

// A window names itself by handle, class or title.
bool Matches(HWND h, const std::wstring& name) {
    return ClassOf(h) == name || TitleOf(h) == name;
}

HWND FindTop(const std::wstring& name) {
    HWND h = nullptr;
    if (ParseHandle(name, &h)) return IsWindow(h) ? h : nullptr;
    for (HWND w : TopWindows())
        if (Matches(w, name)) return w;
    return nullptr;
}

std::wstring WithoutAmpersands(const std::wstring& s) {
    std::wstring r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'&') {
            if (i + 1 < s.size() && s[i + 1] == L'&') { r += L'&'; ++i; }
            continue;
        }
        r += s[i];
    }
    return r;
}

HWND FindDialog(const std::wstring& caption) {
    for (HWND w : TopWindows())
        if (IsWindowVisible(w) && ClassIs(w, kDialogClass) && TitleOf(w) == caption) return w;
    return nullptr;
}

void PrintWindow(HWND w) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(w, &r);
    g_out += "window\t" + HandleText(w) + "\t" + Escape(ClassOf(w)) + "\t" + Escape(TitleOf(w)) + "\t" +
             (IsWindowVisible(w) ? "1" : "0") + "\t" + IntText(r.left) + "," + IntText(r.top) + "," +
             IntText(r.right) + "," + IntText(r.bottom) + "\t" + IntText(PidOf(w)) + "\t" +
             HexText(GetWindowLongW(w, GWL_STYLE)) + "\t" + HexText(GetWindowLongW(w, GWL_EXSTYLE)) + "\n";
}

int CmdList() {
    for (HWND w : TopWindows()) {
        PrintWindow(w);
        for (HWND c : Children(w)) {
            g_out += "control\t" + HandleText(GetParent(c)) + "\t" + HandleText(c) + "\t" +
                     IntText(GetDlgCtrlID(c)) + "\t" + Escape(ClassOf(c)) + "\t" + Escape(TextOf(c)) + "\t" +
                     (IsWindowVisible(c) ? "1" : "0") + "\n";
        }
    }
    return 0;
}

// Polls until `found` yields a window or the time is up.
template <typename F>
HWND WaitFor(double seconds, F found) {
    DWORD start = GetTickCount();
    DWORD limit = seconds <= 0 ? 0 : (DWORD)(seconds * 1000.0);
    for (;;) {
        HWND h = found();
        if (h) return h;
        if (GetTickCount() - start >= limit) return nullptr;
        Sleep(100);
    }
}

double ParseSeconds(const std::wstring& s, double fallback) {
    if (s.empty()) return fallback;
    wchar_t* e = nullptr;
    double v = wcstod(s.c_str(), &e);
    return (e && !*e && v >= 0) ? v : fallback;
}

int CmdWait(const std::wstring& name, double seconds) {
    HWND h = WaitFor(seconds, [&] { return FindTop(name); });
    if (!h) {
        Error("no window %s", ToUtf8(name));
        return 1;
    }
    PrintWindow(h);
    return 0;
}

int CmdGone(const std::wstring& name, double seconds) {
    DWORD start = GetTickCount();
    DWORD limit = (DWORD)(seconds * 1000.0);
    while (FindTop(name)) {
        if (GetTickCount() - start >= limit) {
            Error("window still there: %s", ToUtf8(name));
            return 1;
        }
        Sleep(100);
    }
    return 0;
}

HWND FindControl(HWND parent, long long id) {
    for (HWND c : Children(parent))
        if (GetDlgCtrlID(c) == (int)id) return c;
    return nullptr;
}

int CmdText(const std::wstring& target, const std::wstring& idText) {
    HWND top = FindTop(target);
    long long id = 0;
    if (!top) {
        Error("no window %s", ToUtf8(target));
        return 1;
    }
    if (!ParseNumber(idText, &id)) {
        Error("bad control id %s", ToUtf8(idText));
        return 2;
    }
    HWND c = FindControl(top, id);
    if (!c) {
        Error("no control %s", ToUtf8(idText));
        return 1;
    }
    g_out += "text\t" + HandleText(c) + "\t" + IntText(id) + "\t" + Escape(TextOf(c)) + "\n";
    return 0;
}

int CmdMessage(bool post, const std::vector<std::wstring>& a) {
    HWND h = FindTop(a[0]);
    long long msg = 0, wp = 0, lp = 0;
    if (!h) {
        Error("no window %s", ToUtf8(a[0]));
        return 1;
    }
    if (!ParseNumber(a[1], &msg) || !ParseNumber(a[2], &wp) || !ParseNumber(a[3], &lp)) {
        Error("bad number%s");
        return 2;
    }
    if (post) {
        if (!PostMessageA(h, (UINT)msg, (WPARAM)wp, (LPARAM)lp)) {
            Error("PostMessage failed%s");
            return 1;
        }
        g_out += "result\t1\n";
        return 0;
    }
    LRESULT r = SendMessageA(h, (UINT)msg, (WPARAM)wp, (LPARAM)lp);
    g_out += "result\t" + IntText((long long)r) + "\n";
    return 0;
}

int CmdPress(const std::wstring& caption, const std::wstring& button, double seconds) {
    HWND dlg = WaitFor(seconds, [&] { return FindDialog(caption); });
    if (!dlg) {
        Error("no dialog %s", ToUtf8(caption));
        return 1;
    }
    long long id = 0;
    bool byId = ParseNumber(button, &id);
    HWND target = nullptr;
    for (HWND c : Children(dlg)) {
        if (!ClassIs(c, L"Button")) continue;
        if (byId ? GetDlgCtrlID(c) == (int)id
                 : (TextOf(c) == button || WithoutAmpersands(TextOf(c)) == WithoutAmpersands(button))) {
            target = c;
            break;
        }
    }
    if (!target) {
        Error("no button %s", ToUtf8(button));
        return 1;
    }
    int cid = GetDlgCtrlID(target);
    // BM_CLICK is answered by the dialog's own thread; a timeout keeps a stuck dialog from hanging us.
    DWORD_PTR r = 0;
    SendMessageTimeoutW(target, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &r);
    g_out += "pressed\t" + HandleText(dlg) + "\t" + IntText(cid) + "\n";
    return 0;
}

int CmdMsgBox(const std::wstring& caption, double seconds) {
    HWND dlg = WaitFor(seconds, [&] { return FindDialog(caption); });
    if (!dlg) {
        Error("no message box %s", ToUtf8(caption));
        return 1;
    }
    // The text static by its id; failing that, the static with the longest text.
    HWND text = nullptr;
    size_t best = 0;
    for (HWND c : Children(dlg)) {
        if (!ClassIs(c, L"Static")) continue;
        if (GetDlgCtrlID(c) == kMsgBoxTextId) { text = c; break; }
        size_t n = TextOf(c).size();
        if (n > best) { best = n; text = c; }
    }
    if (!text) {
        Error("message box without text: %s", ToUtf8(caption));
        return 1;
    }
    g_out += "msgbox\t" + HandleText(dlg) + "\t" + IntText(PidOf(dlg)) + "\t" + Escape(TextOf(text)) + "\n";
    return 0;
}

int CmdKill(const std::wstring& pidText) {
    long long pid = 0;
    if (!ParseNumber(pidText, &pid) || pid <= 0) {
        Error("bad process id %s", ToUtf8(pidText));
        return 2;
    }
    HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, (DWORD)pid);
    if (!p) {
        Error("no process %s", ToUtf8(pidText));
        return 1;
    }
    TerminateProcess(p, 1);
    WaitForSingleObject(p, 5000);
    CloseHandle(p);
    return 0;
}

// The pop-up menu on screen (class #32768): its window answers MN_GETHMENU with the menu.
int CmdMenu(double seconds) {
    HWND w = WaitFor(seconds, [] {
        for (HWND h : TopWindows())
            if (IsWindowVisible(h) && ClassIs(h, L"#32768")) return h;
        return (HWND) nullptr;
    });
    if (!w) {
        Error("no menu on screen%s");
        return 1;
    }
    HMENU menu = (HMENU)SendMessageW(w, 0x01E1 /* MN_GETHMENU */, 0, 0);
    int count = menu ? GetMenuItemCount(menu) : -1;
    g_out += "menu\t" + HandleText(w) + "\t" + IntText(count) + "\n";
    if (count < 0) {
        Error("the menu's entries cannot be read%s");
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW mi = {};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_FTYPE | MIIM_ID;
        GetMenuItemInfoW(menu, i, TRUE, &mi);
        std::wstring text = L"-";
        if (!(mi.fType & MFT_SEPARATOR)) {
            wchar_t buf[256] = {};
            GetMenuStringW(menu, i, buf, 256, MF_BYPOSITION);
            text = buf;
        }
        g_out += "item\t" + IntText(i) + "\t" + IntText(mi.wID) + "\t" + Escape(text) + "\n";
    }
    return 0;
}

int CmdWorkArea() {
    RECT r = {0, 0, 0, 0};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) {
        Error("no work area%s");
        return 1;
    }
    g_out += "workarea\t" + IntText(r.left) + "," + IntText(r.top) + "," + IntText(r.right) + "," + IntText(r.bottom) +
             "\n";
    return 0;
}

// A modify that changes nothing succeeds only for an icon the shell holds.
int CmdTray(const std::wstring& target, const std::wstring& idText) {
    HWND h = FindTop(target);
    long long id = 0;
    if (!h || !ParseNumber(idText, &id)) {
        Error("no window %s", ToUtf8(target));
        return 1;
    }
    NOTIFYICONDATAW d = {};
    d.cbSize = sizeof d;
    d.hWnd = h;
    d.uID = (UINT)id;
    d.uFlags = 0;
    BOOL held = Shell_NotifyIconW(NIM_MODIFY, &d);
    g_out += "tray\t" + HandleText(h) + "\t" + IntText(id) + "\t" + (held ? "1" : "0") + "\n";
    return held ? 0 : 1;
}

// Holds a file open without sharing, as a virus scanner or a sync tool does
// for a moment, and says so once it has it.
int CmdHold(const std::wstring& path, int seconds) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Error("cannot open %s", ToUtf8(path));
        return 1;
    }
    g_out += "held\t" + ToUtf8(path) + "\n";
    FlushOut();
    Sleep(static_cast<DWORD>(seconds) * 1000);
    CloseHandle(file);
    return 0;
}

// Started by the program (a Run line of the schedule): leaves its arguments
// in a file of the current folder, so a case can see it was started and how.
int CmdMark(const std::vector<std::wstring>& words) {
    std::string text;
    for (size_t i = 1; i < words.size(); ++i) text += (i > 1 ? " " : "") + ToUtf8(words[i]);
    HANDLE file = CreateFileW(words[0].c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD done = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
    CloseHandle(file);
    return 0;
}

// ---- keys and bitmaps: what the key press and the screen capture actions did ----

HANDLE g_keyLog = INVALID_HANDLE_VALUE;

LRESULT CALLBACK KeyWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) {
        // One line a key event, written at once so that a reader sees it while the window lives on.
        const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
        char line[96];
        snprintf(line, sizeof line, "%s\t0x%02X\t0x%02X\t%d\r\n", up ? "up" : "down", (unsigned)wParam,
                 (unsigned)((lParam >> 16) & 0xFF), (int)((lParam >> 24) & 1));
        DWORD done = 0;
        WriteFile(g_keyLog, line, (DWORD)strlen(line), &done, nullptr);
        return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(h, message, wParam, lParam);
}

// A window of ours that takes the focus and writes every key it receives to
// FILE ("down|up VK SCAN EXTENDED" a line), for SECONDS.
int CmdKeys(const std::wstring& path, double seconds) {
    g_keyLog = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (g_keyLog == INVALID_HANDLE_VALUE) {
        Error("cannot create %s", ToUtf8(path));
        return 1;
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = KeyWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ProbeKeys";
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(WS_EX_TOPMOST, L"ProbeKeys", L"probe keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300,
                             300, 120, nullptr, nullptr, wc.hInstance, nullptr);
    if (!w) {
        Error("%s", "cannot create the key window");
        return 1;
    }
    SetForegroundWindow(w);
    SetFocus(w);
    g_out += "keys\t" + HandleText(w) + "\n";
    FlushOut();
    const DWORD end = GetTickCount() + (DWORD)(seconds * 1000);
    SetTimer(w, 1, 100, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && (LONG)(GetTickCount() - end) >= 0) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyWindow(w);
    CloseHandle(g_keyLog);
    return 0;
}

uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }

// Reads a bitmap file's headers and says whether they are those of a capture of
// this screen: "BM", 24 bits, no compression, pixels at 54, the screen's width
// and height (bottom row first), rows padded to 4 bytes, sizes that add up.
int CmdBmp(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        Error("cannot open %s", ToUtf8(path));
        return 1;
    }
    unsigned char h[54] = {};
    DWORD got = 0;
    ReadFile(f, h, sizeof h, &got, nullptr);
    const DWORD size = GetFileSize(f, nullptr);
    CloseHandle(f);
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    const int32_t width = (int32_t)Le32(h + 18), height = (int32_t)Le32(h + 22);
    const unsigned bits = h[28] | (h[29] << 8);
    const uint32_t fileSize = Le32(h + 2), offset = Le32(h + 10), image = Le32(h + 34);
    g_out += "bmp\t" + IntText(width) + "\t" + IntText(height) + "\t" + IntText(bits) + "\t" + IntText(fileSize) +
             "\t" + IntText(offset) + "\t" + IntText(image) + "\t" + IntText(screenW) + "\t" + IntText(screenH) +
             "\n";
    const uint32_t row = ((uint32_t)width * 3 + 3) / 4 * 4;
    const bool ok = got == 54 && h[0] == 'B' && h[1] == 'M' && Le32(h + 6) == 0 && offset == 54 &&
                    Le32(h + 14) == 40 && width == screenW && height == screenH && (h[26] | (h[27] << 8)) == 1 &&
                    bits == 24 && Le32(h + 30) == 0 && image == row * (uint32_t)height && fileSize == 54 + image &&
                    size == fileSize && Le32(h + 38) == 0 && Le32(h + 42) == 0 && Le32(h + 46) == 0 &&
                    Le32(h + 50) == 0;
    if (!ok) Error("%s", "the headers are not those of a 24-bit capture of this screen");
    return ok ? 0 : 1;
}

// ---- the log viewer: controls' places, edit panes, list choices, clicks and the splitter ----

HWND ControlOf(const std::wstring& target, const std::wstring& idText, long long* id) {
    HWND top = FindTop(target);
    if (!top || !ParseNumber(idText, id)) {
        Error("no window %s", ToUtf8(target));
        return nullptr;
    }
    HWND c = FindControl(top, *id);
    if (!c) Error("no control %s", ToUtf8(idText));
    return c;
}

std::string RectText(const RECT& r) {
    return IntText(r.left) + "," + IntText(r.top) + "," + IntText(r.right) + "," + IntText(r.bottom);
}

int CmdRect(const std::wstring& target, const std::wstring& idText) {
    long long id = 0;
    HWND c = ControlOf(target, idText, &id);
    if (!c) return 1;
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, GetParent(c), reinterpret_cast<POINT*>(&r), 2);
    g_out += "rect\t" + HandleText(c) + "\t" + IntText(id) + "\t" + RectText(r) + "\n";
    return 0;
}

int CmdEdit(const std::wstring& target, const std::wstring& idText) {
    long long id = 0;
    HWND c = ControlOf(target, idText, &id);
    if (!c) return 1;
    LRESULT length = SendMessageW(c, WM_GETTEXTLENGTH, 0, 0);
    LRESULT lines = SendMessageW(c, EM_GETLINECOUNT, 0, 0);
    LRESULT first = SendMessageW(c, EM_GETFIRSTVISIBLELINE, 0, 0);
    g_out += "edit\t" + HandleText(c) + "\t" + IntText(id) + "\t" + IntText(length) + "\t" + IntText(lines) + "\t" +
             IntText(first) + "\n";
    return 0;
}

// The window with the keyboard focus in the thread of TARGET; fails when that thread has none or
// it lies outside TARGET, so that a case can wait until a dialog takes the keys it will type.
int CmdFocus(const std::wstring& target) {
    HWND top = FindTop(target);
    if (!top) {
        Error("no window %s", ToUtf8(target));
        return 1;
    }
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info) || !info.hwndFocus) return 1;
    if (info.hwndFocus != top && !IsChild(top, info.hwndFocus)) return 1;
    wchar_t cls[64] = {};
    GetClassNameW(info.hwndFocus, cls, 64);
    g_out += "focus\t" + HandleText(info.hwndFocus) + "\t" + IntText(GetDlgCtrlID(info.hwndFocus)) + "\t" +
             Escape(cls) + "\n";
    return 0;
}

// The combo box's entry is selected and its parent told, as when the user picks it.
int CmdPick(const std::wstring& target, const std::wstring& idText, const std::wstring& indexText) {
    long long id = 0, index = 0;
    HWND c = ControlOf(target, idText, &id);
    if (!c || !ParseNumber(indexText, &index)) return 1;
    const bool list = ClassIs(c, L"ListBox");
    if (SendMessageW(c, list ? LB_SETCURSEL : CB_SETCURSEL, (WPARAM)index, 0) != index) {
        Error("no entry %s", ToUtf8(indexText));
        return 1;
    }
    SendMessageW(GetParent(c), WM_COMMAND, MAKEWPARAM(id, list ? LBN_SELCHANGE : CBN_SELCHANGE), (LPARAM)c);
    g_out += "picked\t" + HandleText(c) + "\t" + IntText(id) + "\t" + IntText(index) + "\n";
    return 0;
}

// A tab chosen as a click on it would: the control tells its parent (TCN_SELCHANGE).
int CmdTab(const std::wstring& target, const std::wstring& idText, const std::wstring& indexText) {
    long long id = 0, index = 0;
    HWND c = ControlOf(target, idText, &id);
    if (!c || !ParseNumber(indexText, &index)) return 1;
    SendMessageW(c, TCM_SETCURFOCUS, (WPARAM)index, 0);
    const LRESULT now = SendMessageW(c, TCM_GETCURSEL, 0, 0);
    if (now != index) {
        Error("tab %s not chosen", ToUtf8(indexText));
        return 1;
    }
    g_out += "tab\t" + HandleText(c) + "\t" + IntText(id) + "\t" + IntText(index) + "\n";
    return 0;
}

// The entries of a list box or combo box, one record each.
int CmdItems(const std::wstring& target, const std::wstring& idText) {
    long long id = 0;
    HWND c = ControlOf(target, idText, &id);
    if (!c) return 1;
    const bool list = ClassIs(c, L"ListBox");
    const LRESULT count = SendMessageW(c, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(c, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, (WPARAM)i, 0);
        std::wstring text(length > 0 ? (size_t)length + 1 : 1, L'\0');
        SendMessageW(c, list ? LB_GETTEXT : CB_GETLBTEXT, (WPARAM)i, (LPARAM)text.data());
        text.resize(wcslen(text.c_str()));
        g_out += "entry\t" + IntText(id) + "\t" + IntText(i) + "\t" + Escape(text) + "\n";
    }
    return 0;
}

// Types text into a control as a user would leave it there (WM_SETTEXT).
int CmdSetText(const std::wstring& target, const std::wstring& idText, const std::wstring& text) {
    long long id = 0;
    HWND c = ControlOf(target, idText, &id);
    if (!c) return 1;
    DWORD_PTR r = 0;
    SendMessageTimeoutW(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000, &r);
    g_out += "set\t" + HandleText(c) + "\t" + IntText(id) + "\t" + IntText(static_cast<long long>(text.size())) + "\n";
    return 0;
}

DWORD WINAPI SendClick(void* button) {
    DWORD_PTR r = 0;
    SendMessageTimeoutW(static_cast<HWND>(button), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &r);
    return 0;
}

// The click returns once the button's window has handled it, or as soon as a modal window that the
// click opened has disabled the button's top-level window (the handler then returns only when that
// window closes), and after 5 s at the latest.
int CmdClick(const std::wstring& target, const std::wstring& idText) {
    long long id = 0;
    HWND c = ControlOf(target, idText, &id);
    if (!c) return 1;
    HWND top = GetAncestor(c, GA_ROOT);
    HANDLE sender = CreateThread(nullptr, 0, SendClick, c, 0, nullptr);
    if (sender) {
        for (int waited = 0; waited < 5000; waited += 20) {
            if (WaitForSingleObject(sender, 20) == WAIT_OBJECT_0) break;
            if (top && !IsWindowEnabled(top)) break;
        }
        CloseHandle(sender);
    }
    g_out += "clicked\t" + HandleText(c) + "\t" + IntText(id) + "\n";
    return 0;
}

// The pointer goes to the client point (FROMX, Y), the window hears it there
// (WM_SETCURSOR), the left button goes down, the pointer moves to TOX and the
// button comes up there: a drag as the window's messages tell it.
int CmdDrag(const std::wstring& target, const std::wstring& fromText, const std::wstring& toText,
            const std::wstring& yText) {
    HWND h = FindTop(target);
    long long from = 0, to = 0, y = 0;
    if (!h || !ParseNumber(fromText, &from) || !ParseNumber(toText, &to) || !ParseNumber(yText, &y)) {
        Error("no window %s", ToUtf8(target));
        return 1;
    }
    auto moveTo = [&](long long x) {
        POINT p{(LONG)x, (LONG)y};
        ClientToScreen(h, &p);
        SetCursorPos(p.x, p.y);
        Sleep(100);
    };
    moveTo(from);
    SendMessageW(h, WM_SETCURSOR, (WPARAM)h, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, y));
    moveTo(to);
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(to, y));
    g_out += "dragged\t" + HandleText(h) + "\t" + IntText(from) + "\t" + IntText(to) + "\t" + IntText(y) + "\n";
    return 0;
}

int Usage();

// One key pressed and let go, as the keyboard gives it: the input goes to the focused window.
void PressKey(WORD vk, bool shift) {
    INPUT in[4] = {};
    int n = 0;
    auto add = [&](WORD key, bool up) {
        in[n].type = INPUT_KEYBOARD;
        in[n].ki.wVk = key;
        in[n].ki.wScan = (WORD)MapVirtualKeyW(key, 0);
        in[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ++n;
    };
    if (shift) add(VK_SHIFT, false);
    add(vk, false);
    add(vk, true);
    if (shift) add(VK_SHIFT, true);
    SendInput(n, in, sizeof(INPUT));
    Sleep(30);
}

// A character no key of the layout types (full-width digits, kana), as an input
// method hands it over: a key event of the character itself.
void PressCharacter(wchar_t c) {
    INPUT in[2] = {};
    for (int i = 0; i < 2; ++i) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wScan = c;
        in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, in, sizeof(INPUT));
    Sleep(30);
}

// type TEXT [ENTER]: TEXT typed key by key (characters of the keyboard layout by their keys, any
// other as the character itself), then Enter when asked.
int CmdType(const std::vector<std::wstring>& rest) {
    int count = 0;
    for (wchar_t c : rest[0]) {
        const SHORT scan = VkKeyScanW(c);
        if (scan == -1) PressCharacter(c);
        else PressKey(LOBYTE(scan), (HIBYTE(scan) & 1) != 0);
        ++count;
    }
    if (rest.size() == 2) {
        if (rest[1] != L"enter" && rest[1] != L"escape") return Usage();
        PressKey(rest[1] == L"enter" ? VK_RETURN : VK_ESCAPE, false);
        ++count;
    }
    g_out += "typed\t" + IntText(count) + "\n";
    return 0;
}

int Usage() {
    Error("%s",
          "usage: probe list | wait NAME SECONDS | gone NAME SECONDS | text WINDOW ID |"
          " send WINDOW MSG WPARAM LPARAM | post WINDOW MSG WPARAM LPARAM |"
          " press CAPTION BUTTON [SECONDS] | msgbox CAPTION [SECONDS] | kill PID | acp |"
          " menu SECONDS | workarea | tray WINDOW ID | hold FILE SECONDS | mark FILE WORDS... | keys FILE SECONDS |"
          " bmp FILE | rect WINDOW ID | edit WINDOW ID | pick WINDOW ID INDEX | click WINDOW ID | drag WINDOW FROMX TOX Y |"
          " settext WINDOW ID TEXT | tab WINDOW ID INDEX | items WINDOW ID | type TEXT [enter|escape] | focus WINDOW |"
          " lastinput");
    return 2;
}

int Run(const std::vector<std::wstring>& a) {
    if (a.size() < 2) return Usage();
    const std::wstring& cmd = a[1];
    std::vector<std::wstring> rest(a.begin() + 2, a.end());
    auto arg = [&](size_t i) { return i < rest.size() ? rest[i] : std::wstring(); };
    if (cmd == L"list" && rest.empty()) return CmdList();
    if (cmd == L"wait" && rest.size() == 2) return CmdWait(rest[0], ParseSeconds(rest[1], 10));
    if (cmd == L"gone" && rest.size() == 2) return CmdGone(rest[0], ParseSeconds(rest[1], 10));
    if (cmd == L"text" && rest.size() == 2) return CmdText(rest[0], rest[1]);
    if ((cmd == L"send" || cmd == L"post") && rest.size() == 4) return CmdMessage(cmd == L"post", rest);
    if (cmd == L"press" && (rest.size() == 2 || rest.size() == 3))
        return CmdPress(rest[0], rest[1], ParseSeconds(arg(2), 10));
    if (cmd == L"msgbox" && (rest.size() == 1 || rest.size() == 2))
        return CmdMsgBox(rest[0], ParseSeconds(arg(1), 10));
    if (cmd == L"kill" && rest.size() == 1) return CmdKill(rest[0]);
    if (cmd == L"menu" && rest.size() <= 1) return CmdMenu(ParseSeconds(arg(0), 10));
    if (cmd == L"workarea" && rest.empty()) return CmdWorkArea();
    if (cmd == L"tray" && rest.size() == 2) return CmdTray(rest[0], rest[1]);
    if (cmd == L"mark" && !rest.empty()) return CmdMark(rest);
    if (cmd == L"hold" && rest.size() == 2) return CmdHold(rest[0], static_cast<int>(ParseSeconds(rest[1], 10)));
    if (cmd == L"keys" && rest.size() == 2) return CmdKeys(rest[0], ParseSeconds(rest[1], 10));
    if (cmd == L"bmp" && rest.size() == 1) return CmdBmp(rest[0]);
    if (cmd == L"rect" && rest.size() == 2) return CmdRect(rest[0], rest[1]);
    if (cmd == L"edit" && rest.size() == 2) return CmdEdit(rest[0], rest[1]);
    if (cmd == L"focus" && rest.size() == 1) return CmdFocus(rest[0]);
    if (cmd == L"pick" && rest.size() == 3) return CmdPick(rest[0], rest[1], rest[2]);
    if (cmd == L"click" && rest.size() == 2) return CmdClick(rest[0], rest[1]);
    if (cmd == L"tab" && rest.size() == 3) return CmdTab(rest[0], rest[1], rest[2]);
    if (cmd == L"items" && rest.size() == 2) return CmdItems(rest[0], rest[1]);
    if (cmd == L"type" && (rest.size() == 1 || rest.size() == 2)) return CmdType(rest);
    if (cmd == L"settext" && rest.size() == 3) return CmdSetText(rest[0], rest[1], rest[2]);
    if (cmd == L"drag" && rest.size() == 4) return CmdDrag(rest[0], rest[1], rest[2], rest[3]);
    // The session's last input as GetLastInputInfo tells it, beside the tick count.
    if (cmd == L"lastinput" && rest.empty()) {
        LASTINPUTINFO info{sizeof info, 0};
        if (!GetLastInputInfo(&info)) return 1;
        g_out += "lastinput\t" + IntText(static_cast<long long>(GetTickCount())) + "\t" +
                 IntText(static_cast<long long>(info.dwTime)) + "\n";
        return 0;
    }
    if (cmd == L"acp" && rest.empty()) {
        g_out += "acp\t" + IntText(GetACP()) + "\n";
        return 0;
    }
    return Usage();
}

}  // namespace

int main() {
    int rc = Run(Args());
    FlushOut();
    return rc;
}
