// What the schedule would do over a period a user describes, by the program's own rules: for the settings program's preview.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

struct PreviewItem {
    SYSTEMTIME when;   // the tick at which the line would act
    int32_t kind;      // its ActionKind
    std::string param;  // its parameter as the list holds it
    bool forcedEnd;    // the power-off a restriction brings 59 ticks after it
};

// The lines of an ACTION section (each ending in a zero byte, as the section
// read gives them) that would fall due in a period beginning at start and
// running for the given days, in order. firstOfDay: the period is the day's
// first; todayUsed: seconds of use before it that day. A restriction ends the
// preview with its forced end, as the PC would be powered off then.
std::vector<PreviewItem> PreviewSchedule(const char* section, size_t length, const SYSTEMTIME& start, bool firstOfDay,
                                         int32_t todayUsed, int days);

// A line's action and its timing in words, Shift-JIS: "メッセージ「…」",
// "1日の合計が 2:00 を超えたら", "22:00 から 6:00 まで".
std::string DescribeAction(int32_t kind, const std::string& param);
std::string DescribeTiming(int32_t mode, int32_t minutes, int32_t kind, const std::string& param);
