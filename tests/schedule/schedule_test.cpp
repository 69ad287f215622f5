// The schedule: ACTION lines read through the section read into the period's list, the day tests, the plan and the take.
#include "schedule/schedule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "settings/settings.h"
#include "support/desktop_fixture.h"

namespace {

// LoadActions called directly in the program folder, at a period start.
class ScheduleTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        WorkInProgramFolder();
        AppState.PeriodNumber = 1;
    }
    void TearDown() override {
        FreeScheduleList();
        DesktopTest::TearDown();
    }
    // The ACTION section of these lines, read by the program's own section read.
    std::string ListOf(const std::vector<std::string>& lines) {
        std::vector<std::string> ini = {"[SETTING]", "Ver=30600", "[ACTION]"};
        ini.insert(ini.end(), lines.begin(), lines.end());
        WriteSettings(ini);
        FreeScheduleList();
        LoadActions();
        return ScheduleListText();
    }
};

struct LoadCase {
    const char* name;
    std::vector<std::string> lines;
    int elapsed, todayUsed, period;
    const char* list;  // "" for no list at all
};

class LoadTest : public ScheduleTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, BuildsTheList) {
    const LoadCase& c = GetParam();
    HostSetClock(2024, 5, 3, 9, 30, 0);  // a Friday
    AppState.ElapsedSeconds = c.elapsed;
    AppState.TodayUsedSeconds = c.todayUsed;
    AppState.PeriodNumber = c.period;
    EXPECT_EQ(Readable(ListOf(c.lines)), Readable(c.list));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LoadTest,
    ::testing::Values(
        LoadCase{"AMessageAtTheStart", {"0\t0\t\t0\thi"}, 0, 0, 1, "\n1\t0\thi\n"},
        // Handed over unchanged: the trailing tab of an empty parameter, '=' and Japanese text in it.
        LoadCase{"AnEmptyParameterEndsInATab", {"0\t5\t\t12\t"}, 0, 0, 1, "\n300\t12\t\n"},
        LoadCase{"EqualsSignsAndJapaneseText", {"0\t10\t\t0\tkey=value だぜ=2"}, 0, 0, 1, "\n600\t0\tkey=value だぜ=2\n"},
        LoadCase{"TheLastZeroMinuteEntryWins", {"0\t0\t\t0\thi", "0\t0\t\t15\t"}, 0, 0, 1, "\n1\t15\t\n"},
        LoadCase{"DayTotalZeroInTheFirstPeriod", {"1\t0\t\t0\tmorning"}, 0, 0, 1, "\n1\t0\tmorning\n"},
        LoadCase{"DayTotalZeroInALaterPeriod", {"1\t0\t\t0\tmorning"}, 0, 600, 2, ""},
        LoadCase{"DayTotalCountsTodaysUse", {"1\t120\t\t0\tdone"}, 0, 3000, 2, "\n4200\t0\tdone\n"},
        LoadCase{"DayTotalPassedIsDropped", {"1\t10\t\t0\tdone"}, 0, 3000, 2, ""},
        // 08:00 read at 09:30: tomorrow's, 22.5 hours ahead, if tomorrow (Saturday) matches.
        LoadCase{"TimeOfDayPassedIsTomorrows", {"2\t480\t土\t0\tup"}, 0, 0, 1, "\n81000\t0\tup\n"},
        LoadCase{"TimeOfDayTomorrowNotMatching", {"2\t480\t金\t0\tup"}, 0, 0, 1, ""},
        LoadCase{"TimeOfDayLaterToday", {"2\t600\t金\t0\tten"}, 0, 0, 1, "\n1800\t0\tten\n"},
        LoadCase{"TenDaysAheadStaysInTheList", {"0\t14400\t\t0\tlate"}, 0, 0, 1, "\n864000\t0\tlate\n"},
        LoadCase{"AnUnknownKindIsCarried", {"0\t1\t\t42\tx"}, 0, 0, 1, "\n60\t42\tx\n"},
        LoadCase{"AnUnknownTimingIsDropped", {"7\t1\t\t0\tx"}, 0, 0, 1, ""},
        // A restriction in force takes the slot and keeps it against later zero-minute lines.
        LoadCase{"ARestrictionInForceKeepsTheSlot", {"1\t60\t\t10\t", "0\t0\t\t0\thi"}, 0, 4000, 2, "\n1\t10\t1\t60\n"},
        LoadCase{"ARestrictionAheadIsTimed", {"0\t90\t\t10\t"}, 0, 0, 1, "\n5400\t10\t0\t90\n"},
        // A limit reached exactly as the period begins acts at the first tick.
        LoadCase{"AZeroMinuteLimitActsAtOnce", {"0\t0\t\t10\t"}, 0, 0, 1, "\n1\t10\t0\t0\n"},
        LoadCase{"ADayLimitJustReachedActsAtOnce", {"1\t60\t\t10\t"}, 0, 3600, 2, "\n1\t10\t1\t60\n"},
        // 22:00 for 240 minutes, read at 09:30: not in force, tomorrow's window.
        LoadCase{"AWindowLaterIsTimed", {"2\t1320\t\t10\t240"}, 0, 0, 1, "\n45000\t10\t2\t1320\t120\n"},
        // A damaged timing must not power the PC off.
        LoadCase{"ARestrictionWithAnUnknownTimingIsDropped", {"3\t0\t\t10\t"}, 0, 0, 1, ""},
        // Five fields make an entry whatever line they came from: a short line shifts the rest.
        LoadCase{"AShortLineShiftsTheNext", {"0\t1\t\t0", "0\t2\t\t0\tx"}, 0, 0, 1, "\n60\t0\t0\n"},
        LoadCase{"ALineBeginningWithATabEndsTheReading", {"0\t1\t\t0\ta", "\t0\t\t0\tb", "0\t3\t\t0\tc"}, 0, 0, 1,
                 "\n60\t0\ta\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleTest, ARestrictionWindowPastMidnightIsInForceOnBothSides) {
    for (int hour : {23, 1}) {
        SCOPED_TRACE(hour);
        HostSetClock(2024, 5, 3, hour, 30, 0);
        EXPECT_EQ(ListOf({"2\t1320\t\t10\t240"}), "\n1\t10\t2\t1320\t120\n");
    }
    HostSetClock(2024, 5, 3, 2, 30, 0);  // after the window: tomorrow's 22:00
    EXPECT_EQ(ListOf({"2\t1320\t\t10\t240"}), "\n70200\t10\t2\t1320\t120\n");
    HostSetClock(2024, 5, 3, 12, 0, 0);  // a window of a day or more is always in force
    EXPECT_EQ(ListOf({"2\t600\t\t10\t1440"}), "\n1\t10\t2\t600\t600\n");
}

// An entry that does not fit its buffers is dropped whole: a cut path would start the wrong program.
TEST_F(ScheduleTest, AnEntryTooLongForItsBuffersIsDroppedWhole) {
    const std::string longSpec(262, '1');
    const std::string longParam(264, 'p');
    const std::string nearlyFull(254, 'q');  // fits as a text, but not with "\n864000\t3\t" in front
    EXPECT_EQ(ListOf({"0\t1\t" + longSpec + "\t0\tx", "0\t2\t\t0\tkept"}), "\n120\t0\tkept\n");
    EXPECT_EQ(ListOf({"0\t1\t\t3\t" + longParam, "0\t2\t\t0\tkept"}), "\n120\t0\tkept\n");
    EXPECT_EQ(ListOf({"0\t14400\t\t3\t" + nearlyFull, "0\t2\t\t0\tkept"}), "\n120\t0\tkept\n");
    const std::string fits(252, 'r');
    EXPECT_EQ(ListOf({"0\t1\t\t3\t" + fits}), "\n60\t3\t" + fits + "\n");
}

TEST_F(ScheduleTest, NoSectionNoList) {
    WriteSettings({"[SETTING]", "Ver=30600"});
    LoadActions();
    EXPECT_EQ(ScheduleListText(), "");
    PlanNextAction();
    EXPECT_EQ(NextActionDueNow(), 0);
}

struct DayCase {
    const char* days;
    int day;  // of May 2024: the 1st is a Wednesday
    bool matches;
};

TEST(DayMatchesTest, WeekdaysAndDaysOfTheMonth) {
    const DayCase cases[] = {
        {"", 8, true},      {"月水金", 6, true},  {"月水金", 8, true}, {"月水金", 10, true}, {"月水金", 7, false},
        {"1,15", 1, true},  {"1,15", 15, true},   {"1,15", 11, false}, {"1,15", 5, false},  {"05", 5, false},
        {"0", 5, false},    {"-3", 3, false},     {"日", 5, true},     {"31", 31, true},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(std::string(c.days) + " on the " + std::to_string(c.day));
        HostSetClock(2024, 5, c.day, 12, 0, 0);
        char days[kActionTextCap] = "";
        std::strcpy(days, c.days);
        EXPECT_EQ(DayMatches(days, sizeof days, HostClock()), c.matches);
    }
}

TEST(PlanTest, TheNearestKeyAheadThenFreed) {
    ResetAppState();
    const char* text = "\n5\t0\ta\n3\t0\tb\n";
    AppState.ScheduleList = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(AppState.ScheduleList, text);
    const int elapsed[] = {2, 3, 5};
    const int due[] = {3, 5, 0};
    for (int i = 0; i < 3; ++i) {
        AppState.ElapsedSeconds = elapsed[i];
        PlanNextAction();
        EXPECT_EQ(NextActionDueNow(), due[i]) << "at " << elapsed[i];
    }
    EXPECT_EQ(AppState.ScheduleList, nullptr);
}

TEST(TakeTest, ALineIsTakenOnceAndAKeyNeverMatchesInsideALongerNumber) {
    char list[] = "\n15\t0\tfifteen\n5\t0\tfive\n5\t0\tagain\n";
    char out[kScheduleLineCap];
    TakeScheduleLine(list, "\n5\t", "\n", out, sizeof out);
    EXPECT_STREQ(out, "\n5\t0\tfive");
    EXPECT_STREQ(list, "\n15\t0\tfifteen\n5\t0\tagain\n");
    TakeScheduleLine(list, "\n5\t", "\n", out, sizeof out);
    EXPECT_STREQ(out, "\n5\t0\tagain");
    TakeScheduleLine(list, "\n5\t", "\n", out, sizeof out);
    EXPECT_STREQ(out, "");
    EXPECT_STREQ(list, "\n15\t0\tfifteen\n");
}

}  // namespace
