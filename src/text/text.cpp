// Text helpers: terminator search, byte search, the numeric reading of number texts, prefixing and bounded formatting.
#include "text/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

char* TextEnd(char* text) {
    return text + std::strlen(text);
}

const char* TextEnd(const char* text) {
    return text + std::strlen(text);
}

int FindText(int start, const char* text, const char* pattern) {
    if (start < 1 || text == nullptr || pattern == nullptr || *text == '\0' || *pattern == '\0') return 0;
    const long long textLength = static_cast<long long>(std::strlen(text));
    const long long patternLength = static_cast<long long>(std::strlen(pattern));
    const long long last = textLength - patternLength;
    for (long long p = start - 1; p <= last; ++p) {
        if (std::memcmp(text + p, pattern, static_cast<size_t>(patternLength)) == 0) return static_cast<int>(p + 1);
    }
    return 0;
}

namespace {

constexpr double kIntMin = -2147483648.0;
constexpr double kIntMax = 2147483647.0;

// Truncation toward zero; anything that does not fit comes out as the
// "integer indefinite" value, as the processor's conversion gives it.
int32_t TruncateToInt(double value) {
    if (!(value > kIntMin - 1.0 && value < kIntMax + 1.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int DigitValue(char c, int radix) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < radix ? v : -1;
}

// "&H..." and "&O...": an unsigned run of digits, read from the byte after the letter.
int32_t ReadRadixNumber(const char* text) {
    const char letter = UpperAscii(text[1]);
    int radix = 0;
    if (letter == 'H') radix = 16;
    else if (letter == 'O') radix = 8;
    else return 0;
    // Once the sum passes 2^32 it can only grow and will not fit; stop
    // accumulating there so no run length can overflow.
    constexpr uint64_t kBeyond = uint64_t{1} << 32;
    uint64_t value = 0;
    for (const char* p = text + 2;; ++p) {
        const int digit = DigitValue(UpperAscii(*p), radix);
        if (digit < 0) break;
        if (value < kBeyond) value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
    }
    return TruncateToInt(static_cast<double>(value));
}

// Whether a decimal fraction lifts the integer next - 1 to next (1 <= next <= 10^10)
// when the decimal is rounded to the nearest double. The doubles just below next
// are 2^-(k-1) apart, so the decimal reaches next from the halfway point
// 1 - 2^-k of the fraction on; exactly halfway goes to next too, as its last
// significand bit is the even one. 2^-k has exactly k decimal digits (k <= 54),
// so comparing the fraction's digits with those of 1 - 2^-k is exact.
bool FractionRoundsUp(uint64_t next, const char* fracBegin, const char* fracEnd) {
    int exponent = 0;  // floor(log2(next))
    while ((next >> (exponent + 1)) != 0) ++exponent;
    const bool powerOfTwo = (next & (next - 1)) == 0;
    const int k = (powerOfTwo ? 54 : 53) - exponent;
    // The digits of 2^-k: halve 0.5 k - 1 times; each halving adds one digit, a 5.
    constexpr int kMaxDigits = 54;
    unsigned char half[kMaxDigits] = {5};
    int length = 1;
    while (length < k) {
        int carry = 0;
        for (int i = 0; i < length; ++i) {
            const int current = carry * 10 + half[i];
            half[i] = static_cast<unsigned char>(current / 2);
            carry = current % 2;
        }
        half[length++] = 5;
    }
    const size_t fracLength = static_cast<size_t>(fracEnd - fracBegin);
    for (int i = 0; i < k; ++i) {
        // 1 - 2^-k digit by digit: nines' complement, and 10 - 5 in the last place.
        const int threshold = i + 1 < k ? 9 - half[i] : 10 - half[i];
        const int digit = static_cast<size_t>(i) < fracLength ? fracBegin[i] - '0' : 0;
        if (digit != threshold) return digit > threshold;
    }
    return true;
}

// [sign] digits [. digits]: the double nearest to the decimal, then truncated.
// Worked out on the digits, without a floating-point parser: the truncated
// nearest double is the integer part, or one more when the fraction rounds up.
int32_t ReadDecimalNumber(const char* text) {
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    const char* intBegin = text;
    while (*text >= '0' && *text <= '9') ++text;
    const char* intEnd = text;
    const char* fracBegin = text;
    const char* fracEnd = text;
    if (*text == '.') {
        fracBegin = ++text;
        while (*text >= '0' && *text <= '9') ++text;
        fracEnd = text;
    }
    while (intBegin < intEnd && *intBegin == '0') ++intBegin;
    // More than ten significant integer digits is at least 10^10: out of range either way.
    if (intEnd - intBegin > 10) return INT32_MIN;
    uint64_t magnitude = 0;  // below 10^10
    for (const char* p = intBegin; p < intEnd; ++p) magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
    if (fracBegin < fracEnd && FractionRoundsUp(magnitude + 1, fracBegin, fracEnd)) ++magnitude;
    // The processor's conversion of a double that does not fit gives INT32_MIN,
    // which is also where -2^31 itself lands.
    if (magnitude > (negative ? uint64_t{2147483648} : uint64_t{2147483647})) return INT32_MIN;
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
}

}  // namespace

int32_t TextToInt(const char* text) {
    if (text == nullptr) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    if (*text == '&') return ReadRadixNumber(text);
    return ReadDecimalNumber(text);
}

char* PrependText(const char* prefix, char* text, size_t cap) {
    if (cap == 0) return text;
    // A copy, so a prefix that lies inside text's buffer survives the move.
    const std::string head(prefix);
    size_t textLength = strnlen(text, cap);
    if (textLength == cap) textLength = cap - 1;
    size_t total = head.size() + textLength;
    if (total > cap - 1) total = cap - 1;
    const size_t headKept = head.size() < total ? head.size() : total;
    const size_t textKept = total - headKept;
    std::memmove(text + headKept, text, textKept);
    std::memcpy(text, head.data(), headKept);
    text[total] = '\0';
    return text;
}

namespace {

char* AppendFormatList(char* buffer, size_t cap, const char* format, va_list args) {
    const size_t used = strnlen(buffer, cap);
    if (used >= cap) return buffer;  // no room, not even for a terminator
    std::vsnprintf(buffer + used, cap - used, format, args);
    return buffer;
}

}  // namespace

char* AppendFormat(char* buffer, size_t cap, const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatList(buffer, cap, format, args);
    va_end(args);
    return buffer;
}

char* FormatInto(char* buffer, size_t cap, const char* format, ...) {
    if (cap == 0) return buffer;
    buffer[0] = '\0';
    va_list args;
    va_start(args, format);
    AppendFormatList(buffer, cap, format, args);
    va_end(args);
    return buffer;
}

char* AppendText(char* buffer, size_t cap, const char* text) {
    const size_t used = strnlen(buffer, cap);
    if (used >= cap) return buffer;
    size_t length = std::strlen(text);
    if (length > cap - 1 - used) length = cap - 1 - used;
    std::memmove(buffer + used, text, length);
    buffer[used + length] = '\0';
    return buffer;
}

void AppendFormatTo(std::string& text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        const size_t used = text.size();
        text.resize(used + static_cast<size_t>(length) + 1);  // vsnprintf writes the terminator too
        std::vsnprintf(text.data() + used, static_cast<size_t>(length) + 1, format, again);
        text.resize(used + static_cast<size_t>(length));
    }
    va_end(again);
}
