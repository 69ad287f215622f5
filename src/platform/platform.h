// The one door to the operating system: every call the program makes to Windows, as our own interface.
#pragma once

#include <cstddef>
#include <cstdint>

// Opaque handles. The win32 backend casts them to the real handle types; the
// host backend uses them as numbers of its simulated objects.
struct OsWindowTag;
struct OsFontTag;
struct OsBrushTag;
struct OsMenuTag;
struct OsIconTag;
struct OsFileTag;
struct OsMutexTag;
struct OsFileLockTag;
using WindowHandle = OsWindowTag*;
using FontHandle = OsFontTag*;
using BrushHandle = OsBrushTag*;
using MenuHandle = OsMenuTag*;
using IconHandle = OsIconTag*;
using FileHandle = OsFileTag*;
using MutexHandle = OsMutexTag*;
using FileLockHandle = OsFileLockTag*;

// The local wall-clock reading, field for field as Windows gives it.
struct SYSTEMTIME {
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek;
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};

// A font as CreateFontA / CreateFontIndirectA take it (the LOGFONTA fields).
struct FontSpec {
    int32_t height;
    int32_t width;
    int32_t escapement;
    int32_t orientation;
    int32_t weight;
    uint8_t italic;
    uint8_t underline;
    uint8_t strikeOut;
    uint8_t charSet;
    uint8_t outPrecision;
    uint8_t clipPrecision;
    uint8_t quality;
    uint8_t pitchAndFamily;
    char faceName[32];
};

struct OsRect {
    int32_t left, top, right, bottom;
};

using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// ---- time -------------------------------------------------------------------
void OsGetLocalTime(SYSTEMTIME* out);
uint32_t OsGetTickCount();

// ---- process ----------------------------------------------------------------
const char* OsGetCommandLine();
// Full path of the program file, at most cap - 1 bytes, always terminated.
void OsGetModuleFileName(char* out, size_t cap);
bool OsSetCurrentDirectory(const char* path);
// Creates (or opens) the named mutex; alreadyExists tells whether another
// process made it first. The handle stays open until the process ends.
MutexHandle OsCreateMutex(const char* name, bool* alreadyExists);
// GetAsyncKeyState: negative while the key is down.
int16_t OsGetAsyncKeyState(int virtualKey);
// The logged-on user's name into out (capacity cap, terminator included);
// out is left untouched when the name is not available.
bool OsGetUserName(char* out, size_t cap);
// Whether byte b opens a double-byte character of the ANSI code page (932).
bool OsIsDBCSLeadByte(uint8_t b);
[[noreturn]] void OsExitProcess(uint32_t code);
// Runs body on a new thread (default stack, no argument) and lets it go; false
// when no thread could be made.
bool OsStartThread(void (*body)());

// ---- power and screen saver -------------------------------------------------
// Whether a screen saver is running now (false when Windows cannot tell).
bool OsScreenSaverRunning();
// GetLastInputInfo: the tick count of the last keyboard or mouse input of the
// session; false when Windows cannot tell.
bool OsGetLastInputTick(uint32_t* tick);
// SetThreadExecutionState: flags 1 (system required) and 2 (display required)
// reset the idle timers and so turn the display on.
void OsSetThreadExecutionState(uint32_t flags);

// ---- the program in the foreground -------------------------------------------
// The process id of the foreground window; 0 when no window is in the foreground.
// Cheap: asked at every tick.
uint32_t OsForegroundProcessId();
// The file name of the process's executable, without its folder, into out
// (capacity cap, cut to fit); false when it cannot be read (the process is
// gone or access is denied). Asked only when the foreground process changes.
bool OsProcessFileName(uint32_t processId, char* out, size_t cap);

// ---- files ------------------------------------------------------------------
enum OsFileAccess : uint32_t { kFileRead = 1, kFileWrite = 2 };
enum OsFileShare : uint32_t { kShareNone = 0, kShareRead = 1, kShareWrite = 2, kShareDelete = 4 };
enum OsFileDisposition : uint32_t {
    kCreateAlways = 2,  // create or truncate
    kOpenExisting = 3,
    kOpenAlways = 4,    // open or create, keep the content
};
// Null when the file cannot be opened.
FileHandle OsCreateFile(const char* path, uint32_t access, uint32_t share, uint32_t disposition);
bool OsReadFile(FileHandle file, void* buffer, size_t size, size_t* done);
bool OsWriteFile(FileHandle file, const void* data, size_t size, size_t* done);
bool OsSeekEnd(FileHandle file);
int64_t OsGetFileSize(FileHandle file);  // -1 on failure
bool OsFlushFile(FileHandle file);
void OsCloseFile(FileHandle file);
// Rename, replacing an existing target (MoveFileEx with REPLACE_EXISTING and WRITE_THROUGH).
bool OsReplaceByRename(const char* from, const char* to);
// Plain rename; fails when the target exists.
bool OsRenameFile(const char* from, const char* to);
bool OsDeleteFile(const char* path);
// A number that differs between threads of one process, for unique temporary names.
uint32_t OsCurrentThreadId();
// Whether path names an existing file (not a folder): GetFileAttributesA.
bool OsFileExists(const char* path);
// Moves the file pointer to offset bytes from the start (SetFilePointer from FILE_BEGIN).
bool OsSeekTo(FileHandle file, int64_t offset);
// Ends the file at the file pointer (SetEndOfFile): what lies beyond is cut off.
bool OsSetEndOfFile(FileHandle file);
// The names (without folder) of the files matching a pattern with * and ?
// in the current directory: FindFirstFileA / FindNextFileA. Calls found for
// each; false when the search could not be made or found nothing.
bool OsFindFiles(const char* pattern, void (*found)(const char* name, void* context), void* context);

// ---- one lock for every program that writes a file --------------------------
// The lock of a file, shared by every process that names the same file (on
// Windows a named mutex whose name comes from the file's full path, so two
// copies of the program in two folders never wait for each other). Null when
// it cannot be made.
FileLockHandle OsOpenFileLock(const char* path);
// Waits at most timeout milliseconds for the lock; false when it did not come.
// A holder that ended without letting go (killed, a power cut) does not keep it.
bool OsTakeFileLock(FileLockHandle lock, uint32_t timeoutMilliseconds);
void OsReleaseFileLock(FileLockHandle lock);
void OsCloseFileLock(FileLockHandle lock);

// ---- waiting ----------------------------------------------------------------
// Sleep: the calling thread waits that many milliseconds.
void OsSleep(uint32_t milliseconds);

// ---- windows and messages ---------------------------------------------------
struct OsWindowClass {
    const char* name;
    WindowProc proc;  // null: every message goes to the default procedure
    uint32_t style;
    IconHandle icon;
    IconHandle smallIcon;
    BrushHandle background;
};
bool OsRegisterClass(const OsWindowClass& cls);
WindowHandle OsCreateWindow(uint32_t exStyle, const char* className, const char* title, uint32_t style,
                            int32_t x, int32_t y, int32_t w, int32_t h, WindowHandle parent, uintptr_t idOrMenu);
bool OsDestroyWindow(WindowHandle window);
bool OsShowWindow(WindowHandle window, int command);
bool OsIsWindowVisible(WindowHandle window);
bool OsSetWindowPos(WindowHandle window, WindowHandle insertAfter, int32_t x, int32_t y, int32_t w, int32_t h,
                    uint32_t flags);
bool OsGetWindowRect(WindowHandle window, OsRect* out);
WindowHandle OsGetDlgItem(WindowHandle window, int id);
bool OsSetDlgItemText(WindowHandle window, int id, const char* text);
intptr_t OsSendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
bool OsPostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t OsDefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void OsPostQuitMessage(int code);
// GetMessageA, then TranslateMessage and DispatchMessageA; false when
// GetMessageA returned 0 (quit) or -1 (error).
bool OsPumpMessage();
bool OsSetTimer(WindowHandle window, uintptr_t id, uint32_t milliseconds);
bool OsKillTimer(WindowHandle window, uintptr_t id);

// ---- GDI, icons, menus ------------------------------------------------------
FontHandle OsCreateFont(const FontSpec& font);
BrushHandle OsCreateSolidBrush(uint32_t colour);
uint32_t OsGetSysColor(int index);
void OsDeleteFont(FontHandle font);
void OsDeleteBrush(BrushHandle brush);
// The program's icon resource of that id, shared, at the given size.
IconHandle OsLoadProgramIcon(int resourceId, int cx, int cy);
IconHandle OsLoadSystemIcon(int id);  // IDI_APPLICATION, IDI_WINLOGO
int OsGetSystemMetrics(int index);
void OsSetClassSmallIcon(WindowHandle window, IconHandle icon);
MenuHandle OsCreatePopupMenu();
// InsertMenuItemA by position; a null text makes a separator.
bool OsInsertMenuItem(MenuHandle menu, uint32_t position, uint32_t commandId, const char* text);
// DeleteMenu by position (byPosition) or by command.
bool OsDeleteMenu(MenuHandle menu, uint32_t item, bool byPosition);
bool OsDestroyMenu(MenuHandle menu);

// WM_CTLCOLORSTATIC: sets text and background colour into the device context
// given as wParam; the result is the brush, returned as the message's result.
intptr_t OsColourStatic(uintptr_t deviceContext, uint32_t textColour, uint32_t backgroundColour, BrushHandle brush);

// ---- screen, mouse, window attributes ----------------------------------------
// The work area of the primary screen (the screen without the task bar).
bool OsGetWorkArea(OsRect* out);
bool OsGetCursorPos(int32_t* x, int32_t* y);
void OsReleaseCapture();
// GetWindowLongA / SetWindowLongA (GWL_EXSTYLE and the like); Set returns the old value.
int32_t OsGetWindowLong(WindowHandle window, int index);
int32_t OsSetWindowLong(WindowHandle window, int index, int32_t value);
bool OsSetLayeredWindowAttributes(WindowHandle window, uint32_t colourKey, uint8_t alpha, uint32_t flags);
// The background brush of the window's class (SetClassLongA with GCL_HBRBACKGROUND).
void OsSetClassBackground(WindowHandle window, BrushHandle brush);
// TrackPopupMenu at a screen point; a chosen entry arrives at owner as WM_COMMAND.
void OsTrackPopupMenu(MenuHandle menu, uint32_t flags, int32_t x, int32_t y, WindowHandle owner);

// ---- notification area ----------------------------------------------------------
// NOTIFYICONDATAA in its 504-byte form on 32-bit Windows, field for field, so
// that the record goes to Shell_NotifyIconA as it is.
struct OsNotifyIconData {
    uint32_t size;
    WindowHandle window;
    uint32_t iconId;
    uint32_t flags;
    uint32_t callbackMessage;
    IconHandle icon;
    char tip[128];
    uint32_t state;
    uint32_t stateMask;
    char info[256];
    uint32_t timeoutOrVersion;
    char infoTitle[64];
    uint32_t infoFlags;
    uint8_t guidItem[16];
};
// Shell_NotifyIconA with NIM_ADD, NIM_MODIFY or NIM_DELETE.
bool OsNotifyIcon(uint32_t action, const OsNotifyIconData& data);

// ---- shell ------------------------------------------------------------------
// ShellExecuteA without owner, default verb, no directory; args may be empty.
void OsShellExecute(const char* file, const char* args, int show);

// ---- message boxes ----------------------------------------------------------
// MessageBoxA without owner; returns the button id.
int OsMessageBox(const char* text, const char* caption, uint32_t flags);

// ---- what scheduled actions do -------------------------------------------------
// PlaySoundA(file, no module, flags).
void OsPlaySound(const char* file, uint32_t flags);
// Beep(hertz, milliseconds): waits until the tone has played.
void OsBeep(uint32_t hertz, uint32_t milliseconds);
// MessageBeep(type).
void OsMessageBeep(uint32_t type);
// mciSendCommandA with MCI_OPEN of a device type: the device's identifier in
// *device; the MCI error number (0 when opened).
uint32_t OsMciOpen(const char* deviceType, uint32_t flags, uint32_t* device);
// mciSendCommandA of a command without parameters (MCI_SET with a door flag, MCI_CLOSE).
uint32_t OsMciCommand(uint32_t device, uint32_t command, uint32_t flags);
// SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE).
bool OsSetWallpaper(const char* path);
// PostMessageA(HWND_BROADCAST, message, wParam, lParam).
bool OsBroadcastMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
// InvalidateRect of the whole window, with erase.
void OsRedrawWindow(WindowHandle window);

// ---- cryptography: Windows' bcrypt, OpenSSL on the host --------------------------
// PBKDF2 with HMAC-SHA256 (BCryptDeriveKeyPBKDF2): keyLength bytes into key;
// false when the platform could not derive them.
bool OsPbkdf2Sha256(const uint8_t* password, size_t passwordLength, const uint8_t* salt, size_t saltLength,
                    uint32_t iterations, uint8_t* key, size_t keyLength);
// Random bytes from the system's generator (BCryptGenRandom); false when none could be had.
bool OsRandomBytes(uint8_t* out, size_t length);
// ---- power actions: the shutdown privilege, the wake-up timer, sleep and the session's end ----
struct OsKernelObjectTag;
// A token or a waitable timer, closed with OsCloseHandle.
using KernelHandle = OsKernelObjectTag*;
// A LUID, the system's local number of a privilege.
struct OsLuid {
    uint32_t lowPart;
    int32_t highPart;
};
// TOKEN_PRIVILEGES with room for one privilege: 16 bytes, as Windows lays it out.
struct OsTokenPrivileges {
    uint32_t privilegeCount;
    OsLuid luid;
    uint32_t attributes;
};
// OpenProcessToken of the current process (GetCurrentProcess) with that
// access; null when the token cannot be opened.
KernelHandle OsOpenProcessToken(uint32_t access);
// LookupPrivilegeValueA on the local system.
bool OsLookupPrivilegeValue(const char* name, OsLuid* out);
// AdjustTokenPrivileges without disabling the others; previous gets the old
// state (previousSize bytes of room). lastError is GetLastError() right after
// the call: a call that succeeds may still not have assigned the privilege.
bool OsAdjustTokenPrivileges(KernelHandle token, const OsTokenPrivileges& privileges, OsTokenPrivileges* previous,
                             uint32_t previousSize, uint32_t* lastError);
// CreateWaitableTimerA: unnamed, auto-reset (synchronization) timer; null on failure.
KernelHandle OsCreateWaitableTimer();
// SetWaitableTimer once (no period, no completion routine); dueTime in 100 ns
// units, negative for a time relative to now; resume: it wakes the computer.
bool OsSetWaitableTimer(KernelHandle timer, int64_t dueTime, bool resume);
// SetSystemPowerState: returns once the computer has woken again, or at once when refused.
bool OsSetSystemPowerState(bool suspend, bool force);
// ExitWindowsEx: starts the end of the Windows session and returns at once.
bool OsExitWindowsEx(uint32_t flags, uint32_t reason);
// LockWorkStation: asks for the lock screen and returns at once; false when refused.
bool OsLockWorkStation();
// Whether the session is locked now (the input desktop is not the user's).
bool OsSessionLocked();
void OsCloseHandle(KernelHandle handle);

// ---- key sending ----------------------------------------------------------------
// INPUT of type INPUT_KEYBOARD as 32-bit Windows lays it out: 28 bytes.
struct OsKeyboardInput {
    uint32_t type;
    uint16_t virtualKey;
    uint16_t scanCode;
    uint32_t flags;
    uint32_t time;
    uint32_t extraInfo;  // ULONG_PTR, 32 bits on the program's platform
    uint32_t padding[2]; // the rest of the INPUT union (its mouse record is the largest)
};
static_assert(sizeof(OsKeyboardInput) == 28, "INPUT is 28 bytes on 32-bit Windows");
// MapVirtualKeyA.
uint32_t OsMapVirtualKey(uint32_t code, uint32_t mapType);
// SendInput of count records of recordSize bytes; the number of events inserted.
uint32_t OsSendInput(uint32_t count, const OsKeyboardInput* records, int recordSize);

// ---- the screen copy and device-independent bitmaps ----------------------------
struct OsDeviceContextTag;
struct OsGdiObjectTag;
using DeviceContextHandle = OsDeviceContextTag*;
// A bitmap, or whatever SelectObject hands back.
using GdiObjectHandle = OsGdiObjectTag*;
// What GetObjectA tells of a bitmap (the BITMAP fields that count).
struct OsBitmapFacts {
    int32_t width;
    int32_t height;
    int32_t widthBytes;
    uint16_t planes;
    uint16_t bitsPerPixel;
};
// BITMAPINFOHEADER, 40 bytes.
struct OsBitmapInfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};
static_assert(sizeof(OsBitmapInfoHeader) == 40, "BITMAPINFOHEADER is 40 bytes");
// BITMAPINFO with room for the largest colour table (256 entries).
struct OsBitmapInfo {
    OsBitmapInfoHeader header;
    uint32_t colours[256];
};
// GetDC (null window: the whole screen) and ReleaseDC.
DeviceContextHandle OsGetDC(WindowHandle window);
void OsReleaseDC(WindowHandle window, DeviceContextHandle dc);
DeviceContextHandle OsCreateCompatibleDC(DeviceContextHandle dc);
void OsDeleteDC(DeviceContextHandle dc);
GdiObjectHandle OsCreateCompatibleBitmap(DeviceContextHandle dc, int32_t width, int32_t height);
// SelectObject: the object it replaces.
GdiObjectHandle OsSelectObject(DeviceContextHandle dc, GdiObjectHandle object);
void OsDeleteObject(GdiObjectHandle object);
bool OsStretchBlt(DeviceContextHandle to, int32_t x, int32_t y, int32_t w, int32_t h, DeviceContextHandle from,
                  int32_t fromX, int32_t fromY, int32_t fromW, int32_t fromH, uint32_t rop);
// GetObjectA of a bitmap.
bool OsGetBitmapFacts(GdiObjectHandle bitmap, OsBitmapFacts* out);
// GetDIBits: rows first .. first + count - 1; bits null fills in only the
// header (image size) and the colour table. The number of rows copied (with
// bits null: nonzero on success).
int OsGetDIBits(DeviceContextHandle dc, GdiObjectHandle bitmap, uint32_t first, uint32_t count, void* bits,
                OsBitmapInfo* info, uint32_t usage);
// ---- pop-up windows and the log viewer ------------------------------------------
// GetMessageA, then, unless IsDialogMessageA(dialog, message) takes it,
// TranslateMessage and DispatchMessageA. False on WM_QUIT (its wParam in
// *quitCode) or when GetMessageA fails (*quitCode 0).
bool OsPumpDialogMessage(WindowHandle dialog, intptr_t* quitCode);
// SetWindowLongA with GWL_WNDPROC: the window's messages go to proc from now on.
void OsSetWindowProc(WindowHandle window, WindowProc proc);
bool OsIsWindow(WindowHandle window);
// GetWindow with GW_OWNER.
WindowHandle OsGetOwner(WindowHandle window);
bool OsEnableWindow(WindowHandle window, bool enable);
bool OsIsWindowEnabled(WindowHandle window);
bool OsGetClientRect(WindowHandle window, OsRect* out);
bool OsScreenToClient(WindowHandle window, int32_t* x, int32_t* y);
void OsSetCapture(WindowHandle window);
// LoadImageA of the shared system cursor (IDC_ARROW, IDC_SIZEWE), default size, then SetCursor.
void OsSetSystemCursor(int cursorId);
// GetDlgItemTextA: at most cap - 1 bytes, always terminated; the length copied.
size_t OsGetDlgItemText(WindowHandle window, int id, char* out, size_t cap);
// Repaints the window at once (InvalidateRect of the whole client area, then UpdateWindow).
void OsRepaint(WindowHandle window);
// SetFocus: typed keys go to window from now on.
void OsSetFocus(WindowHandle window);
// The work area of the screen the window stands on (MonitorFromWindow, the
// nearest screen, then GetMonitorInfoA); the primary screen's for no window.
bool OsGetWorkAreaOf(WindowHandle window, OsRect* out);
// The folder picker (SHBrowseForFolderA, file-system folders only, with a
// field to type a path such as \\pc2\share): the chosen folder's path into
// out (at most cap - 1 bytes); false when the user cancelled.
bool OsPickFolder(WindowHandle owner, const char* title, char* out, size_t cap);

// ---- screens, dots per inch and a font's cell, for the status window's size and place ----
// Whether any screen shows part of the rectangle (MonitorFromRect without a
// default); *nearestWork gets the work area of the screen nearest to it.
bool OsFindScreenOf(const OsRect& rect, bool* onAScreen, OsRect* nearestWork);
// The window's dots per inch: GetDpiForWindow where Windows has it, else the
// screen's LOGPIXELSY; 96 when neither tells.
int OsWindowDpi(WindowHandle window);
// The cell of a font on the screen: the widest advance of a single-byte
// character the status texts use (a double-byte one counts as two), and the
// height of one line, in pixels.
struct OsFontCell {
    int32_t charWidth;
    int32_t lineHeight;
};
bool OsGetFontCell(FontHandle font, OsFontCell* out);
// What a font was made of (GetObjectA of the font), for a copy at another DPI.
bool OsGetFontSpec(FontHandle font, FontSpec* out);

// A picture as a list of filled rectangles and texts, painted in one go by
// OsPaintDrawing in WM_PAINT: what is drawn is decided by portable code; the
// platform only fills and writes.
struct OsDrawRect {
    OsRect rect;
    uint32_t colour;  // 0x00BBGGRR
};
struct OsDrawText {
    int32_t x, y;
    const char* text;  // Shift-JIS
};
struct OsDrawing {
    uint32_t background, textColour;
    FontHandle font;
    const OsDrawRect* rects;
    size_t rectCount;
    const OsDrawText* texts;
    size_t textCount;
};
// BeginPaint, the background, the rectangles in order, the texts (transparent), EndPaint.
void OsPaintDrawing(WindowHandle window, const OsDrawing& drawing);
