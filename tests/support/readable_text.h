// Byte-exact comparison of Shift-JIS texts whose failure message shows them as UTF-8, blanks as ␣.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <string>

// The text in UTF-8 with every blank shown as U+2423; bytes that do not
// convert are shown as \xNN.
inline std::string ReadableText(const char* text) {
    if (text == nullptr) return "(null)";
    std::string out = "\"";
    iconv_t cd = iconv_open("UTF-8", "CP932");
    const char* p = text;
    size_t left = std::strlen(text);
    while (left > 0) {
        if (*p == ' ') {
            out += "\xE2\x90\xA3";
            ++p;
            --left;
            continue;
        }
        // One character at a time: one byte, or a lead and a trail byte.
        const unsigned char b = static_cast<unsigned char>(*p);
        const size_t width = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && left >= 2 ? 2 : 1;
        char converted[8];
        char* in = const_cast<char*>(p);
        size_t inLeft = width;
        char* dst = converted;
        size_t dstLeft = sizeof converted;
        if (cd != reinterpret_cast<iconv_t>(-1) &&
            iconv(cd, &in, &inLeft, &dst, &dstLeft) != static_cast<size_t>(-1) && inLeft == 0) {
            out.append(converted, static_cast<size_t>(dst - converted));
        } else {
            for (size_t i = 0; i < width; ++i) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(p[i]));
                out += hex;
            }
        }
        p += width;
        left -= width;
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return out + "\"";
}

inline std::string Readable(const std::string& text) { return ReadableText(text.c_str()); }

// Use as EXPECT_PRED_FORMAT2(SameText, actual, expected).
inline ::testing::AssertionResult SameText(const char* actualExpr, const char* expectedExpr, const char* actual,
                                           const char* expected) {
    if (actual != nullptr && expected != nullptr && std::strcmp(actual, expected) == 0)
        return ::testing::AssertionSuccess();
    // A literal's own spelling would come out as raw Shift-JIS bytes; name it by its role.
    const bool literal = expectedExpr[0] == '"';
    return ::testing::AssertionFailure() << (actualExpr[0] == '"' ? "actual" : actualExpr) << " is "
                                         << ReadableText(actual) << "\n"
                                         << (literal ? "expected" : expectedExpr) << " is " << ReadableText(expected);
}
