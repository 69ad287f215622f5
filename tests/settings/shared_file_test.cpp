// Two programs and several threads on one vellumar.ini: one lock for every re-read and replace, nothing undone, nothing torn.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host_files.h"
#include "editor/form.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "settings_fixture.h"

namespace {

using SharedFile = SettingsFolderTest;

const std::string kFile = "[SETTING]\r\nVer=30600\r\n[AVERAGE]\r\nDay=3\r\n";

double Seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Counts {
    int commits = 0;     // transactions stored, each with its own marker key
    int workerWrites = 0;
    int saves = 0;       // settings-program saves, each adding its own schedule line
    int adds = 0;        // AddSettingInt calls of the shared counter that were stored
};

// The running program's side: checkpoint-shaped transactions on the main
// thread, each leaving its own key, and a worker storing keys of its own
// straight to the file meanwhile; both threads add to one shared counter.
Counts RunProgramSide(double seconds) {
    Counts counts;
    std::atomic<bool> stop{false};
    std::atomic<int> workerWrites{0}, workerAdds{0};
    std::thread worker([&] {
        for (int i = 0; !stop; ++i) {
            if (WriteSettingInt(SETTING, ("W" + std::to_string(i)).c_str(), i)) ++workerWrites;
            else --i;
            AddSettingInt(AVERAGE, "Sum", 1);
            ++workerAdds;
            usleep(100);  // a worker stores now and then, not in a spin
        }
    });
    const double until = Seconds() + seconds;
    while (Seconds() < until) {
        BeginSettingsTransaction();
        const int32_t end = ReadSettingInt(AVERAGE, key::EndFt, 0);
        WriteSettingInt(AVERAGE, key::EndFt, end + 60);
        WriteSettingText(AVERAGE, key::BuLog, " 9:00:00   0:01:00  user");
        WriteSettingInt(AVERAGE, ("A" + std::to_string(counts.commits)).c_str(), counts.commits);
        if (CommitSettingsTransaction()) ++counts.commits;
        AddSettingInt(AVERAGE, "Sum", 1);
        ++counts.adds;
    }
    stop = true;
    worker.join();
    counts.workerWrites = workerWrites;
    counts.adds += workerAdds;
    return counts;
}

// The settings program's side: opened afresh each time, as a user would,
// one schedule line more and a changed width saved.
Counts RunSettingsProgramSide(double seconds) {
    Counts counts;
    const double until = Seconds() + seconds;
    while (Seconds() < until) {
        SettingsForm form;
        std::string why;
        if (LoadSettingsForm(&form, &why) != FormLoad::Ok) continue;
        form.actions.push_back("B" + std::to_string(counts.saves));
        SetFormInt(&form, key::wW, 100 + counts.saves % 50);
        if (SaveSettingsForm(&form, &why)) ++counts.saves;
        AddSettingInt(AVERAGE, "Sum", 1);
        ++counts.adds;
    }
    return counts;
}

// Runs side in a process of its own and hands its counts back through a pipe.
pid_t Spawn(Counts (*side)(double), double seconds, int* readEnd) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        const Counts counts = side(seconds);
        const bool sent = write(ends[1], &counts, sizeof counts) == static_cast<ssize_t>(sizeof counts);
        _exit(sent ? 0 : 3);
    }
    close(ends[1]);
    *readEnd = ends[0];
    return pid;
}

Counts Collect(pid_t pid, int readEnd) {
    Counts counts;
    const ssize_t got = read(readEnd, &counts, sizeof counts);
    close(readEnd);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer process failed";
    EXPECT_EQ(got, static_cast<ssize_t>(sizeof counts));
    return counts;
}

TEST_F(SharedFile, TwoProcessesSavingAtOnceLoseNoChangeOfEither) {
    PutSettings(kFile);
    int programPipe = -1, settingPipe = -1;
    const pid_t program = Spawn(RunProgramSide, 3.0, &programPipe);
    const pid_t setting = Spawn(RunSettingsProgramSide, 3.0, &settingPipe);
    ASSERT_GT(program, 0);
    ASSERT_GT(setting, 0);
    const Counts a = Collect(program, programPipe);
    const Counts b = Collect(setting, settingPipe);
    // Both really ran into each other, many times over.
    ASSERT_GE(a.commits, 20);
    ASSERT_GE(a.workerWrites, 20);
    ASSERT_GE(b.saves, 20);

    const std::string file = Settings();
    int lost = 0;
    std::string_view value;
    for (int i = 0; i < a.commits; ++i)
        if (!ProfileGetValue(file, AVERAGE, "A" + std::to_string(i), &value) || value != std::to_string(i)) ++lost;
    for (int i = 0; i < a.workerWrites; ++i)
        if (!ProfileGetValue(file, SETTING, "W" + std::to_string(i), &value) || value != std::to_string(i)) ++lost;
    const std::vector<std::string_view> lines = ProfileSectionLines(file, ACTION);
    for (int i = 0; i < b.saves; ++i)
        if (std::find(lines.begin(), lines.end(), "B" + std::to_string(i)) == lines.end()) ++lost;
    EXPECT_EQ(lost, 0) << "of " << a.commits << " commits, " << a.workerWrites << " worker writes and " << b.saves
                       << " saves";
    EXPECT_EQ(lines.size(), static_cast<size_t>(b.saves));
    // Every sum was read and written under one hold of the lock.
    ASSERT_TRUE(ProfileGetValue(file, AVERAGE, "Sum", &value));
    EXPECT_EQ(ProfileParseInt(value, -1), a.adds + b.adds);
    ASSERT_TRUE(ProfileGetValue(file, SETTING, key::wW, &value));
    EXPECT_EQ(ProfileParseInt(value, -1), 100 + (b.saves - 1) % 50);
    ASSERT_TRUE(ProfileGetValue(file, AVERAGE, key::EndFt, &value));
    EXPECT_EQ(ProfileParseInt(value, -1), 60 * a.commits);
    EXPECT_EQ(Entries(), std::vector<std::string>{"vellumar.ini"});
}

TEST_F(SharedFile, EveryReplaceOfTheFileIsMadeUnderItsLock) {
    PutSettings(kFile);
    const HostFileTally before = HostTallyOf("vellumar.ini");
    WriteSettingInt(SETTING, key::wW, 90);
    AddSettingInt(AVERAGE, key::Day, 1);
    DeleteSettingKey(SETTING, key::wW);
    WriteSettingSection(ACTION, {"a line"});
    BeginSettingsTransaction();
    WriteSettingInt(AVERAGE, key::Use, 5);
    ASSERT_TRUE(CommitSettingsTransaction());
    std::thread worker([] { WriteSettingInt(SETTING, key::cTxt, 7); });
    worker.join();
    const HostFileTally after = HostTallyOf("vellumar.ini");
    EXPECT_EQ(after.renamedOnto - before.renamedOnto, 6u);
    EXPECT_EQ(after.renamedOntoUnlocked, before.renamedOntoUnlocked);
}

// A worker's own transaction, begun and committed while the GUI thread's is
// open, neither takes that one over nor is undone by its commit.
TEST_F(SharedFile, AWorkersTransactionLeavesTheGuiThreadsOwnAlone) {
    PutSettings(kFile);
    BeginSettingsTransaction();
    WriteSettingInt(AVERAGE, key::Day, 9);
    std::thread worker([] {
        BeginSettingsTransaction();
        WriteSettingInt(SETTING, key::cTxt, 255);
        WriteSettingInt(SETTING, key::cBgd, 0);
        EXPECT_TRUE(CommitSettingsTransaction());
    });
    worker.join();
    EXPECT_TRUE(SettingsTransactionOpen());
    EXPECT_EQ(ReadSettingInt(AVERAGE, key::Day, 0), 9);
    EXPECT_TRUE(CommitSettingsTransaction());
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[SETTING]\r\nVer=30600\r\ncTxt=255\r\ncBgd=0\r\n[AVERAGE]\r\nDay=9\r\n");
}

// The other program holds the lock for longer than a write waits.
class LockHeld : public SharedFile {
protected:
    void SetUp() override {
        SharedFile::SetUp();
        PutSettings(kFile);
        TakeSettingsWriteFailure();  // nothing told from an earlier test
        HostShortenLockWaits(true);
        ASSERT_TRUE(HostHoldFileLock("T:\\vellumar.ini"));
    }
};

TEST_F(LockHeld, ACommitThatCannotTakeTheLockFailsAndIsNotKept) {
    BeginSettingsTransaction();
    WriteSettingInt(AVERAGE, key::Day, 9);
    EXPECT_FALSE(CommitSettingsTransaction());
    EXPECT_FALSE(SettingsWritesKept());  // its caller decides again and commits anew
    EXPECT_TRUE(TakeSettingsWriteFailure());
    EXPECT_FALSE(TakeSettingsWriteFailure());  // told once
    HostReleaseFileLock("T:\\vellumar.ini");
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), kFile);
    EXPECT_TRUE(WriteSettingInt(AVERAGE, key::Use, 1));
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), kFile + "Use=1\r\n");
}

TEST_F(LockHeld, AWriteThatCannotTakeTheLockWaitsForTheNextWrite) {
    EXPECT_FALSE(WriteSettingInt(SETTING, key::wX, 40));
    AddSettingInt(AVERAGE, key::Day, 2);
    EXPECT_FALSE(DeleteSettingKey(SETTING, key::wY));
    BeginSettingsTransaction();
    WriteSettingInt(AVERAGE, key::Splt, 500);
    EXPECT_FALSE(CommitSettingsTransaction(SettingsFailure::KeepForNextWrite));
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), kFile);
    EXPECT_TRUE(SettingsWritesKept());
    EXPECT_TRUE(TakeSettingsWriteFailure());
    EXPECT_FALSE(TakeSettingsWriteFailure());
    // Meanwhile the other program changes the counter the kept sum adds to.
    PutSettings("[SETTING]\r\nVer=30600\r\nwY=5\r\n[AVERAGE]\r\nDay=10\r\n");
    HostReleaseFileLock("T:\\vellumar.ini");
    EXPECT_TRUE(WriteSettingInt(SETTING, key::wX, 41));  // the newer place wins over the kept one
    EXPECT_FALSE(SettingsWritesKept());
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[SETTING]\r\nVer=30600\r\nwX=41\r\n[AVERAGE]\r\nDay=12\r\nSplt=500\r\n");
    EXPECT_FALSE(TakeSettingsWriteFailure());
}

TEST_F(SharedFile, ARefusedRenameLeavesTheFileWholeAndTheChangeForTheNextWrite) {
    PutSettings(kFile);
    TakeSettingsWriteFailure();
    const std::vector<std::function<void()>> refusals = {
        [] { HostRefuseRenames(true, "T:\\vellumar.ini"); },
        [] { ASSERT_TRUE(HostHoldFile("T:\\vellumar.ini", kShareRead | kShareWrite)); },
    };
    for (size_t i = 0; i < refusals.size(); ++i) {
        SCOPED_TRACE(i);
        PutSettings(kFile);
        refusals[i]();
        EXPECT_FALSE(WriteSettingInt(AVERAGE, key::Splt, 300));
        EXPECT_PRED_FORMAT2(SameBytes, Settings(), kFile);  // never rewritten in place
        EXPECT_EQ(Entries(), std::vector<std::string>{"vellumar.ini"});
        EXPECT_TRUE(TakeSettingsWriteFailure());
        HostResetFileFaults();
        EXPECT_TRUE(WriteSettingInt(AVERAGE, key::Rendo, 1));
        EXPECT_PRED_FORMAT2(SameBytes, Settings(), kFile + "Splt=300\r\nRendo=1\r\n");
    }
}

}  // namespace
