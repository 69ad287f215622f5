// The chart panel's picture: where the day bars, the hour and weekday shares, their axes and labels go in a panel of a given size.
#include <algorithm>

#include "log/text.h"
#include "viewer/chart.h"

namespace {

constexpr int kMargin = 10, kLabel = 18, kAxisWidth = 44;
constexpr int kCutsLeft = 130;  // the counts of cut periods stand right of the days' title

struct Painter {
    ChartPicture* picture;
    uint32_t bar, axis;
    int width, height;
    // Cut to the panel: in a window made very small the halves overlap and run past its edge.
    void Rect(int l, int t, int r, int b, uint32_t colour) {
        l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, width), b = std::min(b, height);
        if (r > l && b > t) picture->rects.push_back({{l, t, r, b}, colour});
    }
    void Text(int x, int y, const char* text) {
        picture->texts.push_back(text);
        picture->textPlaces.push_back({x, y, x, y});
    }
    // Bars of the given heights side by side in [left, right) standing on bottom, with a base line.
    void Bars(const std::vector<int>& heights, int left, int right, int bottom) {
        const int n = static_cast<int>(heights.size());
        if (n == 0 || right <= left) return;
        Rect(left, bottom, right, bottom + 1, axis);
        const int slot = std::max(1, (right - left) / n);
        const int gap = slot >= 4 ? std::max(1, slot / 5) : 0;
        for (int i = 0; i < n; ++i) {
            Rect(left + i * slot + gap, bottom - heights[i], left + (i + 1) * slot, bottom, bar);
        }
    }
};

std::string Percent(int perMille) {
    char t[16];
    return FormatInto(t, sizeof t, "%d.%d%%", perMille / 10, perMille % 10);
}

}  // namespace

ChartPicture DrawChart(const ChartModel& model, int width, int height, uint32_t barColour, uint32_t axisColour) {
    ChartPicture picture;
    Painter p{&picture, barColour, axisColour, std::max(width, 0), std::max(height, 0)};
    char t[32];

    // Upper half: the month's days, in hours.
    const int upperBottom = std::max(0, height / 2 - kLabel - 4);
    const int plotTop = kMargin + kLabel;
    const int dayLeft = kMargin + kAxisWidth, dayRight = std::max(dayLeft, width - kMargin);
    std::vector<int64_t> days(model.days.seconds, model.days.seconds + kChartDays);
    const BarScale scale = ScaleHours(days, upperBottom - plotTop);
    p.Text(kMargin, kMargin, "日ごとの利用時間");
    p.Text(kMargin, plotTop, FormatInto(t, sizeof t, "%d時間", scale.axisHours));
    p.Text(kMargin, std::max(plotTop, upperBottom - kLabel), "0");
    p.Rect(dayLeft - 1, plotTop, dayLeft, upperBottom, axisColour);
    p.Bars(scale.heights, dayLeft, dayRight, upperBottom);
    const int daySlot = std::max(1, (dayRight - dayLeft) / kChartDays);
    // Periods cut by a kill or by the clock: the month's counts beside the title, and their days marked under the bars.
    char cuts[64];
    p.Text(kMargin + kCutsLeft, kMargin,
           FormatInto(cuts, sizeof cuts, "異常 %d回 / 時計 %d回", model.cuts.killed, model.cuts.clockSet));
    for (int d = 0; d < kChartDays; ++d) {
        const int left = dayLeft + d * daySlot, right = left + std::max(1, daySlot - 1);
        if (model.cuts.killedDay[d]) p.Rect(left, upperBottom + 1, right, upperBottom + 3, axisColour);
        if (model.cuts.clockDay[d]) p.Rect(left, upperBottom + 3, left + std::max(1, (right - left) / 2), upperBottom + 5, axisColour);
    }
    for (int d = 1; d <= kChartDays; ++d)
        if (d == 1 || d % 5 == 0 || daySlot >= 24) p.Text(dayLeft + (d - 1) * daySlot, upperBottom + 3, FormatInto(t, sizeof t, "%d", d));

    // Lower half: shares by hour of day (left two thirds) and by weekday (right third).
    const int lowerTop = height / 2 + kLabel + 4, lowerBottom = std::max(lowerTop, height - kMargin - kLabel);
    const int split = kMargin + (width - 2 * kMargin) * 2 / 3;
    const std::vector<int> hourShares = SharesPerMille(model.hours), dayShares = SharesPerMille(model.weekdays);
    p.Text(kMargin, height / 2, "時間帯ごとの割合");
    p.Bars(ScaleShares(hourShares, lowerBottom - lowerTop), kMargin, split - kMargin, lowerBottom);
    const int hourSlot = std::max(1, (split - 2 * kMargin) / 24);
    for (int h = 0; h < 24; h += 6) p.Text(kMargin + h * hourSlot, lowerBottom + 3, FormatInto(t, sizeof t, "%d時", h));
    p.Text(split, height / 2, "曜日ごとの割合");
    const int weekRight = std::max(split, width - kMargin);
    const std::vector<int> weekHeights = ScaleShares(dayShares, lowerBottom - lowerTop - kLabel);
    p.Bars(weekHeights, split, weekRight, lowerBottom);
    static const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    const int weekSlot = std::max(1, (weekRight - split) / 7);
    for (int d = 0; d < 7; ++d) {
        p.Text(split + d * weekSlot, lowerBottom + 3, kWeekdays[d]);
        // Each share over its bar, where there is room for "100.0%".
        if (d < static_cast<int>(dayShares.size()) && weekSlot >= 48)
            p.Text(split + d * weekSlot, lowerBottom - weekHeights[d] - kLabel, Percent(dayShares[d]).c_str());
    }
    return picture;
}
