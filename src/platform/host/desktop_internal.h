// Shared records of the simulated desktop: what its clock, process, window and effect files all see.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/desktop.h"

namespace hostdesk {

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
    // Pop-ups and the viewer's controls (desktop_controls.cpp).
    bool disabled = false;
    std::vector<std::string> items;  // a combo box's list
    int selected = -1;               // its selection, -1 none
    int check = 0;                   // a check box
    size_t textLimit = 30000;        // an edit control's limit on the text it takes
    int firstVisibleLine = 0;        // an edit control's scroll position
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

extern std::recursive_mutex g_lock;  // guards the desktop's records; never held while a window procedure runs
extern std::mutex g_turnLock;
extern std::condition_variable g_turnCv;
enum class Turn { Driver, Program };
extern Turn g_turn;

// The clock's readings: changed under g_lock, read without it, as the program
// asks for the time and the tick count several times a second.
extern std::atomic<int64_t> g_wallMs;       // local wall clock, milliseconds from 1970-01-01
extern std::atomic<int64_t> g_tickMs;       // GetTickCount
extern std::atomic<int64_t> g_lastInputMs;  // the tick count of the last keyboard or mouse input
extern std::map<int, Window> g_windows;
extern std::vector<int> g_topOrder;
extern int g_nextId;
extern std::map<std::string, OsWindowClass> g_classes;
extern std::vector<Timer> g_timers;
extern std::deque<QueuedMessage> g_queue;
extern std::map<int, std::vector<MenuItem>> g_menus;
extern std::map<int, FontSpec> g_fonts;
extern std::map<int, uint32_t> g_brushColours;
extern std::set<std::string> g_mutexesOfProgram, g_mutexesHeldElsewhere;
extern std::map<int, bool> g_keys;
extern std::deque<int> g_answers;
extern std::vector<HostEffect> g_effects;
extern std::function<void(const HostEffect&)> g_listener;
extern std::string g_commandLine;
extern std::string g_modulePath;
extern std::string g_userName;
extern bool g_userNameAvailable;
extern bool g_screenSaverRunning;

extern void (*g_entry)();
extern std::thread g_thread;
extern bool g_running;
extern bool g_killRequested;
extern int64_t g_runBudget;  // seconds of a run still to pass
extern uint32_t g_exitCode;

// Thrown on the program's thread when its process ends.
struct ProcessEnd {
    uint32_t code;
};

inline int IdOf(const void* handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }
template <typename T>
T HandleOf(int id) {
    return reinterpret_cast<T>(static_cast<intptr_t>(id));
}

SYSTEMTIME ToSystemTime(int64_t ms);
// One second passes: the clock moves on and due timers queue their WM_TIMER. Called with g_lock held.
void AdvanceOneSecondLocked();
// Hands the turn to the program and waits until it waits for messages or ends.
void ResumeProgram();
// The process is gone: everything it owned goes with it.
void ForgetProcessState();
void Post(int window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t CallProc(int window, uint32_t message, uintptr_t wParam, intptr_t lParam);
Window* FindWindowRecord(WindowHandle handle);
// Controls of the built-in classes (EDIT, COMBOBOX, BUTTON) answer their own messages.
bool IsControlClass(const std::string& cls);
intptr_t ControlMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

std::string Convert(const std::string& in, const char* to, const char* from);
bool ConcurrentWorkers();
void StartConcurrentWorker(void (*body)());

}  // namespace hostdesk

// ---- power requests (desktop_power.cpp) and the screen copy (screen_copy.cpp) ----
namespace hostdesk {
// Steps the desktop itself queues (window 0) behind the messages a power request
// brought: the end of the session, the process ended with it, the wake-up.
constexpr uint32_t kStepEndSession = 0xFFFF0001u;
constexpr uint32_t kStepSessionOver = 0xFFFF0002u;
constexpr uint32_t kStepWakeUp = 0xFFFF0003u;
// Carries out a step on the program's thread; false when m is no step of ours.
bool RunDesktopStep(const QueuedMessage& m);
// The program's next message, as GetMessageA waits for it: time passes while
// a run has seconds left, and the driver gets its turn when nothing is due.
QueuedMessage WaitForMessage();
// A message handed to its window, or a step of the desktop run.
void DispatchQueued(const QueuedMessage& m);
// The process is gone: its token, timers and GDI objects go with it.
void ForgetPowerObjects();
void ForgetGdiObjects();
// Back to the defaults: the privilege granted, no power request refused.
void ResetPowerAnswers();
}  // namespace hostdesk
