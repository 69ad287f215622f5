// The report written directly in a program folder, from a settings file the test seeds, and read back line by line.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "report/report.h"
#include "core/app_state.h"
#include "support/desktop_fixture.h"

using KeyValues = std::map<std::string, int64_t>;

inline SYSTEMTIME LocalAt(int year, int month, int day, int hour = 9, int minute = 0, int second = 0) {
    HostSetClock(year, month, day, hour, minute, second);
    return HostClock();
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\r\n") + lines[i];
    return text;
}

class ReportTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        WorkInProgramFolder();
    }
    // A settings file with these AVERAGE keys (and SETTING lines before them).
    void Seed(const KeyValues& average, const std::vector<std::string>& setting = {}) const {
        std::vector<std::string> lines = {"[SETTING]", "Ver=30600"};
        lines.insert(lines.end(), setting.begin(), setting.end());
        lines.push_back("[AVERAGE]");
        for (const auto& [name, value] : average) lines.push_back(name + "=" + std::to_string(value));
        WriteSettings(lines);
    }
    std::string Report(const char* name = "average.txt") const { return ReadFile(name); }
    // The report's first line that begins with prefix, without its CR LF; "" when none does.
    std::string LineOf(const std::string& report, const std::string& prefix) const {
        size_t at = report.find("\n" + prefix);
        if (report.compare(0, prefix.size(), prefix) == 0) at = 0;
        else if (at == std::string::npos) return "";
        else ++at;
        const size_t end = report.find('\r', at);
        return report.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    // The lines of the table whose heading begins with heading, up to the next blank line.
    std::vector<std::string> TableOf(const std::string& report, const std::string& heading) const {
        std::vector<std::string> rows;
        size_t at = report.find("\r\n" + heading);
        if (at == std::string::npos) return rows;
        at += 2;
        while (at < report.size()) {
            size_t end = report.find("\r\n", at);
            if (end == std::string::npos) end = report.size();
            if (end == at) break;
            std::string row = report.substr(at, end - at);
            if (!row.empty() && row.back() == '\r') row.pop_back();  // the file's last line
            rows.push_back(row);
            at = end + 2;
        }
        return rows;
    }
    int64_t Avg(const char* name) const { return IniInt("AVERAGE", name); }
    bool Has(const char* name) const { return IniValue("AVERAGE", name).has_value(); }
};

// Compares Shift-JIS texts, printing both as UTF-8 when they differ.
#define EXPECT_SAME_TEXT(actual, expected) \
    EXPECT_PRED_FORMAT2(SameText, std::string(actual).c_str(), std::string(expected).c_str())
