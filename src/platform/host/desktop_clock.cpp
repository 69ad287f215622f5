// The simulated desktop's clock and timers: the wall clock, the tick count, and time passing with the program on or off.
#include "platform/host/desktop_internal.h"

#include <chrono>
#include <mutex>

#include "platform/host/host_files.h"

using namespace std::chrono;

namespace hostdesk {

std::atomic<int64_t> g_wallMs{0};          // local wall clock, milliseconds from 1970-01-01
std::atomic<int64_t> g_tickMs{3'600'000};  // GetTickCount
std::atomic<int64_t> g_lastInputMs{3'600'000};
std::vector<Timer> g_timers;

SYSTEMTIME ToSystemTime(int64_t ms) {
    int64_t days = ms >= 0 ? ms / 86'400'000 : -((-ms + 86'399'999) / 86'400'000);
    int64_t rest = ms - days * 86'400'000;
    // The program asks for the time every second: the date of the last day asked for is kept.
    thread_local int64_t dateOfDay = INT64_MIN;
    thread_local SYSTEMTIME date{};
    if (days != dateOfDay) {
        sys_days d{std::chrono::days{days}};
        year_month_day ymd{d};
        weekday wd{d};
        date = SYSTEMTIME{};
        date.wYear = static_cast<uint16_t>(int(ymd.year()));
        date.wMonth = static_cast<uint16_t>(unsigned(ymd.month()));
        date.wDay = static_cast<uint16_t>(unsigned(ymd.day()));
        date.wDayOfWeek = static_cast<uint16_t>(wd.c_encoding());
        dateOfDay = days;
    }
    SYSTEMTIME t = date;
    t.wHour = static_cast<uint16_t>(rest / 3'600'000);
    t.wMinute = static_cast<uint16_t>(rest / 60'000 % 60);
    t.wSecond = static_cast<uint16_t>(rest / 1000 % 60);
    t.wMilliseconds = static_cast<uint16_t>(rest % 1000);
    return t;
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

}  // namespace hostdesk

using namespace hostdesk;

void HostSetClock(int year, int month, int day, int hour, int minute, int second, int millis) {
    sys_days d{year_month_day{std::chrono::year{year}, std::chrono::month{unsigned(month)}, std::chrono::day{unsigned(day)}}};
    std::lock_guard g(g_lock);
    g_wallMs = int64_t(d.time_since_epoch().count()) * 86'400'000 + int64_t(hour) * 3'600'000 +
               int64_t(minute) * 60'000 + int64_t(second) * 1000 + millis;
}

SYSTEMTIME HostClock() {
    return ToSystemTime(g_wallMs);
}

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

bool HostTimerRunning(WindowHandle window, uintptr_t id) {
    std::lock_guard g(g_lock);
    for (const Timer& t : g_timers)
        if (t.window == IdOf(window) && t.id == id) return true;
    return false;
}

void OsGetLocalTime(SYSTEMTIME* out) { *out = HostClock(); }

uint32_t OsGetTickCount() {
    return static_cast<uint32_t>(g_tickMs);
}

void HostSetTickCount(int64_t milliseconds) {
    std::lock_guard g(g_lock);
    const int64_t moved = milliseconds - g_tickMs;
    g_tickMs = milliseconds;
    g_lastInputMs += moved;
    for (Timer& t : g_timers) t.due += moved;
}

void HostInput() {
    std::lock_guard g(g_lock);
    g_lastInputMs = g_tickMs.load();
}

int64_t HostIdleSeconds() {
    std::lock_guard g(g_lock);
    return (g_tickMs - g_lastInputMs) / 1000;
}

bool OsGetLastInputTick(uint32_t* tick) {
    *tick = static_cast<uint32_t>(g_lastInputMs);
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
