// Fuzz target for the report's number texts: shares, rounding, decimals and the text of any double, in buffers of kValueTextCap.
//
// Input: records of 17 bytes, each a double (8 bytes), part and whole (4 bytes each,
// little-endian int32) and the decimal places (1 byte, signed); a short last record is
// filled with zeros.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/timefmt.h"
#include "report/numbers.h"

namespace {

constexpr size_t kRecord = 17;

// A buffer of exactly the documented capacity, so AddressSanitizer sees any write past it.
struct ValueBuffer {
    std::unique_ptr<char[]> bytes{new char[kValueTextCap]};
    ValueBuffer() { std::memset(bytes.get(), '#', kValueTextCap); }
    char* get() { return bytes.get(); }
};

// Terminated within the buffer, and printable ASCII only.
std::string_view CheckedText(const char* out) {
    const void* nul = std::memchr(out, '\0', kValueTextCap);
    FUZZ_REQUIRE(nul != nullptr);
    const std::string_view text(out, static_cast<const char*>(nul) - out);
    for (const char c : text) FUZZ_REQUIRE(c >= 0x20 && c <= 0x7E);
    return text;
}

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The exponent of the text's leading digit, and how many significant digits it shows.
void ShapeOf(std::string_view text, int* exponent, int* significant) {
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    const size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    const size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : mantissa.substr(point + 1);
    FUZZ_REQUIRE(IsDigits(whole));
    FUZZ_REQUIRE(point == std::string_view::npos || IsDigits(fraction));
    if (e != std::string_view::npos) {
        // d.dddddddddddddde+NNN or d.dddddddddddddde-NN (-NNN below 10^-99): fifteen digits, the first not 0.
        FUZZ_REQUIRE(whole.size() == 1 && whole[0] != '0' && fraction.size() == 14);
        const std::string_view power = text.substr(e + 1);
        FUZZ_REQUIRE(!power.empty() && IsDigits(power.substr(1)));
        if (power[0] == '+') {
            FUZZ_REQUIRE(power.size() == 4);
        } else {
            FUZZ_REQUIRE(power[0] == '-' && (power.size() == 3 || (power.size() == 4 && power[1] != '0')));
        }
        *exponent = std::atoi(std::string(power).c_str());
        *significant = 15;
        return;
    }
    // Fixed: the shortest text, so no zero ends a fraction and no zero leads a whole part.
    FUZZ_REQUIRE(fraction.empty() || fraction.back() != '0');
    FUZZ_REQUIRE(whole.size() == 1 || whole[0] != '0');
    if (whole != "0") {
        *exponent = static_cast<int>(whole.size()) - 1;
        *significant = static_cast<int>(whole.size() + fraction.size());
    } else {
        const size_t first = fraction.find_first_not_of('0');
        FUZZ_REQUIRE(first != std::string_view::npos);  // "0" alone is handled before
        *exponent = -static_cast<int>(first) - 1;
        *significant = static_cast<int>(fraction.size() - first);
    }
}

void CheckNumberText(double value) {
    ValueBuffer out;
    FUZZ_REQUIRE(NumberText(value, out.get()) == out.get());
    const std::string_view text = CheckedText(out.get());
    if (std::isnan(value)) {
        FUZZ_REQUIRE(text == "nan");
        return;
    }
    if (std::isinf(value)) {
        FUZZ_REQUIRE(text == (value < 0 ? "-inf" : "inf"));
        return;
    }
    if (value == 0.0) {
        FUZZ_REQUIRE(text == "0");
        return;
    }
    FUZZ_REQUIRE((text[0] == '-') == (value < 0));
    int exponent = 0, significant = 0;
    ShapeOf(text, &exponent, &significant);
    FUZZ_REQUIRE(significant >= 1 && significant <= 15);
    // Fixed from 0.0001 to below 10^15, as the text's own leading digit says.
    FUZZ_REQUIRE((text.find('e') == std::string_view::npos) == (exponent >= -4 && exponent <= 14));
    // The value to 15 significant digits, rounded half up: off by half a unit of the
    // fifteenth digit at most. strtold (64-bit mantissa) reads the text without losing any of it.
    const long double back = std::strtold(std::string(text).c_str(), nullptr);
    const long double unit = std::pow(10.0L, exponent - 14);
    FUZZ_REQUIRE(std::fabs(back - static_cast<long double>(value)) <= unit * 0.5001L);
}

void CheckRoundAndDecimal(double value, int decimals) {
    const double rounded = RoundDecimal(value, decimals);
    FUZZ_REQUIRE(std::isfinite(rounded));
    const int places = decimals < 1 ? 1 : decimals > 20 ? 20 : decimals;
    const long double v = value, r = rounded;
    const long double step = std::pow(10.0L, -places);
    // Within the 64-bit count RoundDecimal works in: half up, negatives cut toward zero,
    // give or take the double's own error in scaling.
    if (std::isfinite(value) && std::fabs(v) * 10 < 9.0e18L * step) {
        const long double slack = std::fabs(v) * 1e-15L + 1e-300L;
        if (value >= 0) {
            FUZZ_REQUIRE(std::fabs(r - v) <= step * 0.5L + slack);
        } else {
            FUZZ_REQUIRE(r <= 0 && r >= v - slack && r - v < step + slack);
        }
    }

    ValueBuffer out;
    FUZZ_REQUIRE(FormatDecimal(value, decimals, out.get()) == out.get());
    const std::string_view text = CheckedText(out.get());
    ValueBuffer plain;
    NumberText(rounded, plain.get());
    // The places filled in never change the number the text shows.
    FUZZ_REQUIRE(std::strtold(std::string(text).c_str(), nullptr) == std::strtold(plain.get(), nullptr));
    if (text.find('e') == std::string_view::npos) {
        // Exactly the places asked for, unless the buffer is full first.
        const size_t point = text.find('.');
        FUZZ_REQUIRE(point != std::string_view::npos);
        const size_t after = text.size() - point - 1;
        const size_t wanted = static_cast<size_t>(decimals < 1 ? 1 : decimals);
        FUZZ_REQUIRE(after == wanted || (after < wanted && text.size() == kValueTextCap - 1));
    }
}

void CheckShare(int32_t part, int32_t whole) {
    ValueBuffer out;
    FUZZ_REQUIRE(FormatShare(part, whole, out.get()) == out.get());
    const std::string_view text = CheckedText(out.get());
    if (part == 0) {
        FUZZ_REQUIRE(text == "-");
    } else if (part < 0 || whole < 0) {
        FUZZ_REQUIRE(text == "x");
    } else if (whole == 0) {
        FUZZ_REQUIRE(text == "*");
    } else {
        // Percent with one decimal, within half a tenth of the quotient.
        const size_t point = text.find('.');
        FUZZ_REQUIRE(point != std::string_view::npos && point + 2 == text.size());
        FUZZ_REQUIRE(IsDigits(text.substr(0, point)) && IsDigits(text.substr(point + 1)));
        const long double exact = static_cast<long double>(part) * 100.0L / static_cast<long double>(whole);
        const long double shown = std::strtold(std::string(text).c_str(), nullptr);
        FUZZ_REQUIRE(std::fabs(shown - exact) <= 0.05L + exact * 1e-14L);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (size_t at = 0; at < size && at < 64 * kRecord; at += kRecord) {
        uint8_t record[kRecord] = {};
        std::memcpy(record, data + at, size - at < kRecord ? size - at : kRecord);
        double value;
        int32_t part, whole;
        std::memcpy(&value, record, 8);
        std::memcpy(&part, record + 8, 4);
        std::memcpy(&whole, record + 12, 4);
        const int decimals = static_cast<int8_t>(record[16]);

        CheckNumberText(value);
        CheckRoundAndDecimal(value, decimals);
        CheckShare(part, whole);
    }
    return 0;
}
