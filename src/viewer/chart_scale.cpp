// The charts' scales: DPI sizes, tick steps and their labels, which bars carry their value, and the empty parts' words.
#include <algorithm>

#include "text/text.h"
#include "viewer/chart.h"

const char* const kNoDaysText[2] = {"この月の日ごとの記録はまだありませんぜ、ダンナ。",
                                    "一日の合計は、次の集計日の最初の起動でログに書きやす。"};
const char* const kNoBucketsText[2] = {"まだ数えた分がありませんぜ、ダンナ。",
                                       "使った時間は、次に起動したときに数えやす。"};
// In lines short enough for the report pane, which does not wrap.
const char* const kNoReportText =
    "平均のレポートはまだありませんぜ、ダンナ。\r\n"
    "レポートは次の集計日になって、\r\n"
    "最初に起動したときに書きやす。\r\n"
    "それまで待ってくだせぇ。";

int ScaleToDpi(int pixelsAt96, int dpi) {
    if (dpi <= 0) dpi = 96;
    // Rounded as MulDiv rounds, so 15 at 144 DPI is 23 rather than 22.
    const int64_t v = int64_t(pixelsAt96) * dpi;
    return static_cast<int>(v >= 0 ? (v + 48) / 96 : -((-v + 48) / 96));
}

AxisTicks ChooseTicks(int64_t most, const std::vector<int64_t>& steps, int maxSteps) {
    AxisTicks t;
    if (steps.empty()) return t;
    most = std::max<int64_t>(most, 1);
    maxSteps = std::max(maxSteps, 2);
    t.step = steps.back();
    for (int64_t s : steps)
        if (s > 0 && (most + s - 1) / s <= maxSteps) {
            t.step = s;
            break;
        }
    t.count = static_cast<int>(std::max<int64_t>(2, (most + t.step - 1) / t.step));
    t.top = t.step * t.count;
    return t;
}

AxisTicks HourTicks(int64_t mostSeconds, int maxSteps) {
    std::vector<int64_t> steps = {600, 900, 1200, 1800};
    for (int h : {1, 2, 3, 4, 6, 8, 12, 24}) steps.push_back(h * 3600);
    // Days added up past a clock set back: whole days, doubled until any 32-bit figure fits.
    while (steps.back() < (int64_t(1) << 32)) steps.push_back(steps.back() * 2);
    // Even a short use stands on an axis of an hour.
    return ChooseTicks(std::max<int64_t>(mostSeconds, 3600), steps, maxSteps);
}

AxisTicks PercentTicks(int mostPerMille, int maxSteps) {
    return ChooseTicks(mostPerMille, {5, 10, 20, 50, 100, 200, 250, 500, 1000}, maxSteps);
}

std::string HourTickText(int64_t seconds) {
    char t[32];
    if (seconds <= 0) return "0";
    if (seconds % 3600 == 0) return FormatInto(t, sizeof t, "%d時間", static_cast<int>(seconds / 3600));
    if (seconds < 3600) return FormatInto(t, sizeof t, "%d分", static_cast<int>(seconds / 60));
    return FormatInto(t, sizeof t, "%d時間%d分", static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60));
}

std::string DayTotalText(int64_t seconds) {
    char t[32];
    seconds = std::max<int64_t>(seconds, 0);
    return FormatInto(t, sizeof t, "%d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60));
}

std::string PercentText(int perMille) {
    char t[16];
    perMille = std::max(perMille, 0);
    return FormatInto(t, sizeof t, "%d.%d%%", perMille / 10, perMille % 10);
}

std::vector<int> LabelPlaces(const std::vector<int>& heights, int left, int slot, int labelWidth, int right) {
    const int n = static_cast<int>(heights.size());
    std::vector<int> places(n, kNoLabel);
    if (right - left < labelWidth) return places;
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    // Tallest first; of equal bars the earlier day.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return heights[a] > heights[b]; });
    struct Span {
        int l, r;
    };
    std::vector<Span> given;
    for (int i : order) {
        const int h = heights[i];
        if (h <= 0) break;
        // The first and last bars' labels stay over them, moved inside the edge rather than lost.
        const int l = std::clamp(left + i * slot + slot / 2 - labelWidth / 2, left, right - labelWidth);
        const int r = l + labelWidth;
        // A bar under the label's line that reaches above this bar's top would be written over.
        bool free = true;
        for (int j = 0; j < n && free; ++j) {
            const int bl = left + j * slot, br = bl + slot;
            if (j != i && bl < r && l < br && heights[j] > h) free = false;
        }
        // Labels side by side never share a column, whatever the heights of their bars.
        for (const Span& g : given)
            if (free && g.l < r && l < g.r) free = false;
        if (!free) continue;
        places[i] = l;
        given.push_back({l, r});
    }
    return places;
}

std::vector<std::string> WrapShiftJis(const char* text, size_t maxBytes) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = text; *p != '\0';) {
        const unsigned char b = static_cast<unsigned char>(*p);
        const bool lead = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && p[1] != '\0';
        const size_t n = lead ? 2 : 1;
        if (!line.empty() && line.size() + n > maxBytes) lines.push_back(std::move(line)), line.clear();
        line.append(p, n);
        p += n;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

bool HasUse(const std::vector<int64_t>& values) {
    return std::any_of(values.begin(), values.end(), [](int64_t v) { return v > 0; });
}

uint32_t BlendColour(uint32_t from, uint32_t to, int parts) {
    parts = std::clamp(parts, 0, 256);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        out |= static_cast<uint32_t>(a + (b - a) * parts / 256) << shift;
    }
    return out;
}
