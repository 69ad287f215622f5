// The end of a period, its checkpoint, the pause by suspend, screen saver or time away, and the resume.
#include "schedule/schedule.h"
#include "log/apps.h"
#include "log/logwriter.h"
#include "text/timefmt.h"
#include "platform/winconst.h"
#include "settings/owed_work.h"
#include "settings/settings.h"
#include "core/app_state.h"
#include "shell/shell.h"

namespace {

// Resets the system and display idle timers, which turns the display on.
constexpr uint32_t kWakeDisplay = ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED;

// What the user left: where the window stands, and which state of the tray toggle.
// A window still where it was put leaves the file's place alone: setting.exe
// may have stored another one for the next start while the program ran.
void SaveWindowState() {
    if (AppState.DragToMove) {
        OsRect r{};
        const bool known = OsGetWindowRect(AppState.MainWindow, &r);
        if (known && (r.left != AppState.PlacedLeft || r.top != AppState.PlacedTop)) {
            WriteSettingInt(SETTING, key::wX, r.left);
            WriteSettingInt(SETTING, key::wY, r.top);
        }
    }
    const int32_t mode = ReadSettingInt(SETTING, key::wTsk, 0);
    const bool visible = OsIsWindowVisible(AppState.MainWindow);
    if (mode == 2 && !visible) WriteSettingInt(SETTING, key::wTsk, 3);
    else if (mode == 3 && visible) WriteSettingInt(SETTING, key::wTsk, 2);
}

// A period paused for time away ends at the last input, not now: the minutes
// nobody was there are not counted. Never before the period's own start (the
// input was before it: nobody used this period at all). The pause is taken to
// have begun then, so that the resume's witness finds no clock set.
SecondStamp AwayEnd(SecondStamp stamp, SYSTEMTIME* now, uint32_t* pauseTick) {
    const uint32_t tick = OsGetTickCount();
    int64_t back = static_cast<uint32_t>(tick - AppState.AwayInputTick) / 1000;
    if (AppState.PeriodStartKnown && int64_t{stamp} - back < AppState.PeriodStartStamp)
        back = int64_t{stamp} - AppState.PeriodStartStamp;
    if (back < 0) back = 0;
    *pauseTick = tick - static_cast<uint32_t>(back) * 1000u;
    if (back == 0) return stamp;
    const SecondStamp end = static_cast<SecondStamp>(stamp - back);
    FromSecondStamp(end, now);
    return end;
}

bool Pausing(uint8_t reason) {
    return reason == EndSuspend || reason == EndScreenSaver || reason == EndAway;
}

}  // namespace

void RememberWindowPlace() {
    OsRect r{};
    OsGetWindowRect(AppState.MainWindow, &r);
    AppState.PlacedLeft = r.left;
    AppState.PlacedTop = r.top;
}

void EndPeriod(uint8_t reason) {
    if (reason >= 10 && reason <= 21) OsKillTimer(AppState.MainWindow, 0);
    // A period whose start is not in the file yet cannot end there: it goes in first.
    if (AppState.StartPending && !SettingsTransactionOpen()) RetryPendingStart();
    const bool exiting = reason == EndSession || reason == EndByUser;
    SYSTEMTIME now;
    SecondStamp stamp = PeriodNow(&now);
    uint32_t pauseTick = 0;
    if (reason == EndAway) {
        stamp = AwayEnd(stamp, &now, &pauseTick);
        const int32_t after = AppState.ElapsedSeconds - AppState.AwayInputAt;
        UncountAppSeconds(after > 0 ? after : 0);
    }
    // The end time, the log's end part and what the user left: one commit.
    const bool own = !SettingsTransactionOpen();
    if (own) BeginSettingsTransaction();
    // A paused period has ended already: an exit meanwhile writes no second end.
    const bool ended = exiting && AppState.PauseReason != 0;
    if (!AppState.StartPending && !ended) {
        WriteSettingInt(AVERAGE, key::EndFt, stamp);
        WriteEndLine(now, stamp, reason);
    }
    if (exiting) SaveWindowState();
    if (own) {
        // A real end checks its work off at once; a checkpoint leaves that to the next commit.
        const bool stored = CommitSettingsAndWork(reason != EndCheckpoint);
        if (reason == EndCheckpoint) AppState.CheckpointOwed = stored ? 0 : 1;
        // After the commit, so that a month's archive owed before it has taken the old app.txt.
        WriteAppFile();
    }
    if (Pausing(reason)) {
        AppState.PauseKnown = 1;
        AppState.PauseTick = reason == EndAway ? pauseTick : OsGetTickCount();
    }
    if (exiting) {
        ExitProgram();
    } else if (Pausing(reason)) {
        ClearStatusForPause(reason);
    }
}

void ResumePeriod() {
    OsSetThreadExecutionState(kWakeDisplay);
    SetEndedBySchedule(0);
    AppState.ReleasedByPassword = 0;
    AppState.ResumedStart = 1;
    AppState.ManualStart = 0;
    FreeScheduleList();
    StartPeriod();
    AppState.PauseReason = 0;
    AppState.PauseKnown = 0;
}

void OnPowerEvent(uintptr_t event) {
    if (RestrictStateNow() == 0 && AppState.EndOnSuspend) {
        if (event == PBT_APMSUSPEND && AppState.PauseReason == 0) EndPeriod(EndSuspend);
        else if (event == PBT_APMRESUMEAUTOMATIC && AppState.PauseReason == EndSuspend) ResumePeriod();
    } else if (event == PBT_APMRESUMEAUTOMATIC) {
        OsSetThreadExecutionState(kWakeDisplay);
    }
}

int CheckScreenSaver() {
    if (!AppState.EndOnScreenSaver || RestrictStateNow() != 0) return 0;
    if (AppState.PauseReason != 0 && AppState.PauseReason != EndScreenSaver) return 0;
    const bool running = OsScreenSaverRunning();
    if (running && AppState.PauseReason == 0) {
        EndPeriod(EndScreenSaver);
        return 1;
    }
    if (!running && AppState.PauseReason == EndScreenSaver) {
        ResumePeriod();
        return 1;
    }
    return AppState.PauseReason == EndScreenSaver ? 1 : 0;
}

int CheckAway() {
    if (AppState.PauseReason == EndAway) {
        // Only an input after the one the pause was taken at ends it.
        uint32_t last = 0;
        if (OsGetLastInputTick(&last) && last != AppState.AwayInputTick) ResumePeriod();
        return 1;
    }
    if (AppState.AwaySeconds == 0 || AppState.PauseReason != 0 || RestrictStateNow() != 0) return 0;
    uint32_t last = 0;
    if (!OsGetLastInputTick(&last)) return 0;
    // The tick that first sees an input: what is counted after it, a pause takes back.
    if (last != AppState.AwayInputTick) {
        AppState.AwayInputTick = last;
        AppState.AwayInputAt = AppState.ElapsedSeconds;
    }
    // Differences of tick counts: right across the wrap at 49.7 days.
    const uint32_t idle = static_cast<uint32_t>(OsGetTickCount() - last) / 1000;
    if (idle < static_cast<uint32_t>(AppState.AwaySeconds)) return 0;
    EndPeriod(EndAway);
    return 1;
}

void ClearStatusForPause(uint8_t reason) {
    AppState.PauseReason = reason;
    OsSetDlgItemText(AppState.MainWindow, kStatusTextControlId, "");
}
