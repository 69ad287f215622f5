// The schedule's preview against the program itself: the same lines, warnings and end at the same ticks, and the words of a line.
#include "actions/preview.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "schedule/schedule.h"
#include "core/notice.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "editor/words.h"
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

// The ACTION section of the settings file as the program reads it, packed for PreviewSchedule.
std::string PackedActions(const std::string& content) {
    const std::vector<std::string_view> section = ProfileSectionLines(content, "ACTION");
    std::string packed(content.size() + 2, '\0');
    packed.resize(ProfilePackLines(section, packed.data(), packed.size()));
    return packed;
}

// A day limit of 60 minutes with 20 used before a period that begins at
// 09:05:03 (not the day's first): the limit falls due at its tick 2,400.
struct LimitCase {
    const char* warn;  // SETTING RWarn
    int end;           // SETTING REnd
    std::vector<std::string> rows;  // the preview as the page lists it
    const char* other = nullptr;    // an ACTION line before the limit's
};

const std::vector<LimitCase> kLimitCases = {
    {"10,5,1", 0,
     {"5/3(金)  9:35:02  警告「あと 10分で使用制限ですぜ、ダンナ。」", "5/3(金)  9:40:02  警告「あと 5分で使用制限ですぜ、ダンナ。」",
      "5/3(金)  9:44:02  警告「あと 1分で使用制限ですぜ、ダンナ。」", "5/3(金)  9:45:02  使用を制限する",
      "5/3(金)  9:46:01  電源を切る (制限の 59 秒後)"}},
    {"10,5,1", 1,
     {"5/3(金)  9:35:02  警告「あと 10分で使用制限ですぜ、ダンナ。」", "5/3(金)  9:40:02  警告「あと 5分で使用制限ですぜ、ダンナ。」",
      "5/3(金)  9:44:02  警告「あと 1分で使用制限ですぜ、ダンナ。」", "5/3(金)  9:45:02  使用を制限する",
      "5/3(金)  9:46:01  ログオフする (制限の 59 秒後)"}},
    {"1,10,5", 2,
     {"5/3(金)  9:35:02  警告「あと 10分で使用制限ですぜ、ダンナ。」", "5/3(金)  9:40:02  警告「あと 5分で使用制限ですぜ、ダンナ。」",
      "5/3(金)  9:44:02  警告「あと 1分で使用制限ですぜ、ダンナ。」", "5/3(金)  9:45:02  使用を制限する",
      "5/3(金)  9:46:01  ロックする (制限の 59 秒後、解除まで何度でも)"}},
    {"", 0, {"5/3(金)  9:45:02  使用を制限する", "5/3(金)  9:46:01  電源を切る (制限の 59 秒後)"}},
    // 45 minutes before the limit is before the period began: left out.
    {"45,30", 2,
     {"5/3(金)  9:15:02  警告「あと 30分で使用制限ですぜ、ダンナ。」", "5/3(金)  9:45:02  使用を制限する",
      "5/3(金)  9:46:01  ロックする (制限の 59 秒後、解除まで何度でも)"}},
    // A list the settings program would refuse plans no warning, as in the program; an unknown end powers off.
    {"5,,1", 258, {"5/3(金)  9:45:02  使用を制限する", "5/3(金)  9:46:01  電源を切る (制限の 59 秒後)"}},
    // A line due at the ten-minute warning's second is the one performed there.
    {"10,5,1", 0,
     {"5/3(金)  9:35:02  メッセージ「お茶」", "5/3(金)  9:40:02  警告「あと 5分で使用制限ですぜ、ダンナ。」",
      "5/3(金)  9:44:02  警告「あと 1分で使用制限ですぜ、ダンナ。」", "5/3(金)  9:45:02  使用を制限する",
      "5/3(金)  9:46:01  電源を切る (制限の 59 秒後)"},
     "0\t30\t\t0\tお茶"},
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << "RWarn=" << c.warn << " REnd=" << c.end; }

// Rows one a line in UTF-8, for a failure's message.
std::string Rows(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& r : rows) out += Readable(r) + "\n";
    return out;
}

class PreviewLimitTest : public DesktopTest, public ::testing::WithParamInterface<LimitCase> {};

const char* EndName(RestrictionEnd end) {
    return end == EndLogOff ? "log-off" : end == EndLock ? "lock" : "power-off";
}

TEST_P(PreviewLimitTest, WarningsAndTheEndAreWhatTheProgramDoes) {
    const LimitCase& c = GetParam();
    WriteSettings({"[SETTING]", "Ver=30600", std::string("RWarn=") + c.warn, "REnd=" + std::to_string(c.end),
                   "[AVERAGE]", "NxtDayFt=" + std::to_string(StampOf(2024, 5, 4, 0, 0, 0)),
                   "SttFt=" + std::to_string(StampOf(2024, 5, 3, 8, 0, 0)),
                   "EndFt=" + std::to_string(StampOf(2024, 5, 3, 8, 0, 0)), "TdyUse=1200", "TdyFrq=1", "Day=1",
                   "Yar=2024", "Mnt=5", "[ACTION]", c.other != nullptr ? c.other : "", "1\t60\t\t10\t"});
    const std::string packed = PackedActions(ReadFile("vellumar.ini"));
    HostSetClock(2024, 5, 3, 9, 5, 3);
    const std::vector<PreviewItem> preview = PreviewSchedule(packed.data(), packed.size(), HostClock(), false, 1200,
                                                             7, WarningMinutes(c.warn), c.end);
    const std::vector<std::string> rows = PreviewLines(preview);
    EXPECT_EQ(rows, c.rows) << "listed:\n" << Rows(rows) << "expected:\n" << Rows(c.rows);

    std::vector<std::string> said;
    for (const PreviewItem& p : preview)
        said.push_back(Clock(p.when) + " " + (p.forcedEnd ? EndName(p.end) : DescribeAction(p.kind, p.param)));

    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(2 * 3600);
    std::vector<std::string> done;
    for (const HostEffect& e : HostEffects()) {
        if (e.kind == "msgbox" && e.fields[0] == kNoticeCaption) {
            // The preview names a warning by its first line.
            const std::string text = e.fields[1];
            done.push_back(Clock(e.when) + " 警告「" + text.substr(0, text.find("\r\n")) + "」");
        }
        if (e.kind == "msgbox" && e.fields[0] == "使用制限") done.push_back(Clock(e.when) + " 使用を制限する");
        if (e.kind == "msgbox" && e.fields[0] == "メッセージ") done.push_back(Clock(e.when) + " メッセージ「" + e.fields[1] + "」");
        if (e.kind == "power") done.push_back(Clock(e.when) + (e.fields[1] == "0x0" ? " log-off" : " power-off"));
        if (e.kind == "lock") done.push_back(Clock(e.when) + " lock");
    }
    EXPECT_EQ(said, done) << "preview:\n" << Rows(said) << "program:\n" << Rows(done);
}

INSTANTIATE_TEST_SUITE_P(DayLimit, PreviewLimitTest, ::testing::ValuesIn(kLimitCases));

TEST(DescribeTest, TimingsAndActionsInWords) {
    EXPECT_EQ(DescribeTiming(1, 120, 10, ""), "1日の合計が 2:00 を超えたら");
    EXPECT_EQ(DescribeTiming(2, 1320, 10, "480"), "22:00 から 6:00 まで");
    EXPECT_EQ(DescribeTiming(0, 90, 10, ""), "1回の使用が 1:30 を超えたら");
    EXPECT_EQ(DescribeTiming(2, 720, 0, ""), "12:00");
    EXPECT_EQ(DescribeTiming(0, 5, 0, ""), "使用開始から 0:05");
    EXPECT_EQ(DescribeAction(0, "お昼ですぜ"), "メッセージ「お昼ですぜ」");
    EXPECT_EQ(DescribeAction(3, "notepad.exe"), "「notepad.exe」を開く");
    EXPECT_EQ(DescribeAction(42, "x"), "何もしない");
    EXPECT_EQ(DescribeAction(kLimitWarningKind, "5\t2\t1320\t1380"), "警告「あと 5分で使用制限ですぜ、ダンナ。」");
}

}  // namespace
