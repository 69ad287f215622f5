// Time per program: the day's table of foreground programs, its block in app.txt, and the carry-on after a restart.
#include "log/apps.h"

#include <algorithm>
#include <cstring>

#include "core/app_state.h"
#include "text/text.h"
#include "text/timefmt.h"
#include "settings/owed_work.h"
#include "settings/safe_file.h"
#include "settings/settings.h"

namespace {

// The day being counted. Everything here lives on the GUI thread.
struct AppDay {
    bool on = false;         // SETTING App was 1 at the period's start
    bool open = false;       // a day is being counted
    int32_t dayKey = 0;      // its NxtDayFt
    std::string heading;     // its block's heading
    int32_t openedAt = 0;    // the stamp the heading comes from (AVERAGE AppFt)
    std::vector<AppProgram> programs;
    // Seconds of a period whose start could not be stored yet: its day is
    // known once it is, and they go there then.
    std::vector<AppProgram> held;
    bool dirty = false;      // counted since the last write
    bool loaded = false;     // before is what app.txt holds ahead of today's block
    bool carryOn = false;    // app.txt's last block may be today's, begun by an earlier run
    std::string before;
    // The foreground process of the last tick, and its line (-1: none counted).
    uint32_t lastProcess = 0;
    bool lastKnown = false;
    int32_t current = -1;
    char currentName[kAppNameCap] = {};
    // With Idle on: the last minutes' seconds by line (-1: none counted), newest
    // last, so that a pause for time away takes back the seconds after the last input.
    std::vector<std::pair<int32_t, int32_t>> recent;
    int32_t recentSeconds = 0;
};
AppDay day;

AppDay& Day() {
    if (!AppState.AppTimeBegun) {  // a new process: nothing of an earlier one is kept
        day = AppDay{};
        AppState.AppTimeBegun = 1;
    }
    return day;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "h:mm:ss  name": the seconds and the name; false for any other line.
bool ParseProgramLine(const std::string& line, AppProgram* out) {
    size_t p = 0;
    int64_t hours = 0;
    while (p < line.size() && IsDigit(line[p]) && p < 7) hours = hours * 10 + (line[p++] - '0');
    if (p == 0 || p + 7 > line.size() || line[p] != ':') return false;
    const char* m = line.c_str() + p + 1;
    if (!IsDigit(m[0]) || !IsDigit(m[1]) || m[2] != ':' || !IsDigit(m[3]) || !IsDigit(m[4])) return false;
    const int minutes = (m[0] - '0') * 10 + (m[1] - '0'), seconds = (m[3] - '0') * 10 + (m[4] - '0');
    if (minutes > 59 || seconds > 59) return false;
    p += 6;
    if (line.compare(p, 2, "  ") != 0 || p + 2 >= line.size()) return false;
    const int64_t total = hours * 3600 + minutes * 60 + seconds;
    out->seconds = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    CleanProgramName(line.c_str() + p + 2, out->name, sizeof out->name);
    return true;
}

int32_t SaturatingSum(int32_t a, int32_t b) {
    const int64_t s = int64_t{a} + b;
    return static_cast<int32_t>(std::clamp<int64_t>(s, 0, INT32_MAX));
}

// The line of name in the table, made when it is new; past the bound, the shared line.
int32_t LineOf(AppDay& d, const char* name) {
    for (size_t i = 0; i < d.programs.size(); ++i)
        if (std::strcmp(d.programs[i].name, name) == 0) return static_cast<int32_t>(i);
    const char* own = d.programs.size() + 1 < kAppProgramsMost ? name : kAppOthers;
    if (own != name)
        for (size_t i = 0; i < d.programs.size(); ++i)
            if (std::strcmp(d.programs[i].name, own) == 0) return static_cast<int32_t>(i);
    AppProgram line{};
    CleanProgramName(own, line.name, sizeof line.name);
    d.programs.push_back(line);
    return static_cast<int32_t>(d.programs.size() - 1);
}

void AddSeconds(AppDay& d, const char* name, int32_t seconds) {
    const int32_t i = LineOf(d, name);
    d.programs[static_cast<size_t>(i)].seconds = SaturatingSum(d.programs[static_cast<size_t>(i)].seconds, seconds);
}

// The held seconds into the day now known.
void TakeHeld(AppDay& d) {
    if (d.held.empty()) return;
    for (const AppProgram& p : d.held) AddSeconds(d, p.name, p.seconds);
    d.held.clear();
    d.dirty = true;
    d.lastKnown = false;  // the foreground's line is found again
}

void ClearDay(AppDay& d) {
    d.programs.clear();
    d.dirty = false;
    d.current = -1;
    d.lastKnown = false;  // the foreground's line is found again, by the name kept
    d.recent.clear();
    d.recentSeconds = 0;
}

// The second just counted, kept for as long as a pause for time away may reach back.
void KeepRecent(AppDay& d) {
    if (!d.recent.empty() && d.recent.back().first == d.current) ++d.recent.back().second;
    else d.recent.emplace_back(d.current, 1);  // only when the line changes
    ++d.recentSeconds;
    const int32_t keep = AppState.AwaySeconds + 60;
    while (d.recentSeconds - d.recent.front().second >= keep) {
        d.recentSeconds -= d.recent.front().second;
        d.recent.erase(d.recent.begin());
    }
}

// app.txt's text ahead of today's block, read once for the day; a block of
// today's found at its end (an earlier run's) is counted on. A file that could
// not be read is not taken for an empty one: nothing is written until it is.
bool Load(AppDay& d) {
    if (d.loaded) return true;
    std::string text;
    const FileRead read = ReadWholeBytesPatiently(kAppFile, text);
    if (read == FileRead::Failed) return false;
    d.before = text;
    std::string before, heading;
    std::vector<AppProgram> programs;
    if (d.carryOn && SplitLastAppBlock(text, &before, &heading, &programs) && heading == d.heading) {
        d.before = before;
        for (const AppProgram& p : programs) AddSeconds(d, p.name, p.seconds);
    }
    d.carryOn = false;
    d.loaded = true;
    return true;
}

std::string Compose(const AppDay& d) {
    std::string text = d.before;
    if (d.programs.empty()) return text;
    // Blocks stand apart by one empty line.
    const auto endsWith = [&text](const char* tail) {
        const size_t n = std::strlen(tail);
        return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
    };
    if (!text.empty() && !endsWith("\n\r\n") && !endsWith("\n\n")) text += endsWith("\n") ? "\r\n" : "\r\n\r\n";
    return text + FormatAppBlock(d.heading, d.programs);
}

std::string HeadingOf(const SYSTEMTIME& t) {
    char heading[kValueTextCap] = {};
    FormatDateTime(t, DayAndWeekday, heading);
    return heading;
}

}  // namespace

void CleanProgramName(const char* raw, char* out, size_t cap) {
    if (cap == 0) return;
    const char* name = raw != nullptr ? raw : "";
    for (const char* p = name; *p; ++p) {
        if (OsIsDBCSLeadByte(static_cast<uint8_t>(*p)) && p[1] != '\0') {
            ++p;
            continue;
        }
        if (*p == '\\' || *p == '/') name = p + 1;
    }
    if (*name == '\0') name = kAppUnknown;
    size_t n = 0;
    for (const char* p = name; *p;) {
        const bool wide = OsIsDBCSLeadByte(static_cast<uint8_t>(*p)) && p[1] != '\0';
        const size_t width = wide ? 2 : 1;
        if (n + width > cap - 1) break;
        for (size_t k = 0; k < width; ++k, ++p) {
            const unsigned char b = static_cast<unsigned char>(*p);
            // A line break would end the line in the file: no name may hold one.
            out[n++] = !wide && (b < 0x20 || b == 0x7F) ? '?' : *p;
        }
    }
    out[n] = '\0';
}

std::string FormatAppBlock(const std::string& heading, const std::vector<AppProgram>& programs) {
    std::vector<const AppProgram*> order;
    order.reserve(programs.size());
    for (const AppProgram& p : programs)
        if (p.seconds > 0) order.push_back(&p);
    std::sort(order.begin(), order.end(), [](const AppProgram* a, const AppProgram* b) {
        if (a->seconds != b->seconds) return a->seconds > b->seconds;
        return std::strcmp(a->name, b->name) < 0;
    });
    std::string text = heading + "\r\n";
    for (const AppProgram* p : order) {
        char line[kAppNameCap + 32];
        const int32_t s = p->seconds;
        FormatInto(line, sizeof line, "%d:%02d:%02d  %s\r\n", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                   static_cast<int>(s % 60), p->name);
        text += line;
    }
    return text;
}

bool SplitLastAppBlock(const std::string& text, std::string* before, std::string* heading,
                       std::vector<AppProgram>* programs) {
    programs->clear();
    // Lines from the end back to the first that is not a program's.
    size_t end = text.size();
    std::vector<AppProgram> found;
    while (end > 0) {
        size_t lineEnd = end;
        while (lineEnd > 0 && (text[lineEnd - 1] == '\n' || text[lineEnd - 1] == '\r')) --lineEnd;
        if (lineEnd == 0) return false;
        size_t lineStart = text.rfind('\n', lineEnd - 1);
        lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        AppProgram p{};
        if (!ParseProgramLine(line, &p)) {
            *heading = line;
            *before = text.substr(0, lineStart);
            programs->assign(found.rbegin(), found.rend());
            return true;
        }
        if (found.size() < kAppProgramsMost * 2) found.push_back(p);
        end = lineStart;
    }
    return false;
}

void OpenAppDay(const SYSTEMTIME& now, bool newDay) {
    AppDay& d = Day();
    d.on = ReadSettingInt(SETTING, key::App, 0) == 1;
    if (!d.on) {
        // Turned off: nothing is counted, and memory goes back.
        d = AppDay{};
        return;
    }
    const int32_t next = ReadSettingInt(AVERAGE, key::NxtDayFt, 0);
    // This day is counted already: a resume, or a start tried again after its
    // commit failed, whose keys of the day went with it and are stored now.
    if (d.open && d.dayKey == next) {
        if (ReadSettingInt(AVERAGE, key::AppDay, 0) != next || ReadSettingInt(AVERAGE, key::AppFt, 0) != d.openedAt) {
            WriteSettingInt(AVERAGE, key::AppDay, next);
            WriteSettingInt(AVERAGE, key::AppFt, d.openedAt);
        }
        TakeHeld(d);
        return;
    }
    // What the last day counted goes in first, so that it lands in its month's archive.
    if (d.open && d.dirty) WriteAppFile();
    const std::string previous = d.open && d.loaded ? Compose(d) : std::string();
    const bool keep = d.open && d.loaded;
    ClearDay(d);
    d.open = true;
    d.dayKey = next;
    d.loaded = false;
    d.carryOn = false;
    if (!newDay && next != 0 && ReadSettingInt(AVERAGE, key::AppDay, 0) == next) {
        // Begun by an earlier run of this day: its heading, and its block in app.txt.
        SYSTEMTIME opened{};
        d.openedAt = ReadSettingInt(AVERAGE, key::AppFt, 0);
        FromSecondStamp(d.openedAt, &opened);
        d.heading = HeadingOf(opened);
        d.carryOn = true;
        TakeHeld(d);
        return;
    }
    d.heading = HeadingOf(now);
    d.openedAt = ToSecondStamp(now);
    WriteSettingInt(AVERAGE, key::AppDay, next);
    WriteSettingInt(AVERAGE, key::AppFt, d.openedAt);
    // Within one run the earlier days are known; a month's archive owed by this
    // start takes them away, and app.txt is read afresh before the next write.
    if (keep && !newDay) {
        d.before = previous;
        d.loaded = true;
    }
    TakeHeld(d);
}

void CountForegroundSecond() {
    AppDay& d = day;
    if (!d.on || !d.open || !AppState.AppTimeBegun) return;
    const uint32_t process = OsForegroundProcessId();
    if (!d.lastKnown || process != d.lastProcess) {
        if (process != d.lastProcess || d.currentName[0] == '\0') {
            // Only when the foreground process changes is its name asked.
            char raw[kAppNameCap * 4] = {};
            d.currentName[0] = '\0';
            if (process != 0) {
                if (!OsProcessFileName(process, raw, sizeof raw)) raw[0] = '\0';
                CleanProgramName(raw, d.currentName, sizeof d.currentName);
            }
        }
        d.lastProcess = process;
        d.lastKnown = true;
        d.current = d.currentName[0] != '\0' ? LineOf(d, d.currentName) : -1;
    }
    // Held seconds have no line of the day yet: none is taken back from it for them.
    if (AppState.AwaySeconds > 0 && !AppState.StartPending) KeepRecent(d);
    if (d.current < 0) return;
    if (AppState.StartPending) {
        // The period's day is not known until its start is stored.
        for (AppProgram& p : d.held)
            if (std::strcmp(p.name, d.currentName) == 0) {
                if (p.seconds < INT32_MAX) ++p.seconds;
                return;
            }
        if (d.held.size() >= kAppProgramsMost) return;
        AppProgram p{};
        std::memcpy(p.name, d.currentName, sizeof p.name);
        p.seconds = 1;
        d.held.push_back(p);
        return;
    }
    AppProgram& line = d.programs[static_cast<size_t>(d.current)];
    if (line.seconds < INT32_MAX) ++line.seconds;
    d.dirty = true;
}

void UncountAppSeconds(int32_t seconds) {
    AppDay& d = day;
    if (!d.on || !d.open || !AppState.AppTimeBegun) return;
    while (seconds > 0 && !d.recent.empty()) {
        auto& [line, counted] = d.recent.back();
        const int32_t taken = std::min(counted, seconds);
        if (line >= 0 && static_cast<size_t>(line) < d.programs.size()) {
            d.programs[static_cast<size_t>(line)].seconds = std::max(0, d.programs[static_cast<size_t>(line)].seconds - taken);
            d.dirty = true;
        }
        counted -= taken;
        seconds -= taken;
        if (counted == 0) d.recent.pop_back();
    }
    d.recent.clear();
    d.recentSeconds = 0;
}

void WriteAppFile() {
    AppDay& d = Day();
    if (!d.on || !d.open || !d.dirty) return;
    // app.txt still holds the old month until its archive takes it.
    if (AppArchiveWaiting()) return;
    if (!Load(d)) return;
    if (ReplaceFileSafely(kAppFile, Compose(d))) d.dirty = false;
}

std::vector<AppProgram> AppDayPrograms() { return Day().programs; }
