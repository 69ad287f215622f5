// A replay on a copy of the folder in memory leaves the folder as a replay on the folder itself does.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "sim/sim.h"
#include "support/desktop_fixture.h"

namespace {

namespace fs = std::filesystem;

class MemoryReplayTest : public DesktopTest {
protected:
    // Every file of the folder with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : FolderEntries())
            if (fs::is_regular_file(dir_ / name)) files[name] = ReadFile(name);
        return files;
    }
    int Replay(const std::string& script, bool inMemory, std::string* printed) {
        std::istringstream in(script);
        std::ostringstream out, err;
        const int status = inMemory ? RunSimScriptInMemory(in, dir_.string(), out, err)
                                    : RunSimScript(in, dir_.string(), out, err);
        *printed = out.str() + err.str();
        return status;
    }
};

// Two days across a change of month: the log moves into its archive and the
// report into its own, so files appear, change and go; a file of the user's
// that the program never touches stays.
TEST_F(MemoryReplayTest, TheFolderEndsAsAfterAReplayOnTheFolderItself) {
    const std::string script =
        "clock 2024-05-31 09:00:00\nstart -s\nrun 1:30:00\nendsession\n"
        "clock 2024-06-01 10:00:00\nstart -s\nrun 0:45:10\nendsession\n";
    WriteSettings({});
    WriteFile("note.txt", "mine");
    const std::map<std::string, std::string> seed = Files();
    std::string onDisk, inMemory;
    ASSERT_EQ(Replay(script, false, &onDisk), 0) << onDisk;
    const std::map<std::string, std::string> want = Files();
    ASSERT_GT(want.size(), seed.size());
    for (const auto& [name, bytes] : Files()) fs::remove(dir_ / name);
    for (const auto& [name, bytes] : seed) WriteFile(name, bytes);
    ASSERT_EQ(Replay(script, true, &inMemory), 0) << inMemory;
    EXPECT_EQ(Files(), want);
    EXPECT_EQ(inMemory, onDisk);
}

// What the program removed from the copy is removed from the folder: here
// the temporary of a settings write that a cut left behind.
TEST_F(MemoryReplayTest, AFileTheProgramRemovesIsGoneFromTheFolder) {
    WriteSettings({});
    WriteFile("vellumar.ini.~7.tmp", "[SETTING]\r\nVer=");
    std::string printed;
    ASSERT_EQ(Replay("clock 2024-05-31 09:00:00\nstart -s\nrun 0:10:00\nendsession\n", true, &printed), 0) << printed;
    EXPECT_FALSE(FileExists("vellumar.ini.~7.tmp"));
    EXPECT_TRUE(FileExists("log.txt"));
}

// A restart in the middle of a period that runs past midnight, at the end of
// a month, and one the day after: the program's files as the real folder would
// hold them, and the same output.
TEST_F(MemoryReplayTest, ARestartAcrossTheMonthEndsAsOnTheFolderItself) {
    const std::string scripts[] = {
        "clock 2024-05-31 22:00:00\nstart -s\nrun 1:00:00\nkill\noff 0:30:00\nstart -s\nrun 1:40:00\nendsession\n"
        "clock 2024-06-01 10:00:00\nstart -s\nrun 0:20:00\nshow\nendsession\n",
        "clock 2024-12-31 23:00:00\nstart -s\nrun 0:59:30\nkill\nstart -s\nrun 0:45:00\nshow\nendsession\n",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        for (const auto& [name, bytes] : Files()) fs::remove(dir_ / name);
        WriteSettings({});
        const std::map<std::string, std::string> seed = Files();
        std::string onDisk, inMemory;
        ASSERT_EQ(Replay(script, false, &onDisk), 0) << onDisk;
        const std::map<std::string, std::string> want = Files();
        for (const auto& [name, bytes] : Files()) fs::remove(dir_ / name);
        for (const auto& [name, bytes] : seed) WriteFile(name, bytes);
        ASSERT_EQ(Replay(script, true, &inMemory), 0) << inMemory;
        EXPECT_EQ(Files(), want);
        EXPECT_EQ(inMemory, onDisk);
    }
}

}  // namespace
