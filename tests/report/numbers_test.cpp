// Shares, rounding to one decimal and the decimal text of doubles: every result is exact ASCII.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <string>

#include "log/timefmt.h"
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
