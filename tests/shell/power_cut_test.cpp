// A power cut inside every file call of a day's first start, its checkpoints and its end, and each call failing once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/readable_text.h"
#include "platform/host/desktop.h"
#include "platform/host/host_files.h"
#include "platform/winconst.h"
#include "editor/form.h"
#include "settings/settings.h"
#include "support/desktop_fixture.h"

namespace {

namespace fs = std::filesystem;

// Everything the program keeps: the files of the folder, the settings file
// as its keys (their order may differ between runs), the rest as bytes.
struct FolderState {
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> keys;  // "SECTION/key" -> value
};

bool operator==(const FolderState& a, const FolderState& b) {
    return a.files == b.files && a.keys == b.keys;
}

// The first line in which two texts differ, both ways.
std::string FirstDifference(const std::string& got, const std::string& want) {
    std::istringstream a(got), b(want);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) return "the end";
        if (la != lb || ha != hb)
            return "line " + std::to_string(line) + ":\n  got  " + (ha ? Readable(la) : "(none)") + "\n  want " +
                   (hb ? Readable(lb) : "(none)");
    }
}

// What differs, for a readable failure.
std::string Difference(const FolderState& got, const FolderState& want) {
    std::ostringstream out;
    for (const auto& [name, bytes] : want.files) {
        auto it = got.files.find(name);
        if (it == got.files.end()) out << "missing file " << name << "\n";
        else if (it->second != bytes) out << "file " << name << " differs at " << FirstDifference(it->second, bytes) << "\n";
    }
    for (const auto& [name, bytes] : got.files)
        if (!want.files.count(name)) out << "extra file " << name << " " << Readable(bytes) << "\n";
    for (const auto& [key, value] : want.keys) {
        auto it = got.keys.find(key);
        if (it == got.keys.end()) out << "missing key " << key << "\n";
        else if (it->second != value) out << key << ": got " << Readable(it->second) << " want " << Readable(value) << "\n";
    }
    for (const auto& [key, value] : got.keys)
        if (!want.keys.count(key)) out << "extra key " << key << "=" << Readable(value) << "\n";
    return out.str();
}

class PowerCutTest : public DesktopTest {
protected:
    // What another program does to the files all through the day itself (not
    // before it, not after it): set by a test before CutEverywhere.
    std::function<void()> dayFault_;

    FolderState Snapshot() const {
        FolderState s;
        for (const std::string& name : FolderEntries()) {
            if (name != "vellumar.ini") {
                s.files[name] = ReadFile(name);
                continue;
            }
            std::istringstream in(ReadFile(name));
            std::string line, section;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (!line.empty() && line[0] == '[') {
                    section = line.substr(1, line.find(']') - 1);
                    continue;
                }
                const size_t eq = line.find('=');
                if (eq == std::string::npos) continue;
                const std::string key = section + "/" + line.substr(0, eq);
                EXPECT_EQ(s.keys.count(key), 0u) << "a key twice: " << key;
                s.keys[key] = line.substr(eq + 1);
            }
        }
        return s;
    }

    void Restore(const FolderState& seed) {
        HostKillProgram();
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        for (const auto& [name, bytes] : seed.files) WriteFile(name, bytes);
        std::string ini = "[SETTING]\r\n";
        std::string section = "SETTING";
        std::map<std::string, std::vector<std::string>> bySection;
        for (const auto& [key, value] : seed.keys) {
            const size_t slash = key.find('/');
            bySection[key.substr(0, slash)].push_back(key.substr(slash + 1) + "=" + value);
        }
        ini.clear();
        for (const auto& [name, lines] : bySection) {
            ini += "[" + name + "]\r\n";
            for (const std::string& l : lines) ini += l + "\r\n";
        }
        WriteFile("vellumar.ini", ini);
    }

    // The day before: the statistics, log and report the day's start closes.
    FolderState Seed(int year, int month, int day) {
        WriteSettings({"LUsr=1"});
        HostSetUserName("taro");
        HostSetClock(year, month, day, 9, 0, 0);
        EXPECT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(3600);
        HostSendToMain(WM_ENDSESSION, 1, 0);
        HostSetClock(year, month, day, 18, 0, 0);
        EXPECT_TRUE(HostStartProgram(""));
        HostRunSeconds(1800);
        HostSendToMain(WM_ENDSESSION, 1, 0);
        return Snapshot();
    }

    // The day itself: its first start at 09:00, three checkpoints, the end
    // at 09:03. Stops early if the process ends.
    void Day(int year, int month, int day, int seconds = 180) {
        HostSetClock(year, month, day, 9, 0, 0);
        if (!HostStartProgram("-s")) return;
        HostRunSeconds(seconds);
        HostSendToMain(WM_ENDSESSION, 1, 0);
    }

    // What follows whatever happened: a start later that day, and the first
    // start of the next day, which closes the day and writes its report.
    void Afterwards(int year, int month, int day) {
        HostKillProgram();
        HostResetFileFaults();
        HostSetClock(year, month, day, 12, 0, 0);
        ASSERT_TRUE(HostStartProgram("-s"));
        HostRunSeconds(120);
        HostSendToMain(WM_ENDSESSION, 1, 0);
        HostSetClock(year, month, day + 1, 9, 0, 0);
        ASSERT_TRUE(HostStartProgram("-s"));
        HostSendToMain(WM_ENDSESSION, 1, 0);
    }

    // The state after the day was cut off cleanly at its second `ran` (-1:
    // before its start, 181: not at all) and everything that follows.
    FolderState Reference(const FolderState& seed, int y, int m, int d, int ran) {
        Restore(seed);
        HostSetClock(y, m, d, 9, 0, 0);
        if (ran >= 0) {
            if (dayFault_) dayFault_();
            EXPECT_TRUE(HostStartProgram("-s"));
            HostRunSeconds(ran < 180 ? ran : 180);
            if (ran > 180) HostSendToMain(WM_ENDSESSION, 1, 0);
            HostKillProgram();
        }
        Afterwards(y, m, d);
        return Snapshot();
    }

    // Calls body(k, percent) for a cut inside each recorded call k, each write
    // cut after each of writePercents of its bytes, the folder restored to seed
    // and the faults cleared first; stops when body returns false.
    template <typename Body>
    void ForEachCut(const std::vector<std::string>& calls, const std::vector<int>& writePercents,
                    const FolderState& seed, Body body) {
        for (size_t k = 1; k <= calls.size(); ++k) {
            const bool write = calls[k - 1] == "write";
            for (int percent : write ? writePercents : std::vector<int>{0}) {
                SCOPED_TRACE("cut inside call " + std::to_string(k) + " (" + calls[k - 1] + ", " +
                             std::to_string(percent) + "%)");
                Restore(seed);
                HostResetFileFaults();
                if (!body(k, percent)) return;
            }
        }
    }

    // extra: files put beside the seed's, e.g. an archive that the month's takes the name of.
    void CutEverywhere(int py, int pm, int pd, int y, int m, int d,
                       const std::map<std::string, std::string>& extra = {}) {
        FolderState seed = Seed(py, pm, pd);
        for (const auto& [name, bytes] : extra) seed.files[name] = bytes;
        // The references: the day cut off cleanly before or after each step.
        std::map<int, FolderState> refs, freed;
        // Checkpoints come when a minute of the period is counted, 59 ticks after
        // the start's own and then every 60; the end at 180.
        const int stops[] = {-1, 0, 58, 59, 118, 119, 178, 179, 180, 181};
        for (int ran : stops) refs[ran] = Reference(seed, y, m, d, ran);
        const FolderState& whole = refs[181];
        // With another program's hold, work that a cut left owed is finished at a
        // later start, when the hold is gone: the state of a day without the hold.
        if (dayFault_) {
            const std::function<void()> fault = std::move(dayFault_);
            dayFault_ = nullptr;
            for (int ran : stops) freed[ran] = Reference(seed, y, m, d, ran);
            dayFault_ = fault;
        }

        Restore(seed);
        HostResetFileFaults();
        if (dayFault_) dayFault_();
        Day(y, m, d);
        const std::vector<std::string> calls = HostFileCallLog();
        ASSERT_GT(calls.size(), 20u);

        int cuts = 0;
        ForEachCut(calls, {0, 50, 90}, seed, [&](size_t k, int percent) {
            if (dayFault_) dayFault_();
            HostCutAtFileCall(k, percent);
            Day(y, m, d);
            EXPECT_FALSE(HostProgramRunning());
            // When the process ended (time runs on after it, to the end of the day's script).
            const std::vector<HostEffect> exits = EffectsOf("exit");
            EXPECT_FALSE(exits.empty());
            if (exits.empty()) return false;
            const SYSTEMTIME at = exits.back().when;
            const int second = at.wMinute * 60 + at.wSecond;
            Afterwards(y, m, d);
            const FolderState got = Snapshot();
            // Cut at second s: the state of a clean stop just before or just after that step.
            std::vector<const FolderState*> fits;
            if (second == 0) fits = {&refs[-1], &refs[0]};
            else if (second == 180) fits = {&refs[180], &whole};
            else if (refs.count(second) && refs.count(second - 1)) fits = {&refs[second - 1], &refs[second]};
            EXPECT_FALSE(fits.empty()) << "a file call at second " << second << ", where none was due";
            if (!freed.empty())
                for (size_t i = 0, n = fits.size(); i < n; ++i)
                    for (const auto& [ran, state] : refs)
                        if (&state == fits[i]) fits.push_back(&freed[ran]);
            bool matched = false;
            for (const FolderState* f : fits) matched = matched || got == *f;
            std::string why;
            for (const FolderState* f : fits) why += "against a fitting state:\n" + Difference(got, *f);
            EXPECT_TRUE(matched) << "cut at 09:0" << at.wMinute << ":" << at.wSecond << "\n" << why;
            if (matched) ++cuts;
            return matched;
        });
        EXPECT_GT(cuts, 40);
    }

    void FailEachCallOnce(int py, int pm, int pd, int y, int m, int d) {
        const FolderState seed = Seed(py, pm, pd);
        const FolderState whole = Reference(seed, y, m, d, 181);
        Restore(seed);
        HostResetFileFaults();
        Day(y, m, d);
        const FolderState dayDone = Snapshot();
        const size_t count = HostFileCallLog().size();
        const std::vector<std::string> calls = HostFileCallLog();
        for (size_t k = 1; k <= count; ++k) {
            SCOPED_TRACE("call " + std::to_string(k) + " (" + calls[k - 1] + ") fails once");
            Restore(seed);
            HostResetFileFaults();
            const size_t shown = MessageBoxes().size();
            HostFailFileCall(k);
            Day(y, m, d);
            const FolderState afterDay = Snapshot();
            EXPECT_TRUE(afterDay == dayDone) << "right after the day:\n" << Difference(afterDay, dayDone);
            std::vector<HostEffect> boxes = MessageBoxes();
            boxes.erase(boxes.begin(), boxes.begin() + static_cast<long>(shown));
            Afterwards(y, m, d);
            const FolderState got = Snapshot();
            // Every refused call is tried again: nothing is lost and nothing needs saying.
            EXPECT_TRUE(got == whole) << Difference(got, whole);
            EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : Readable(boxes[0].fields[1]));
            if (!(got == whole)) return;
        }
    }
};

// All day another program holds vellumar.ini so that it cannot be replaced:
// nothing of the day can be stored, and a cut anywhere leaves the file byte
// for byte as it was, never rewritten in place, with what follows as after a
// day that never began.
TEST_F(PowerCutTest, ADayWhoseSettingsFileCannotBeReplacedCutAnywhereLeavesTheFileAsItWas) {
    const FolderState seed = Seed(2024, 5, 7);
    const FolderState nothing = Reference(seed, 2024, 5, 8, -1);
    Restore(seed);
    const std::string before = ReadFile("vellumar.ini");
    HostResetFileFaults();
    HostRefuseRenames(true, "V:\\vellumar.ini");
    Day(2024, 5, 8, 70);  // the start, its retry a minute on, and the end
    const std::vector<std::string> calls = HostFileCallLog();
    ASSERT_GT(calls.size(), 20u);
    EXPECT_EQ(ReadFile("vellumar.ini"), before);
    ForEachCut(calls, {0, 50}, seed, [&](size_t k, int percent) {
        HostRefuseRenames(true, "V:\\vellumar.ini");
        HostCutAtFileCall(k, percent);
        Day(2024, 5, 8, 70);
        EXPECT_FALSE(HostProgramRunning());
        const bool untouched = ReadFile("vellumar.ini") == before;
        EXPECT_TRUE(untouched) << Readable(ReadFile("vellumar.ini"));
        Afterwards(2024, 5, 8);
        const FolderState got = Snapshot();
        EXPECT_TRUE(got == nothing) << Difference(got, nothing);
        return untouched && got == nothing;
    });
}

// setting.exe saves the user's changes (values, a schedule line, the release
// password) while a power cut may come inside any of its file calls: the file
// is the old one or the new one, whole, and vellumar.exe starts on it.
TEST_F(PowerCutTest, ASettingsProgramSaveCutInsideAnyFileCallLeavesTheOldFileOrTheNew) {
    const FolderState seed = Seed(2024, 5, 7);
    HostKillProgram();
    WorkInProgramFolder();
    std::string pass, why;
    ASSERT_TRUE(MakePassValue("kagi", 4, "kagi", 4, false, &pass, &why));
    const auto save = [&pass] {
        SettingsForm form;
        std::string reason;
        ASSERT_EQ(LoadSettingsForm(&form, &reason), FormLoad::Ok);
        SetFormInt(&form, key::wDsp, 3);
        SetFormValue(&form, key::fNam, "ＭＳ 明朝");
        SetFormValue(&form, key::Pass, pass);
        form.actions.push_back("2\t1080\t\t0\t夕方ですぜ");  // never due in the morning
        EXPECT_TRUE(SaveSettingsForm(&form, &reason)) << Readable(reason);
    };
    Restore(seed);
    const std::string before = ReadFile("vellumar.ini");
    HostResetFileFaults();
    save();
    const std::string after = ReadFile("vellumar.ini");
    ASSERT_NE(after, before);
    const std::vector<std::string> calls = HostFileCallLog();
    ASSERT_GT(calls.size(), 3u);
    ForEachCut(calls, {0, 50, 90}, seed, [&](size_t k, int percent) {
        HostCutAtFileCall(k, percent);
        bool cut = false;
        try {
            save();
        } catch (...) {
            cut = true;  // the process ended inside the call
        }
        HostCloseProgramFiles();
        HostResetFileFaults();
        EXPECT_TRUE(cut);
        const std::string got = ReadFile("vellumar.ini");
        EXPECT_TRUE(got == before || got == after) << Readable(got);
        // The next start clears what the cut left and runs on that file.
        HostSetClock(2024, 5, 8, 9, 0, 0);
        EXPECT_TRUE(HostStartProgram("-s"));
        HostSendToMain(WM_ENDSESSION, 1, 0);
        for (const std::string& name : FolderEntries()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        EXPECT_EQ(IniValue("SETTING", "wDsp"), got == after ? std::optional<std::string>("3") : std::nullopt);
        return got == before || got == after;
    });
}

TEST_F(PowerCutTest, ANewDaysStartCutInsideAnyFileCallLosesNothingButTheRunningMinute) {
    CutEverywhere(2024, 5, 7, 2024, 5, 8);
}

TEST_F(PowerCutTest, AMonthChangeStartCutInsideAnyFileCallKeepsEveryArchiveWhole) {
    CutEverywhere(2024, 5, 31, 2024, 6, 1);
}

// The month's archive name is taken (a clock set back brought May round again):
// the log is added to that archive, and a cut anywhere neither loses it nor adds it twice.
TEST_F(PowerCutTest, AMonthChangeOntoATakenArchiveNameCutAnywhereAddsTheLogOnce) {
    CutEverywhere(2024, 5, 31, 2024, 6, 1, {{"log_2405.txt", "2  木\r\n 9:00:00 -  9:10:00   0:10:00  taro\r\n1  /  0:10:00"}});
}

// All through the month's first day another program holds log.txt so that it
// cannot be moved: the month goes on in log.txt, and a cut anywhere neither
// loses a line nor writes one twice.
TEST_F(PowerCutTest, AMonthChangeWhoseLogCannotBeMovedCutAnywhereKeepsTheLogWhole) {
    dayFault_ = [] { HostRefuseRenames(true, "V:\\log.txt"); };
    CutEverywhere(2024, 5, 31, 2024, 6, 1);
}

TEST_F(PowerCutTest, ANewDaysStartWithAnyFileCallFailingOnceLosesNothing) {
    FailEachCallOnce(2024, 5, 7, 2024, 5, 8);
}

TEST_F(PowerCutTest, AMonthChangeStartWithAnyFileCallFailingOnceLosesNothing) {
    FailEachCallOnce(2024, 5, 31, 2024, 6, 1);
}

}  // namespace
