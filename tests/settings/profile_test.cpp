// The INI rules on whole-file bytes: look-up, in-place update, key removal, section lines, integer reading.
#include "settings/profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "settings_fixture.h"

using namespace std::string_literals;

namespace {

const std::string kLongValue(100 * 1024, 'x');
const std::string kLongComment = ";" + std::string(100 * 1024, 'c');

struct ReadCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    bool found;
    std::string value;
};

std::vector<ReadCase> ReadCases() {
    return {
        {"plain", "[A]\r\nk=v\r\n", "A", "k", true, "v"},
        {"names fold ASCII case", "[setting]\r\nVER=30600\r\n", "SETTING", "ver", true, "30600"},
        {"trail byte is not folded", "[\x83\x61X]\r\nk=1\r\n", "\x83\x41X", "k", false, ""},
        {"ASCII after a double-byte character folds", "[\x83\x61X]\r\nk=1\r\n", "\x83\x61x", "K", true, "1"},
        {"first section wins", "[A]\nk=1\n[a]\nk=2\nj=3\n", "A", "k", true, "1"},
        {"keys of a repeated section are not seen", "[A]\nk=1\n[a]\nk=2\nj=3\n", "A", "j", false, ""},
        {"first key wins", "[A]\nk=1\nK=2\n", "A", "k", true, "1"},
        {"key and value trimmed of blanks", "[A]\n \t k \t=\t v v \t\n", "A", "k", true, "v v"},
        {"value keeps quotes", "[A]\nk=\"x\"\n", "A", "k", true, "\"x\""},
        {"value keeps a second '='", "[A]\nk=a=b\n", "A", "k", true, "a=b"},
        {"empty value", "[A]\nk=\n", "A", "k", true, ""},
        {"no final line break", "[A]\r\nk=v", "A", "k", true, "v"},
        {"LF-only lines", "[A]\nj=1\nk=v\n", "A", "k", true, "v"},
        {"CR-only lines", "[A]\rj=1\rk=v", "A", "k", true, "v"},
        {"CR CR LF is two lines", "[A]\r\r\nk=v\r\n", "A", "k", true, "v"},
        {"line without '=' is no key", "[A]\nk\n", "A", "k", false, ""},
        {"line without '=' before the key", "[A]\nk\nk=2\n", "A", "k", true, "2"},
        {"header without ']'", "[A\nk=v\n", "A", "k", true, "v"},
        {"header text after ']' ignored", "[ A ] note\nk=v\n", "A", "k", true, "v"},
        {"header name runs to the last ']'", "[A]B]\nk=v\n", "A]B", "k", true, "v"},
        {"header indented", "  [A]\nk=v\n", "A", "k", true, "v"},
        {"']' as a trail byte is not the bracket", "[A\x88]\nk=v\n", "A\x88]", "k", true, "v"},
        {"comment is no key", "[A]\n;k=1\n  ;k=2\nk=3\n", "A", "k", true, "3"},
        {"only a comment", "[A]\n;k=1\n", "A", "k", false, ""},
        {"key before any section", "k=1\n[A]\n", "A", "k", false, ""},
        {"key of the next section", "[A]\n[B]\nk=1\n", "A", "k", false, ""},
        {"missing section", "[B]\nk=1\n", "A", "k", false, ""},
        {"value stops at NUL", "[A]\nk= ab\0cd\n"s, "A", "k", true, "ab"},
        {"NUL in a key name", "[A]\nk\0x=1\nk=2\n"s, "A", "k", true, "2"},
        {"NUL in another line", "[A]\n\0\0\nk=2\n"s, "A", "k", true, "2"},
        {"100 KB value", "[A]\r\nk=" + kLongValue + "\r\n", "A", "k", true, kLongValue},
        {"after a 100 KB line", "[A]\r\n" + kLongComment + "\r\nk=v\r\n", "A", "k", true, "v"},
        {"empty file", "", "A", "k", false, ""},
    };
}

TEST(ProfileRead, FindsTheValueOrNothing) {
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.name);
        std::string_view value = "untouched";
        const bool found = ProfileGetValue(c.content, c.section, c.key, &value);
        EXPECT_EQ(found, c.found);
        if (found) {
            EXPECT_PRED_FORMAT2(SameBytes, std::string(value), c.value);
        } else {
            EXPECT_EQ(value, "untouched");
        }
    }
}

struct SetCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
};

std::vector<SetCase> SetCases() {
    return {
        {"new file", "", "A", "k", "v", "[A]\r\nk=v\r\n"},
        {"in place, spelling and terminator kept", "[A]\r\n  KEY = old  \r\n; c\r\n", "A", "key", "new",
         "[A]\r\nKEY=new\r\n; c\r\n"},
        {"missing key after the last non-blank line", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "k", "v",
         "[A]\r\nx=1\r\nk=v\r\n\r\n[B]\r\ny=2\r\n"},
        {"a comment counts as non-blank", "[A]\r\nx=1\r\n;c\r\n\r\n[B]\r\n", "A", "k", "v",
         "[A]\r\nx=1\r\n;c\r\nk=v\r\n\r\n[B]\r\n"},
        {"section of only a header", "[A]\n\n[B]\n", "A", "k", "v", "[A]\nk=v\n\n[B]\n"},
        {"missing section at the end", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"missing section, no final line break", "[A]\r\nx=1", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"missing key, no final line break", "[A]\r\nx=1", "A", "k", "v", "[A]\r\nx=1\r\nk=v\r\n"},
        {"in place on the unterminated last line", "[A]\r\nk=1", "A", "k", "22", "[A]\r\nk=22"},
        {"LF-only file", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
        {"CR-only file", "[A]\rx=1", "A", "k", "v", "[A]\rx=1\rk=v\r"},
        {"first line ending decides", "[A]\nx=1\r\n", "A", "k", "v", "[A]\nx=1\r\nk=v\n"},
        {"file without line endings", "[A]", "A", "k", "v", "[A]\r\nk=v\r\n"},
        {"header without ']'", "[A\r\n", "A", "k", "v", "[A\r\nk=v\r\n"},
        {"line without '=' stays", "[A]\r\nk\r\n", "A", "k", "v", "[A]\r\nk\r\nk=v\r\n"},
        {"first matching section only", "[A]\nx=1\n[a]\nk=0\n", "A", "k", "v", "[A]\nx=1\nk=v\n[a]\nk=0\n"},
        {"first matching key only", "[A]\nk=1\nk=2\n", "A", "K", "3", "[A]\nk=3\nk=2\n"},
        {"NUL bytes elsewhere kept", "[A]\r\nz=\0\0\r\nk=1\r\n"s, "A", "k", "2", "[A]\r\nz=\0\0\r\nk=2\r\n"s},
        {"old value with NUL replaced whole", "[A]\r\nk=a\0b\r\n"s, "A", "k", "v", "[A]\r\nk=v\r\n"},
        {"100 KB line kept", "[A]\r\n" + kLongComment + "\r\nk=1\r\n", "A", "k", "2",
         "[A]\r\n" + kLongComment + "\r\nk=2\r\n"},
        {"100 KB value written", "[A]\r\nk=1\r\n", "A", "k", kLongValue.c_str(), "[A]\r\nk=" + kLongValue + "\r\n"},
        {"leading blanks of the value stored", "[A]\r\n", "A", "k", "  A x ", "[A]\r\nk=  A x \r\n"},
    };
}

TEST(ProfileWrite, ChangesOnlyTheKeysLine) {
    for (const SetCase& c : SetCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_PRED_FORMAT2(SameBytes, ProfileSetValue(c.content, c.section, c.key, c.value), c.expected);
    }
}

TEST(ProfileWrite, KeepsEveryOtherByteOfARichFile) {
    // Japanese values, comments, blank lines, unknown sections and keys, CR LF.
    const std::string before =
        "; 設定ファイル\r\n"
        "\r\n"
        "[SETTING]\r\n"
        "Ver=30600\r\n"
        "fNam=ＭＳ ゴシック\r\n"
        "Unknown = keep  me \r\n"
        "\r\n"
        "[OTHER]\r\n"
        "EndFt=1\r\n"
        "[AVERAGE]\r\n"
        "  ; note\r\n"
        "EndFt=100\t\r\n"
        "Day=3\r\n"
        "\r\n"
        "[ACTION]\r\n"
        "1\t30\t\t3\tメッセージ\t\r\n";
    std::string expected = before;
    const std::string old = "EndFt=100\t\r\n";
    expected.replace(expected.find(old), old.size(), "EndFt=2147483647\r\n");
    EXPECT_PRED_FORMAT2(SameBytes, ProfileSetValue(before, "AVERAGE", "EndFt", "2147483647"), expected);
}

struct DeleteCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    bool removed;
    std::string expected;
};

TEST(ProfileDelete, RemovesTheLineWithItsTerminator) {
    const DeleteCase cases[] = {
        {"CR LF line", "[A]\r\nk=1\r\nj=2\r\n", "A", "k", true, "[A]\r\nj=2\r\n"},
        {"unterminated last line", "[A]\r\nj=2\r\nk=1", "A", "k", true, "[A]\r\nj=2\r\n"},
        {"LF line", "[A]\nk=1\n", "A", "K", true, "[A]\n"},
        {"CR line", "[A]\rk=1\rj=2", "A", "k", true, "[A]\rj=2"},
        {"first of two", "[A]\nk=1\nk=2\n", "A", "k", true, "[A]\nk=2\n"},
        {"missing key", "[A]\nj=1\n", "A", "k", false, "[A]\nj=1\n"},
        {"missing section", "[B]\nk=1\n", "A", "k", false, "[B]\nk=1\n"},
        {"line without '='", "[A]\nk\n", "A", "k", false, "[A]\nk\n"},
        {"comment", "[A]\n;k=1\n", "A", "k", false, "[A]\n;k=1\n"},
        {"empty file", "", "A", "k", false, ""},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool removed = !c.removed;
        EXPECT_PRED_FORMAT2(SameBytes, ProfileDeleteKey(c.content, c.section, c.key, &removed), c.expected);
        EXPECT_EQ(removed, c.removed);
    }
}

struct SectionCase {
    const char* name;
    std::string content;
    const char* section;
    std::vector<std::string> lines;
};

TEST(ProfileSection, HandsOverLinesUnchanged) {
    const SectionCase cases[] = {
        {"ACTION lines, comments and blanks left out",
         "[ACTION]\r\n1\t30\t\t3\tx\r\n; c\r\n\r\n \t\r\n0\t5\t\t4\t\t\r\nplain line\r\n[B]\r\nz=1\r\n",
         "action",
         {"1\t30\t\t3\tx", "0\t5\t\t4\t\t", "plain line"}},
        {"blanks inside lines kept", "[A]\n  k = v \t\n", "A", {"  k = v \t"}},
        {"no final line break", "[A]\rx\ry", "A", {"x", "y"}},
        {"first section only", "[A]\nx\n[A]\ny\n", "A", {"x"}},
        {"header without ']'", "[A\nx=1\n", "A", {"x=1"}},
        {"cut at NUL", "[A]\na\0b\n\0x\nc\n"s, "A", {"a", "c"}},
        {"100 KB line", "[A]\r\nk=" + kLongValue + "\r\n", "A", {"k=" + kLongValue}},
        {"missing section", "[B]\nx\n", "A", {}},
        {"empty section", "[A]\n[B]\nx\n", "A", {}},
        {"empty file", "", "A", {}},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string_view> lines = ProfileSectionLines(c.content, c.section);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_PRED_FORMAT2(SameBytes, std::string(lines[i]), c.lines[i]);
    }
}

struct SectionWriteCase {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
    std::string expected;
};

TEST(ProfileSection, ReplacedLinesLeaveCommentsAndOtherSectionsAlone) {
    const SectionWriteCase cases[] = {
        {"lines replaced in place, the comment between them kept",
         "[SETTING]\r\nVer=30600\r\n[ACTION]\r\n0\t5\t\t0\ta\r\n; mine\r\n1\t9\t\t1\t\t\r\n\r\n[AVERAGE]\r\nDay=3\r\n",
         {"2\t60\t月\t15\t", "0\t1\t\t0\tb=c"},
         "[SETTING]\r\nVer=30600\r\n[ACTION]\r\n2\t60\t月\t15\t\r\n0\t1\t\t0\tb=c\r\n; mine\r\n\r\n[AVERAGE]\r\nDay=3\r\n"},
        {"every line removed", "[ACTION]\n0\t5\t\t0\ta\n[B]\nx=1\n", {}, "[ACTION]\n[B]\nx=1\n"},
        {"missing section added with the file's line ends", "[SETTING]\rVer=30600", {"0\t1\t\t1\t\t"},
         "[SETTING]\rVer=30600\r[ACTION]\r0\t1\t\t1\t\t\r"},
        {"empty section gets the lines after its header", "[ACTION]\r\n\r\n[B]\r\n", {"x"},
         "[ACTION]\r\nx\r\n\r\n[B]\r\n"},
        {"a section of comments only: after the last one", "[ACTION]\n; a\n\n; b", {"x"}, "[ACTION]\n; a\n\n; b\nx\n"},
        {"header ending the file", "[ACTION]", {"x"}, "[ACTION]\r\nx\r\n"},
        {"an unterminated last line replaced", "[ACTION]\r\n0\t5\t\t0\ta", {"y"}, "[ACTION]\r\ny\r\n"},
        {"CR line ends before an LF blank line: the blank line stays one", "[ACTION]\rold\n\n[B]\r", {"y"},
         "[ACTION]\ry\r\n\n[B]\r"},
    };
    for (const SectionWriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string written = ProfileSetSectionLines(c.content, "ACTION", c.lines);
        EXPECT_PRED_FORMAT2(SameBytes, written, c.expected);
        EXPECT_PRED_FORMAT2(SameBytes, ProfileSetSectionLines(written, "ACTION", c.lines), written);  // again: no change
        const std::vector<std::string_view> back = ProfileSectionLines(written, "ACTION");
        ASSERT_EQ(back.size(), c.lines.size());
        for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(std::string(back[i]), c.lines[i]);
    }
}

TEST(ProfileSection, PackingNeverPassesTheBuffer) {
    const std::vector<std::string_view> lines = {"ab", "c\t", "def"};
    const struct {
        size_t size;
        std::string bytes;  // the buffer's bytes afterwards ('#': never written)
        size_t used;
    } cases[] = {
        {12, "ab\0c\t\0def\0\0#"s, 10},  // room to spare
        {11, "ab\0c\t\0def\0\0"s, 10},   // an exact fit
        {10, "ab\0c\t\0de\0\0"s, 8},     // the last line cut: size - 2
        {6, "ab\0c\0\0"s, 4},             // cut through the second line
        {5, "ab\0\0\0"s, 3},              // no byte of the second line fits
        {3, "a\0\0"s, 1},
        {2, "\0\0"s, 0},
        {1, "\0"s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string buffer(c.size + 1, '#');
        EXPECT_EQ(ProfilePackLines(lines, buffer.data(), c.size), c.used);
        EXPECT_PRED_FORMAT2(SameBytes, buffer.substr(0, c.bytes.size()), c.bytes);
        EXPECT_EQ(buffer[c.size], '#') << "written past the buffer";
    }
    char four[4];
    EXPECT_EQ(ProfilePackLines({"ab", "c"}, four, sizeof four), 2u);  // the first line filled it: cut
    EXPECT_PRED_FORMAT2(SameBytes, std::string(four, 4), "ab\0\0"s);
    EXPECT_EQ(ProfilePackLines({}, four, sizeof four), 0u);
    EXPECT_EQ(four[0], '\0');
    char untouched = '#';
    EXPECT_EQ(ProfilePackLines(lines, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
}

TEST(ProfileInt, ReadsTheLeadingDecimalNumber) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"", 77},  // empty: the default
        {"12", 12},
        {"-16", -16},
        {"007", 7},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"--5", 0},
        {"+5", 0},
        {"1 2", 1},
        {"\"5\"", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
        {"14215660", 14215660},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProfileParseInt(c.text, 77), c.expected);
    }
}

TEST(ProfileNames, LeadBytesOfCodePage932) {
    const struct {
        uint8_t byte;
        bool lead;
    } cases[] = {{0x00, false}, {0x5C, false}, {0x7F, false}, {0x80, false}, {0x81, true}, {0x95, true},
                 {0x9F, true},  {0xA0, false}, {0xB1, false}, {0xDF, false}, {0xE0, true}, {0xFC, true},
                 {0xFD, false}, {0xFF, false}};
    for (const auto& c : cases) EXPECT_EQ(IsLeadByte932(c.byte), c.lead) << int(c.byte);
    // The host backend's answer must agree byte for byte, or paths and settings would split differently.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(OsIsDBCSLeadByte(uint8_t(b)), IsLeadByte932(uint8_t(b))) << b;
}

TEST(ProfileNames, CompareCaseInsensitivelyOnlyOnSingleBytes) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"TdyUse", "tdyuse", true},   {"TdyUse", "TdyUs", false},        {"m1", "M1", true},
        {"\x83\x41", "\x83\x61", false}, {"\x95\x5C", "\x95\x5C", true}, {"a\x95\x5Cz", "A\x95\x5CZ", true},
        {"[", "{", false},              {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Escaped(c.a) + " / " + Escaped(c.b));
        EXPECT_EQ(ProfileNamesEqual(c.a, c.b), c.equal);
        EXPECT_EQ(ProfileNamesEqual(c.b, c.a), c.equal);
    }
}

}  // namespace
