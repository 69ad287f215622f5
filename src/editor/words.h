// What the settings program shows: the kinds by name, a line in words, the days and clock times, the samples of the status text and the log, the preview.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "schedule/action_line.h"
#include "actions/preview.h"
#include "platform/platform.h"

// The 18 kinds by their Japanese names, in kind order.
const char* KindName(int32_t kind);
constexpr int32_t kKindCount = 19;

// Which helper the edit dialog offers for a kind's parameter.
enum class ParamHelper { None, Text, File, Folder, Colours, Key, Minutes };
ParamHelper HelperOf(int32_t kind, int32_t timing);
// What the parameter's field is called, for the label beside it.
const char* ParamLabel(int32_t kind, int32_t timing);
// The edit dialog's own check of a parameter, beyond what the line's build
// checks (a limit's is the build's own rule); false with the reason.
bool CheckParam(int32_t kind, int32_t timing, const std::string& param, std::string* why);

// Clock times and durations as the pages show them: "H:MM". The parse takes
// "H:MM" or a plain number of minutes; -1 when it is neither.
std::string MinutesText(int32_t minutes);
int32_t ParseMinutesText(const std::string& text);

// The days of a line: every day, weekdays (bit 0 Sunday .. bit 6 Saturday)
// or days of the month ("1,15").
struct DayChoice {
    enum Mode { Every, Weekdays, MonthDays } mode = Every;
    unsigned weekdays = 0;
    std::string monthDays;
};
DayChoice ParseDays(const std::string& days);
// The DaySpec text; false with the reason when the days cannot be read.
bool BuildDays(const DayChoice& choice, std::string* days, std::string* why);
std::string DescribeDays(const std::string& days);

// A key for KeyPress: its name and its virtual-key code.
struct KeyChoice {
    const char* name;
    int code;
};
const std::vector<KeyChoice>& KeyChoices();

// One ACTION line as the schedule list shows it: when, days, what, and the
// parameter. A line the editor cannot read shows as it stands.
struct LineWords {
    std::string when, days, kind, what;
};
LineWords DescribeLine(const std::string& line);

// The status text of a layout with sample counters at the given time.
std::string StatusSample(int layout, const SYSTEMTIME& now);

// Log lines of a sample day and the start of the next, as log.txt would hold
// them with these choices (CR LF line ends).
struct LogChoices {
    bool dateOnLine = false, userName = true, kindsAlways = false, blankBeforeDay = true, summaryOwnLine = true;
};
std::string LogSample(const LogChoices& choices, const char* user);

// The preview as lines of text: "12/22(火)  9:00:00  メッセージ「…」".
std::vector<std::string> PreviewLines(const std::vector<PreviewItem>& items);
