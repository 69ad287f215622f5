// The SETTING keys a settings program writes: the checks of their values, and a save that changes only what the user changed.
#include "settings/catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/host_files.h"
#include "settings/settings.h"
#include "settings_fixture.h"

namespace {

using Catalogue = SettingsFolderTest;

struct ValueCase {
    const char* key;
    std::string value;
    bool accepted;
};

TEST(CatalogueTest, ValuesAreCheckedAgainstEachKeysRangeAndSize) {
    const ValueCase cases[] = {
        {"wDsp", "3", true},          {"wDsp", "256", false},   {"wDsp", "abc", false},  {"wDsp", "", false},
        {"DatTim", "1439", true},     {"DatTim", "1440", false}, {"DatTim", "-1", false},
        {"cBgd", "16777215", true},   {"cBgd", "16777216", false},
        {"fHit", "-16", true},        {"wTsk", "4", false},     {"Stop", "2", true},
        {"wX", "右", true},           {"wX", "-20", true},      {"wX", "上", false},     {"wY", "下", true},
        {"fNam", std::string(31, 'f'), true}, {"fNam", std::string(32, 'f'), false},
        {"Pass", std::string(255, 'p'), true}, {"Pass", std::string(256, 'p'), false},
        {"Pass", "two\r\nlines", false},
        {"PassEnd", "1", true},       {"PassEnd", "2", false},  {"REnd", "2", true},     {"REnd", "3", false},
        {"RWarn", "", true},          {"RWarn", "10,5,1", true}, {"RWarn", "1440", true}, {"RWarn", "1441", false},
        {"RWarn", "0", false},        {"RWarn", "5,", false},   {"RWarn", ",5", false},  {"RWarn", "5 ,1", false},
        {"RWarn", "1,2,3,4,5,6,7,8", true}, {"RWarn", "1,2,3,4,5,6,7,8,9", false}, {"RWarn", "-5", false},
        {"App", "1", true},           {"App", "0", true},       {"App", "2", false},     {"App", "-1", false},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const SettingKey* k = FindSettingKey(c.key);
        ASSERT_NE(k, nullptr);
        std::string why;
        EXPECT_EQ(CheckSettingValue(*k, c.value, &why), c.accepted) << why;
        if (!c.accepted) { EXPECT_FALSE(why.empty()); }
    }
    EXPECT_EQ(FindSettingKey("Ver"), nullptr);  // the save writes it itself
    EXPECT_EQ(FindSettingKey("NxtDayFt"), nullptr);  // the program's own bookkeeping is never offered
    EXPECT_EQ(FindSettingKey("AppDay"), nullptr);
}

// Comments, unknown keys, a long statistics section and CR-only line ends all stay.
std::string LongAverage() {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i * 7) + "\r";
    return text;
}
const std::string kFile = "; written by hand\r[SETTING]\rVer=30600\rwDsp=0\rsomething=kept\r\r; a note\r[AVERAGE]\rDay=400\r" +
                          LongAverage() + "[ACTION]\r0\t0\t\t0\thi\t\r";

TEST_F(Catalogue, ASaveChangesOnlyWhatTheUserChanged) {
    PutSettings(kFile);
    std::string why;
    // wDsp changes in place, wTop is new, LUsr is given as it already reads (its default, absent: written).
    ASSERT_TRUE(SaveSettingChanges({{"wDsp", "3"}, {"wTop", "1"}}, &why)) << why;
    std::string expected = kFile;
    expected.replace(expected.find("wDsp=0"), 6, "wDsp=3");
    // A new key goes after the section's last line that is not blank: here the comment.
    expected.insert(expected.find("; a note\r") + 9, "wTop=1\r");
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), expected);
    // Saved again unchanged: the file is not even rewritten.
    const std::string before = Settings();
    ASSERT_TRUE(SaveSettingChanges({{"wDsp", "3"}, {"wTop", "1"}}, &why)) << why;
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), before);
}

TEST_F(Catalogue, ScheduleLinesAreSavedWithTheKeysInOneReplace) {
    PutSettings(kFile);
    std::string why;
    const std::vector<std::string> lines = {"2\t1320\t\t10\t480", "0\t30\t月水\t0\tお茶=休憩"};
    const uint64_t replacesBefore = HostTallyOf("vellumar.ini").renamedOnto;
    ASSERT_TRUE(SaveSettingChanges({{"wDsp", "1"}}, &why, &lines)) << why;
    std::string expected = kFile;
    expected.replace(expected.find("wDsp=0"), 6, "wDsp=1");
    expected.replace(expected.find("0\t0\t\t0\thi\t\r"), 11, "2\t1320\t\t10\t480\r0\t30\t月水\t0\tお茶=休憩\r");
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), expected);
    EXPECT_EQ(HostTallyOf("vellumar.ini").renamedOnto - replacesBefore, 1u);  // one crash-safe replace for both
    // The same lines again: nothing to write.
    const std::string before = Settings();
    ASSERT_TRUE(SaveSettingChanges({}, &why, &lines)) << why;
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), before);
    // A line the section read would cut or end at is refused before anything is written.
    for (const std::string& bad : {std::string("\t1\t\t0\tx"), std::string("0\t1\t\t0\ta\nb"), std::string()}) {
        const std::vector<std::string> refused = {bad};
        EXPECT_FALSE(SaveSettingChanges({}, &why, &refused));
        EXPECT_EQ(why, "スケジュールに読めねぇ行がありますぜ。");
        EXPECT_PRED_FORMAT2(SameBytes, Settings(), before);
    }
}

TEST_F(Catalogue, ANewFileGetsTheVersion) {
    std::string why;
    ASSERT_TRUE(SaveSettingChanges({{"wDsp", "2"}}, &why)) << why;
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[SETTING]\r\nVer=30600\r\nwDsp=2\r\n");
}

struct SaveRefusal {
    const char* name;
    const char* file;  // null: no file
    bool hold;
    const char* why;
};

TEST_F(Catalogue, WhatCannotBeSavedIsSaidAndNothingIsLost) {
    const SaveRefusal cases[] = {
        {"AnotherVersion", "[SETTING]\r\nVer=30500\r\nwDsp=1\r\n", false, "ほかのバージョンの設定ファイルですぜ。書き換えずにおきやした。"},
        {"HeldByAnotherProgram", "[SETTING]\r\nVer=30600\r\n", true,
         "設定ファイルが読めませんぜ。ほかのプログラムが開いてねぇか確かめてくだせぇ。"},
    };
    for (const SaveRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        HostResetFileFaults();
        PutSettings(c.file);
        if (c.hold) { ASSERT_TRUE(HostHoldFile("T:\\vellumar.ini")); }
        std::string why;
        EXPECT_FALSE(SaveSettingChanges({{"wDsp", "4"}}, &why));
        EXPECT_EQ(why, c.why);
        HostResetFileFaults();
        EXPECT_PRED_FORMAT2(SameBytes, Settings(), c.file);
    }
    std::string why;
    // Zeros where text should be, as a cut on some file systems leaves them: not ours to rewrite.
    const std::string zeros = std::string("[SETTING]\r\nVer=30600\r\n") + std::string(64, '\0');
    PutSettings(zeros);
    EXPECT_FALSE(SaveSettingChanges({{"wDsp", "4"}}, &why));
    EXPECT_EQ(why, "設定ファイルが壊れてますぜ。書き換えずにおきやした。");
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), zeros);
    EXPECT_FALSE(SaveSettingChanges({{"wDsp", "999"}}, &why));  // a value out of range writes nothing at all
    EXPECT_EQ(why, "wDsp は 0 から 255 までですぜ。");
    UseSettingsPath("T:\\absent\\vellumar.ini");
    EXPECT_FALSE(SaveSettingChanges({{"wDsp", "1"}}, &why));
    EXPECT_EQ(why, "設定ファイルに書けませんぜ。フォルダに書き込めるか確かめてくだせぇ。");
    EXPECT_FALSE(std::filesystem::exists(Real("absent")));
}

}  // namespace
