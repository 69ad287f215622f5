// The line edit dialog's model: one rule for what a restriction line holds, held against what the program does with it; the fields read into a line; the helpers' files, colours and keys.
#include "editor/line_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/reading.h"
#include "schedule/params.h"
#include "schedule/schedule.h"
#include "settings/settings.h"
#include "support/readable_text.h"

namespace {

const char* const kNoRepeat = "使用制限と電源の動作 (シャットダウン、再起動、休止状態、スタンバイ) はくり返せませんぜ。";
const char* const kLength = "制限する長さは 1 から 1440 分 (1440 分で一日中) で書いてくだせぇ。";
const char* const kTiming = "使用制限は 1回の使用、1日の合計、時刻のどれかで決めてくだせぇ。";

SYSTEMTIME At(int hour, int minute) {
    SYSTEMTIME t{};
    t.wYear = 2026, t.wMonth = 12, t.wDay = 22, t.wDayOfWeek = 2, t.wHour = static_cast<uint16_t>(hour);
    t.wMinute = static_cast<uint16_t>(minute);
    return t;
}

// The list the program builds from these lines at a period's start.
std::string ListAt(const std::vector<std::string>& lines, const SYSTEMTIME& now) {
    std::string section;
    for (const std::string& line : lines) section += line + '\0';
    section += '\0';
    return BuildScheduleList(section.data(), section.size() - 1, now, PeriodCounters{0, 0, 1});
}

struct LimitCase {
    const char* name;
    int32_t timing;
    const char* param;
    const char* why;   // null: the rule takes the line
    bool acts;         // the program lists the line, written as it stands, at 9:00
};

// Across the timings a line may have: the rule, the line's build, the dialog and the program.
const LimitCase kLimitCases[] = {
    {"APeriodsLimitReadsNoParameter", PeriodElapsed, "", nullptr, true},
    {"APeriodsLimitWithTextBehindIt", PeriodElapsed, "junk", nullptr, true},
    {"ADaysLimit", DayTotal, "", nullptr, true},
    {"AWindowOfFourHours", TimeOfDay, "240", nullptr, true},
    {"AWindowOfAMinute", TimeOfDay, "1", nullptr, true},
    {"AWindowOfAWholeDay", TimeOfDay, "1440", nullptr, true},
    {"AWindowWithLeadingZeros", TimeOfDay, "0240", nullptr, true},
    // Below: the program would run these as a minute or as a whole day; the dialog asks for the length meant.
    {"AWindowOfNoLength", TimeOfDay, "0", kLength, true},
    {"AWindowWithoutLength", TimeOfDay, "", kLength, true},
    {"AWindowPastADay", TimeOfDay, "1441", kLength, true},
    {"AWindowInHexadecimal", TimeOfDay, "&H1E0", kLength, true},
    {"AWindowOfHugeDigits", TimeOfDay, "99999999999", kLength, true},
    {"ARepeatedLimit", EveryMinutes, "", kNoRepeat, false},
    {"ATimingOfNoKind", 4, "", kTiming, false},
    {"ANegativeTiming", -1, "", kTiming, false},
};

TEST(RestrictionRuleTest, OneRuleDecidesWhatALimitLineHoldsAndTheProgramActsOnWhatItTakes) {
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(CheckRestrictionLine(c.timing, c.param, &why), c.why == nullptr);
        EXPECT_EQ(why, c.why ? c.why : "") << Readable(why);
        // The dialog's own check is the same rule.
        std::string dialogWhy;
        EXPECT_EQ(CheckParam(Restriction, c.timing, c.param, &dialogWhy), c.why == nullptr);
        EXPECT_EQ(dialogWhy, why) << Readable(dialogWhy);
        // The line's build refuses what the rule refuses (timings of no kind earlier, in its own words).
        ActionLine line;
        line.timing = c.timing;
        line.minutes = c.timing == TimeOfDay ? 1320 : 60;
        line.kind = Restriction;
        line.param = c.param;
        std::string text = "untouched", buildWhy;
        EXPECT_EQ(BuildActionLine(line, &text, &buildWhy), c.why == nullptr) << Readable(buildWhy);
        if (c.why != nullptr && c.timing >= PeriodElapsed && c.timing <= EveryMinutes) {
            EXPECT_EQ(buildWhy, why) << Readable(buildWhy);
        }
        // What the program makes of the line as a file would hold it.
        const std::string written = std::to_string(c.timing) + "\t" + std::to_string(line.minutes) + "\t\t10\t" + c.param;
        EXPECT_EQ(!ListAt({written}, At(9, 0)).empty(), c.acts);
        if (c.why != nullptr) continue;
        EXPECT_EQ(text, written);
        // A line the rule takes is one the program acts on, and the page does not warn of it.
        EXPECT_TRUE(c.acts);
        EXPECT_EQ(ReadingWarnings({text, "0\t30\t\t0\tnext"}), (std::vector<std::string>{"", ""}));
    }
}

TEST(RestrictionRuleTest, AWholeDayWindowIsInForceAtEveryHourFromAnyStart) {
    for (const int start : {0, 600, 1320, 1439}) {
        const std::string line = "2\t" + std::to_string(start) + "\t\t10\t1440";
        for (const SYSTEMTIME& now : {At(0, 0), At(9, 0), At(21, 59), At(22, 0), At(23, 59)}) {
            SCOPED_TRACE(line + " at " + std::to_string(now.wHour) + ":" + std::to_string(now.wMinute));
            // In the first tick's slot: in force now.
            EXPECT_EQ(ListAt({line}, now), "\n1\t10\t2\t" + std::to_string(start) + "\t" + std::to_string(start) + "\n");
        }
        EXPECT_EQ(DescribeLine(line).when, MinutesText(start) + " から 24 時間 (一日中)");
    }
    EXPECT_EQ(DescribeLine("2\t1320\t\t10\t1439").when, "22:00 から 21:59 まで");
}

TEST(RestrictionRuleTest, TheProgramSkipsTheRepeatedLimitThePageWarnsOf) {
    const std::string line = "3\t5\t\t10\t";
    EXPECT_EQ(ListAt({line}, At(9, 0)), "");
    EXPECT_EQ(ReadingWarnings({line})[0], "使用制限と電源の動作はくり返せないので、プログラムはこの行を飛ばしますぜ。");
}

LineFields Fields(int32_t timing, const char* minutes, int32_t kind, const char* param) {
    LineFields f;
    f.timing = timing;
    f.minutes = minutes;
    f.kind = kind;
    f.param = param;
    return f;
}

struct GatherCase {
    const char* name;
    const char* original;
    LineFields fields;
    const char* line;  // null: refused with why
    const char* why;
};

TEST(GatherLineTest, TheFieldsAreReadIntoTheLineTheScheduleReads) {
    LineFields monthDays = Fields(TimeOfDay, "１２：３０", Message, "お昼");
    monthDays.days.mode = DayChoice::MonthDays;
    monthDays.days.monthDays = "１，　１５";
    LineFields weekdays = Fields(PeriodElapsed, "90", Message, "x");
    weekdays.days.mode = DayChoice::Weekdays;
    weekdays.days.weekdays = 0b0100010;
    LineFields noWeekday = weekdays;
    noWeekday.days.weekdays = 0;
    const GatherCase cases[] = {
        {"AClockTimeTypedInFullWidth", "0\t60\t\t0\t", monthDays, "2\t750\t1,15\t0\tお昼", nullptr},
        {"Weekdays", "0\t60\t\t0\t", weekdays, "0\t90\t月金\t0\tx", nullptr},
        {"NoWeekday", "0\t60\t\t0\t", noWeekday, nullptr, "曜日を一つは選んでくだせぇ。"},
        // The numbers as the file wrote them stay while their values do.
        {"AZeroPaddedMinuteKept", "0\t05\t\t0\ta", Fields(PeriodElapsed, "5", Message, "b"), "0\t05\t\t0\tb", nullptr},
        {"AWholeDayTypedInFullWidth", "1\t120\t\t10\t", Fields(TimeOfDay, "22:00", Restriction, "１４４０"),
         "2\t1320\t\t10\t1440", nullptr},
        {"ALimitsUnusedParameterDropped", "0\t60\t\t10\tjunk", Fields(DayTotal, "2:00", Restriction, "junk"),
         "1\t120\t\t10\t", nullptr},
        {"AWindowPastADay", "1\t120\t\t10\t", Fields(TimeOfDay, "22:00", Restriction, "1441"), nullptr, kLength},
        {"ARepeatedLimit", "1\t120\t\t10\t", Fields(EveryMinutes, "0:05", Restriction, ""), nullptr, kNoRepeat},
        {"ColoursInHexadecimalKept", "0\t1\t\t13\t", Fields(PeriodElapsed, "1", Colours, "&HFF,-1"), "0\t1\t\t13\t&HFF,-1",
         nullptr},
        {"AProgramWithItsArguments", "0\t1\t\t0\t", Fields(PeriodElapsed, "1", ActionKind::Run, "a.exe\"\"C:\\my memo.txt\""),
         "0\t1\t\t3\ta.exe\"\"C:\\my memo.txt\"", nullptr},
        {"AProgramOfNoFile", "0\t1\t\t0\t", Fields(PeriodElapsed, "1", ActionKind::Run, "\"-x"), nullptr, "ファイルを選んでくだせぇ。"},
        {"AParameterPastTheFieldsLimit", "0\t1\t\t0\t", Fields(PeriodElapsed, "1", ActionKind::Run, ""), nullptr,
         "内容は 248 バイト (全角 124 文字) までですぜ。"},
    };
    for (GatherCase c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "AParameterPastTheFieldsLimit") c.fields.param = "a.exe\"" + std::string(243, 'x');
        ActionLine original;
        ASSERT_TRUE(ParseActionLine(c.original, &original));
        std::string text = "untouched", why;
        EXPECT_EQ(GatherLine(original, c.fields, &text, &why), c.line != nullptr) << Readable(why);
        if (c.line != nullptr) {
            EXPECT_EQ(text, c.line) << Readable(text);
        } else {
            EXPECT_EQ(why, c.why) << Readable(why);
            EXPECT_EQ(text, "untouched");
        }
    }
}

TEST(LineHelpersTest, AChosenFileTakesTheFilesPlaceAndAProgramKeepsItsArguments) {
    struct Case {
        int32_t kind;
        const char* param;
        const char* toChoose;
        const char* withChosen;  // after D:\b.exe was chosen
    } const cases[] = {
        {ActionKind::Run, "C:\\a.exe\"-x \"y z\"", "C:\\a.exe", "D:\\b.exe\"-x \"y z\""},
        {RunMinimized, "C:\\a.exe\"", "C:\\a.exe", "D:\\b.exe\""},
        {RunMaximized, "C:\\a.exe", "C:\\a.exe", "D:\\b.exe"},
        {ActionKind::Run, "\"-x", "", "D:\\b.exe\"-x"},
        {ActionKind::Run, "", "", "D:\\b.exe"},
        // A sound or a wallpaper is one file, quote or not.
        {Sound, "C:\\a\"b.wav", "C:\\a\"b.wav", "D:\\b.exe"},
        {Wallpaper, "C:\\壁紙.bmp", "C:\\壁紙.bmp", "D:\\b.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Readable(c.param));
        EXPECT_EQ(FileToChoose(c.kind, c.param, 260), c.toChoose);
        EXPECT_EQ(WithChosenFile(c.kind, c.param, "D:\\b.exe"), c.withChosen);
    }
    // The chooser's buffer of 260 bytes takes a name of 259 whole; a longer one would be cut, so none is given.
    const std::string fits(259, 'f'), past(260, 'f');
    EXPECT_EQ(FileToChoose(ActionKind::Run, fits + "\"-x", 260), fits);
    EXPECT_EQ(FileToChoose(ActionKind::Run, past + "\"-x", 260), "");
    EXPECT_EQ(FileToChoose(Sound, past, 260), "");
    EXPECT_EQ(FileToChoose(ActionKind::Run, std::string(5000, 'f'), 0), "");
}

TEST(LineHelpersTest, AChosenColourReplacesItsSideAndTheOtherStaysAsRead) {
    struct Case {
        const char* param;
        uint32_t startText, startBackground;
        const char* textChosen;        // after 0x123456 was chosen for the text
        const char* backgroundChosen;  // and for the background
    } const cases[] = {
        {"255,16777215", 255, 0xFFFFFF, "1193046,16777215", "255,1193046"},
        {"&HFF,&H0", 255, 0, "1193046,0", "255,1193046"},
        // A random side starts at the default and stays random.
        {"-1,-1", 0, 0xD8E9EC, "1193046,-1", "-1,1193046"},
        {"", 0, 0xD8E9EC, "1193046,14215660", "0,1193046"},
        {",255", 0, 0xD8E9EC, "1193046,14215660", "0,1193046"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        const ColourChoice start = ColoursToChoose(c.param);
        EXPECT_EQ(start.text, c.startText);
        EXPECT_EQ(start.background, c.startBackground);
        EXPECT_EQ(WithChosenColour(c.param, false, 0x123456), c.textChosen);
        EXPECT_EQ(WithChosenColour(c.param, true, 0x123456), c.backgroundChosen);
        std::string why;
        EXPECT_TRUE(CheckParam(Colours, PeriodElapsed, WithChosenColour(c.param, true, 0x123456), &why)) << Readable(why);
    }
    EXPECT_EQ(static_cast<int32_t>(ColoursToChoose("1,2").background), 2);
    EXPECT_EQ(def::cBgd, 0xD8E9EC);
}

TEST(LineHelpersTest, AKeyInTheListIsFoundByTheCodeTheActionPresses) {
    for (size_t i = 0; i < KeyChoices().size(); ++i) {
        const std::string param = KeyParamOf(i);
        SCOPED_TRACE(param);
        EXPECT_EQ(KeyChoiceOf(param), static_cast<int>(i));
        EXPECT_EQ(KeyCodeOf(param.c_str()), static_cast<uint32_t>(KeyChoices()[i].code));
        std::string why;
        EXPECT_TRUE(CheckParam(KeyPress, PeriodElapsed, param, &why));
    }
    EXPECT_EQ(KeyParamOf(KeyChoices().size()), "");
    ASSERT_GE(KeyChoiceOf("0d"), 0);
    EXPECT_STREQ(KeyChoices()[static_cast<size_t>(KeyChoiceOf("0d"))].name, "Enter");
    // The action reads "0x0D" as the code 0, which no entry of the list has.
    EXPECT_EQ(KeyChoiceOf("0x0D"), -1);
    EXPECT_EQ(KeyChoiceOf(""), -1);
}

TEST(LineHelpersTest, OnlyTypingPastTheLimitIsTakenBack) {
    struct Case {
        bool typed;
        size_t size, kept, most;
        bool takenBack;
    } const cases[] = {
        {true, 249, 248, 248, true},  {true, 248, 247, 248, false}, {false, 300, 10, 248, false},
        // A text already past the limit may shrink, or be typed at without growing.
        {true, 299, 300, 248, false}, {true, 300, 300, 248, false}, {true, 301, 300, 248, true},
    };
    for (const Case& c : cases) EXPECT_EQ(TakeBackTyping(c.typed, c.size, c.kept, c.most), c.takenBack) << c.size;
    EXPECT_STREQ(MinutesLabel(TimeOfDay), "時刻 (時:分):");
    EXPECT_STREQ(MinutesLabel(EveryMinutes), "間隔 (時:分):");
}

}  // namespace
