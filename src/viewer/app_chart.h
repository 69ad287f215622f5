// The programs chart: a month's time per program from app.txt / app_YYMM.txt, its ten longest, and their bars.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/chart.h"

// One program and its time in the month.
struct AppUse {
    std::string name;  // as the file gives it (Shift-JIS), the first spelling seen
    int64_t seconds = 0;
};

// Sums the lines "h:mm:ss  name.exe" of every day's block; the day headings
// and lines that are not of that form are passed over, as are names that no
// program has (empty, over 255 bytes, holding a control character or a path
// separator). Names count as one whatever their case, as Windows compares them.
// The longest first (names in byte order on a tie), at most limit of them.
std::vector<AppUse> TopAppsOfText(const char* text, size_t size, size_t limit);

constexpr size_t kChartApps = 10;

// The chart's width in a panel of that width: none without programs, else a third.
int AppChartWidth(const std::vector<AppUse>& apps, int panelWidth);
// The bars of the programs, with names and times, in the panel's rectangle
// from left to left + width, top to bottom; added to picture.
void DrawAppChart(const std::vector<AppUse>& apps, int left, int width, int height, uint32_t barColour,
                  ChartPicture* picture);

// The programs of the file shown beside the log list's month (for the chart panel, the simulator and the tests).
void LoadShownApps(const std::string& appFile);
const std::vector<AppUse>& ShownApps();
