// The chart panel's picture: where the day bars with their hour axis and totals, the hour and weekday shares, and the words of an empty part go in a panel of a given size.
#include <algorithm>
#include <cstring>

#include "text/text.h"
#include "viewer/chart.h"

namespace {

struct Painter {
    ChartPicture* picture;
    uint32_t bar, axis;
    int width, height;
    // Cut to the panel: in a window made very small the halves overlap and run past its edge.
    void Rect(int l, int t, int r, int b, uint32_t colour) {
        l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, width), b = std::min(b, height);
        if (r > l && b > t) picture->rects.push_back({{l, t, r, b}, colour});
    }
    void Text(int x, int y, const std::string& text) {
        picture->texts.push_back(text);
        picture->textPlaces.push_back({x, y, x, y});
    }
    // Bars of the given heights side by side in [left, left + n * slot) standing on bottom, with a base line.
    void Bars(const std::vector<int>& heights, int left, int right, int slot, int bottom) {
        const int n = static_cast<int>(heights.size());
        if (n == 0 || right <= left) return;
        Rect(left, bottom, right, bottom + 1, axis);
        const int gap = slot >= 4 ? std::max(1, slot / 5) : 0;
        for (int i = 0; i < n; ++i) Rect(left + i * slot + gap, bottom - heights[i], left + (i + 1) * slot, bottom, bar);
    }
};

int TextWidth(const std::string& text, int charWidth) { return static_cast<int>(text.size()) * charWidth; }

// The words of an empty part from x on, in as many lines as the room to the panel's edge needs.
int Words(Painter& p, const char* const (&lines)[2], int x, int y, int line, int cw, int margin) {
    const size_t room = static_cast<size_t>(std::max(2, (p.width - margin - x) / cw));
    for (const char* text : lines)
        for (const std::string& l : WrapShiftJis(text, room)) p.Text(x, y, l), y += line;
    return y;
}

// Each chosen bar's value over it.
void BarLabels(Painter& p, const std::vector<int>& heights, const std::vector<std::string>& texts, int left, int slot,
               int bottom, const ChartMetrics& m) {
    size_t widest = 0;
    for (const std::string& t : texts) widest = std::max(widest, t.size());
    const int labelWidth = static_cast<int>(widest) * m.charWidth;
    const std::vector<int> places =
        LabelPlaces(heights, left, slot, labelWidth, std::min<int>(p.width, left + static_cast<int>(heights.size()) * slot + slot));
    for (size_t i = 0; i < heights.size(); ++i)
        if (places[i] != kNoLabel)
            p.Text(places[i] + (labelWidth - TextWidth(texts[i], m.charWidth)) / 2, bottom - heights[i] - m.lineHeight,
                   texts[i]);
}

}  // namespace

ChartPicture DrawChart(const ChartModel& model, int width, int height, uint32_t barColour, uint32_t axisColour,
                       const ChartMetrics& m) {
    ChartPicture picture;
    Painter p{&picture, barColour, axisColour, std::max(width, 0), std::max(height, 0)};
    auto S = [&](int v) { return ScaleToDpi(v, m.dpi); };
    const int margin = S(10), line = std::max(m.lineHeight, 1), cw = std::max(m.charWidth, 1);
    char t[32];

    // Upper half: the month's days, on an axis of hours with a line across at each tick.
    const int upperBottom = std::max(0, height / 2 - line - S(6));
    // The counts of cut periods beside the title, or under it where the panel is too narrow for both.
    char cuts[64];
    FormatInto(cuts, sizeof cuts, "異常 %d回 / 時計 %d回", model.cuts.killed, model.cuts.clockSet);
    const int cutsLeft = margin + 18 * cw;
    const bool cutsBeside = cutsLeft + TextWidth(cuts, cw) <= width - margin;
    const int plotTop = margin + (cutsBeside ? 2 : 3) * line;  // and a line for the tallest bar's total
    const int plotHeight = std::max(0, upperBottom - plotTop);
    std::vector<int64_t> days(model.days.seconds, model.days.seconds + kChartDays);
    int64_t most = 0;
    for (int64_t s : days) most = std::max(most, s);
    const AxisTicks ticks = HourTicks(most, std::clamp(plotHeight / (2 * line), 2, 8));
    size_t widestTick = 0;
    for (int k = 0; k <= ticks.count; ++k) widestTick = std::max(widestTick, HourTickText(k * ticks.step).size());
    const int dayLeft = margin + static_cast<int>(widestTick) * cw + S(6);
    const int dayRight = std::max(dayLeft, width - margin);
    const int daySlot = std::max(1, (dayRight - dayLeft) / kChartDays);
    p.Text(margin, margin, "日ごとの利用時間");
    p.Text(cutsBeside ? cutsLeft : margin, cutsBeside ? margin : margin + line, cuts);
    for (int k = 0; k <= ticks.count; ++k) {
        const int y = upperBottom - static_cast<int>(int64_t(k) * plotHeight / ticks.count);
        if (k > 0) p.Rect(dayLeft, y, dayRight, y + 1, m.grid);
        p.Rect(dayLeft - S(3), y, dayLeft, y + 1, axisColour);
        const std::string label = HourTickText(k * ticks.step);
        p.Text(dayLeft - S(5) - TextWidth(label, cw), std::max(0, y - line / 2), label);
    }
    p.Rect(dayLeft - 1, plotTop, dayLeft, upperBottom, axisColour);
    std::vector<int> dayHeights;
    std::vector<std::string> totals;
    bool anyDay = false;
    for (int d = 0; d < kChartDays; ++d) {
        dayHeights.push_back(days[d] <= 0 ? 0 : static_cast<int>(days[d] * plotHeight / ticks.top));
        totals.push_back(DayTotalText(days[d]));
        anyDay = anyDay || (model.days.known[d] && days[d] > 0);
    }
    p.Bars(dayHeights, dayLeft, dayRight, daySlot, upperBottom);
    BarLabels(p, dayHeights, totals, dayLeft, daySlot, upperBottom, m);
    if (!anyDay) Words(p, kNoDaysText, dayLeft + S(8), plotTop + line, line, cw, margin);
    // Periods cut by a kill or by the clock: their days marked under the bars.
    for (int d = 0; d < kChartDays; ++d) {
        const int left = dayLeft + d * daySlot, right = left + std::max(1, daySlot - 1);
        if (model.cuts.killedDay[d]) p.Rect(left, upperBottom + 1, right, upperBottom + 3, axisColour);
        if (model.cuts.clockDay[d]) p.Rect(left, upperBottom + 3, left + std::max(1, (right - left) / 2), upperBottom + 5, axisColour);
    }
    // Day numbers where they fit side by side: every day, or 1 and every fifth (or tenth).
    const int dayStride = daySlot >= 3 * cw ? 1 : 5 * daySlot >= 3 * cw ? 5 : 10;
    for (int d = 1; d <= kChartDays; ++d)
        if (d % dayStride == 0 || d == 1)
            p.Text(dayLeft + (d - 1) * daySlot, upperBottom + S(5), FormatInto(t, sizeof t, "%d", d));

    // Lower half: shares by hour of day (left two thirds) and by weekday (right third), each written over its bar where it fits.
    const int lowerTitle = height / 2;
    const int lowerTop = lowerTitle + 2 * line + S(4), lowerBottom = std::max(lowerTop, height - margin - line);
    const int split = margin + (width - 2 * margin) * 2 / 3;
    const std::vector<int> hourShares = SharesPerMille(model.hours), dayShares = SharesPerMille(model.weekdays);
    p.Text(margin, lowerTitle, "時間帯ごとの割合");
    const int hourRight = split - margin;
    const int hourSlot = std::max(1, (hourRight - margin) / 24);
    const std::vector<int> hourHeights = ScaleShares(hourShares, lowerBottom - lowerTop);
    p.Bars(hourHeights, margin, hourRight, hourSlot, lowerBottom);
    std::vector<std::string> hourTexts;
    for (int s : hourShares) hourTexts.push_back(PercentText(s));
    BarLabels(p, hourHeights, hourTexts, margin, hourSlot, lowerBottom, m);
    const int hourStride = 6 * hourSlot >= 5 * cw ? 6 : 12;  // "18時" and a blank
    for (int h = 0; h < 24; h += hourStride)
        p.Text(margin + h * hourSlot, lowerBottom + S(3), FormatInto(t, sizeof t, "%d時", h));
    const char* weekTitle = split + 14 * cw <= width - margin ? "曜日ごとの割合" : "曜日";
    p.Text(split, lowerTitle, weekTitle);
    const int weekRight = std::max(split, width - margin);
    const int weekSlot = std::max(1, (weekRight - split) / 7);
    const std::vector<int> weekHeights = ScaleShares(dayShares, lowerBottom - lowerTop);
    p.Bars(weekHeights, split, weekRight, weekSlot, lowerBottom);
    std::vector<std::string> weekTexts;
    for (int s : dayShares) weekTexts.push_back(PercentText(s));
    BarLabels(p, weekHeights, weekTexts, split, weekSlot, lowerBottom, m);
    static const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    const int weekStride = weekSlot >= 2 * cw + 1 ? 1 : 2;  // 日 火 木 土 where the slots are narrower than a kanji
    for (int d = 0; d < 7; d += weekStride)
        p.Text(split + d * weekSlot + std::max(0, weekSlot - 2 * cw) / 2, lowerBottom + S(3), kWeekdays[d]);
    // Nothing counted yet: the words where the bars would stand (both parts are counted together, so one place serves).
    const bool noHours = !HasUse(model.hours), noWeekdays = !HasUse(model.weekdays);
    if (noHours || noWeekdays) {
        Words(p, kNoBucketsText, (noHours ? margin : split) + S(8), lowerTop + line, line, cw, margin);
    }
    return picture;
}
