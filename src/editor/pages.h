// The settings program's pages as tables: each control that holds a value, its key, its kind and choices, and the one load and store of them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/form.h"

// The controls that hold a value, by the ids the pages give them.
namespace field {
enum : int {
    Layout = 1101, Width = 1103, Height = 1104, X = 1105, Y = 1106, Top = 1107, Move = 1108, Inv = 1109, Tray = 1110,
    LDay = 1201, LUsr = 1202, LZero = 1203, LKuu = 1204, LKai = 1205, DayStart = 1206,
    Stop = 1301, EndStn = 1302, EndScr = 1303, MLog = 1304, MStt = 1305, MEnd = 1306, MSet = 1307, MKhn = 1308,
    WithWindows = 1309, Idle = 1310, App = 1311,
    PassEnd = 1608, End = 1609, Warn = 1610,
};
}  // namespace field

enum class FieldKind {
    Check,     // a check box: any number but 0 is on, and stays as written while on
    Choice,    // a list to pick from: each entry stores its value
    Number,    // a number typed, checked against the catalogue
    Text,      // a text typed (or one of the words offered), checked against the catalogue
    DayStart,  // the day's start as H:MM, stored as minutes
    Idle,      // minutes away, empty for off (form.h)
    Warnings,  // minutes before a limit, split by commas; the blanks typed are dropped
    Shortcut,  // a check box for the Startup shortcut: the form's withWindows, not a key
};

// An entry of a list: what it shows and the value it stores (a Text field
// offers its words and stores them as they are).
struct FieldChoice {
    const char* name;
    int32_t value;
};

struct PageField {
    int id;
    const char* section;  // null for Shortcut
    const char* key;
    FieldKind kind;
    const char* label;  // a box's text; a field's name, which a refusal begins with
    std::vector<FieldChoice> choices;
    int shownForOthers = 0;  // Choice: the entry that a value not among the choices shows
    size_t mostTyped = 0;    // the most bytes the field takes as typed; 0: as many as the user types
};

struct PageTable {
    const char* title;
    std::vector<PageField> fields;
};

const PageTable& DisplayTable();  // 表示
const PageTable& LogTable();      // ログ
const PageTable& StartTable();    // 起動と終了
const PageTable& LimitsTable();   // 制限とパスワード: its keys (the password has its own fields)
// Every table, in the order of the tabs.
std::vector<const PageTable*> PageTables();

const PageField* FindField(const PageTable& table, int id);
// A field's label, or "" when the table has no such field.
const char* FieldLabel(const PageTable& table, int id);
// The names of a field's list, in order.
std::vector<std::string> ChoiceNames(const PageField& field);

// What one control shows: a box's tick, the entry of a list (-1: none), a field's text.
struct FieldEntry {
    bool on = false;
    int index = -1;
    std::string text;
};
// One entry for each field of a table, in the table's order.
using PageEntries = std::vector<FieldEntry>;

// The entry of field id among entries of table; null when either lacks it.
FieldEntry* EntryOf(PageEntries* entries, const PageTable& table, int id);
const FieldEntry* EntryOf(const PageEntries& entries, const PageTable& table, int id);

FieldEntry ShownEntry(const SettingsForm& form, const PageField& field);
PageEntries ShownEntries(const SettingsForm& form, const PageTable& table);
// Takes the entries into the form; false with the reason of the first field
// refused, and nothing of the page taken.
bool TakeEntries(SettingsForm* form, const PageTable& table, const PageEntries& entries, std::string* why);

// The preview plans with the end and the warnings as the 制限とパスワード page
// shows them (limitsShown, its entries), saved or not; the exit box is left as
// the form has it. False with the reason when the warnings cannot be written.
bool TakePreviewLimits(SettingsForm* form, const PageEntries& limitsShown, std::string* why);

// The four keys of a font.
struct FontKeys {
    const char* face;
    const char* height;
    const char* weight;
    const char* italic;
};
extern const FontKeys kStatusFont;  // the status window's
extern const FontKeys kViewerFont;  // the log viewer's
// What the page says of a font: "ＭＳ ゴシック  高さ 16  太字  斜体".
std::string FontWords(const SettingsForm& form, const FontKeys& font);
// A font chosen in Windows' font dialog; false with the reason, and nothing
// taken, when its face does not fit the bytes the program reads it into.
bool TakeChosenFont(SettingsForm* form, const FontKeys& font, const std::string& face, int32_t height, int32_t weight,
                    bool italic, std::string* why);

// The text and background colours as COLORREF values (0x00BBGGRR).
uint32_t FormColour(const SettingsForm& form, const char* key);
void SetFormColour(SettingsForm* form, const char* key, uint32_t colour);
