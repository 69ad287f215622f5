// Shares, rounding to decimals and the decimal text of a double from its exact digits.
#include "report/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text/text.h"
#include "text/timefmt.h"

namespace {

constexpr int kDigits = 15;
// Enough places for every digit of a double's exact decimal value (767 at most).
constexpr int kExactPlaces = 770;

// The largest decimal places RoundDecimal scales by: 10^(d + 1) stays an exact double.
constexpr int kMostDecimals = 20;

int64_t ScaledToInteger(double scaled) {
    // Beyond what 64 bits hold the value is pinned: a bigger count than any
    // statistic can reach, with no undefined conversion.
    constexpr double kLimit = 9.2e18;
    if (std::isnan(scaled)) return 0;
    if (scaled >= kLimit) return static_cast<int64_t>(kLimit);
    if (scaled <= -kLimit) return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(scaled);  // toward zero
}

// The first kDigits significant digits of value (> 0), rounded half up on its
// exact decimal value, and the position of the decimal point after the first
// (value = 0.d1d2... * 10^e). Scaling by ten in double arithmetic instead
// drifted: the last digit came out a unit off or more. printf's conversion is
// exact at any precision (glibc, and mingw's own, which the program links
// anyway), so the floating-point to_chars and its tables stay out.
void LeadingDigits(double value, int* digit, int* e) {
    // Two digits more, correctly rounded, decide the rounding of the kDigits
    // unless they read 50: the exact rest then lies either side of the half
    // (or on it), and only the whole expansion tells. A carry out of the two
    // digits is the round up itself.
    char shortForm[kDigits + 2 + 16];
    std::snprintf(shortForm, sizeof shortForm, "%.*e", kDigits + 1, value);
    const bool tie = shortForm[kDigits + 1] == '5' && shortForm[kDigits + 2] == '0';
    char exact[kExactPlaces + 16];
    const char* form = shortForm;
    if (tie) {
        std::snprintf(exact, sizeof exact, "%.*e", kExactPlaces, value);
        form = exact;
    }
    digit[0] = form[0] - '0';
    for (int i = 1; i < kDigits; ++i) digit[i] = form[i + 1] - '0';  // form[1] is the point
    *e = static_cast<int>(std::strtol(std::strchr(form, 'e') + 1, nullptr, 10)) + 1;
    if (form[kDigits + 1] < '5') return;
    int i = kDigits - 1;
    for (; i >= 0; --i) {
        if (++digit[i] < 10) break;
        digit[i] = 0;
    }
    if (i < 0) {  // 9.99...95 and above: the next power of ten
        digit[0] = 1;
        ++*e;
    }
}

}  // namespace

double RoundDecimal(double value, int decimals) {
    if (decimals < 1) decimals = 1;
    if (decimals > kMostDecimals) decimals = kMostDecimals;
    const double scale = std::pow(10.0, decimals + 1);
    const int64_t n = ScaledToInteger(value * scale);
    const int64_t r = n % 10;  // takes n's sign: never 5 or more for a negative n
    const int64_t kept = r >= 5 ? (n + 10) / 10 : n / 10;
    return static_cast<double>(kept) / std::pow(10.0, decimals);
}

char* NumberText(double value, char* out) {
    if (std::isnan(value)) return FormatInto(out, kValueTextCap, "nan");
    if (value == 0.0) return FormatInto(out, kValueTextCap, "0");
    char* p = out;
    if (value < 0.0) {
        *p++ = '-';
        value = -value;
    }
    if (std::isinf(value)) {
        FormatInto(p, kValueTextCap - 1, "inf");
        return out;
    }

    int digit[kDigits];
    int e = 0;
    LeadingDigits(value, digit, &e);

    char text[kValueTextCap];
    size_t used = 0;
    if (e >= -3 && e <= kDigits) {
        if (e < 1) {
            text[used++] = '0';
            text[used++] = '.';
            for (int i = 0; i < -e; ++i) text[used++] = '0';
            for (int d : digit) text[used++] = static_cast<char>('0' + d);
        } else {
            for (int i = 0; i < kDigits; ++i) {
                if (i == e) text[used++] = '.';
                text[used++] = static_cast<char>('0' + digit[i]);
            }
            if (e == kDigits) text[used++] = '.';
        }
        while (used > 0 && text[used - 1] == '0') --used;
        if (used > 0 && text[used - 1] == '.') --used;
        text[used] = '\0';
    } else {
        text[used++] = static_cast<char>('0' + digit[0]);
        text[used++] = '.';
        for (int i = 1; i < kDigits; ++i) text[used++] = static_cast<char>('0' + digit[i]);
        std::snprintf(text + used, sizeof text - used, e > kDigits ? "e+%03d" : "e%03d", e - 1);
    }
    FormatInto(p, kValueTextCap - static_cast<size_t>(p - out), "%s", text);
    return out;
}

char* FormatDecimal(double value, int decimals, char* out) {
    if (decimals < 1) decimals = 1;
    NumberText(RoundDecimal(value, decimals), out);
    // An exponent form has no places to fill: zeros after it would change the exponent.
    if (std::strchr(out, 'e') != nullptr) return out;
    const char* point = std::strchr(out, '.');
    if (point == nullptr) {
        AppendText(out, kValueTextCap, ".");
        point = TextEnd(out) - 1;
    }
    // Zeros up to the places asked for, as many as the buffer holds.
    for (int after = static_cast<int>(TextEnd(out) - point - 1); after < decimals; ++after) {
        if (std::strlen(out) + 1 >= kValueTextCap) break;
        AppendText(out, kValueTextCap, "0");
    }
    return out;
}

char* FormatShare(int32_t part, int32_t whole, char* out) {
    if (part == 0) return FormatInto(out, kValueTextCap, "-");
    if (part < 0 || whole < 0) return FormatInto(out, kValueTextCap, "x");
    if (whole == 0) return FormatInto(out, kValueTextCap, "*");
    // In double precision: part * 100 leaves the 32-bit range above 21,474,836.
    return FormatDecimal(static_cast<double>(part) * 100.0 / static_cast<double>(whole), 1, out);
}
