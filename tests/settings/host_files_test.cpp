// The host file layer the settings store runs on: path mapping, emulated sharing, renames and injected faults.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/host/host_files.h"
#include "platform/platform.h"
#include "settings_fixture.h"

namespace {

using HostFiles = SettingsFolderTest;

std::string ReadAllOf(const char* path) {
    FileHandle file = OsCreateFile(path, kFileRead, kShareRead | kShareWrite, kOpenExisting);
    if (file == nullptr) return "(cannot open)";
    char buffer[256];
    size_t done = 0;
    std::string bytes;
    while (OsReadFile(file, buffer, sizeof buffer, &done) && done > 0) bytes.append(buffer, done);
    OsCloseFile(file);
    return bytes;
}

TEST_F(HostFiles, MapsWindowsPaths) {
    const std::string root = folder_.string();
    const struct {
        const char* path;
        std::string real;
    } cases[] = {
        {"T:\\a\\b.txt", root + "/a/b.txt"},
        {"t:\\a.txt", root + "/a.txt"},
        {"T:a.txt", root + "/a.txt"},
        {"T:\\表\\x", root + "/\x95\x5C/x"},  // the trail byte 0x5C is no separator
        {"log\\x.txt", "log/x.txt"},
        {"log.txt", "log.txt"},
        {"Q:\\x", ""},  // an unmapped drive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_PRED_FORMAT2(SameBytes, HostMapPath(c.path), c.real);
    }
    EXPECT_EQ(OsCreateFile("Q:\\x", kFileWrite, kShareNone, kCreateAlways), nullptr);
}

TEST_F(HostFiles, ShareNoneKeepsOthersOutUntilClosed) {
    FileHandle first = OsCreateFile("T:\\a.txt", kFileWrite, kShareNone, kCreateAlways);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(OsCreateFile("T:\\a.txt", kFileRead, kShareRead | kShareWrite | kShareDelete, kOpenExisting), nullptr);
    EXPECT_EQ(OsCreateFile(folder_.string().append("/a.txt").c_str(), kFileRead, kShareRead | kShareWrite,
                           kOpenExisting),
              nullptr)
        << "the same file under its real name";
    EXPECT_FALSE(OsDeleteFile("T:\\a.txt"));
    OsCloseFile(first);
    FileHandle second = OsCreateFile("T:\\a.txt", kFileRead, kShareRead, kOpenExisting);
    EXPECT_NE(second, nullptr);
    OsCloseFile(second);
}

TEST_F(HostFiles, SharingFollowsTheWindowsRule) {
    Put("a.txt", "abc");
    const struct {
        const char* name;
        uint32_t firstAccess, firstShare, secondAccess, secondShare;
        bool allowed;
    } cases[] = {
        {"two readers sharing reading", kFileRead, kShareRead, kFileRead, kShareRead, true},
        {"writer after a reader that shares only reading", kFileRead, kShareRead, kFileWrite, kShareRead, false},
        {"reader after a writer that shares reading", kFileWrite, kShareRead, kFileRead, kShareRead | kShareWrite,
         true},
        {"reader that does not share the first one's writing", kFileWrite, kShareRead, kFileRead, kShareRead, false},
        {"appender and reader sharing both", kFileWrite, kShareRead | kShareWrite, kFileRead,
         kShareRead | kShareWrite, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileHandle first = OsCreateFile("T:\\a.txt", c.firstAccess, c.firstShare, kOpenExisting);
        ASSERT_NE(first, nullptr);
        FileHandle second = OsCreateFile("T:\\a.txt", c.secondAccess, c.secondShare, kOpenExisting);
        EXPECT_EQ(second != nullptr, c.allowed);
        if (second != nullptr) OsCloseFile(second);
        OsCloseFile(first);
    }
}

TEST_F(HostFiles, HeldFileBlocksUntilReleased) {
    Put("a.txt", "abc");
    EXPECT_FALSE(HostHoldFile("T:\\missing.txt"));
    ASSERT_TRUE(HostHoldFile("T:\\a.txt"));
    EXPECT_EQ(ReadAllOf("T:\\a.txt"), "(cannot open)");
    EXPECT_EQ(OsCreateFile("T:\\a.txt", kFileWrite, kShareRead | kShareWrite, kCreateAlways), nullptr);
    Put("b.txt", "new");
    EXPECT_FALSE(OsReplaceByRename("T:\\b.txt", "T:\\a.txt"));
    EXPECT_EQ(HostOpenFileCount(), 0);
    HostReleaseFile("T:\\a.txt");
    EXPECT_EQ(ReadAllOf("T:\\a.txt"), "abc");
    EXPECT_TRUE(OsReplaceByRename("T:\\b.txt", "T:\\a.txt"));
    EXPECT_EQ(ReadAllOf("T:\\a.txt"), "new");
}

TEST_F(HostFiles, RenamesReplaceOrNot) {
    Put("a.txt", "a");
    Put("b.txt", "b");
    EXPECT_FALSE(OsRenameFile("T:\\a.txt", "T:\\b.txt"));
    EXPECT_TRUE(OsRenameFile("T:\\a.txt", "T:\\c.txt"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"b.txt", "c.txt"}));
    HostRefuseRenames(true);
    EXPECT_FALSE(OsReplaceByRename("T:\\c.txt", "T:\\b.txt"));
    EXPECT_FALSE(OsRenameFile("T:\\c.txt", "T:\\d.txt"));
    HostRefuseRenames(false);
    EXPECT_TRUE(OsReplaceByRename("T:\\c.txt", "T:\\b.txt"));
    EXPECT_EQ(Get("b.txt"), "a");
    EXPECT_TRUE(OsDeleteFile("T:\\b.txt"));
    EXPECT_FALSE(OsDeleteFile("T:\\b.txt"));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(HostFiles, NthWriteFailsAfterHalfItsBytes) {
    FileHandle file = OsCreateFile("T:\\w.txt", kFileWrite, kShareNone, kCreateAlways);
    ASSERT_NE(file, nullptr);
    HostFailWrite(2, false);
    size_t done = 99;
    EXPECT_TRUE(OsWriteFile(file, "1111", 4, &done));
    EXPECT_EQ(done, 4u);
    EXPECT_FALSE(OsWriteFile(file, "2222", 4, &done));
    EXPECT_EQ(done, 2u);
    EXPECT_TRUE(OsWriteFile(file, "3333", 4, &done));
    HostFailWrite(1, true);
    EXPECT_FALSE(OsWriteFile(file, "44", 2, &done));
    EXPECT_FALSE(OsWriteFile(file, "55", 2, &done));
    EXPECT_TRUE(OsFlushFile(file));
    OsCloseFile(file);
    EXPECT_EQ(Get("w.txt"), "111122333345");
}

TEST_F(HostFiles, OpenFaultsOnceOrAlways) {
    Put("a.txt", "abc");
    HostFailOpen("T:\\a.txt", false);
    EXPECT_EQ(ReadAllOf("T:\\a.txt"), "(cannot open)");
    EXPECT_EQ(ReadAllOf("T:\\a.txt"), "abc");
    HostFailOpen("t:\\A.txt", true);  // another spelling is another path on the host
    EXPECT_EQ(ReadAllOf("T:\\a.txt"), "abc");
    HostFailOpen("T:\\a.txt", true);
    EXPECT_EQ(ReadAllOf("T:\\a.txt"), "(cannot open)");
    EXPECT_EQ(ReadAllOf("T:\\a.txt"), "(cannot open)");
}

TEST_F(HostFiles, DispositionsSeekAndSize) {
    EXPECT_EQ(OsCreateFile("T:\\n.txt", kFileRead, kShareRead, kOpenExisting), nullptr);
    FileHandle file = OsCreateFile("T:\\n.txt", kFileRead | kFileWrite, kShareNone, kOpenAlways);
    ASSERT_NE(file, nullptr);
    size_t done = 0;
    EXPECT_TRUE(OsWriteFile(file, "hello", 5, &done));
    EXPECT_EQ(OsGetFileSize(file), 5);
    OsCloseFile(file);
    file = OsCreateFile("T:\\n.txt", kFileWrite, kShareNone, kOpenAlways);  // keeps the content
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(OsSeekEnd(file));
    EXPECT_TRUE(OsWriteFile(file, "!", 1, &done));
    char byte;
    EXPECT_FALSE(OsReadFile(file, &byte, 1, &done)) << "not opened for reading";
    OsCloseFile(file);
    EXPECT_EQ(Get("n.txt"), "hello!");
    file = OsCreateFile("T:\\n.txt", kFileWrite, kShareNone, kCreateAlways);  // truncates
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(OsGetFileSize(file), 0);
    OsCloseFile(file);
    EXPECT_EQ(OsCreateFile("T:\\", kFileRead, kShareRead, kOpenExisting), nullptr) << "a folder is no file";
}

TEST_F(HostFiles, CurrentDirectoryFollowsTheMapping) {
    const std::filesystem::path before = std::filesystem::current_path();
    Put("sub/x.txt", "x");
    ASSERT_TRUE(OsSetCurrentDirectory("T:\\sub\\"));
    EXPECT_EQ(ReadAllOf("x.txt"), "x");
    EXPECT_FALSE(OsSetCurrentDirectory("T:\\absent\\"));
    std::filesystem::current_path(before);
}

}  // namespace

namespace {

// A long replay keeps counting every call, but the kinds it keeps stop at the
// cap; a reset starts both again, so a test's day is recorded whole.
TEST_F(HostFiles, TheCallLogKeepsTheFirstCallsAfterAResetAndCountsThemAll) {
    std::ofstream(Real("vellumar.ini"), std::ios::binary) << "[SETTING]\r\n";
    HostResetFileFaults();
    const uint64_t calls = kHostFileCallLogCap + 100;
    for (uint64_t i = 0; i < calls; ++i) OsFileExists(i % 2 == 0 ? "T:\\missing.txt" : "T:\\vellumar.ini");
    EXPECT_EQ(HostFileCallCount(), calls);
    std::vector<std::string> log = HostFileCallLog();
    ASSERT_EQ(log.size(), kHostFileCallLogCap);
    EXPECT_EQ(log.front(), "exists");
    EXPECT_EQ(log.back(), "exists");
    HostResetFileFaults();
    FileHandle file = OsCreateFile("T:\\vellumar.ini", kFileRead, kShareRead, kOpenExisting);
    ASSERT_NE(file, nullptr);
    OsCloseFile(file);
    EXPECT_EQ(HostFileCallCount(), 2u);
    EXPECT_EQ(HostFileCallLog(), (std::vector<std::string>{"open", "close"}));
}

}  // namespace
