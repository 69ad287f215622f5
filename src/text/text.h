// Text helpers every part uses: length, search, number reading, prefixing and bounded formatting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Position of the terminating zero byte.
char* TextEnd(char* text);
const char* TextEnd(const char* text);
// 1-based position of pattern in text at or after start; 0 when absent.
int FindText(int start, const char* text, const char* pattern);
// The numeric reading of a number held as text ("&H" hex, "&O" octal, decimals truncated).
int32_t TextToInt(const char* text);
// Puts prefix in front of text; cap is the capacity of text's buffer. A result
// that would not fit is cut at the buffer's end (always terminated).
char* PrependText(const char* prefix, char* text, size_t cap);
// Formats at TextEnd(buffer) like wsprintfA (%d with width, zero padding and
// left alignment, %s), never writing past cap bytes of buffer. Returns buffer.
char* AppendFormat(char* buffer, size_t cap, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The same, replacing the buffer's content.
char* FormatInto(char* buffer, size_t cap, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Appends text at TextEnd(buffer), cut at the buffer's capacity.
char* AppendText(char* buffer, size_t cap, const char* text);
// Formats like AppendFormat at the end of a text that grows as needed, so a
// field wider than planned widens the text instead of being cut.
void AppendFormatTo(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
