// The room each status layout's text takes in a font cell: the widest line and the number of lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text/status_text.h"

namespace {

struct ExtentRow {
    int layout;
    int longestBytes;  // counted by hand from the formats, every counter below 100 hours
    int lines;
};

// Layout 0: "日付 26年12月24日(木)" is the longest of five lines (21 bytes).
// Layout 4: 11 + 3 + 19 + 3 + 19 + 3 + 21 + 3 + 17 bytes on one line.
const ExtentRow kRows[] = {
    {0, 21, 5}, {1, 19, 3}, {2, 5, 5},  {3, 5, 3},
    {4, 99, 1}, {5, 55, 1}, {6, 26, 1}, {7, 14, 1},
};

class ExtentTest : public ::testing::TestWithParam<ExtentRow> {};

TEST_P(ExtentTest, WidestLineTimesTheCellAndLinesTimesTheLineHeight) {
    const ExtentRow& r = GetParam();
    for (const auto& [cw, lh] : {std::pair{8, 16}, std::pair{9, 17}, std::pair{12, 24}}) {
        const StatusExtent e = StatusTextExtent(r.layout, cw, lh);
        EXPECT_EQ(e.width, r.longestBytes * cw) << "cell " << cw << "x" << lh;
        EXPECT_EQ(e.height, r.lines * lh) << "cell " << cw << "x" << lh;
    }
}

// Every real text of the layout lies within its extent, whatever the counters
// and the clock say (below 100 hours).
TEST_P(ExtentTest, NoRealTextIsWiderOrTallerThanTheExtent) {
    const ExtentRow& r = GetParam();
    const StatusExtent e = StatusTextExtent(r.layout, 1, 1);
    const int32_t seconds[] = {0, 59, 3725, 36000, 99 * 3600 + 59 * 60 + 59};
    const SYSTEMTIME times[] = {{2000, 1, 6, 1, 0, 0, 0, 0}, {2026, 12, 4, 24, 9, 5, 3, 0}, {2099, 12, 3, 31, 23, 59, 59, 0}};
    for (int32_t e1 : seconds)
        for (const SYSTEMTIME& now : times) {
            char text[128] = "";
            FormatStatusText(r.layout, e1 % 100, e1, e1, now, text, sizeof text);
            std::string all(text);
            int lines = 0;
            for (size_t start = 0;;) {
                const size_t end = all.find("\r\n", start);
                const std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
                EXPECT_LE(static_cast<int>(line.size()), e.width) << r.layout << " at " << e1;
                ++lines;
                if (end == std::string::npos) break;
                start = end + 2;
            }
            EXPECT_EQ(lines, e.height) << r.layout;
        }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExtentTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "Layout" + std::to_string(info.param.layout); });

TEST(ExtentTest, LayoutsWithoutTextNeedNothing) {
    for (int layout : {8, 9, 255, -1}) {
        const StatusExtent e = StatusTextExtent(layout, 8, 16);
        EXPECT_EQ(e.width, 0) << layout;
        EXPECT_EQ(e.height, 0) << layout;
    }
}

}  // namespace
