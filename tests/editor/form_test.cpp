// The settings program's form: what a load finds, a save that writes only what the user changed, and the release password it stores.
#include "editor/form.h"
#include "editor/pages.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/host_files.h"
#include "restriction/password.h"
#include "settings/settings.h"
#include "settings/settings_fixture.h"

namespace {

using Form = SettingsFolderTest;

std::string Statistics() {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "j" + std::to_string(i) + "=" + std::to_string(i * 13) + "\r";
    return text;
}
const std::string kRich = "; mine\r[SETTING]\rVer=30600\rwDsp=2\rfNam=  ＭＳ 明朝 \rcustom=1\r[AVERAGE]\rDay=12\r" +
                          Statistics() + "[ACTION]\r; my schedule\r0\t30\t\t0\tお茶\t\r2\t1320\t月金\t10\t60\r";

TEST_F(Form, TheLoadGivesTheFilesValuesAndTheDefaultsForTheRest) {
    PutSettings(kRich);
    SettingsForm form;
    std::string why;
    ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok) << why;
    EXPECT_EQ(FormValue(form, "wDsp"), "2");
    EXPECT_EQ(FormValue(form, "fNam"), "ＭＳ 明朝");  // trimmed as every reader trims
    EXPECT_EQ(FormValue(form, "wW"), "128");         // absent: the default the program reads
    EXPECT_EQ(FormValue(form, "LUsr"), "1");
    EXPECT_EQ(FormValue(form, "wX"), "0");
    const std::vector<std::string> lines = {"0\t30\t\t0\tお茶\t", "2\t1320\t月金\t10\t60"};
    EXPECT_EQ(form.actions, lines);
    EXPECT_TRUE(FormChanges(form).empty());
    // The first line's stray tab ends the program's reading before the second:
    // the save writes it without, as the page shows it.
    EXPECT_TRUE(FormActionsChanged(form));
}

TEST_F(Form, ASaveWritesOnlyWhatTheUserChangedAndKeepsEveryOtherByte) {
    PutSettings(kRich);
    SettingsForm form;
    std::string why;
    ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok);
    SetFormInt(&form, "wTop", 1);
    SetFormValue(&form, "wDsp", "2");  // set to what it was: not a change
    SetFormInt(&form, "wW", 128);      // the default, still absent from the file: not a change either
    ASSERT_TRUE(SaveSettingsForm(&form, &why)) << why;
    std::string expected = kRich;
    expected.insert(expected.find("custom=1\r") + 9, "wTop=1\r");
    expected.replace(expected.find("お茶\t\r"), std::string("お茶\t\r").size(), "お茶\r");
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), expected);
    EXPECT_FALSE(FormActionsChanged(form));

    // A schedule line edited: the section's lines change, its comment and the rest stay.
    form.actions[1] = "2\t1320\t月金\t10\t90";
    ASSERT_TRUE(SaveSettingsForm(&form, &why)) << why;
    expected.replace(expected.find("10\t60\r"), 6, "10\t90\r");
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), expected);
    EXPECT_TRUE(FormChanges(form).empty());  // the saved values are the new base
}

// A number set to what the file's text already reads as is no change: "02"
// stays "02", and an empty number shows as the default the program reads.
TEST_F(Form, ANumberThatReadsTheSameKeepsItsSpelling) {
    PutSettings("[SETTING]\r\nVer=30600\r\nwDsp=02\r\nLUsr=\r\n");
    SettingsForm form;
    std::string why;
    ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok);
    EXPECT_EQ(FormValue(form, "LUsr"), "1");
    SetFormInt(&form, "wDsp", 2);
    SetFormInt(&form, "LUsr", 1);
    EXPECT_TRUE(FormChanges(form).empty());
    SetFormInt(&form, "wDsp", 3);
    ASSERT_EQ(FormChanges(form).size(), 1u);
    EXPECT_EQ(FormChanges(form)[0].second, "3");
}

// A check box: any number but 0 reads as on and stays as written while it is left on.
TEST(FormChoices, ACheckBoxKeepsTheNumberItReadsAsOnWhileLeftOn) {
    SettingsForm form;
    form.values["mLog"] = "5";
    SetFormFlag(&form, "mLog", true);
    EXPECT_EQ(FormValue(form, "mLog"), "5");
    SetFormFlag(&form, "mLog", false);
    EXPECT_EQ(FormValue(form, "mLog"), "0");
    SetFormFlag(&form, "mLog", true);
    EXPECT_EQ(FormValue(form, "mLog"), "1");
}

struct LoadCase {
    const char* name;
    std::string file;  // empty: no file
    bool hold;
    FormLoad state;
};

TEST_F(Form, AFileThatWasNotReadAsItIsIsNeverWrittenOver) {
    const LoadCase cases[] = {
        {"AnotherVersion", "[SETTING]\r\nVer=30700\r\nwDsp=1\r\n", false, FormLoad::OtherVersion},
        {"Damaged", std::string("[SETTING]\r\nVer=30600\r\n") + std::string(40, '\0'), false, FormLoad::Damaged},
        {"Held", "[SETTING]\r\nVer=30600\r\nwDsp=1\r\n", true, FormLoad::Unreadable},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostResetFileFaults();
        PutSettings(c.file);
        if (c.hold) { ASSERT_TRUE(HostHoldFile("T:\\vellumar.ini")); }
        SettingsForm form;
        std::string why;
        EXPECT_EQ(LoadSettingsForm(&form, &why), c.state);
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(FormValue(form, "wDsp"), "0");  // nothing of it is offered as the file's
        HostResetFileFaults();                     // even once the file could be read again
        SetFormInt(&form, "wDsp", 5);
        EXPECT_FALSE(SaveSettingsForm(&form, &why));
        EXPECT_PRED_FORMAT2(SameBytes, Settings(), c.file);
    }
}

TEST_F(Form, AMissingFileIsMadeWithTheVersionAndTheChangedKeysOnly) {
    SettingsForm form;
    std::string why;
    EXPECT_EQ(LoadSettingsForm(&form, &why), FormLoad::Missing);
    SetFormInt(&form, "LDay", 1);
    form.actions.push_back("0\t5\t\t1\t\t");
    ASSERT_TRUE(SaveSettingsForm(&form, &why)) << why;
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[SETTING]\r\nVer=30600\r\nLDay=1\r\n[ACTION]\r\n0\t5\t\t1\t\t\r\n");
}

struct PassCase {
    const char* name;
    std::string first, second;
    bool none, accepted;
    const char* why;
};

TEST(FormPassword, TheTypedPasswordIsCheckedAndOnlyItsHashIsKept) {
    const PassCase cases[] = {
        {"same twice", "ひらけゴマ", "ひらけゴマ", false, true, ""},
        {"differ", "abc", "abd", false, false, "確認のパスワードが食い違ってますぜ。"},
        {"second shorter", "abc", "ab", false, false, "確認のパスワードが食い違ってますぜ。"},
        {"empty", "", "", false, false, "パスワードを入れてくだせぇ。"},
        {"longer than the release reads", std::string(260, 'x'), std::string(260, 'x'), false, false,
         "パスワードは 259 バイトまでですぜ。"},
        {"longest", std::string(259, 'x'), std::string(259, 'x'), false, true, ""},
        {"none", "", "", true, true, ""},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string pass = "before", why;
        EXPECT_EQ(MakePassValue(c.first.data(), c.first.size(), c.second.data(), c.second.size(), c.none, &pass, &why),
                  c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(why, c.why);
            continue;
        }
        if (c.none) {
            EXPECT_EQ(pass, "");
            continue;
        }
        EXPECT_EQ(FormOfPass(pass.c_str()), PassForm::Hashed);
        EXPECT_EQ(pass.find(c.first), std::string::npos);
        EXPECT_LT(pass.size(), kPassCap);  // the program reads Pass into 256 bytes
        EXPECT_TRUE(ReleasePasswordMatches(pass.c_str(), c.first.data(), c.first.size()));
        EXPECT_FALSE(ReleasePasswordMatches(pass.c_str(), "abd", 3));
    }
}

TEST(FormPassword, ThePageSaysWhatFormTheStoredValueHas) {
    EXPECT_NE(DescribePass("").find("パスワードなし"), std::string::npos);
    EXPECT_NE(DescribePass("secret").find("平文"), std::string::npos);
    std::string hashed, why;
    ASSERT_TRUE(MakePassValue("k", 1, "k", 1, false, &hashed, &why));
    EXPECT_NE(DescribePass(hashed).find("ハッシュ"), std::string::npos);
    EXPECT_EQ(DescribePass(hashed).find("k"), std::string::npos);
}

}  // namespace

namespace {

// The Idle field of the 起動と終了 page: what it shows for the file's value,
// and what a typed text stores (nullptr: refused, the value kept).
TEST_F(Form, TheIdleFieldShowsWhatTheProgramReadsAndStoresOnlyMinutesItTakes) {
    const struct {
        const char* file;   // the file's Idle line, "" for none
        const char* shown;
        const char* typed;
        const char* stored;  // the form's value after the store
        bool taken;
    } rows[] = {
        {"", "", "", "0", true},          {"", "", "15", "15", true},      {"Idle=30", "30", "", "0", true},
        {"Idle=30", "30", "0", "0", true}, {"Idle=1", "1", "240", "240", true}, {"Idle=300", "", "", "300", true},
        {"Idle=-5", "", "0", "-5", true},  {"Idle=300", "", "20", "20", true}, {"Idle=10", "10", "241", "10", false},
        {"Idle=10", "10", "-1", "10", false}, {"Idle=10", "10", "1:00", "10", false}, {"Idle=10", "10", "5x", "10", false},
    };
    for (const auto& r : rows) {
        PutSettings(std::string("[SETTING]\rVer=30600\r") + r.file + (r.file[0] ? "\r" : ""));
        SettingsForm form;
        std::string why;
        ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok) << why;
        EXPECT_EQ(IdleFieldText(form), r.shown) << r.file;
        EXPECT_EQ(StoreIdleField(&form, r.typed, &why), r.taken) << r.file << " typed " << r.typed;
        EXPECT_EQ(FormValue(form, "Idle"), r.stored) << r.file << " typed " << r.typed;
        if (!r.taken) { EXPECT_FALSE(why.empty()); }
    }
}

}  // namespace
