// The typed settings operations on a real vellumar.ini: reads, writes, the section read, paths and start-up flags.
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/desktop.h"
#include "settings_fixture.h"
#include "core/app_state.h"

using namespace std::string_literals;

namespace {

using SettingsFile = SettingsFolderTest;

const std::string kHundredKb(100 * 1024, 'x');

// How each kind of damaged or unusual file reads, as the program sees it.
struct FixtureCase {
    const char* name;
    bool present;            // false: no file at all
    std::string content;
    const char* key;         // in SETTING
    int32_t intValue;        // ReadSettingInt with default -5
    std::string textValue;   // ReadSettingText with default "def" into 264 bytes
};

std::vector<FixtureCase> FixtureCases() {
    return {
        {"no final line break", true, "[SETTING]\r\nwW=300", "wW", 300, "300"},
        {"LF-only lines", true, "[SETTING]\nwH=70\nwW=301\n", "wW", 301, "301"},
        {"CR-only lines", true, "[SETTING]\rwH=70\rwW=302\r", "wW", 302, "302"},
        {"line without '='", true, "[SETTING]\r\nwW\r\n", "wW", -5, "def"},
        {"header without ']'", true, "[SETTING\r\nwW=303\r\n", "wW", 303, "303"},
        {"NUL inside the value", true, "[SETTING]\r\nwW=30\0" "4\r\n"s, "wW", 30, "30"},
        {"NUL line before the key", true, "[SETTING]\r\n\0\0\0\r\nwW=305\r\n"s, "wW", 305, "305"},
        {"100 KB line before the key", true, "[SETTING]\r\n;" + kHundredKb + "\r\nwW=306\r\n", "wW", 306, "306"},
        {"100 KB value", true, "[SETTING]\r\nfNam=" + kHundredKb + "\r\n", "fNam", 0, kHundredKb.substr(0, 263)},
        {"empty value", true, "[SETTING]\r\nwW=\r\n", "wW", -5, ""},
        {"value with blanks", true, "[SETTING]\r\nwW = \t 12 apples \t\r\n", "wW", 12, "12 apples"},
        {"empty file", true, "", "wW", -5, "def"},
        {"missing file", false, "", "wW", -5, "def"},
    };
}

TEST_F(SettingsFile, BadInputReadsAsTabled) {
    for (const FixtureCase& c : FixtureCases()) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Real("vellumar.ini"));
        if (c.present) PutSettings(c.content);
        EXPECT_EQ(ReadSettingInt(SETTING, c.key, -5), c.intValue);
        char text[264];
        std::memset(text, '#', sizeof text);
        EXPECT_EQ(ReadSettingText(SETTING, c.key, "def", text, sizeof text), text);
        EXPECT_PRED_FORMAT2(SameBytes, std::string(text), c.textValue);
        if (!c.present) {
            EXPECT_TRUE(Entries().empty());
        }
    }
}

TEST_F(SettingsFile, MissingFolderReadsDefaultsAndCreatesNothing) {
    UseSettingsPath("T:\\absent\\vellumar.ini");
    EXPECT_EQ(ReadSettingInt(SETTING, key::wW, def::wW), def::wW);
    char text[kFaceCap] = {};
    ReadSettingText(SETTING, key::fNam, def::fNam, text, sizeof text);
    EXPECT_STREQ(text, def::fNam);
    EXPECT_FALSE(WriteSettingInt(SETTING, key::wW, 1));
    EXPECT_FALSE(WriteSettingText(SETTING, key::wX, "1"));
    EXPECT_FALSE(DeleteSettingKey(SETTING, key::wX));
    AddSettingInt(AVERAGE, key::Day, 1);
    char sentinel = 0;
    char* section = &sentinel;
    EXPECT_EQ(ReadSettingSection(ACTION, &section), 0u);
    EXPECT_EQ(section, &sentinel);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SettingsFile, WriteKeepsEveryOtherByte) {
    const std::string before =
        "; 設定\r\n"
        "\r\n"
        "[SETTING]\r\n"
        "Ver=30600\r\n"
        "fNam=ＭＳ ゴシック\r\n"
        "Mystery = keep  me \r\n"
        "\r\n"
        "[UNKNOWN]\r\n"
        "EndFt=1\r\n"
        "[AVERAGE]\r\n"
        "  ; note\r\n"
        "endft=100\r\n"
        "Day=3\r\n"
        "\r\n"
        "[ACTION]\r\n"
        "1\t30\t\t3\tメッセージ\t\r\n";
    PutSettings(before);
    ASSERT_TRUE(WriteSettingInt(AVERAGE, key::EndFt, -7));
    std::string expected = before;
    expected.replace(expected.find("endft=100"), 9, "endft=-7");
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), expected);

    ASSERT_TRUE(WriteSettingText(AVERAGE, key::BuLog, "A 12:00"));
    expected.replace(expected.find("Day=3\r\n") + 7, 0, "BuLog=A 12:00\r\n");
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), expected);

    ASSERT_TRUE(DeleteSettingKey(AVERAGE, key::Day));
    expected.erase(expected.find("Day=3\r\n"), 7);
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), expected);
    EXPECT_EQ(Entries(), std::vector<std::string>{"vellumar.ini"});
}

TEST_F(SettingsFile, NewFileGetsSectionAndKey) {
    ASSERT_TRUE(WriteSettingInt(SETTING, key::wTsk, 2));
    ASSERT_TRUE(WriteSettingText(SETTING, key::wX, "左"));
    ASSERT_TRUE(WriteSettingInt(AVERAGE, key::Splt, 640));
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[SETTING]\r\nwTsk=2\r\nwX=左\r\n[AVERAGE]\r\nSplt=640\r\n");
}

TEST_F(SettingsFile, IntegersRoundTrip) {
    const int32_t values[] = {-16, -1, 0, 1, 30600, 14215660, INT32_MIN, INT32_MAX};
    for (const int32_t value : values) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(WriteSettingInt(SETTING, key::fHit, value));
        EXPECT_EQ(ReadSettingInt(SETTING, key::fHit, 12345), value);
        EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[SETTING]\r\nfHit=" + std::to_string(value) + "\r\n");
    }
}

TEST_F(SettingsFile, FaceNameOf32BytesOrMoreKeepsTheFirst31) {
    // 32 bytes of double-byte characters: the cut at 31 goes through the last one, as the capacity says.
    const std::string face = "ＭＳゴシックＡＢＣＤＥＦＧＨＩＪ";
    ASSERT_EQ(face.size(), 32u);
    PutSettings("[SETTING]\r\nfNam=" + face + "\r\nLfNam=" + face + "ＫＬ\r\n");
    char text[kFaceCap];
    ReadSettingText(SETTING, key::fNam, def::fNam, text, sizeof text);
    EXPECT_PRED_FORMAT2(SameBytes, std::string(text), face.substr(0, 31));
    ReadSettingText(SETTING, key::LfNam, def::LfNam, text, sizeof text);
    EXPECT_PRED_FORMAT2(SameBytes, std::string(text), face.substr(0, 31));
}

TEST_F(SettingsFile, TextDefaultIsCutAndMayShareTheDestination) {
    char text[8];
    ReadSettingText(SETTING, key::wX, "0123456789", text, sizeof text);
    EXPECT_STREQ(text, "0123456");
    std::strcpy(text, "abc");
    ReadSettingText(SETTING, key::wX, text, text, sizeof text);
    EXPECT_STREQ(text, "abc");
    char one[1] = {'#'};
    ReadSettingText(SETTING, key::wX, "zz", one, sizeof one);
    EXPECT_EQ(one[0], '\0');
}

TEST_F(SettingsFile, AddCreatesAMissingKeyAndAddsToIt) {
    AddSettingInt(AVERAGE, key::Use, 5);
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[AVERAGE]\r\nUse=5\r\n");
    AddSettingInt(AVERAGE, key::Use, -7);
    EXPECT_EQ(ReadSettingInt(AVERAGE, key::Use, 0), -2);
    AddSettingInt(AVERAGE, "m12", 3600);
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[AVERAGE]\r\nUse=-2\r\nm12=3600\r\n");
    // A sum past the 32-bit range wraps as a signed word would.
    WriteSettingInt(AVERAGE, key::Frq, INT32_MAX);
    AddSettingInt(AVERAGE, key::Frq, 1);
    EXPECT_EQ(ReadSettingInt(AVERAGE, key::Frq, 0), INT32_MIN);
}

TEST_F(SettingsFile, NullTextDeletesAndDeletingNothingLeavesTheFile) {
    const std::string before = "[SETTING]\nwX=1\nwY=2\n";
    PutSettings(before);
    EXPECT_TRUE(DeleteSettingKey(SETTING, key::wTop));
    EXPECT_TRUE(DeleteSettingKey(AVERAGE, key::wX));
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), before);
    EXPECT_TRUE(WriteSettingText(SETTING, key::wX, nullptr));
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[SETTING]\nwY=2\n");
    std::filesystem::remove(Real("vellumar.ini"));
    EXPECT_FALSE(DeleteSettingKey(SETTING, key::wY));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SettingsFile, SectionReadGivesNulTerminatedLinesAndOneMoreNul) {
    const std::string file =
        "[SETTING]\r\nVer=30600\r\n"
        "[ACTION]\r\n"
        "0\t30\t\t1\tお茶の時間\r\n"
        "; 休止中\r\n"
        "\r\n"
        "1\t120\t月火\t5\tnotepad.exe\r\n"
        "2\t0\t\t10\t\t\r\n"
        "[AVERAGE]\r\nDay=1\r\n";
    PutSettings(file);
    char* text = nullptr;
    const uint32_t length = ReadSettingSection(ACTION, &text);
    const std::string expected = "0\t30\t\t1\tお茶の時間\0" "1\t120\t月火\t5\tnotepad.exe\0" "2\t0\t\t10\t\t\0"s;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, expected.size());
    // The three strings, then the empty one that ends the list.
    EXPECT_PRED_FORMAT2(SameBytes, std::string(text, expected.size() + 1), expected + '\0');
    const char* line = text;
    std::vector<std::string> lines;
    while (*line != '\0') {
        lines.emplace_back(line);
        line += std::strlen(line) + 1;
    }
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "2\t0\t\t10\t\t");
    std::free(text);
}

TEST_F(SettingsFile, SectionReadOfNothingLeavesTheBufferAlone) {
    const struct {
        const char* name;
        bool present;
        std::string content;
    } cases[] = {
        {"missing file", false, ""},
        {"empty file", true, ""},
        {"no ACTION section", true, "[SETTING]\r\nVer=30600\r\n"},
        {"ACTION of comments and blanks", true, "[ACTION]\r\n;x\r\n\r\n"},
        {"ACTION lines that start with NUL", true, "[ACTION]\r\n\0x\r\n"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Real("vellumar.ini"));
        if (c.present) PutSettings(c.content);
        char sentinel = 0;
        char* text = &sentinel;
        EXPECT_EQ(ReadSettingSection(ACTION, &text), 0u);
        EXPECT_EQ(text, &sentinel);
    }
}

TEST_F(SettingsFile, LoadStartFlagsTakesLowBitsAndDefaults) {
    PutSettings(
        "[SETTING]\r\nwDsp=300\r\nwMov=1\r\nmLog=-1\r\nEndStn=1\r\nEndScr=256\r\nLDay=1\r\nLUsr=0\r\nLZero=2\r\n"
        "DatTim=-90\r\nPass=  ひみつ 1 \r\n"
        "[AVERAGE]\r\nSplt=70000\r\nRendo=257\r\n");
    ResetAppState();
    UseSettingsPath("T:\\vellumar.ini");
    LoadStartFlags();
    EXPECT_EQ(AppState.StatusLayout, 44);  // 300 & 0xFF
    EXPECT_EQ(AppState.DragToMove, 1);
    EXPECT_EQ(AppState.ClickOpensViewer, 255);
    EXPECT_EQ(AppState.EndOnSuspend, 1);
    EXPECT_EQ(AppState.EndOnScreenSaver, 0);
    EXPECT_EQ(AppState.LDay, 1);
    EXPECT_EQ(AppState.LUsr, 0);
    EXPECT_EQ(AppState.LZero, 2);
    EXPECT_EQ(AppState.DayStartMinutes, -90);
    EXPECT_EQ(AppState.ViewerSplit, 4464);  // 70000 & 0xFFFF
    EXPECT_EQ(AppState.ViewerLinked, 1);
    EXPECT_PRED_FORMAT2(SameBytes, std::string(AppState.ReleasePassword), "ひみつ 1");

    std::filesystem::remove(Real("vellumar.ini"));
    std::memset(&AppState, 0x5A, sizeof AppState);
    AppState.ScheduleList = nullptr;  // the one field that owns memory
    UseSettingsPath("T:\\vellumar.ini");
    LoadStartFlags();
    EXPECT_EQ(AppState.StatusLayout, 0);
    EXPECT_EQ(AppState.DragToMove, 0);
    EXPECT_EQ(AppState.ClickOpensViewer, 0);
    EXPECT_EQ(AppState.EndOnSuspend, 0);
    EXPECT_EQ(AppState.EndOnScreenSaver, 0);
    EXPECT_EQ(AppState.LDay, 0);
    EXPECT_EQ(AppState.LUsr, 1);
    EXPECT_EQ(AppState.LZero, 0);
    EXPECT_EQ(AppState.DayStartMinutes, 0);
    EXPECT_EQ(AppState.ViewerSplit, 600);
    EXPECT_EQ(AppState.ViewerLinked, 0);
    EXPECT_STREQ(AppState.ReleasePassword, "");
    ResetAppState();
}

TEST_F(SettingsFile, PasswordIsCutAt255Bytes) {
    const std::string password(300, 'p');
    PutSettings("[SETTING]\r\nPass=" + password + "\r\n");
    LoadStartFlags();
    EXPECT_EQ(std::string(AppState.ReleasePassword), password.substr(0, 255));
}

TEST_F(SettingsFile, FolderWithATrailBackslashWorks) {
    // 表 is 0x95 0x5C: a byte-wise path walk would split the folder there.
    std::filesystem::create_directories(Real("\x95\x5C"));
    UseSettingsPath("T:\\表\\vellumar.ini");
    ASSERT_TRUE(WriteSettingInt(SETTING, key::Ver, kSettingsVersion));
    EXPECT_EQ(ReadSettingInt(SETTING, key::Ver, 0), kSettingsVersion);
    EXPECT_PRED_FORMAT2(SameBytes, Get("\x95\x5C/vellumar.ini"), "[SETTING]\r\nVer=30600\r\n");
}

TEST_F(SettingsFile, ConcurrentWritersLoseNothing) {
    constexpr int kKeys = 40;
    auto writer = [](const char* prefix) {
        for (int i = 0; i < kKeys; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%s%d", prefix, i);
            WriteSettingInt(AVERAGE, name, i * 7);
        }
    };
    std::thread gui(writer, "j");
    std::thread worker(writer, "d");
    gui.join();
    worker.join();
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(ReadSettingInt(AVERAGE, ("j" + std::to_string(i)).c_str(), -1), i * 7);
        EXPECT_EQ(ReadSettingInt(AVERAGE, ("d" + std::to_string(i)).c_str(), -1), i * 7);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"vellumar.ini"});
}

// ---- paths -------------------------------------------------------------------

struct SplitCase {
    const char* name;
    const char* path;
    const char* drive;
    const char* folder;
    const char* base;
    const char* extension;
};

TEST(SplitModulePath, WalksShiftJisPaths) {
    const SplitCase cases[] = {
        {"plain", "C:\\Tools\\vellumar.exe", "C:", "\\Tools\\", "vellumar", ".exe"},
        {"folder with 表 (trail byte 0x5C)", "C:\\表\\vellumar.exe", "C:", "\\表\\", "vellumar", ".exe"},
        {"表 at the end of a deeper folder", "D:\\a\\予定表\\x.exe", "D:", "\\a\\予定表\\", "x", ".exe"},
        {"root folder", "C:\\v.exe", "C:", "\\", "v", ".exe"},
        {"last dot counts", "C:\\x\\a.tar.gz", "C:", "\\x\\", "a.tar", ".gz"},
        {"dot only in the folder", "C:\\a.b\\name", "C:", "\\a.b\\", "name", ""},
        {"name ending in 表", "C:\\x\\表", "C:", "\\x\\", "表", ""},
        {"network path", "\\\\server\\share\\x.exe", "", "", "", ""},
        {"no backslash after the colon", "C:vellumar.exe", "", "", "", ""},
        {"drive alone", "C:", "", "", "", ""},
        {"one byte", "C", "", "", "", ""},
        {"empty", "", "", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        char drive[12] = {}, folder[264] = {}, base[264] = {}, extension[264] = {};
        SplitModulePath(c.path, drive, sizeof drive, folder, sizeof folder, base, sizeof base, extension,
                        sizeof extension);
        EXPECT_PRED_FORMAT2(SameBytes, std::string(drive), c.drive);
        EXPECT_PRED_FORMAT2(SameBytes, std::string(folder), c.folder);
        EXPECT_PRED_FORMAT2(SameBytes, std::string(base), c.base);
        EXPECT_PRED_FORMAT2(SameBytes, std::string(extension), c.extension);
    }
}

TEST(SplitModulePath, StaysInsideEachDestination) {
    char drive[2], folder[5], base[3], extension[2];
    std::memset(drive, '#', sizeof drive);
    SplitModulePath("C:\\longfolder\\basename.ext", drive, sizeof drive, folder, sizeof folder, base, sizeof base,
                    extension, sizeof extension);
    EXPECT_STREQ(drive, "C");
    EXPECT_STREQ(folder, "\\lon");
    EXPECT_STREQ(base, "ba");
    EXPECT_STREQ(extension, ".");
    // Only what is asked for is written.
    char onlyBase[16] = {};
    SplitModulePath("C:\\f\\name.exe", nullptr, 0, nullptr, 0, onlyBase, sizeof onlyBase, nullptr, 0);
    EXPECT_STREQ(onlyBase, "name");
}

TEST(ProgramPaths, BuildFromTheModulePath) {
    const struct {
        const char* module;
        const char* name;
        const char* file;
        const char* settings;
    } cases[] = {
        {"C:\\Program Files\\表\\vellumar.exe", "log.txt", "C:\\Program Files\\表\\log.txt",
         "C:\\Program Files\\表\\vellumar.ini"},
        {"C:\\v.exe", "", "C:\\", "C:\\vellumar.ini"},
        {"\\\\server\\share\\vellumar.exe", "help.html", "help.html", "vellumar.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        HostSetModulePath(c.module);
        char dest[264];
        std::memset(dest, '#', sizeof dest);
        EXPECT_PRED_FORMAT2(SameBytes, std::string(ProgramFilePath(c.name, dest, sizeof dest)), c.file);
        std::memset(dest, '#', sizeof dest);
        EXPECT_PRED_FORMAT2(SameBytes, std::string(SettingsPath(dest, sizeof dest)), c.settings);
    }
    const char* withFolder = "sub\\x.txt";
    char dest[264] = {};
    EXPECT_EQ(ProgramFilePath(withFolder, dest, sizeof dest), withFolder);
}

TEST(ProgramPaths, LongModulePathIsCutAtTheDestination) {
    const std::string folder(250, 'f');
    HostSetModulePath("C:\\" + folder + "\\vellumar.exe");
    char dest[264];
    SettingsPath(dest, sizeof dest);
    // The module's name is cut at 260 bytes but its folder survives; the result is cut at 263.
    EXPECT_PRED_FORMAT2(SameBytes, std::string(dest), ("C:\\" + folder + "\\vellumar.ini").substr(0, 263));
    char small[10];
    SettingsPath(small, sizeof small);
    EXPECT_STREQ(small, "C:\\ffffff");
}

}  // namespace
