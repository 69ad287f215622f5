// The pages' tables: every key in the catalogue, a load and store that leave the file's bytes, each choice both ways, values a list does not hold, refusals, the shortcut box, the preview's limits and the fonts.
#include "editor/pages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/catalogue.h"
#include "settings/settings.h"
#include "settings/settings_fixture.h"

namespace {

using Pages = SettingsFolderTest;

std::string Statistics() {
    std::string text;
    for (int i = 0; i < 120; ++i) text += "j" + std::to_string(i) + "=" + std::to_string(i * 7) + "\r\n";
    return text;
}

// Every key of the catalogue at its default, as a load of an empty file gives them.
SettingsForm DefaultForm() {
    SettingsForm form;
    for (const SettingKey& k : SettingKeys())
        form.values[k.name] = k.text ? std::string(k.defText != nullptr ? k.defText : "") : std::to_string(k.def);
    return form;
}

// A misspelt key would be a key of no page: the program would never read what the page wrote.
TEST(PageTables, EveryFieldNamesACatalogueKeyAndEveryIdIsOnce) {
    std::set<int> ids;
    std::set<std::string> keys;
    for (const PageTable* table : PageTables()) {
        SCOPED_TRACE(table->title);
        for (const PageField& f : table->fields) {
            SCOPED_TRACE(f.id);
            EXPECT_TRUE(ids.insert(f.id).second) << "id twice";
            ASSERT_NE(f.label, nullptr);
            EXPECT_STRNE(f.label, "");
            if (f.kind == FieldKind::Shortcut) {
                EXPECT_EQ(f.key, nullptr);
                continue;
            }
            ASSERT_NE(f.key, nullptr);
            EXPECT_STREQ(f.section, SETTING);
            EXPECT_NE(FindSettingKey(f.key), nullptr) << f.key;
            EXPECT_TRUE(keys.insert(f.key).second) << f.key << " on two controls";
            if (f.kind == FieldKind::Choice) {
                ASSERT_FALSE(f.choices.empty());
                EXPECT_GE(f.shownForOthers, 0);
                EXPECT_LT(f.shownForOthers, static_cast<int>(f.choices.size()));
            }
        }
    }
}

// Opened and closed with OK untouched, every page gives the file back byte for
// byte, whatever odd spellings and values beyond the lists it holds.
TEST_F(Pages, EveryPageLoadedAndStoredUntouchedLeavesTheFileAsItWas) {
    const std::string files[] = {
        "[SETTING]\r\nVer=30600\r\n",
        "; mine\r\n[SETTING]\r\nVer=30600\r\nwDsp=2\r\nwW=200\r\nwH=80\r\nwX=右\r\nwY=-20\r\nwTop=1\r\nwInv=1\r\n"
        "wTsk=3\r\nLDay=1\r\nLUsr=0\r\nDatTim=90\r\nStop=1\r\nEndStn=1\r\nmLog=1\r\nIdle=15\r\nApp=1\r\n"
        "PassEnd=1\r\nREnd=2\r\nRWarn=10,5,1\r\ncustom=残す\r\n[AVERAGE]\r\n" + Statistics() +
        "[ACTION]\r\n0\t30\t\t0\tお茶\r\n",
        // beyond the lists, odd spellings, values the program reads as off or as midnight
        "[SETTING]\r\nVer=30600\r\nwDsp=12\r\nwInv=5\r\nwTsk=7\r\nStop=9\r\nREnd=9\r\nPassEnd=7\r\nmLog=5\r\n"
        "LDay=02\r\nwW=0128\r\nwX= 中 \r\nLUsr=\r\nDatTim=1500\r\nIdle=300\r\nwMov=-1\r\n",
        "[SETTING]\r\nVer=30600\r\nwDsp=-1\r\nREnd=-3\r\nDatTim=-5\r\nIdle=-5\r\nStop=&H1\r\n",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(Escaped(file.substr(0, 80)));
        PutSettings(file);
        SettingsForm form;
        std::string why;
        ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok) << why;
        for (const PageTable* table : PageTables()) {
            SCOPED_TRACE(table->title);
            ASSERT_TRUE(TakeEntries(&form, *table, ShownEntries(form, *table), &why)) << why;
            EXPECT_TRUE(FormChanges(form).empty()) << FormChanges(form)[0].first;
        }
        ASSERT_TRUE(SaveSettingsForm(&form, &why)) << why;
        EXPECT_PRED_FORMAT2(SameBytes, Settings(), file);
    }
}

// Every entry of every list stores its value, and that value shows as the entry again.
TEST(PageTables, EachChoiceMapsBothWays) {
    for (const PageTable* table : PageTables())
        for (const PageField& f : table->fields) {
            if (f.kind != FieldKind::Choice && !(f.kind == FieldKind::Text && !f.choices.empty())) continue;
            for (size_t i = 0; i < f.choices.size(); ++i) {
                SCOPED_TRACE(std::string(f.key) + " entry " + std::to_string(i));
                SettingsForm form = DefaultForm();
                form.values[f.key] = f.kind == FieldKind::Choice ? std::to_string(f.choices[(i + 1) % f.choices.size()].value)
                                                                 : "12";
                FieldEntry e = ShownEntry(form, f);
                if (f.kind == FieldKind::Choice) e.index = static_cast<int>(i);
                else e.text = f.choices[i].name;
                PageEntries entries = ShownEntries(form, *table);
                *EntryOf(&entries, *table, f.id) = e;
                std::string why;
                ASSERT_TRUE(TakeEntries(&form, *table, entries, &why)) << why;
                if (f.kind == FieldKind::Choice) {
                    EXPECT_EQ(FormValue(form, f.key), std::to_string(f.choices[i].value));
                    EXPECT_EQ(ShownEntry(form, f).index, static_cast<int>(i));
                } else {
                    EXPECT_EQ(FormValue(form, f.key), f.choices[i].name);
                    EXPECT_EQ(ShownEntry(form, f).text, f.choices[i].name);
                }
            }
        }
}

struct OtherCase {
    int id;
    const char* file;  // the value as the file holds it
    int shown;         // the entry the list shows
    int chosen;        // the entry the user leaves (-1: none)
    const char* kept;  // the value then
};

// A value no entry stores shows as the entry the program treats it as, and
// stays as written until the user picks another.
TEST(PageTables, AValueNoEntryStoresShowsAsItsEntryAndStaysWhileLeft) {
    const OtherCase cases[] = {
        {field::Layout, "3", 3, 3, "3"},   {field::Layout, "3", 3, 5, "5"},
        {field::Layout, "12", 8, 8, "12"}, {field::Layout, "12", 8, 2, "2"},  {field::Layout, "-1", 8, 8, "-1"},
        {field::Layout, "8", 8, 8, "8"},   {field::Layout, "02", 2, 2, "02"}, {field::Layout, "4", 4, -1, "4"},
        {field::Layout, "4", 4, 9, "4"},   {field::Inv, "5", 2, 2, "5"},      {field::Inv, "5", 2, 0, "0"},
        {field::Tray, "7", 1, 1, "7"},     {field::Tray, "7", 1, 3, "3"},     {field::Stop, "9", 2, 2, "9"},
        {field::Stop, "9", 2, 1, "1"},     {field::End, "9", 0, 0, "9"},      {field::End, "-1", 0, 2, "2"},
        {field::End, "abc", 0, 1, "1"},
    };
    for (const OtherCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.file + " -> " + std::to_string(c.chosen));
        const PageTable* table = nullptr;
        for (const PageTable* t : PageTables())
            if (FindField(*t, c.id) != nullptr) table = t;
        ASSERT_NE(table, nullptr);
        const PageField& f = *FindField(*table, c.id);
        SettingsForm form = DefaultForm();
        form.values[f.key] = c.file;
        PageEntries entries = ShownEntries(form, *table);
        EXPECT_EQ(EntryOf(entries, *table, c.id)->index, c.shown);
        EntryOf(&entries, *table, c.id)->index = c.chosen;
        std::string why;
        ASSERT_TRUE(TakeEntries(&form, *table, entries, &why)) << why;
        EXPECT_EQ(FormValue(form, f.key), c.kept);
    }
}

// A field refused: the reason names it, and nothing of its page is taken, not even what came before it.
TEST_F(Pages, AFieldRefusedLeavesTheWholePageUntaken) {
    PutSettings("[SETTING]\r\nVer=30600\r\nwDsp=1\r\n");
    SettingsForm form;
    std::string why;
    ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok);
    const struct {
        int id;
        const char* typed;
        const char* starts;
    } rows[] = {
        {field::Width, "abc", "幅「abc」: "},      {field::Width, "0", "幅「0」: "},
        {field::Height, "40000", "高さ「40000」: "}, {field::X, "ど真ん中", "横の位置「ど真ん中」: "},
        {field::Y, "12px", "縦の位置「12px」: "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        PageEntries entries = ShownEntries(form, DisplayTable());
        EntryOf(&entries, DisplayTable(), field::Layout)->index = 5;
        EntryOf(&entries, DisplayTable(), field::Top)->on = true;
        EntryOf(&entries, DisplayTable(), r.id)->text = r.typed;
        EXPECT_FALSE(TakeEntries(&form, DisplayTable(), entries, &why));
        EXPECT_EQ(why.rfind(r.starts, 0), 0u) << why;
        EXPECT_TRUE(FormChanges(form).empty());
    }
    // Two fields refused: the page's order says which one the user hears of.
    PageEntries entries = ShownEntries(form, DisplayTable());
    EntryOf(&entries, DisplayTable(), field::Y)->text = "x";
    EntryOf(&entries, DisplayTable(), field::Width)->text = "y";
    EXPECT_FALSE(TakeEntries(&form, DisplayTable(), entries, &why));
    EXPECT_EQ(why.rfind("幅「y」", 0), 0u) << why;
    // Typed as the user typed it: a number with a leading zero is no refusal and is kept so.
    EntryOf(&entries, DisplayTable(), field::Y)->text = "下";
    EntryOf(&entries, DisplayTable(), field::Width)->text = "0200";
    ASSERT_TRUE(TakeEntries(&form, DisplayTable(), entries, &why)) << why;
    EXPECT_EQ(FormValue(form, key::wW), "0200");
    EXPECT_EQ(FormValue(form, key::wY), "下");
}

// The day's start: shown as the program reads it (a value beyond the day is
// midnight) and typed as H:MM or minutes.
TEST_F(Pages, TheDayStartShowsWhatTheProgramReadsAndTakesOnlyATimeOfTheDay) {
    const struct {
        const char* file;  // the file's DatTim line, "" for none
        const char* shown;
        const char* typed;
        const char* stored;  // the form's value after the store
        bool taken;
    } rows[] = {
        {"", "0:00", "0:00", "0", true},           {"", "0:00", "4:30", "270", true},
        {"DatTim=90", "1:30", "1:30", "90", true},  {"DatTim=90", "1:30", "120", "120", true},
        {"DatTim=1439", "23:59", "0:00", "0", true}, {"DatTim=1500", "0:00", "0:00", "1500", true},
        {"DatTim=-5", "0:00", "0:00", "-5", true},   {"DatTim=1500", "0:00", "6:00", "360", true},
        {"DatTim=90", "1:30", "24:00", "90", false}, {"DatTim=90", "1:30", "1:5", "90", false},
        {"DatTim=90", "1:30", "", "90", false},      {"DatTim=90", "1:30", "1440", "90", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.file) + " typed " + r.typed);
        PutSettings(std::string("[SETTING]\r\nVer=30600\r\n") + r.file + (r.file[0] ? "\r\n" : ""));
        SettingsForm form;
        std::string why;
        ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok) << why;
        PageEntries entries = ShownEntries(form, LogTable());
        EXPECT_EQ(EntryOf(entries, LogTable(), field::DayStart)->text, r.shown);
        EntryOf(&entries, LogTable(), field::DayStart)->text = r.typed;
        EntryOf(&entries, LogTable(), field::LDay)->on = true;
        EXPECT_EQ(TakeEntries(&form, LogTable(), entries, &why), r.taken);
        EXPECT_EQ(FormValue(form, key::DatTim), r.stored);
        EXPECT_EQ(FormValue(form, key::LDay), r.taken ? "1" : "0");
        if (!r.taken) {
            EXPECT_EQ(why, "統計の1日の始まりは 0:00 から 23:59 の時刻で書いてくだせぇ。");
        }
    }
}

// The start-with-Windows box is the form's, never a key of the file.
TEST_F(Pages, TheShortcutBoxIsTheFormsAndWritesNothingToTheFile) {
    const std::string file = "[SETTING]\r\nVer=30600\r\nIdle=10\r\n";
    PutSettings(file);
    SettingsForm form;
    std::string why;
    ASSERT_EQ(LoadSettingsForm(&form, &why), FormLoad::Ok);
    for (const bool found : {false, true}) {
        form.withWindows = found;
        PageEntries entries = ShownEntries(form, StartTable());
        EXPECT_EQ(EntryOf(entries, StartTable(), field::WithWindows)->on, found);
        EntryOf(&entries, StartTable(), field::WithWindows)->on = !found;
        ASSERT_TRUE(TakeEntries(&form, StartTable(), entries, &why)) << why;
        EXPECT_EQ(form.withWindows, !found);
        EXPECT_TRUE(FormChanges(form).empty());
    }
    // Refused elsewhere on the page, the box is not taken either.
    PageEntries entries = ShownEntries(form, StartTable());
    EntryOf(&entries, StartTable(), field::WithWindows)->on = !form.withWindows;
    EntryOf(&entries, StartTable(), field::Idle)->text = "241";
    const bool before = form.withWindows;
    EXPECT_FALSE(TakeEntries(&form, StartTable(), entries, &why));
    EXPECT_EQ(form.withWindows, before);
    ASSERT_TRUE(SaveSettingsForm(&form, &why)) << why;
    EXPECT_PRED_FORMAT2(SameBytes, Settings(), file);
}

// The preview plans with the end and the warnings the limits page shows, and
// leaves the exit box as the form has it.
TEST(PagePreview, ThePreviewTakesTheShownEndAndWarningsOnly) {
    SettingsForm form;
    form.values[key::REnd] = "0";
    form.values[key::RWarn] = "";
    form.values[key::PassEnd] = "0";
    PageEntries shown = ShownEntries(form, LimitsTable());
    EntryOf(&shown, LimitsTable(), field::End)->index = 2;
    EntryOf(&shown, LimitsTable(), field::Warn)->text = "10, 1";
    EntryOf(&shown, LimitsTable(), field::PassEnd)->on = true;
    std::string why;
    ASSERT_TRUE(TakePreviewLimits(&form, shown, &why)) << why;
    EXPECT_EQ(FormValue(form, key::REnd), "2");
    EXPECT_EQ(FormValue(form, key::RWarn), "10,1");
    EXPECT_EQ(FormValue(form, key::PassEnd), "0");
    // Warnings that cannot be written: said, and the end not taken either.
    EntryOf(&shown, LimitsTable(), field::End)->index = 1;
    EntryOf(&shown, LimitsTable(), field::Warn)->text = "10,,1";
    EXPECT_FALSE(TakePreviewLimits(&form, shown, &why));
    EXPECT_EQ(why.rfind("警告 (制限の何分前)「10,,1」: ", 0), 0u) << why;
    EXPECT_EQ(FormValue(form, key::REnd), "2");
    EXPECT_EQ(FormValue(form, key::RWarn), "10,1");
}

TEST(PageFonts, AChosenFontIsTakenWhenItsFaceFitsAndSaidInWords) {
    const struct {
        std::string face;
        int32_t height, weight;
        bool italic, taken;
        const char* words;
    } rows[] = {
        {"ＭＳ 明朝", -20, 700, true, true, "ＭＳ 明朝  高さ 20  太字  斜体"},
        {"Arial", 14, 400, false, true, "Arial  高さ 14  標準"},
        {std::string(31, 'F'), -12, 599, false, true, nullptr},
        {std::string(32, 'F'), -12, 400, false, false, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.face);
        SettingsForm form;
        for (const FontKeys* keys : {&kStatusFont, &kViewerFont}) {
            form.values[keys->face] = "ＭＳ ゴシック";
            form.values[keys->height] = "-16";
            form.values[keys->weight] = "400";
            form.values[keys->italic] = "0";
        }
        std::string why;
        EXPECT_EQ(TakeChosenFont(&form, kViewerFont, r.face, r.height, r.weight, r.italic, &why), r.taken);
        EXPECT_EQ(FontWords(form, kStatusFont), "ＭＳ ゴシック  高さ 16  標準");  // the other font untouched
        if (!r.taken) {
            EXPECT_EQ(why, "そのフォントの名前は長すぎて使えませんぜ。");
            EXPECT_EQ(FormValue(form, key::LfNam), "ＭＳ ゴシック");
            continue;
        }
        EXPECT_EQ(FormValue(form, key::LfNam), r.face);
        EXPECT_EQ(FormInt(form, key::LfHit), r.height);
        EXPECT_EQ(FormValue(form, key::LfItl), r.italic ? "1" : "0");
        if (r.words != nullptr) {
            EXPECT_EQ(FontWords(form, kViewerFont), r.words);
        }
    }
}

}  // namespace

namespace {

// A file that was not read as it is shows on every page what a missing one
// does, the program's defaults, never a value of its own.
TEST_F(Pages, AFileNotReadShowsTheDefaultsOnEveryPage) {
    SettingsForm missing;
    std::string why;
    ASSERT_EQ(LoadSettingsForm(&missing, &why), FormLoad::Missing);
    EXPECT_EQ(EntryOf(ShownEntries(missing, DisplayTable()), DisplayTable(), field::Width)->text, "128");
    EXPECT_TRUE(EntryOf(ShownEntries(missing, LogTable()), LogTable(), field::LUsr)->on);
    EXPECT_EQ(EntryOf(ShownEntries(missing, LogTable()), LogTable(), field::DayStart)->text, "0:00");
    const std::string odd = "wW=300\r\nLUsr=0\r\nDatTim=60\r\nwDsp=3\r\nREnd=2\r\nRWarn=5\r\nIdle=20\r\n";
    const struct {
        const char* name;
        std::string file;
        bool hold;
    } rows[] = {
        {"held", "[SETTING]\r\nVer=30600\r\n" + odd, true},
        {"another version", "[SETTING]\r\nVer=30700\r\n" + odd, false},
        {"damaged", std::string(16, '\0'), false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HostResetFileFaults();
        PutSettings(r.file);
        if (r.hold) {
            ASSERT_TRUE(HostHoldFile("T:\\vellumar.ini"));
        }
        SettingsForm form;
        EXPECT_NE(LoadSettingsForm(&form, &why), FormLoad::Ok);
        for (const PageTable* table : PageTables()) {
            SCOPED_TRACE(table->title);
            const PageEntries shown = ShownEntries(form, *table), defaults = ShownEntries(missing, *table);
            ASSERT_EQ(shown.size(), defaults.size());
            for (size_t i = 0; i < shown.size(); ++i) {
                EXPECT_EQ(shown[i].on, defaults[i].on) << table->fields[i].id;
                EXPECT_EQ(shown[i].index, defaults[i].index) << table->fields[i].id;
                EXPECT_EQ(shown[i].text, defaults[i].text) << table->fields[i].id;
            }
        }
        HostResetFileFaults();
    }
}

}  // namespace
