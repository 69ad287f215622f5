// The simulated desktop: what tests and the simulator use to drive the program and look at it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

// One outward effect of the program, in the order it happened.
struct HostEffect {
    SYSTEMTIME when;
    std::string kind;                 // "msgbox", "timer", ...
    std::vector<std::string> fields;  // raw bytes as the program gave them (Shift-JIS)
    std::string result;               // e.g. the button that answered a message box
};

struct HostWindowView {
    bool exists = false;
    std::string className, title, text;
    uint32_t style = 0, exStyle = 0;
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool visible = false;
    bool topmost = false;
    int controlId = 0;
    FontHandle font = nullptr;  // as set by WM_SETFONT
    WindowHandle handle = nullptr;
    bool layered = false;       // WS_EX_LAYERED with attributes set
    uint8_t alpha = 255;
    uint32_t colourKey = 0, layeredFlags = 0;
    bool hasBackground = false;  // the class brush is a solid colour the program made
    uint32_t backgroundColour = 0;
};

// The program's icon in the notification area, as the shell holds it.
struct HostTrayIconView {
    bool exists = false;
    WindowHandle window = nullptr;
    uint32_t iconId = 0, flags = 0, callbackMessage = 0, size = 0;
    IconHandle icon = nullptr;
    std::string tip;
};

// ---- the desktop as a whole --------------------------------------------------
// Forgets every window, timer, mutex, key, answer and effect; sets the default
// user "user", the screen and an empty command line. The clock keeps its value.
void HostResetDesktop();
// The program file is "V:\\vellumar.exe" (or on the drive given): the drive's
// root is realFolder on this machine.
void HostSetProgramFolder(const std::string& realFolder, char drive = 'V');
void HostSetModulePath(const std::string& path);
void HostSetUserName(const std::string& name, bool available = true);
// The screen saver starts (true) or stops; the program notices at its next poll.
void HostSetScreenSaver(bool running);
// The foreground window now belongs to a process of that executable's file name
// (each name its own process id, kept); empty: no window is in the foreground.
// A name given with denied set is a process whose name cannot be read.
void HostSetForeground(const std::string& fileName, bool denied = false);
// How many times the program asked for a process's file name since the desktop was reset.
int HostProcessNameLookups();

// The primary screen, W by H pixels; the work area is the screen above a task
// bar 40 pixels high. 1920 by 1080 after HostResetDesktop.
void HostSetScreen(int width, int height);
OsRect HostWorkArea();
// One more screen at these bounds (its work area is all of it), beside the
// primary one; HostResetDesktop takes them away again.
void HostAddScreen(const OsRect& bounds);
// The dots per inch every window stands at (96 after HostResetDesktop).
void HostSetDpi(int dpi);
void HostForgetMoreScreens();
// Where the mouse pointer is, in screen coordinates.
void HostSetCursor(int x, int y);
// Where the program's tray icon sits on the task bar (for clicks on it).
void HostTrayIconPlace(int* x, int* y);
// The shell refuses every new tray icon (as when Explorer is not running yet).
void HostRefuseTrayIcons(bool refuse);

// ---- the clock ----------------------------------------------------------------
// Sets the wall clock (the weekday is computed from the date).
void HostSetClock(int year, int month, int day, int hour, int minute, int second, int millis = 0);
SYSTEMTIME HostClock();
// Sets the tick count (it wraps at 2^32 as GetTickCount does); the last input
// and the timers keep their distance from it.
void HostSetTickCount(int64_t milliseconds);

// ---- the program as a process -----------------------------------------------
// The routine that a process runs; set once by whoever links the program.
void HostSetProgramEntry(void (*entry)());
// Starts the program with the given argument text (the command line is the
// quoted module path, a blank and args) and lets it run until it waits for
// messages or ends. Returns whether it is still running.
bool HostStartProgram(const std::string& args);
bool HostProgramRunning();
uint32_t HostExitCode();
// Time passes second by second with the program running; due timers fire.
void HostRunSeconds(int64_t seconds);
// Time passes with the PC off or asleep: the clock jumps, nothing runs.
void HostOffSeconds(int64_t seconds);
// The process ends at once; nothing more is written.
void HostKillProgram();
// Posts a message to the program's status window (the first top-level window
// of class "NORMAL0") and lets the program run until it waits again.
void HostSendToMain(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Same, to any window.
void HostDeliver(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Action workers run beside the program's thread instead of being joined at
// once (for ThreadSanitizer runs); HostJoinWorkers waits for those running.
// A process that ends joins its workers first.
void HostRunWorkersConcurrently(bool concurrent);
void HostJoinWorkers();

// ---- input ----------------------------------------------------------------------
// The next message box is answered with this button id (IDOK, IDYES, ...).
void HostQueueAnswer(int button);
// The next folder picker is answered with this path (a Windows path, as the
// user would choose it); "" or none queued: the user cancels.
void HostQueueFolderAnswer(const std::string& folder);
void HostSetKey(int virtualKey, bool down);
// A keyboard or mouse event now: the last input time GetLastInputInfo tells.
// Nothing else moves it (keys set with HostSetKey and clicks do not); a reset
// desktop had its last input at the reset.
void HostInput();
// Seconds since the last input.
int64_t HostIdleSeconds();
// Another program holds the named mutex (a first instance, say).
void HostHoldMutex(const std::string& name);

// ---- what the program did and shows ------------------------------------------
const std::vector<HostEffect>& HostEffects();
// Called for each new effect as it happens (the simulator prints them).
void HostSetEffectListener(std::function<void(const HostEffect&)> listener);
void HostRecordEffect(const std::string& kind, std::vector<std::string> fields, const std::string& result = "");
// Top-level windows in creation order, and a window's child controls.
std::vector<HostWindowView> HostTopWindows();
HostWindowView HostFindWindow(const std::string& className);
std::vector<HostWindowView> HostChildren(WindowHandle window);
std::vector<std::string> HostMenuEntries(MenuHandle menu);
bool HostTimerRunning(WindowHandle window, uintptr_t id);
// The program's tray icon (the first one, if it made several).
HostTrayIconView HostTrayIcon();
int HostTrayIconCount();
// How many times the program asked the shell to change an icon (NIM_MODIFY),
// refused calls included, since the desktop was reset.
int HostTrayModifyCalls();
// The font a handle stands for (for checks of what the user sees).
FontSpec HostFontSpec(FontHandle font);
bool HostFontAlive(FontHandle font);
// The fonts not deleted yet, in the order they were made.
std::vector<FontHandle> HostFontsAlive();

// Used by the desktop itself: the screen and the tray go back to their start.
void HostResetScreen();
void HostForgetTrayIcons();

// Shift-JIS to UTF-8, for readable output.
std::string HostToUtf8(const std::string& sjis);
// UTF-8 to Shift-JIS, for scripts and tests that give texts.
std::string HostFromUtf8(const std::string& utf8);

// ---- power requests, keys sent and the screen's pixels ------------------------------
// What the request for the shutdown privilege does: it is granted (the
// default), the adjustment fails, the process token cannot be opened, or the
// adjustment succeeds without assigning the privilege (ERROR_NOT_ALL_ASSIGNED).
enum class HostPrivilege { Grant, Refuse, NoToken, Unassigned };
void HostSetPrivilegeAnswer(HostPrivilege answer);
// The next SetSystemPowerState or ExitWindowsEx fails (as when a program refuses).
void HostRefuseNextPowerRequest();
// The session's lock: set by the program's LockWorkStation, lifted by the test
// (the user typing the Windows password). A new desktop starts unlocked.
bool HostSessionLocked();
void HostUnlockSession();
// The next LockWorkStation is refused (as Windows does when locking is barred).
void HostRefuseNextLock();
// The screen's size as the program sees it (GetSystemMetrics SM_CXSCREEN, SM_CYSCREEN).
void HostScreenSize(int* width, int* height);
// The colour 0x00RRGGBB of the screen's pixel at x, y: a fixed pattern, blue
// x & 0xFF, green y & 0xFF, red (x + y) & 0xFF; black outside the screen.
uint32_t HostScreenPixel(int x, int y);
