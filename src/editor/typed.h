// What a Japanese user types into the schedule editor, read into the forms the schedule reads: clock times, durations, days of the month, and the length limits of the texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Full-width digits, colon, comma, 、 and the full-width blank (Shift-JIS)
// as their half-width forms; every other character stays as it is.
std::string NarrowTyped(const std::string& typed);

// "12:30", "１２：３０", " 9:05" (blanks around it, leading zeros, two minute
// digits) as minutes after midnight; false with the refusal when it
// is not a clock time of 0:00 to 23:59.
bool ReadClockTime(const std::string& typed, int32_t* minutes, std::string* why);

// What a duration's field is for: its refusal names the rule of that field.
enum class DurationField { PeriodElapsed, DayTotal, Every };
// "1:30" or a number of minutes "90", as typed (full width, leading zeros);
// false with the refusal when it is not a duration the field takes.
bool ReadDuration(const std::string& typed, DurationField field, int32_t* minutes, std::string* why);

// Days of the month "1, 15", "０１，１５", "1、15" as the day test reads them,
// "1,15"; false with the refusal otherwise.
bool ReadMonthDays(const std::string& typed, std::string* days, std::string* why);

// A whole number typed with full-width digits, blanks around it, leading
// zeros; false when it is no such number or has more than digits digits.
bool ReadTypedNumber(const std::string& typed, size_t digits, int32_t* value);

// The length of Shift-JIS text cut to at most bytes, never inside a
// double-byte character.
size_t CutAtCharacter(const std::string& text, size_t bytes);

