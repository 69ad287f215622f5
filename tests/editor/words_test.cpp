// The settings program's words: the log sample by the log's own formatting, the days, the clock times, the parameter checks and a line in words.
#include "editor/words.h"

#include <gtest/gtest.h>

#include <string>

#include "schedule/schedule.h"
#include "settings/settings_fixture.h"

namespace {

struct LogCase {
    const char* name;
    LogChoices choices;
    std::string expected;
};

TEST(SettingWords, TheLogSampleIsWhatTheLogWouldHold) {
    const LogCase cases[] = {
        {"the defaults",
         {},
         "3  金\r\n 9:05:03 - 17:30:00   8:24:57  taro\r\n18:00:00 - 19:00:00   1:00:00  taro  手動 / 手動\r\n"
         "2  /  9:24:57\r\n\r\n4  土\r\n 9:00:00 - "},
        {"the date on each line, no user, kinds always",
         {true, false, true, true, true},
         "3  金  9:05:03 - 3  金 17:30:00   8:24:57  自動 / 自動\r\n3  金 18:00:00 - 3  金 19:00:00   1:00:00  手動 / 手動\r\n"
         "2  /  9:24:57\r\n\r\n4  土  9:00:00 - "},
        {"no blank line, the summary behind the day's last line",
         {false, true, false, false, false},
         "3  金\r\n 9:05:03 - 17:30:00   8:24:57  taro\r\n18:00:00 - 19:00:00   1:00:00  taro  手動 / 手動"
         "  2  /  9:24:57\r\n4  土\r\n 9:00:00 - "},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_PRED_FORMAT2(SameBytes, LogSample(c.choices, "taro"), c.expected);
    }
}

TEST(SettingWords, TheStatusSampleFollowsTheLayout) {
    SYSTEMTIME now{};
    now.wYear = 2026, now.wMonth = 12, now.wDay = 22, now.wDayOfWeek = 2, now.wHour = 9, now.wMinute = 5, now.wSecond = 7;
    EXPECT_PRED_FORMAT2(SameBytes, StatusSample(0, now),
                        "起動  2回目\r\n今回  1時間23分45秒\r\n合計  3時間04分05秒\r\n日付 26年12月22日(火)\r\n時刻  9時05分07秒");
    EXPECT_PRED_FORMAT2(SameBytes, StatusSample(7, now), " 2/ 1:23/ 3:04");
    EXPECT_PRED_FORMAT2(SameBytes, StatusSample(8, now), "(文字を出さない)");
}

struct DaysCase {
    DayChoice choice;
    const char* days;  // null: refused
};

TEST(SettingWords, DaysAreBuiltInTheFormTheDayTestReads) {
    const DaysCase cases[] = {
        {{DayChoice::Every, 0, ""}, ""},
        {{DayChoice::Weekdays, 0b0100010, ""}, "月金"},
        {{DayChoice::Weekdays, 0b1000001, ""}, "日土"},
        {{DayChoice::Weekdays, 0, ""}, nullptr},
        {{DayChoice::MonthDays, 0, "1,15,31"}, "1,15,31"},
        {{DayChoice::MonthDays, 0, "7"}, "7"},
        {{DayChoice::MonthDays, 0, "01"}, nullptr},
        {{DayChoice::MonthDays, 0, "1, 15"}, nullptr},
        {{DayChoice::MonthDays, 0, "32"}, nullptr},
        {{DayChoice::MonthDays, 0, "1,,2"}, nullptr},
        {{DayChoice::MonthDays, 0, "1,"}, nullptr},
        {{DayChoice::MonthDays, 0, ""}, nullptr},
    };
    for (const DaysCase& c : cases) {
        SCOPED_TRACE(c.choice.monthDays + "/" + std::to_string(c.choice.weekdays));
        std::string days, why;
        EXPECT_EQ(BuildDays(c.choice, &days, &why), c.days != nullptr) << why;
        if (c.days == nullptr) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        EXPECT_EQ(days, c.days);
        const DayChoice back = ParseDays(days);  // and read back as the dialog shows it
        EXPECT_EQ(back.mode, c.choice.mode);
        if (back.mode == DayChoice::Weekdays) { EXPECT_EQ(back.weekdays, c.choice.weekdays); }
        if (back.mode == DayChoice::MonthDays) { EXPECT_EQ(back.monthDays, c.choice.monthDays); }
    }
    EXPECT_EQ(DescribeDays(""), "毎日");
    EXPECT_EQ(DescribeDays("土日"), "日土");
    EXPECT_EQ(DescribeDays("1,15"), "毎月 1,15 日");
}

TEST(SettingWords, ClockTimesAndDurationsAreReadAsTheyAreShown) {
    const std::pair<const char*, int32_t> cases[] = {
        {"9:00", 540}, {"0:00", 0}, {"23:59", 1439}, {"90", 90}, {"100:00", 6000},
        {"9:5", -1},   {"9:60", -1}, {":30", -1},    {"", -1},   {"1:30x", -1}, {"-5", -1},
    };
    for (const auto& [text, minutes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseMinutesText(text), minutes);
        if (minutes >= 0 && std::string(text).find(':') != std::string::npos) { EXPECT_EQ(MinutesText(minutes), text); }
    }
}

struct ParamCase {
    int32_t kind, timing;
    const char* param;
    bool accepted;
};

TEST(SettingWords, EachKindsParameterIsCheckedByItsHelper) {
    const ParamCase cases[] = {
        {Hibernate, PeriodElapsed, "", true},       {Hibernate, PeriodElapsed, "1000", true},
        {Hibernate, PeriodElapsed, "1001", false},  {Standby, DayTotal, "abc", false},
        {Restriction, TimeOfDay, "480", true},      {Restriction, TimeOfDay, "", false},
        // A window of a whole day: the program holds it in force at every hour.
        {Restriction, TimeOfDay, "1440", true},     {Restriction, TimeOfDay, "1441", false},
        {Restriction, TimeOfDay, "0", false},       {Restriction, DayTotal, "", true},
        {Restriction, EveryMinutes, "", false},
        {Colours, PeriodElapsed, "255,16777215", true}, {Colours, PeriodElapsed, "255", false},
        // Past 0xFFFFFF the action draws the colour at random, as the help tells.
        {Colours, PeriodElapsed, "16777216,0", true},   {Colours, PeriodElapsed, "-1,-1", true},
        {Colours, PeriodElapsed, "&HFF,&hFFFFFF", true}, {Colours, PeriodElapsed, "&O377, 0", true},
        {Colours, PeriodElapsed, ",255", false},    {Colours, PeriodElapsed, "255,", false},
        {Colours, PeriodElapsed, "255,abc", false}, {Colours, PeriodElapsed, "&HG,0", false},
        {Colours, PeriodElapsed, "1.5,0", false},   {Colours, PeriodElapsed, "&H,0", false},
        {Colours, PeriodElapsed, "-,0", false},     {KeyPress, PeriodElapsed, "0D", true},
        {KeyPress, PeriodElapsed, "G1", false},     {ActionKind::Run, PeriodElapsed, "C:\\a.exe\"-x", true},
        {ActionKind::Run, PeriodElapsed, "\"-x", false},        {Message, PeriodElapsed, "", true},
        {ActionKind::Run, PeriodElapsed, "a.exe\"", true},      {RunMaximized, PeriodElapsed, "", false},
        {ShutDown, TimeOfDay, "", true},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + ":" + c.param);
        std::string why;
        EXPECT_EQ(CheckParam(c.kind, c.timing, c.param, &why), c.accepted) << why;
    }
}

TEST(SettingWords, ALineInWords) {
    const LineWords w = DescribeLine("1\t120\t月水\t10\t");
    EXPECT_EQ(w.when, "1日の合計が 2:00 を超えたら");
    EXPECT_EQ(w.days, "月水");
    EXPECT_EQ(w.kind, "使用制限");
    const LineWords window = DescribeLine("2\t1320\t\t10\t480");
    EXPECT_EQ(window.when, "22:00 から 6:00 まで");
    EXPECT_EQ(window.days, "毎日");
    const LineWords odd = DescribeLine("0\t5\tonly four");
    EXPECT_EQ(odd.when, "(読めない行)");
    EXPECT_EQ(odd.what, "0\t5\tonly four");
    for (int k = 0; k < kKindCount; ++k) EXPECT_STRNE(KindName(k), "(知らない動作)");
    EXPECT_STREQ(KindName(19), "(知らない動作)");
}

}  // namespace
