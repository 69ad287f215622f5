// The statistics of period starts on the simulated desktop: day boundaries, the closing of a day, resumes, bad keys.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/host/desktop.h"
#include "platform/winconst.h"
#include "core/app_state.h"
#include "stats/stats.h"
#include "support/desktop_fixture.h"

namespace {

class RolloverTest : public DesktopTest {
protected:
    // One period from the given start, ended with the Windows session after seconds.
    void Period(int year, int month, int day, int hour, int minute, int second, int64_t seconds) {
        HostSetClock(year, month, day, hour, minute, second);
        ASSERT_TRUE(HostStartProgram("-s"));
        RunFor(seconds);
        HostSendToMain(WM_ENDSESSION, 1, 0);
        ASSERT_FALSE(HostProgramRunning());
    }
    void StartAt(int year, int month, int day, int hour, int minute, int second) {
        HostSetClock(year, month, day, hour, minute, second);
        ASSERT_TRUE(HostStartProgram("-s"));
    }
    // Most of a long period passes as a jump of the clock; the program sees it at its next checkpoint.
    static void RunFor(int64_t seconds) {
        if (seconds > 120) {
            HostRunSeconds(60);
            HostOffSeconds(seconds - 120);
            HostRunSeconds(60);
        } else {
            HostRunSeconds(seconds);
        }
    }
    int64_t Avg(const char* key) const { return IniInt("AVERAGE", key); }
    bool Has(const char* key) const { return IniValue("AVERAGE", key).has_value(); }
};

int64_t S(int y, int mo, int d, int h, int mi, int s) { return StampOf(y, mo, d, h, mi, s); }

// ---- the day boundary ----------------------------------------------------------------

TEST_F(RolloverTest, WithTheDayAtFourAThreeOClockFirstRunBelongsToTheDayBefore) {
    WriteSettings({"DatTim=240"});
    Period(2024, 5, 31, 3, 0, 0, 1800);
    EXPECT_EQ(Avg("NxtDayFt"), S(2024, 5, 31, 4, 0, 0));
    EXPECT_EQ(Avg("Fst"), 97200);
    EXPECT_EQ(Avg("FstB"), 97200);
    EXPECT_EQ(Avg("FstBD"), S(2024, 5, 31, 3, 0, 0));

    StartAt(2024, 5, 31, 4, 0, 0);  // the boundary itself opens a new day
    EXPECT_EQ(Avg("Day"), 2);
    EXPECT_EQ(AppState.PeriodNumber, 1);
    EXPECT_EQ(Avg("TdyFrq"), 1);
    EXPECT_EQ(Avg("TdyUse"), 0);
    EXPECT_EQ(Avg("NxtDayFt"), S(2024, 6, 1, 4, 0, 0));
    // The closed day: its use, its one period, its last end at 3:30 as a late hour.
    EXPECT_EQ(Avg("Use"), 1800);
    EXPECT_EQ(Avg("UseB"), 1800);
    EXPECT_EQ(Avg("UseBD"), S(2024, 5, 31, 3, 30, 0));
    EXPECT_EQ(Avg("Frq"), 1);
    EXPECT_EQ(Avg("FrqSD"), S(2024, 5, 31, 3, 0, 0));
    EXPECT_EQ(Avg("Lst"), 86400 + 12600);
    EXPECT_EQ(Avg("LstB"), 86400 + 12600);
    // The new day's first start is 4:00; the gap runs from 3:30.
    EXPECT_EQ(Avg("Fst"), 97200 + 14400);
    EXPECT_EQ(Avg("FstS"), 14400);
    EXPECT_EQ(Avg("FstB"), 97200);
    EXPECT_EQ(Avg("SpnB"), 1800);
    EXPECT_EQ(Avg("SpnBD"), S(2024, 5, 31, 4, 0, 0));
}

struct EdgeCase {
    const char* name;
    int datTim;
    int hour, minute, second;  // first run on 2024-05-31
    int64_t boundary;          // NxtDayFt planned
    int64_t firstStart;        // its day time
};

class FirstRunEdgeTest : public RolloverTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(FirstRunEdgeTest, PlansTheBoundaryAndRecordsTheFirstStart) {
    const EdgeCase& c = GetParam();
    WriteSettings({"DatTim=" + std::to_string(c.datTim)});
    StartAt(2024, 5, 31, c.hour, c.minute, c.second);
    EXPECT_EQ(Avg("NxtDayFt"), c.boundary);
    EXPECT_EQ(Avg("Fst"), c.firstStart);
    EXPECT_EQ(Avg("FstMS"), c.firstStart);
    EXPECT_FALSE(Has("SpnB"));  // a first run has no gap
    EXPECT_FALSE(Has("OneB"));  // nor a previous period
    EXPECT_FALSE(Has("UseB"));
}

INSTANTIATE_TEST_SUITE_P(
    DayStarts, FirstRunEdgeTest,
    ::testing::Values(EdgeCase{"MidnightAtMidnight", 0, 0, 0, 0, S(2024, 6, 1, 0, 0, 0), 0},
                      EdgeCase{"MidnightLastSecond", 0, 23, 59, 59, S(2024, 6, 1, 0, 0, 0), 86399},
                      EdgeCase{"FourBeforeFour", 240, 3, 0, 0, S(2024, 5, 31, 4, 0, 0), 97200},
                      EdgeCase{"FourAtFour", 240, 4, 0, 0, S(2024, 6, 1, 4, 0, 0), 14400},
                      // A day start that is no time of day counts as midnight.
                      EdgeCase{"MinusOne", -1, 1, 30, 0, S(2024, 6, 1, 0, 0, 0), 5400},
                      EdgeCase{"TwentyFourHours", 1440, 1, 30, 0, S(2024, 6, 1, 0, 0, 0), 5400},
                      EdgeCase{"Huge", 99999999, 23, 0, 0, S(2024, 6, 1, 0, 0, 0), 82800}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RolloverTest, ALastSecondStartIsFollowedByANewDayOneSecondLater) {
    WriteSettings({});
    Period(2024, 5, 31, 23, 59, 59, 0);
    StartAt(2024, 6, 1, 0, 0, 0);
    EXPECT_EQ(Avg("Day"), 2);
    EXPECT_EQ(Avg("Lst"), 86399);
    EXPECT_EQ(Avg("SpnB"), 1);
}

TEST_F(RolloverTest, OneSecondBeforeTheBoundaryIsTheSameDay) {
    WriteSettings({});
    Period(2024, 5, 3, 22, 0, 0, 600);
    StartAt(2024, 5, 3, 23, 59, 59);
    EXPECT_EQ(Avg("Day"), 1);
    EXPECT_EQ(Avg("TdyFrq"), 2);
    EXPECT_EQ(Avg("TdyUse"), 600);
    EXPECT_FALSE(Has("Use"));  // no day closed yet
    EXPECT_EQ(Avg("Fst"), 79200);  // only the first start of the day counts
    EXPECT_EQ(Avg("NxtDayFt"), S(2024, 5, 4, 0, 0, 0));
    EXPECT_EQ(Avg("SpnS"), 6599);  // from 22:10:00
}

TEST_F(RolloverTest, EqualDailyTotalsDateTheExtremesWithTheLaterDay) {
    WriteSettings({});
    Period(2024, 5, 3, 9, 0, 0, 1800);
    Period(2024, 5, 4, 10, 0, 0, 1800);
    StartAt(2024, 5, 5, 11, 0, 0);
    EXPECT_EQ(Avg("Use"), 3600);
    EXPECT_EQ(Avg("UseB"), 1800);
    EXPECT_EQ(Avg("UseS"), 1800);
    EXPECT_EQ(Avg("UseBD"), S(2024, 5, 4, 10, 30, 0));
    EXPECT_EQ(Avg("UseSD"), S(2024, 5, 4, 10, 30, 0));
    EXPECT_EQ(Avg("UseMSD"), S(2024, 5, 4, 10, 30, 0));
    EXPECT_EQ(Avg("FrqBD"), S(2024, 5, 4, 10, 0, 0));
    EXPECT_EQ(Avg("OneBD"), S(2024, 5, 4, 10, 30, 0));
    EXPECT_EQ(Avg("Day"), 3);
}

TEST_F(RolloverTest, APeriodOverMidnightAndTheMonthEndCountsForItsStart) {
    WriteSettings({});
    Period(2024, 5, 31, 23, 0, 0, 7200);
    StartAt(2024, 6, 1, 10, 0, 0);
    for (const char* bucket : {"m5", "s5", "y5", "d31"}) EXPECT_EQ(Avg(bucket), 7200) << bucket;
    for (const char* bucket : {"m6", "s1", "y6", "d1"}) EXPECT_FALSE(Has(bucket)) << bucket;
    EXPECT_EQ(Avg("j23"), 3600);
    EXPECT_EQ(Avg("j0"), 3600);
    EXPECT_EQ(Avg("j1"), 0);
    EXPECT_EQ(Avg("OneB"), 7200);
    EXPECT_EQ(Avg("UseB"), 7200);
    EXPECT_EQ(Avg("LstB"), 3600);  // 1:00 with the day at midnight
    EXPECT_EQ(Avg("SpnB"), 9 * 3600);
    EXPECT_TRUE(FileExists("log_2405.txt"));
}

TEST_F(RolloverTest, AResumeAfterASuspendOnTheSameDayIsOneMorePeriodWithItsGap) {
    WriteSettings({"EndStn=1"});
    StartAt(2024, 5, 3, 9, 5, 3);
    HostRunSeconds(600);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    HostOffSeconds(3600);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    ASSERT_EQ(AppState.PauseReason, 0);
    EXPECT_EQ(Avg("TdyFrq"), 2);
    EXPECT_EQ(AppState.PeriodNumber, 2);
    EXPECT_EQ(Avg("TdyUse"), 600);
    EXPECT_EQ(Avg("Day"), 1);
    EXPECT_EQ(Avg("SpnB"), 3600);
    EXPECT_EQ(Avg("SpnS"), 3600);
    EXPECT_EQ(Avg("SpnBD"), S(2024, 5, 3, 10, 15, 3));
    EXPECT_EQ(Avg("SpnMSD"), S(2024, 5, 3, 10, 15, 3));
    EXPECT_EQ(Avg("OneB"), 600);
    EXPECT_EQ(Avg("Fst"), 9 * 3600 + 5 * 60 + 3);  // not counted again
    EXPECT_EQ(Avg("NxtDayFt"), S(2024, 5, 4, 0, 0, 0));
    EXPECT_FALSE(Has("Use"));
}

TEST_F(RolloverTest, AResumeOnTheNextDayClosesTheDayBefore) {
    WriteSettings({"EndStn=1"});
    HostSetUserName("taro");
    StartAt(2024, 5, 3, 22, 0, 0);
    HostRunSeconds(1800);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    HostOffSeconds(9 * 3600);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(Avg("Day"), 2);
    EXPECT_EQ(Avg("UseB"), 1800);
    EXPECT_EQ(Avg("FrqB"), 1);
    EXPECT_EQ(Avg("SpnB"), 9 * 3600);
    EXPECT_EQ(Avg("Fst"), 22 * 3600 + 7 * 3600 + 30 * 60);
    EXPECT_EQ(ReadFile("log.txt"), "3  金\r\n22:00:00 - 22:30:00   0:30:00  taro  自動 / 省電\r\n1  /  0:30:00"
                                   "\r\n\r\n4  土\r\n 7:30:00 - ");
}

// ---- keys that hold garbage or extremes --------------------------------------------------

TEST_F(RolloverTest, GarbageAndExtremeKeysGiveTheArithmeticOnWhatWasRead) {
    WriteSettings({"[SETTING]", "Ver=30600", "DatTim=5000", "[AVERAGE]", "NxtDayFt=1", "SttFt=abc",
                   "EndFt=99999999999",  // beyond 2073: read as INT32_MAX, 2073-01-19 03:14:07
                   "TdyUse=-2147483648", "TdyFrq=-5", "Day=2147483647", "UseB=text", "UseS=-7", "OneS=abc",
                   "Fst=zz", "j3=junk", "m1=2147483647", "Yar=2024", "Mnt=5"});
    StartAt(2024, 5, 3, 9, 5, 3);
    ASSERT_TRUE(HostProgramRunning());
    // The closed day: TdyUse -2^31 plus the length INT32_MAX - 0 wraps to -1.
    EXPECT_EQ(Avg("Use"), -1);
    EXPECT_EQ(IniValue("AVERAGE", "UseB"), "text");  // -1 is below what "text" reads (0)
    EXPECT_EQ(Avg("UseS"), -7);
    EXPECT_FALSE(Has("FrqB"));
    EXPECT_EQ(Avg("FrqS"), -5);
    EXPECT_EQ(Avg("Day"), INT32_MIN);  // one more than INT32_MAX, as a 32-bit sum
    EXPECT_EQ(Avg("OneB"), INT32_MAX);
    EXPECT_EQ(IniValue("AVERAGE", "OneS"), "abc");  // read as 0, not -1: it stays the minimum
    EXPECT_EQ(Avg("m1"), -2);   // stamp 0 is January 2005
    EXPECT_EQ(Avg("y6"), INT32_MAX);
    int64_t hours = 0;
    for (int h = 0; h < 24; ++h) hours += Avg(("j" + std::to_string(h)).c_str());
    EXPECT_EQ(hours, INT32_MAX);
    // The last end at 03:14:07, with the impossible day start taken as midnight.
    EXPECT_EQ(Avg("LstB"), 3 * 3600 + 14 * 60 + 7);
    EXPECT_EQ(Avg("Fst"), 9 * 3600 + 5 * 60 + 3);  // "zz" read 0
    EXPECT_EQ(Avg("NxtDayFt"), S(2024, 5, 4, 0, 0, 0));
    // An end in 2073 before a start in 2024 leaves no pause to count, not a negative one.
    EXPECT_EQ(Avg("SpnS"), 0);
    EXPECT_EQ(Avg("TdyUse"), 0);
    EXPECT_EQ(Avg("TdyFrq"), 1);
}

// ---- the last boundaries of the stamps' range ---------------------------------------

struct BoundaryRow {
    int year, month, day, hour, minute, second;
    int32_t dayStart;
    bool fits;
    int64_t boundary;
};

TEST(NextDayStartTest, TheLastBoundariesTheStampsHold) {
    const BoundaryRow rows[] = {
        {2073, 1, 18, 23, 59, 59, 0, true, S(2073, 1, 19, 0, 0, 0)},
        {2073, 1, 19, 0, 0, 0, 0, false, 0},
        {2073, 1, 19, 3, 14, 7, 0, false, 0},
        {2073, 1, 19, 3, 13, 59, 194, true, S(2073, 1, 19, 3, 14, 0)},  // 03:14:00, the last one of all
        {2073, 1, 19, 3, 14, 0, 194, false, 0},
        {2073, 1, 18, 3, 15, 0, 195, false, 0},  // 03:15 on the last day lies past the range
        {2073, 1, 18, 3, 14, 59, 195, true, S(2073, 1, 18, 3, 15, 0)},
        {2074, 1, 19, 3, 14, 7, 0, false, 0},
        {2024, 5, 3, 9, 0, 0, 240, true, S(2024, 5, 4, 4, 0, 0)},
    };
    for (const BoundaryRow& r : rows) {
        SCOPED_TRACE(testing::Message() << r.year << "-" << r.month << "-" << r.day << " " << r.hour << ":" << r.minute
                                        << ":" << r.second << " day start " << r.dayStart);
        ResetAppState();
        AppState.DayStartMinutes = r.dayStart;
        SYSTEMTIME now{};
        now.wYear = static_cast<uint16_t>(r.year);
        now.wMonth = static_cast<uint16_t>(r.month);
        now.wDay = static_cast<uint16_t>(r.day);
        now.wHour = static_cast<uint16_t>(r.hour);
        now.wMinute = static_cast<uint16_t>(r.minute);
        now.wSecond = static_cast<uint16_t>(r.second);
        SecondStamp boundary = -1;
        EXPECT_EQ(NextDayStart(now, &boundary), r.fits);
        if (r.fits) { EXPECT_EQ(boundary, r.boundary); }
    }
}

}  // namespace
