// The period's schedule built from the ACTION lines: which line falls due at which second, and the next one due.
#include "schedule/schedule.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "core/app_state.h"
#include "text/text.h"
#include "text/timefmt.h"
#include "settings/settings.h"

namespace {

std::mutex g_scheduleLock;  // serialises ScheduleList and NextActionDue

constexpr int32_t kDaySeconds = 86'400;
constexpr int32_t kNever = kNeverSeconds;

int32_t Clamp(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Copies a field into its buffer; false (and nothing copied) when it would
// not fit: an entry cut short could start the wrong program.
bool CopyField(char* dest, size_t cap, const char* field, size_t most) {
    const size_t length = std::strlen(field);
    if (length > most || length >= cap) return false;
    std::memcpy(dest, field, length + 1);
    return true;
}

void AppendLine(std::string& work, int32_t due, int32_t kind, const char* param) {
    char head[32];
    FormatInto(head, sizeof head, "%d\t%d\t", static_cast<int>(due), static_cast<int>(kind));
    work += head;
    work += param;
    work += '\n';
}

// A list line with its leading newline must fit RunDueAction's line buffer.
bool LineFits(int32_t due, int32_t kind, const char* param) {
    char head[32];
    FormatInto(head, sizeof head, "\n%d\t%d\t", static_cast<int>(due), static_cast<int>(kind));
    return std::strlen(head) + std::strlen(param) < kScheduleLineCap;
}

int32_t DueSecondOf(const ActionEntry& e, int32_t secondsOfDay, const PeriodCounters& c) {
    switch (e.TimingMode) {
        case DayTotal: return Clamp(int64_t{e.OffsetSeconds} - c.todayUsed);
        case TimeOfDay: return Clamp(int64_t{e.OffsetSeconds} + c.elapsed - secondsOfDay);
        default: return e.OffsetSeconds;
    }
}

PeriodCounters CountersNow() {
    return PeriodCounters{ElapsedSecondsNow(), AppState.TodayUsedSeconds, AppState.PeriodNumber};
}

void PlanLocked() {
    if (AppState.ScheduleList == nullptr) {
        AppState.NextActionDue = 0;
        return;
    }
    const int32_t best = NextDueSecond(AppState.ScheduleList, ElapsedSecondsNow());
    if (best == 0) {
        std::free(AppState.ScheduleList);
        AppState.ScheduleList = nullptr;
        AppState.NextActionDue = 0;
        return;
    }
    AppState.NextActionDue = best;
}

// A warning line for each of the minutes before a limit due at due; one that
// would fall at or before the period's present second is left out.
void AppendWarnings(std::string& work, int32_t due, const char* limitParam, const std::vector<int32_t>& minutes,
                    const PeriodCounters& c) {
    for (const int32_t m : minutes) {
        const int64_t at = int64_t{due} - int64_t{m} * 60;
        if (at <= c.elapsed || at >= kNever) continue;
        char param[kActionTextCap];
        FormatInto(param, sizeof param, "%d\t", static_cast<int>(m));
        AppendText(param, sizeof param, limitParam);
        if (!LineFits(static_cast<int32_t>(at), kLimitWarningKind, param)) continue;
        AppendLine(work, static_cast<int32_t>(at), kLimitWarningKind, param);
    }
}

// A line of every N minutes: each of its due seconds ahead in the period, on
// the days the line allows. The period's count and the wall clock go on
// together (a clock set begins a new period and a new list), so the date of
// each due second is known now.
void AppendRepeats(std::string& work, const ActionEntry& e, const SYSTEMTIME& now, const PeriodCounters& c) {
    const int32_t every = e.OffsetSeconds;
    if (!RepeatsAllowed(e.ActionKind) || every < 60) return;
    // Day 0 is today; the last due second before ten days falls on day 10 at most.
    constexpr int kDaysAhead = 11;
    bool allowed[kDaysAhead];
    for (int d = 0; d < kDaysAhead; ++d) {
        SYSTEMTIME day = now;
        AddDays(&day, d);
        // DayMatches puts commas round the list it is given: each day asks a fresh copy.
        char days[kActionTextCap];
        std::memcpy(days, e.DaySpec, sizeof days);
        allowed[d] = DayMatches(days, sizeof days, day);
    }
    const int64_t today = SecondsOfDay(now);
    const int64_t first = (c.elapsed < 0 ? 0 : int64_t{c.elapsed} / every + 1) * every;
    for (int64_t due = first; due < kNever; due += every) {
        const int64_t day = (today + due - c.elapsed) / kDaySeconds;
        if (day < 0 || day >= kDaysAhead || !allowed[day]) continue;
        if (!LineFits(static_cast<int32_t>(due), e.ActionKind, e.ParamText)) continue;
        AppendLine(work, static_cast<int32_t>(due), e.ActionKind, e.ParamText);
    }
}

}  // namespace

bool RepeatsAllowed(int32_t kind) {
    if (kind == Restriction) return RestrictionTimingActs(EveryMinutes);
    switch (kind) {
        case ShutDown:
        case Restart:
        case Hibernate:
        case Standby:
        case kLimitWarningKind: return false;
        default: return true;
    }
}

bool RestrictionTimingActs(int32_t timing) { return timing >= PeriodElapsed && timing <= TimeOfDay; }

int32_t WindowMinutesOf(const char* param) {
    const int32_t length = TextToInt(param);
    return length < 1 ? 1 : length;
}

void SplitAtTabs(char* text, const char* tab, size_t length) {
    if (text == nullptr || tab == nullptr || tab[0] == '\0') return;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == tab[0]) text[i] = '\0';
}

void NextField(const char* text, size_t* position) {
    while (text[*position] != '\0') ++*position;
    ++*position;
}

bool DayMatches(char* days, size_t cap, const SYSTEMTIME& date) {
    if (days[0] == '\0') return true;
    if (TextToInt(days) >= 1) {
        // Days of the month: ",1,15," holds ",15," but not ",5,".
        if (std::strlen(days) + 3 > cap) return false;
        PrependText(",", days, cap);
        AppendText(days, cap, ",");
        char probe[16];
        FormatInto(probe, sizeof probe, ",%d,", date.wDay);
        return FindText(1, days, probe) != 0;
    }
    char name[3] = "";
    WeekdayName(date.wDayOfWeek, name);
    return FindText(1, days, name) != 0;
}

int32_t NextDueSecond(const char* list, int32_t elapsed) {
    if (list == nullptr || list[0] == '\0') return 0;
    int32_t best = kNever;
    // Each line's key follows a newline; after the last one the text is empty, key 0.
    for (const char* line = list + 1;;) {
        const int32_t key = TextToInt(line);
        if (elapsed < key && key < best) best = key;  // ties: the first in the list
        const char* newline = std::strchr(line, '\n');
        if (newline == nullptr) break;
        line = newline + 1;
    }
    return best == kNever ? 0 : best;
}

bool StillAhead(ActionEntry* e, SYSTEMTIME* date) { return StillAheadFor(e, date, CountersNow()); }

bool RestrictionInForce(ActionEntry* e, SYSTEMTIME* date) { return RestrictionInForceFor(e, date, CountersNow()); }

void AppendScheduleLine(std::string& work, const ActionEntry& e, int32_t secondsOfDay, bool startup) {
    AppendScheduleLineFor(work, e, secondsOfDay, startup, CountersNow());
}

bool StillAheadFor(ActionEntry* e, SYSTEMTIME* date, const PeriodCounters& c) {
    switch (e->TimingMode) {
        case PeriodElapsed: return c.elapsed < e->OffsetSeconds;
        case DayTotal: return int64_t{c.elapsed} + c.todayUsed < e->OffsetSeconds;
        case TimeOfDay:
            if (e->OffsetSeconds < SecondsOfDay(*date)) {
                // Passed today: tomorrow's, and tomorrow's day test.
                e->OffsetSeconds = Clamp(int64_t{e->OffsetSeconds} + kDaySeconds);
                AddDays(date, 1);
            }
            return true;
        default: return false;
    }
}

bool RestrictionInForceFor(ActionEntry* e, SYSTEMTIME* date, const PeriodCounters& c) {
    bool inForce = false;
    char param[kActionTextCap];
    switch (e->TimingMode) {
        case PeriodElapsed:
        case DayTotal: {
            const int64_t used = int64_t{c.elapsed} + (e->TimingMode == DayTotal ? c.todayUsed : 0);
            // A limit reached exactly as the period begins acts at once, not never.
            inForce = used >= e->OffsetSeconds;
            FormatInto(param, sizeof param, "%d\t%d", static_cast<int>(e->TimingMode),
                       static_cast<int>(e->OffsetSeconds / 60));
            break;
        }
        case TimeOfDay: {
            const int32_t now = SecondsOfDay(*date);
            const int32_t length = WindowMinutesOf(e->ParamText);
            const int64_t start = e->OffsetSeconds;
            int64_t end = start + int64_t{length} * 60;
            if (end < kDaySeconds) {
                inForce = start <= now && now <= end;
            } else {
                end -= kDaySeconds;  // the window passes midnight
                inForce = start <= now || now <= end;
            }
            if (!inForce && start < now) {
                e->OffsetSeconds = Clamp(start + kDaySeconds);
                AddDays(date, 1);
            }
            FormatInto(param, sizeof param, "%d\t%d\t%d", static_cast<int>(e->TimingMode),
                       static_cast<int>(start / 60), static_cast<int>(end / 60));
            break;
        }
        default: return false;
    }
    std::memcpy(e->ParamText, param, std::strlen(param) + 1);
    return inForce;
}

void AppendScheduleLineFor(std::string& work, const ActionEntry& e, int32_t secondsOfDay, bool startup,
                           const PeriodCounters& c) {
    if (startup) {
        work.clear();
        AppendLine(work, Clamp(int64_t{c.elapsed} + 1), e.ActionKind, e.ParamText);
        return;
    }
    AppendLine(work, DueSecondOf(e, secondsOfDay, c), e.ActionKind, e.ParamText);
}

// Reads the five fields of the entry at *position; false when it cannot be
// held whole (the entry is then skipped, never cut).
static bool ReadEntry(const char* text, size_t* position, ActionEntry* e) {
    const char* fields[5];
    for (const char*& f : fields) {
        f = text + *position;
        NextField(text, position);
    }
    e->TimingMode = TextToInt(fields[0]);
    e->OffsetSeconds = Clamp(int64_t{TextToInt(fields[1])} * 60);
    e->ActionKind = TextToInt(fields[3]);
    const bool daysFit = CopyField(e->DaySpec, sizeof e->DaySpec, fields[2], kDaySpecMost);
    const bool param = CopyField(e->ParamText, sizeof e->ParamText, fields[4], sizeof e->ParamText - 1);
    return daysFit && param;
}

std::vector<int32_t> WarningMinutes(const std::string& value) {
    // The settings program's own rule; a list it would refuse gives no warnings.
    std::vector<int32_t> minutes;
    ParseWarningMinutes(value, &minutes);
    return minutes;
}

std::string BuildScheduleList(const char* section, size_t length, const SYSTEMTIME& now, const PeriodCounters& c) {
    return BuildScheduleList(section, length, now, c, {});
}

std::string BuildScheduleList(const char* section, size_t length, const SYSTEMTIME& now, const PeriodCounters& c,
                              const std::vector<int32_t>& warnMinutes) {
    if (section == nullptr || length == 0) return std::string();
    // Zeros behind the section, so that an entry short of fields at its end
    // reads them as empty instead of running past the text.
    std::string text(section, length);
    text.append(8, '\0');
    SplitAtTabs(text.data(), "\t", length);

    std::string slot, timed, warnings;
    bool slotTaken = false;  // the slot holds a restriction in force
    // A flat run of fields: five of them make an entry, whatever line they came
    // from; reading stops at an empty first field (the end, or a line that begins with a tab).
    for (size_t pos = 0; pos < length && text[pos] != '\0';) {
        ActionEntry e{};
        const bool whole = ReadEntry(text.data(), &pos, &e);
        if (!whole || e.ActionKind == kLimitWarningKind) continue;
        SYSTEMTIME date = now;
        if (e.ActionKind == Restriction) {
            if (!RestrictionTimingActs(e.TimingMode)) continue;
            const bool inForce = RestrictionInForceFor(&e, &date, c);
            if (!DayMatches(e.DaySpec, sizeof e.DaySpec, date)) continue;
            if (inForce) {
                if (slotTaken) continue;
                if (!LineFits(c.elapsed + 1, e.ActionKind, e.ParamText)) continue;
                AppendScheduleLineFor(slot, e, SecondsOfDay(date), true, c);
                slotTaken = true;
                continue;
            }
        } else {
            if (e.TimingMode == EveryMinutes) {
                AppendRepeats(timed, e, date, c);
                continue;
            }
            const bool startup = !slotTaken && e.OffsetSeconds == 0 &&
                                 (e.TimingMode == PeriodElapsed || (e.TimingMode == DayTotal && c.periodNumber == 1));
            if (startup) {
                if (DayMatches(e.DaySpec, sizeof e.DaySpec, date) &&
                    LineFits(c.elapsed + 1, e.ActionKind, e.ParamText))
                    AppendScheduleLineFor(slot, e, SecondsOfDay(date), true, c);
                continue;
            }
            if (!StillAheadFor(&e, &date, c) || !DayMatches(e.DaySpec, sizeof e.DaySpec, date)) continue;
        }
        const int32_t due = DueSecondOf(e, SecondsOfDay(date), c);
        if (!LineFits(due, e.ActionKind, e.ParamText)) continue;
        AppendScheduleLineFor(timed, e, SecondsOfDay(date), false, c);
        if (e.ActionKind == Restriction) AppendWarnings(warnings, due, e.ParamText, warnMinutes, c);
    }

    const std::string joined = slot + timed + warnings;
    return joined.empty() ? std::string() : "\n" + joined;
}

void LoadActions() {
    char* section = nullptr;
    const uint32_t length = ReadSettingSection(ACTION, &section);
    if (length == 0 || section == nullptr) return;
    SYSTEMTIME now;
    OsGetLocalTime(&now);
    std::string warn;  // whole, so that a long value is refused rather than cut
    ReadSettingValue(SETTING, key::RWarn, &warn, nullptr);
    const std::string built = BuildScheduleList(section, length, now, CountersNow(), WarningMinutes(warn));
    std::free(section);
    if (built.empty()) return;
    char* list = static_cast<char*>(std::malloc(built.size() + 1));
    if (list == nullptr) return;
    std::memcpy(list, built.c_str(), built.size() + 1);
    std::lock_guard g(g_scheduleLock);
    std::free(AppState.ScheduleList);
    AppState.ScheduleList = list;
}

void PlanNextAction() {
    std::lock_guard g(g_scheduleLock);
    PlanLocked();
}

void TakeScheduleLine(char* list, const char* key, const char* lineEnd, char* out, size_t cap) {
    if (out == nullptr || cap == 0) return;
    out[0] = '\0';
    if (list == nullptr) return;
    const int a = FindText(1, list, key);
    const int b = a > 0 ? FindText(a + 1, list, lineEnd) : 0;
    if (a == 0 || b == 0 || a == b) return;
    const size_t count = static_cast<size_t>(b - a);
    if (count >= cap) return;  // cannot be: every line was made to fit
    std::memcpy(out, list + a - 1, count);
    out[count] = '\0';
    // The rest of the list moves up over the line and its ending newline.
    char* from = list + b;
    std::memmove(list + a, from, std::strlen(from) + 1);
}

bool TakeDueLine(char* out, size_t cap) {
    std::lock_guard g(g_scheduleLock);
    char key[32];
    FormatInto(key, sizeof key, "\n%d\t", static_cast<int>(AppState.NextActionDue));
    TakeScheduleLine(AppState.ScheduleList, key, "\n", out, cap);
    // Planned before the action runs, so that the ticks that follow do not start it again.
    PlanLocked();
    return out[0] != '\0';
}

int32_t NextActionDueNow() {
    std::lock_guard g(g_scheduleLock);
    return AppState.NextActionDue;
}

void SetNextActionDue(int32_t due) {
    std::lock_guard g(g_scheduleLock);
    AppState.NextActionDue = due;
}

void FreeScheduleList() {
    std::lock_guard g(g_scheduleLock);
    std::free(AppState.ScheduleList);
    AppState.ScheduleList = nullptr;
}

std::string ScheduleListText() {
    std::lock_guard g(g_scheduleLock);
    return AppState.ScheduleList != nullptr ? std::string(AppState.ScheduleList) : std::string();
}
