// PowerAction: the shutdown privilege, the wake-up timer, then sleep, hibernation, restart or power-off; a restriction's forced end.
#include "actions/actions.h"

#include <mutex>

#include "schedule/schedule.h"
#include "core/app_state.h"
#include "platform/platform.h"
#include "platform/winconst.h"

namespace {

constexpr int64_t kMostWakeMinutes = 1000;
constexpr int64_t kHundredNanosPerMinute = 600'000'000;

// The shutdown privilege enabled for this process. The program runs on the NT
// family only (the installers of every Windows it supports are NT), so the
// privilege is always needed and the old platform test is left out. A success
// that did not assign the privilege is a failure: Windows would refuse the
// shutdown, and the period must not be logged as ended by the schedule.
bool EnableShutdownPrivilege() {
    KernelHandle token = OsOpenProcessToken(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY);
    if (!token) return false;
    OsTokenPrivileges wanted{};
    bool ok = OsLookupPrivilegeValue("SeShutdownPrivilege", &wanted.luid);
    if (ok) {
        wanted.privilegeCount = 1;
        wanted.attributes = SE_PRIVILEGE_ENABLED;
        OsTokenPrivileges previous{};
        uint32_t lastError = 0;
        ok = OsAdjustTokenPrivileges(token, wanted, &previous, sizeof previous, &lastError) &&
             lastError != ERROR_NOT_ALL_ASSIGNED;
    }
    OsCloseHandle(token);
    return ok;
}

constexpr int kLockGraceTicks = 60;

// Ticks of one opening of the release dialog spent unlocked: each opening
// has its minute, and every opening costs one of the three chances.
std::mutex g_graceLock;
WindowHandle g_graceDialog = nullptr;
int g_graceTicks = 0;

bool InLockGrace() {
    const WindowHandle dialog = AppState.ReleaseDialogWindow;
    const bool open = dialog != nullptr && OsIsWindowVisible(dialog);
    std::lock_guard g(g_graceLock);
    if (!open) {
        g_graceDialog = nullptr;
        return false;
    }
    if (dialog != g_graceDialog) {
        g_graceDialog = dialog;
        g_graceTicks = 0;
    }
    return ++g_graceTicks <= kLockGraceTicks;
}

}  // namespace

void PowerAction(int32_t mode, int64_t wakeMinutes) {
    if (wakeMinutes < 1 || wakeMinutes > kMostWakeMinutes) wakeMinutes = 0;
    if (!EnableShutdownPrivilege()) return;
    KernelHandle timer = nullptr;
    if (wakeMinutes > 0) {
        timer = OsCreateWaitableTimer();
        // Negative: relative to now. resume: the timer wakes the sleeping PC.
        if (timer) OsSetWaitableTimer(timer, wakeMinutes * -kHundredNanosPerMinute, true);
    }
    if (mode < 2) {
        // Returns once the PC has woken (or at once when refused); the timer has done its work then.
        OsSetSystemPowerState(mode != 0, false);
        if (timer) OsCloseHandle(timer);
        return;
    }
    // A timer armed before a restart or power-off stays open: the session ends
    // with the process, and closing it would cancel it.
    SetEndedBySchedule(1);
    OsExitWindowsEx(static_cast<uint32_t>(mode), 0);
}

void ForcedEnd(int32_t how) {
    switch (how) {
        case 1:
            // Ending one's own session needs no privilege.
            SetEndedBySchedule(1);
            OsExitWindowsEx(EWX_LOGOFF, 0);
            return;
        case 2:
            // The lock holds while the restriction does: unlocked, it is locked
            // again at the next tick, but for a minute while the release dialog
            // is open, so that the one who unlocked can type the password.
            if (!OsSessionLocked() && !InLockGrace()) OsLockWorkStation();
            SetNextActionDue(static_cast<int32_t>(static_cast<uint32_t>(ElapsedSecondsNow()) + 1u));
            return;
        default: PowerAction(8, 0); return;
    }
}
