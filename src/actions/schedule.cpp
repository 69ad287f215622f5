// The period's schedule built from the ACTION lines.
#include "actions/schedule.h"

#include <cstdlib>
#include <mutex>

#include "core/app_state.h"

namespace {
std::mutex g_scheduleLock;  // serialises ScheduleList and NextActionDue
}

void LoadActions() {}

void PlanNextAction() {}

int32_t NextActionDueNow() {
    std::lock_guard g(g_scheduleLock);
    return AppState.NextActionDue;
}

void RunDueAction() {}

void FreeScheduleList() {
    std::lock_guard g(g_scheduleLock);
    std::free(AppState.ScheduleList);
    AppState.ScheduleList = nullptr;
}
