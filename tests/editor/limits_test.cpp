// The 制限とパスワード page's PassEnd, REnd and RWarn: what a load shows, what a save writes, and the refusals.
#include "editor/limits.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/pages.h"
#include "settings/settings.h"
#include "settings/settings_fixture.h"

namespace {

// The page's three fields, read and taken back through its table as the dialog does.
struct LimitsFields {
    bool passEnd = false;
    int end = 0;       // the entry of the REnd list; -1: none chosen
    std::string warn;  // RWarn as the field holds it
};

LimitsFields LoadLimitsFields(const SettingsForm& form) {
    const PageEntries shown = ShownEntries(form, LimitsTable());
    LimitsFields f;
    if (const FieldEntry* e = EntryOf(shown, LimitsTable(), field::PassEnd)) f.passEnd = e->on;
    if (const FieldEntry* e = EntryOf(shown, LimitsTable(), field::End)) f.end = e->index;
    if (const FieldEntry* e = EntryOf(shown, LimitsTable(), field::Warn)) f.warn = e->text;
    return f;
}

bool StoreLimitsFields(SettingsForm* form, const LimitsFields& fields, std::string* why) {
    PageEntries entries = ShownEntries(*form, LimitsTable());
    if (FieldEntry* e = EntryOf(&entries, LimitsTable(), field::PassEnd)) e->on = fields.passEnd;
    if (FieldEntry* e = EntryOf(&entries, LimitsTable(), field::End)) e->index = fields.end;
    if (FieldEntry* e = EntryOf(&entries, LimitsTable(), field::Warn)) e->text = fields.warn;
    return TakeEntries(form, LimitsTable(), entries, why);
}

using Limits = SettingsFolderTest;

TEST_F(Limits, AFileWithoutTheKeysShowsTheOldBehaviourAndSavesNothingNew) {
    const std::string file = "[SETTING]\r\nVer=30600\r\nwDsp=1\r\n";
    PutSettings(file);
    SettingsForm form;
    std::string why;
    ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok);
    const LimitsFields shown = LoadLimitsFields(form);
    EXPECT_FALSE(shown.passEnd);
    EXPECT_EQ(shown.end, 0);
    EXPECT_EQ(shown.warn, "");
    ASSERT_TRUE(StoreLimitsFields(&form, shown, &why)) << why;
    EXPECT_TRUE(FormChanges(form).empty());
    ASSERT_TRUE(SaveSettingsForm(&form, &why));
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), file);
}

struct LoadCase {
    const char* lines;  // the keys as the file holds them
    bool passEnd;
    int end;
    const char* warn;
};

TEST_F(Limits, TheLoadShowsTheFilesValues) {
    const LoadCase cases[] = {
        {"PassEnd=1\r\nREnd=1\r\nRWarn=10,5,1\r\n", true, 1, "10,5,1"},
        {"PassEnd=0\r\nREnd=2\r\nRWarn=\r\n", false, 2, ""},
        {"PassEnd=7\r\nREnd=9\r\nRWarn=3\r\n", true, 0, "3"},  // beyond the list: shown as the power-off
        {"REnd=-1\r\n", false, 0, ""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.lines);
        PutSettings(std::string("[SETTING]\r\nVer=30600\r\n") + c.lines);
        SettingsForm form;
        std::string why;
        ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok);
        const LimitsFields f = LoadLimitsFields(form);
        EXPECT_EQ(f.passEnd, c.passEnd);
        EXPECT_EQ(f.end, c.end);
        EXPECT_EQ(f.warn, c.warn);
    }
}

TEST_F(Limits, ASaveWritesTheChosenValuesWithTheCatalogueKeys) {
    PutSettings("[SETTING]\r\nVer=30600\r\nREnd=9\r\n");
    SettingsForm form;
    std::string why;
    ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok);
    LimitsFields f = LoadLimitsFields(form);
    ASSERT_TRUE(StoreLimitsFields(&form, f, &why));  // left as shown: the file's 9 stays
    EXPECT_TRUE(FormChanges(form).empty());
    f.passEnd = true;
    f.end = 2;
    f.warn = "10, 5, 1";
    ASSERT_TRUE(StoreLimitsFields(&form, f, &why)) << why;
    ASSERT_TRUE(SaveSettingsForm(&form, &why)) << why;
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[SETTING]\r\nVer=30600\r\nREnd=2\r\nPassEnd=1\r\nRWarn=10,5,1\r\n");
    f = LoadLimitsFields(form);
    f.passEnd = false;
    f.end = 1;
    f.warn = "";
    ASSERT_TRUE(StoreLimitsFields(&form, f, &why));
    ASSERT_TRUE(SaveSettingsForm(&form, &why)) << why;
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), "[SETTING]\r\nVer=30600\r\nREnd=1\r\nPassEnd=0\r\nRWarn=\r\n");
}

struct WarnCase {
    const char* typed;
    const char* stored;  // nullptr: refused
};

TEST(LimitsWarnings, TheWarningsFieldTakesOnlyMinuteListsAndNamesItselfWhenItRefuses) {
    const WarnCase cases[] = {
        {"10,5,1", "10,5,1"},
        {"", ""},
        {" 1440 , 1 ", "1440,1"},
        {"1,2,3,4,5,6,7,8", "1,2,3,4,5,6,7,8"},
        {"1,2,3,4,5,6,7,8,9", nullptr},
        {"0", nullptr},
        {"1441", nullptr},
        {"10,,5", nullptr},
        {"10,", nullptr},
        {",10", nullptr},
        {"5分", nullptr},
        {"-5", nullptr},
        {"１０", nullptr},
        {"00005", nullptr},
    };
    for (const WarnCase& c : cases) {
        SCOPED_TRACE(c.typed);
        SettingsForm form;
        form.values[key::RWarn] = "3";
        form.values[key::REnd] = "0";
        form.values[key::PassEnd] = "0";
        LimitsFields f{true, 2, c.typed};
        std::string why;
        const bool taken = StoreLimitsFields(&form, f, &why);
        EXPECT_EQ(taken, c.stored != nullptr);
        if (taken) {
            EXPECT_EQ(FormValue(form, key::RWarn), c.stored);
            continue;
        }
        EXPECT_EQ(why.rfind(std::string("警告 (制限の何分前)「") + c.typed + "」: ", 0), 0u) << why;
        // Nothing of the page is taken while one of its fields is refused.
        EXPECT_EQ(FormValue(form, key::RWarn), "3");
        EXPECT_EQ(FormValue(form, key::REnd), "0");
        EXPECT_EQ(FormValue(form, key::PassEnd), "0");
    }
}

struct TickCase {
    const char* pass;  // the form's Pass before the entry
    bool typed, touched, ticks;
};

TEST(LimitsPassEnd, TheBoxTicksItselfOnlyWhenAPasswordIsFirstSet) {
    const TickCase cases[] = {
        {"", true, false, true},
        {"", false, false, false},
        {"", true, true, false},
        {"old", true, false, false},
        {"$pbkdf2-sha256$1000$x$y", true, false, false},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(std::string(c.pass) + (c.typed ? " typed" : "") + (c.touched ? " touched" : ""));
        SettingsForm form;
        form.values[key::Pass] = c.pass;
        EXPECT_EQ(FirstPassTicksPassEnd(form, c.typed, c.touched), c.ticks);
    }
}

}  // namespace
