// The one global state record.
#include "shell/app_state.h"

AppStateRecord AppState;

void ResetAppState() { AppState = AppStateRecord{}; }
