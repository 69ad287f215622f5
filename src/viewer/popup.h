// The modal pop-up host: the log viewer ("Log"), the release dialog ("Pass") and the choice after a release ("More"), each run by a message loop of its own.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// What OpenPopup returns for a pop-up that went without closing itself (its
// owner was destroyed): nothing was chosen in it.
constexpr int32_t kPopupGone = -1;

// Makes the named pop-up over owner and runs it modally; returns the result
// that closed it. Any name other than "Log", "Pass" and "More" makes nothing: 0.
// An exit of the program while it is open does not return: the pop-ups
// close and the process ends.
int32_t OpenPopup(WindowHandle owner, const char* name);
// Re-enables the pop-up's owner (unless another open pop-up still holds it),
// destroys the pop-up and ends its loop with result.
void ClosePopup(WindowHandle popup, int32_t result);

// The procedures the pop-ups run on: the viewer's here, the release dialog's in the restriction room.
intptr_t ViewerWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t ReleaseDialogProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The choice after a right entry: its result is the minutes of more time, 0 for the release for this period.
intptr_t ReleaseChoiceProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
