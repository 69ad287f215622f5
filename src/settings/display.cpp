// Size, place, fonts, colours, transparency and tray mode of the status window.
#include "settings/display.h"

#include "shell/app_state.h"

void ApplyDisplaySettings() {}

void SeedRandom() { AppState.RandomSeed = OsGetTickCount(); }
