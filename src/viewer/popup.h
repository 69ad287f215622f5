// The modal pop-up host and the log viewer.
#pragma once

#include "platform/platform.h"

// Opens the named pop-up over owner; returns its window, or null.
WindowHandle OpenPopup(WindowHandle owner, const char* name);
