// Shares, rounding to one decimal and the decimal text of doubles: every result is exact ASCII.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <string>

#include "text/timefmt.h"
#include "report/numbers.h"

namespace {

struct ShareCase {
    int32_t part, whole;
    const char* text;
};

TEST(FormatShareTest, GivesTheShareOrTheMarkOfItsCase) {
    const ShareCase cases[] = {
        {0, 0, "-"},         {0, 5, "-"},        {0, -3, "-"},          {5, 0, "*"},          {-1, 10, "x"},
        {3, -2, "x"},        {-4, 0, "x"},       {1, 3, "33.3"},        {2, 3, "66.7"},       {1, 8, "12.5"},
        {1, 16, "6.3"},      {1, 200, "0.5"},    {1, 2000, "0.1"},      {1, 2001, "0.0"},     {3, 3, "100.0"},
        {5, 4, "125.0"},     {30'000'000, 60'000'000, "50.0"},          {54'000, 598'500, "9.0"},
        {216'000, 2'384'100, "9.1"},             {INT32_MAX, 1, "214748364700.0"},            {INT32_MAX, INT32_MAX, "100.0"},
    };
    for (const ShareCase& c : cases) {
        char out[kValueTextCap];
        std::memset(out, '#', sizeof out);
        EXPECT_STREQ(FormatShare(c.part, c.whole, out), c.text) << c.part << " of " << c.whole;
    }
}

struct DecimalCase {
    double value;
    const char* text;
};

TEST(FormatDecimalTest, OneDecimalRoundsHalfUpAndCutsNegativesTowardZero) {
    const DecimalCase cases[] = {
        {2, "2.0"},       {0, "0.0"},         {0.04, "0.0"},     {0.05, "0.1"},     {12.25, "12.3"},
        {12.2499, "12.2"}, {99.95, "100.0"},  {-1.25, "-1.2"},   {-1.26, "-1.2"},   {2.25, "2.3"},
        {2.4, "2.4"},     {45.0 / 20, "2.3"}, {20.0 / 2, "10.0"}, {-0.04, "0.0"},   {1e9, "1000000000.0"},
    };
    for (const DecimalCase& c : cases) {
        char out[kValueTextCap];
        EXPECT_STREQ(FormatDecimal(c.value, 1, out), c.text) << c.value;
    }
}

TEST(FormatDecimalTest, MoreDecimalsAreFilledWithZeros) {
    char out[kValueTextCap];
    EXPECT_STREQ(FormatDecimal(2, 3, out), "2.000");
    EXPECT_STREQ(FormatDecimal(1.5, 2, out), "1.50");
    EXPECT_STREQ(FormatDecimal(1.2345, 3, out), "1.235");
    EXPECT_STREQ(FormatDecimal(-1.2345, 2, out), "-1.23");
}

TEST(FormatDecimalTest, AnExponentFormIsLeftAsItIs) {
    // Found by fuzzing: 19 places or more on a value below 0.0001 appended the zeros to
    // the exponent, so "1.50000000000000e-05" became "1.50000000000000e-050".
    const struct {
        double value;
        int places;
        const char* text;
    } cases[] = {
        {1.5e-5, 19, "1.50000000000000e-05"},
        {4.57056448715399e-05, 67, "4.57056448715399e-05"},
        {-0.00001234, 20, "-1.23400000000000e-05"},
        {2e16, 1, "2.00000000000000e+016"},
    };
    for (const auto& c : cases) {
        char out[kValueTextCap];
        EXPECT_STREQ(FormatDecimal(c.value, c.places, out), c.text) << c.value << " with " << c.places;
    }
}

TEST(FormatDecimalTest, ValuesBeyondEveryCountStayWithinTheBuffer) {
    // Far more places than a buffer holds, and values no integer holds.
    const double values[] = {1e300, -1e300, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), 3e-300};
    for (const double v : values) {
        for (const int places : {1, 5, 30, 400}) {
            char out[kValueTextCap + 8];
            std::memset(out, '#', sizeof out);
            FormatDecimal(v, places, out);
            EXPECT_LT(std::strlen(out), kValueTextCap) << v << " with " << places;
            EXPECT_EQ(out[kValueTextCap], '#') << "written past the buffer for " << v;
        }
    }
    char out[kValueTextCap];
    EXPECT_STREQ(FormatDecimal(std::numeric_limits<double>::quiet_NaN(), 1, out), "0.0");
}

TEST(RoundDecimalTest, IsTheNearestDoubleOfTheRoundedQuotient) {
    EXPECT_EQ(RoundDecimal(12.25, 1), 12.3);
    EXPECT_EQ(RoundDecimal(0.05, 1), 0.1);
    EXPECT_EQ(RoundDecimal(-1.25, 1), -1.2);
    // The decision rests on the digit after the last kept one, of the double:
    // 1.005 is stored as 1.00499999999999989..., which keeps 1.00.
    EXPECT_EQ(RoundDecimal(1.005, 2), 1.0);
    EXPECT_EQ(RoundDecimal(1.0051, 2), 1.01);
    EXPECT_EQ(RoundDecimal(123456.78, 1), 123456.8);
    // Past the 32-bit range of the scaled value the count is wider, never wrapped.
    EXPECT_EQ(RoundDecimal(21'474'836.48, 1), 21'474'836.5);
    EXPECT_EQ(RoundDecimal(-30'000'000.06, 1), -30'000'000.0);
}

TEST(NumberTextTest, FixedFromAThousandthOfATenthUpToTenToTheFifteenOtherwiseExponent) {
    const DecimalCase cases[] = {
        {0.05, "0.05"},
        {100, "100"},
        {0.0001, "0.0001"},
        {0.00001, "1.00000000000000e-05"},
        {1e15, "1.00000000000000e+015"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {-2.5, "-2.5"},
        {0, "0"},
        {1, "1"},
        {0.1, "0.1"},
        {12.3, "12.3"},
        {100.0, "100"},
        {99999999999999.0, "99999999999999"},
        {123456.7, "123456.7"},
        {123456789012345678.0, "1.23456789012346e+017"},
        {-0.00001234, "-1.23400000000000e-05"},
        {5e-324, "4.94065645841247e-324"},
    };
    for (const DecimalCase& c : cases) {
        char out[kValueTextCap];
        EXPECT_STREQ(NumberText(c.value, out), c.text) << c.value;
    }
}

TEST(NumberTextTest, TheFifteenthDigitIsRoundedFromTheExactValue) {
    // Found by fuzzing: digits taken off a double scaled by ten again and again drifted,
    // so the last one could be a unit off (more at the ends of the range).
    const DecimalCase cases[] = {
        {8616497236.3622437, "8616497236.36224"},
        {68555530006234.242, "68555530006234.2"},
        {-107220010021.35751, "-107220010021.358"},
        {-41812699.878858946, "-41812699.8788589"},
        {-7.1917133525581654e-301, "-7.19171335255817e-301"},
        {2.5799824271641592e+307, "2.57998242716416e+307"},
        {1436264015694985.0, "1.43626401569499e+015"},  // an exact half goes up
        {614690185719786.5, "614690185719787"},
        {-614690185719786.5, "-614690185719787"},
        {std::numeric_limits<double>::max(), "1.79769313486232e+308"},
        {9.9999999999999991e-05, "0.0001"},  // rounding up reaches the fixed form
        {999999999999999.88, "1.00000000000000e+015"},  // and leaves it
    };
    for (const DecimalCase& c : cases) {
        char out[kValueTextCap];
        EXPECT_STREQ(NumberText(c.value, out), c.text) << std::setprecision(17) << c.value;
    }
}

// The fifteen digits worked out here the long way, from every digit of the
// double's exact decimal value: "d.dddddddddddddde±x" for comparison.
std::string FifteenDigitsTheLongWay(double value) {
    static char exact[800];
    std::snprintf(exact, sizeof exact, "%.770e", value);
    std::string digits;
    digits += exact[0];
    for (int i = 2; i <= 15; ++i) digits += exact[i];
    int e = std::atoi(std::strchr(exact, 'e') + 1);
    if (exact[16] >= '5') {
        int i = 14;
        for (; i >= 0; --i) {
            if (digits[i] < '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
        }
        if (i < 0) {
            digits[0] = '1';
            ++e;
        }
    }
    return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(e);
}

// NumberText's digits in the same shape, read from its exponent form (10^16 and above).
std::string FifteenDigitsOf(double value) {
    char out[kValueTextCap];
    NumberText(value, out);
    std::string text = out;
    const size_t ex = text.find('e');
    if (ex == std::string::npos) return "";
    return text.substr(0, ex) + "e" + std::to_string(std::atoi(text.c_str() + ex + 1));
}

TEST(NumberTextTest, TheShortPrintDecidesTheRoundingAsTheWholeExpansionDoes) {
    // Values in the exponent form (at and beyond 10^16) keep all fifteen digits
    // in the text, so they show every rounding decision directly: random bit
    // patterns, and values next to a half in the sixteenth digit, where the
    // short print's two extra digits read 50 and only the whole expansion tells.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    int checked = 0, nearHalf = 0;
    for (int i = 0; i < 40000; ++i) {
        double value;
        if (i % 2 == 0) {
            uint64_t bits = next() & 0x7FEFFFFFFFFFFFFFull;  // finite, positive
            std::memcpy(&value, &bits, sizeof value);
            if (value < 1e16) value = value * 1e16 + 1e16;
        } else {
            // A fifteen-digit number and a half, times a power of ten, and its neighbours.
            const double n = 100000000000000.0 + static_cast<double>(next() % 899999999999999ull);
            value = (n + 0.5) * std::pow(10.0, static_cast<double>(2 + next() % 280));
            const int step = static_cast<int>(next() % 3) - 1;
            value = std::nextafter(value, step < 0 ? 0.0 : step > 0 ? HUGE_VAL : value);
        }
        if (!std::isfinite(value) || value < 1e16) continue;
        const std::string got = FifteenDigitsOf(value), want = FifteenDigitsTheLongWay(value);
        char sixteen[40];
        std::snprintf(sixteen, sizeof sixteen, "%.16e", value);
        if (sixteen[16] == '5' && sixteen[17] == '0') ++nearHalf;
        ASSERT_EQ(got, want) << std::setprecision(17) << value;
        ++checked;
    }
    EXPECT_GT(checked, 30000);
    EXPECT_GT(nearHalf, 1000);  // the slow path was really taken
}

TEST(NumberTextTest, EveryTenthTheReportCanMeetIsShownWithItsOneDecimal) {
    // The report passes only RoundDecimal results with one decimal: each is a
    // whole number of tenths, and its text is that number with one digit after
    // the point (none for a whole number).
    for (int tenths = -20000; tenths <= 200000; tenths += 7) {
        const double rounded = RoundDecimal(tenths / 10.0, 1);
        const long long kept = std::llround(rounded * 10);
        // Half up for values of 0 or more; a negative one may be cut a tenth toward zero.
        if (tenths >= 0) ASSERT_EQ(kept, tenths);
        else ASSERT_TRUE(kept == tenths || kept == tenths + 1) << tenths;
        std::string expected = std::to_string(std::llabs(kept) / 10);
        if (kept % 10 != 0) expected += "." + std::to_string(std::llabs(kept) % 10);
        if (kept < 0) expected = "-" + expected;
        char out[kValueTextCap];
        ASSERT_EQ(std::string(NumberText(rounded, out)), expected) << tenths;
    }
}

}  // namespace
