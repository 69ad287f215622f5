// The Run, Colours and KeyPress parameters as the action and the settings program read them: the split at the quote and back, the colour pair with its random values, the key's code.
#include "schedule/params.h"

#include <gtest/gtest.h>

#include <string>

#include "support/readable_text.h"

namespace {

struct RunCase {
    const char* param;
    const char* file;
    const char* arguments;
    bool separated;
};

TEST(RunParamTest, TheFirstQuoteSplitsTheFileFromItsArgumentsAndTheSplitComesBackByteForByte) {
    const RunCase cases[] = {
        {"notepad.exe\"C:\\memo.txt", "notepad.exe", "C:\\memo.txt", true},
        {"C:\\memo.txt", "C:\\memo.txt", "", false},
        // Quoting an argument with blanks: every quote after the first belongs to the arguments.
        {"notepad.exe\"\"C:\\my memo.txt\"", "notepad.exe", "\"C:\\my memo.txt\"", true},
        {"C:\\Program Files\\a b.exe\" -x  -y ", "C:\\Program Files\\a b.exe", " -x  -y ", true},
        // A quote with nothing behind it: empty arguments, and the quote kept.
        {"a.exe\"", "a.exe", "", true},
        {"\"C:\\memo.txt", "", "C:\\memo.txt", true},
        {"", "", "", false},
        {"表示.exe\"引数", "表示.exe", "引数", true},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(Readable(c.param));
        const RunParam run = SplitRunParam(c.param);
        EXPECT_EQ(run.file, c.file);
        EXPECT_EQ(run.arguments, c.arguments);
        EXPECT_EQ(run.separated, c.separated);
        std::string back;
        ASSERT_TRUE(JoinRunParam(run, &back));
        EXPECT_EQ(back, c.param);
    }
}

TEST(RunParamTest, ALongParameterIsSplitWhole) {
    const std::string file(700, 'f'), arguments(900, 'a');
    const RunParam run = SplitRunParam((file + "\"" + arguments).c_str());
    EXPECT_EQ(run.file, file);
    EXPECT_EQ(run.arguments, arguments);
}

TEST(RunParamTest, PartsThatWouldReadBackOtherwiseAreNotJoined) {
    std::string text = "untouched";
    EXPECT_FALSE(JoinRunParam(RunParam{"a\"b.exe", "", false}, &text));
    EXPECT_EQ(text, "untouched");
    // Arguments without a quote in front would become part of the file.
    ASSERT_TRUE(JoinRunParam(RunParam{"a.exe", "-x", false}, &text));
    EXPECT_EQ(text, "a.exe\"-x");
    ASSERT_TRUE(JoinRunParam(RunParam{"a.exe", "", false}, &text));
    EXPECT_EQ(text, "a.exe");
}

struct ColourCase {
    const char* param;
    bool read;
    uint32_t text, background;
    bool textRandom, backgroundRandom;
};

TEST(ColourParamTest, TheColoursAreReadAsTheActionReadsThem) {
    const ColourCase cases[] = {
        {"255,16777215", true, 255, 0xFFFFFF, false, false},
        {"&HFF,&HFFFFFF", true, 255, 0xFFFFFF, false, false},
        {"&hff,&o10", true, 255, 8, false, false},
        {"0,0", true, 0, 0, false, false},
        {"-1,-1", true, 0xFFFFFFFF, 0xFFFFFFFF, true, true},
        {"16777216,16777215", true, 0x1000000, 0xFFFFFF, true, false},
        {"&H1000000,5", true, 0x1000000, 5, true, false},
        // Past what 32 bits hold: the reading's own value, taken as random.
        {"99999999999,1", true, 0x80000000, 1, true, false},
        {" 255 , 7", true, 255, 7, false, false},
        {"255,", true, 255, 0, false, false},
        {"255,,9", true, 255, 0, false, false},
        {",255", false, 0, 0, false, false},
        {"255", false, 0, 0, false, false},
        {"", false, 0, 0, false, false},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.param);
        ColourParam colours;
        ASSERT_EQ(ReadColourParam(c.param, &colours), c.read);
        if (!c.read) continue;
        EXPECT_EQ(std::string(c.param).find(','), colours.comma);
        EXPECT_EQ(colours.text, c.text);
        EXPECT_EQ(colours.background, c.background);
        EXPECT_EQ(ColourIsRandom(colours.text), c.textRandom);
        EXPECT_EQ(ColourIsRandom(colours.background), c.backgroundRandom);
    }
}

TEST(ColourParamTest, AFormattedPairReadsBackAsTheSameColours) {
    const std::pair<uint32_t, uint32_t> pairs[] = {
        {0, 0}, {255, 0xFFFFFF}, {0x123456, 0xD8E9EC}, {0xFFFFFFFF, 0xFFFFFFFF}, {0x1000000, 0x80000000}};
    for (const auto& [text, background] : pairs) {
        const std::string param = FormatColourParam(text, background);
        SCOPED_TRACE(param);
        ColourParam colours;
        ASSERT_TRUE(ReadColourParam(param.c_str(), &colours));
        EXPECT_EQ(colours.text, text);
        EXPECT_EQ(colours.background, background);
    }
    EXPECT_EQ(FormatColourParam(255, 0xFFFFFFFF), "255,-1");
    EXPECT_EQ(FormatColourParam(0x80000000, 0), "-2147483648,0");
}

TEST(KeyParamTest, TheCodeIsTheLeadingHexadecimalDigitsInSixteenBits) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"0D", 0x0D}, {"0d", 0x0D}, {"70", 0x70}, {"1B2", 0x1B2}, {"FFFF", 0xFFFF}, {"1FFFF", 0xFFFF},
        {"2Bz", 0x2B}, {"&H1B", 0}, {" 1B", 0}, {"0x1B", 0}, {"", 0}, {"GG", 0},
    };
    for (const auto& [param, code] : cases) {
        SCOPED_TRACE(param);
        EXPECT_EQ(KeyCodeOf(param), code);
    }
    EXPECT_EQ(KeyCodeOf(std::string(300, '0').append("41").c_str()), 0x41u);
}

}  // namespace
