// The charts' scales: tick steps and their words, the bars that carry their value, the empty parts' words, and a picture that reads at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/readable_text.h"
#include "viewer/chart.h"

namespace {

struct TickCase {
    int64_t most;
    int maxSteps;
    int64_t step;
    int count;
};

TEST(TicksTest, TheSmallestStepThatReachesInFewEnoughSteps) {
    const TickCase cases[] = {
        {0, 4, 900, 4},              // nothing used: an axis of an hour all the same
        {600, 8, 600, 6},            // ten minutes on an axis of an hour
        {3600, 2, 1800, 2},          //
        {3 * 3600 + 300, 4, 3600, 4},  // just over three hours: four, not three
        {3 * 3600 + 300, 8, 1800, 7},  //
        {25 * 3600, 4, 8 * 3600, 4},   // a clock set back adds two days into one
        {7200, 1, 3600, 2},            // two steps at the least
        {7200, -3, 3600, 2},
    };
    for (const TickCase& c : cases) {
        const AxisTicks t = HourTicks(c.most, c.maxSteps);
        EXPECT_EQ(t.step, c.step) << c.most << " in " << c.maxSteps;
        EXPECT_EQ(t.count, c.count) << c.most << " in " << c.maxSteps;
        EXPECT_EQ(t.top, t.step * t.count);
    }
    const AxisTicks p = PercentTicks(333, 4);
    EXPECT_EQ(p.step, 100);
    EXPECT_EQ(p.count, 4);
}

TEST(TicksTest, EveryFigureFitsUnderTheTopInAtMostTheStepsAllowed) {
    for (int64_t most : {int64_t{1}, int64_t{59}, int64_t{3599}, int64_t{3601}, int64_t{86399}, int64_t{86401},
                         int64_t{9 * 86400 + 7}, int64_t{INT32_MAX}}) {
        for (int maxSteps = 2; maxSteps <= 8; ++maxSteps) {
            const AxisTicks t = HourTicks(most, maxSteps);
            EXPECT_GE(t.top, most) << most << " in " << maxSteps;
            EXPECT_GE(t.count, 2) << most << " in " << maxSteps;
            EXPECT_LE(t.count, maxSteps) << most << " in " << maxSteps;
            // No step more than the figure needs (two are the least).
            if (t.count > 2) { EXPECT_LT(t.top - t.step, std::max<int64_t>(most, 3600)) << most << " in " << maxSteps; }
        }
    }
    EXPECT_EQ(ChooseTicks(50, {}, 4).count, 1);  // no steps: nothing but a default
    const AxisTicks beyond = ChooseTicks(1000, {10, 100}, 3);  // none reaches: the last one, as often as needed
    EXPECT_EQ(beyond.step, 100);
    EXPECT_EQ(beyond.count, 10);
}

TEST(TickTextTest, HoursMinutesTotalsAndShares) {
    const std::pair<int64_t, const char*> ticks[] = {
        {0, "0"}, {-60, "0"}, {900, "15分"}, {3600, "1時間"}, {5400, "1時間30分"}, {86400, "24時間"}, {172800, "48時間"}};
    for (auto [s, text] : ticks) EXPECT_EQ(HourTickText(s), text) << s;
    const std::pair<int64_t, const char*> totals[] = {
        {0, "0:00"}, {59, "0:00"}, {3599, "0:59"}, {9 * 3600 + 24 * 60 + 57, "9:24"}, {360000, "100:00"}, {-5, "0:00"}};
    for (auto [s, text] : totals) EXPECT_EQ(DayTotalText(s), text) << s;
    const std::pair<int, const char*> shares[] = {{0, "0.0%"}, {5, "0.5%"}, {125, "12.5%"}, {1000, "100.0%"}, {-3, "0.0%"}};
    for (auto [s, text] : shares) EXPECT_EQ(PercentText(s), text) << s;
}

TEST(DpiTest, SizesGrowWithTheDotsPerInch) {
    EXPECT_EQ(ScaleToDpi(10, 96), 10);
    EXPECT_EQ(ScaleToDpi(10, 144), 15);
    EXPECT_EQ(ScaleToDpi(15, 144), 23);  // 22.5 rounds up, as MulDiv does
    EXPECT_EQ(ScaleToDpi(-15, 144), -23);
    EXPECT_EQ(ScaleToDpi(820, 120), 1025);
    EXPECT_EQ(ScaleToDpi(12, 0), 12);  // a DPI nobody could tell: as at 96
}

TEST(BlendTest, PartWayChannelByChannel) {
    EXPECT_EQ(BlendColour(0x000000, 0xFFFFFF, 128), 0x7F7F7Fu);
    EXPECT_EQ(BlendColour(0x123456, 0xABCDEF, 0), 0x123456u);
    EXPECT_EQ(BlendColour(0x123456, 0xABCDEF, 256), 0xABCDEFu);
    EXPECT_EQ(BlendColour(0x0000FF, 0xFF0000, 64), 0x3F00C0u);
    EXPECT_EQ(BlendColour(0x0000FF, 0xFF0000, 999), 0xFF0000u);
}

TEST(WrapTest, LinesBreakBetweenCharactersOnly) {
    EXPECT_EQ(WrapShiftJis("まだ数えた", 4), (std::vector<std::string>{"まだ", "数え", "た"}));
    EXPECT_EQ(WrapShiftJis("まだ数えた", 5), (std::vector<std::string>{"まだ", "数え", "た"}));  // never half a kanji
    EXPECT_EQ(WrapShiftJis("ab日c", 3), (std::vector<std::string>{"ab", "日c"}));
    EXPECT_EQ(WrapShiftJis("日本", 1), (std::vector<std::string>{"日", "本"}));  // a character wider than the room stands alone
    EXPECT_EQ(WrapShiftJis("x\x82", 8), (std::vector<std::string>{"x\x82"}));  // a lead byte at the end is a byte of its own
    EXPECT_TRUE(WrapShiftJis("", 8).empty());
}

constexpr int N = kNoLabel;

struct LabelCase {
    const char* name;
    std::vector<int> heights;
    int left, slot, labelWidth, right;
    std::vector<int> places;  // each label's left, N for none
};

class LabelPlacesTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelPlacesTest, TallestFirstWhereNothingIsWrittenOver) {
    const LabelCase& c = GetParam();
    EXPECT_EQ(LabelPlaces(c.heights, c.left, c.slot, c.labelWidth, c.right), c.places);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, LabelPlacesTest,
    ::testing::Values(
        LabelCase{"WideSlotsEveryBarButTheEmpty", {10, 0, 30, 20}, 0, 40, 30, 160, {5, N, 85, 125}},
        LabelCase{"NarrowSlotsTheTallestAlone", {10, 30, 20, 5}, 100, 10, 30, 1000, {N, 100, N, N}},
        LabelCase{"NarrowSlotsEveryOtherWhereTheyFit", {5, 40, 6, 6, 6, 6}, 0, 10, 14, 100, {N, 8, N, 28, N, 48}},
        LabelCase{"ATallerNeighbourWouldBeWrittenOver", {50, 45, 10}, 0, 10, 14, 100, {0, N, N}},
        LabelCase{"ALowerNeighbourIsNot", {0, 6, 3, 0}, 10, 10, 14, 60, {N, 18, N, N}},
        LabelCase{"EqualBarsTheEarlierFirst", {5, 20, 20}, 0, 10, 14, 100, {N, 8, N}},
        // The first and last bars keep their labels, moved inside the plot's edges.
        LabelCase{"MovedInsideThePlotsLeftEdge", {20, 0, 5}, 50, 10, 12, 100, {50, N, 69}},
        LabelCase{"MovedInsideTheRightEdge", {0, 6, 40, 0}, 10, 10, 14, 40, {N, N, 26, N}},
        LabelCase{"NoRoomForAnyLabel", {9, 9}, 0, 10, 30, 20, {N, N}},
        LabelCase{"NoHeightNoLabel", {0, -4, 0}, 0, 40, 10, 200, {N, N, N}},
        LabelCase{"None", {}, 0, 10, 10, 100, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the picture ----

ChartModel FullModel() {
    ChartModel m;
    for (int d = 0; d < kChartDays; ++d) {
        m.days.known[d] = true;
        m.days.seconds[d] = (d * 7919) % 36000 + 600;
    }
    m.days.seconds[17] = 11 * 3600 + 1800;  // the tallest: 11:30
    for (int h = 0; h < 24; ++h) m.hours.push_back(h * 137 % 1000);
    m.weekdays = {100, 200, 300, 400, 500, 600, 700};
    return m;
}

ChartMetrics MetricsAt(int dpi) {
    ChartMetrics m;
    m.dpi = dpi;
    m.charWidth = ScaleToDpi(6, dpi);
    m.lineHeight = ScaleToDpi(14, dpi);
    m.grid = 0x00FF00;
    return m;
}

struct Placed {
    std::string text;
    OsRect box;
};

std::vector<Placed> TextsOf(const ChartPicture& p, const ChartMetrics& m) {
    std::vector<Placed> out;
    for (size_t i = 0; i < p.texts.size(); ++i) {
        const OsRect& at = p.textPlaces[i];
        out.push_back({p.texts[i], {at.left, at.top, at.left + static_cast<int>(p.texts[i].size()) * m.charWidth,
                                    at.top + m.lineHeight}});
    }
    return out;
}

const Placed* Find(const std::vector<Placed>& texts, const std::string& text) {
    for (const Placed& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

// The seconds of an hour tick's words, or -1 for other words.
int64_t TickSeconds(const std::string& text) {
    for (int64_t s = 0; s <= 96 * 3600; s += 300)
        if (HourTickText(s) == text) return s;
    return -1;
}

struct PanelCase {
    int width, height, dpi;
};
const PanelCase kPanels[] = {{395, 320, 96},  {1307, 1013, 96}, {800, 600, 96},
                             {593, 480, 144}, {1960, 1520, 144}, {300, 650, 144}};

TEST(ChartPictureTest, NoTwoWordsMeetAtAnyDpi) {
    for (const PanelCase& c : kPanels) {
        for (bool empty : {false, true}) {
            const ChartMetrics m = MetricsAt(c.dpi);
            const ChartModel model = empty ? ChartModel{} : FullModel();
            const std::vector<Placed> texts = TextsOf(DrawChart(model, c.width, c.height, 0xFF, 0, m), m);
            for (size_t i = 0; i < texts.size(); ++i) {
                EXPECT_GE(texts[i].box.left, 0) << Readable(texts[i].text);
                EXPECT_LE(texts[i].box.right, c.width)
                    << Readable(texts[i].text) << " " << c.width << "x" << c.height << (empty ? " empty" : "");
                EXPECT_LE(texts[i].box.bottom, c.height) << Readable(texts[i].text);
                for (size_t j = i + 1; j < texts.size(); ++j) {
                    const OsRect &a = texts[i].box, &b = texts[j].box;
                    EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                        << Readable(texts[i].text) << " meets " << Readable(texts[j].text) << " at " << c.width << "x"
                        << c.height << " " << c.dpi << " DPI";
                }
            }
        }
    }
}

// The hour axis: at least three ticks in words, evenly spaced, each with its grid line, and the bars standing on it to the pixel.
TEST(ChartPictureTest, TheDayBarsStandOnAnHourAxisOfThreeTicksOrMore) {
    const ChartModel model = FullModel();
    for (const PanelCase& c : kPanels) {
        const ChartMetrics m = MetricsAt(c.dpi);
        const ChartPicture picture = DrawChart(model, c.width, c.height, 0xFF, 0, m);
        std::vector<std::pair<int64_t, int>> ticks;  // seconds, the middle of the words' line
        for (const Placed& t : TextsOf(picture, m))
            if (t.box.bottom < c.height / 2 && TickSeconds(t.text) >= 0) ticks.push_back({TickSeconds(t.text), (t.box.top + t.box.bottom) / 2});
        std::sort(ticks.begin(), ticks.end());
        ASSERT_GE(ticks.size(), 3u) << c.width << "x" << c.height;
        EXPECT_EQ(ticks[0].first, 0);
        const int64_t step = ticks[1].first;
        for (size_t k = 1; k < ticks.size(); ++k) {
            EXPECT_EQ(ticks[k].first, int64_t(k) * step);
            EXPECT_LT(ticks[k].second, ticks[k - 1].second);  // higher up the axis
        }
        EXPECT_GE(ticks.back().first, 11 * 3600 + 1800);  // the tallest day under the top
        // A grid line across the plot at each tick above 0, where its words stand.
        for (size_t k = 1; k < ticks.size(); ++k) {
            bool found = false;
            for (const OsDrawRect& r : picture.rects)
                found = found || (r.colour == 0x00FF00 && r.rect.bottom - r.rect.top == 1 &&
                                  std::abs(r.rect.top - ticks[k].second) <= 1 && r.rect.right - r.rect.left > c.width / 2);
            EXPECT_TRUE(found) << "tick " << k << " at " << c.width << "x" << c.height;
        }
        // Bars of the upper half in order of the days: each as tall as its figure on that axis.
        std::vector<OsRect> bars;
        for (const OsDrawRect& r : picture.rects)
            if (r.colour == 0xFF && r.rect.bottom < c.height / 2) bars.push_back(r.rect);
        ASSERT_EQ(bars.size(), static_cast<size_t>(kChartDays));
        const double perSecond = double(ticks[0].second - ticks.back().second) / double(ticks.back().first);
        for (int d = 0; d < kChartDays; ++d) {
            EXPECT_EQ(bars[d].bottom, bars[0].bottom);
            EXPECT_NEAR(bars[d].bottom - bars[d].top, model.days.seconds[d] * perSecond, 2.0) << "day " << d + 1;
        }
    }
}

TEST(ChartPictureTest, TheTallestDaysCarryTheirTotalsOverTheirBars) {
    const ChartModel model = FullModel();
    for (const PanelCase& c : kPanels) {
        const ChartMetrics m = MetricsAt(c.dpi);
        const ChartPicture picture = DrawChart(model, c.width, c.height, 0xFF, 0, m);
        const std::vector<Placed> texts = TextsOf(picture, m);
        std::vector<OsRect> bars;
        for (const OsDrawRect& r : picture.rects)
            if (r.colour == 0xFF && r.rect.bottom < c.height / 2) bars.push_back(r.rect);
        ASSERT_EQ(bars.size(), static_cast<size_t>(kChartDays));
        int written = 0;
        for (int d = 0; d < kChartDays; ++d) {
            const Placed* t = Find(texts, DayTotalText(model.days.seconds[d]));
            if (t == nullptr || t->box.bottom > bars[d].top || t->box.bottom < bars[d].top - 1) continue;
            const int middle = (t->box.left + t->box.right) / 2;
            if (middle < bars[d].left - 2 * m.charWidth || middle > bars[d].right + m.charWidth) continue;
            ++written;
            if (d == 17) { EXPECT_EQ(t->text, "11:30"); }
        }
        EXPECT_NE(Find(texts, "11:30"), nullptr) << "the tallest day's total at " << c.width << "x" << c.height;
        EXPECT_GE(written, 1);
        // Where a day's slot holds its total, every day has it.
        if ((c.width - 2 * ScaleToDpi(10, c.dpi)) / kChartDays > 7 * m.charWidth) { EXPECT_EQ(written, kChartDays); }
    }
}

// A month of one day: the first bar's total stands over it, moved inside the plot rather than lost.
TEST(ChartPictureTest, ALoneFirstDayCarriesItsTotal) {
    ChartModel model;
    model.days.known[0] = true;
    model.days.seconds[0] = 3 * 3600 + 1800;
    for (const PanelCase& c : kPanels) {
        const ChartMetrics m = MetricsAt(c.dpi);
        const ChartPicture picture = DrawChart(model, c.width, c.height, 0xFF, 0, m);
        const std::vector<Placed> texts = TextsOf(picture, m);
        const Placed* total = Find(texts, "3:30");
        ASSERT_NE(total, nullptr) << c.width << "x" << c.height << " " << c.dpi << " DPI";
        OsRect bar{};
        for (const OsDrawRect& r : picture.rects)
            if (r.colour == 0xFF) bar = r.rect;
        EXPECT_EQ(total->box.bottom, bar.top);
        EXPECT_LT(total->box.left, bar.right);
        EXPECT_GT(total->box.right, bar.left);
    }
}

TEST(ChartPictureTest, SharesAreWrittenInPercent) {
    ChartModel model = FullModel();
    model.weekdays = {1, 1, 1, 1, 1, 1, 1};
    const ChartMetrics m = MetricsAt(96);
    const std::vector<Placed> wide = TextsOf(DrawChart(model, 1307, 1013, 0xFF, 0, m), m);
    int weekdayShares = 0, tenths = 0;
    for (const Placed& t : wide)
        if (t.box.left > 1307 * 2 / 3 && t.box.top > 1013 / 2 && t.text.size() > 1 && t.text.back() == '%') {
            ++weekdayShares;
            tenths += std::atoi(t.text.c_str()) * 10 + (t.text[t.text.find('.') + 1] - '0');
        }
    EXPECT_EQ(weekdayShares, 7);
    EXPECT_EQ(tenths, 1000);
    // A narrow panel: still the largest hour's share.
    const std::vector<int> hourShares = SharesPerMille(model.hours);
    const int most = *std::max_element(hourShares.begin(), hourShares.end());
    EXPECT_NE(Find(TextsOf(DrawChart(model, 395, 320, 0xFF, 0, m), m), PercentText(most)), nullptr);
}

TEST(ChartPictureTest, AnEmptyPartSaysWhyInItsOwnHalf) {
    const ChartMetrics m = MetricsAt(96);
    struct Case {
        const char* name;
        bool days, buckets;
    };
    for (const Case& c : {Case{"nothing", false, false}, Case{"days only", true, false}, Case{"buckets only", false, true},
                          Case{"both", true, true}}) {
        ChartModel model = FullModel();
        if (!c.days) model.days = DayUse{};
        if (!c.buckets) {
            model.hours.assign(24, 0);
            model.weekdays.assign(7, -5);  // a damaged figure counts for nothing
        }
        const std::vector<Placed> texts = TextsOf(DrawChart(model, 800, 600, 0xFF, 0, m), m);
        for (int i = 0; i < 2; ++i) {
            const Placed* d = Find(texts, kNoDaysText[i]);
            const Placed* b = Find(texts, kNoBucketsText[i]);
            EXPECT_EQ(d != nullptr, !c.days) << c.name;
            EXPECT_EQ(b != nullptr, !c.buckets) << c.name;
            if (d) { EXPECT_LT(d->box.bottom, 300) << c.name; }
            if (b) { EXPECT_GT(b->box.top, 300) << c.name; }
        }
    }
    EXPECT_FALSE(HasUse({}));
    EXPECT_FALSE(HasUse({0, -1}));
    EXPECT_TRUE(HasUse({0, 1}));
}

}  // namespace
