// The settings program's win32 front end: its state record, the pages and the control helpers they share.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win.h"
#include "core/notice.h"  // kNoticeCaption: the caption every message of the program carries
#include "editor/form.h"
#include "editor/pages.h"

// The program's one state record.
struct SettingUi {
    HINSTANCE instance = nullptr;
    HWND main = nullptr;
    HWND tabs = nullptr;
    HFONT font = nullptr;
    int dpi = 96;                // the main window's dots per inch: every size in code is scaled to it
    SettingsForm form;
    std::string folder;          // the program folder, ending in a backslash
    PageEntries limitsShown;     // what the 制限とパスワード page's fields show now, for the preview
    FormLoad loadState = FormLoad::Missing;  // what the load at the start found
    std::string loadWhy;
};
extern SettingUi Ui;

inline constexpr const char* kSettingCaption = "Vellumar の設定";
inline constexpr const wchar_t* kGateTitle = L"Vellumar の設定 - パスワード";

// Asks for the release password the loaded form holds, three chances; true
// when it was given, false when the user gave up or ran out of chances.
bool AskSettingPassword();

// One page of the tabs: its controls made once, filled from the form, and
// read back into it (false with the reason when a value cannot be taken).
struct SettingPage {
    const char* title;
    void (*create)(HWND page);
    void (*load)(HWND page);
    bool (*store)(HWND page, std::string* why);
    void (*command)(HWND page, int id, int code);
    void (*shown)(HWND page);  // when the page comes to the front; may be null
};
const SettingPage& DisplayPage();
const SettingPage& LogPage();
const SettingPage& StartPage();
const SettingPage& SchedulePage();
const SettingPage& LimitsPage();
const SettingPage& PreviewPage();

// The edit dialog of one ACTION line: true with *line when the user pressed OK
// on a line that can be written.
bool EditActionLine(HWND owner, std::string* line);
// The line a new entry starts from on the schedule page and on the restriction page.
inline constexpr const char* kNewLine = "0\t60\t\t0\t";
inline constexpr const char* kNewRestriction = "1\t120\t\t10\t";

// The shortcut in the user's Startup folder that starts vellumar.exe with -s.
bool StartupShortcutExists();
bool SetStartupShortcut(bool present, std::string* why);

// ---- controls ---------------------------------------------------------------
// Pixels at 96 dots per inch, as the pages are laid out, at the window's dots per inch.
int Px(int pixels);
// Every control and the window itself grow by the ratio of the new dots per
// inch to the old (WM_DPICHANGED), the window into the rectangle suggested.
void RescaleForDpi(HWND main, int dpi, const RECT& suggested);
HWND AddControl(HWND parent, const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h);
HWND AddLabel(HWND parent, const char* text, int x, int y, int w, int h = 18, int id = -1);
HWND AddEdit(HWND parent, int id, int x, int y, int w, int h = 22, DWORD extra = 0);
HWND AddCheck(HWND parent, int id, const char* text, int x, int y, int w);
HWND AddRadio(HWND parent, int id, const char* text, int x, int y, int w, bool first);
HWND AddButton(HWND parent, int id, const char* text, int x, int y, int w, int h = 24);
HWND AddCombo(HWND parent, int id, int x, int y, int w, const std::vector<std::string>& items, bool editable = false);
HWND AddList(HWND parent, int id, int x, int y, int w, int h, DWORD extra = 0);

std::string ItemText(HWND parent, int id);
void SetItemText(HWND parent, int id, const std::string& text);
bool IsChecked(HWND parent, int id);
void SetChecked(HWND parent, int id, bool on);
int ComboIndex(HWND parent, int id);
void SetComboIndex(HWND parent, int id, int index);
void ShowItem(HWND parent, int id, bool shown);
void EnableItem(HWND parent, int id, bool enabled);
void SetListLines(HWND parent, int id, const std::vector<std::string>& lines);
// Columns of a list box with LBS_USETABSTOPS at these pixel offsets.
void SetListColumns(HWND list, const std::vector<int>& pixels);
// A font made from the form's keys of it, at the window's scale.
HFONT FormFont(const FontKeys& font);
// Clears a password field and wipes what it held from our side.
void WipeField(HWND parent, int id);

void SayProblem(HWND owner, const std::string& text);
void SayInfo(HWND owner, const std::string& text);

// An in-memory dialog template without controls: the controls are made in code.
std::vector<DWORD> DialogTemplate(const wchar_t* title, DWORD style, short cx, short cy);

// The controls of a page's table: made with the table's texts, filled from
// the form, and read back into it, each by its field's kind.
HWND AddFieldCheck(HWND page, const PageTable& table, int id, int x, int y, int w);
// A Choice as a list to pick from; a Text with words as a field that offers them.
HWND AddFieldList(HWND page, const PageTable& table, int id, int x, int y, int w);
HWND AddFieldEdit(HWND page, const PageTable& table, int id, int x, int y, int w, int h = 22, DWORD extra = 0);
// The label before a field: its name and a colon.
std::string FieldCaption(const PageTable& table, int id);
void ShowFields(HWND page, const PageTable& table, const PageEntries& entries);
PageEntries ReadFields(HWND page, const PageTable& table);
void LoadTable(HWND page, const PageTable& table);
bool StoreTable(HWND page, const PageTable& table, std::string* why);

// The 表示 page's swatches and sample paint in the colours they stand for:
// the brush for a control of that page (WM_CTLCOLORSTATIC), else null.
HBRUSH DisplayPageColours(HWND control, HDC dc);
