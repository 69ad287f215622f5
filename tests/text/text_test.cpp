// Tests of the text helpers: terminator, byte search, number reading, prefixing and bounded formatting.
#include "text/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/readable_text.h"

namespace {

TEST(TextEndTest, PointsAtTheTerminator) {
    char text[] = "abc金";
    EXPECT_EQ(TextEnd(text), text + 5);
    EXPECT_EQ(*TextEnd(text), '\0');
    const char* empty = "";
    EXPECT_EQ(TextEnd(empty), empty);
}

struct FindCase {
    int start;
    const char* text;
    const char* pattern;
    int expected;
};

TEST(FindTextTest, Table) {
    const FindCase cases[] = {
        {1, "abcabc", "c", 3},
        {4, "abcabc", "c", 6},
        {6, "abcabc", "c", 6},
        {7, "abcabc", "c", 0},
        {100, "abcabc", "c", 0},
        {1, "abcabc", "", 0},
        {1, "", "c", 0},
        {1, "", "", 0},
        {0, "abcabc", "a", 0},
        {-3, "abcabc", "a", 0},
        {1, "abcabc", "abcabc", 1},
        {2, "abcabc", "abcabc", 0},
        {1, "abc", "abcd", 0},
        {1, "abcabc", "bca", 2},
        {3, "abcabc", "bca", 0},
        {2, "aaa", "aa", 2},
        {3, "aaa", "aa", 0},
        {1, "abcABC", "A", 4},   // bytes compared as they are
        {1, "月金金", "金", 3},  // positions count bytes
        {4, "月金金", "金", 5},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(FindText(c.start, c.text, c.pattern), c.expected)
            << "start " << c.start << " text " << ReadableText(c.text) << " pattern " << ReadableText(c.pattern);
    }
}

TEST(FindTextTest, MissingTextsGiveZero) {
    EXPECT_EQ(FindText(1, nullptr, "a"), 0);
    EXPECT_EQ(FindText(1, "a", nullptr), 0);
}

struct NumberCase {
    const char* text;
    int32_t expected;
};

TEST(TextToIntTest, Table) {
    const NumberCase cases[] = {
        {"&H1B", 27},
        {"&h1b", 27},
        {"&O17", 15},
        {"&o17", 15},
        {"&X1", 0},
        {"  42", 42},
        {"\t \t42", 42},
        {"  &H10", 16},
        {"\n5", 0},  // only blanks and tabs are skipped
        {"+7", 7},
        {"-2.5", -2},
        {".9", 0},
        {"-.9", 0},
        {"1.9", 1},
        {"-1.9", -1},
        {"3.", 3},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"1e5", 1},  // no exponent
        {"0x1F", 0},
        {"- 5", 0},
        {"++5", 0},
        {"-&H1", 0},
        {"007", 7},
        {"00000000000000000000000000042", 42},
        {"1.2.3", 1},
        {"2147483647", 2147483647},
        {"-2147483647", -2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483647.5", 2147483647},  // truncated first, so it still fits
        {"-2147483648.9", INT32_MIN},
        {"2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999", INT32_MIN},
        {"2.9999999999999999999", 3},  // the nearest double is 3.0
        {"2147483647.9", 2147483647},
        {"2147483647.999999", 2147483647},
        {"-2147483648.5", INT32_MIN},
        {"-2147483647.9", -2147483647},
        {"-0.5", 0},
        {"-0", 0},
        {"0000000000000000000002147483647", 2147483647},
        {"0000000000000000000002147483648", INT32_MIN},
        {"-000000000000000000002147483648.0000000000000000000000", INT32_MIN},
        {"-00000000000000000000000000012.75", -12},
        {"9999999999", INT32_MIN},        // ten digits, beyond 32 bits
        {"4294967338", INT32_MIN},        // 2^32 + 42 must not wrap to 42
        {"-4294967338", INT32_MIN},
        {"1.00000000000000000000000000000000000000000000000001", 1},
        {"12.345678901234567890123456789", 12},
        // A fraction rounds the decimal up to the next integer when it lies within
        // half a step of the doubles below that integer; exactly halfway goes to the integer.
        {"0.999999999999999944488848768742172978818416595458984375", 1},
        {"0.9999999999999999444888487687421729788184165954589843749999999", 0},
        {"-0.999999999999999944488848768742172978818416595458984375", -1},
        {"2.9999999999999997779553950749686919152736663818359375", 3},
        {"2.99999999999999977795539507496869191527366638183593749999", 2},
        {"7.999999999999999555910790149937383830547332763671875", 8},
        {"7.9999999999999995559107907", 8},
        {"7.99999999999999955591079014993738383054733276367187499999", 7},
        {"-7.99999999999999955591079014993738383054733276367187499999", -7},
        {"2147483646.99999988079071044921875", 2147483647},
        {"2147483646.99999988079071044921874999", 2147483646},
        {"2147483647.99999988079071044921875", INT32_MIN},  // rounds to 2^31
        {"2147483647.99999988079071044921874999", 2147483647},
        {"-2147483648.9999997615814208984375", INT32_MIN},
        {"&H", 0},
        {"&O", 0},
        {"&", 0},
        {"& H1", 0},
        {"&HG", 0},
        {"&H1G", 1},
        {"&HfF", 255},
        {"&O78", 7},
        {"&O8", 0},
        {"&H7FFFFFFF", 2147483647},
        {"&H80000000", INT32_MIN},  // no sign: 2^31 does not fit
        {"&HFFFFFFFF", INT32_MIN},
        {"&H0000000000000001", 1},
        {"&HFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", INT32_MIN},
        {"&O17777777777", 2147483647},
        {"&O20000000000", INT32_MIN},
        {"&H1B ", 27},
        {"42 7", 42},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(TextToInt(c.text), c.expected) << "text " << ReadableText(c.text);
    }
}

TEST(TextToIntTest, VeryLongDigitRuns) {
    const std::string longFraction = "5." + std::string(5000, '9');
    EXPECT_EQ(TextToInt(longFraction.c_str()), 6);  // 5.999... is nearest to 6.0
    const std::string longInteger(5000, '9');
    EXPECT_EQ(TextToInt(longInteger.c_str()), INT32_MIN);
    const std::string zeros = std::string(5000, '0') + "12.5";
    EXPECT_EQ(TextToInt(zeros.c_str()), 12);
    const std::string hex = "&H" + std::string(5000, 'F');
    EXPECT_EQ(TextToInt(hex.c_str()), INT32_MIN);

    const std::string nines(5000, '9');
    const NumberCase cases[] = {
        {"0.", 1},
        {"-0.", -1},
        {"2147483646.", 2147483647},
        {"2147483647.", INT32_MIN},
        {"-2147483647.", INT32_MIN},
        {"-2147483646.", -2147483647},
    };
    for (const NumberCase& c : cases) {
        const std::string text = c.text + nines;
        EXPECT_EQ(TextToInt(text.c_str()), c.expected) << "text " << c.text << " and 5000 nines";
    }
    const std::string padded = std::string(5000, '0');
    EXPECT_EQ(TextToInt((padded + "2147483647").c_str()), 2147483647);
    EXPECT_EQ(TextToInt((padded + "2147483648").c_str()), INT32_MIN);
    EXPECT_EQ(TextToInt(("-" + padded + "2147483647.5").c_str()), -2147483647);
    EXPECT_EQ(TextToInt(("-" + padded + "2147483649").c_str()), INT32_MIN);
    // Just below a halfway point, however far the digits run, stays below it.
    const std::string belowHalf = "2.99999999999999977795539507496869191527366638183593749" + nines;
    EXPECT_EQ(TextToInt(belowHalf.c_str()), 2);
    const std::string halfThenOne = "2.9999999999999997779553950749686919152736663818359375" + padded + "1";
    EXPECT_EQ(TextToInt(halfThenOne.c_str()), 3);
    const std::string tinyFraction = "1." + padded + "1";
    EXPECT_EQ(TextToInt(tinyFraction.c_str()), 1);
}

// Prepends into a buffer of cap bytes followed by guard bytes that must stay.
std::string PrependInto(const char* prefix, const char* text, size_t cap) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    std::memcpy(buffer, text, std::strlen(text) + 1);
    EXPECT_EQ(PrependText(prefix, buffer, cap), buffer);
    for (size_t i = cap; i < sizeof buffer; ++i) {
        if (i > std::strlen(text)) {
            EXPECT_EQ(buffer[i], '#') << "byte " << i << " past cap " << cap << " was written";
        }
    }
    EXPECT_LT(strnlen(buffer, cap), cap) << "not terminated within cap";
    return std::string(buffer);
}

struct PrependCase {
    const char* prefix;
    const char* text;
    size_t cap;
    const char* expected;
};

TEST(PrependTextTest, Table) {
    const PrependCase cases[] = {
        {"abc", "def", 32, "abcdef"},
        {"", "def", 32, "def"},
        {"abc", "", 32, "abc"},
        {"", "", 32, ""},
        {"金曜 ", "9:05", 32, "金曜 9:05"},
        {"abc", "def", 7, "abcdef"},   // exactly fits
        {"abc", "defgh", 8, "abcdefg"},  // cut at the buffer's end
        {"abc", "defgh", 4, "abc"},
        {"abcdef", "gh", 4, "abc"},     // even the prefix is cut
        {"abc", "def", 1, ""},
    };
    for (const PrependCase& c : cases) {
        EXPECT_EQ(PrependInto(c.prefix, c.text, c.cap), c.expected)
            << "prefix " << ReadableText(c.prefix) << " text " << ReadableText(c.text) << " cap " << c.cap;
    }
}

TEST(PrependTextTest, PrefixFromTheSameBuffer) {
    char buffer[16] = "tail";
    PrependText(buffer + 2, buffer, sizeof buffer);
    EXPECT_PRED_FORMAT2(SameText, buffer, "iltail");
}

TEST(PrependTextTest, ZeroCapacityTouchesNothing) {
    char buffer[4] = "xyz";
    PrependText("abc", buffer, 0);
    EXPECT_PRED_FORMAT2(SameText, buffer, "xyz");
}

TEST(AppendFormatTest, DirectivesOfTheLines) {
    char line[64] = "";
    EXPECT_EQ(AppendFormat(line, sizeof line, "%d|", -42), line);
    AppendFormat(line, sizeof line, "%2d|%2d|%2d|", 5, 12, 345);
    AppendFormat(line, sizeof line, "%02d|%02d|%02d|", 5, 12, -5);
    AppendFormat(line, sizeof line, "%-2d|%-3d|", 5, 12);
    AppendFormat(line, sizeof line, "%s|%s|", "金", "");
    EXPECT_PRED_FORMAT2(SameText, line, "-42| 5|12|345|05|12|-5|5 |12 |金||");
}

TEST(AppendFormatTest, WidthsCountBytes) {
    char line[32] = "";
    AppendFormat(line, sizeof line, "[%4s][%-4s]", "金", "金");
    EXPECT_PRED_FORMAT2(SameText, line, "[  金][金  ]");
}

struct CutCase {
    const char* start;
    size_t cap;
    const char* expected;
};

TEST(AppendFormatTest, NeverWritesPastCap) {
    // Each buffer is followed by guard bytes; the result is cut and terminated within cap.
    const CutCase cases[] = {
        {"", 8, "1234567"},
        {"ab", 8, "ab12345"},
        {"abcdef", 8, "abcdef1"},
        {"abcdefg", 8, "abcdefg"},  // full already: unchanged
        {"", 1, ""},
        {"", 20, "123456789 x"},
    };
    for (const CutCase& c : cases) {
        char buffer[40];
        std::memset(buffer, '#', sizeof buffer);
        std::memcpy(buffer, c.start, std::strlen(c.start) + 1);
        EXPECT_EQ(AppendFormat(buffer, c.cap, "%d %s", 123456789, "x"), buffer);
        EXPECT_PRED_FORMAT2(SameText, buffer, c.expected) << "cap " << c.cap;
        for (size_t i = c.cap; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << "byte " << i << " cap " << c.cap;
    }
}

TEST(AppendFormatTest, UnterminatedBufferIsLeftAlone) {
    char buffer[8];
    std::memset(buffer, 'z', sizeof buffer);
    AppendFormat(buffer, 4, "%d", 1);
    AppendText(buffer, 4, "a");
    for (char b : buffer) EXPECT_EQ(b, 'z');
}

TEST(FormatIntoTest, ReplacesTheContent) {
    char buffer[12];
    std::memset(buffer, '#', sizeof buffer);
    std::strcpy(buffer, "old text");
    EXPECT_EQ(FormatInto(buffer, 6, "%03d-%s", 7, "abc"), buffer);
    EXPECT_PRED_FORMAT2(SameText, buffer, "007-a");
    EXPECT_EQ(std::string(buffer + 6), "xt");  // past cap nothing changed
    FormatInto(buffer, 6, "%s", "");
    EXPECT_PRED_FORMAT2(SameText, buffer, "");
}

TEST(AppendTextTest, CutsAtCap) {
    const CutCase cases[] = {
        {"", 8, "金曜日x"},
        {"ab", 8, "ab金曜\x93"},  // cut inside 日 (0x93 0xFA): bytes are counted
        {"abcdefg", 8, "abcdefg"},
        {"", 1, ""},
    };
    for (const CutCase& c : cases) {
        char buffer[24];
        std::memset(buffer, '#', sizeof buffer);
        std::memcpy(buffer, c.start, std::strlen(c.start) + 1);
        EXPECT_EQ(AppendText(buffer, c.cap, "金曜日xyz"), buffer);
        EXPECT_PRED_FORMAT2(SameText, buffer, c.expected) << "cap " << c.cap;
        for (size_t i = c.cap; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << "byte " << i << " cap " << c.cap;
    }
}

}  // namespace
