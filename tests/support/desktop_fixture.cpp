// The program-folder fixture: a temp folder per test mapped as the program's drive.
#include "support/desktop_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "platform/host/host_files.h"
#include "core/app_state.h"
#include "settings/settings.h"
#include "sim/sim.h"

namespace fs = std::filesystem;

void DesktopTest::SetUp() {
    static std::mt19937_64 rng{std::random_device{}()};
    dir_ = fs::temp_directory_path() / ("vellumar-test-" + std::to_string(rng()));
    fs::create_directories(dir_);
    HostResetDesktop();
    HostResetFileFaults();
    ResetSettingsStore();
    HostSetProgramFolder(dir_.string());
    InstallProgramOnDesktop();
    HostSetClock(2024, 5, 3, 9, 5, 3);
}

void DesktopTest::TearDown() {
    HostKillProgram();
    HostResetFileFaults();
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(dir_, ec);
}

void DesktopTest::WorkInProgramFolder() {
    ResetAppState();
    std::snprintf(AppState.SettingsPath, sizeof AppState.SettingsPath, "V:\\vellumar.ini");
    ASSERT_TRUE(OsSetCurrentDirectory("V:\\"));
}

std::string DesktopTest::Path(const std::string& name) const { return (dir_ / name).string(); }

void DesktopTest::WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string DesktopTest::ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool DesktopTest::FileExists(const std::string& name) const { return fs::exists(dir_ / name); }

std::vector<std::string> DesktopTest::FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void DesktopTest::WriteSettings(const std::vector<std::string>& lines) const {
    std::string text;
    if (lines.empty() || lines[0].empty() || lines[0][0] != '[') text = "[SETTING]\r\nVer=30600\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    WriteFile("vellumar.ini", text);
}

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}
}  // namespace

std::optional<std::string> DesktopTest::IniValue(const std::string& section, const std::string& key) const {
    std::istringstream in(ReadFile("vellumar.ini"));
    std::string line, current;
    bool seenSection = false, inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = Trim(line);
        if (!t.empty() && t[0] == '[') {
            std::string name = Lower(Trim(t.substr(1, t.find(']') - 1)));
            if (inSection) break;  // only the first section of the name counts
            inSection = !seenSection && name == Lower(section);
            seenSection = seenSection || inSection;
            continue;
        }
        size_t eq = t.find('=');
        if (inSection && eq != std::string::npos && Lower(Trim(t.substr(0, eq))) == Lower(key))
            return Trim(t.substr(eq + 1));
    }
    return std::nullopt;
}

int64_t DesktopTest::IniInt(const std::string& section, const std::string& key) const {
    std::optional<std::string> v = IniValue(section, key);
    EXPECT_TRUE(v.has_value()) << "no " << section << "/" << key;
    return v ? std::stoll(*v) : INT64_MIN;
}

std::vector<HostEffect> DesktopTest::EffectsOf(const std::string& kind) const {
    std::vector<HostEffect> out;
    for (const HostEffect& e : HostEffects())
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<HostEffect> DesktopTest::MessageBoxes() const { return EffectsOf("msgbox"); }

std::string DesktopTest::StatusText() const {
    HostWindowView main = HostFindWindow("NORMAL0");
    if (!main.exists) return "";
    for (const HostWindowView& child : HostChildren(main.handle))
        if (child.controlId == 1000) return child.text;
    return "";
}

int DesktopTest::RunScript(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    int status = RunSimScript(in, dir_.string(), out, err);
    scriptOut_ = out.str();
    scriptErr_ = err.str();
    EXPECT_EQ(scriptErr_, "") << "script:\n" << script;
    return status;
}

int64_t StampOf(int year, int month, int day, int hour, int minute, int second) {
    // Days from 2005-01-01 counted by whole years and months, then the day.
    auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int64_t days = 0;
    for (int y = 2005; y < year; ++y) days += leap(y) ? 366 : 365;
    for (int m = 1; m < month; ++m) days += lengths[m - 1] + (m == 2 && leap(year) ? 1 : 0);
    days += day - 1;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}
