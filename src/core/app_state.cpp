// The one global state record.
#include "core/app_state.h"

AppStateRecord AppState;

void ResetAppState() { AppState = AppStateRecord{}; }
