// The one-second tick and the status text.
#include "shell/app_state.h"
#include "shell/shell.h"

void OnTick() {}

void UpdateStatusText(int mode) {
    if (mode != 0) AppState.ElapsedSeconds += 1;
}

void ShowStatusBox() {}
