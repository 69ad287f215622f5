// Clock changes, an unusable clock, and a settings file that cannot be read when a period begins.
#include <gtest/gtest.h>

#include <string>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "support/desktop_fixture.h"

namespace {

class ClockTest : public DesktopTest {
protected:
    // The first day: 09:00 to 10:00 on Friday 2024-05-03.
    void FirstDay() {
        WriteSettings({});
        HostSetClock(2024, 5, 3, 9, 0, 0);
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(3600);
        HostSendToMain(WM_ENDSESSION, 1, 0);
        ASSERT_FALSE(HostProgramRunning());
    }
    std::string Log() const { return Readable(ReadFile("log.txt")); }
};

TEST_F(ClockTest, AClockSetWhileThePeriodRunsEndsItAtItsOwnTimeAndBeginsANewOne) {
    WriteSettings({});
    HostSetClock(2024, 5, 3, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(600);
    HostSetClock(2024, 5, 3, 12, 10, 0);  // two hours on; the tick count knows better
    HostRunSeconds(5);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n10:00:00 - 10:10:01   0:10:01  user  自動 / 時計\r\n"
                              "12:10:01 - 12:10:05   0:00:04  user  時計 / 自動"));
    EXPECT_EQ(IniInt("AVERAGE", "TdyFrq"), 2);
    EXPECT_EQ(IniInt("AVERAGE", "TdyUse"), 601);   // the first period, counted at the second's start
    EXPECT_EQ(IniInt("AVERAGE", "SpnS"), 0);       // no pause between them
    EXPECT_EQ(IniInt("AVERAGE", "OneB"), 601);
}

TEST_F(ClockTest, AClockSetBackWhileThePeriodRunsGivesNoNegativeLength) {
    WriteSettings({});
    HostSetClock(2024, 5, 3, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(120);
    HostSetClock(2024, 5, 3, 9, 0, 0);
    HostRunSeconds(60);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n10:00:00 - 10:02:01   0:02:01  user  自動 / 時計\r\n"
                              " 9:00:01 -  9:01:00   0:00:59  user  時計 / 自動"));
    HostSetClock(2024, 5, 3, 11, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniInt("AVERAGE", "TdyUse"), 121 + 59);
    EXPECT_EQ(IniInt("AVERAGE", "OneS"), 59);
    EXPECT_EQ(IniInt("AVERAGE", "SpnS"), 0);
}

// The statistics day would otherwise stand still until the clock caught up.
TEST_F(ClockTest, AClockSetBackByMoreThanADayBeginsANewStatisticsDay) {
    FirstDay();
    HostSetClock(2024, 5, 1, 9, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 2);
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), StampOf(2024, 5, 2, 0, 0, 0));
    EXPECT_EQ(IniInt("AVERAGE", "UseB"), 3600);
    EXPECT_TRUE(FileExists("average.txt"));
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:00:00 - 10:00:00   1:00:00  user\r\n1  /  1:00:00\r\n\r\n1  水\r\n 9:00:00 - "));
}

TEST_F(ClockTest, AClockSetBackByLessThanADayStaysInTheDay) {
    FirstDay();
    HostSetClock(2024, 5, 3, 8, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 1);
    EXPECT_EQ(IniInt("AVERAGE", "TdyFrq"), 2);
    EXPECT_EQ(IniInt("AVERAGE", "SpnS"), 0);  // a start before the last end leaves no pause to count
}

// A PC whose clock battery died reads a date before the stamps begin.
TEST_F(ClockTest, AClockBefore2005CountsOnFromTheLastEndByTheTickCount) {
    FirstDay();
    HostSetClock(2000, 1, 1, 0, 0, 5);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(600);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:00:00 - 10:00:00   1:00:00  user\r\n"
                              "10:00:00 - 10:10:00   0:10:00  user  時計 / 自動"));
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 10, 10, 0));
    HostSetClock(2024, 5, 4, 9, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniInt("AVERAGE", "Use"), 3600 + 600);
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 2);
}

TEST_F(ClockTest, AFirstRunWithAClockBefore2005IsRefusedAndWritesNothing) {
    WriteSettings({});
    const std::string before = ReadFile("vellumar.ini");
    HostSetClock(2000, 1, 1, 0, 0, 5);
    EXPECT_FALSE(HostStartProgram("-s"));
    const auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields[1], "PCの時計が狂ってますぜ、ダンナ。\r\n時計を合わせてから起動してくだせぇ。");
    EXPECT_EQ(ReadFile("vellumar.ini"), before);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vellumar.ini"});
}

TEST_F(ClockTest, AStoredPeriodThatEndsBeforeItBeganCountsNothing) {
    WriteSettings({"[AVERAGE]", "NxtDayFt=" + std::to_string(StampOf(2024, 5, 4, 0, 0, 0)),
                   "SttFt=" + std::to_string(StampOf(2024, 5, 3, 9, 0, 0)),
                   "EndFt=" + std::to_string(StampOf(2024, 5, 3, 8, 0, 0)), "TdyFrq=1", "Day=1",
                   "[SETTING]", "Ver=30600"});
    HostSetClock(2024, 5, 3, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniInt("AVERAGE", "TdyUse"), 0);
    EXPECT_EQ(IniInt("AVERAGE", "OneS"), 0);
    EXPECT_EQ(IniInt("AVERAGE", "j9"), 0);
}

// ---- the settings file cannot be read ----------------------------------------------

TEST_F(ClockTest, ASettingsFileHeldAtStartUpIsSaidToBeUnreadableNotOutdated) {
    FirstDay();
    const std::string before = ReadFile("vellumar.ini");
    const std::string log = ReadFile("log.txt");
    ASSERT_TRUE(HostHoldFile("V:\\vellumar.ini"));
    HostSetClock(2024, 5, 4, 9, 0, 0);
    EXPECT_FALSE(HostStartProgram("-s"));
    HostReleaseFile("V:\\vellumar.ini");
    const auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields[0], "アニキから君にお知らせ");
    EXPECT_EQ(boxes[0].fields[1],
              "設定ファイルが読めませんぜ、ダンナ。\r\nほかのプログラムが開いてねぇか確かめて、もう一度起動してくだせぇ。");
    EXPECT_EQ(ReadFile("vellumar.ini"), before);
    EXPECT_EQ(ReadFile("log.txt"), log);
}

TEST_F(ClockTest, AResumeWhileTheSettingsFileIsHeldIsStoredOnceItCanBe) {
    WriteSettings({"EndStn=1"});
    ASSERT_TRUE(HostStartProgram("-s"));  // 09:05:03
    HostRunSeconds(60);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    HostOffSeconds(600);
    ASSERT_TRUE(HostHoldFile("V:\\vellumar.ini"));
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);  // 09:16:03
    HostRunSeconds(60);  // the minute's retry finds it held still
    EXPECT_EQ(IniInt("AVERAGE", "TdyFrq"), 1);
    HostReleaseFile("V:\\vellumar.ini");
    HostRunSeconds(60);  // 09:18:03: stored, with the resume's own time
    EXPECT_EQ(IniInt("AVERAGE", "TdyFrq"), 2);
    EXPECT_EQ(IniInt("AVERAGE", "SttFt"), StampOf(2024, 5, 3, 9, 16, 3));
    EXPECT_EQ(IniInt("AVERAGE", "SpnS"), 600);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:05:03 -  9:06:03   0:01:00  user  自動 / 省電\r\n"
                              " 9:16:03 -  9:18:03   0:02:00  user  復帰 / 自動"));
    EXPECT_TRUE(MessageBoxes().empty());
}

}  // namespace
