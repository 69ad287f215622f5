// The running program and a settings file it cannot replace for a while: nothing rewritten in place, the user told once, the period stored once it can be.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "support/desktop_fixture.h"

namespace {

constexpr const char* kUnwritable =
    "設定ファイルに書き込めませんぜ、ダンナ。\r\nほかのプログラムが開いてねぇか確かめてくだせぇ。"
    "書けるようになり次第、書き込みやす。";

class HeldSettingsTest : public DesktopTest {
protected:
    std::string Log() const { return Readable(ReadFile("log.txt")); }
    int Told() const {
        int told = 0;
        for (const HostEffect& box : MessageBoxes())
            if (box.fields.size() > 1 && box.fields[1] == kUnwritable) ++told;
        return told;
    }
};

// Another program holds vellumar.ini open without delete sharing (so the
// rename of a replace is refused), or refuses its renames outright.
struct Hold {
    const char* name;
    void (*take)();
};
const Hold kHolds[] = {
    {"held without delete sharing", [] { ASSERT_TRUE(HostHoldFile("V:\\vellumar.ini", kShareRead | kShareWrite)); }},
    {"renames refused", [] { HostRefuseRenames(true, "V:\\vellumar.ini"); }},
    {"its lock held by the other program",
     [] {
         HostShortenLockWaits(true);
         ASSERT_TRUE(HostHoldFileLock("V:\\vellumar.ini"));
     }},
};

class HeldWhileRunning : public HeldSettingsTest, public ::testing::WithParamInterface<Hold> {};

TEST_P(HeldWhileRunning, CheckpointsWaitWhileTheFileIsHeldAndTheUserIsToldOnce) {
    const Hold& hold = GetParam();
    {
        WriteSettings({});
        HostSetClock(2024, 5, 3, 9, 0, 0);
        const HostFileTally before = HostTallyOf("vellumar.ini");
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(120);
        hold.take();
        const std::string held = ReadFile("vellumar.ini");
        HostRunSeconds(180);  // three checkpoints, each tried again every ten seconds
        EXPECT_EQ(ReadFile("vellumar.ini"), held);  // never rewritten in place
        EXPECT_EQ(Told(), 1);
        EXPECT_LE(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 9, 2, 0));
        HostResetFileFaults();
        HostRunSeconds(10);  // the owed checkpoint goes in at its next try
        EXPECT_GE(IniInt("AVERAGE", "EndFt"), StampOf(2024, 5, 3, 9, 5, 0));
        HostSendToMain(WM_ENDSESSION, 1, 0);
        EXPECT_EQ(Log(), Readable("3  金\r\n 9:00:00 -  9:05:10   0:05:10  user"));
        EXPECT_EQ(Told(), 1);
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"log.txt", "vellumar.ini"}));
        const HostFileTally after = HostTallyOf("vellumar.ini");
        EXPECT_GT(after.renamedOnto, before.renamedOnto);
        EXPECT_EQ(after.renamedOntoUnlocked, before.renamedOntoUnlocked) << "a replace made without the lock";
    }
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldWhileRunning, ::testing::ValuesIn(kHolds), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p != '\0'; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
});

TEST_F(HeldSettingsTest, AStartTheFileCannotTakeIsStoredWithItsOwnTimeOnceItCan) {
    WriteSettings({});
    HostSetClock(2024, 5, 3, 9, 0, 0);
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(60);
    HostSendToMain(WM_ENDSESSION, 1, 0);
    HostSetClock(2024, 5, 3, 10, 0, 0);
    HostRefuseRenames(true, "V:\\vellumar.ini");
    const std::string held = ReadFile("vellumar.ini");
    ASSERT_TRUE(HostStartProgram("-s"));
    HostRunSeconds(120);
    EXPECT_EQ(ReadFile("vellumar.ini"), held);
    EXPECT_EQ(Told(), 1);
    HostRefuseRenames(false);
    HostRunSeconds(60);  // the minute's retry of the start
    EXPECT_EQ(IniInt("AVERAGE", "TdyFrq"), 2);
    EXPECT_EQ(IniInt("AVERAGE", "SttFt"), StampOf(2024, 5, 3, 10, 0, 0));
    HostSendToMain(WM_ENDSESSION, 1, 0);
    EXPECT_EQ(Log(), Readable("3  金\r\n 9:00:00 -  9:01:00   0:01:00  user\r\n"
                              "10:00:00 - 10:03:00   0:03:00  user"));
    EXPECT_EQ(Told(), 1);
}

}  // namespace
