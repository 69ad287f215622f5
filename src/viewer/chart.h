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
// Both of the above, as they would give them, from one walk over the text.
void ReadChartOfLog(const char* text, size_t size, DayUse* use, CutPeriods* cuts);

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

// Pixels of the panel's screen: sizes designed at 96 dots per inch grow with the DPI.
int ScaleToDpi(int pixelsAt96, int dpi);

// An axis from 0 to top in count equal steps, each tick labelled.
struct AxisTicks {
    int64_t step = 1, top = 1;
    int count = 1;
};
// The smallest step of the list (ascending) that reaches most in at most
// maxSteps steps; never fewer than two steps, so 0 and two more ticks are
// labelled; the list's last step, as many times as needed, when none reaches.
AxisTicks ChooseTicks(int64_t most, const std::vector<int64_t>& steps, int maxSteps);
// The day bars' axis, in seconds: steps of 10 minutes up to whole days.
AxisTicks HourTicks(int64_t mostSeconds, int maxSteps);
// The shares' axis, in tenths of a percent: steps of 0.5 % up to 50 %.
AxisTicks PercentTicks(int mostPerMille, int maxSteps);
// A tick of the hour axis: "0", "30分", "1時間", "1時間30分".
std::string HourTickText(int64_t seconds);
// A day's total above its bar: "H:MM" (negative figures as 0).
std::string DayTotalText(int64_t seconds);
// A share: "12.5%".
std::string PercentText(int perMille);

// Where each bar's value is written over it: the tallest first, each label
// width wide and one line high, centred over its bar or moved just inside
// [left, right) where the centre would pass an edge, wherever it meets no
// label given before and no taller bar; kNoLabel for the bars without, and
// for a bar of no height.
constexpr int kNoLabel = INT32_MIN;
std::vector<int> LabelPlaces(const std::vector<int>& heights, int left, int slot, int labelWidth, int right);

// A Shift-JIS text in lines of at most maxBytes (at least one character each),
// broken between characters, never inside a double-byte one.
std::vector<std::string> WrapShiftJis(const char* text, size_t maxBytes);

// Whether a part of the chart has anything to draw: a figure above 0.
bool HasUse(const std::vector<int64_t>& values);
// The lines a part of the chart shows in place of its bars when it has nothing to draw.
extern const char* const kNoDaysText[2];
extern const char* const kNoBucketsText[2];
// What the report pane shows for "現在" while average.txt does not exist (the
// report is first written at the next statistics day's first start).
extern const char* const kNoReportText;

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
// The panel's dots per inch, the cell of its font, and the colour of the grid lines.
struct ChartMetrics {
    int dpi = 96;
    int charWidth = 6;    // a single-byte character; a double-byte one is twice as wide
    int lineHeight = 12;
    uint32_t grid = 0xC0C0C0;
};
ChartPicture DrawChart(const ChartModel& model, int width, int height, uint32_t barColour, uint32_t axisColour,
                       const ChartMetrics& metrics = {});
// A colour part way from one to the other (of 256 parts), for grid lines that stand back.
uint32_t BlendColour(uint32_t from, uint32_t to, int parts);
