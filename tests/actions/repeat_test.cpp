// Lines of every N minutes of the period: the list they give, the days they keep, the kinds refused, and the program and the simulator acting on them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/preview.h"
#include "schedule/schedule.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "support/desktop_fixture.h"

namespace {

// The section as the settings read hands it over: each line ends in a zero byte.
std::string Section(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + std::string(1, '\0');
    return s;
}

std::string List(const std::vector<std::string>& lines, const SYSTEMTIME& now, int32_t elapsed = 0) {
    const std::string s = Section(lines);
    return BuildScheduleList(s.data(), s.size(), now, PeriodCounters{elapsed, 0, 1});
}

SYSTEMTIME At(int year, int month, int day, int hour, int minute) {
    HostSetClock(year, month, day, hour, minute, 0);
    return HostClock();
}

// The due seconds of a list, in list order.
std::vector<int> Keys(const std::string& list) {
    std::vector<int> keys;
    for (size_t at = 1; at < list.size();) {
        keys.push_back(static_cast<int>(std::strtol(list.c_str() + at, nullptr, 10)));
        const size_t nl = list.find('\n', at);
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    return keys;
}

TEST(RepeatListTest, EveryMinuteIsDueAtEachMinuteUpToTheTenDaysTheScheduleKnows) {
    const std::string list = List({"3\t1\t\t0\ttea"}, At(2024, 5, 3, 9, 30));
    EXPECT_EQ(list.substr(0, 25), "\n60\t0\ttea\n120\t0\ttea\n180\t0");
    const std::vector<int> keys = Keys(list);
    ASSERT_EQ(keys.size(), 14'399u);  // 864,000 seconds is never reached
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(keys[i], static_cast<int>(i + 1) * 60) << i;
}

TEST(RepeatListTest, APeriodAlreadyRunningListsOnlyTheMultiplesAhead) {
    const std::vector<int> keys = Keys(List({"3\t10\t\t0\tx"}, At(2024, 5, 3, 9, 30), 1200));
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), 1800);
    EXPECT_EQ(keys[1], 2400);
}

// Hourly on Saturdays, from Friday 22:30: not at 23:30 on Friday, every hour of
// Saturday from 00:30 to 23:30, not from Sunday to Friday, and again on the
// next Saturday, which the ten days reach.
TEST(RepeatListTest, TheDayListIsTestedOnTheDayEachRepeatFallsOn) {
    std::vector<int> want;
    for (int h = 2; h <= 25; ++h) want.push_back(h * 3600);
    for (int h = 2 + 7 * 24; h <= 25 + 7 * 24; ++h) want.push_back(h * 3600);
    EXPECT_EQ(Keys(List({"3\t60\t土\t0\tx"}, At(2024, 5, 3, 22, 30))), want);
    // Days of the month: the 4th only, once in ten days.
    want.resize(24);
    EXPECT_EQ(Keys(List({"3\t60\t4\t0\tx"}, At(2024, 5, 3, 22, 30))), want);
    // The 5th: from 00:30 on Sunday, 26 hours on.
    EXPECT_EQ(Keys(List({"3\t60\t5\t0\tx"}, At(2024, 5, 3, 22, 30))).front(), 26 * 3600);
}

TEST(RepeatListTest, LimitsPowerActionsAndNoIntervalAreSkippedAndTheLinesAfterThemRead) {
    const SYSTEMTIME now = At(2024, 5, 3, 9, 30);
    for (const char* line : {"3\t5\t\t6\t", "3\t5\t\t7\t", "3\t5\t\t8\t5", "3\t5\t\t9\t", "3\t5\t\t10\t", "3\t5\t\t10\t60",
                             "3\t0\t\t0\tnever", "3\t-5\t\t0\tnever"}) {
        SCOPED_TRACE(Readable(line));
        EXPECT_EQ(List({line, "0\t2\t\t0\tkept"}, now), "\n120\t0\tkept\n");
    }
}

// What a program that knows timings 0 to 2 only does with a line of timing 3
// is what this one does with a timing it does not know: the line is dropped
// and every line after it is read as before.
TEST(RepeatListTest, AnUnknownTimingIsSkippedWithoutTouchingTheOtherLines) {
    const SYSTEMTIME now = At(2024, 5, 3, 9, 30);
    for (const char* line : {"4\t5\t\t0\tlater", "9\t0\t\t0\tlater", "-1\t1\t\t0\tlater", "4\t5\t\t10\t"}) {
        SCOPED_TRACE(Readable(line));
        EXPECT_EQ(List({"0\t1\t\t0\tfirst", line, "0\t2\t\t0\tkept"}, now), "\n60\t0\tfirst\n120\t0\tkept\n");
    }
}

// In a tie the line higher in the section acts, as for any two lines.
TEST(RepeatListTest, ATieGoesToTheLineHigherInTheSection) {
    const SYSTEMTIME now = At(2024, 5, 3, 9, 30);
    const std::string s = Section({"3\t5\t\t0\tevery five", "0\t10\t\t0\tat ten"});
    const std::vector<PreviewItem> items = PreviewSchedule(s.data(), s.size(), now, true, 0, 1);
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[1].param, "every five");
    EXPECT_EQ(items[1].when.wMinute, 39);
    for (const PreviewItem& i : items) EXPECT_NE(i.param, "at ten");
}

// A line of every minute would fill the week's preview with ten thousand rows:
// it stops at a thousand, each a minute after the one before.
TEST(RepeatListTest, ThePreviewOfEveryMinuteStopsAtAThousandRows) {
    HostSetClock(2024, 5, 3, 9, 0, 0);
    const std::string s = Section({"3\t1\t\t0\tx"});
    const std::vector<PreviewItem> items = PreviewSchedule(s.data(), s.size(), HostClock(), true, 0, 7);
    ASSERT_EQ(items.size(), 1000u);
    EXPECT_EQ(items.front().when.wMinute, 0);
    EXPECT_EQ(items.front().when.wSecond, 59);
    // The 1000th: 16 hours and 40 minutes in, at 01:39:59 of the next day.
    EXPECT_EQ(items.back().when.wDay, 4);
    EXPECT_EQ(items.back().when.wHour, 1);
    EXPECT_EQ(items.back().when.wMinute, 39);
}

class RepeatRunTest : public DesktopTest {
protected:
    std::vector<std::string> Said() const {
        std::vector<std::string> said;
        for (const HostEffect& e : MessageBoxes()) {
            if (e.fields[0] != "メッセージ") continue;
            char t[32];
            std::snprintf(t, sizeof t, "%02d:%02d:%02d", e.when.wHour, e.when.wMinute, e.when.wSecond);
            said.push_back(std::string(t) + " " + e.fields[1]);
        }
        return said;
    }
};

TEST_F(RepeatRunTest, EveryMinuteTheProgramShowsTheMessage) {
    WriteSettings({"[SETTING]", "Ver=30600", "[ACTION]", "3\t1\t\t0\tstretch"});
    HostSetClock(2024, 5, 3, 9, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(3 * 60 + 30);
    EXPECT_EQ(Said(), (std::vector<std::string>{"09:00:59 stretch", "09:01:59 stretch", "09:02:59 stretch"}));
}

// From Friday 23:57 with a line for Saturdays: nothing on Friday, then each
// minute after midnight.
TEST_F(RepeatRunTest, ThePeriodCarriesOnAcrossMidnightAndTheNewDaysListDecides) {
    WriteSettings({"[SETTING]", "Ver=30600", "[ACTION]", "3\t1\t土\t0\tsat"});
    HostSetClock(2024, 5, 3, 23, 57, 30);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(5 * 60);
    EXPECT_EQ(Said(), (std::vector<std::string>{"00:00:29 sat", "00:01:29 sat", "00:02:29 sat"}));
}

// A clock set begins a new period: its minutes count from there.
TEST_F(RepeatRunTest, AClockSetCountsTheMinutesAfreshInTheNewPeriod) {
    WriteSettings({"[SETTING]", "Ver=30600", "[ACTION]", "3\t2\t\t0\ttwo"});
    HostSetClock(2024, 5, 3, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(3 * 60);  // one at 2 minutes
    HostSetClock(2024, 5, 3, 12, 0, 0);
    HostRunSeconds(5 * 60);  // at 2 and 4 minutes of the new period, none at the old 4 or 6
    EXPECT_EQ(Said(), (std::vector<std::string>{"10:01:59 two", "12:02:00 two", "12:04:00 two"}));
}

TEST_F(RepeatRunTest, ThePreviewSaysWhatTheProgramDoesAndInWords) {
    const std::vector<std::string> lines = {"3\t1\t\t0\tstretch", "3\t2\t\t0\tdrink"};
    std::vector<std::string> ini = {"[SETTING]", "Ver=30600", "[ACTION]"};
    ini.insert(ini.end(), lines.begin(), lines.end());
    WriteSettings(ini);
    HostSetClock(2024, 5, 3, 9, 0, 0);
    const std::string s = Section(lines);
    std::vector<std::string> said;
    for (const PreviewItem& i : PreviewSchedule(s.data(), s.size(), HostClock(), true, 0, 1)) {
        char t[32];
        std::snprintf(t, sizeof t, "%02d:%02d:%02d", i.when.wHour, i.when.wMinute, i.when.wSecond);
        said.push_back(std::string(t) + " " + i.param);
        if (said.size() == 4) break;
    }
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(4 * 60 + 30);
    // At 2 and 4 minutes the line above takes the second: the other never acts.
    EXPECT_EQ(said, (std::vector<std::string>{"09:00:59 stretch", "09:01:59 stretch", "09:02:59 stretch", "09:03:59 stretch"}));
    EXPECT_EQ(Said(), said);
    EXPECT_EQ(DescribeTiming(EveryMinutes, 90, Message, ""), "使用開始から 1:30 ごと");
}

TEST_F(RepeatRunTest, TheSimulatorReplaysARepeatingLine) {
    WriteSettings({"[SETTING]", "Ver=30600", "[ACTION]", "3\t1\t\t0\tsim", "3\t1\t\t6\t"});
    ASSERT_EQ(RunScript("clock 2024-05-03 09:00:00\nstart -s\nrun 0:02:30\n"), 0) << scriptErr_;
    EXPECT_EQ(Said(), (std::vector<std::string>{"09:00:59 sim", "09:01:59 sim"}));
    EXPECT_EQ(scriptOut_.find("power"), std::string::npos) << scriptOut_;
}

}  // namespace
