// AppState: the one global record of handles, counters, flags and copies of settings.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/platform.h"

// The tray icon record is the 504-byte NOTIFYICONDATAA; its tip field is the
// status text itself, which the tick writes and the status control shows.
constexpr uint32_t kTrayIconRecordSize = 504;
constexpr uint32_t TrayCallbackMessage = 0x1000;
constexpr int kStatusTextControlId = 1000;
constexpr int kProgramIconId = 101;
constexpr int kReleasePasswordCap = 256;
constexpr int kPathCap = 264;
// The mutex a running vellumar.exe holds: a second start and setting.exe look for it.
inline constexpr const char* kMutexName = "Quorvik_vellumar_Mutex";

// Why a period ends (EndPeriod), and why it is paused (PauseReason).
enum EndReason : uint8_t {
    EndCheckpoint = 1,
    EndSession = 10,
    EndByUser = 11,
    EndSuspend = 20,
    EndScreenSaver = 22,
    EndAway = 23,         // ours: nobody touched keyboard or mouse for the Idle minutes
    EndClockChange = 30,  // ours: the clock was set while the period ran
};

struct AppStateRecord {
    WindowHandle MainWindow;
    FontHandle StatusFont;
    WindowHandle ViewerWindow;
    FontHandle ViewerControlFont;
    WindowHandle ReleaseDialogWindow;
    FontHandle ReleaseDialogFont;
    BrushHandle BackgroundBrush;
    MenuHandle TrayMenu;
    int32_t ElapsedSeconds;
    int32_t TodayUsedSeconds;
    int32_t PeriodNumber;
    int32_t DayStartMinutes;
    int32_t NextActionDue;
    char* ScheduleList;
    uint8_t StatusLayout;
    uint8_t DragToMove;
    uint8_t ClickOpensViewer;
    uint8_t LDay;
    uint8_t LUsr;
    uint8_t LZero;
    uint32_t TextColour;
    uint32_t BackgroundColour;
    char ReleasePassword[kReleasePasswordCap];
    FontHandle ViewerTextFont;
    uint8_t ViewerLinked;
    uint8_t SplitDragState;
    int16_t ViewerSplit;
    int32_t DragZoneWidth;
    uint8_t RestrictState;
    // What a restriction's forced end does (SETTING REnd, read at each period's start).
    uint8_t RestrictEnd;
    uint8_t EndOnSuspend;
    uint8_t EndOnScreenSaver;
    // SETTING Idle in seconds (0: off), and the last input seen (while paused
    // by it, the one the pause was taken at: only a later one ends the pause).
    int32_t AwaySeconds;
    uint32_t AwayInputTick;
    int32_t AwayInputAt;  // ElapsedSeconds at the tick that first saw that input
    uint8_t PauseReason;
    uint8_t ResumedStart;
    uint8_t ManualStart;
    uint8_t ReleasedByPassword;
    uint8_t EndedBySchedule;
    // Set once the password has been wiped at exit: no release can succeed after that.
    uint8_t PasswordWiped;
    // Log text owed by the last commit could not be written; the next commit carries it.
    uint8_t OwedWorkFailed;
    // The running period's start as stored in SttFt, and the tick count then:
    // with the tick count as witness, no period is longer than it ran.
    uint8_t PeriodStartKnown;
    int32_t PeriodStartStamp;
    uint32_t PeriodStartTick;
    // AVERAGE V360 as read at the period's start: the upgrade note of its lines.
    uint8_t UpgradeNoted;
    // The clock was set while the program ran (ClockChanged, until the next
    // period has begun), or the running period began so (ClockStart).
    uint8_t ClockChanged;
    uint8_t ClockStart;
    // The tick count at the end of a pause, the witness of how long it lasted.
    uint8_t PauseKnown;
    uint32_t PauseTick;
    // The settings file could not be read or written when the period began:
    // its start is kept here until it can be stored.
    uint8_t StartPending;
    SYSTEMTIME PendingStart;
    uint32_t PendingStartTick;
    // A checkpoint that could not be stored is tried again soon.
    uint8_t CheckpointOwed;
    char SettingsPath[kPathCap];
    OsNotifyIconData TrayIconData;
    // The program's icon is in the notification area: AddTrayIcon sets this on
    // success, RemoveTrayIcon clears it. Only then is the tip refreshed.
    uint8_t TrayIconShown;
    uint32_t RandomSeed;
    // The viewer's check box "グラフ": the report side shows the charts (AVERAGE Graph).
    uint8_t ViewerGraph;
    // Where the display settings put the status window at start-up: the exit
    // stores the place (wX, wY) only when the user moved the window from there,
    // so a place set in setting.exe meanwhile is not overwritten.
    int32_t PlacedLeft;
    int32_t PlacedTop;
    // The restriction last put in force (its timing and minutes, as BeginRestriction
    // took them), and the tick of this period at which more time given by the
    // password ends and it comes back; 0: no more time is running.
    int32_t LastRestriction[3];
    int32_t MoreTimeDue;
    int32_t MoreTimePeriod;
    int32_t MoreTimeSeen;  // the tick last counted against it, to carry it across a clock set
    // The time per program's own state belongs to this process (set by its first use).
    uint8_t AppTimeBegun;
};

extern AppStateRecord AppState;

// ElapsedSeconds is counted by the GUI thread and read by action workers as
// they plan the next action: as one word, never torn.
inline int32_t ElapsedSecondsNow() {
    return std::atomic_ref<int32_t>(AppState.ElapsedSeconds).load(std::memory_order_relaxed);
}
inline void SetElapsedSeconds(int32_t seconds) {
    std::atomic_ref<int32_t>(AppState.ElapsedSeconds).store(seconds, std::memory_order_relaxed);
}

// RestrictState is set by an action worker and read by the GUI thread: as one byte.
inline uint8_t RestrictStateNow() {
    return std::atomic_ref<uint8_t>(AppState.RestrictState).load(std::memory_order_relaxed);
}
inline void SetRestrictState(uint8_t state) {
    std::atomic_ref<uint8_t>(AppState.RestrictState).store(state, std::memory_order_relaxed);
}

// EndedBySchedule is set by the power action's worker and read when the period ends.
inline uint8_t EndedByScheduleNow() {
    return std::atomic_ref<uint8_t>(AppState.EndedBySchedule).load(std::memory_order_relaxed);
}
inline void SetEndedBySchedule(uint8_t ended) {
    std::atomic_ref<uint8_t>(AppState.EndedBySchedule).store(ended, std::memory_order_relaxed);
}

// Every field back to zero, as at program start. The host desktop runs many
// "processes" in one; each begins with this.
void ResetAppState();
