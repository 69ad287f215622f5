// What the program will make of the ACTION lines as the page shows them: where its reading stops, and which lines never act because another takes their second.
#include "editor/reading.h"

#include <cstdio>
#include <numeric>

#include "schedule/action_line.h"
#include "schedule/schedule.h"
#include "editor/words.h"

namespace {

// The fields of a line, split at every tab.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        f.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return f;
        start = tab + 1;
    }
}

// Five fields and then only empty ones: the reader takes the five and then
// meets an empty first field, where it stops.
bool HasStrayTab(const std::string& line) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() <= 5 || f[0].empty()) return false;
    for (size_t i = 5; i < f.size(); ++i)
        if (!f[i].empty()) return false;
    return true;
}

// The dates a line's days allow, as far as two lines can share one.
struct Days {
    bool every = false;
    bool weekdays = false;    // else days of the month
    unsigned set = 0;         // weekdays bit 0 Sunday; days of the month bit d
};

Days DaysOf(const std::string& list) {
    Days d;
    const DayChoice c = ParseDays(list);
    if (c.mode == DayChoice::Every) {
        d.every = true;
    } else if (c.mode == DayChoice::Weekdays) {
        d.weekdays = true;
        d.set = c.weekdays;
    } else {
        // ",1,15," holds ",15,": a day is in the list when its own ",N," is.
        const std::string padded = "," + list + ",";
        for (int day = 1; day <= 31; ++day)
            if (padded.find("," + std::to_string(day) + ",") != std::string::npos) d.set |= 1u << day;
    }
    return d;
}

// Whether some date is allowed by both: a weekday and a day of the month
// meet on some date whenever each allows any.
bool ShareADay(const Days& a, const Days& b) {
    if (a.every || b.every) return (a.every || a.set != 0) && (b.every || b.set != 0);
    if (a.weekdays == b.weekdays) return (a.set & b.set) != 0;
    return a.set != 0 && b.set != 0;
}

bool SameDays(const Days& a, const Days& b) {
    return a.every == b.every && (a.every || (a.weekdays == b.weekdays && a.set == b.set));
}

struct Read {
    bool ok = false;
    ActionLine line;
    Days days;
};

// A line the program lists at all, and when: startup is the slot of a
// period's first tick, which the last such line takes.
bool Listed(const ActionLine& a) {
    if (a.timing == EveryMinutes) return RepeatsAllowed(a.kind) && a.minutes >= 1 && a.minutes <= kMostLineMinutes;
    return a.timing >= PeriodElapsed && a.timing <= TimeOfDay;
}

bool Startup(const ActionLine& a) {
    return a.kind != Restriction && a.minutes == 0 && (a.timing == PeriodElapsed || a.timing == DayTotal);
}

std::string Row(size_t i) { return std::to_string(i + 1) + " 行目"; }

std::string Prefix(const Read& a, const Read& b) {
    return SameDays(a.days, b.days) ? std::string() : std::string("両方の日に当たる日は、");
}

}  // namespace

std::string LineAsShown(const std::string& line) {
    if (!HasStrayTab(line)) return line;
    size_t at = 0;
    for (int tabs = 0; tabs < 5; ++tabs) at = line.find('\t', at) + 1;
    return line.substr(0, at - 1);
}

std::vector<std::string> LinesAsShown(const std::vector<std::string>& lines) {
    std::vector<std::string> shown = lines;
    for (size_t i = 0; i + 1 < shown.size(); ++i) shown[i] = LineAsShown(shown[i]);
    return shown;
}

std::vector<std::string> ReadingWarnings(const std::vector<std::string>& lines) {
    std::vector<std::string> warn(lines.size());
    // Where the reading stops now: after the first line with a stray tab.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!HasStrayTab(lines[i])) continue;
        const size_t lost = lines.size() - i - 1;
        if (lost == 0) break;  // nothing below it to lose
        warn[i] = "行末に余分なタブがあるので、プログラムはこの行で読むのをやめ、下の " + std::to_string(lost) +
                  " 行は動きませんぜ。保存すると直しやす。";
        for (size_t j = i + 1; j < lines.size(); ++j)
            warn[j] = Row(i) + "の行末のタブのせいで、この行はプログラムに読まれませんぜ。保存すると直しやす。";
        break;
    }

    // The lines as saved: which of them lose their second to another.
    std::vector<Read> read(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        Read& r = read[i];
        const bool parsed = ParseActionLine(LineAsShown(lines[i]), &r.line);
        r.ok = parsed && Listed(r.line);
        if (r.ok) r.days = DaysOf(r.line.days);
        if (parsed && r.line.timing == EveryMinutes && !RepeatsAllowed(r.line.kind) && warn[i].empty())
            warn[i] = "使用制限と電源の動作はくり返せないので、プログラムはこの行を飛ばしますぜ。";
    }
    const auto add = [&warn](size_t i, const std::string& text) {
        if (!warn[i].empty()) warn[i] += "\r\n";
        warn[i] += text;
    };
    for (size_t j = 0; j < lines.size(); ++j) {
        const Read& b = read[j];
        if (!b.ok) continue;
        const ActionLine& y = b.line;
        // Of the lines of a period's first tick the last one acts; a day total
        // of 0 minutes is one of them only in the day's first period.
        if (Startup(y)) {
            for (size_t k = j + 1; k < lines.size(); ++k) {
                const Read& c = read[k];
                if (!c.ok || !Startup(c.line) || !ShareADay(b.days, c.days)) continue;
                const bool firstOnly = y.timing == PeriodElapsed && c.line.timing == DayTotal;
                add(j, Prefix(b, c) + (firstOnly ? "1日の最初の使用では、下の " : "使用開始には下の ") + Row(k) +
                           "だけが動き、この行は動きませんぜ。");
                break;
            }
            continue;
        }
        // Of the lines due at one second the highest acts; a repeat's minute
        // taken is told once, by the highest line that takes it.
        std::vector<int64_t> told;
        const auto once = [&told](int64_t minutes) {
            for (int64_t t : told)
                if (t == minutes) return false;
            told.push_back(minutes);
            return true;
        };
        for (size_t i = 0; i < j; ++i) {
            const Read& a = read[i];
            if (!a.ok || Startup(a.line) || !ShareADay(a.days, b.days)) continue;
            const ActionLine& x = a.line;
            const std::string whole = Prefix(a, b) + Row(i) + "と同じ秒に当たるので、上の " + Row(i) +
                                      "だけが動き、この行は動きませんぜ。";
            if (x.timing != EveryMinutes && y.timing != EveryMinutes) {
                if (x.timing == y.timing && x.minutes == y.minutes) {
                    add(j, whole);
                    break;
                }
                continue;
            }
            if (x.timing == EveryMinutes && y.timing == EveryMinutes) {
                const int64_t both = std::lcm(int64_t{x.minutes}, int64_t{y.minutes});
                if (both > kMostLineMinutes || !once(both)) continue;
                if (both == y.minutes) {
                    add(j, whole);
                    break;
                }
                char text[200];
                std::snprintf(text, sizeof text, "%d 分ごとの回は上の %sと同じ秒なので動きませんぜ。",
                              static_cast<int>(both), Row(i).c_str());
                add(j, Prefix(a, b) + text);
                continue;
            }
            // A repeat and a line of the period's minutes.
            if (x.timing == EveryMinutes && y.timing == PeriodElapsed && y.minutes % x.minutes == 0) {
                add(j, whole);
                break;
            }
            if (x.timing == PeriodElapsed && y.timing == EveryMinutes && x.minutes % y.minutes == 0 && once(x.minutes)) {
                char text[200];
                std::snprintf(text, sizeof text, "%s の回は上の %sと同じ秒なので動きませんぜ。",
                              MinutesText(x.minutes).c_str(), Row(i).c_str());
                add(j, Prefix(a, b) + text);
            }
        }
    }
    return warn;
}
