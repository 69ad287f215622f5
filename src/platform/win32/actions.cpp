// The win32 backend of the power actions, key sending and the screen copy, as real calls.
#include "platform/win32/win.h"

#include <cstring>

static_assert(sizeof(OsTokenPrivileges) == sizeof(TOKEN_PRIVILEGES), "one privilege, as TOKEN_PRIVILEGES");
static_assert(sizeof(OsKeyboardInput) == sizeof(INPUT), "the INPUT record");
static_assert(sizeof(OsBitmapInfoHeader) == sizeof(BITMAPINFOHEADER), "BITMAPINFOHEADER");

namespace {
HANDLE Kh(KernelHandle h) { return reinterpret_cast<HANDLE>(h); }
HDC Dc(DeviceContextHandle dc) { return reinterpret_cast<HDC>(dc); }
HGDIOBJ Go(GdiObjectHandle o) { return reinterpret_cast<HGDIOBJ>(o); }
}  // namespace

KernelHandle OsOpenProcessToken(uint32_t access) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), access, &token)) return nullptr;
    return reinterpret_cast<KernelHandle>(token);
}

bool OsLookupPrivilegeValue(const char* name, OsLuid* out) {
    LUID luid;
    if (!LookupPrivilegeValueA(nullptr, name, &luid)) return false;
    out->lowPart = luid.LowPart;
    out->highPart = luid.HighPart;
    return true;
}

bool OsAdjustTokenPrivileges(KernelHandle token, const OsTokenPrivileges& privileges, OsTokenPrivileges* previous,
                             uint32_t previousSize, uint32_t* lastError) {
    TOKEN_PRIVILEGES wanted;
    std::memcpy(&wanted, &privileges, sizeof wanted);
    DWORD returned = 0;
    BOOL ok = AdjustTokenPrivileges(Kh(token), FALSE, &wanted, previousSize,
                                    reinterpret_cast<PTOKEN_PRIVILEGES>(previous), &returned);
    *lastError = GetLastError();
    return ok != FALSE;
}

KernelHandle OsCreateWaitableTimer() {
    return reinterpret_cast<KernelHandle>(CreateWaitableTimerA(nullptr, FALSE, nullptr));
}

bool OsSetWaitableTimer(KernelHandle timer, int64_t dueTime, bool resume) {
    LARGE_INTEGER due;
    due.QuadPart = dueTime;
    return SetWaitableTimer(Kh(timer), &due, 0, nullptr, nullptr, resume ? TRUE : FALSE) != FALSE;
}

bool OsSetSystemPowerState(bool suspend, bool force) {
    return SetSystemPowerState(suspend ? TRUE : FALSE, force ? TRUE : FALSE) != FALSE;
}

bool OsExitWindowsEx(uint32_t flags, uint32_t reason) { return ExitWindowsEx(flags, reason) != FALSE; }

bool OsLockWorkStation() { return LockWorkStation() != FALSE; }

// While the session is locked the input desktop is the secure one: it cannot
// be opened, or cannot be switched to, by the user's programs.
bool OsSessionLocked() {
    HDESK input = OpenInputDesktop(0, FALSE, DESKTOP_SWITCHDESKTOP);
    if (input == nullptr) return true;
    const bool locked = SwitchDesktop(input) == FALSE;
    CloseDesktop(input);
    return locked;
}

void OsCloseHandle(KernelHandle handle) { CloseHandle(Kh(handle)); }

uint32_t OsMapVirtualKey(uint32_t code, uint32_t mapType) { return MapVirtualKeyA(code, mapType); }

uint32_t OsSendInput(uint32_t count, const OsKeyboardInput* records, int recordSize) {
    return SendInput(count, reinterpret_cast<INPUT*>(const_cast<OsKeyboardInput*>(records)), recordSize);
}

DeviceContextHandle OsGetDC(WindowHandle window) {
    return reinterpret_cast<DeviceContextHandle>(GetDC(reinterpret_cast<HWND>(window)));
}

void OsReleaseDC(WindowHandle window, DeviceContextHandle dc) { ReleaseDC(reinterpret_cast<HWND>(window), Dc(dc)); }

DeviceContextHandle OsCreateCompatibleDC(DeviceContextHandle dc) {
    return reinterpret_cast<DeviceContextHandle>(CreateCompatibleDC(Dc(dc)));
}

void OsDeleteDC(DeviceContextHandle dc) { DeleteDC(Dc(dc)); }

GdiObjectHandle OsCreateCompatibleBitmap(DeviceContextHandle dc, int32_t width, int32_t height) {
    return reinterpret_cast<GdiObjectHandle>(CreateCompatibleBitmap(Dc(dc), width, height));
}

GdiObjectHandle OsSelectObject(DeviceContextHandle dc, GdiObjectHandle object) {
    return reinterpret_cast<GdiObjectHandle>(SelectObject(Dc(dc), Go(object)));
}

void OsDeleteObject(GdiObjectHandle object) { DeleteObject(Go(object)); }

bool OsStretchBlt(DeviceContextHandle to, int32_t x, int32_t y, int32_t w, int32_t h, DeviceContextHandle from,
                  int32_t fromX, int32_t fromY, int32_t fromW, int32_t fromH, uint32_t rop) {
    return StretchBlt(Dc(to), x, y, w, h, Dc(from), fromX, fromY, fromW, fromH, rop) != FALSE;
}

bool OsGetBitmapFacts(GdiObjectHandle bitmap, OsBitmapFacts* out) {
    BITMAP bm;
    if (GetObjectA(Go(bitmap), sizeof bm, &bm) != sizeof bm) return false;
    out->width = bm.bmWidth;
    out->height = bm.bmHeight;
    out->widthBytes = bm.bmWidthBytes;
    out->planes = bm.bmPlanes;
    out->bitsPerPixel = bm.bmBitsPixel;
    return true;
}

int OsGetDIBits(DeviceContextHandle dc, GdiObjectHandle bitmap, uint32_t first, uint32_t count, void* bits,
                OsBitmapInfo* info, uint32_t usage) {
    return GetDIBits(Dc(dc), reinterpret_cast<HBITMAP>(bitmap), first, count, bits,
                     reinterpret_cast<BITMAPINFO*>(info), usage);
}
