// The one global state record.
#include "core/app_state.h"

#include <cstdlib>

AppStateRecord AppState;

void ResetAppState() {
    // A process's memory goes with it: the list of one that was cut off too.
    std::free(AppState.ScheduleList);
    AppState = AppStateRecord{};
}
