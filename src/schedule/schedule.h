// The ACTION lines, the period's schedule and the due action.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

enum TimingMode : int32_t {
    PeriodElapsed = 0,  // minutes from the start of the period
    DayTotal = 1,       // minutes of today's use
    TimeOfDay = 2,      // a clock time, minutes after midnight
    EveryMinutes = 3,   // every N minutes of the period: at N, 2N, 3N, ...
};

// Whether a kind may repeat every N minutes: a limit or a power action over
// and over makes no sense, so such a line is skipped.
bool RepeatsAllowed(int32_t kind);
// The timings a restriction line acts on: a limit on the period's or the
// day's use, or a window of the clock. Any other (a repeat, a timing of no
// known kind) never acts: a damaged line must not power the PC off.
bool RestrictionTimingActs(int32_t timing);
// A clock window's length in minutes, as its parameter gives it: below 1
// counts as 1. From a whole day on it is in force at every hour.
int32_t WindowMinutesOf(const char* param);
constexpr int32_t kWholeDayMinutes = 1440;
// The schedule never acts at ten days or later: no due second reaches it.
constexpr int32_t kNeverSeconds = 864'000;
// So the longest duration a line can hold and still act.
constexpr int32_t kMostLineMinutes = kNeverSeconds / 60 - 1;

enum ActionKind : int32_t {
    Message = 0,
    StatusBox = 1,
    OptionWindow = 2,
    Run = 3,
    RunMinimized = 4,
    RunMaximized = 5,
    ShutDown = 6,
    Restart = 7,
    Hibernate = 8,
    Standby = 9,
    Restriction = 10,
    Sound = 11,
    CdTray = 12,
    Colours = 13,
    KeyPress = 14,
    Fortune = 15,
    Wallpaper = 16,
    ScreenSaver = 17,
    ScreenCapture = 18,
};

// The buffers of one line: its texts, and a list line with its leading newline.
constexpr size_t kActionTextCap = 264;
constexpr size_t kDaySpecMost = 261;  // a day-of-month list gets a comma at each end
constexpr size_t kScheduleLineCap = 264;

// One ACTION line while the schedule is built.
struct ActionEntry {
    int32_t TimingMode;
    int32_t OffsetSeconds;
    char DaySpec[kActionTextCap];
    int32_t ActionKind;
    char ParamText[kActionTextCap];
};

// The period's counters the schedule's decisions rest on.
struct PeriodCounters {
    int32_t elapsed;       // ElapsedSeconds
    int32_t todayUsed;     // TodayUsedSeconds
    int32_t periodNumber;  // PeriodNumber
};
// The schedule's decisions, as pure functions of the section, the time and the
// counters: the program's start of a period and the settings program's preview
// both go through them. The list text begins with its newline; empty: no list.
std::string BuildScheduleList(const char* section, size_t length, const SYSTEMTIME& now, const PeriodCounters& c);
// As above, with a warning line the given minutes before each limit that is
// planned ahead; the warnings come after every other line, so that a tie
// never takes a limit's place.
std::string BuildScheduleList(const char* section, size_t length, const SYSTEMTIME& now, const PeriodCounters& c,
                              const std::vector<int32_t>& warnMinutes);
// The minutes of SETTING RWarn: none when the value is empty or not a list the
// settings program could have written.
std::vector<int32_t> WarningMinutes(const std::string& value);
// The kind of a warning line before a limit; its parameter holds the minutes,
// then the limit's rewritten parameter. No ACTION line can give it.
constexpr int32_t kLimitWarningKind = -10;
// The nearest due second after elapsed in a list, 0 when none is ahead.
int32_t NextDueSecond(const char* list, int32_t elapsed);
bool StillAheadFor(ActionEntry* e, SYSTEMTIME* date, const PeriodCounters& c);
bool RestrictionInForceFor(ActionEntry* e, SYSTEMTIME* date, const PeriodCounters& c);
void AppendScheduleLineFor(std::string& work, const ActionEntry& e, int32_t secondsOfDay, bool startup,
                           const PeriodCounters& c);

// Builds ScheduleList from the ACTION section for the period that begins.
void LoadActions();
// NextActionDue: the nearest due second ahead; the list is freed when nothing is left.
void PlanNextAction();
// NextActionDue, read and set under the schedule lock.
int32_t NextActionDueNow();
void SetNextActionDue(int32_t due);
// Takes the line due at NextActionDue out of the list into out (empty when
// there is none) and plans the next action, under one hold of the lock.
bool TakeDueLine(char* out, size_t cap);
// Body of the worker thread that performs the due action.
void RunDueAction();
// Frees ScheduleList and clears it, under the schedule lock.
void FreeScheduleList();
// A copy of the list as it stands (for the simulator and the tests).
std::string ScheduleListText();

// The pieces of the schedule.
void SplitAtTabs(char* text, const char* tab, size_t length);
void NextField(const char* text, size_t* position);
// Whether the days of a line allow the date: weekday names, or days of the
// month separated by commas. days is a buffer of cap bytes and may get a
// comma at each end.
bool DayMatches(char* days, size_t cap, const SYSTEMTIME& date);
bool StillAhead(ActionEntry* e, SYSTEMTIME* date);
bool RestrictionInForce(ActionEntry* e, SYSTEMTIME* date);
void AppendScheduleLine(std::string& work, const ActionEntry& e, int32_t secondsOfDay, bool startup);
void TakeScheduleLine(char* list, const char* key, const char* lineEnd, char* out, size_t cap);
