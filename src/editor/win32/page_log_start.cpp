// The ログ page (the log's line options with a sample, the day's start) and the 起動と終了 page (END at start-up, pauses, time away, menu entries, starting with Windows, time per program).
#include "editor/win32/setting_ui.h"
#include "editor/words.h"

namespace {

// The controls without a key of their own; the others are the pages' tables' (editor/pages.h).
enum : int { kSample = 1207 };

void ShowLogSample(HWND page) {
    LogChoices c;
    c.dateOnLine = IsChecked(page, field::LDay);
    c.userName = IsChecked(page, field::LUsr);
    c.kindsAlways = IsChecked(page, field::LZero);
    c.blankBeforeDay = IsChecked(page, field::LKuu);
    c.summaryOwnLine = IsChecked(page, field::LKai);
    char user[257] = "";
    DWORD size = sizeof user;
    if (!GetUserNameA(user, &size)) user[0] = '\0';
    SetItemText(page, kSample, LogSample(c, user));
}

void CreateLog(HWND page) {
    const PageTable& t = LogTable();
    AddFieldCheck(page, t, field::LDay, 12, 12, 440);
    AddFieldCheck(page, t, field::LUsr, 12, 36, 440);
    AddFieldCheck(page, t, field::LZero, 12, 60, 440);
    AddFieldCheck(page, t, field::LKuu, 12, 84, 440);
    AddFieldCheck(page, t, field::LKai, 12, 108, 440);
    AddLabel(page, FieldCaption(t, field::DayStart).c_str(), 12, 138, 180);
    AddFieldEdit(page, t, field::DayStart, 200, 136, 70);
    AddLabel(page, "この設定で log.txt はこう書かれます:", 12, 172, 400);
    AddControl(page, "EDIT", "", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL, kSample, 12, 194,
               550, 180);
}

void LoadLog(HWND page) {
    LoadTable(page, LogTable());
    // Shown in the font the log viewer uses, so the columns stand as they will there.
    static HFONT sampleFont;
    HFONT font = FormFont(kViewerFont);
    SendDlgItemMessageA(page, kSample, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (sampleFont != nullptr) DeleteObject(sampleFont);
    sampleFont = font;
    ShowLogSample(page);
}

bool StoreLog(HWND page, std::string* why) {
    return StoreTable(page, LogTable(), why);
}

void CommandLog(HWND page, int id, int code) {
    if (id >= field::LDay && id <= field::LKai && code == BN_CLICKED) ShowLogSample(page);
}

void CreateStart(HWND page) {
    const PageTable& t = StartTable();
    AddLabel(page, FieldCaption(t, field::Stop).c_str(), 12, 12, 200);
    AddFieldList(page, t, field::Stop, 220, 10, 330);
    AddFieldCheck(page, t, field::EndStn, 12, 46, 500);
    AddFieldCheck(page, t, field::EndScr, 12, 70, 500);
    AddFieldCheck(page, t, field::MLog, 24, 126, 500);
    AddFieldCheck(page, t, field::MStt, 24, 150, 500);
    AddFieldCheck(page, t, field::MEnd, 24, 174, 500);
    AddFieldCheck(page, t, field::MSet, 24, 198, 500);
    AddFieldCheck(page, t, field::MKhn, 24, 222, 530);
    AddFieldCheck(page, t, field::App, 12, 370, 500);
    AddLabel(page, "メニュー:", 12, 104, 200);
    AddFieldCheck(page, t, field::WithWindows, 12, 262, 500);
    AddLabel(page, "(スタートアップに -s つきのショートカットを置きます)", 30, 286, 500);
    AddLabel(page, FieldLabel(t, field::Idle), 12, 320, 205);
    AddFieldEdit(page, t, field::Idle, 220, 317, 40);
    AddLabel(page, "分で離席とし、使用期間を区切る", 266, 320, 290);
    AddLabel(page, "(1〜240、空で区切らない。離席の分は使用時間に数えません)", 30, 344, 500);
}

void LoadStart(HWND page) {
    LoadTable(page, StartTable());  // the shortcut's box as the form found it (setting_main.cpp)
}

bool StoreStart(HWND page, std::string* why) {
    return StoreTable(page, StartTable(), why);
}

}  // namespace

const SettingPage& LogPage() {
    static const SettingPage page{"ログ", CreateLog, LoadLog, StoreLog, CommandLog, nullptr};
    return page;
}

const SettingPage& StartPage() {
    static const SettingPage page{"起動と終了", CreateStart, LoadStart, StoreStart, nullptr, nullptr};
    return page;
}
