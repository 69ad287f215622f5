// The host file layer: the lock's key of a path, and the folder served from memory behaving as the real files do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/desktop_view.h"
#include "platform/host/host_files.h"
#include "platform/platform.h"
#include "support/desktop_fixture.h"

namespace {

namespace fs = std::filesystem;

class HostFileLayerTest : public DesktopTest {
protected:
    void TearDown() override {
        HostWriteBackMemoryFolder();
        HostSetFindOrder(HostFindOrder::AsListed);
        DesktopTest::TearDown();
    }
};

// One folder's key follows the current directory for a relative name, and a
// link moved to another folder moves the key with it, however often it was asked.
TEST_F(HostFileLayerTest, TheLockKeyFollowsTheFolderAPathNames) {
    const fs::path a = dir_ / "a", b = dir_ / "b", link = dir_ / "link";
    fs::create_directories(a);
    fs::create_directories(b);
    const std::string realA = fs::canonical(a).string(), realB = fs::canonical(b).string();
    fs::current_path(a);
    EXPECT_EQ(HostLockKeyOf("x.ini"), realA + "/x.ini");
    fs::current_path(b);
    EXPECT_EQ(HostLockKeyOf("x.ini"), realB + "/x.ini");
    fs::create_directory_symlink(a, link);
    EXPECT_EQ(HostLockKeyOf(link.string() + "/x.ini"), realA + "/x.ini");
    fs::remove(link);
    fs::create_directory_symlink(b, link);
    EXPECT_EQ(HostLockKeyOf(link.string() + "/x.ini"), realB + "/x.ini");
    fs::remove(link);
    fs::rename(a, link);  // the folder itself now stands under the link's name
    EXPECT_EQ(HostLockKeyOf(link.string() + "/x.ini"), fs::canonical(link).string() + "/x.ini");
}

// What each call gave, in order, as one line each.
struct Transcript {
    std::vector<std::string> lines;
    void Add(const std::string& what, bool ok) { lines.push_back(what + (ok ? " ok" : " refused")); }
    void Add(const std::string& what, const std::string& value) { lines.push_back(what + " " + value); }
};

std::string ReadAll(const char* path, uint32_t share = kShareRead | kShareWrite) {
    FileHandle f = OsCreateFile(path, kFileRead, share, kOpenExisting);
    if (f == nullptr) return "<none>";
    char buffer[256];
    size_t done = 0;
    std::string bytes = OsReadFile(f, buffer, sizeof buffer, &done) ? std::string(buffer, done) : "<unreadable>";
    OsCloseFile(f);
    return bytes;
}

bool Put(FileHandle f, const std::string& bytes) {
    size_t done = 0;
    return OsWriteFile(f, bytes.data(), bytes.size(), &done) && done == bytes.size();
}

void Collect(const char* name, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(name); }

// Sharing, appends, truncation, renames over a file and onto one, deletes, a
// search and the lock between programs, as the program meets them.
Transcript RunFileCalls() {
    Transcript t;
    HostShortenLockWaits(true);
    HostSetFindOrder(HostFindOrder::Ascending);
    FileHandle log = OsCreateFile("V:\\log.txt", kFileWrite, kShareRead, kOpenAlways);
    t.Add("open log", log != nullptr);
    t.Add("seek end", OsSeekEnd(log));
    t.Add("append", Put(log, "line 2\r\n"));
    t.Add("size", std::to_string(OsGetFileSize(log)));
    t.Add("second writer", OsCreateFile("V:\\log.txt", kFileWrite, kShareRead | kShareWrite, kOpenExisting) != nullptr);
    t.Add("reader sharing writes", ReadAll("V:\\log.txt"));
    t.Add("reader sharing no write", ReadAll("V:\\log.txt", kShareRead));
    t.Add("delete open log", OsDeleteFile("V:\\log.txt"));
    t.Add("rename open log", OsRenameFile("V:\\log.txt", "V:\\old.txt"));
    OsCloseFile(log);

    FileHandle tmp = OsCreateFile("V:\\s.ini.~1.tmp", kFileWrite, kShareNone, kCreateAlways);
    t.Add("create tmp", tmp != nullptr);
    t.Add("write tmp", Put(tmp, "[A]\r\nk=1\r\nlonger tail\r\n"));
    t.Add("seek back", OsSeekTo(tmp, 10));
    t.Add("truncate", OsSetEndOfFile(tmp));
    t.Add("overwrite", Put(tmp, "x"));
    // A write across the end, and one past it that leaves zeros between.
    t.Add("seek into", OsSeekTo(tmp, 5));
    t.Add("across the end", Put(tmp, "k=2\r\nmore"));
    t.Add("seek past", OsSeekTo(tmp, 20));
    t.Add("past the end", Put(tmp, "z\r\n"));
    t.Add("flush", OsFlushFile(tmp));
    OsCloseFile(tmp);
    t.Add("tmp", ReadAll("V:\\s.ini.~1.tmp"));
    t.Add("rename onto existing", OsRenameFile("V:\\s.ini.~1.tmp", "V:\\s.ini"));
    t.Add("replace onto existing", OsReplaceByRename("V:\\s.ini.~1.tmp", "V:\\s.ini"));
    t.Add("replaced", ReadAll("V:\\s.ini"));
    t.Add("tmp gone", !OsFileExists("V:\\s.ini.~1.tmp"));
    t.Add("rename to new", OsRenameFile("V:\\log.txt", "V:\\log_2024_05.txt"));
    t.Add("archive", ReadAll("V:\\log_2024_05.txt"));
    t.Add("log gone", !OsFileExists("V:\\log.txt"));
    t.Add("missing", OsCreateFile("V:\\nothing.txt", kFileRead, kShareRead, kOpenExisting) != nullptr);
    t.Add("delete missing", OsDeleteFile("V:\\nothing.txt"));
    t.Add("delete note", OsDeleteFile("V:\\note.txt"));
    t.Add("folder is no file", OsFileExists("V:\\sub"));
    t.Add("a file beneath", ReadAll("V:\\sub\\inner.txt"));

    std::vector<std::string> names;
    t.Add("find", OsFindFiles("V:\\*.TXT", Collect, &names));
    for (const std::string& name : names) t.Add("found", name);

    FileLockHandle first = OsOpenFileLock("V:\\s.ini");
    FileLockHandle second = OsOpenFileLock("V:\\s.ini");
    t.Add("take first", OsTakeFileLock(first, 1000));
    t.Add("take second while first holds", OsTakeFileLock(second, 1000));
    OsReleaseFileLock(first);
    t.Add("take second", OsTakeFileLock(second, 1000));
    OsCloseFileLock(second);
    t.Add("hold as another program", HostHoldFileLock("V:\\s.ini"));
    t.Add("take while another holds", OsTakeFileLock(first, 1000));
    HostReleaseFileLock("V:\\s.ini");
    t.Add("take after it let go", OsTakeFileLock(first, 1000));
    OsCloseFileLock(first);
    t.Add("open files left", std::to_string(HostOpenFileCount()));
    return t;
}

class MemoryFolderTest : public HostFileLayerTest {
protected:
    void Seed() {
        for (const std::string& name : FolderEntries()) fs::remove_all(dir_ / name);
        WriteFile("log.txt", "line 1\r\n");
        WriteFile("s.ini", "[A]\r\nk=0\r\n");
        WriteFile("note.txt", "mine");
        fs::create_directories(dir_ / "sub");
        WriteFile("sub/inner.txt", "beneath");
    }
    std::vector<std::pair<std::string, std::string>> Folder() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            if (entry.is_regular_file()) files.emplace_back(fs::relative(entry.path(), dir_).string(), ReadFile(fs::relative(entry.path(), dir_).string()));
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(MemoryFolderTest, FileCallsGiveWhatTheRealFilesGive) {
    Seed();
    const Transcript real = RunFileCalls();
    const auto wanted = Folder();
    Seed();
    const auto seeded = Folder();
    ASSERT_TRUE(HostServeFolderFromMemory(dir_.string()));
    const Transcript memory = RunFileCalls();
    EXPECT_EQ(Folder(), seeded);  // nothing reached the disk yet
    ASSERT_TRUE(HostWriteBackMemoryFolder());
    EXPECT_EQ(memory.lines, real.lines);
    EXPECT_EQ(Folder(), wanted);
    EXPECT_FALSE(FileExists("note.txt"));
    EXPECT_FALSE(FileExists("log.txt"));
}

// After the write-back the layer is on the real files again.
TEST_F(MemoryFolderTest, AfterTheWriteBackTheRealFilesServe) {
    Seed();
    ASSERT_TRUE(HostServeFolderFromMemory(dir_.string()));
    ASSERT_TRUE(HostWriteBackMemoryFolder());
    WriteFile("log.txt", "written outside\r\n");
    EXPECT_EQ(ReadAll("V:\\log.txt"), "written outside\r\n");
}

}  // namespace
