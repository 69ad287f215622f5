// Power requests and keys on the simulated desktop: the shutdown privilege, wake-up timers, sleep, the session's end and lock, SendInput.
#include "platform/host/desktop_internal.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

namespace hostdesk {

namespace {

constexpr uint32_t kWmQueryEndSession = 0x0011, kWmEndSession = 0x0016, kWmPowerBroadcast = 0x0218;
constexpr uintptr_t kPbtSuspend = 4, kPbtResumeAutomatic = 18;
constexpr uint32_t kErrorNotAllAssigned = 1300;
constexpr uint32_t kShutdownPrivilegeLuid = 19;  // the number Windows gives SeShutdownPrivilege
constexpr uint32_t kEwxShutdownKinds = 0x1 | 0x2 | 0x8;  // shutdown, reboot, power-off need the privilege

struct WakeTimer {
    bool armed = false;
    bool resume = false;
    int64_t wakeMs = 0;  // wall clock at which it fires
};

HostPrivilege g_privilegeAnswer = HostPrivilege::Grant;
bool g_refuseNextPower = false;
bool g_sessionLocked = false;
bool g_refuseNextLock = false;
bool g_privilegeEnabled = false;  // the process holds SeShutdownPrivilege enabled
std::set<int> g_tokens;
std::map<int, WakeTimer> g_wakeTimers;

std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%X", v);
    return b;
}

// A message to every top-level window of the program, as a broadcast reaches them.
void PostToTopWindowsLocked(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    for (int id : g_topOrder)
        if (g_windows.count(id)) g_queue.push_back({id, message, wParam, lParam, false});
}

bool TakeRefusal() {
    const bool refused = g_refuseNextPower;
    g_refuseNextPower = false;
    return refused;
}

// Windows asks every window whether the session may end, then tells each the
// answer; once it has ended, a process still running is ended with it.
void EndSession(uint32_t flags) {
    std::vector<int> windows;
    {
        std::lock_guard g(g_lock);
        windows = g_topOrder;
    }
    const intptr_t logoff = (flags & kEwxShutdownKinds) == 0 ? static_cast<intptr_t>(0x80000000u) : 0;
    bool agreed = true;
    for (int id : windows)
        if (CallProc(id, kWmQueryEndSession, 0, logoff) == 0) agreed = false;
    for (int id : windows) CallProc(id, kWmEndSession, agreed ? 1 : 0, logoff);
    if (agreed) Post(0, kStepSessionOver, 0, 0);
}

// The armed wake-up has come: the clock jumps there, as over a PC asleep (the
// time counts against a running "run"), and Windows announces the resume.
void WakeUp(int64_t wakeMs) {
    std::lock_guard g(g_lock);
    const int64_t ms = wakeMs > g_wallMs ? wakeMs - g_wallMs : 0;
    g_wallMs += ms;
    g_tickMs += ms;
    for (Timer& t : g_timers) t.due = g_tickMs + t.interval;  // a sleeping PC fires no backlog
    const int64_t seconds = ms / 1000;
    g_runBudget = g_runBudget > seconds ? g_runBudget - seconds : 0;
    PostToTopWindowsLocked(kWmPowerBroadcast, kPbtResumeAutomatic, 0);
}

}  // namespace

bool RunDesktopStep(const QueuedMessage& m) {
    if (m.window != 0) return false;
    switch (m.message) {
        case kStepEndSession: EndSession(static_cast<uint32_t>(m.wParam)); return true;
        case kStepSessionOver: throw ProcessEnd{1};  // Windows ends what did not end by itself
        case kStepWakeUp: WakeUp(static_cast<int64_t>(m.lParam)); return true;
        default: return false;
    }
}

void ForgetPowerObjects() {
    std::lock_guard g(g_lock);
    g_tokens.clear();
    g_wakeTimers.clear();
    g_privilegeEnabled = false;
}

void ResetPowerAnswers() {
    std::lock_guard g(g_lock);
    g_privilegeAnswer = HostPrivilege::Grant;
    g_refuseNextPower = false;
    g_sessionLocked = false;
    g_refuseNextLock = false;
}

}  // namespace hostdesk

using namespace hostdesk;

void HostSetPrivilegeAnswer(HostPrivilege answer) {
    std::lock_guard g(g_lock);
    g_privilegeAnswer = answer;
}

void HostRefuseNextPowerRequest() {
    std::lock_guard g(g_lock);
    g_refuseNextPower = true;
}

bool HostSessionLocked() {
    std::lock_guard g(g_lock);
    return g_sessionLocked;
}

void HostUnlockSession() {
    std::lock_guard g(g_lock);
    g_sessionLocked = false;
}

void HostRefuseNextLock() {
    std::lock_guard g(g_lock);
    g_refuseNextLock = true;
}

// ---- the platform interface, program side ---------------------------------------

KernelHandle OsOpenProcessToken(uint32_t access) {
    (void)access;
    int id = 0;
    {
        std::lock_guard g(g_lock);
        if (g_privilegeAnswer != HostPrivilege::NoToken) {
            id = g_nextId++;
            g_tokens.insert(id);
        }
    }
    if (id == 0) HostRecordEffect("privilege", {"no token"});
    return HandleOf<KernelHandle>(id);
}

bool OsLookupPrivilegeValue(const char* name, OsLuid* out) {
    if (name == nullptr || std::string(name) != "SeShutdownPrivilege") return false;
    *out = {kShutdownPrivilegeLuid, 0};
    return true;
}

bool OsAdjustTokenPrivileges(KernelHandle token, const OsTokenPrivileges& privileges, OsTokenPrivileges* previous,
                             uint32_t previousSize, uint32_t* lastError) {
    std::string outcome;
    bool ok = false;
    {
        std::lock_guard g(g_lock);
        *lastError = 0;
        const bool known = g_tokens.count(IdOf(token)) != 0;
        if (!known || privileges.privilegeCount != 1 || (previous && previousSize < sizeof *previous)) {
            *lastError = 87;  // ERROR_INVALID_PARAMETER
            outcome = "refused";
        } else if (g_privilegeAnswer == HostPrivilege::Refuse) {
            *lastError = 5;  // ERROR_ACCESS_DENIED
            outcome = "refused";
        } else {
            ok = true;
            if (previous) *previous = {1, privileges.luid, g_privilegeEnabled ? 2u : 0u};
            const bool shutdown = privileges.luid.lowPart == kShutdownPrivilegeLuid && privileges.luid.highPart == 0;
            if (g_privilegeAnswer == HostPrivilege::Unassigned || !shutdown) {
                *lastError = kErrorNotAllAssigned;
                outcome = "unassigned";
            } else {
                g_privilegeEnabled = (privileges.attributes & 0x2) != 0;
                outcome = "granted";
            }
        }
    }
    HostRecordEffect("privilege", {outcome});
    return ok;
}

KernelHandle OsCreateWaitableTimer() {
    std::lock_guard g(g_lock);
    const int id = g_nextId++;
    g_wakeTimers[id] = WakeTimer{};
    return HandleOf<KernelHandle>(id);
}

bool OsSetWaitableTimer(KernelHandle timer, int64_t dueTime, bool resume) {
    bool ok = false;
    {
        std::lock_guard g(g_lock);
        auto it = g_wakeTimers.find(IdOf(timer));
        if (it != g_wakeTimers.end()) {
            ok = true;
            // Negative: relative, in 100 ns units. An absolute time (a FILETIME) is armed but never wakes here.
            const bool relative = dueTime < 0 && dueTime != INT64_MIN;  // INT64_MIN has no positive twin
            it->second = {relative, resume, relative ? g_wallMs + (-dueTime) / 10'000 : 0};
        }
    }
    HostRecordEffect("waketimer", {std::to_string(dueTime), resume ? "1" : "0"}, ok ? "1" : "0");
    return ok;
}

// The PC goes to sleep once the program is done with what it is doing: the
// suspend broadcast comes first, then, with a wake-up timer armed, the clock
// jumps to it and the automatic resume follows. Without one the PC sleeps
// until the script says "resume" (with "off" for the time asleep).
bool OsSetSystemPowerState(bool suspend, bool force) {
    bool refused;
    {
        std::lock_guard g(g_lock);
        refused = TakeRefusal();
    }
    HostRecordEffect("power", {"SetSystemPowerState", suspend ? "1" : "0", force ? "1" : "0"}, refused ? "0" : "1");
    if (refused) return false;
    std::lock_guard g(g_lock);
    int64_t wakeMs = 0;
    for (const auto& [id, t] : g_wakeTimers)
        if (t.armed && t.resume && t.wakeMs > g_wallMs && (wakeMs == 0 || t.wakeMs < wakeMs)) wakeMs = t.wakeMs;
    PostToTopWindowsLocked(kWmPowerBroadcast, kPbtSuspend, 0);
    if (wakeMs != 0) g_queue.push_back({0, kStepWakeUp, 0, static_cast<intptr_t>(wakeMs), false});
    return true;
}

// Restart and power-off need the privilege enabled; a granted request ends the
// session once the program is done with what it is doing.
bool OsExitWindowsEx(uint32_t flags, uint32_t reason) {
    bool ok;
    {
        std::lock_guard g(g_lock);
        const bool refused = TakeRefusal();
        ok = !refused && ((flags & kEwxShutdownKinds) == 0 || g_privilegeEnabled);
        if (ok) g_queue.push_back({0, kStepEndSession, flags, 0, false});
    }
    HostRecordEffect("power", {"ExitWindowsEx", Hex(flags), Hex(reason)}, ok ? "1" : "0");
    return ok;
}

// The lock screen comes at once; the program runs on behind it.
bool OsLockWorkStation() {
    bool ok;
    {
        std::lock_guard g(g_lock);
        ok = !g_refuseNextLock;
        g_refuseNextLock = false;
        if (ok) g_sessionLocked = true;
    }
    HostRecordEffect("lock", {"LockWorkStation"}, ok ? "1" : "0");
    return ok;
}

bool OsSessionLocked() {
    std::lock_guard g(g_lock);
    return g_sessionLocked;
}

void OsCloseHandle(KernelHandle handle) {
    std::lock_guard g(g_lock);
    g_tokens.erase(IdOf(handle));
    g_wakeTimers.erase(IdOf(handle));  // closing a timer cancels it
}

// Set-1 scan codes of a US keyboard, as MapVirtualKeyA gives them; keys not listed give 0.
uint32_t OsMapVirtualKey(uint32_t code, uint32_t mapType) {
    if (mapType != 0) return 0;
    static const std::map<uint32_t, uint32_t> scans = {
        {0x08, 0x0E}, {0x09, 0x0F}, {0x0D, 0x1C}, {0x10, 0x2A}, {0x11, 0x1D}, {0x12, 0x38}, {0x14, 0x3A},
        {0x1B, 0x01}, {0x20, 0x39}, {0x21, 0x49}, {0x22, 0x51}, {0x23, 0x4F}, {0x24, 0x47}, {0x25, 0x4B},
        {0x26, 0x48}, {0x27, 0x4D}, {0x28, 0x50}, {0x2D, 0x52}, {0x2E, 0x53}, {0x30, 0x0B}, {0x5B, 0x5B},
        {0x5C, 0x5C}, {0x5D, 0x5D}, {0x7A, 0x57}, {0x7B, 0x58},
    };
    auto it = scans.find(code);
    if (it != scans.end()) return it->second;
    if (code >= 0x31 && code <= 0x39) return code - 0x31 + 0x02;  // 1 to 9
    if (code >= 0x70 && code <= 0x79) return code - 0x70 + 0x3B;  // F1 to F10
    if (code >= 'A' && code <= 'Z') {
        static const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        return letters[code - 'A'];
    }
    return 0;
}

// The events go to whatever has the focus; the effect shows each record's
// key, scan code and flags. Records of another size or type are refused.
uint32_t OsSendInput(uint32_t count, const OsKeyboardInput* records, int recordSize) {
    std::vector<std::string> fields;
    bool ok = recordSize == 28 && records != nullptr;
    for (uint32_t i = 0; ok && i < count; ++i) {
        if (records[i].type != 1) ok = false;
        fields.push_back(Hex(records[i].virtualKey));
        fields.push_back(Hex(records[i].scanCode));
        fields.push_back(Hex(records[i].flags));
    }
    HostRecordEffect("key", fields, ok ? std::to_string(count) : "0");
    return ok ? count : 0;
}
