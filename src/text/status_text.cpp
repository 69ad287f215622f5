// The status text of each layout, from the period's counters and the time, and the room it takes.
#include "text/status_text.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/timefmt.h"

namespace {

std::string_view SeparatorOf(int layout) {
    if (layout <= 3) return "\r\n";
    if (layout <= 5) return " / ";
    if (layout <= 7) return "/";
    return "";
}

// The text is made every second, so its numbers are put by hand rather than
// through a printf, and its fixed words are copied whole while they fit: the
// bytes a "%2d" or "%02d" gives, cut at the buffer's last byte as a bounded
// printf cuts them.
struct StatusWriter {
    char* at;
    char* end;  // the place of the terminator when the text is cut

    // What fits of a text that does not fit whole.
    void Cut(const char* text) {
        while (at < end) *at++ = *text++;
    }
    // A word of the layout: its length is known when the code is built, so
    // the copy is a move or two.
    template <size_t N>
    void Put(const char (&text)[N]) {
        if (static_cast<size_t>(end - at) < N - 1) return Cut(text);
        std::memcpy(at, text, N - 1);
        at += N - 1;
    }
    void Put(std::string_view text) {
        for (const char c : text) Put(c);
    }
    void PutUntilNul(const char* text) {
        for (; *text != '\0'; ++text) Put(*text);
    }
    void Put(char c) {
        if (at < end) *at++ = c;
    }
    // %2d (zeros false) or %02d (zeros true), for any value.
    void Number(int value, bool zeros) {
        if (value >= 0 && value < 100) {
            // The usual counters and every field of the time: two places.
            Put(value < 10 ? (zeros ? '0' : ' ') : static_cast<char>('0' + value / 10));
            Put(static_cast<char>('0' + value % 10));
            return;
        }
        char digits[12];
        int count = 0;
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        const int length = count + (value < 0 ? 1 : 0);
        if (!zeros && length < 2) Put(' ');
        if (value < 0) Put('-');
        if (zeros && length < 2) Put('0');
        while (count > 0) Put(digits[--count]);
    }
};

}  // namespace

void FormatStatusText(int layout, int32_t period, int32_t e, int32_t t, const SYSTEMTIME& now, char* text, size_t cap) {
    // Layouts past 7 show no text: the buffer keeps what it holds.
    if (cap == 0 || layout < 0 || layout > 7) return;
    const bool longCounters = layout == 0 || layout == 1 || layout == 4 || layout == 5;
    const std::string_view sep = SeparatorOf(layout);
    StatusWriter w{text, text + cap - 1};
    if (longCounters) {
        // 起動 %2d回目%s今回 %2d時間%02d分%02d秒%s合計 %2d時間%02d分%02d秒
        w.Put("起動 ");
        w.Number(period, false);
        w.Put("回目");
        w.Put(sep);
        w.Put("今回 ");
        w.Number(e / 3600, false);
        w.Put("時間");
        w.Number(e / 60 % 60, true);
        w.Put("分");
        w.Number(e % 60, true);
        w.Put("秒");
        w.Put(sep);
        w.Put("合計 ");
        w.Number(t / 3600, false);
        w.Put("時間");
        w.Number(t / 60 % 60, true);
        w.Put("分");
        w.Number(t % 60, true);
        w.Put("秒");
    } else {
        // %2d%s%2d:%02d%s%2d:%02d
        w.Number(period, false);
        w.Put(sep);
        w.Number(e / 3600, false);
        w.Put(':');
        w.Number(e / 60 % 60, true);
        w.Put(sep);
        w.Number(t / 3600, false);
        w.Put(':');
        w.Number(t / 60 % 60, true);
    }
    if (layout == 0 || layout == 4 || layout == 2 || layout == 6) {
        char day[3] = "";
        WeekdayName(now.wDayOfWeek, day);
        w.Put(sep);
        if (layout == 0 || layout == 4) {
            // 日付 %02d年%02d月%02d日(%s)%s時刻 %2d時%02d分%02d秒
            w.Put("日付 ");
            w.Number(now.wYear - 2000, true);
            w.Put("年");
            w.Number(now.wMonth, true);
            w.Put("月");
            w.Number(now.wDay, true);
            w.Put("日(");
            w.PutUntilNul(day);
            w.Put(")");
            w.Put(sep);
            w.Put("時刻 ");
            w.Number(now.wHour, false);
            w.Put("時");
            w.Number(now.wMinute, true);
            w.Put("分");
            w.Number(now.wSecond, true);
            w.Put("秒");
        } else {
            // %2d,%s%s%2d:%02d
            w.Number(now.wDay, false);
            w.Put(',');
            w.PutUntilNul(day);
            w.Put(sep);
            w.Number(now.wHour, false);
            w.Put(':');
            w.Number(now.wMinute, true);
        }
    }
    *w.at = '\0';
}

StatusExtent StatusTextExtent(int layout, int32_t charWidth, int32_t lineHeight) {
    if (layout < 0 || layout >= 8) return {0, 0};
    // Every field at its widest below 100 hours: the formats give each a fixed width there.
    const int32_t most = 99 * 3600 + 59 * 60 + 59;
    const SYSTEMTIME widest{2099, 12, 3, 31, 23, 59, 59, 0};
    char text[128] = "";
    FormatStatusText(layout, 99, most, most, widest, text, sizeof text);
    int32_t longest = 0, lines = 0;
    for (const char* line = text;; ) {
        const char* end = std::strstr(line, "\r\n");
        const size_t bytes = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
        if (static_cast<int32_t>(bytes) > longest) longest = static_cast<int32_t>(bytes);
        ++lines;
        if (end == nullptr) break;
        line = end + 2;
    }
    return {longest * charWidth, lines * lineHeight};
}
