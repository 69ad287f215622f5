// Crash-safe settings writes under injected faults: the old file or the new one, never a torn one, no temporaries left.
#include "settings/safe_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/host/host_files.h"
#include "settings/settings.h"
#include "settings_fixture.h"

namespace {

using SafeWrite = SettingsFolderTest;

const std::string kBefore =
    "; 設定\r\n[SETTING]\r\nVer=30600\r\nwX=中\r\n\r\n[AVERAGE]\r\nEndFt=100\r\nDay=3\r\n";

std::string After() {
    std::string after = kBefore;
    after.replace(after.find("EndFt=100"), 9, "EndFt=4242");
    return after;
}

std::string TemporaryName() {
    return "T:\\vellumar.ini.~" + std::to_string(OsCurrentThreadId()) + ".tmp";
}

struct FaultCase {
    const char* name;
    std::function<void()> inject;
    bool succeeds;
};

TEST_F(SafeWrite, FaultsLeaveTheOldOrTheNewFileAndNoTemporary) {
    const FaultCase cases[] = {
        {"no fault", [] {}, true},
        {"first write of the temporary fails: the store tries again", [] { HostFailWrite(1, false); }, true},
        {"every write fails", [] { HostFailWrite(1, true); }, false},
        {"the temporary cannot be created once: the store tries again",
         [] { HostFailOpen(TemporaryName().c_str(), false); }, true},
        {"the temporary can never be created", [] { HostFailOpen(TemporaryName().c_str(), true); }, false},
        // Never rewritten in place, which a cut would leave torn: the write fails and the old file stays.
        {"rename refused", [] { HostRefuseRenames(true); }, false},
        {"target held without delete sharing",
         [] { ASSERT_TRUE(HostHoldFile("T:\\vellumar.ini", kShareRead | kShareWrite)); }, false},
        {"target held with delete sharing: the rename goes through",
         [] { ASSERT_TRUE(HostHoldFile("T:\\vellumar.ini", kShareRead | kShareWrite | kShareDelete)); }, true},
        {"target held exclusively", [] { ASSERT_TRUE(HostHoldFile("T:\\vellumar.ini", kShareNone)); }, false},
        {"reading fails once: the retry keeps every other key",
         [] { HostFailOpen("T:\\vellumar.ini", false); }, true},
        {"reading fails always", [] { HostFailOpen("T:\\vellumar.ini", true); }, false},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostResetFileFaults();
        PutSettings(kBefore);
        c.inject();
        EXPECT_EQ(WriteSettingInt(AVERAGE, key::EndFt, 4242), c.succeeds);
        HostResetFileFaults();
        EXPECT_PRED_FORMAT2(SameBytes, Settings(), c.succeeds ? After() : kBefore);
        EXPECT_EQ(Entries(), std::vector<std::string>{"vellumar.ini"});
    }
}

TEST_F(SafeWrite, UnchangedValueIsNotRewritten) {
    PutSettings(kBefore);
    HostFailWrite(1, true);  // any write would fail the call
    EXPECT_TRUE(WriteSettingInt(AVERAGE, key::EndFt, 100));
    EXPECT_TRUE(WriteSettingText(SETTING, key::wX, "中"));
    EXPECT_FALSE(WriteSettingInt(AVERAGE, key::EndFt, 101));
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), kBefore);
}

TEST_F(SafeWrite, ReplaceWritesEveryByteOrNothing) {
    const std::string data = "[A]\r\n" + std::string(200000, 'z') + "\r\n";
    Put("f.txt", "old");
    HostFailWrite(1, false);
    EXPECT_FALSE(ReplaceFileSafely("T:\\f.txt", data));
    EXPECT_EQ(Get("f.txt"), "old");
    EXPECT_TRUE(ReplaceFileSafely("T:\\f.txt", data));
    EXPECT_TRUE(Get("f.txt") == data);
    EXPECT_TRUE(ReplaceFileSafely("T:\\f.txt", ""));
    EXPECT_EQ(Get("f.txt"), "");
    EXPECT_EQ(Entries(), std::vector<std::string>{"f.txt"});
}

TEST_F(SafeWrite, ReplaceCreatesAMissingFileButNoMissingFolder) {
    EXPECT_TRUE(ReplaceFileSafely("T:\\new.ini", "x\r\n"));
    EXPECT_EQ(Get("new.ini"), "x\r\n");
    EXPECT_FALSE(ReplaceFileSafely("T:\\absent\\new.ini", "x\r\n"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"new.ini"});
}

TEST_F(SafeWrite, WholeReadsTellMissingFromEmpty) {
    std::string bytes = "stale";
    EXPECT_FALSE(ReadWholeBytes("T:\\none.ini", bytes));
    EXPECT_EQ(bytes, "");
    Put("empty.ini", "");
    EXPECT_TRUE(ReadWholeBytes("T:\\empty.ini", bytes));
    EXPECT_EQ(bytes, "");
    const std::string big(300000, '\0');
    Put("big.ini", big);
    EXPECT_TRUE(ReadWholeBytes("T:\\big.ini", bytes));
    EXPECT_TRUE(bytes == big);
    EXPECT_TRUE(ReadOrCreateBytes("T:\\made.ini", bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(std::filesystem::exists(Real("made.ini")));
    EXPECT_FALSE(ReadOrCreateBytes("T:\\absent\\made.ini", bytes));
}

TEST_F(SafeWrite, WholeReadsGiveEveryByteInOrderAtAnySize) {
    for (const size_t size : {size_t{1}, size_t{4095}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{200001}}) {
        std::string content(size, ' ');
        for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + i * 7 % 26);
        Put("sized.ini", content);
        std::string bytes = "stale";
        ASSERT_TRUE(ReadWholeBytes("T:\\sized.ini", bytes)) << size;
        EXPECT_TRUE(bytes == content) << size << " bytes read as " << bytes.size();
    }
}

TEST_F(SafeWrite, AFailedReadGivesNothing) {
    Put("some.ini", kBefore);
    HostFailRead(1);
    std::string bytes = "stale";
    EXPECT_FALSE(ReadWholeBytes("T:\\some.ini", bytes));
    EXPECT_EQ(bytes, "");
}

TEST_F(SafeWrite, HeldFileReadsAsDefaultsAndIsLeftAlone) {
    PutSettings(kBefore);
    ASSERT_TRUE(HostHoldFile("T:\\vellumar.ini"));
    EXPECT_EQ(ReadSettingInt(AVERAGE, key::Day, -1), -1);
    AddSettingInt(AVERAGE, key::Day, 1);
    EXPECT_FALSE(DeleteSettingKey(AVERAGE, key::Day));
    HostReleaseFile("T:\\vellumar.ini");
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), kBefore);
    EXPECT_EQ(ReadSettingInt(AVERAGE, key::Day, -1), 3);
}

}  // namespace
