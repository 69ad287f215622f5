// The win32 backend of the simple scheduled actions: sounds, the CD door, the wallpaper, broadcasts, repaints.
#include "platform/win32/win.h"

#include <mmsystem.h>

void OsPlaySound(const char* file, uint32_t flags) { PlaySoundA(file, nullptr, flags); }

void OsBeep(uint32_t hertz, uint32_t milliseconds) { Beep(hertz, milliseconds); }

void OsMessageBeep(uint32_t type) { MessageBeep(type); }

uint32_t OsMciOpen(const char* deviceType, uint32_t flags, uint32_t* device) {
    MCI_OPEN_PARMSA open{};
    open.lpstrDeviceType = deviceType;
    const MCIERROR error = mciSendCommandA(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&open));
    *device = open.wDeviceID;
    return error;
}

uint32_t OsMciCommand(uint32_t device, uint32_t command, uint32_t flags) {
    return mciSendCommandA(device, command, flags, 0);
}

bool OsSetWallpaper(const char* path) {
    return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(path),
                                 SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE) != 0;
}

bool OsBroadcastMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return PostMessageA(HWND_BROADCAST, message, wParam, lParam) != 0;
}

void OsRedrawWindow(WindowHandle window) { InvalidateRect(reinterpret_cast<HWND>(window), nullptr, TRUE); }
