// The one way the win32 backend includes <windows.h>: its SYSTEMTIME is renamed so that ours can be declared.
#pragma once

#define SYSTEMTIME WinSystemTime_
#include <windows.h>
#undef SYSTEMTIME

#include "platform/platform.h"

// The window procedure Windows calls for one of ours (a thunk of its own per
// procedure); null when every slot is taken.
WNDPROC ThunkOf(WindowProc proc);
