// Shared pieces of the settings tests: a temporary program folder on drive T:, raw file access, readable bytes.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/host_files.h"
#include "core/app_state.h"
#include "settings/settings.h"

// Bytes as C-escaped ASCII, so that a failing comparison shows CR, LF, tabs and NULs.
inline std::string Escaped(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else if (b >= 0x20 && b < 0x7F) out += c;
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

// Use as EXPECT_PRED_FORMAT2(SameBytes, actual, expected).
inline ::testing::AssertionResult SameBytes(const char* actualExpr, const char* expectedExpr,
                                            const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " is \"" << Escaped(actual) << "\"\n"
                                         << expectedExpr << " is \"" << Escaped(expected) << "\"";
}

// A fresh real folder, reached by the program as T:\; AppState.SettingsPath
// names T:\vellumar.ini.
class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[64];
        std::snprintf(name, sizeof name, "vellumar-settings-%d-%d", static_cast<int>(getpid()), counter_++);
        folder_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        HostResetFileFaults();
        ResetSettingsStore();
        HostSetDriveRoot('T', folder_.string());
        UseSettingsPath("T:\\vellumar.ini");
    }

    void TearDown() override {
        HostResetFileFaults();
        EXPECT_EQ(HostOpenFileCount(), 0) << "a file was left open";
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    static void UseSettingsPath(const char* path) {
        std::snprintf(AppState.SettingsPath, sizeof AppState.SettingsPath, "%s", path);
    }

    std::filesystem::path Real(const std::string& relative) const { return folder_ / relative; }

    void Put(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories(Real(relative).parent_path());
        std::ofstream out(Real(relative), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string Get(const std::string& relative) const {
        std::ifstream in(Real(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void PutSettings(const std::string& bytes) const { Put("vellumar.ini", bytes); }
    std::string Settings() const { return Get("vellumar.ini"); }

    // Every name in the folder, sorted, subfolders included.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
            names.push_back(std::filesystem::relative(entry.path(), folder_).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder_;
    static inline int counter_ = 0;
};
