// How the program will read the lines the schedule page shows: the stray tab that ends the reading, the lines that lose their second, and the save that writes them as shown.
#include "editor/reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schedule/schedule.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "editor/form.h"
#include "settings/settings_fixture.h"

namespace {

struct WarnCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> warnings;  // one for each line, "" for none
};

const char* const kStops = "行末に余分なタブがあるので、プログラムはこの行で読むのをやめ、下の 2 行は動きませんぜ。保存すると直しやす。";
const char* const kLost = "1 行目の行末のタブのせいで、この行はプログラムに読まれませんぜ。保存すると直しやす。";
const char* const kSecond = "1 行目と同じ秒に当たるので、上の 1 行目だけが動き、この行は動きませんぜ。";

const WarnCase kWarnCases[] = {
    {"AStrayTabEndsTheReading", {"0\t30\t\t0\tお茶\t", "0\t40\t\t0\tb", "2\t600\t\t0\tc"}, {kStops, kLost, kLost}},
    {"TwoStrayTabs", {"0\t30\t\t0\ta\t\t", "0\t40\t\t0\tb\t", "0\t50\t\t0\tc"}, {kStops, kLost, kLost}},
    {"AStrayTabOnTheLastLineLosesNothing", {"0\t30\t\t0\ta", "0\t40\t\t12\t\t"}, {"", ""}},
    // A tab inside a parameter is no stray tab: the line is one the editor cannot read.
    {"ATabWithTextBehindIt", {"0\t30\t\t0\ta\tb", "0\t40\t\t0\tc"}, {"", ""}},
    {"TheSameMinuteOfThePeriod", {"0\t30\t\t0\ta", "0\t30\t\t0\tb"}, {"", kSecond}},
    {"TheSameClockTime", {"2\t600\t\t0\ta", "2\t600\t\t11\t2"}, {"", kSecond}},
    {"TheSameDayTotal", {"1\t90\t\t0\ta", "1\t90\t\t3\tx.exe"}, {"", kSecond}},
    {"WeekdaysThatNeverMeet", {"2\t600\t月\t0\ta", "2\t600\t火\t0\tb"}, {"", ""}},
    {"DaysOfTheMonthThatNeverMeet", {"2\t600\t1,15\t0\tc", "2\t600\t2,5\t0\td"}, {"", ""}},
    {"DaysOfTheMonthThatMeet", {"2\t600\t1,15\t0\tc", "2\t600\t5,15\t0\td"}, {"", std::string("両方の日に当たる日は、") + kSecond}},
    {"DaysThatMeetSometimes", {"2\t600\t月水\t0\ta", "2\t600\t水\t0\tb"}, {"", std::string("両方の日に当たる日は、") + kSecond}},
    {"AWeekdayAndADayOfTheMonth", {"2\t600\t1\t0\ta", "2\t600\t日\t0\tb"}, {"", std::string("両方の日に当たる日は、") + kSecond}},
    {"DifferentTimingsAreNotTold", {"0\t30\t\t0\ta", "1\t30\t\t0\tb", "2\t30\t\t0\tc"}, {"", "", ""}},
    {"ARepeatAboveTakesTheMinute", {"3\t10\t\t0\tevery", "0\t30\t\t0\tonce"}, {"", kSecond}},
    {"ARepeatThatDoesNotMeet", {"3\t7\t\t0\tevery", "0\t30\t\t0\tonce"}, {"", ""}},
    {"ALineAboveTakesOneRepeat", {"0\t30\t\t0\tonce", "3\t10\t\t0\tevery"}, {"", "0:30 の回は上の 1 行目と同じ秒なので動きませんぜ。"}},
    {"ARepeatsMinuteTakenByTwoIsToldOnce", {"0\t30\t\t0\ta", "0\t30\t\t0\tb", "3\t1\t\t0\tevery"},
     {"", kSecond, "0:30 の回は上の 1 行目と同じ秒なので動きませんぜ。"}},
    {"RepeatsOfAMultiple", {"3\t10\t\t0\ta", "3\t20\t\t0\tb"}, {"", kSecond}},
    {"RepeatsMeetingNowAndThen", {"3\t20\t\t0\ta", "3\t30\t\t0\tb"}, {"", "60 分ごとの回は上の 1 行目と同じ秒なので動きませんぜ。"}},
    {"RepeatsNeverMeetingInTenDays", {"3\t9000\t\t0\ta", "3\t9001\t\t0\tb"}, {"", ""}},
    // Of the lines of a period's first tick, the last one acts.
    {"TwoStartLines", {"0\t0\t\t0\ta", "0\t0\t\t15\t"}, {"使用開始には下の 2 行目だけが動き、この行は動きませんぜ。", ""}},
    {"AStartLineAndADayTotalOfNothing", {"0\t0\t\t0\ta", "1\t0\t\t15\t"},
     {"1日の最初の使用では、下の 2 行目だけが動き、この行は動きませんぜ。", ""}},
    {"ARepeatingPowerOff", {"3\t10\t\t6\t", "0\t10\t\t0\tb"}, {"使用制限と電源の動作はくり返せないので、プログラムはこの行を飛ばしますぜ。", ""}},
    {"BothAtOnce", {"0\t30\t\t0\ta\t", "0\t30\t\t0\tb", "0\t50\t\t0\tc"},
     {kStops, std::string(kLost) + "\r\n" + kSecond, kLost}},
};

class ReadingWarnTest : public ::testing::TestWithParam<WarnCase> {};

TEST_P(ReadingWarnTest, TheWarningSaysWhatTheProgramWillDo) {
    const std::vector<std::string> got = ReadingWarnings(GetParam().lines);
    ASSERT_EQ(got.size(), GetParam().warnings.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(Readable(got[i]), Readable(GetParam().warnings[i])) << "line " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Sections, ReadingWarnTest, ::testing::ValuesIn(kWarnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingTest, OnlyAStrayTabIsTakenOffAndTheLastLineKeepsItsBytes) {
    EXPECT_EQ(LineAsShown("0\t30\t\t0\ta\t"), "0\t30\t\t0\ta");
    EXPECT_EQ(LineAsShown("0\t30\t\t12\t\t\t"), "0\t30\t\t12\t");
    EXPECT_EQ(LineAsShown("0\t30\t\t0\ta\tb"), "0\t30\t\t0\ta\tb");
    EXPECT_EQ(LineAsShown("\t0\t\t0\ta\t"), "\t0\t\t0\ta\t");
    EXPECT_EQ(LineAsShown("0\t30\t\t0"), "0\t30\t\t0");
    const std::vector<std::string> saved = LinesAsShown({"0\t1\t\t0\ta\t", "0\t2\t\t0\tb\t"});
    EXPECT_EQ(saved, (std::vector<std::string>{"0\t1\t\t0\ta", "0\t2\t\t0\tb\t"}));
}

// The section as the settings read hands it over: each line ends in a zero byte.
std::string Section(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + std::string(1, '\0');
    return s;
}

// What the warning says is what the program does: the lines below a stray
// tab are missing from its list, and present once the lines are saved as shown.
TEST(ReadingTest, TheProgramLosesTheLinesBelowAStrayTabAndReadsThemAsSaved) {
    const std::vector<std::string> lines = {"0\t1\t\t0\ta", "0\t2\t\t0\tb\t", "0\t3\t\t0\tc", "0\t4\t\t12\t\t"};
    HostSetClock(2024, 5, 3, 9, 0, 0);
    const PeriodCounters c{0, 0, 1};
    const std::string raw = Section(lines);
    EXPECT_EQ(BuildScheduleList(raw.data(), raw.size(), HostClock(), c), "\n60\t0\ta\n120\t0\tb\n");
    const std::string saved = Section(LinesAsShown(lines));
    EXPECT_EQ(BuildScheduleList(saved.data(), saved.size(), HostClock(), c),
              "\n60\t0\ta\n120\t0\tb\n180\t0\tc\n240\t12\t\n");
    const std::vector<std::string> w = ReadingWarnings(lines);
    EXPECT_TRUE(w[0].empty());
    EXPECT_NE(w[1].find("下の 2 行は動きませんぜ"), std::string::npos) << Readable(w[1]);
    EXPECT_FALSE(w[2].empty());
    EXPECT_FALSE(w[3].empty());
}

using ReadingSave = SettingsFolderTest;

TEST_F(ReadingSave, ASaveThroughTheSettingsProgramWritesTheLinesAsShown) {
    PutSettings("[SETTING]\r\nVer=30600\r\n[ACTION]\r\n0\t30\t\t0\tお茶\t\r\n2\t600\t\t0\tten\r\n");
    SettingsForm form;
    std::string why;
    ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok) << why;
    SetFormInt(&form, "wTop", 1);  // any save at all
    ASSERT_TRUE(SaveSettingsForm(&form, &why)) << why;
    EXPECT_PRED_FORMAT2(SameBytes, Settings(),
                        "[SETTING]\r\nVer=30600\r\nwTop=1\r\n[ACTION]\r\n0\t30\t\t0\tお茶\r\n2\t600\t\t0\tten\r\n");
    SettingsForm again;
    ASSERT_EQ(LoadSettingsForm(&again, &why), FormLoad::Ok);
    EXPECT_FALSE(FormActionsChanged(again));
    for (const std::string& w : ReadingWarnings(again.actions)) EXPECT_EQ(w, "");
}

}  // namespace
