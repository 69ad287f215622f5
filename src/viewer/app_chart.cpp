// The programs chart: the month's time per program read defensively from the programs file, and its bars beside the other charts.
#include "viewer/app_chart.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "log/archive.h"
#include "text/text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A field of digits only, at most seven of them.
bool ReadField(const char*& p, const char* end, int64_t* out) {
    int digits = 0;
    int64_t v = 0;
    while (p < end && IsDigit(*p) && digits < 8) v = v * 10 + (*p++ - '0'), ++digits;
    *out = v;
    return digits > 0 && digits <= 7;
}

// "h:mm:ss  name.exe" after optional blanks: its time and name.
bool ReadAppLine(const char* p, const char* end, int64_t* seconds, std::string* name) {
    while (p < end && *p == ' ') ++p;
    int64_t h = 0, m = 0, s = 0;
    if (!ReadField(p, end, &h) || p == end || *p++ != ':' || !ReadField(p, end, &m) || p == end || *p++ != ':' ||
        !ReadField(p, end, &s) || m > 59 || s > 59)
        return false;
    if (p == end || *p != ' ') return false;
    while (p < end && *p == ' ') ++p;
    while (end > p && (end[-1] == ' ' || end[-1] == '\t')) --end;
    const size_t n = static_cast<size_t>(end - p);
    if (n == 0 || n > 255) return false;
    for (const char* q = p; q < end; ++q) {
        const unsigned char c = static_cast<unsigned char>(*q);
        if (c < 0x20 || c == 0x7F) return false;
        // '/' ':' are below 0x40, never a second byte; a backslash may be one, so it is judged by character.
        if (c == '/' || c == ':') return false;
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead && q + 1 < end) ++q;
        else if (c == '\\') return false;
    }
    *seconds = h * 3600 + m * 60 + s;
    name->assign(p, n);
    return true;
}

// The name as Windows compares it: ASCII letters in one case, Japanese characters as they are.
std::string Folded(const std::string& name) {
    std::string f = name;
    for (size_t i = 0; i < f.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(f[i]);
        if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < f.size()) ++i;
        else if (c >= 'A' && c <= 'Z') f[i] = static_cast<char>(c - 'A' + 'a');
    }
    return f;
}

std::vector<AppUse> g_shown;

}  // namespace

std::vector<AppUse> TopAppsOfText(const char* text, size_t size, size_t limit) {
    std::map<std::string, AppUse> sums;
    const char* p = text;
    const char* const end = text + size;
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n' && *lineEnd != '\0') ++lineEnd;
        int64_t seconds = 0;
        std::string name;
        if (ReadAppLine(p, lineEnd, &seconds, &name)) {
            AppUse& sum = sums[Folded(name)];
            if (sum.name.empty()) sum.name = name;
            // Ten years of seconds of every day still fit; a file made larger on purpose stops at the cap.
            sum.seconds = std::min<int64_t>(sum.seconds + seconds, INT64_C(1) << 40);
        }
        p = lineEnd;
        while (p < end && (*p == '\r' || *p == '\n' || *p == '\0')) ++p;
    }
    std::vector<AppUse> apps;
    for (auto& [key, use] : sums)
        if (use.seconds > 0) apps.push_back(use);
    std::sort(apps.begin(), apps.end(), [](const AppUse& a, const AppUse& b) {
        return a.seconds != b.seconds ? a.seconds > b.seconds : a.name < b.name;
    });
    if (apps.size() > limit) apps.resize(limit);
    return apps;
}

int AppChartWidth(const std::vector<AppUse>& apps, int panelWidth) {
    return apps.empty() ? 0 : std::max(0, panelWidth / 3);
}

void DrawAppChart(const std::vector<AppUse>& apps, int left, int width, int height, uint32_t barColour,
                  ChartPicture* picture) {
    constexpr int kMargin = 10, kLabel = 18, kBar = 8, kRow = kLabel + kBar + 6;
    if (apps.empty() || width <= 2 * kMargin) return;
    const int x = left + kMargin, barWidth = width - 2 * kMargin;
    picture->texts.push_back("プログラムごとの時間");
    picture->textPlaces.push_back({x, kMargin, x, kMargin});
    const int64_t most = std::max<int64_t>(1, apps.front().seconds);
    int y = kMargin + kLabel + 4;
    char t[300];  // a name of at most 255 bytes and its time
    for (const AppUse& a : apps) {
        if (y + kRow > height) break;  // as many as the panel has room for
        char hms[32];
        std::snprintf(hms, sizeof hms, "%lld:%02d:%02d", static_cast<long long>(a.seconds / 3600),
                      static_cast<int>(a.seconds / 60 % 60), static_cast<int>(a.seconds % 60));
        picture->texts.push_back(FormatInto(t, sizeof t, "%s  %s", hms, a.name.c_str()));
        picture->textPlaces.push_back({x, y, x, y});
        const int w = static_cast<int>(a.seconds * barWidth / most);
        if (w > 0) picture->rects.push_back({{x, y + kLabel, x + w, y + kLabel + kBar}, barColour});
        y += kRow;
    }
}

void LoadShownApps(const std::string& appFile) {
    g_shown.clear();
    std::string text;
    if (appFile.empty() || ReadWholeFile(appFile.c_str(), text) == 0) return;
    g_shown = TopAppsOfText(text.data(), text.size(), kChartApps);
}

const std::vector<AppUse>& ShownApps() { return g_shown; }
