// AppState: the one global record of handles, counters, flags and copies of settings.
#pragma once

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

// Why a period ends (EndPeriod), and why it is paused (PauseReason).
enum EndReason : uint8_t {
    EndCheckpoint = 1,
    EndSession = 10,
    EndByUser = 11,
    EndSuspend = 20,
    EndScreenSaver = 22,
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
    uint8_t EndOnSuspend;
    uint8_t EndOnScreenSaver;
    uint8_t PauseReason;
    uint8_t ResumedStart;
    uint8_t ManualStart;
    uint8_t ReleasedByPassword;
    uint8_t EndedBySchedule;
    // Set once the password has been wiped at exit: no release can succeed after that.
    uint8_t PasswordWiped;
    char SettingsPath[kPathCap];
    OsNotifyIconData TrayIconData;
    // The program's icon is in the notification area: AddTrayIcon sets this on
    // success, RemoveTrayIcon clears it. Only then is the tip refreshed.
    uint8_t TrayIconShown;
    uint32_t RandomSeed;
};

extern AppStateRecord AppState;

// Every field back to zero, as at program start. The host desktop runs many
// "processes" in one; each begins with this.
void ResetAppState();
