// A month of use replayed on the simulated desktop, its statistics checked against figures the test works out itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "support/desktop_fixture.h"

namespace {

// ---- the calendar, worked out here ----------------------------------------------------

struct Civil {
    int year, month, day, hour, minute, second;
    int weekday;  // 0 Sunday
};

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int MonthLength(int y, int m) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return lengths[m - 1] + (m == 2 && Leap(y) ? 1 : 0);
}

// Stamps count from Saturday 2005-01-01 00:00:00, 86,400 seconds a day.
Civil CivilOf(int64_t stamp) {
    int64_t days = stamp / 86400;
    const int64_t second = stamp % 86400;
    Civil c{2005, 1, 1, static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
            static_cast<int>(second % 60), static_cast<int>((days + 6) % 7)};
    while (days >= (Leap(c.year) ? 366 : 365)) days -= Leap(c.year++) ? 366 : 365;
    while (days >= MonthLength(c.year, c.month)) days -= MonthLength(c.year, c.month++);
    c.day = static_cast<int>(days) + 1;
    return c;
}

int WeekOfMonthOf(const Civil& c) {
    const int firstWeekday = ((c.weekday - (c.day - 1)) % 7 + 7) % 7;
    return (c.day + firstWeekday - 1) / 7 + 1;
}

// ---- the month's plan ------------------------------------------------------------------

enum class Ending { Session, Exit, Suspend, Kill, Running };

struct Planned {
    int64_t start;
    int64_t length;      // until the end the program records (for Kill: until the kill)
    Ending ending;
    int64_t asleep = 0;  // Suspend: seconds until the resume that starts the next period
    bool resumed = false;
};

int64_t May(int day, int hour, int minute) { return StampOf(2024, 5, day, hour, minute, 0); }

std::vector<Planned> MonthPlan() {
    std::vector<Planned> plan;
    auto add = [&plan](int64_t start, int64_t minutes, Ending ending) {
        plan.push_back({start, minutes * 60, ending});
    };
    // A suspend, the sleep, then the resumed period.
    auto suspended = [&plan](int64_t start, int64_t minutes, int64_t asleep, int64_t minutesAfter, Ending ending) {
        plan.push_back({start, minutes * 60, Ending::Suspend, asleep});
        plan.push_back({start + minutes * 60 + asleep, minutesAfter * 60, ending, 0, true});
    };
    for (int d = 1; d <= 31; ++d) {
        if (d == 20) add(May(20, 2, 10), 20, Ending::Session);  // the small hours: the day before at 4:00
        const int64_t morning = May(d, 7, 30) + (d * 17 % 90) * 60;
        if (d == 15) {
            plan.push_back({morning, 2250, Ending::Kill});  // cut off half a minute after a checkpoint
        } else {
            add(morning, 40 + d * 23 % 150, Ending::Session);
        }
        const int64_t afternoon = May(d, 13, 0) + (d * 11 % 60) * 60;
        const int64_t minutes = 30 + d * 7 % 60;
        if (d % 3 == 0) {
            suspended(afternoon, minutes, (15 + d % 4 * 10) * 60, 20 + d % 5 * 9, Ending::Exit);
        } else {
            add(afternoon, minutes, d % 2 == 0 ? Ending::Exit : Ending::Session);
        }
        if (d == 10) {
            suspended(May(10, 23, 20), 30, May(11, 6, 0) - May(10, 23, 50), 30, Ending::Session);  // asleep overnight
        } else if (d % 2 == 1 && d != 31) {
            add(May(d, 22, 40) + d % 4 * 5 * 60, 50 + d * 13 % 120, Ending::Session);  // often past midnight
        }
    }
    add(May(31, 20, 0), 0, Ending::Running);  // a start on the last day, still running at the end
    return plan;
}

// The end of a period as the statistics take it: the recorded end, or for a
// killed period its last checkpoint (one every 60 counted seconds, the first
// 59 seconds after the start).
int64_t RecordedEnd(const Planned& p) {
    if (p.ending != Ending::Kill) return p.start + p.length;
    return p.start + (p.length + 1) / 60 * 60 - 1;
}

// ---- what the statistics should hold --------------------------------------------------

// A maximum or minimum with its date, under the rules of the settings file:
// an absent maximum reads 0, an absent minimum -1 (and -1 is always replaced).
struct Extreme {
    std::optional<int64_t> top, topDate, bottom, bottomDate;
    void Add(int64_t value, int64_t date) {
        if (value >= top.value_or(0)) top = value, topDate = date;
        if (value <= bottom.value_or(-1) || bottom.value_or(-1) == -1) bottom = value, bottomDate = date;
    }
};

struct Expected {
    int64_t day = 0, use = 0, frq = 0, fst = 0, lst = 0, todayUse = 0, todayFrq = 0;
    std::map<std::string, Extreme> extremes;  // by base: Use, Frq, Fst, Lst, One, Spn
    std::map<std::string, int64_t> buckets;
    std::vector<std::string> summaries;       // the log's day summary lines
};

int64_t DayTime(int64_t stamp, int dayStartMinutes) {
    const int64_t seconds = stamp % 86400;
    return seconds < dayStartMinutes * 60 ? seconds + 86400 : seconds;
}

std::string SummaryLine(int64_t periods, int64_t seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%-2lld / %2lld:%02lld:%02lld", static_cast<long long>(periods),
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

Expected Work(const std::vector<Planned>& plan, int dayStartMinutes) {
    Expected e;
    struct Day {
        int64_t use = 0, periods = 0, lastStart = 0, lastEnd = 0;
    };
    std::vector<Day> days;
    int64_t dayIndex = -1;
    for (size_t i = 0; i < plan.size(); ++i) {
        const Planned& p = plan[i];
        // A statistics day runs from the day start of one date to that of the next.
        const int64_t index = (p.start - dayStartMinutes * 60) / 86400;
        if (index != dayIndex) {
            days.push_back({});
            dayIndex = index;
            e.fst += DayTime(p.start, dayStartMinutes);
            e.extremes["Fst"].Add(DayTime(p.start, dayStartMinutes), p.start);
        }
        if (i > 0) e.extremes["Spn"].Add(p.start - RecordedEnd(plan[i - 1]), p.start);
        Day& day = days.back();
        ++day.periods;
        if (p.ending == Ending::Running) break;
        const int64_t end = RecordedEnd(p), length = end - p.start;
        day.use += length;
        day.lastStart = p.start;
        day.lastEnd = end;
        e.extremes["One"].Add(length, end);
        const Civil c = CivilOf(p.start);
        e.buckets["m" + std::to_string(c.month)] += length;
        e.buckets["s" + std::to_string(WeekOfMonthOf(c))] += length;
        e.buckets["y" + std::to_string(c.weekday)] += length;
        e.buckets["d" + std::to_string(c.day)] += length;
        for (int64_t t = p.start; t < end; t = (t / 3600 + 1) * 3600) {
            const int64_t hourEnd = (t / 3600 + 1) * 3600;
            e.buckets["j" + std::to_string(t % 86400 / 3600)] += (hourEnd < end ? hourEnd : end) - t;
        }
    }
    e.day = static_cast<int64_t>(days.size());
    for (size_t i = 0; i + 1 < days.size(); ++i) {  // the closed days
        const Day& d = days[i];
        e.use += d.use;
        e.frq += d.periods;
        e.lst += DayTime(d.lastEnd, dayStartMinutes);
        e.extremes["Use"].Add(d.use, d.lastEnd);
        e.extremes["Frq"].Add(d.periods, d.lastStart);
        e.extremes["Lst"].Add(DayTime(d.lastEnd, dayStartMinutes), d.lastEnd);
        e.summaries.push_back(SummaryLine(d.periods, d.use));
    }
    e.todayUse = days.back().use;
    e.todayFrq = days.back().periods;
    return e;
}

// ---- the replay ----------------------------------------------------------------------

class MonthReplayTest : public DesktopTest, public ::testing::WithParamInterface<int> {
protected:
    static void SetClockTo(int64_t stamp) {
        const Civil c = CivilOf(stamp);
        HostSetClock(c.year, c.month, c.day, c.hour, c.minute, c.second);
    }
    // Long stretches pass as a jump of the clock while the program runs; it
    // notices at its next checkpoint, and the end takes the clock's time.
    static void Run(int64_t seconds) {
        if (seconds <= 120) return HostRunSeconds(seconds);
        HostRunSeconds(60);
        HostOffSeconds(seconds - 120);
        HostRunSeconds(60);
    }
    void Replay(const std::vector<Planned>& plan) {
        for (const Planned& p : plan) {
            if (p.resumed) {
                HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
            } else {
                SetClockTo(p.start);
                ASSERT_TRUE(HostStartProgram("-s"));
            }
            const SYSTEMTIME now = HostClock();
            ASSERT_EQ(StampOf(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond), p.start);
            switch (p.ending) {
            case Ending::Running:
                return;
            case Ending::Kill:
                HostRunSeconds(p.length);
                HostKillProgram();
                break;
            case Ending::Session:
                Run(p.length);
                HostSendToMain(WM_ENDSESSION, 1, 0);
                break;
            case Ending::Exit:
                Run(p.length);
                HostQueueAnswer(IDYES);
                HostSendToMain(WM_COMMAND, 1011, 0);
                break;
            case Ending::Suspend:
                Run(p.length);
                HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
                HostOffSeconds(p.asleep);
                continue;  // the program waits, paused
            }
            ASSERT_FALSE(HostProgramRunning());
        }
    }
    int64_t Avg(const std::string& key) const { return IniInt("AVERAGE", key); }
    std::optional<int64_t> AvgIf(const std::string& key) const {
        const auto v = IniValue("AVERAGE", key);
        return v ? std::optional<int64_t>(std::stoll(*v)) : std::nullopt;
    }
};

TEST_P(MonthReplayTest, StatisticsMatchTheFiguresWorkedOutIndependently) {
    const int dayStart = GetParam();
    const std::vector<Planned> plan = MonthPlan();
    for (size_t i = 1; i < plan.size(); ++i) ASSERT_GT(plan[i].start, plan[i - 1].start + plan[i - 1].length);
    WriteSettings({"EndStn=1", "DatTim=" + std::to_string(dayStart)});

    Replay(plan);
    ASSERT_TRUE(HostProgramRunning());
    const Expected e = Work(plan, dayStart);

    EXPECT_EQ(Avg("Day"), e.day);
    EXPECT_EQ(Avg("Use"), e.use);
    EXPECT_EQ(Avg("Frq"), e.frq);
    EXPECT_EQ(Avg("Fst"), e.fst);
    EXPECT_EQ(Avg("Lst"), e.lst);
    EXPECT_EQ(Avg("TdyUse"), e.todayUse);
    EXPECT_EQ(Avg("TdyFrq"), e.todayFrq);
    EXPECT_EQ(Avg("SttFt"), plan.back().start);
    EXPECT_EQ(Avg("Start"), plan.front().start);
    EXPECT_EQ(Avg("NxtDayFt"), May(31, 0, 0) + 86400 + dayStart * 60);

    // One month only: the month's extremes are the overall ones.
    for (const auto& [base, x] : e.extremes) {
        for (const char* month : {"", "M"}) {
            SCOPED_TRACE(base + month);
            EXPECT_EQ(AvgIf(base + month + "B"), x.top);
            EXPECT_EQ(AvgIf(base + month + "BD"), x.topDate);
            EXPECT_EQ(AvgIf(base + month + "S"), x.bottom);
            EXPECT_EQ(AvgIf(base + month + "SD"), x.bottomDate);
        }
    }
    EXPECT_EQ(e.extremes.size(), 6u);

    // Every bucket as worked out, none more; each family sums to all use so far.
    struct Family {
        const char* prefix;
        int first, last;
    };
    for (const Family& f : {Family{"m", 1, 12}, Family{"s", 1, 6}, Family{"y", 0, 6}, Family{"d", 1, 31},
                            Family{"j", 0, 23}}) {
        int64_t sum = 0;
        for (int i = f.first; i <= f.last; ++i) {
            const std::string name = f.prefix + std::to_string(i);
            const auto found = e.buckets.find(name);
            const std::optional<int64_t> expected =
                found == e.buckets.end() ? std::nullopt : std::optional<int64_t>(found->second);
            if (f.prefix[0] == 'j' && !expected) {
                // The split writes the end's hour even when none of it was used.
                const std::optional<int64_t> value = AvgIf(name);
                EXPECT_TRUE(!value || *value == 0) << name;
            } else {
                EXPECT_EQ(AvgIf(name), expected) << name;
            }
            sum += AvgIf(name).value_or(0);
        }
        EXPECT_EQ(sum, e.use + e.todayUse) << f.prefix;
    }

    // The log closed every finished day with its summary.
    std::vector<std::string> summaries;
    std::istringstream log(ReadFile("log.txt"));
    const std::regex summary("^[0-9]+ +/ +-?[0-9]+:[0-9]{2}:[0-9]{2}$");
    for (std::string line; std::getline(log, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (std::regex_match(line, summary)) summaries.push_back(line);
    }
    EXPECT_EQ(summaries, e.summaries);
    EXPECT_EQ(summaries.size(), static_cast<size_t>(e.day - 1));
}

INSTANTIATE_TEST_SUITE_P(DayStarts, MonthReplayTest, ::testing::Values(0, 240),
                         [](const auto& info) { return "DatTim" + std::to_string(info.param); });

}  // namespace
