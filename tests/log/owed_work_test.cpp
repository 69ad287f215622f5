// The redo of owed file work at a start: done work is not done again, a cut piece is mended, a log changed meanwhile is never cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "settings/owed_work.h"
#include "support/desktop_fixture.h"

namespace {

// A day under way on 2024-05-03, whose last commit owes the log text given.
class OwedWorkTest : public DesktopTest {
protected:
    void Owing(const std::string& owLog, const std::vector<std::string>& more = {}) {
        std::vector<std::string> lines = {"[SETTING]", "Ver=30600", "[AVERAGE]",
                                          "NxtDayFt=" + std::to_string(StampOf(2024, 5, 4, 0, 0, 0)),
                                          "SttFt=" + std::to_string(StampOf(2024, 5, 3, 9, 0, 0)),
                                          "EndFt=" + std::to_string(StampOf(2024, 5, 3, 9, 30, 0)),
                                          "TdyFrq=1", "Day=1", "Yar=2024", "Mnt=5", "OwLog=" + owLog};
        lines.insert(lines.end(), more.begin(), more.end());
        WriteSettings(lines);
    }
    std::string Log() const { return Readable(ReadFile("log.txt")); }
};

constexpr const char* kEnd = " 9:30:00   0:30:00  user  自動 / 手動";

struct RedoCase {
    const char* name;
    std::string logBefore;  // log.txt as the cut left it
    std::string logAfter;   // once the start has run (its own start part included)
};

class RedoTest : public OwedWorkTest, public ::testing::WithParamInterface<RedoCase> {};

TEST_P(RedoTest, TheOwedEndGoesInOnceAndWhole) {
    const RedoCase& c = GetParam();
    // The end part is owed at offset 18, the length of the start part before it.
    Owing("18 " + EscapeOwedText(kEnd));
    WriteFile("log.txt", c.logBefore);
    HostSetClock(2024, 5, 3, 10, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_EQ(Log(), Readable(c.logAfter));
    EXPECT_TRUE(MessageBoxes().empty());
}

const std::string kStart = "3  金\r\n 9:00:00 - ";  // 18 bytes

INSTANTIATE_TEST_SUITE_P(
    Cases, RedoTest,
    ::testing::Values(
        RedoCase{"NotWrittenYet", kStart, kStart + kEnd + "\r\n10:00:00 - "},
        RedoCase{"WrittenWhole", kStart + kEnd, kStart + kEnd + "\r\n10:00:00 - "},
        RedoCase{"HalfWritten", kStart + std::string(kEnd).substr(0, 12), kStart + kEnd + "\r\n10:00:00 - "},
        // A power cut can leave zeros where the bytes were due.
        RedoCase{"ZerosWhereBytesWereDue", kStart + std::string(9, '\0'), kStart + kEnd + "\r\n10:00:00 - "},
        // Someone edited the log meanwhile: nothing of theirs is cut, the end goes after it.
        RedoCase{"EditedMeanwhile", kStart + "a note", kStart + "a note" + kEnd + "\r\n10:00:00 - "},
        RedoCase{"ShortenedMeanwhile", "3  金", std::string("3  金") + kEnd + "\r\n10:00:00 - "}),
    [](const auto& info) { return std::string(info.param.name); });

// At a change of month the log could not be moved, so the new month's start
// part followed in the old file; a cut then came before the record was
// cleared. The redo must not move the old file now, with the start part in it.
TEST_F(OwedWorkTest, AnArchiveGivenUpIsNotTakenUpAgainByTheRedo) {
    WriteSettings({});
    HostSetClock(2024, 5, 31, 9, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(600);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    HostRefuseRenames(true, "V:\\log.txt");
    HostSetClock(2024, 6, 1, 9, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostKillProgram();  // before the first checkpoint clears the start's record
    HostRefuseRenames(false);
    ASSERT_TRUE(IniValue("AVERAGE", "OwArc").has_value());
    EXPECT_EQ(Log(), Readable(std::string("31 金\r\n 9:00:00 -  9:10:00   0:10:00  user\r\n1  /  0:10:00") +
                              "\r\n1  土\r\n 9:00:00 - "));
    HostSetClock(2024, 6, 1, 12, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_FALSE(FileExists("log_2405.txt"));
    EXPECT_EQ(Log(), Readable(std::string("31 金\r\n 9:00:00 -  9:10:00   0:10:00  user\r\n1  /  0:10:00") +
                              "\r\n1  土\r\n 9:00:00 -  9:00:00   0:00:00  user  自動 / 異常\r\n12:00:00 - "));
}

// A start's record stays until the next commit: the first checkpoint clears it.
TEST_F(OwedWorkTest, TheFirstCheckpointClearsTheStartsRecord) {
    WriteSettings({});
    ASSERT_TRUE(HostStartProgram("-s"));
    EXPECT_TRUE(IniValue("AVERAGE", "OwLog").has_value());
    HostRunSeconds(59);
    EXPECT_EQ(IniValue("AVERAGE", "OwLog"), std::nullopt);
    EXPECT_EQ(IniValue("AVERAGE", "OwAvr"), std::nullopt);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    // An end checks its own record off at once.
    EXPECT_EQ(IniValue("AVERAGE", "OwLog"), std::nullopt);
}

}  // namespace
