// The 表示 page's warning for a place that no screen shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/desktop.h"
#include "editor/place_check.h"
#include "support/desktop_fixture.h"

namespace {

struct PlaceRow {
    const char* name;
    const char *wX, *wY;
    std::vector<OsRect> moreScreens;
    const char* warning;  // empty: no warning
};

class PlaceCheckTest : public DesktopTest, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(PlaceCheckTest, WarnsOnlyWhenNoScreenShowsTheWindow) {
    const PlaceRow& r = GetParam();
    HostSetScreen(1366, 768);  // work area 1366 by 728
    for (const OsRect& s : r.moreScreens) HostAddScreen(s);
    // The literals are Shift-JIS bytes, as the program's texts are.
    const std::string got = OffScreenWarning(r.wX, r.wY, 128, 62);
    EXPECT_EQ(got, r.warning) << HostToUtf8(got);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceCheckTest,
    ::testing::Values(
        PlaceRow{"PastTheRightEdge", "5000", "40", {},
                 "横 5000・縦 40 の位置は、いまの画面のどれにも入ってませんぜ。\r\n"
                 "Vellumar は起動のとき、一番近い画面の中に出しやす (設定の値はそのまま残しやす)。"},
        PlaceRow{"FarEdgeWordWithANumberBelow", "右", "900", {},
                 "横 1238・縦 900 の位置は、いまの画面のどれにも入ってませんぜ。\r\n"
                 "Vellumar は起動のとき、一番近い画面の中に出しやす (設定の値はそのまま残しやす)。"},
        PlaceRow{"ARemovedMonitorOnTheLeft", "-1500", "300", {},
                 "横 -1500・縦 300 の位置は、いまの画面のどれにも入ってませんぜ。\r\n"
                 "Vellumar は起動のとき、一番近い画面の中に出しやす (設定の値はそのまま残しやす)。"},
        PlaceRow{"WordsAreAlwaysOnTheScreen", "右", "下", {}, ""},
        PlaceRow{"CentreWords", "中", "中", {}, ""},
        PlaceRow{"PartlyOnTheScreen", "1300", "-20", {}, ""},
        PlaceRow{"TheLastPixelColumnStillShows", "1365", "0", {}, ""},
        PlaceRow{"JustPastTheEdge", "1366", "0", {},
                 "横 1366・縦 0 の位置は、いまの画面のどれにも入ってませんぜ。\r\n"
                 "Vellumar は起動のとき、一番近い画面の中に出しやす (設定の値はそのまま残しやす)。"},
        PlaceRow{"OnASecondScreen", "2000", "100", {OsRect{1366, 0, 3286, 1080}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
