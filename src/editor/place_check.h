// Whether a place given on the 表示 page puts the status window on a screen, and what the page says when not.
#pragma once

#include <string>

// The warning for a window of w by h screen pixels at the place wX, wY as the
// form holds them (a word or a number each); empty when any screen shows part
// of it. The words always place it on the primary screen.
std::string OffScreenWarning(const std::string& wX, const std::string& wY, int w, int h);
