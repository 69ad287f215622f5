// The daily report put in place when another program holds average.txt: it waits staged and recorded, whole, through checkpoints, ends, starts and cuts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "report/example_keys.h"
#include "report/report_fixture.h"
#include "settings/owed_work.h"
#include "settings/settings.h"
#include "support/desktop_fixture.h"

namespace fs = std::filesystem;

namespace {

// ---- the install alone -------------------------------------------------------------------

struct HoldCase {
    const char* name;
    bool held;  // held with read and write sharing; otherwise renames onto it are refused
};

class WaitingInstallTest : public ReportTest, public ::testing::WithParamInterface<HoldCase> {
protected:
    void Hold() const {
        if (GetParam().held) {
            ASSERT_TRUE(HostHoldFile("V:\\average.txt", kShareRead | kShareWrite));
        } else {
            HostRefuseRenames(true, "V:\\average.txt");
        }
    }
    void Release() const {
        if (GetParam().held) HostReleaseFile("V:\\average.txt");
        else HostRefuseRenames(false);
    }
};

TEST_P(WaitingInstallTest, TheReportWaitsStagedAndGoesInAtTheNextCommit) {
    Seed({{"Start", Stamp(2024, 5, 1, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}});
    WriteFile("average.txt", "yesterday's report");
    Hold();
    WriteAverageReport(LocalAt(2024, 5, 8), Stamp(2024, 5, 7, 22, 0, 0), 0);
    // Never rewritten in place: the old report whole, the new one whole beside it.
    EXPECT_EQ(ReadFile("average.txt"), "yesterday's report");
    const std::string staged = ReadFile("average.new");
    EXPECT_EQ(staged.rfind("■計測期間", 0), 0u);
    EXPECT_EQ(staged.back(), '\r');
    EXPECT_EQ(IniValue("AVERAGE", "OwAvr"), "average.new|average.txt|0");
    EXPECT_TRUE(MessageBoxes().empty());

    // A commit while it is still held: nothing changes.
    BeginSettingsTransaction();
    CommitSettingsAndWork(true);
    EXPECT_EQ(ReadFile("average.txt"), "yesterday's report");
    EXPECT_EQ(ReadFile("average.new"), staged);
    EXPECT_EQ(IniValue("AVERAGE", "OwAvr"), "average.new|average.txt|0");

    Release();
    BeginSettingsTransaction();
    CommitSettingsAndWork(true);
    EXPECT_EQ(ReadFile("average.txt"), staged);
    EXPECT_FALSE(FileExists("average.new"));
    EXPECT_EQ(IniValue("AVERAGE", "OwAvr"), std::nullopt);  // checked off once done
    EXPECT_TRUE(MessageBoxes().empty());
}

// A newer report takes the waiting one's place: staged over it whole, never torn.
TEST_P(WaitingInstallTest, ANewerReportTakesTheWaitingOnesPlace) {
    Seed({{"Start", Stamp(2024, 5, 1, 8, 0, 0)}, {"Yar", 2024}, {"Mnt", 5}});
    WriteFile("average.txt", "yesterday's report");
    Hold();
    WriteAverageReport(LocalAt(2024, 5, 8), Stamp(2024, 5, 7, 22, 0, 0), 0);
    const std::string first = ReadFile("average.new");
    WriteAverageReport(LocalAt(2024, 5, 9), Stamp(2024, 5, 8, 22, 0, 0), 0);
    const std::string second = ReadFile("average.new");
    EXPECT_NE(second, first);
    EXPECT_EQ(ReadFile("average.txt"), "yesterday's report");
    Release();
    BeginSettingsTransaction();
    CommitSettingsAndWork(true);
    EXPECT_EQ(ReadFile("average.txt"), second);
    EXPECT_FALSE(FileExists("average.new"));
}

INSTANTIATE_TEST_SUITE_P(Holds, WaitingInstallTest,
                         ::testing::Values(HoldCase{"HeldWithoutDeleteSharing", true},
                                           HoldCase{"RenamesOntoItRefused", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- through the running program -----------------------------------------------------------

class HeldReportTest : public DesktopTest {
protected:
    void UseDay(int month, int day) {
        HostSetClock(2024, month, day, 10, 0, 0);
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(600);
        HostSendToMain(WM_ENDSESSION, 1, 0);
    }
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : FolderEntries()) files[name] = ReadFile(name);
        return files;
    }
    void Restore(const std::map<std::string, std::string>& files) {
        HostKillProgram();
        HostResetFileFaults();
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        for (const auto& [name, bytes] : files) WriteFile(name, bytes);
    }
    // The report at a day's first start, and the folder before it.
    std::string ReportOf(int day) {
        UseDay(5, day);
        return ReadFile("average.txt");
    }
};

// Held from one day's first start to the next start: the day's report waits
// through checkpoints, the end and a second start, and goes in once let go.
TEST_F(HeldReportTest, TheDaysReportWaitsUntilAverageTxtIsLetGo) {
    WriteSettings({});
    UseDay(5, 7);
    const std::string old = ReportOf(8);
    ASSERT_EQ(old.rfind("■計測期間", 0), 0u);
    ASSERT_TRUE(HostHoldFile("V:\\average.txt", kShareRead | kShareWrite));
    HostSetClock(2024, 5, 9, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    const std::string staged = ReadFile("average.new");
    ASSERT_EQ(staged.rfind("■計測期間", 0), 0u);
    EXPECT_NE(staged, old);
    for (int minute = 0; minute < 3; ++minute) {
        HostRunSeconds(60);
        EXPECT_EQ(ReadFile("average.txt"), old);
        EXPECT_EQ(ReadFile("average.new"), staged);
        EXPECT_EQ(IniValue("AVERAGE", "OwAvr"), "average.new|average.txt|0");
    }
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(IniValue("AVERAGE", "OwAvr"), "average.new|average.txt|0");
    HostSetClock(2024, 5, 9, 12, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(ReadFile("average.txt"), old);
    EXPECT_EQ(ReadFile("average.new"), staged);

    HostReleaseFile("V:\\average.txt");
    HostRunSeconds(60);
    EXPECT_EQ(ReadFile("average.txt"), staged);
    EXPECT_FALSE(FileExists("average.new"));
    HostRunSeconds(60);
    EXPECT_EQ(IniValue("AVERAGE", "OwAvr"), std::nullopt);
    EXPECT_TRUE(MessageBoxes().empty());
}

// While a report waits, the next day's start is cut inside any file call, or
// every write fails: average.txt is one whole report or the other, average.new
// too, and once let go the next start puts that day's report in place.
TEST_F(HeldReportTest, AWaitingReportStaysWholeThroughACutOrAFailedWriteAtTheNextStart) {
    WriteSettings({});
    UseDay(5, 7);
    const std::string old = ReportOf(8);
    ASSERT_TRUE(HostHoldFile("V:\\average.txt", kShareRead | kShareWrite));
    UseDay(5, 9);
    const std::string waiting = ReadFile("average.new");
    ASSERT_EQ(waiting.rfind("■計測期間", 0), 0u);
    HostReleaseFile("V:\\average.txt");
    const std::map<std::string, std::string> seed = Files();

    // The uncut run: the next day's report, once average.txt is let go.
    const auto nextDay = [&]() {
        HostSetClock(2024, 5, 10, 10, 0, 0);
        return HostStartProgram("-s");
    };
    Restore(seed);
    ASSERT_TRUE(HostHoldFile("V:\\average.txt", kShareRead | kShareWrite));
    ASSERT_TRUE(nextDay());
    const std::string next = ReadFile("average.new");
    ASSERT_EQ(next.rfind("■計測期間", 0), 0u);
    ASSERT_NE(next, waiting);
    const uint64_t calls = HostFileCallCount();
    ASSERT_GT(calls, 20u);

    const auto check = [&](const std::string& what) {
        EXPECT_EQ(ReadFile("average.txt"), old) << what;
        const std::string staged = ReadFile("average.new");
        EXPECT_TRUE(staged == waiting || staged == next) << what << ": " << Readable(staged.substr(0, 40));
        // Let go, a later start that day finishes it.
        HostKillProgram();
        HostResetFileFaults();
        HostSetClock(2024, 5, 10, 11, 0, 0);
        EXPECT_TRUE(HostStartProgram("-s")) << what;
        HostKillProgram();
        EXPECT_EQ(ReadFile("average.txt"), next) << what;
        for (const std::string& name : FolderEntries())
            EXPECT_TRUE(name == "average.txt" || name == "log.txt" || name == "vellumar.ini") << what << ": " << name;
    };
    for (uint64_t k = 1; k <= calls; ++k) {
        for (int percent : {0, 50}) {
            Restore(seed);
            ASSERT_TRUE(HostHoldFile("V:\\average.txt", kShareRead | kShareWrite));
            HostCutAtFileCall(k, percent);
            nextDay();
            check("cut in call " + std::to_string(k) + " at " + std::to_string(percent) + "%");
        }
    }
    Restore(seed);
    ASSERT_TRUE(HostHoldFile("V:\\average.txt", kShareRead | kShareWrite));
    HostFailWrite(1, true);
    nextDay();
    check("every write failing");
}

}  // namespace
