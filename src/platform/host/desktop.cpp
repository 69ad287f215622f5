// The simulated desktop: clock, windows, message queue, timers, message boxes and the program's thread.
#include "platform/host/desktop.h"

#include <iconv.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/host/host_files.h"

namespace {

using namespace std::chrono;

constexpr uint32_t kWsExLayered = 0x00080000u;
constexpr int kGwlExStyle = -20;
constexpr uint32_t kWmCreate = 0x0001, kWmDestroy = 0x0002, kWmClose = 0x0010, kWmSetFont = 0x0030,
                   kWmTimer = 0x0113, kWmNcLButtonDown = 0x00A1;

struct Window {
    std::string cls, title, text;
    uint32_t style = 0, exStyle = 0;
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool visible = false, topmost = false;
    int parent = 0;  // child windows only
    int owner = 0;   // top-level windows made with an owner
    int controlId = 0;
    WindowProc proc = nullptr;
    FontHandle font = nullptr;
    bool layered = false;  // SetLayeredWindowAttributes was called
    uint32_t colourKey = 0, layeredFlags = 0;
    uint8_t alpha = 255;
};

struct Timer {
    int window;
    uintptr_t id;
    uint32_t interval;
    int64_t due;  // tick count at which it fires next
};

struct QueuedMessage {
    int window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    bool quit;
};

struct MenuItem {
    uint32_t command;
    std::string text;
    bool separator;
};

std::recursive_mutex g_lock;  // guards the desktop's records; never held while a window procedure runs
std::mutex g_turnLock;
std::condition_variable g_turnCv;
enum class Turn { Driver, Program } g_turn = Turn::Driver;

int64_t g_wallMs = 0;          // local wall clock, milliseconds from 1970-01-01
int64_t g_tickMs = 3'600'000;  // GetTickCount
std::map<int, Window> g_windows;
std::vector<int> g_topOrder;
int g_nextId = 1;
std::map<std::string, OsWindowClass> g_classes;
std::vector<Timer> g_timers;
std::deque<QueuedMessage> g_queue;
std::map<int, std::vector<MenuItem>> g_menus;
std::map<int, FontSpec> g_fonts;
std::map<int, uint32_t> g_brushColours;
std::set<std::string> g_mutexesOfProgram, g_mutexesHeldElsewhere;
std::map<int, bool> g_keys;
std::deque<int> g_answers;
std::vector<HostEffect> g_effects;
std::function<void(const HostEffect&)> g_listener;
std::string g_commandLine;
std::string g_modulePath = "V:\\vellumar.exe";
std::string g_userName = "user";
bool g_userNameAvailable = true;
bool g_screenSaverRunning = false;

void (*g_entry)() = nullptr;
std::thread g_thread;
bool g_running = false;
bool g_killRequested = false;
int64_t g_runBudget = 0;  // seconds of a run still to pass
uint32_t g_exitCode = 0;

struct ProcessEnd {
    uint32_t code;
};

int IdOf(const void* handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }
template <typename T>
T HandleOf(int id) {
    return reinterpret_cast<T>(static_cast<intptr_t>(id));
}

Window* FindWindowRecord(WindowHandle handle) {
    auto it = g_windows.find(IdOf(handle));
    return it == g_windows.end() ? nullptr : &it->second;
}

SYSTEMTIME ToSystemTime(int64_t ms) {
    int64_t days = ms >= 0 ? ms / 86'400'000 : -((-ms + 86'399'999) / 86'400'000);
    int64_t rest = ms - days * 86'400'000;
    sys_days d{std::chrono::days{days}};
    year_month_day ymd{d};
    weekday wd{d};
    SYSTEMTIME t{};
    t.wYear = static_cast<uint16_t>(int(ymd.year()));
    t.wMonth = static_cast<uint16_t>(unsigned(ymd.month()));
    t.wDay = static_cast<uint16_t>(unsigned(ymd.day()));
    t.wDayOfWeek = static_cast<uint16_t>(wd.c_encoding());
    t.wHour = static_cast<uint16_t>(rest / 3'600'000);
    t.wMinute = static_cast<uint16_t>(rest / 60'000 % 60);
    t.wSecond = static_cast<uint16_t>(rest / 1000 % 60);
    t.wMilliseconds = static_cast<uint16_t>(rest % 1000);
    return t;
}

// Hands the turn to the program and waits until it waits for messages or ends.
void ResumeProgram() {
    std::unique_lock lk(g_turnLock);
    if (!g_running) return;
    g_turn = Turn::Program;
    g_turnCv.notify_all();
    g_turnCv.wait(lk, [] { return g_turn == Turn::Driver; });
    if (!g_running && g_thread.joinable()) {
        lk.unlock();
        g_thread.join();
    }
}

// The process is gone: everything it owned goes with it.
void ForgetProcessState() {
    std::lock_guard g(g_lock);
    g_windows.clear();
    g_topOrder.clear();
    g_classes.clear();
    g_timers.clear();
    g_queue.clear();
    g_menus.clear();
    g_mutexesOfProgram.clear();
    HostForgetTrayIcons();  // the shell drops the icons of a process that is gone
}

void ProgramThread() {
    {
        std::unique_lock lk(g_turnLock);
        g_turnCv.wait(lk, [] { return g_turn == Turn::Program; });
    }
    uint32_t code = 0;
    try {
        g_entry();
    } catch (const ProcessEnd& end) {
        code = end.code;
    } catch (const std::exception& e) {
        HostRecordEffect("crash", {e.what()});
        code = 255;
    }
    ForgetProcessState();
    HostRecordEffect("exit", {std::to_string(code)});
    std::lock_guard lk(g_turnLock);
    g_exitCode = code;
    g_running = false;
    g_turn = Turn::Driver;
    g_turnCv.notify_all();
}

// One second passes: the clock moves on and every due timer queues its
// WM_TIMER (never twice for one timer). Called with g_lock held.
void AdvanceOneSecondLocked() {
    g_wallMs += 1000;
    g_tickMs += 1000;
    for (Timer& t : g_timers) {
        if (t.due > g_tickMs) continue;
        // The timer keeps its phase: one due at 2.5 s is seen at 3 s and next due at 5 s.
        while (t.due <= g_tickMs) t.due += t.interval > 0 ? t.interval : 1000;
        bool pending = false;
        for (const QueuedMessage& m : g_queue)
            if (m.window == t.window && m.message == kWmTimer && m.wParam == t.id) pending = true;
        if (!pending) g_queue.push_back({t.window, kWmTimer, t.id, 0, false});
    }
}

void Post(int window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard g(g_lock);
    g_queue.push_back({window, message, wParam, lParam, false});
}

int DefaultButton(uint32_t flags) {
    switch (flags & 0xF) {
        case 2: return 3;   // abort
        case 3: return 6;   // yes
        case 4: return 6;   // yes
        case 5: return 4;   // retry
        default: return 1;  // ok
    }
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

std::string Convert(const std::string& in, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    std::string out;
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), dst - buf.data());
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            out.push_back('?');  // a byte that is no character of the code page
            ++src;
            --srcLeft;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

// ---- driver side ---------------------------------------------------------------

void HostResetDesktop() {
    if (g_running) HostKillProgram();
    std::lock_guard g(g_lock);
    ForgetProcessState();
    g_fonts.clear();
    g_brushColours.clear();
    HostResetScreen();
    g_mutexesHeldElsewhere.clear();
    g_keys.clear();
    g_answers.clear();
    g_effects.clear();
    g_commandLine.clear();
    g_userName = "user";
    g_userNameAvailable = true;
    g_screenSaverRunning = false;
    g_exitCode = 0;
}

void HostSetProgramFolder(const std::string& realFolder, char drive) {
    g_modulePath = std::string(1, drive) + ":\\vellumar.exe";
    HostSetDriveRoot(drive, realFolder);
}

void HostSetModulePath(const std::string& path) { g_modulePath = path; }

void HostSetUserName(const std::string& name, bool available) {
    g_userName = name;
    g_userNameAvailable = available;
}

void HostSetScreenSaver(bool running) {
    std::lock_guard g(g_lock);
    g_screenSaverRunning = running;
}

void HostSetClock(int year, int month, int day, int hour, int minute, int second, int millis) {
    sys_days d{year_month_day{std::chrono::year{year}, std::chrono::month{unsigned(month)}, std::chrono::day{unsigned(day)}}};
    std::lock_guard g(g_lock);
    g_wallMs = int64_t(d.time_since_epoch().count()) * 86'400'000 + int64_t(hour) * 3'600'000 +
               int64_t(minute) * 60'000 + int64_t(second) * 1000 + millis;
}

SYSTEMTIME HostClock() {
    std::lock_guard g(g_lock);
    return ToSystemTime(g_wallMs);
}


void HostSetProgramEntry(void (*entry)()) { g_entry = entry; }

bool HostStartProgram(const std::string& args) {
    if (g_running) throw std::logic_error("the program is already running");
    if (!g_entry) throw std::logic_error("no program entry set");
    {
        std::lock_guard g(g_lock);
        g_commandLine = "\"" + g_modulePath + "\"";
        if (!args.empty()) g_commandLine += " " + args;
        g_killRequested = false;
    }
    {
        std::lock_guard lk(g_turnLock);
        g_running = true;
        g_turn = Turn::Driver;
    }
    g_thread = std::thread(ProgramThread);
    ResumeProgram();
    return g_running;
}

bool HostProgramRunning() { return g_running; }
uint32_t HostExitCode() { return g_exitCode; }


void HostRunSeconds(int64_t seconds) {
    if (seconds <= 0) return;
    {
        std::lock_guard g(g_lock);
        g_runBudget = seconds;
    }
    // The program's thread spends the budget itself, second by second, each
    // time it has nothing left to do; there is no hand-over per second.
    ResumeProgram();
    std::lock_guard g(g_lock);
    while (g_runBudget > 0) {  // the program ended before the time was up
        --g_runBudget;
        AdvanceOneSecondLocked();
    }
}

void HostOffSeconds(int64_t seconds) {
    std::lock_guard g(g_lock);
    g_wallMs += seconds * 1000;
    g_tickMs += seconds * 1000;
    for (Timer& t : g_timers) t.due = g_tickMs + t.interval;  // a sleeping PC fires no backlog
}

void HostKillProgram() {
    if (!g_running) return;
    {
        std::lock_guard g(g_lock);
        g_killRequested = true;
    }
    ResumeProgram();
}

void HostSendToMain(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    HostDeliver(HostFindWindow("NORMAL0").handle, message, wParam, lParam);
}

void HostDeliver(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!g_running || !window) return;
    Post(IdOf(window), message, wParam, lParam);
    ResumeProgram();
}

void HostQueueAnswer(int button) {
    std::lock_guard g(g_lock);
    g_answers.push_back(button);
}

void HostSetKey(int virtualKey, bool down) {
    std::lock_guard g(g_lock);
    g_keys[virtualKey] = down;
}

void HostHoldMutex(const std::string& name) {
    std::lock_guard g(g_lock);
    g_mutexesHeldElsewhere.insert(name);
}

const std::vector<HostEffect>& HostEffects() { return g_effects; }
void HostSetEffectListener(std::function<void(const HostEffect&)> listener) { g_listener = std::move(listener); }

void HostRecordEffect(const std::string& kind, std::vector<std::string> fields, const std::string& result) {
    std::lock_guard g(g_lock);
    HostEffect e{ToSystemTime(g_wallMs), kind, std::move(fields), result};
    g_effects.push_back(e);
    if (g_listener) g_listener(e);
}

static HostWindowView ViewOf(int id, const Window& w) {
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

bool HostTimerRunning(WindowHandle window, uintptr_t id) {
    std::lock_guard g(g_lock);
    for (const Timer& t : g_timers)
        if (t.window == IdOf(window) && t.id == id) return true;
    return false;
}

FontSpec HostFontSpec(FontHandle font) {
    std::lock_guard g(g_lock);
    auto it = g_fonts.find(IdOf(font));
    return it == g_fonts.end() ? FontSpec{} : it->second;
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

std::string HostToUtf8(const std::string& sjis) { return Convert(sjis, "UTF-8", "CP932"); }
std::string HostFromUtf8(const std::string& utf8) { return Convert(utf8, "CP932", "UTF-8"); }

// ---- the platform interface, program side -----------------------------------------

void OsGetLocalTime(SYSTEMTIME* out) { *out = HostClock(); }

uint32_t OsGetTickCount() {
    std::lock_guard g(g_lock);
    return static_cast<uint32_t>(g_tickMs);
}

const char* OsGetCommandLine() { return g_commandLine.c_str(); }

void OsGetModuleFileName(char* out, size_t cap) {
    if (cap == 0) return;
    size_t n = std::min(g_modulePath.size(), cap - 1);
    std::memcpy(out, g_modulePath.data(), n);
    out[n] = '\0';
}

MutexHandle OsCreateMutex(const char* name, bool* alreadyExists) {
    std::lock_guard g(g_lock);
    std::string n = name ? name : "";
    *alreadyExists = g_mutexesHeldElsewhere.count(n) != 0 || g_mutexesOfProgram.count(n) != 0;
    g_mutexesOfProgram.insert(n);
    return HandleOf<MutexHandle>(g_nextId++);
}

int16_t OsGetAsyncKeyState(int virtualKey) {
    std::lock_guard g(g_lock);
    auto it = g_keys.find(virtualKey);
    return (it != g_keys.end() && it->second) ? static_cast<int16_t>(0x8000) : 0;
}

bool OsGetUserName(char* out, size_t cap) {
    if (!g_userNameAvailable || cap == 0 || g_userName.size() + 1 > cap) return false;
    std::memcpy(out, g_userName.c_str(), g_userName.size() + 1);
    return true;
}

bool OsIsDBCSLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

void OsExitProcess(uint32_t code) { throw ProcessEnd{code}; }

// The worker runs to its end before the program goes on, so a run stays
// deterministic; it still runs on a thread of its own, as on Windows.
bool OsStartThread(void (*body)()) {
    HostRecordEffect("thread", {});
    std::exception_ptr failure;
    std::thread worker([body, &failure] {
        try {
            body();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.join();
    if (failure) std::rethrow_exception(failure);  // e.g. the process ended on the worker
    return true;
}

bool OsScreenSaverRunning() {
    std::lock_guard g(g_lock);
    return g_screenSaverRunning;
}

void OsSetThreadExecutionState(uint32_t flags) {
    char f[16];
    std::snprintf(f, sizeof f, "0x%X", flags);
    HostRecordEffect("awake", {f});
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
        if (cls == "STATIC") {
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
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    if (!w) return false;
    bool was = w->visible;
    w->visible = command != 0;
    return was;
}

bool OsIsWindowVisible(WindowHandle window) {
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(window);
    return w && w->visible;
}

bool OsSetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y, int32_t w, int32_t h,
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
    WindowHandle item = OsGetDlgItem(window, id);
    std::lock_guard g(g_lock);
    Window* w = FindWindowRecord(item);
    if (!w) return false;
    w->text = text ? text : "";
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
        default:
            (void)lParam;
            return 0;
    }
}

void OsPostQuitMessage(int code) {
    std::lock_guard g(g_lock);
    g_queue.push_back({0, 0x0012, static_cast<uintptr_t>(code), 0, true});
}

bool OsPumpMessage() {
    QueuedMessage m{};
    for (;;) {
        {
            std::lock_guard g(g_lock);
            if (g_killRequested) throw ProcessEnd{1};
            if (g_queue.empty() && g_runBudget > 0) {
                --g_runBudget;
                AdvanceOneSecondLocked();
            }
            if (!g_queue.empty()) {
                m = g_queue.front();
                g_queue.pop_front();
                break;
            }
            if (g_runBudget > 0) continue;  // a second with nothing due
        }
        std::unique_lock lk(g_turnLock);
        g_turn = Turn::Driver;
        g_turnCv.notify_all();
        g_turnCv.wait(lk, [] { return g_turn == Turn::Program; });
    }
    if (m.quit) return false;
    CallProc(m.window, m.message, m.wParam, m.lParam);
    return true;
}

bool OsSetTimer(WindowHandle window, uintptr_t id, uint32_t milliseconds) {
    std::lock_guard g(g_lock);
    if (!g_windows.count(IdOf(window))) return false;
    for (Timer& t : g_timers) {
        if (t.window == IdOf(window) && t.id == id) {
            t.interval = milliseconds;
            t.due = g_tickMs + milliseconds;
            return true;
        }
    }
    g_timers.push_back({IdOf(window), id, milliseconds, g_tickMs + milliseconds});
    return true;
}

bool OsKillTimer(WindowHandle window, uintptr_t id) {
    std::lock_guard g(g_lock);
    auto before = g_timers.size();
    std::erase_if(g_timers, [&](const Timer& t) { return t.window == IdOf(window) && t.id == id; });
    std::erase_if(g_queue, [&](const QueuedMessage& m) {
        return m.window == IdOf(window) && m.message == kWmTimer && m.wParam == id;
    });
    return g_timers.size() != before;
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

int OsGetSystemMetrics(int index) { return (index == 49 || index == 50) ? 16 : 0; }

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

int OsMessageBox(const char* text, const char* caption, uint32_t flags) {
    int answer;
    {
        std::lock_guard g(g_lock);
        if (!g_answers.empty()) {
            answer = g_answers.front();
            g_answers.pop_front();
        } else {
            answer = DefaultButton(flags);
        }
    }
    char f[16];
    std::snprintf(f, sizeof f, "0x%X", flags);
    HostRecordEffect("msgbox", {caption ? caption : "", text ? text : "", f}, std::to_string(answer));
    return answer;
}

intptr_t OsColourStatic(uintptr_t deviceContext, uint32_t textColour, uint32_t backgroundColour, BrushHandle brush) {
    (void)deviceContext;
    (void)textColour;
    (void)backgroundColour;
    return reinterpret_cast<intptr_t>(brush);
}

void OsShellExecute(const char* file, int show) {
    HostRecordEffect("open", {file ? file : "", std::to_string(show)});
}
