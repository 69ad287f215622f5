// The one way the win32 backend includes <windows.h>: its SYSTEMTIME is renamed so that ours can be declared.
#pragma once

#define SYSTEMTIME WinSystemTime_
#include <windows.h>
#undef SYSTEMTIME

#include "platform/platform.h"
