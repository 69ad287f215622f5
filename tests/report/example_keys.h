// The statistics of the May 2024 report example: begun 2024-04-10 08:00, the closed day ending 2024-05-07 22:15.
#pragma once

#include <cstdint>

#include "report/report_fixture.h"

inline int64_t Stamp(int year, int month, int day, int hour = 21, int minute = 0, int second = 0) {
    return StampOf(year, month, day, hour, minute, second);
}

// What the settings file holds when the report of 2024-05-08 is written: the
// closed day 2024-05-07 is already counted. Day times are seconds after
// midnight (26:00 is 93,600); dates are the days the example shows.
inline KeyValues ExampleKeys() {
    return {
        {"Start", Stamp(2024, 4, 10, 8, 0, 0)},
        {"EndFt", Stamp(2024, 5, 7, 22, 15, 0)},
        {"SttFt", Stamp(2024, 5, 7, 22, 5, 0)},
        {"Yar", 2024}, {"Mnt", 5},
        {"Day", 20}, {"Use", 216'000}, {"Frq", 45},
        {"DayM", 15}, {"UseM", 162'000}, {"FrqM", 33},
        {"Fst", 612'000}, {"FstM", 472'500}, {"Lst", 1'668'000}, {"LstM", 1'254'000},
        // per day: use (8:30, 0:30; this month 5:30 on the 4th, 1:00 on the 2nd)
        {"UseB", 30'600}, {"UseBD", Stamp(2024, 4, 21)}, {"UseS", 1'800}, {"UseSD", Stamp(2024, 4, 14)},
        {"UseMB", 19'800}, {"UseMBD", Stamp(2024, 5, 4)}, {"UseMS", 3'600}, {"UseMSD", Stamp(2024, 5, 2)},
        // per day: periods
        {"FrqB", 5}, {"FrqBD", Stamp(2024, 4, 21, 9)}, {"FrqS", 1}, {"FrqSD", Stamp(2024, 4, 14, 9)},
        {"FrqMB", 4}, {"FrqMBD", Stamp(2024, 5, 4, 9)}, {"FrqMS", 1}, {"FrqMSD", Stamp(2024, 5, 2, 9)},
        // first start of the day
        {"FstB", 39'600}, {"FstBD", Stamp(2024, 4, 13, 11)}, {"FstS", 23'400}, {"FstSD", Stamp(2024, 5, 6, 6, 30)},
        {"FstMB", 36'000}, {"FstMBD", Stamp(2024, 5, 4, 10)}, {"FstMS", 23'400}, {"FstMSD", Stamp(2024, 5, 6, 6, 30)},
        // last end of the day
        {"LstB", 93'600}, {"LstBD", Stamp(2024, 4, 27, 23, 59)}, {"LstS", 75'600}, {"LstSD", Stamp(2024, 4, 16)},
        {"LstMB", 90'000}, {"LstMBD", Stamp(2024, 5, 4, 23, 59)}, {"LstMS", 79'200}, {"LstMSD", Stamp(2024, 5, 1, 22)},
        // per period: length and the pause before it
        {"OneB", 14'400}, {"OneBD", Stamp(2024, 4, 21)}, {"OneS", 300}, {"OneSD", Stamp(2024, 4, 18)},
        {"OneMB", 10'800}, {"OneMBD", Stamp(2024, 5, 4)}, {"OneMS", 600}, {"OneMSD", Stamp(2024, 5, 7, 22, 15)},
        {"SpnB", 201'600}, {"SpnBD", Stamp(2024, 4, 26)}, {"SpnS", 600}, {"SpnSD", Stamp(2024, 5, 3)},
        {"SpnMB", 100'800}, {"SpnMBD", Stamp(2024, 5, 2)}, {"SpnMS", 600}, {"SpnMSD", Stamp(2024, 5, 3)},
        // weeks of the month, with this month's 34,200 and 19,800 in weeks 1 and 2
        {"s1", 40'200}, {"s1M", 6'000}, {"s2", 61'200}, {"s2M", 41'400}, {"s3", 48'600}, {"s3M", 48'600},
        {"s4", 45'000}, {"s4M", 45'000}, {"s5", 21'000}, {"s5M", 21'000},
    };
}
