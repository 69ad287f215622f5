// The status text put together by hand gives the bytes the printf formats give, for every layout, value and buffer size.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "text/text.h"
#include "text/timefmt.h"
#include "text/status_text.h"

namespace {

// The text as the formats of the layouts give it through the bounded printf.
void ByTheFormats(int layout, int32_t period, int32_t e, int32_t t, const SYSTEMTIME& now, char* text, size_t cap) {
    const char* sep = layout <= 3 ? "\r\n" : layout <= 5 ? " / " : layout <= 7 ? "/" : "";
    const bool longCounters = layout == 0 || layout == 1 || layout == 4 || layout == 5;
    const bool shortCounters = layout == 2 || layout == 3 || layout == 6 || layout == 7;
    if (longCounters) {
        FormatInto(text, cap, "起動 %2d回目%s今回 %2d時間%02d分%02d秒%s合計 %2d時間%02d分%02d秒", period, sep, e / 3600,
                   e / 60 % 60, e % 60, sep, t / 3600, t / 60 % 60, t % 60);
    } else if (shortCounters) {
        FormatInto(text, cap, "%2d%s%2d:%02d%s%2d:%02d", period, sep, e / 3600, e / 60 % 60, sep, t / 3600, t / 60 % 60);
    }
    if (layout == 0 || layout == 4 || layout == 2 || layout == 6) {
        char day[3] = "";
        WeekdayName(now.wDayOfWeek, day);
        if (layout == 0 || layout == 4)
            AppendFormat(text, cap, "%s日付 %02d年%02d月%02d日(%s)%s時刻 %2d時%02d分%02d秒", sep, now.wYear - 2000,
                         now.wMonth, now.wDay, day, sep, now.wHour, now.wMinute, now.wSecond);
        else
            AppendFormat(text, cap, "%s%2d,%s%s%2d:%02d", sep, now.wDay, day, sep, now.wHour, now.wMinute);
    }
}

SYSTEMTIME At(int year, int month, int day, int weekday, int hour, int minute, int second) {
    SYSTEMTIME t{};
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDay = static_cast<uint16_t>(day);
    t.wDayOfWeek = static_cast<uint16_t>(weekday);
    t.wHour = static_cast<uint16_t>(hour);
    t.wMinute = static_cast<uint16_t>(minute);
    t.wSecond = static_cast<uint16_t>(second);
    return t;
}

TEST(StatusText, EveryLayoutValueAndSizeGivesTheBytesOfTheFormats) {
    const int32_t numbers[] = {0, 1, 9, 10, 59, 61, 3599, 3600, 36000, 359999, 360000, -1, -59, -3601, INT_MAX, INT_MIN};
    const SYSTEMTIME times[] = {At(2024, 5, 3, 5, 9, 5, 3), At(2000, 1, 1, 6, 0, 0, 0), At(1601, 12, 31, 0, 23, 59, 59),
                                At(30827, 12, 31, 4, 23, 59, 59), At(2024, 5, 3, 9, 10, 0, 0)};
    // Every size up to past the longest text, so that a cut falls on each byte of each word and number.
    std::vector<size_t> caps;
    for (size_t cap = 1; cap <= 130; ++cap) caps.push_back(cap);
    caps.push_back(512);
    for (int layout = 0; layout <= 9; ++layout) {
        for (size_t n = 0; n < std::size(numbers); ++n) {
            const int32_t period = numbers[(n + 3) % std::size(numbers)];
            const int32_t e = numbers[n];
            const int32_t t = numbers[(n * 7 + 1) % std::size(numbers)];
            for (const SYSTEMTIME& now : times) {
                for (size_t cap : caps) {
                    char want[600], got[600];
                    std::memset(want, 'q', sizeof want);
                    std::memset(got, 'q', sizeof got);
                    want[0] = got[0] = '\0';
                    ByTheFormats(layout, period, e, t, now, want, cap);
                    FormatStatusText(layout, period, e, t, now, got, cap);
                    ASSERT_EQ(std::memcmp(got, want, sizeof got), 0)
                        << "layout " << layout << " period " << period << " e " << e << " t " << t << " year "
                        << now.wYear << " cap " << cap << ": got " << std::string(got, strnlen(got, cap)).size()
                        << " bytes, wanted " << std::string(want, strnlen(want, cap)).size();
                }
            }
        }
    }
}

// Second after second in one buffer, as the tick makes it: across minutes,
// hours and days, from counters below zero to above, with the buffer changed
// in between, another buffer or layout used, and the size changed: each text
// is the one the formats give.
TEST(StatusText, TheTextOfEachSecondInTheSameBufferIsTheTextOfTheFormats) {
    struct Run {
        int32_t e, t;       // the counters at the first second
        int32_t period;
        size_t cap;
    };
    const Run runs[] = {{3500, 7100, 2, 128}, {-130, -70, 1, 128}, {0, 86390, 99, 128},
                        {359990, 359990, 100, 128}, {50, 50, 3, 60}, {INT_MAX - 100, INT_MAX - 100, 7, 128}};
    for (int layout = 0; layout <= 9; ++layout) {
        for (const Run& r : runs) {
            char got[600];
            std::memset(got, 'q', sizeof got);
            char want[600];
            // 23:58:00 on the last day of a month, so that the clock passes midnight too.
            int64_t clock = 23 * 3600 + 58 * 60;
            for (int second = 0; second < 200; ++second, ++clock) {
                const int32_t e = static_cast<int32_t>(static_cast<uint32_t>(r.e) + static_cast<uint32_t>(second));
                const int32_t t = static_cast<int32_t>(static_cast<uint32_t>(r.t) + static_cast<uint32_t>(second));
                const int day = clock < 86400 ? 31 : 1;
                const int64_t daytime = clock % 86400;
                const SYSTEMTIME now = At(2024, clock < 86400 ? 5 : 6, day, clock < 86400 ? 5 : 6,
                                          static_cast<int>(daytime / 3600), static_cast<int>(daytime / 60 % 60),
                                          static_cast<int>(daytime % 60));
                // Now and then something else happens to the buffer, or on this thread, between two seconds.
                if (second == 37) got[5] ^= 1;
                if (second == 61) got[1] = '\0';
                if (second == 90) {
                    char other[128];
                    FormatStatusText(layout, r.period, e, t, now, other, sizeof other);
                }
                if (second == 120) FormatStatusText((layout + 1) % 8, r.period, e, t, now, got, r.cap);
                const int32_t period = second < 150 ? r.period : r.period + 1;
                const size_t cap = second < 170 ? r.cap : 21;
                std::memcpy(want, got, sizeof want);
                ByTheFormats(layout, period, e, t, now, want, cap);
                FormatStatusText(layout, period, e, t, now, got, cap);
                ASSERT_EQ(std::memcmp(got, want, sizeof got), 0)
                    << "layout " << layout << " e " << e << " t " << t << " second " << second << ": got \""
                    << std::string(got, strnlen(got, cap)) << "\"";
            }
        }
    }
}

// A layout without text leaves the buffer as it was; no size writes past the buffer.
TEST(StatusText, NothingIsWrittenOutsideTheBufferOrForALayoutWithoutText) {
    char text[8] = "keep";
    FormatStatusText(8, 1, 2, 3, At(2024, 5, 3, 5, 9, 5, 3), text, sizeof text);
    EXPECT_STREQ(text, "keep");
    char guarded[16];
    std::memset(guarded, 'g', sizeof guarded);
    FormatStatusText(0, 12, 4000, 9000, At(2024, 5, 3, 5, 9, 5, 3), guarded + 4, 6);
    EXPECT_EQ(guarded[9], '\0');
    for (int i : {0, 1, 2, 3, 10, 11, 15}) EXPECT_EQ(guarded[i], 'g') << i;
    FormatStatusText(0, 12, 4000, 9000, At(2024, 5, 3, 5, 9, 5, 3), guarded + 4, 0);
    EXPECT_EQ(guarded[4], "起"[0]);
}

}  // namespace
