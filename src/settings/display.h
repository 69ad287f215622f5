// Display settings applied once at start-up, and the seed of the random generator.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Size, place, fonts, colours, transparency and the menu entries; returns the
// tray mode (SETTING wTsk), which the shell then applies: window or icon.
int32_t ApplyDisplaySettings();
void SeedRandom();
// New status colours, on the GUI thread that paints with them: the brush is
// replaced, the window repainted, and both colours stored (SETTING cTxt, cBgd).
void ApplyStatusColours(uint32_t textColour, uint32_t backgroundColour);
// The screen's dots per inch under the window changed (WM_DPICHANGED): the
// status font is made again for them and the window takes the suggested
// rectangle, grown to what its text needs.
void RescaleStatusWindow(int dpi, const OsRect& suggested);

// A window's edge on one axis moved so the window lies inside the work area
// from workStart to workEnd; one larger than the area keeps its start in sight.
int32_t ClampIntoWork(int32_t at, int32_t size, int32_t workStart, int32_t workEnd);
// A window's side of at least what a text of that extent needs at (1, 1).
int32_t NeededWindowSide(int32_t side, int32_t text);
