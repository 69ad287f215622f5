// The daily report average.txt and its monthly archive.
#pragma once

#include <cstdint>
#include <string>

#include "text/timefmt.h"
#include "settings/owed_work.h"


// One range of the report's figures: the span measured and the use within it.
struct MeasureFigures {
    int32_t spanDays;
    int32_t spanSeconds;
    int32_t usedDays;
    int32_t usedSeconds;
    int32_t usedPeriods;
};

// The figures of the first sections, for all time and for this month.
struct MeasureTable {
    MeasureFigures total;
    MeasureFigures month;
};

// The bucket totals the tables read (m1..m12, s1..s6, y0..y6, d1..d31,
// j0..j23, each at its own index), from which a change of month takes its snapshots.
struct BucketTotals {
    int32_t m[13];
    int32_t s[7];
    int32_t y[7];
    int32_t d[32];
    int32_t j[24];
};

// Rebuilds average.txt from the statistics, for the closed day ending at end;
// archived is 1 when the log was just archived for a change of month. At a
// change of month the report is moved to avr_YYMM.txt and the month's
// snapshots are taken.
void WriteAverageReport(const SYSTEMTIME& now, SecondStamp end, int archived);

// The DateTimeLong text of the first moment of date's statistics month (day
// 1 or more: that day at the day start) or of its end (day 0). out holds
// kValueTextCap bytes or more.
char* MonthEdgeText(const SYSTEMTIME& date, uint8_t day, char* out);

// Appends sections 3 to 8 (averages, maxima and minima; the five
// distribution tables) to report, and gives the bucket totals it read. The
// months from start's to end's, both counted, divide the per-month averages.
void WriteReportTables(const MeasureTable& figures, const SYSTEMTIME& start, const SYSTEMTIME& end,
                       int32_t verUpUse, std::string& report, BucketTotals* read);

// "*" for a stamp of 0, else the stamp's date in that FormatDateTime mode.
char* StampDateText(SecondStamp stamp, uint8_t mode, char* out);
