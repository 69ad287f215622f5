// Display settings applied once at start-up, and the seed of the random generator.
#pragma once

#include <cstdint>

// Size, place, fonts, colours, transparency and the menu entries; returns the
// tray mode (SETTING wTsk), which the shell then applies: window or icon.
int32_t ApplyDisplaySettings();
void SeedRandom();
// New status colours, on the GUI thread that paints with them: the brush is
// replaced, the window repainted, and both colours stored (SETTING cTxt, cBgd).
void ApplyStatusColours(uint32_t textColour, uint32_t backgroundColour);
