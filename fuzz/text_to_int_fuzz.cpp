// Fuzz target for TextToInt: any bytes, NUL-terminated, read safely and as strtod / strtoull read the same number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "text/text.h"

namespace {

bool IsDigitOf(char c, int radix) {
    if (c >= '0' && c <= '7') return true;
    if (radix == 8) return false;
    return (c >= '8' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Values outside the 32-bit range come out as INT32_MIN, the processor's "integer indefinite".
int32_t Truncated(double value) {
    if (value <= -2147483649.0 || value >= 2147483648.0 || value != value) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The same reading by other means: the C library's strtod / strtoull on the part that counts.
int32_t ExpectedInt(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '&') {
        const int radix = (p[1] == 'H' || p[1] == 'h') ? 16 : (p[1] == 'O' || p[1] == 'o') ? 8 : 0;
        if (radix == 0) return 0;
        std::string digits;
        for (const char* q = p + 2; IsDigitOf(*q, radix); ++q) {
            if (!digits.empty() || *q != '0') digits += *q;
        }
        // 2^32 and beyond needs more than 8 hex or 11 octal digits.
        if (digits.size() > (radix == 16 ? 8u : 11u)) return INT32_MIN;
        if (digits.empty()) return 0;
        const unsigned long long value = std::strtoull(digits.c_str(), nullptr, radix);
        return value > 2147483647ull ? INT32_MIN : static_cast<int32_t>(value);
    }
    std::string number;
    if (*p == '-' || *p == '+') number += *p++;
    std::string whole, fraction;
    while (*p >= '0' && *p <= '9') whole += *p++;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') fraction += *p++;
    }
    number += whole.empty() ? "0" : whole;
    if (!fraction.empty()) number += "." + fraction;
    return Truncated(std::strtod(number.c_str(), nullptr));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy with its terminator, allocated to the byte: a read past the first NUL is caught.
    const std::unique_ptr<char[]> text(new char[size + 1]);
    if (size > 0) std::memcpy(text.get(), data, size);
    text[size] = '\0';
    const int32_t read = TextToInt(text.get());
    FUZZ_REQUIRE(read == ExpectedInt(text.get()));
    return 0;
}
