// The numbers behind the viewer's charts: a month's use per day from its log, the use by hour and weekday as shares, and their scale in pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

constexpr int kChartDays = 31;

// The use of each day of a month, in seconds, as the log's day summaries give it.
struct DayUse {
    int64_t seconds[kChartDays] = {};
    bool known[kChartDays] = {};  // a summary (or today's running total) was found for the day
    int lastDay = 0;              // the day of the last heading seen (1-31), 0 when none
};

// Reads the day headings ("3  金", also at the head of a line with a date) and
// the day summaries ("2  /  9:24:57", on a line of its own or at the end of
// the day's last line) of a log's text. A summary counts for the day of the
// heading before it; damaged lines, summaries before any heading and days
// out of 1-31 are passed over.
DayUse DayUseOfLog(const char* text, size_t size);
// Today's running total joins the day of the running log's last heading, unless that day is closed already.
void AddRunningDay(DayUse* use, int64_t todaySeconds);

// The periods of a log that were cut rather than ended: their end kind
// (after " / ") is "異常" (the program was killed or the power went) or
// "時計" (the clock was set). Counted per line, each for the day of the
// heading before it (a period before any heading counts, but marks no day).
struct CutPeriods {
    int killed = 0, clockSet = 0;
    bool killedDay[kChartDays] = {};
    bool clockDay[kChartDays] = {};
};
CutPeriods CutPeriodsOfLog(const char* text, size_t size);

// Shares of the whole in tenths of a percent, summing to exactly 1000 when
// anything was used (largest remainders); a negative figure counts as 0; all
// 0 when nothing was.
std::vector<int> SharesPerMille(const std::vector<int64_t>& values);

// Heights in pixels of bars for values on an axis of whole hours (at least
// one) that holds the largest; a bar of 0 or less has no height.
struct BarScale {
    std::vector<int> heights;
    int axisHours = 1;
};
BarScale ScaleHours(const std::vector<int64_t>& seconds, int plotHeight);
// Heights of shares (per mille) on an axis up to the largest share.
std::vector<int> ScaleShares(const std::vector<int>& perMille, int plotHeight);

// Everything the chart panel shows.
struct ChartModel {
    DayUse days;
    CutPeriods cuts;
    std::vector<int64_t> hours, weekdays;  // AVERAGE j0-j23, y0-y6
};
// The buckets of [AVERAGE].
void LoadUseBuckets(ChartModel* model);

// The picture of the model in a panel of that size: bars, axes and labels.
struct ChartPicture {
    std::vector<OsDrawRect> rects;
    std::vector<std::string> texts;  // Shift-JIS
    std::vector<OsRect> textPlaces;  // left and top used
};
ChartPicture DrawChart(const ChartModel& model, int width, int height, uint32_t barColour, uint32_t axisColour);
