// A test fixture that gives each test a fresh program folder on the simulated desktop.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/desktop.h"

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // For tests that call the program's routines directly rather than start
    // it: a fresh AppState whose settings file is the folder's vellumar.ini,
    // with the folder as the current directory.
    void WorkInProgramFolder();

    // Files of the program folder, read and written as raw bytes.
    std::string Path(const std::string& name) const;
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;
    bool FileExists(const std::string& name) const;
    std::vector<std::string> FolderEntries() const;

    // A settings file from lines (CR LF added), with [SETTING] Ver=30600 first
    // unless the lines begin with a section of their own.
    void WriteSettings(const std::vector<std::string>& lines) const;
    // A key of vellumar.ini as the test reads it itself (first section and
    // key of that name, case-insensitive, value trimmed).
    std::optional<std::string> IniValue(const std::string& section, const std::string& key) const;
    int64_t IniInt(const std::string& section, const std::string& key) const;  // fails the test when absent

    // Message boxes the program showed, in order.
    std::vector<HostEffect> MessageBoxes() const;
    // Effects of one kind ("awake", "thread", ...), in order.
    std::vector<HostEffect> EffectsOf(const std::string& kind) const;
    // The text the status window's text control shows now ("" without a window).
    std::string StatusText() const;

    // Replays a simulator script in this folder (UTF-8, one command a line);
    // the simulator's output lands in scriptOut_. The program is stopped at the
    // end of the script, as the simulator does. Returns the simulator's status.
    int RunScript(const std::string& script);
    std::string scriptOut_, scriptErr_;

    std::filesystem::path dir_;
};

// The SecondStamp of a wall-clock time, computed independently of the program.
int64_t StampOf(int year, int month, int day, int hour, int minute, int second);
