// The ACTION lines, the period's schedule and the due action.
#pragma once

void LoadActions();
void PlanNextAction();
// Body of the worker thread that performs the due action.
void RunDueAction();
// Frees ScheduleList and clears it, under the schedule lock.
void FreeScheduleList();
