// The end of a period, its checkpoint, the pause by suspend or screen saver, and the resume.
#include "shell/app_state.h"
#include "shell/shell.h"

void EndPeriod(uint8_t reason) { (void)reason; }

void ResumePeriod() {}

void OnPowerEvent(uintptr_t event) { (void)event; }

int CheckScreenSaver() { return 0; }

void ClearStatusForPause(uint8_t reason) { (void)reason; }
