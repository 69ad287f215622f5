// The ログ page (the log's line options with a sample, the day's start) and the 起動と終了 page (END at start-up, pauses, time away, menu entries, starting with Windows, time per program).
#include <iterator>

#include "editor/win32/setting_ui.h"
#include "editor/words.h"

namespace {

enum : int {
    kLDay = 1201, kLUsr = 1202, kLZero = 1203, kLKuu = 1204, kLKai = 1205, kDayStart = 1206, kSample = 1207,
};
enum : int {
    kStop = 1301, kEndStn = 1302, kEndScr = 1303, kMLog = 1304, kMStt = 1305, kMEnd = 1306, kMSet = 1307, kMKhn = 1308,
    kWithWindows = 1309, kIdle = 1310, kApp = 1311,
};

const KeyCheck kLogChecks[] = {
    {kLDay, "LDay", "各行に日付を書く (日付の見出しをやめる)", 12, 12, 440},
    {kLUsr, "LUsr", "ユーザー名を書く", 12, 36, 440},
    {kLZero, "LZero", "ふつうの自動の起動と終了にも種類を書く", 12, 60, 440},
    {kLKuu, "LKuu", "新しい日の前に空行を入れる", 12, 84, 440},
    {kLKai, "LKai", "1日のまとめを別の行に書く", 12, 108, 440},
};
const KeyCheck kStartChecks[] = {
    {kEndStn, "EndStn", "スタンバイ・休止の間は使用期間を区切る", 12, 46, 500},
    {kEndScr, "EndScr", "スクリーンセーバーの間は使用期間を区切る", 12, 70, 500},
    {kMLog, "mLog", "クリックでログを開き、「ログ/平均」を残す", 24, 126, 500},
    {kMStt, "mStt", "「現在状況」を残す", 24, 150, 500},
    {kMEnd, "mEnd", "「終了」を残す", 24, 174, 500},
    {kMSet, "mSet", "「設定」を残す", 24, 198, 500},
    {kMKhn, "mKhn", "「ヘルプ」「バージョン」「インストールフォルダ」「最新版チェック」を残す", 24, 222, 530},
    {kApp, "App", "前面のプログラムごとの使用時間を app.txt に書く", 12, 370, 500},
};

void ShowLogSample(HWND page) {
    LogChoices c;
    c.dateOnLine = IsChecked(page, kLDay);
    c.userName = IsChecked(page, kLUsr);
    c.kindsAlways = IsChecked(page, kLZero);
    c.blankBeforeDay = IsChecked(page, kLKuu);
    c.summaryOwnLine = IsChecked(page, kLKai);
    char user[257] = "";
    DWORD size = sizeof user;
    if (!GetUserNameA(user, &size)) user[0] = '\0';
    SetItemText(page, kSample, LogSample(c, user));
}

void CreateLog(HWND page) {
    AddKeyChecks(page, kLogChecks, std::size(kLogChecks));
    AddLabel(page, "統計の1日の始まり (時:分):", 12, 138, 180);
    AddEdit(page, kDayStart, 200, 136, 70);
    AddLabel(page, "この設定で log.txt はこう書かれます:", 12, 172, 400);
    AddControl(page, "EDIT", "", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL, kSample, 12, 194,
               550, 180);
}

void LoadLog(HWND page) {
    LoadKeyChecks(page, kLogChecks, std::size(kLogChecks));
    SetItemText(page, kDayStart, MinutesText(FormInt(Ui.form, "DatTim")));
    // Shown in the font the log viewer uses, so the columns stand as they will there.
    static HFONT sampleFont;
    HFONT font = FormFont("LfNam", "LfHit", "LfWit", "LfItl");
    SendDlgItemMessageA(page, kSample, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (sampleFont != nullptr) DeleteObject(sampleFont);
    sampleFont = font;
    ShowLogSample(page);
}

bool StoreLog(HWND page, std::string* why) {
    const int minutes = ParseMinutesText(ItemText(page, kDayStart));
    if (minutes < 0 || minutes > 1439) {
        *why = "統計の1日の始まりは 0:00 から 23:59 の時刻で書いてくだせぇ。";
        return false;
    }
    StoreKeyChecks(page, kLogChecks, std::size(kLogChecks));
    SetFormInt(&Ui.form, "DatTim", minutes);
    return true;
}

void CommandLog(HWND page, int id, int code) {
    if (id >= kLDay && id <= kLKai && code == BN_CLICKED) ShowLogSample(page);
}

void CreateStart(HWND page) {
    AddLabel(page, "起動中に END キーを押したら:", 12, 12, 200);
    AddCombo(page, kStop, 220, 10, 330, {"何もしない", "起動をやめる", "起動をやめて、ログに書いて知らせる"});
    AddKeyChecks(page, kStartChecks, std::size(kStartChecks));
    AddLabel(page, "メニュー:", 12, 104, 200);
    AddCheck(page, kWithWindows, "Windows と一緒に起動する", 12, 262, 500);
    AddLabel(page, "(スタートアップに -s つきのショートカットを置きます)", 30, 286, 500);
    AddLabel(page, "キーボードとマウスに触れないまま", 12, 320, 205);
    AddEdit(page, kIdle, 220, 317, 40);
    AddLabel(page, "分で離席とし、使用期間を区切る", 266, 320, 290);
    AddLabel(page, "(1〜240、空で区切らない。離席の分は使用時間に数えません)", 30, 344, 500);
}

void LoadStart(HWND page) {
    SetComboIndex(page, kStop, FormChoice(Ui.form, "Stop", 3, 2));
    LoadKeyChecks(page, kStartChecks, std::size(kStartChecks));
    SetChecked(page, kWithWindows, StartupShortcutExists());
    SetItemText(page, kIdle, IdleFieldText(Ui.form));
}

bool StoreStart(HWND page, std::string* why) {
    if (!StoreIdleField(&Ui.form, ItemText(page, kIdle), why)) return false;
    SetFormChoice(&Ui.form, "Stop", ComboIndex(page, kStop), 3, 2);
    StoreKeyChecks(page, kStartChecks, std::size(kStartChecks));
    return true;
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
