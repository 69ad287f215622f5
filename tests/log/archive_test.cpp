// The day summary, the monthly archive of log.txt and the whole-file read, with the files failing in their ways.
#include "log/archive.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "core/app_state.h"
#include "support/desktop_fixture.h"

namespace {

SYSTEMTIME Local(int year, int month, int day, int hour = 10) {
    HostSetClock(year, month, day, hour, 0, 0);
    return HostClock();
}

// ArchiveLogMonth and ReadWholeFile called directly, in the program folder.
class ArchiveTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        WorkInProgramFolder();
    }
    // The closed day of a log begun in the given month.
    void LogOfMonth(int year, int month, std::vector<std::string> more = {}) const {
        std::vector<std::string> lines = {"[SETTING]", "Ver=30600", "[AVERAGE]", "Yar=" + std::to_string(year),
                                          "Mnt=" + std::to_string(month), "TdyFrq=2", "TdyUse=33897"};
        lines.insert(lines.end(), more.begin(), more.end());
        WriteSettings(lines);
    }
    std::string Log() const { return Readable(ReadFile("log.txt")); }
};

constexpr const char* kOpenLine = "3  金\r\n18:00:00 - 19:00:00   1:00:00  taro";

// ---- the day summary ----------------------------------------------------------------

struct SummaryCase {
    const char* name;
    std::vector<std::string> keys;  // AVERAGE, after Yar and Mnt of May 2024
    std::vector<std::string> setting;
    const char* appended;
};

class SummaryTest : public ArchiveTest, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(SummaryTest, ClosesTheDayInTheLog) {
    const SummaryCase& c = GetParam();
    std::vector<std::string> lines = {"[SETTING]", "Ver=30600"};
    lines.insert(lines.end(), c.setting.begin(), c.setting.end());
    lines.insert(lines.end(), {"[AVERAGE]", "Yar=2024", "Mnt=5"});
    lines.insert(lines.end(), c.keys.begin(), c.keys.end());
    WriteSettings(lines);
    WriteFile("log.txt", kOpenLine);
    const std::string settings = ReadFile("vellumar.ini");

    EXPECT_EQ(ArchiveLogMonth(Local(2024, 5, 4)), 0);

    EXPECT_EQ(Log(), Readable(std::string(kOpenLine) + c.appended));
    EXPECT_EQ(ReadFile("vellumar.ini"), settings);
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"log.txt", "vellumar.ini"}));
    EXPECT_TRUE(MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SummaryTest,
    ::testing::Values(SummaryCase{"OnALineOfItsOwn", {"TdyFrq=2", "TdyUse=33897"}, {}, "\r\n2  /  9:24:57"},
                      SummaryCase{"LKaiOne", {"TdyFrq=2", "TdyUse=33897"}, {"LKai=1"}, "\r\n2  /  9:24:57"},
                      SummaryCase{"AnyOtherLKaiToo", {"TdyFrq=2", "TdyUse=33897"}, {"LKai=-3"}, "\r\n2  /  9:24:57"},
                      SummaryCase{"LKaiZeroOnTheLastLine", {"TdyFrq=2", "TdyUse=33897"}, {"LKai=0"}, "  2  /  9:24:57"},
                      SummaryCase{"TwoDigits", {"TdyFrq=12", "TdyUse=43200"}, {}, "\r\n12 / 12:00:00"},
                      SummaryCase{"ThreeDigits", {"TdyFrq=123", "TdyUse=360000"}, {}, "\r\n123 / 100:00:00"},
                      SummaryCase{"NoCounters", {}, {}, "\r\n0  /  0:00:00"},
                      SummaryCase{"ANegativeUse", {"TdyFrq=1", "TdyUse=-90"}, {}, "\r\n1  /  0:-1:-30"},
                      SummaryCase{"Extremes",
                                  {"TdyFrq=-2147483648", "TdyUse=2147483647"},
                                  {},
                                  "\r\n-2147483648 / 596523:14:07"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the month's archive ---------------------------------------------------------------

struct MonthCase {
    const char* name;
    std::vector<std::string> keys;  // AVERAGE
    int year, month, day;           // now
    const char* archive;            // nullptr: none
    int changed;                    // what ArchiveLogMonth gives
};

class MonthTest : public ArchiveTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(MonthTest, ArchivesWhenTheMonthOrTheYearDiffers) {
    const MonthCase& c = GetParam();
    std::vector<std::string> lines = {"[SETTING]", "Ver=30600", "[AVERAGE]", "TdyFrq=1", "TdyUse=60"};
    lines.insert(lines.end(), c.keys.begin(), c.keys.end());
    WriteSettings(lines);
    WriteFile("log.txt", kOpenLine);

    EXPECT_EQ(ArchiveLogMonth(Local(c.year, c.month, c.day)), c.changed);

    const std::string closed = std::string(kOpenLine) + "\r\n1  /  0:01:00";
    if (c.archive) {
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{c.archive, "vellumar.ini"}));
        EXPECT_EQ(Readable(ReadFile(c.archive)), Readable(closed));
    } else {
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"log.txt", "vellumar.ini"}));
        EXPECT_EQ(Log(), Readable(closed));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Months, MonthTest,
    ::testing::Values(MonthCase{"SameMonth", {"Yar=2024", "Mnt=5"}, 2024, 5, 31, nullptr, 0},
                      MonthCase{"NextMonth", {"Yar=2024", "Mnt=5"}, 2024, 6, 1, "log_2405.txt", 1},
                      MonthCase{"NextYear", {"Yar=2024", "Mnt=12"}, 2025, 1, 1, "log_2412.txt", 1},
                      MonthCase{"ClockSetBackAMonth", {"Yar=2024", "Mnt=6"}, 2024, 5, 20, "log_2406.txt", 1},
                      MonthCase{"SameMonthOfAnotherYear", {"Yar=2023", "Mnt=6"}, 2024, 6, 10, "log_2306.txt", 1},
                      MonthCase{"ClockSetBackAYear", {"Yar=2025", "Mnt=5"}, 2024, 5, 10, "log_2505.txt", 1},
                      // A month that no archive name of ours can carry (a damaged file): the
                      // month changes, and the log goes on in log.txt as after a refused move.
                      MonthCase{"NoMonthKeys", {}, 2024, 5, 10, nullptr, 1},
                      MonthCase{"AYearBeyondTwoDigits", {"Yar=2100", "Mnt=7"}, 2024, 5, 10, nullptr, 1},
                      MonthCase{"AMonthBeyondTwelve", {"Yar=2024", "Mnt=13"}, 2024, 5, 10, nullptr, 1},
                      // Garbage saturates when read; the two-digit year then wraps instead of overflowing.
                      MonthCase{"GarbageYear", {"Yar=-99999999999", "Mnt=abc"}, 2024, 5, 10, nullptr, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A clock set back can bring a month round again: its archive is kept, and
// the log that belongs to the same month is added to its end, on a line of
// its own (the archive's last line, a day summary, is left open as every log's is).
struct MergeCase {
    const char* name;
    const char* archive;
    const char* between;  // what goes between the archive and the log
};

class MergeTest : public ArchiveTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, AnArchiveOfTheSameNameIsAddedToNeverReplaced) {
    const MergeCase& c = GetParam();
    LogOfMonth(2024, 5);
    WriteFile("log.txt", kOpenLine);
    WriteFile("log_2405.txt", c.archive);
    EXPECT_EQ(ArchiveLogMonth(Local(2024, 6, 1)), 1);
    EXPECT_EQ(Readable(ReadFile("log_2405.txt")),
              Readable(std::string(c.archive) + c.between + kOpenLine + "\r\n2  /  9:24:57"));
    EXPECT_FALSE(FileExists("log.txt"));
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"log_2405.txt", "vellumar.ini"}));
}

INSTANTIATE_TEST_SUITE_P(
    Archives, MergeTest,
    ::testing::Values(MergeCase{"LastLineOpen", "2  木\r\n 9:00:00 -  9:10:00   0:10:00  taro\r\n1  /  0:10:00", "\r\n"},
                      MergeCase{"EndsWithALineBreak", "an archive edited by hand\r\n", ""},
                      MergeCase{"EndsWithALoneLf", "an archive edited by hand\n", ""},
                      MergeCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArchiveTest, ARefusedRenameLeavesBothFilesAndStillCountsAsArchived) {
    LogOfMonth(2024, 5);
    WriteFile("log.txt", kOpenLine);
    WriteFile("log_2405.txt", "an archive of some other May");
    HostRefuseRenames(true, "V:\\log_2405.txt");
    EXPECT_EQ(ArchiveLogMonth(Local(2024, 6, 1)), 1);
    EXPECT_EQ(Log(), Readable(std::string(kOpenLine) + "\r\n2  /  9:24:57"));
    EXPECT_EQ(ReadFile("log_2405.txt"), "an archive of some other May");
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(ArchiveTest, ALogThatCannotBeOpenedOnceIsTriedAgain) {
    LogOfMonth(2024, 5);
    WriteFile("log.txt", kOpenLine);
    const std::string settings = ReadFile("vellumar.ini");
    HostFailOpen("V:\\log.txt", false);  // the summary's open, once
    EXPECT_EQ(ArchiveLogMonth(Local(2024, 6, 1)), 1);
    EXPECT_EQ(ReadFile("log_2405.txt"), std::string(kOpenLine) + "\r\n2  /  9:24:57");
    EXPECT_FALSE(FileExists("log.txt"));
    EXPECT_EQ(ReadFile("vellumar.ini"), settings);  // the owed work is done and checked off
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(ArchiveTest, ALogHeldByAnotherProgramStaysAsItWas) {
    LogOfMonth(2024, 5);
    WriteFile("log.txt", kOpenLine);
    ASSERT_TRUE(HostHoldFile("V:\\log.txt"));  // no sharing: neither the append nor the rename can happen
    EXPECT_EQ(ArchiveLogMonth(Local(2024, 6, 1)), 1);
    HostReleaseFile("V:\\log.txt");
    EXPECT_EQ(ReadFile("log.txt"), kOpenLine);
    EXPECT_FALSE(FileExists("log_2405.txt"));
    EXPECT_TRUE(MessageBoxes().empty());
    // The summary stays owed, to go into the log whole at the next try.
    EXPECT_EQ(IniValue("AVERAGE", "OwLog"), "-1 %0D%0A2%20%20/%20%209:24:57");
}

// ---- through the start of a period -------------------------------------------------------

// A log begun on Thursday 2024-05-30 with one period of ten minutes.
constexpr const char* kMayLog = "30 木\r\n10:00:00 - 10:10:00   0:10:00  user\r\n1  /  0:10:00";

class MonthChangeTest : public DesktopTest {
protected:
    void UseMay() {
        WriteSettings({});
        HostSetClock(2024, 5, 30, 10, 0, 0);
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(600);
        HostSendToMain(WM_ENDSESSION, 1, 0);
        ASSERT_FALSE(HostProgramRunning());
    }
};

TEST_F(MonthChangeTest, TheFirstJuneStartArchivesMayAndBeginsANewFile) {
    UseMay();
    HostSetClock(2024, 6, 1, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(Readable(ReadFile("log_2405.txt")), Readable(kMayLog));
    EXPECT_EQ(Readable(ReadFile("log.txt")), Readable("1  土\r\n10:00:00 - "));
    EXPECT_TRUE(MessageBoxes().empty());
}

TEST_F(MonthChangeTest, WhenTheRenameFailsTheNewFilesStartPartFollowsInTheOldFile) {
    UseMay();
    HostRefuseRenames(true, "V:\\log.txt");
    HostSetClock(2024, 6, 1, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    // The new file's first heading on a line of its own, not behind May's last summary.
    EXPECT_EQ(Readable(ReadFile("log.txt")), Readable(std::string(kMayLog) + "\r\n1  土\r\n10:00:00 - "));
    EXPECT_FALSE(FileExists("log_2405.txt"));
}

// The running month moves on with the change, so the days after it and the
// next change archive under their own month and May's archive stays.
TEST_F(MonthChangeTest, EachMonthKeepsItsOwnArchive) {
    UseMay();
    for (int day : {1, 2}) {
        HostSetClock(2024, 6, day, 10, 0, 0);
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(60);
        HostSendToMain(WM_ENDSESSION, 1, 0);
    }
    EXPECT_EQ(Readable(ReadFile("log_2405.txt")), Readable(kMayLog));
    EXPECT_FALSE(FileExists("log_2406.txt"));
    HostSetClock(2024, 7, 1, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(Readable(ReadFile("log_2405.txt")), Readable(kMayLog));
    EXPECT_EQ(Readable(ReadFile("log_2406.txt")),
              Readable("1  土\r\n10:00:00 - 10:01:00   0:01:00  user\r\n1  /  0:01:00\r\n\r\n"
                       "2  日\r\n10:00:00 - 10:01:00   0:01:00  user\r\n1  /  0:01:00"));
    EXPECT_EQ(Readable(ReadFile("log.txt")), Readable("1  月\r\n10:00:00 - "));
    EXPECT_EQ(IniInt("AVERAGE", "Mnt"), 7);
    EXPECT_EQ(IniInt("AVERAGE", "Yar"), 2024);
}

TEST_F(MonthChangeTest, ANewDayOfTheSameMonthKeepsTheFile) {
    UseMay();
    HostSetClock(2024, 5, 31, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(Readable(ReadFile("log.txt")), Readable(std::string(kMayLog) + "\r\n\r\n31 金\r\n10:00:00 - "));
    EXPECT_FALSE(FileExists("log_2405.txt"));
}

// ---- ReadWholeFile -------------------------------------------------------------------

TEST_F(ArchiveTest, ReadsTheWholeFileByteForByte) {
    const std::string bytes = std::string("3  金\r\n\0 9:00:00 - ", 19) + std::string(70000, 'x');
    WriteFile("log.txt", bytes);
    std::string out = "left over";
    EXPECT_EQ(ReadWholeFile("log.txt", out), bytes.size());
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(out.c_str()[out.size()], '\0');
    EXPECT_TRUE(MessageBoxes().empty());
}

// The viewer reads one month after another into the same string: each read
// leaves the file's bytes alone, whatever the string held before.
TEST_F(ArchiveTest, AStringReadIntoAgainHoldsOnlyTheLastFile) {
    const std::string big = std::string("3  金\r\n\0 9:00:00 - ", 19) + std::string(70000, 'x');
    const std::string small = "4  土";
    std::string bigger = big + "y";
    bigger[0] = '5';
    WriteFile("log_2403.txt", big);
    WriteFile("log_2404.txt", small);
    WriteFile("log_2405.txt", bigger);
    WriteFile("log_2406.txt", "");
    std::string out;
    struct Step {
        const char* file;
        const std::string& bytes;
    };
    const std::string none;
    for (const Step& step : {Step{"log_2403.txt", big}, Step{"log_2404.txt", small}, Step{"log_2403.txt", big},
                             Step{"log_2405.txt", bigger}, Step{"log_2406.txt", none}, Step{"log_2405.txt", bigger},
                             Step{"log_2407.txt", none}}) {
        SCOPED_TRACE(step.file);
        EXPECT_EQ(ReadWholeFile(step.file, out), step.bytes.size());
        EXPECT_EQ(out.size(), step.bytes.size());
        EXPECT_TRUE(out == step.bytes);
        EXPECT_EQ(out.c_str()[out.size()], '\0');
    }
    EXPECT_TRUE(MessageBoxes().empty());
    // A read that fails after a big one leaves nothing of it.
    ASSERT_EQ(ReadWholeFile("log_2403.txt", out), big.size());
    HostFailRead(1);
    EXPECT_EQ(ReadWholeFile("log_2404.txt", out), 0u);
    EXPECT_EQ(out, "");
    EXPECT_EQ(MessageBoxes().size(), 1u);
}

// Megabytes are read in pieces: every byte lands in its place, and a piece that fails fails the whole.
TEST_F(ArchiveTest, AFileOfSeveralMegabytesIsReadWholeOrNotAtAll) {
    std::string bytes((5u << 20) / 2 + 7, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919u) >> 12);
    WriteFile("log_2403.txt", bytes);
    std::string out;
    ASSERT_EQ(ReadWholeFile("log_2403.txt", out), bytes.size());
    EXPECT_TRUE(out == bytes);
    EXPECT_TRUE(MessageBoxes().empty());
    for (int nth : {2, 3}) {
        HostFailRead(nth);
        EXPECT_EQ(ReadWholeFile("log_2403.txt", out), 0u) << nth;
        EXPECT_EQ(out, "");
    }
    EXPECT_EQ(MessageBoxes().size(), 2u);
    EXPECT_EQ(HostOpenFileCount(), 0);
}

struct NothingCase {
    const char* name;
    const char* content;  // nullptr: no file
    uint32_t holdShare;   // held by another program with this sharing; ~0u: not held
};

class NothingReadTest : public ArchiveTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingReadTest, GivesZeroAndNoTextInSilence) {
    const NothingCase& c = GetParam();
    if (c.content) WriteFile("avr_2405.txt", c.content);
    if (c.holdShare != ~0u) {
        ASSERT_TRUE(HostHoldFile("V:\\avr_2405.txt", c.holdShare));
    }
    std::string out = "left over";
    EXPECT_EQ(ReadWholeFile("avr_2405.txt", out), 0u);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(HostOpenFileCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, NothingReadTest,
                         ::testing::Values(NothingCase{"Missing", nullptr, ~0u}, NothingCase{"Empty", "", ~0u},
                                           NothingCase{"HeldWithoutSharing", "text", kShareNone},
                                           NothingCase{"HeldSharingOnlyReads", "text", kShareRead},
                                           // A writer holds it: reading while sharing only reads is refused.
                                           NothingCase{"HeldByAWriterSharingAll", "text",
                                                       kShareRead | kShareWrite | kShareDelete}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArchiveTest, AReadThatFailsAfterTheOpenSaysCantRead) {
    WriteFile("log.txt", "abc");
    HostFailRead(1);
    std::string out = "left over";
    EXPECT_EQ(ReadWholeFile("log.txt", out), 0u);
    EXPECT_EQ(out, "");
    const auto boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fields[0], "");
    EXPECT_EQ(boxes[0].fields[1], "Can't Read");
    EXPECT_EQ(boxes[0].fields[2], "0x50000");  // MB_OK, topmost, foreground
    EXPECT_EQ(HostOpenFileCount(), 0);
    EXPECT_EQ(ReadWholeFile("log.txt", out), 3u);  // the fault was once
}

}  // namespace
