// The simulated desktop itself: timers driven by the clock, the message queue, process end and kill.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/desktop.h"
#include "platform/winconst.h"

namespace {

// A tiny program of the test's own: one window whose procedure notes what arrives.
struct Seen {
    uint32_t message;
    uintptr_t wParam;
    int second;  // the clock's second when it arrived
};
std::vector<Seen> g_seen;
WindowHandle g_window;

intptr_t NotingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_TIMER || message == WM_USER) {
        SYSTEMTIME t;
        OsGetLocalTime(&t);
        g_seen.push_back({message, wParam, t.wHour * 3600 + t.wMinute * 60 + t.wSecond});
        if (message == WM_USER && wParam == 1) OsKillTimer(window, 7);
        if (message == WM_USER && wParam == 2) OsExitProcess(3);
        return 0;
    }
    return OsDefWindowProc(window, message, wParam, lParam);
}

void TimerProgram() {
    OsRegisterClass({"NOTE", NotingProc, 0, nullptr, nullptr, nullptr});
    g_window = OsCreateWindow(0, "NOTE", "note", 0, 0, 0, 10, 10, nullptr, 0);
    OsSetTimer(g_window, 7, 1000);
    OsSetTimer(g_window, 9, 2500);
    while (OsPumpMessage()) {
    }
    OsExitProcess(0);
}

class HostDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostResetDesktop();
        g_seen.clear();
        HostSetClock(2024, 1, 1, 0, 0, 0);
        HostSetProgramEntry(TimerProgram);
        ASSERT_TRUE(HostStartProgram(""));
    }
    void TearDown() override { HostKillProgram(); }

    std::vector<int> SecondsOf(uintptr_t timer) const {
        std::vector<int> out;
        for (const Seen& s : g_seen)
            if (s.message == WM_TIMER && s.wParam == timer) out.push_back(s.second);
        return out;
    }
};

TEST_F(HostDesktopTest, TimersFireAsTheClockPassesTheirInterval) {
    HostRunSeconds(6);
    EXPECT_EQ(SecondsOf(7), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(SecondsOf(9), (std::vector<int>{3, 5}));  // due at 2.5 s and 5 s, seen at the next whole second
}

TEST_F(HostDesktopTest, TimeOffFiresNoBacklog) {
    HostRunSeconds(2);
    HostOffSeconds(3600);
    HostRunSeconds(2);
    // One tick a second before and after the jump, none for the hour in between.
    EXPECT_EQ(SecondsOf(7), (std::vector<int>{1, 2, 3603, 3604}));
}

TEST_F(HostDesktopTest, AKilledTimerStopsAndMessagesKeepTheirOrder) {
    HostRunSeconds(2);
    HostDeliver(g_window, WM_USER, 1, 0);  // the window kills timer 7
    HostRunSeconds(3);
    EXPECT_EQ(SecondsOf(7), (std::vector<int>{1, 2}));
    EXPECT_EQ(SecondsOf(9), (std::vector<int>{3, 5}));
}

TEST_F(HostDesktopTest, AProcessThatEndsLeavesTheRestOfTheRunToTheClock) {
    HostRunSeconds(1);
    HostDeliver(g_window, WM_USER, 2, 0);  // the window ends the process with code 3
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(HostExitCode(), 3u);
    EXPECT_FALSE(HostFindWindow("NOTE").exists);
    HostRunSeconds(10);
    EXPECT_EQ(HostClock().wSecond, 11);
}

TEST_F(HostDesktopTest, KillEndsTheProcessAtOnce) {
    HostKillProgram();
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(HostExitCode(), 1u);
    EXPECT_TRUE(HostTopWindows().empty());
    ASSERT_FALSE(HostEffects().empty());
    EXPECT_EQ(HostEffects().back().kind, "exit");
}

}  // namespace
