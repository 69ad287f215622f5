// The end of the stamps' range (2073-01-19 03:14:07): starts, checkpoints and the next day boundary near and past it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "support/desktop_fixture.h"

namespace {

constexpr const char* kWrongClock = "PCの時計が狂ってますぜ、ダンナ。\r\n時計を合わせてから起動してくだせぇ。";

struct Clock {
    int year, month, day, hour, minute, second;
};

class StampRangeTest : public DesktopTest {
protected:
    // The first day: 09:00 to 10:00 on Friday 2024-05-03, day start at midnight unless given.
    void FirstDay(const std::vector<std::string>& settings = {}) {
        WriteSettings(settings);
        HostSetClock(2024, 5, 3, 9, 0, 0);
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(3600);
        HostSendToMain(WM_ENDSESSION, 1, 0);
        ASSERT_FALSE(HostProgramRunning());
    }
    static void Set(const Clock& c) { HostSetClock(c.year, c.month, c.day, c.hour, c.minute, c.second); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const HostEffect& e : MessageBoxes()) out.push_back(e.fields[1]);
        return out;
    }
    std::string LastBox() const {
        const std::vector<std::string> boxes = Boxes();
        return boxes.empty() ? std::string() : boxes.back();
    }
    std::string Log() const { return Readable(ReadFile("log.txt")); }
};

// Clocks the stamps cannot count a statistics day from: the range's last
// second, the one after, a year on, and the last day's first second (its
// day boundary would lie past the range).
const Clock kPastTheLastDay[] = {
    {2073, 1, 19, 3, 14, 7},
    {2073, 1, 19, 3, 14, 8},
    {2074, 1, 19, 3, 14, 7},
    {2073, 1, 19, 0, 0, 0},
};

// Each start goes on from where the statistics left off, counts by the tick
// count, and stays in the same statistics day: the day boundary stands.
TEST_F(StampRangeTest, StartsPastTheLastDayCountByTicksInTheSameDay) {
    FirstDay();
    const int64_t boundary = StampOf(2024, 5, 4, 0, 0, 0);
    ASSERT_EQ(IniInt("AVERAGE", "NxtDayFt"), boundary);
    int64_t end = StampOf(2024, 5, 3, 10, 0, 0);
    int64_t used = 3600;
    int frequency = 1;
    std::string log = "3  金\r\n 9:00:00 - 10:00:00   1:00:00  user";
    for (const Clock& c : kPastTheLastDay) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":"
                                        << c.minute << ":" << c.second);
        Set(c);
        ASSERT_TRUE(HostStartProgram("-s"));
        EXPECT_EQ(IniInt("AVERAGE", "SttFt"), end);
        HostRunSeconds(150);  // two checkpoints; the period's count begins at 1
        EXPECT_EQ(IniInt("AVERAGE", "EndFt"), end + 119);
        HostSendToMain(WM_ENDSESSION, 1, 0);
        ASSERT_FALSE(HostProgramRunning());
        ++frequency;
        used += 150;
        EXPECT_EQ(IniInt("AVERAGE", "EndFt"), end + 150);
        EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), boundary);
        EXPECT_EQ(IniInt("AVERAGE", "Day"), 1);
        EXPECT_EQ(IniInt("AVERAGE", "TdyFrq"), frequency);
        EXPECT_EQ(IniInt("AVERAGE", "TdyUse"), used - 150);  // counted at the next start
        EXPECT_EQ(IniInt("AVERAGE", "SpnS"), 0);
        char line[80];
        const int64_t from = end - StampOf(2024, 5, 3, 0, 0, 0), to = from + 150;
        std::snprintf(line, sizeof line, "\r\n%2d:%02d:%02d - %2d:%02d:%02d   0:02:30  user  時計 / 自動",
                      static_cast<int>(from / 3600), static_cast<int>(from / 60 % 60), static_cast<int>(from % 60),
                      static_cast<int>(to / 3600), static_cast<int>(to / 60 % 60), static_cast<int>(to % 60));
        log += line;
        EXPECT_EQ(Log(), Readable(log));
        end += 150;
    }
    EXPECT_TRUE(Boxes().empty());

    // The clock set right: the day closes with every second the ticks counted.
    HostSetClock(2024, 5, 4, 9, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 2);
    EXPECT_EQ(IniInt("AVERAGE", "Use"), used);
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), StampOf(2024, 5, 5, 0, 0, 0));
    EXPECT_EQ(IniInt("AVERAGE", "TdyFrq"), 1);
}

TEST_F(StampRangeTest, AFirstRunPastTheLastDayIsRefusedAndWritesNothing) {
    for (const Clock& c : kPastTheLastDay) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour);
        HostResetDesktop();
        WriteSettings({});
        const std::string before = ReadFile("vellumar.ini");
        Set(c);
        EXPECT_FALSE(HostStartProgram("-s"));
        EXPECT_EQ(Boxes(), std::vector<std::string>{kWrongClock});
        EXPECT_EQ(ReadFile("vellumar.ini"), before);
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vellumar.ini"});
    }
}

// The last statistics day the stamps hold, used on a right clock up to the
// range's end and past it; afterwards no day can be counted from there.
TEST_F(StampRangeTest, ThePeriodThatReachesTheEndStopsThereAndNoDayOpensAtEveryStart) {
    FirstDay();
    HostSetClock(2073, 1, 18, 23, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));  // a new day, whose boundary is the last one in range
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 2);
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), StampOf(2073, 1, 19, 0, 0, 0));
    HostRunSeconds(4 * 3600 + 14 * 60 + 7 + 60);  // a minute past 03:14:07
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), INT_MAX);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), INT_MAX);
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), StampOf(2073, 1, 19, 0, 0, 0));

    // The statistics saw the range's last second: no start can count on from there.
    const Clock later[] = {{2073, 1, 19, 3, 20, 0}, {2074, 6, 1, 12, 0, 0}, {2073, 1, 19, 3, 14, 7}};
    for (const Clock& c : later) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour);
        const std::string settings = ReadFile("vellumar.ini");
        Set(c);
        EXPECT_FALSE(HostStartProgram("-s"));
        EXPECT_EQ(LastBox(), kWrongClock);
        EXPECT_EQ(ReadFile("vellumar.ini"), settings);
    }
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 2);

    // A right clock again: that last day closes once, with the period that reached the end.
    HostSetClock(2024, 5, 4, 9, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 3);
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), StampOf(2024, 5, 5, 0, 0, 0));
    EXPECT_EQ(IniInt("AVERAGE", "Use"), 3600 + (int64_t{INT_MAX} - StampOf(2073, 1, 18, 23, 0, 0)));
    HostRunSeconds(61);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    HostSetClock(2024, 5, 4, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 3);
    EXPECT_EQ(IniInt("AVERAGE", "TdyFrq"), 2);
}

// With a later day start the last boundary in range lies on the range's last day.
TEST_F(StampRangeTest, TheLastBoundaryFollowsTheDayStart) {
    FirstDay({"DatTim=180"});  // 03:00
    HostSetClock(2073, 1, 19, 2, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniInt("AVERAGE", "SttFt"), StampOf(2073, 1, 19, 2, 0, 0));  // by its own clock
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), StampOf(2073, 1, 19, 3, 0, 0));
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 2);
    HostRunSeconds(30);
    HostSendToMain(WM_ENDSESSION, 1, 0);

    // At the boundary the next one lies past the range: on by ticks from the last end, in the same day.
    HostSetClock(2073, 1, 19, 3, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(IniInt("AVERAGE", "SttFt"), StampOf(2073, 1, 19, 2, 0, 30));
    HostRunSeconds(3600);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), StampOf(2073, 1, 19, 3, 0, 30));
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), StampOf(2073, 1, 19, 3, 0, 0));
    EXPECT_EQ(IniInt("AVERAGE", "Day"), 2);
    EXPECT_EQ(IniInt("AVERAGE", "TdyFrq"), 2);

    // The statistics have passed the last boundary: nothing more to count in.
    HostSetClock(2073, 1, 19, 3, 5, 0);
    const std::string settings = ReadFile("vellumar.ini");
    EXPECT_FALSE(HostStartProgram("-s"));
    EXPECT_EQ(LastBox(), kWrongClock);
    EXPECT_EQ(ReadFile("vellumar.ini"), settings);
}

// A resume whose start could not be stored at once, tried again when the
// statistics have reached the range's end: it is never stored, and the try
// leaves the file free for the exit's own commit.
TEST_F(StampRangeTest, AStartOwedAtTheRangesEndIsNeverStoredAndTheExitStillCommits) {
    WriteSettings({"EndStn=1", "wTsk=2"});
    HostSetClock(2073, 1, 18, 23, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(4 * 3600 + 14 * 60 + 7 + 60);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    ASSERT_EQ(IniInt("AVERAGE", "EndFt"), INT_MAX);
    HostOffSeconds(600);
    ASSERT_TRUE(HostHoldFile("V:\\vellumar.ini"));
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);  // owed: the file is held
    HostReleaseFile("V:\\vellumar.ini");
    HostRunSeconds(125);  // tried again: no day can be counted from the range's end
    const std::string log = ReadFile("log.txt");
    EXPECT_EQ(IniInt("AVERAGE", "SttFt"), StampOf(2073, 1, 18, 23, 0, 0));
    EXPECT_EQ(IniInt("AVERAGE", "NxtDayFt"), StampOf(2073, 1, 19, 0, 0, 0));
    OsShowWindow(HostFindWindow("NORMAL0").handle, SW_HIDE);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_FALSE(HostProgramRunning());
    EXPECT_EQ(IniValue("SETTING", "wTsk"), "3");  // the exit's commit went through
    EXPECT_EQ(ReadFile("log.txt"), log);
    EXPECT_EQ(IniInt("AVERAGE", "EndFt"), INT_MAX);
}

}  // namespace
