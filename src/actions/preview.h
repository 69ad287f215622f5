// What the schedule would do over a period a user describes, by the program's own rules: for the settings program's preview.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "restriction/limits.h"

struct PreviewItem {
    SYSTEMTIME when;   // the tick at which the line would act
    int32_t kind;      // its ActionKind, or kLimitWarningKind for a warning before a limit
    std::string param;  // its parameter as the list holds it
    bool forcedEnd;    // the end a restriction brings 59 ticks after it
    RestrictionEnd end = EndPowerOff;  // what that end does
};

// The lines of an ACTION section (each ending in a zero byte, as the section
// read gives them) that would fall due in a period beginning at start and
// running for the given days, in order. firstOfDay: the period is the day's
// first; todayUsed: seconds of use before it that day. A restriction ends the
// preview with its forced end: after it nothing else of the list acts. At most
// 1,000 items: a line of every minute would give ten thousand in a week.
std::vector<PreviewItem> PreviewSchedule(const char* section, size_t length, const SYSTEMTIME& start, bool firstOfDay,
                                         int32_t todayUsed, int days);
// As above, planned as the program plans it with SETTING RWarn's minutes
// (WarningMinutes) and SETTING REnd: the warnings before each limit, and the
// forced end doing what end says.
std::vector<PreviewItem> PreviewSchedule(const char* section, size_t length, const SYSTEMTIME& start, bool firstOfDay,
                                         int32_t todayUsed, int days, const std::vector<int32_t>& warnMinutes,
                                         int32_t end);

// A line's action and its timing in words, Shift-JIS: "メッセージ「…」",
// "1日の合計が 2:00 を超えたら", "22:00 から 6:00 まで". A warning before a
// limit says the first line of the program's own warning.
std::string DescribeAction(int32_t kind, const std::string& param);
std::string DescribeTiming(int32_t mode, int32_t minutes, int32_t kind, const std::string& param);
// What a restriction's forced end does, in words: "電源を切る (制限の 59 秒後)".
std::string DescribeForcedEnd(RestrictionEnd end);
// One item of the preview in words: its forced end or its action.
std::string DescribeItem(const PreviewItem& item);
