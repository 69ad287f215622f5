// ACTION lines as the settings program edits them: round trips byte for byte, and the lines it refuses, with their words.
#include "schedule/action_line.h"

#include <gtest/gtest.h>

#include <string>

#include "support/readable_text.h"

namespace {

TEST(ActionLineTest, LinesTheScheduleReadsComeBackByteForByte) {
    const char* const lines[] = {
        "0\t0\t\t0\tおはようございやす",  "2\t720\t月水金\t0\tお昼ですぜ。", "1\t180\t\t13\t255,16777215",
        "2\t1320\t\t10\t480",          "0\t60\t1,15\t11\tC:\\Windows\\Media\\chimes.wav",
        "0\t05\t\t3\tnotepad.exe\"C:\\memo.txt",  // a zero-padded number stays as it was
        "0\t1\t\t12\t",                 "2\t0\t日\t18\t",
    };
    for (const char* text : lines) {
        SCOPED_TRACE(Readable(text));
        ActionLine line;
        ASSERT_TRUE(ParseActionLine(text, &line));
        std::string back, why;
        ASSERT_TRUE(BuildActionLine(line, &back, &why)) << Readable(why);
        EXPECT_EQ(back, text);
    }
}

TEST(ActionLineTest, EmptyNumberFieldsStayEmpty) {
    // The schedule reads an empty timing, minutes or kind as 0; the editor
    // must not write a 0 into a line it was only asked to keep.
    const char* const lines[] = {
        "\t\t\t\t",          "\t30\t\t0\thi",       "0\t\t\t0\thi",     "0\t30\t\t\thi",
        "\t\t月\t\tお昼ですぜ。", "2\t\t1,15\t\t",     "\t5\t\t12\t",       " \t \t\t \tblank",
    };
    for (const char* text : lines) {
        SCOPED_TRACE(Readable(text));
        ActionLine line;
        ASSERT_TRUE(ParseActionLine(text, &line));
        std::string back, why;
        ASSERT_TRUE(BuildActionLine(line, &back, &why)) << Readable(why);
        EXPECT_EQ(back, text);
    }
}

TEST(ActionLineTest, AnEmptyFieldGivenAValueOrALineNeverReadIsWrittenPlain) {
    ActionLine line;
    ASSERT_TRUE(ParseActionLine("\t\t\t\thi", &line));
    line.minutes = 30;
    line.kind = 13;
    std::string back, why;
    ASSERT_TRUE(BuildActionLine(line, &back, &why)) << Readable(why);
    EXPECT_EQ(back, "\t30\t\t13\thi");

    ActionLine fresh;
    fresh.param = "hi";
    ASSERT_TRUE(BuildActionLine(fresh, &back, &why)) << Readable(why);
    EXPECT_EQ(back, "0\t0\t\t0\thi");
}

TEST(ActionLineTest, ANumberChangedIsWrittenPlain) {
    ActionLine line;
    ASSERT_TRUE(ParseActionLine("0\t05\t\t0\thi", &line));
    line.minutes = 30;
    std::string back, why;
    ASSERT_TRUE(BuildActionLine(line, &back, &why));
    EXPECT_EQ(back, "0\t30\t\t0\thi");
}

TEST(ActionLineTest, NotFiveFieldsIsNoLine) {
    ActionLine line;
    EXPECT_FALSE(ParseActionLine("0\t1\t\t0", &line));
    EXPECT_FALSE(ParseActionLine("0\t1\t\t0\ta\tb", &line));
}

struct Refusal {
    const char* name;
    ActionLine line;
    const char* why;
};

TEST(ActionLineTest, LinesTheScheduleCouldNotReadAreRefusedWithAReason) {
    ActionLine base;
    base.param = "x";
    auto with = [&](auto change) {
        ActionLine l = base;
        change(l);
        return l;
    };
    const Refusal cases[] = {
        {"KindNineteen", with([](ActionLine& l) { l.kind = 19; }), "種類は 0 から 18 までですぜ。"},
        {"TimingFour", with([](ActionLine& l) { l.timing = 4; }), "時間の測り方は 0、1、2、3 のどれかですぜ。"},
        {"TimingMinusOne", with([](ActionLine& l) { l.timing = -1; }), "時間の測り方は 0、1、2、3 のどれかですぜ。"},
        {"EveryZeroMinutes", with([](ActionLine& l) { l.timing = 3; l.minutes = 0; }), "くり返す間隔は 1 分からですぜ。"},
        {"EveryTenDays", with([](ActionLine& l) { l.timing = 3; l.minutes = 14400; }), "分は 0 から 14399 (10 日足らず) までですぜ。"},
        {"ClockPastMidnight", with([](ActionLine& l) { l.timing = 2; l.minutes = 1440; }),
         "時刻は 0:00 から 23:59 まで (0 から 1439 分) ですぜ。"},
        {"TenDays", with([](ActionLine& l) { l.minutes = 14400; }), "分は 0 から 14399 (10 日足らず) までですぜ。"},
        {"NegativeMinutes", with([](ActionLine& l) { l.minutes = -1; }), "分は 0 から 14399 (10 日足らず) までですぜ。"},
        {"TabInTheParameter", with([](ActionLine& l) { l.param = "a\tb"; }), "タブや改行は書けませんぜ。"},
        {"LineBreakInTheDays", with([](ActionLine& l) { l.days = "月\r\n"; }), "タブや改行は書けませんぜ。"},
        {"DaysTooLong", with([](ActionLine& l) { l.days = std::string(262, '1'); }), "曜日/日付は 261 バイト (全角 130 文字) までですぜ。"},
        {"LeadingZeroDay", with([](ActionLine& l) { l.days = "05"; }), "曜日は「月水金」、日付は「1,15」のように書いてくだせぇ。"},
        {"DayThirtyTwo", with([](ActionLine& l) { l.days = "1,32"; }), "曜日は「月水金」、日付は「1,15」のように書いてくだせぇ。"},
        {"NotAWeekday", with([](ActionLine& l) { l.days = "月曜"; }), "曜日は「月水金」、日付は「1,15」のように書いてくだせぇ。"},
        {"ParameterTooLong", with([](ActionLine& l) { l.param = std::string(249, 'p'); }), "内容は 248 バイト (全角 124 文字) までですぜ。"},
        // A two-digit kind leaves a byte less for its parameter.
        {"TwoDigitKindsParameterTooLong", with([](ActionLine& l) { l.kind = 18; l.param = std::string(248, 'p'); }),
         "内容は 247 バイト (全角 123 文字) までですぜ。"},
        {"WindowOfNoLength", with([](ActionLine& l) { l.kind = 10; l.timing = 2; l.minutes = 1320; l.param = "0"; }),
         "制限する長さは 1 から 1440 分 (1440 分で一日中) で書いてくだせぇ。"},
        {"WindowPastADay", with([](ActionLine& l) { l.kind = 10; l.timing = 2; l.minutes = 1320; l.param = "1441"; }),
         "制限する長さは 1 から 1440 分 (1440 分で一日中) で書いてくだせぇ。"},
    };
    // Nothing that powers the PC off or limits it may repeat every N minutes.
    for (int32_t kind : {6, 7, 8, 9, 10}) {
        ActionLine l = base;
        l.timing = 3;
        l.minutes = 5;
        l.kind = kind;
        l.param = kind == 10 ? "" : "5";
        std::string text = "untouched", why;
        EXPECT_FALSE(BuildActionLine(l, &text, &why)) << kind;
        EXPECT_EQ(why, "使用制限と電源の動作 (シャットダウン、再起動、休止状態、スタンバイ) はくり返せませんぜ。") << kind;
    }
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "untouched", why;
        EXPECT_FALSE(BuildActionLine(c.line, &text, &why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(text, "untouched");
    }
    std::string text, why;
    ActionLine longest = base;
    longest.param = std::string(248, 'p');  // the longest that fits with any due second
    EXPECT_TRUE(BuildActionLine(longest, &text, &why)) << Readable(why);
    EXPECT_EQ(ParamByteLimit(0), 248u);
    EXPECT_EQ(ParamByteLimit(18), 247u);
}

TEST(ActionLineTest, ARepeatingLineOfAnyOtherKindIsWritten) {
    for (int32_t kind : {0, 1, 3, 11, 15, 18}) {
        ActionLine l;
        l.timing = 3;
        l.minutes = 1;
        l.kind = kind;
        l.days = "月金";
        std::string text, why;
        EXPECT_TRUE(BuildActionLine(l, &text, &why)) << kind << " " << Readable(why);
        EXPECT_EQ(text, "3\t1\t月金\t" + std::to_string(kind) + "\t") << kind;
    }
}

}  // namespace
