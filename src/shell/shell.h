// The application shell: entry, the start of every period, exit, the status window and its handlers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/app_state.h"
#include "core/notice.h"
#include "text/status_text.h"
#include "text/timefmt.h"
#include "platform/platform.h"

// Entry routine: fonts, brush, menu, classes, the status window, the message loop.
void ProgramMain();
void StartPeriod();
// Stores a period start that could not be stored when it came; true once it is in the file.
bool RetryPendingStart();
void ExitProgram();
[[noreturn]] void TerminateProgram();

intptr_t StatusWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Main window, menu and tray icon.
void PrepareTrayIcon(const char* tip);
// Tray modes 0 and 2 show the status window, the others add the tray icon.
void ShowWindowOrIcon(int32_t mode);
bool AddTrayIcon();
void RemoveTrayIcon();
void RefreshTrayTip();
void ToggleTray();
void ShowTrayMenu();
void OnLeftClick(uintptr_t keys, int x, int y);
void OnRightClick(uintptr_t keys, int x, int y);
void OpenViewer();
void ShowVersion();
void ConfirmExit();
// Menu command 1016: the project page with the latest version.
void OpenLatestVersionPage();

// One-second tick and status text.
void OnTick();
void UpdateStatusText(int mode);
void ShowStatusBox();

// Pause, resume and end of a period.
// Notes where the status window stands once the display settings placed it.
void RememberWindowPlace();
void EndPeriod(uint8_t reason);
void ResumePeriod();
void OnPowerEvent(uintptr_t event);
int CheckScreenSaver();
// With Idle set: the period pauses once the last input is Idle minutes old
// (ending at that input), and the next input resumes it. Non-zero when
// OnTick must stop for this tick.
int CheckAway();
void ClearStatusForPause(uint8_t reason);

// The clock. How far the wall clock may stray from the tick count before it
// counts as set (a time service's corrections stay well within it).
constexpr int64_t kClockSlack = 90;
// A clock reading the statistics can count from: a stamp holds it, and the
// statistics day it falls in ends inside the stamps' range. On the range's
// last day (from its last boundary on) a clock is no more use than a dead one.
bool CountableClock(const SYSTEMTIME& wall, SecondStamp* stamp);
// Now for the running period, and its stamp: the clock, unless it was set
// since the period began or cannot be read, in which case the tick count
// tells how long the period has run. Never before the period's start.
SecondStamp PeriodNow(SYSTEMTIME* now);
// At each tick: when the clock was set, the period ends at its own time and a
// new one begins on the new clock. True when that happened.
bool CheckClock();

