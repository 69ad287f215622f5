// The ACTION lines, the period's schedule and the due action.
#pragma once

#include <cstdint>

void LoadActions();
void PlanNextAction();
// NextActionDue, read under the schedule lock.
int32_t NextActionDueNow();
// Body of the worker thread that performs the due action.
void RunDueAction();
// Frees ScheduleList and clears it, under the schedule lock.
void FreeScheduleList();
