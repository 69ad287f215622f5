// Time per program: the block's bytes, names as counted, days, restarts, the month's archive through cuts, and the bound.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "log/apps.h"
#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "support/desktop_fixture.h"

namespace {

AppProgram Program(const char* name, int32_t seconds) {
    AppProgram p{};
    std::snprintf(p.name, sizeof p.name, "%s", name);
    p.seconds = seconds;
    return p;
}

TEST(AppBlock, LongestFirstThenByNameInTheLogsDurationForm) {
    const std::vector<AppProgram> programs = {Program("b.exe", 59), Program("chrome.exe", 36000 + 61),
                                              Program("a.exe", 59), Program("idle.exe", 0),
                                              Program("notepad.exe", 3599)};
    EXPECT_EQ(Readable(FormatAppBlock("3  金", programs)),
              Readable("3  金\r\n"
                       "10:01:01  chrome.exe\r\n"
                       "0:59:59  notepad.exe\r\n"
                       "0:00:59  a.exe\r\n"
                       "0:00:59  b.exe\r\n"));
}

TEST(AppBlock, TheLastBlockSplitsBackIntoWhatWasWritten) {
    const std::string first = FormatAppBlock("2  木", {Program("x.exe", 7)});
    const std::string last = FormatAppBlock("3  金", {Program("a b.exe", 100000), Program("ｱﾌﾟﾘ.exe", 5)});
    std::string before, heading;
    std::vector<AppProgram> programs;
    ASSERT_TRUE(SplitLastAppBlock(first + "\r\n" + last, &before, &heading, &programs));
    EXPECT_EQ(before, first + "\r\n");
    EXPECT_EQ(Readable(heading), Readable("3  金"));
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_STREQ(programs[0].name, "a b.exe");
    EXPECT_EQ(programs[0].seconds, 100000);
    EXPECT_STREQ(programs[1].name, "ｱﾌﾟﾘ.exe");
    EXPECT_EQ(programs[1].seconds, 5);
    // Lines that are no program's are never taken for one.
    EXPECT_TRUE(SplitLastAppBlock("3  金\r\n1:60:00  a.exe\r\n", &before, &heading, &programs));
    EXPECT_EQ(heading, "1:60:00  a.exe");
    EXPECT_TRUE(programs.empty());
    EXPECT_FALSE(SplitLastAppBlock("", &before, &heading, &programs));
    EXPECT_FALSE(SplitLastAppBlock("\r\n\r\n", &before, &heading, &programs));
}

TEST(AppBlock, NamesAreFileNamesOnlyWithoutLineBreaksAndWithinTheirBuffer) {
    struct Case {
        const char* raw;
        size_t cap;
        const char* want;
    };
    const std::string longName(200, 'x');
    const std::string cutWide = std::string(62, 'a') + "表.exe";  // the wide character would pass byte 63
    const Case cases[] = {
        {"C:\\Program Files\\Google\\chrome.exe", kAppNameCap, "chrome.exe"},
        {"/usr/bin/probe.exe", kAppNameCap, "probe.exe"},
        {"C:\\表\\ソフト.exe", kAppNameCap, "ソフト.exe"},  // 0x5C as a trail byte is no folder's end
        {"evil\r\n0:00:01  x.exe", kAppNameCap, "evil??0:00:01  x.exe"},
        {"", kAppNameCap, "不明"},
        {"C:\\folder\\", kAppNameCap, "不明"},
        {nullptr, kAppNameCap, "不明"},
        {longName.c_str(), kAppNameCap, nullptr},
        {cutWide.c_str(), kAppNameCap, nullptr},
        {"abcdef", 4, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw ? Readable(c.raw) : "(null)");
        char out[kAppNameCap + 8];
        std::memset(out, '#', sizeof out);
        CleanProgramName(c.raw, out, c.cap);
        EXPECT_EQ(out[c.cap], '#') << "wrote past the buffer";
        const size_t n = std::strlen(out);
        EXPECT_LT(n, c.cap);
        if (c.want) { EXPECT_EQ(Readable(out), Readable(c.want)); }
        if (c.raw == cutWide.c_str()) { EXPECT_EQ(std::string(out), std::string(62, 'a')); }
        if (c.raw == longName.c_str()) { EXPECT_EQ(std::string(out), std::string(kAppNameCap - 1, 'x')); }
    }
}

class AppTimeTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        WriteSettings({"App=1"});
    }
    int Run(const std::string& script) {
        const int status = RunScript(script);
        EXPECT_EQ(status, 0) << scriptErr_;
        return status;
    }
};

// Friday 2024-05-03: a.exe for 90 s, b.exe for 45 s, then the power goes; the
// last checkpoint (at the period's 60th second, 59 ticks, and then 60 ticks
// later) kept a.exe 90, b.exe 29. A start that day goes on with that block.
TEST_F(AppTimeTest, ProgramsCountedAcrossACheckpointAndACutGoOnAfterTheRestart) {
    Run("clock 2024-05-03 09:00:00\n"
        "start -s\n"
        "foreground a.exe\n"
        "run 0:01:30\n"
        "foreground b.exe\n"
        "run 0:00:45\n"
        "kill\n");
    EXPECT_EQ(Readable(ReadFile("app.txt")), Readable("3  金\r\n0:01:30  a.exe\r\n0:00:29  b.exe\r\n"));
    Run("clock 2024-05-03 10:00:00\n"
        "foreground b.exe\n"
        "start\n"
        "run 0:01:00\n"
        "foreground none\n"
        "run 0:00:30\n"
        "endsession\n");
    EXPECT_EQ(Readable(ReadFile("app.txt")), Readable("3  金\r\n0:01:30  a.exe\r\n0:01:29  b.exe\r\n"));
}

// The new day begins at a resume while another program holds the settings
// file: the period runs all the same and goes into the file when it can; the
// day's block is still the one a later start of that day goes on with.
TEST_F(AppTimeTest, ADayWhoseStartWasStoredLateKeepsOneBlock) {
    WriteSettings({"App=1", "EndStn=1"});
    HostSetClock(2024, 5, 3, 22, 0, 0);
    HostSetForeground("a.exe");
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    HostOffSeconds(12 * 3600);
    ASSERT_TRUE(HostHoldFile("V:\\vellumar.ini"));
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);  // owed: the file is held
    HostReleaseFile("V:\\vellumar.ini");
    HostRunSeconds(180);
    HostKillProgram();
    ASSERT_EQ(IniValue("AVERAGE", "AppDay"), IniValue("AVERAGE", "NxtDayFt"));
    HostSetForeground("b.exe");
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Readable(ReadFile("app.txt")), Readable("3  金\r\n0:01:00  a.exe\r\n"
                                                      "\r\n"
                                                      "4  土\r\n0:02:59  a.exe\r\n0:01:00  b.exe\r\n"));
}

// The same when the file could be read at the resume but nothing could be written.
TEST_F(AppTimeTest, ADayWhoseStartCouldNotBeCommittedKeepsOneBlock) {
    WriteSettings({"App=1", "EndStn=1"});
    HostSetClock(2024, 5, 3, 22, 0, 0);
    HostSetForeground("a.exe");
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);
    HostSendToMain(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    HostOffSeconds(12 * 3600);
    HostFailWrite(1, true);  // every write fails: the start's commit too
    HostSendToMain(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    HostResetFileFaults();
    HostRunSeconds(180);
    HostKillProgram();
    ASSERT_EQ(IniValue("AVERAGE", "AppDay"), IniValue("AVERAGE", "NxtDayFt"));
    HostSetForeground("b.exe");
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    std::string before, heading;
    std::vector<AppProgram> programs;
    ASSERT_TRUE(SplitLastAppBlock(ReadFile("app.txt"), &before, &heading, &programs));
    EXPECT_EQ(Readable(before), Readable("3  金\r\n0:01:00  a.exe\r\n\r\n"));
    EXPECT_EQ(Readable(heading), Readable("4  土"));
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_STREQ(programs[0].name, "a.exe");
    EXPECT_GE(programs[0].seconds, 119);
    EXPECT_EQ(programs[1].seconds, 60);
}

TEST_F(AppTimeTest, EachStatisticsDayHasABlockOfItsOwnAndAPeriodStaysWithTheDayItBegan) {
    // The day begins at 5:00: a period from 4:00 on the 4th still belongs to the 3rd.
    WriteSettings({"App=1", "DatTim=300"});
    Run("clock 2024-05-03 23:00:00\n"
        "foreground a.exe\n"
        "start -s\n"
        "run 2:00:00\n"
        "endsession\n"
        "clock 2024-05-04 04:00:00\n"
        "start -s\n"
        "foreground b.exe\n"
        "run 1:30:00\n"  // through 5:00: still the 3rd's period
        "endsession\n"
        "clock 2024-05-04 09:00:00\n"
        "foreground c.exe\n"
        "start -s\n"
        "run 0:00:10\n"
        "endsession\n");
    EXPECT_EQ(Readable(ReadFile("app.txt")), Readable("3  金\r\n"
                                                      "2:00:00  a.exe\r\n"
                                                      "1:30:00  b.exe\r\n"
                                                      "\r\n"
                                                      "4  土\r\n"
                                                      "0:00:10  c.exe\r\n"));
}

TEST_F(AppTimeTest, TheNameIsAskedOnlyWhenTheForegroundProcessChanges) {
    HostSetClock(2024, 5, 3, 9, 0, 0);
    HostSetForeground("a.exe");
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(300);
    EXPECT_EQ(HostProcessNameLookups(), 1);
    for (const char* name : {"b.exe", "a.exe", "a.exe"}) {
        HostSetForeground(name);
        HostRunSeconds(3);
    }
    EXPECT_EQ(HostProcessNameLookups(), 3);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Readable(ReadFile("app.txt")), Readable("3  金\r\n0:05:06  a.exe\r\n0:00:03  b.exe\r\n"));
}

TEST_F(AppTimeTest, AProcessWhoseNameCannotBeReadIsUnknownAndNoWindowIsNotCounted) {
    HostSetClock(2024, 5, 3, 9, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostSetForeground("secret.exe", true);
    HostRunSeconds(20);
    HostSetForeground("");
    HostRunSeconds(30);
    HostSetForeground("a.exe");
    HostRunSeconds(10);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Readable(ReadFile("app.txt")), Readable("3  金\r\n0:00:20  不明\r\n0:00:10  a.exe\r\n"));
}

TEST_F(AppTimeTest, WithAppOffNothingIsCountedOrAsked) {
    for (const char* setting : {"App=0", "Ver=30600"}) {
        SCOPED_TRACE(setting);
        WriteSettings({setting});
        Run("clock 2024-05-03 09:00:00\n"
            "foreground a.exe\n"
            "start -s\n"
            "run 0:03:00\n"
            "foreground b.exe\n"
            "run 0:01:00\n"
            "endsession\n");
        EXPECT_EQ(HostProcessNameLookups(), 0);
        EXPECT_FALSE(FileExists("app.txt"));
        EXPECT_FALSE(IniValue("AVERAGE", "AppDay").has_value());
    }
}

// 1,000 programs of a day each get their line; past the bound the rest share one.
TEST_F(AppTimeTest, AThousandProgramsOfADayEachKeepTheirLineAndMoreShareOne) {
    for (const int count : {1000, static_cast<int>(kAppProgramsMost) + 100}) {
        SCOPED_TRACE(count);
        std::filesystem::remove(Path("app.txt"));
        WriteSettings({"App=1"});
        std::string script = "clock 2024-05-0" + std::to_string(count == 1000 ? 3 : 6) + " 09:00:00\nstart -s\n";
        for (int i = 1; i <= count; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "foreground p%04d.exe\nrun 0:00:%02d\n", i, i % 3 + 1);
            script += line;
        }
        script += "endsession\n";
        Run(script);
        std::string before, heading;
        std::vector<AppProgram> programs;
        ASSERT_TRUE(SplitLastAppBlock(ReadFile("app.txt"), &before, &heading, &programs));
        EXPECT_TRUE(before.empty());
        const size_t own = count <= static_cast<int>(kAppProgramsMost) ? count : kAppProgramsMost - 1;
        ASSERT_EQ(programs.size(), count <= static_cast<int>(kAppProgramsMost) ? own : own + 1);
        int64_t total = 0, others = -1;
        for (const AppProgram& p : programs) {
            total += p.seconds;
            if (std::strcmp(p.name, kAppOthers) == 0) {
                others = p.seconds;
                continue;
            }
            const int i = std::atoi(p.name + 1);
            EXPECT_GE(i, 1);
            EXPECT_LE(i, static_cast<int>(own));
            EXPECT_EQ(p.seconds, i % 3 + 1) << p.name;
        }
        int64_t want = 0, wantOthers = 0;
        for (int i = 1; i <= count; ++i) {
            want += i % 3 + 1;
            if (i > static_cast<int>(own)) wantOthers += i % 3 + 1;
        }
        EXPECT_EQ(total, want);
        if (count > static_cast<int>(kAppProgramsMost)) EXPECT_EQ(others, wantOthers);
        else EXPECT_EQ(others, -1);
    }
}

// The month changes at the first start of June; a cut at every file call of
// that start and its first minutes loses nothing of May and doubles nothing.
class AppMonthCutTest : public AppTimeTest {
protected:
    void May() {
        HostResetFileFaults();
        HostSetClock(2024, 5, 31, 20, 0, 0);
        HostSetForeground("may.exe");
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(300);
        HostSendToMain(WM_ENDSESSION, 1, 0);
    }
    void June() {
        HostSetClock(2024, 6, 1, 9, 0, 0);
        HostSetForeground("june.exe");
        if (!HostStartProgram("-s")) return;
        HostRunSeconds(130);
        HostSendToMain(WM_ENDSESSION, 1, 0);
    }
    void Later() {
        HostKillProgram();
        HostResetFileFaults();
        HostSetClock(2024, 6, 1, 12, 0, 0);
        HostSetForeground("later.exe");
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(60);
        HostSendToMain(WM_ENDSESSION, 1, 0);
    }
};

TEST_F(AppMonthCutTest, APowerCutAtTheMonthChangeLosesNothing) {
    const std::string mayBlock = "31 金\r\n0:05:00  may.exe\r\n";
    May();
    const std::string seedIni = ReadFile("vellumar.ini"), seedLog = ReadFile("log.txt"),
                      seedReport = ReadFile("average.txt");
    ASSERT_EQ(Readable(ReadFile("app.txt")), Readable(mayBlock));
    const auto restore = [&] {
        HostKillProgram();
        for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(e.path());
        WriteFile("vellumar.ini", seedIni);
        WriteFile("log.txt", seedLog);
        WriteFile("average.txt", seedReport);
        WriteFile("app.txt", mayBlock);
        HostResetFileFaults();
    };
    restore();
    June();
    const uint64_t calls = HostFileCallCount();
    ASSERT_GT(calls, 20u);
    Later();
    EXPECT_EQ(Readable(ReadFile("app_2405.txt")), Readable(mayBlock));
    EXPECT_EQ(Readable(ReadFile("app.txt")), Readable("1  土\r\n0:02:10  june.exe\r\n0:01:00  later.exe\r\n"));

    for (uint64_t k = 1; k <= calls; ++k) {
        for (const int percent : {0, 50}) {
            SCOPED_TRACE("cut inside call " + std::to_string(k) + " at " + std::to_string(percent) + "%");
            restore();
            HostCutAtFileCall(k, percent);
            June();
            Later();
            EXPECT_EQ(Readable(ReadFile("app_2405.txt")), Readable(mayBlock));
            std::string before, heading;
            std::vector<AppProgram> programs;
            ASSERT_TRUE(SplitLastAppBlock(ReadFile("app.txt"), &before, &heading, &programs))
                << Readable(ReadFile("app.txt"));
            EXPECT_EQ(before, "") << "June's file holds one block";
            EXPECT_EQ(Readable(heading), Readable("1  土"));
            int32_t june = 0, later = -1;
            for (const AppProgram& p : programs) {
                if (std::strcmp(p.name, "june.exe") == 0) june = p.seconds;
                else if (std::strcmp(p.name, "later.exe") == 0) later = p.seconds;
                else ADD_FAILURE() << "unexpected " << p.name;
            }
            EXPECT_EQ(later, 60);
            // At most the minute since the last checkpoint is lost.
            EXPECT_TRUE(june == 0 || june == 59 || june == 119 || june == 130) << june;
            for (const std::string& name : FolderEntries())
                EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }
}

TEST_F(AppMonthCutTest, AnAppFileHeldAtTheMonthChangeGoesToItsArchiveOnceFreeAndIsNotOverwritten) {
    May();
    HostResetFileFaults();
    HostRefuseRenames(true, "app.txt");
    June();
    // The move waits: app.txt is still May's, untouched by June's counts.
    EXPECT_EQ(Readable(ReadFile("app.txt")), Readable("31 金\r\n0:05:00  may.exe\r\n"));
    EXPECT_FALSE(FileExists("app_2405.txt"));
    HostResetFileFaults();
    Later();
    EXPECT_EQ(Readable(ReadFile("app_2405.txt")), Readable("31 金\r\n0:05:00  may.exe\r\n"));
    EXPECT_EQ(Readable(ReadFile("app.txt")), Readable("1  土\r\n0:01:00  later.exe\r\n"));
    EXPECT_FALSE(IniValue("AVERAGE", "OwApp").has_value());
}

TEST_F(AppMonthCutTest, AnArchiveOfTheSameNameIsAddedToNeverReplaced) {
    WriteFile("app_2405.txt", "2  木\r\n0:00:01  old.exe\r\n");
    May();
    June();
    EXPECT_EQ(Readable(ReadFile("app_2405.txt")),
              Readable("2  木\r\n0:00:01  old.exe\r\n\r\n31 金\r\n0:05:00  may.exe\r\n"));
    EXPECT_EQ(Readable(ReadFile("app.txt")), Readable("1  土\r\n0:02:10  june.exe\r\n"));
}

}  // namespace
