// The viewer's chart numbers: day summaries parsed from a log, shares of the use buckets, and bars scaled to pixels.
#include "viewer/chart.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "text/text.h"
#include "settings/settings.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The day number of a heading or dated line: one or two digits, blanks, then a weekday (a double-byte character).
int DayOfLine(const char* p, const char* end) {
    int day = 0, digits = 0;
    while (p < end && IsDigit(*p) && digits < 3) day = day * 10 + (*p++ - '0'), ++digits;
    if (digits == 0 || digits > 2 || p == end || !IsBlank(*p)) return 0;
    while (p < end && IsBlank(*p)) ++p;
    if (p == end || static_cast<unsigned char>(*p) < 0x80) return 0;
    return day >= 1 && day <= kChartDays ? day : 0;
}

// A signed decimal of at most nine digits; false when there is none.
bool ReadInt(const char*& p, const char* end, int64_t* out) {
    bool negative = p < end && *p == '-';
    if (negative) ++p;
    int digits = 0;
    int64_t v = 0;
    while (p < end && IsDigit(*p) && digits < 10) v = v * 10 + (*p++ - '0'), ++digits;
    if (digits == 0 || digits == 10) return false;
    *out = negative ? -v : v;
    return true;
}

// The use of a day summary at the end of a line: COUNT, blanks, "/", blanks, H:MM:SS (parts may be negative).
bool SummaryOfLine(const char* begin, const char* end, int64_t* seconds) {
    while (end > begin && IsBlank(end[-1])) --end;
    const char* slash = end;
    while (slash > begin && slash[-1] != '/') --slash;
    if (slash == begin) return false;
    const char* left = slash - 1;  // the slash itself
    while (left > begin && IsBlank(left[-1])) --left;
    if (left == slash - 1 || left == begin || !IsDigit(left[-1])) return false;
    while (left > begin && (IsDigit(left[-1]) || left[-1] == '-')) --left;
    if (left != begin && !IsBlank(left[-1])) return false;  // the count stands on its own
    const char* p = slash;
    while (p < end && IsBlank(*p)) ++p;
    int64_t h = 0, m = 0, s = 0;
    if (!ReadInt(p, end, &h) || p == end || *p++ != ':' || !ReadInt(p, end, &m) || p == end || *p++ != ':' ||
        !ReadInt(p, end, &s) || p != end)
        return false;
    *seconds = h * 3600 + m * 60 + s;
    return true;
}

// Calls onLine(begin, end, day of its heading or 0) for each line of a log's
// text; a line ends at CR, LF, CR LF or a zero byte.
template <typename OnLine>
void ForEachLine(const char* text, size_t size, OnLine onLine) {
    const char* p = text;
    const char* const end = text + size;
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n' && *lineEnd != '\0') ++lineEnd;
        onLine(p, lineEnd, DayOfLine(p, lineEnd));
        p = lineEnd;
        if (p < end && *p == '\r') ++p;
        if (p < end && (*p == '\n' || *p == '\0')) ++p;
    }
}

void AddLineToDayUse(const char* begin, const char* end, int lineDay, DayUse* use) {
    if (lineDay != 0) use->lastDay = lineDay;
    int64_t seconds = 0;
    if (use->lastDay != 0 && SummaryOfLine(begin, end, &seconds)) {
        // Two statistics days of one number (a clock set back) add up.
        int64_t& slot = use->seconds[use->lastDay - 1];
        slot = std::clamp<int64_t>(slot + seconds, INT32_MIN, INT32_MAX);
        use->known[use->lastDay - 1] = true;
    }
}

// The end kind of a period's line, after its last " / " that a kind follows: 1 for "異常", 2 for "時計", else 0.
int CutKindOfLine(const char* begin, const char* end) {
    static const char* const kKinds[] = {"異常", "時計"};
    int found = 0;
    for (const char* p = begin; p + 3 <= end; ++p) {
        if (p[0] != ' ' || p[1] != '/' || p[2] != ' ') continue;
        const char* kind = p + 3;
        for (int k = 0; k < 2; ++k) {
            const size_t n = std::strlen(kKinds[k]);
            // The kind ends the line, or a day summary joined to it follows after a blank.
            if (static_cast<size_t>(end - kind) >= n && std::memcmp(kind, kKinds[k], n) == 0 &&
                (kind + n == end || IsBlank(kind[n])))
                found = k + 1;
        }
    }
    return found;
}

// day: the day of the last heading so far, 0 before any.
void AddLineToCuts(const char* begin, const char* end, int lineDay, int* day, CutPeriods* cuts) {
    if (lineDay != 0) *day = lineDay;
    const int kind = CutKindOfLine(begin, end);
    if (kind == 1) {
        ++cuts->killed;
        if (*day != 0) cuts->killedDay[*day - 1] = true;
    } else if (kind == 2) {
        ++cuts->clockSet;
        if (*day != 0) cuts->clockDay[*day - 1] = true;
    }
}

}  // namespace

DayUse DayUseOfLog(const char* text, size_t size) {
    DayUse use;
    ForEachLine(text, size, [&](const char* b, const char* e, int lineDay) { AddLineToDayUse(b, e, lineDay, &use); });
    return use;
}

CutPeriods CutPeriodsOfLog(const char* text, size_t size) {
    CutPeriods cuts;
    int day = 0;
    ForEachLine(text, size, [&](const char* b, const char* e, int lineDay) { AddLineToCuts(b, e, lineDay, &day, &cuts); });
    return cuts;
}

void ReadChartOfLog(const char* text, size_t size, DayUse* use, CutPeriods* cuts) {
    *use = DayUse{};
    *cuts = CutPeriods{};
    int day = 0;
    // One walk over the text for both: a log of tens of megabytes is far more than the caches hold.
    ForEachLine(text, size, [&](const char* b, const char* e, int lineDay) {
        AddLineToDayUse(b, e, lineDay, use);
        AddLineToCuts(b, e, lineDay, &day, cuts);
    });
}

void AddRunningDay(DayUse* use, int64_t todaySeconds) {
    if (use->lastDay == 0 || use->known[use->lastDay - 1]) return;
    use->seconds[use->lastDay - 1] = todaySeconds;
    use->known[use->lastDay - 1] = true;
}

std::vector<int> SharesPerMille(const std::vector<int64_t>& values) {
    std::vector<int> shares(values.size(), 0);
    int64_t total = 0;
    for (int64_t v : values) total += std::max<int64_t>(v, 0);
    if (total <= 0) return shares;
    std::vector<std::pair<int64_t, size_t>> remainders;
    int given = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const int64_t v = std::max<int64_t>(values[i], 0);
        // v * 1000 fits: each value came from a 32-bit figure.
        shares[i] = static_cast<int>(v * 1000 / total);
        given += shares[i];
        remainders.push_back({-(v * 1000 % total), i});
    }
    // The tenths still missing go to the largest remainders (ties to the earlier bar).
    std::sort(remainders.begin(), remainders.end());
    for (size_t k = 0; given < 1000 && k < remainders.size(); ++k, ++given) ++shares[remainders[k].second];
    return shares;
}

BarScale ScaleHours(const std::vector<int64_t>& seconds, int plotHeight) {
    BarScale scale;
    int64_t most = 0;
    for (int64_t s : seconds) most = std::max(most, s);
    scale.axisHours = static_cast<int>(std::max<int64_t>(1, (most + 3599) / 3600));
    const int64_t top = int64_t(scale.axisHours) * 3600;
    const int64_t height = std::max(plotHeight, 0);
    for (int64_t s : seconds) scale.heights.push_back(s <= 0 ? 0 : static_cast<int>(s * height / top));
    return scale;
}

std::vector<int> ScaleShares(const std::vector<int>& perMille, int plotHeight) {
    const int most = std::max(1, perMille.empty() ? 1 : *std::max_element(perMille.begin(), perMille.end()));
    std::vector<int> heights;
    for (int s : perMille) heights.push_back(s <= 0 ? 0 : static_cast<int>(int64_t(s) * std::max(plotHeight, 0) / most));
    return heights;
}

void LoadUseBuckets(ChartModel* model) {
    // One read of vellumar.ini for the 31 keys, not one each.
    const bool own = !SettingsTransactionOpen();
    if (own) BeginSettingsTransaction();
    char name[8];
    model->hours.clear();
    model->weekdays.clear();
    for (int h = 0; h < 24; ++h) model->hours.push_back(ReadSettingInt(AVERAGE, FormatInto(name, sizeof name, "j%d", h), 0));
    for (int d = 0; d < 7; ++d)
        model->weekdays.push_back(ReadSettingInt(AVERAGE, FormatInto(name, sizeof name, "y%d", d), 0));
    if (own) AbandonSettingsTransaction();
}
