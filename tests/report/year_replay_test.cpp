// A year of use replayed in the simulator: every change of month archives the report and the log, and they agree.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "support/readable_text.h"
#include "support/desktop_fixture.h"

namespace {

int DaysIn(int year, int month) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

struct Month {
    int year, month;
};

std::string Name(const char* prefix, const Month& m) {
    char name[32];
    std::snprintf(name, sizeof name, "%s_%02d%02d.txt", prefix, m.year - 2000, m.month);
    return name;
}

class YearReplayTest : public DesktopTest {
protected:
    std::string script_;
    int periods_ = 0;

    // One period from the given start, lasting minutes, ended in one of four ways.
    void Period(int year, int month, int day, int hour, int minute, int minutes) {
        char line[64];
        std::snprintf(line, sizeof line, "clock %04d-%02d-%02d %02d:%02d:00\nstart -s\n", year, month, day, hour,
                      minute);
        script_ += line;
        const int seconds = minutes * 60;
        script_ += "run 60\noff " + std::to_string(seconds - 120) + "\nrun 60\n";
        switch (periods_++ % 4) {
            case 0:
            case 1: script_ += "endsession\n"; break;
            case 2: script_ += "answer yes\nmenu 1011\n"; break;
            default: script_ += "kill\n"; break;  // the next start completes the line from its checkpoint
        }
    }
};

// The figures of one month as its log's day summaries give them.
struct Summed {
    int days = 0, periods = 0;
    long long seconds = 0;
};

Summed SummariesOf(const std::string& log) {
    Summed sum;
    static const std::regex summary(R"((?:^|\n)(\d+) +/ +(\d+):(\d\d):(\d\d)(?=\r|$))");
    for (std::sregex_iterator it(log.begin(), log.end(), summary), end; it != end; ++it) {
        ++sum.days;
        sum.periods += std::stoi((*it)[1]);
        sum.seconds += std::stoll((*it)[2]) * 3600 + std::stoll((*it)[3]) * 60 + std::stoll((*it)[4]);
    }
    return sum;
}

std::string HourMin(long long seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%2lld:%02lld", seconds / 3600, seconds / 60 % 60);
    return text;
}

// The cells of a report line after its label: split at each "│".
std::vector<std::string> Cells(const std::string& report, const std::string& label) {
    std::vector<std::string> cells;
    const size_t at = report.find("\n" + label);
    if (at == std::string::npos) return cells;
    const std::string line = report.substr(at + 1, report.find('\r', at) - at - 1);
    const std::string bar = "│";
    size_t from = 0;
    for (size_t next; (next = line.find(bar, from)) != std::string::npos; from = next + bar.size())
        cells.push_back(line.substr(from, next - from));
    cells.push_back(line.substr(from));
    return cells;
}

std::string Trimmed(const std::string& text) {
    const size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    return a == std::string::npos ? "" : text.substr(a, b - a + 1);
}

TEST_F(YearReplayTest, EveryChangeOfMonthArchivesAReportThatAgreesWithItsLog) {
    WriteSettings({});
    std::vector<Month> used;
    for (int month = 1; month <= 12; ++month) {
        if (month == 8) continue;  // away all August: no use, no archive
        used.push_back({2024, month});
        const int last = DaysIn(2024, month);
        for (const int day : {3 + month % 3, 9, 14 + month % 2, 22, last - 1}) {
            Period(2024, month, day, 8, 10 + day, 35 + day * 7 % 90);
            if (day % 2 == 0) Period(2024, month, day, 13, 5, 50 + month * 5);
            if (day == 9) Period(2024, month, day, 20, 30, 95);
        }
        // The last evening of the month runs past midnight into the next month.
        Period(2024, month, last, 23, 30, 75);
    }
    Period(2025, 1, 2, 10, 0, 60);  // January 2nd: December is archived
    Period(2025, 1, 4, 10, 0, 30);  // and the next statistics day has a report again
    ASSERT_EQ(RunScript(script_), 0) << scriptErr_;

    EXPECT_FALSE(FileExists("avr_2408.txt"));
    EXPECT_FALSE(FileExists("log_2408.txt"));
    EXPECT_TRUE(FileExists("average.txt"));
    Summed total;
    for (const Month& m : used) {
        SCOPED_TRACE(Name("avr", m));
        ASSERT_TRUE(FileExists(Name("avr", m)));
        ASSERT_TRUE(FileExists(Name("log", m)));
        const std::string report = ReadFile(Name("avr", m));
        const Summed month = SummariesOf(ReadFile(Name("log", m)));
        total.days += month.days;
        total.periods += month.periods;
        total.seconds += month.seconds;
        ASSERT_GT(month.days, 0);

        // This month: the days, use and periods of the month's day summaries.
        const std::vector<std::string> days = Cells(report, "日数  │");
        const std::vector<std::string> use = Cells(report, "時間  │");
        const std::vector<std::string> periods = Cells(report, "回数  │");
        ASSERT_EQ(days.size(), 3u) << Readable(report);
        ASSERT_EQ(use.size(), 3u);
        ASSERT_EQ(periods.size(), 3u);
        EXPECT_EQ(std::stoi(days[2].substr(0, 6)), month.days);
        EXPECT_EQ(Trimmed(use[2].substr(0, 6)), Trimmed(HourMin(month.seconds)));
        EXPECT_EQ(std::stoi(periods[2]), month.periods);
        // All time: every month's summaries so far.
        EXPECT_EQ(std::stoi(days[1].substr(0, 10)), total.days);
        EXPECT_EQ(Trimmed(use[1].substr(0, 10)), Trimmed(HourMin(total.seconds)));
        EXPECT_EQ(std::stoi(periods[1].substr(0, 10)), total.periods);

        // The month line runs to the month's last second.
        char whole[64];
        const int from = m.month == 1 ? 4 : 1;  // the statistics began on January 4th
        std::snprintf(whole, sizeof whole, " 23:59:59 (%4d", DaysIn(m.year, m.month) - from + 1);
        EXPECT_NE(Cells(report, "今月  │").at(1).find(whole), std::string::npos) << Readable(report);
    }
    EXPECT_EQ(total.periods, periods_ - 2);  // the two January periods are in the open log
}

}  // namespace
