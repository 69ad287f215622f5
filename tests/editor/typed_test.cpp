// The schedule editor's reading of typed text: full-width digits and colons, blanks, leading zeros, and refusals that name the rule.
#include "editor/typed.h"

#include <gtest/gtest.h>

#include <string>

#include "support/readable_text.h"

namespace {

TEST(TypedTest, FullWidthDigitsColonsCommasAndBlanksAreNarrowedAndNothingElse) {
    const std::pair<const char*, const char*> cases[] = {
        {"１２：３０", "12:30"},
        {"０１２３４５６７８９", "0123456789"},
        {"１，１５、２０", "1,15,20"},
        {"　９：０５　", " 9:05 "},
        // A trail byte that reads as a digit or a colon alone is no such thing: ア is 83 41, ソ is 83 5C.
        {"アソ１", "アソ1"},
        {"＠ａ", "＠ａ"},
        {"abc", "abc"},
        // A lead byte at the very end stays as it is.
        {"1\x82", "1\x82"},
    };
    for (const auto& [typed, narrow] : cases) {
        SCOPED_TRACE(Readable(typed));
        EXPECT_EQ(Readable(NarrowTyped(typed)), Readable(narrow));
    }
}

struct ClockCase {
    const char* typed;
    int32_t minutes;  // -1: refused
};

TEST(TypedTest, AClockTimeIsReadAsTypedOrRefusedAsAClockTime) {
    const ClockCase cases[] = {
        {"12:30", 750}, {"１２：３０", 750}, {" 9:05 ", 545}, {"09:05", 545}, {"０９：０５", 545}, {"　９：０５", 545},
        {"0:00", 0},    {"２３：５９", 1439}, {"24:00", -1},  {"23:60", -1},  {"9:5", -1},      {"12", -1},
        {"", -1},       {":30", -1},        {"12:30x", -1}, {"-1:00", -1},  {"１２時３０分", -1},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(Readable(c.typed));
        int32_t minutes = -7;
        std::string why;
        EXPECT_EQ(ReadClockTime(c.typed, &minutes, &why), c.minutes >= 0);
        if (c.minutes >= 0) {
            EXPECT_EQ(minutes, c.minutes);
        } else {
            EXPECT_EQ(minutes, -7);
            EXPECT_EQ(Readable(why), Readable("時刻は 0:00 から 23:59 で書いてくだせぇ"));
        }
    }
}

struct DurationCase {
    DurationField field;
    const char* typed;
    int32_t minutes;  // -1: refused
};

TEST(TypedTest, ADurationIsReadAsTypedAndItsRefusalNamesTheField) {
    const DurationCase cases[] = {
        {DurationField::PeriodElapsed, "１：３０", 90},  {DurationField::PeriodElapsed, "９０", 90},
        {DurationField::PeriodElapsed, "0090", 90},      {DurationField::PeriodElapsed, "239:59", 14399},
        {DurationField::PeriodElapsed, "0", 0},          {DurationField::PeriodElapsed, "240:00", -1},
        {DurationField::PeriodElapsed, "14400", -1},     {DurationField::DayTotal, "２：００", 120},
        {DurationField::DayTotal, "2:0", -1},            {DurationField::Every, "１", 1},
        {DurationField::Every, "0:01", 1},               {DurationField::Every, "0", -1},
        {DurationField::Every, "０：００", -1},          {DurationField::Every, "", -1},
    };
    const char* refusals[] = {
        "使用開始からの時間は 0:00 から 239:59 で書いてくだせぇ (「1:30」か分の数「90」)。",
        "1日の合計は 0:00 から 239:59 で書いてくだせぇ (「1:30」か分の数「90」)。",
        "くり返す間隔は 0:01 から 239:59 で書いてくだせぇ (「0:30」か分の数「30」)。",
    };
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(Readable(c.typed));
        int32_t minutes = -7;
        std::string why;
        EXPECT_EQ(ReadDuration(c.typed, c.field, &minutes, &why), c.minutes >= 0);
        if (c.minutes >= 0) {
            EXPECT_EQ(minutes, c.minutes);
        } else {
            EXPECT_EQ(Readable(why), Readable(refusals[static_cast<int>(c.field)]));
            // A duration is never refused in a clock time's words.
            EXPECT_EQ(why.find("時刻"), std::string::npos);
        }
    }
}

TEST(TypedTest, DaysOfTheMonthAreWrittenAsTheDayTestReadsThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"1, 15", "1,15"},     {"1 ,15", "1,15"},  {"０１，１５", "1,15"}, {"1、15", "1,15"},   {" 5 ", "5"},
        {"05", "5"},           {"31", "31"},       {"1,2,3", "1,2,3"},     {"1,,15", nullptr},  {"1,15,", nullptr},
        {",1", nullptr},       {"32", nullptr},    {"0", nullptr},         {"１，３２", nullptr}, {"", nullptr},
        {"1 5", nullptr},      {"月", nullptr},    {"100", nullptr},
    };
    for (const auto& [typed, days] : cases) {
        SCOPED_TRACE(Readable(typed));
        std::string out = "untouched", why;
        EXPECT_EQ(ReadMonthDays(typed, &out, &why), days != nullptr);
        if (days != nullptr) {
            EXPECT_EQ(out, days);
        } else {
            EXPECT_EQ(out, "untouched");
            EXPECT_EQ(Readable(why), Readable("日付は 1 から 31 の数をカンマで区切って書いてくだせぇ (例: 1,15)。"));
        }
    }
}

TEST(TypedTest, ANumberTypedInFullWidthOrWithLeadingZeros) {
    int32_t v = 0;
    EXPECT_TRUE(ReadTypedNumber("１２０", 4, &v));
    EXPECT_EQ(v, 120);
    EXPECT_TRUE(ReadTypedNumber(" 0060 ", 4, &v));
    EXPECT_EQ(v, 60);
    EXPECT_FALSE(ReadTypedNumber("12345", 4, &v));
    EXPECT_FALSE(ReadTypedNumber("1:00", 4, &v));
    EXPECT_FALSE(ReadTypedNumber("", 4, &v));
}

TEST(TypedTest, ATextIsCutAtAWholeCharacter) {
    const struct {
        const char* text;
        size_t bytes, cut;
    } cases[] = {
        {"あいう", 5, 4}, {"あいう", 6, 6}, {"あいう", 7, 6}, {"aあ", 2, 1}, {"aあ", 3, 3}, {"abc", 2, 2}, {"", 3, 0},
        {"ｱあ", 2, 1},  // a half-width kana is one byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Readable(c.text) + " " + std::to_string(c.bytes));
        EXPECT_EQ(CutAtCharacter(c.text, c.bytes), c.cut);
    }
}

}  // namespace
