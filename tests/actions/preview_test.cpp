// The schedule's preview against the program itself: the same lines at the same ticks, and the words of a line.
#include "actions/preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/readable_text.h"
#include "platform/host/desktop.h"
#include "settings/profile.h"
#include "support/desktop_fixture.h"

namespace {

class PreviewTest : public DesktopTest {};

std::string Clock(const SYSTEMTIME& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d %02d:%02d:%02d", t.wDay, t.wHour, t.wMinute, t.wSecond);
    return text;
}

// One line of each timing, a weekday list, and a restriction window in the
// evening: what the preview says, and what the program on the simulated
// desktop does over the same day, must be the same, tick for tick.
TEST_F(PreviewTest, ThePreviewIsWhatTheProgramDoes) {
    const std::vector<std::string> lines = {
        "0\t1\t\t0\tone minute in", "1\t3\t\t0\tthree minutes today", "2\t600\t\t0\tat ten",
        "2\t540\t月水金\t0\tnine on Mon Wed Fri", "2\t780\t金\t0\tone pm on Fridays", "0\t0\t\t15\t",
        "2\t1320\t\t10\t60"};
    std::vector<std::string> ini = {"[SETTING]", "Ver=30600", "[ACTION]"};
    ini.insert(ini.end(), lines.begin(), lines.end());
    WriteSettings(ini);

    // The preview, from the section as the program reads it.
    const std::string content = ReadFile("vellumar.ini");
    const std::vector<std::string_view> section = ProfileSectionLines(content, "ACTION");
    std::string packed(content.size() + 2, '\0');
    const size_t length = ProfilePackLines(section, packed.data(), packed.size());
    HostSetClock(2024, 5, 3, 9, 30, 0);  // a Friday
    const std::vector<PreviewItem> preview = PreviewSchedule(packed.data(), length, HostClock(), true, 0, 7);
    std::vector<std::string> said;
    for (const PreviewItem& p : preview)
        said.push_back(Clock(p.when) + " " + (p.forcedEnd ? "power-off" : p.kind == 0 ? p.param : p.kind == 10 ? "restriction" : "fortune"));

    // The program itself.
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(14 * 3600);
    std::vector<std::string> done;
    for (const HostEffect& e : HostEffects()) {
        if (e.kind == "msgbox" && e.fields[0] == "メッセージ") done.push_back(Clock(e.when) + " " + e.fields[1]);
        if (e.kind == "msgbox" && e.fields[0] == "アニキ占い") done.push_back(Clock(e.when) + " fortune");
        if (e.kind == "msgbox" && e.fields[0] == "使用制限") done.push_back(Clock(e.when) + " restriction");
        if (e.kind == "power") done.push_back(Clock(e.when) + " power-off");
    }
    EXPECT_EQ(said, done);
    EXPECT_EQ(said, (std::vector<std::string>{"03 09:30:01 fortune", "03 09:30:59 one minute in",
                                              "03 09:32:59 three minutes today", "03 09:59:59 at ten",
                                              "03 12:59:59 one pm on Fridays", "03 21:59:59 restriction",
                                              "03 22:00:58 power-off"}));
}

TEST(DescribeTest, TimingsAndActionsInWords) {
    EXPECT_EQ(DescribeTiming(1, 120, 10, ""), "1日の合計が 2:00 を超えたら");
    EXPECT_EQ(DescribeTiming(2, 1320, 10, "480"), "22:00 から 6:00 まで");
    EXPECT_EQ(DescribeTiming(0, 90, 10, ""), "1回の使用が 1:30 を超えたら");
    EXPECT_EQ(DescribeTiming(2, 720, 0, ""), "12:00");
    EXPECT_EQ(DescribeTiming(0, 5, 0, ""), "使用開始から 0:05");
    EXPECT_EQ(DescribeAction(0, "お昼ですぜ"), "メッセージ「お昼ですぜ」");
    EXPECT_EQ(DescribeAction(3, "notepad.exe"), "「notepad.exe」を開く");
    EXPECT_EQ(DescribeAction(42, "x"), "何もしない");
}

}  // namespace
