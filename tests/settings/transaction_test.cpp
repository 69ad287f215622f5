// Settings transactions: one read, reads from the copy, one replace on the file as it is at the commit; failed reads written nowhere.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/host/host_files.h"
#include "settings/owed_work.h"
#include "settings/safe_file.h"
#include "settings/settings.h"
#include "settings_fixture.h"

namespace {

using Transaction = SettingsFolderTest;

const std::string kFile = "[SETTING]\r\nVer=30600\r\n[AVERAGE]\r\nDay=3\r\nUse=100\r\n";

TEST_F(Transaction, ReadsComeFromOneReadAndTheCommitIsOneReplace) {
    PutSettings(kFile);
    const uint64_t opensBefore = HostFileOpenCalls();
    BeginSettingsTransaction();
    AddSettingInt(AVERAGE, key::Day, 1);
    AddSettingInt(AVERAGE, key::Use, 50);
    EXPECT_EQ(ReadSettingInt(AVERAGE, key::Day, 0), 4);  // the transaction sees its own change
    WriteSettingInt(AVERAGE, key::TdyUse, 7);
    DeleteSettingKey(AVERAGE, key::Use);
    EXPECT_EQ(ReadSettingInt(AVERAGE, key::Use, -1), -1);
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), kFile);  // nothing reached the file yet
    const uint64_t opensInside = HostFileOpenCalls() - opensBefore;
    EXPECT_EQ(opensInside, 1u);
    EXPECT_TRUE(CommitSettingsTransaction());
    // The commit: the file read again, a temporary written and renamed over it.
    EXPECT_EQ(HostFileOpenCalls() - opensBefore, 3u);
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[SETTING]\r\nVer=30600\r\n[AVERAGE]\r\nDay=4\r\nTdyUse=7\r\n");
    EXPECT_FALSE(SettingsTransactionOpen());
}

TEST_F(Transaction, TheCommitKeepsWhatAnotherProgramSavedMeanwhile) {
    PutSettings(kFile);
    BeginSettingsTransaction();
    AddSettingInt(AVERAGE, key::Day, 1);
    // The settings program saves while the transaction runs: a new key and a changed one.
    PutSettings("[SETTING]\r\nVer=30600\r\nwDsp=3\r\n[AVERAGE]\r\nDay=3\r\nUse=999\r\n");
    EXPECT_TRUE(CommitSettingsTransaction());
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[SETTING]\r\nVer=30600\r\nwDsp=3\r\n[AVERAGE]\r\nDay=4\r\nUse=999\r\n");
}

TEST_F(Transaction, AnotherThreadWritesStraightToTheFileAndKeepsItsWrite) {
    PutSettings(kFile);
    BeginSettingsTransaction();
    WriteSettingInt(AVERAGE, key::Day, 10);
    std::thread worker([] { WriteSettingInt(SETTING, key::cTxt, 255); });
    worker.join();
    EXPECT_NE(Settings().find("cTxt=255"), std::string::npos);  // at once, outside the transaction
    EXPECT_TRUE(CommitSettingsTransaction());
    EXPECT_NE(Settings().find("cTxt=255"), std::string::npos);
    EXPECT_NE(Settings().find("Day=10"), std::string::npos);
}

TEST_F(Transaction, NothingDecidedOnACopyThatCouldNotBeReadIsWritten) {
    PutSettings(kFile);
    ASSERT_TRUE(HostHoldFile("T:\\vellumar.ini"));  // held without sharing for longer than the store waits
    BeginSettingsTransaction();
    EXPECT_EQ(SettingsTransactionRead(), SettingsFileState::Unreadable);
    AddSettingInt(AVERAGE, key::Day, 1);  // reads the default: must not become "Day=1"
    EXPECT_EQ(ReadSettingInt(AVERAGE, key::Use, 1), 1);
    HostReleaseFile("T:\\vellumar.ini");
    EXPECT_FALSE(CommitSettingsTransaction());
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), kFile);
}

TEST_F(Transaction, AMissingFileIsToldApartFromAnUnreadableOne) {
    BeginSettingsTransaction();
    EXPECT_EQ(SettingsTransactionRead(), SettingsFileState::Missing);
    AbandonSettingsTransaction();
    PutSettings(kFile);
    HostFailOpen("T:\\vellumar.ini", false);  // once: the store waits and reads it
    BeginSettingsTransaction();
    EXPECT_EQ(SettingsTransactionRead(), SettingsFileState::Readable);
    EXPECT_EQ(ReadSettingInt(AVERAGE, key::Day, 0), 3);
    AbandonSettingsTransaction();
}

// Outside a transaction too: a sum on a value that could not be read would
// replace every total with the delta.
TEST_F(Transaction, AnAdditionOnAFileThatCannotBeReadWritesNothing) {
    PutSettings(kFile);
    HostFailOpen("T:\\vellumar.ini", true);
    AddSettingInt(AVERAGE, key::Use, 5);
    bool failed = false;
    std::string value;
    EXPECT_FALSE(ReadSettingValue(AVERAGE, key::Use, &value, &failed));
    EXPECT_TRUE(failed);
    HostResetFileFaults();
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), kFile);
    EXPECT_TRUE(ReadSettingValue(AVERAGE, key::Use, &value, &failed));
    EXPECT_FALSE(failed);
    EXPECT_EQ(value, "100");
}

TEST_F(Transaction, LeftoverTemporariesOfCutWritesAreRemovedAndNothingElse) {
    PutSettings(kFile);
    Put("vellumar.ini.~12.tmp", "[AVERAGE]\r\nDay=");
    Put("vellumar.ini.~7.tmp", "");
    Put("vellumar.ini.~x.tmp", "not ours");
    Put("log.txt", "log");
    RemoveLeftoverTemporaries("T:\\vellumar.ini");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"log.txt", "vellumar.ini", "vellumar.ini.~x.tmp"}));
}

struct EscapeCase {
    const char* text;
    const char* escaped;
};

TEST(OwedText, EscapingKeepsEveryByteThroughTheSettingsFile) {
    const EscapeCase cases[] = {
        {"\r\n 9:00:00 - ", "%0D%0A%209:00:00%20-%20"},
        {"100%", "100%25"},
        {"a\tb", "a%09b"},
        {"表示", "表示"},  // trail bytes of 0x5C and above stay as they are
        {"", ""},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EscapeOwedText(c.text), c.escaped);
        EXPECT_EQ(UnescapeOwedText(c.escaped), c.text);
    }
    // A broken escape is kept as it is.
    EXPECT_EQ(UnescapeOwedText("%4"), "%4");
    EXPECT_EQ(UnescapeOwedText("%zz1"), "%zz1");
}

}  // namespace
