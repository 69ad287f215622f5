// One ACTION line as the settings program edits it: parsed from the five tab-separated fields, and built back only when the schedule can read it whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct ActionLine {
    int32_t timing = 0;   // TimingMode
    int32_t minutes = 0;
    std::string days;     // DaySpec
    int32_t kind = 0;     // ActionKind
    std::string param;    // ParamText
    // The numbers as the file wrote them, so that a line read and written
    // unchanged keeps its bytes ("05" stays "05", an empty field stays empty);
    // none for a line that was never read.
    std::optional<std::string> timingText, minutesText, kindText;
};

// The line's five fields; false when it does not have exactly five.
bool ParseActionLine(const std::string& text, ActionLine* out);

// The line's text, as the schedule reads it; false, with the reason in the
// program's words (Shift-JIS), when it would not be read as it stands: a tab
// or line break inside a field, a field too long for the schedule's buffers,
// a kind or timing it does not know, minutes out of range, days it cannot read.
bool BuildActionLine(const ActionLine& line, std::string* text, std::string* why);

// What a restriction line may hold, by what the program does with it: a
// limit on the period's or the day's use, whose parameter it does not read,
// or a window from a clock time, whose parameter is its length in minutes,
// 1 to 1440 (a whole day: in force at every hour). False, with the reason in
// the program's words, for a repeat (which the program skips) or a window of
// no length or longer than a day. The line's build and the edit dialog both ask it.
bool CheckRestrictionLine(int32_t timing, const std::string& param, std::string* why);

// The most bytes a kind's parameter may hold, so that its list line fits the
// dispatcher's buffer whatever second it falls due at; and the days' most.
size_t ParamByteLimit(int32_t kind);
size_t DaysByteLimit();
