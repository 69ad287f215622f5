// The program as a process on the simulated desktop: its thread, turns with the driver, the message loop, and what a process asks of the system.
#include "platform/host/desktop_internal.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/host/desktop_view.h"
#include "platform/host/host_files.h"

namespace hostdesk {

std::recursive_mutex g_lock;
std::mutex g_turnLock;
std::condition_variable g_turnCv;
Turn g_turn = Turn::Driver;
std::set<std::string> g_mutexesOfProgram, g_mutexesHeldElsewhere;
std::map<int, bool> g_keys;
std::string g_commandLine;
std::string g_modulePath = "V:\\vellumar.exe";
std::string g_userName = "user";
bool g_userNameAvailable = true;
bool g_screenSaverRunning = false;
// The foreground program: a process id per executable name, 0 for none.
std::map<std::string, uint32_t> g_processIds;
std::set<uint32_t> g_deniedProcesses;
uint32_t g_foregroundProcess = 0;
int g_processNameLookups = 0;
void (*g_entry)() = nullptr;
std::thread g_thread;
bool g_running = false;
bool g_killRequested = false;
int64_t g_runBudget = 0;
uint32_t g_exitCode = 0;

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
// Workers that run beside the program (HostRunWorkersConcurrently).
std::mutex g_workersLock;
std::vector<std::thread> g_workers;
bool g_concurrentWorkers = false;

bool ConcurrentWorkers() {
    std::lock_guard g(g_workersLock);
    return g_concurrentWorkers;
}

void StartConcurrentWorker(void (*body)()) {
    std::lock_guard g(g_workersLock);
    g_workers.emplace_back([body] {
        try {
            body();
        } catch (...) {
            // The process ended while the worker ran: the worker ends with it.
        }
    });
}

void ForgetProcessState() {
    HostJoinWorkers();
    std::lock_guard g(g_lock);
    g_windows.clear();
    g_topOrder.clear();
    g_classes.clear();
    g_timers.clear();
    g_queue.clear();
    g_menus.clear();
    g_mutexesOfProgram.clear();
    HostForgetTrayIcons();  // the shell drops the icons of a process that is gone
    HostCloseProgramFiles();
    ForgetPowerObjects();
    ForgetGdiObjects();
    HostForgetViewerState();
}

namespace {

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

}  // namespace

}  // namespace hostdesk

using namespace hostdesk;

void HostResetDesktop() {
    if (g_running) HostKillProgram();
    std::lock_guard g(g_lock);
    ForgetProcessState();
    g_fonts.clear();
    g_brushColours.clear();
    HostResetScreen();
    ResetPowerAnswers();
    g_mutexesHeldElsewhere.clear();
    g_keys.clear();
    g_answers.clear();
    g_effects.clear();
    g_commandLine.clear();
    g_userName = "user";
    g_userNameAvailable = true;
    g_screenSaverRunning = false;
    g_processIds.clear();
    g_deniedProcesses.clear();
    g_foregroundProcess = 0;
    g_processNameLookups = 0;
    g_lastInputMs = g_tickMs.load();  // the user has just logged on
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

void HostSetForeground(const std::string& fileName, bool denied) {
    std::lock_guard g(g_lock);
    if (fileName.empty()) {
        g_foregroundProcess = 0;
        return;
    }
    auto [it, added] = g_processIds.emplace(fileName, 0);
    if (added) it->second = 4000 + 4 * static_cast<uint32_t>(g_processIds.size());
    if (denied) g_deniedProcesses.insert(it->second);
    g_foregroundProcess = it->second;
}

int HostProcessNameLookups() {
    std::lock_guard g(g_lock);
    return g_processNameLookups;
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

void HostKillProgram() {
    if (!g_running) return;
    {
        std::lock_guard g(g_lock);
        g_killRequested = true;
    }
    ResumeProgram();
}

void HostSetKey(int virtualKey, bool down) {
    std::lock_guard g(g_lock);
    g_keys[virtualKey] = down;
}

void HostHoldMutex(const std::string& name) {
    std::lock_guard g(g_lock);
    g_mutexesHeldElsewhere.insert(name);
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
    if (ConcurrentWorkers()) {
        StartConcurrentWorker(body);
        return true;
    }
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

uint32_t OsForegroundProcessId() {
    std::lock_guard g(g_lock);
    return g_foregroundProcess;
}

bool OsProcessFileName(uint32_t processId, char* out, size_t cap) {
    std::lock_guard g(g_lock);
    ++g_processNameLookups;
    if (cap == 0 || g_deniedProcesses.count(processId) != 0) return false;
    for (const auto& [name, id] : g_processIds) {
        if (id != processId) continue;
        const size_t n = std::min(name.size(), cap - 1);
        std::memcpy(out, name.data(), n);
        out[n] = '\0';
        return true;
    }
    return false;
}

void OsSetThreadExecutionState(uint32_t flags) {
    char f[16];
    std::snprintf(f, sizeof f, "0x%X", flags);
    HostRecordEffect("awake", {f});
}

void OsPostQuitMessage(int code) {
    std::lock_guard g(g_lock);
    g_queue.push_back({0, 0x0012, static_cast<uintptr_t>(code), 0, true});
}

namespace hostdesk {

QueuedMessage WaitForMessage() {
    for (;;) {
        {
            std::lock_guard g(g_lock);
            if (g_killRequested) throw ProcessEnd{1};
            if (g_queue.empty() && g_runBudget > 0) {
                --g_runBudget;
                AdvanceOneSecondLocked();
            }
            if (!g_queue.empty()) {
                QueuedMessage m = g_queue.front();
                g_queue.pop_front();
                return m;
            }
            if (g_runBudget > 0) continue;  // a second with nothing due
        }
        std::unique_lock lk(g_turnLock);
        g_turn = Turn::Driver;
        g_turnCv.notify_all();
        g_turnCv.wait(lk, [] { return g_turn == Turn::Program; });
    }
}

void DispatchQueued(const QueuedMessage& m) {
    if (RunDesktopStep(m)) return;  // a step a power request queued
    CallProc(m.window, m.message, m.wParam, m.lParam);
}

}  // namespace hostdesk

bool OsPumpMessage() {
    const QueuedMessage m = WaitForMessage();
    if (m.quit) return false;
    DispatchQueued(m);
    return true;
}

void HostRunWorkersConcurrently(bool concurrent) {
    std::lock_guard g(g_workersLock);
    g_concurrentWorkers = concurrent;
}

void HostJoinWorkers() {
    std::vector<std::thread> workers;
    {
        std::lock_guard g(g_workersLock);
        workers.swap(g_workers);
    }
    for (std::thread& w : workers) w.join();
}
