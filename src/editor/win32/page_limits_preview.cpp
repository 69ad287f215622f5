// The 制限とパスワード page (the restriction lines in words, what a limit does at its end and its warnings, the release password and the exit under it) and the プレビュー page (what the schedule would do).
#include <cstring>

#include "schedule/action_line.h"
#include "actions/preview.h"
#include "schedule/schedule.h"
#include "editor/win32/setting_ui.h"
#include "restriction/password.h"
#include "editor/reading.h"
#include "editor/typed.h"
#include "editor/limits.h"
#include "editor/words.h"
#include "settings/settings.h"

namespace {

// The controls without a key of their own; the others are the page's table's (editor/pages.h).
enum : int {
    kLimits = 1601, kAddLimit = 1602, kPassState = 1603, kPass = 1604, kPassAgain = 1605, kNoPass = 1606,
    kHashClear = 1607,
};
bool passEndTouched = false;  // the user clicked the exit box since the page was filled
enum : int { kStart = 1701, kFirst = 1703, kUsed = 1704, kShow = 1705, kResult = 1706 };

void ShowLimits(HWND page) {
    std::vector<std::string> rows;
    for (const std::string& line : Ui.form.actions) {
        ActionLine a;
        if (!ParseActionLine(line, &a) || a.kind != Restriction) continue;
        const LineWords w = DescribeLine(line);
        rows.push_back(w.when + "  (" + w.days + ")");
    }
    if (rows.empty()) rows.push_back("(制限はありません)");
    SetListLines(page, kLimits, rows);
}

void ShowPassState(HWND page) {
    const std::string& stored = FormValue(Ui.form, key::Pass);
    SetItemText(page, kPassState, DescribePass(stored));
    EnableItem(page, kHashClear, FormOfPass(stored.c_str()) == PassForm::Clear);
}

void CreateLimits(HWND page) {
    const PageTable& t = LimitsTable();
    AddLabel(page, "使用の制限 (スケジュールの「使用制限」の行):", 12, 10, 440);
    AddList(page, kLimits, 12, 32, 440, 84);
    AddButton(page, kAddLimit, "制限を追加...", 464, 32, 96);
    AddLabel(page, FieldCaption(t, field::End).c_str(), 12, 126, 150);
    AddFieldList(page, t, field::End, 170, 122, 160);
    AddLabel(page, FieldCaption(t, field::Warn).c_str(), 12, 156, 150);
    AddFieldEdit(page, t, field::Warn, 170, 152, 160);
    AddLabel(page, "例: 10,5,1  (空なら警告なし)", 340, 156, 220);
    AddLabel(page, "制限を解除するパスワード:", 12, 188, 440);
    AddLabel(page, "", 24, 208, 530, 34, kPassState);
    AddLabel(page, "新しいパスワード:", 24, 248, 140);
    AddEdit(page, kPass, 170, 246, 220, 22, ES_PASSWORD);
    AddLabel(page, "もう一度:", 24, 276, 140);
    AddEdit(page, kPassAgain, 170, 274, 220, 22, ES_PASSWORD);
    SendDlgItemMessageA(page, kPass, EM_LIMITTEXT, kTypedPasswordMost + 1, 0);
    SendDlgItemMessageA(page, kPassAgain, EM_LIMITTEXT, kTypedPasswordMost + 1, 0);
    AddCheck(page, kNoPass, "パスワードなし (制限は解除できなくなります)", 24, 302, 400);
    AddFieldCheck(page, t, field::PassEnd, 24, 326, 400);
    AddButton(page, kHashClear, "今の平文をハッシュに置き換える", 24, 354, 250);
    AddLabel(page, "パスワードはハッシュだけを保存し、平文では残しません。", 290, 352, 270, 34);
}

void LoadLimits(HWND page) {
    ShowLimits(page);
    ShowPassState(page);
    WipeField(page, kPass);
    WipeField(page, kPassAgain);
    SetChecked(page, kNoPass, false);
    LoadTable(page, LimitsTable());
    Ui.limitsShown = ShownEntries(Ui.form, LimitsTable());
    passEndTouched = false;
}

// While no password is stored and the user has not decided on the box, a
// password being typed ticks the exit box, and clearing the field unticks it.
void FollowFirstPass(HWND page) {
    if (passEndTouched || FormOfPass(FormValue(Ui.form, key::Pass).c_str()) != PassForm::Empty) return;
    const bool typed = GetWindowTextLengthA(GetDlgItem(page, kPass)) > 0;
    SetChecked(page, field::PassEnd,
               FirstPassTicksPassEnd(Ui.form, typed, passEndTouched) || FormInt(Ui.form, key::PassEnd) != 0);
}

// The typed password, taken into the form as its hash, and wiped from the fields.
bool StoreLimits(HWND page, std::string* why) {
    if (!StoreTable(page, LimitsTable(), why)) return false;
    const bool none = IsChecked(page, kNoPass);
    char first[kTypedPasswordMost + 2] = "", second[kTypedPasswordMost + 2] = "";
    const int a = GetDlgItemTextA(page, kPass, first, sizeof first);
    const int b = GetDlgItemTextA(page, kPassAgain, second, sizeof second);
    bool ok = true;
    if (none || a > 0 || b > 0) {
        std::string pass;
        // A field filled to its limit may hold more than was read: refused as too long.
        const size_t la = static_cast<size_t>(a > 0 ? a : 0), lb = static_cast<size_t>(b > 0 ? b : 0);
        ok = MakePassValue(first, la, second, lb, none, &pass, why);
        if (ok) {
            SetFormValue(&Ui.form, key::Pass, pass);
            WipeField(page, kPass);
            WipeField(page, kPassAgain);
            SetChecked(page, kNoPass, false);
        }
        WipeSecret(pass.data(), pass.size());
    }
    WipeSecret(first, sizeof first);
    WipeSecret(second, sizeof second);
    return ok;
}

void HashClear(HWND page) {
    std::string stored = FormValue(Ui.form, key::Pass);
    if (FormOfPass(stored.c_str()) != PassForm::Clear) return;
    std::string pass, why;
    if (!MakePassValue(stored.data(), stored.size(), stored.data(), stored.size(), false, &pass, &why)) {
        SayProblem(Ui.main, why);
    } else {
        SetFormValue(&Ui.form, key::Pass, pass);
        ShowPassState(page);
        SayInfo(Ui.main, "同じパスワードのまま、ハッシュに置き換えやした。OK か適用で保存します。");
    }
    WipeSecret(stored.data(), stored.size());
}

void CommandLimits(HWND page, int id, int code) {
    if ((id == field::End && code == CBN_SELCHANGE) || (id == field::Warn && code == EN_CHANGE)) {
        // What the preview plans with: the page as it shows now.
        Ui.limitsShown = ReadFields(page, LimitsTable());
    } else if (id == field::PassEnd && code == BN_CLICKED) {
        passEndTouched = true;
    } else if (id == kPass && code == EN_CHANGE) {
        FollowFirstPass(page);
    } else if (id == kAddLimit) {
        std::string line = kNewRestriction;
        if (EditActionLine(Ui.main, &line)) {
            Ui.form.actions.push_back(line);
            ShowLimits(page);
        }
    } else if (id == kHashClear) {
        HashClear(page);
    }
}

void CreatePreview(HWND page) {
    AddLabel(page, "この使用期間で試す:  始まり (時:分)", 12, 12, 230);
    AddEdit(page, kStart, 250, 10, 70);
    AddLabel(page, "それまでの今日の使用 (時:分)", 12, 42, 230);
    AddEdit(page, kUsed, 250, 40, 70);
    AddCheck(page, kFirst, "その日の最初の起動", 340, 10, 200);
    AddButton(page, kShow, "表示(&P)", 340, 38, 100);
    AddLabel(page, "これから 7 日のうちに動く行 (Vellumar と同じ決まりで計算):", 12, 74, 500);
    AddList(page, kResult, 12, 96, 550, 280);
}

void LoadPreview(HWND page) {
    if (ItemText(page, kStart).empty()) {
        SetItemText(page, kStart, "9:00");
        SetItemText(page, kUsed, "0:00");
        SetChecked(page, kFirst, true);
    }
}

bool StorePreview(HWND, std::string*) {
    return true;
}

void ShowPreview(HWND page) {
    // Read as typed: full-width digits and colons, blanks, leading zeros.
    int32_t start = 0, used = 0;
    std::string why;
    if (!ReadClockTime(ItemText(page, kStart), &start, &why)) {
        SayProblem(Ui.main, why);
        return;
    }
    if (!ReadDuration(ItemText(page, kUsed), DurationField::DayTotal, &used, &why) || used > 1440) {
        SayProblem(Ui.main, "始まりは 0:00 から 23:59 の時刻、使用は時:分で書いてくだせぇ。");
        return;
    }
    // The end and the warnings as the 制限とパスワード page shows them now; the
    // exit box stays as the form has it, so that a password being typed still ticks it.
    if (!TakePreviewLimits(&Ui.form, Ui.limitsShown, &why)) {
        SayProblem(Ui.main, why);
        return;
    }
    SYSTEMTIME when;
    OsGetLocalTime(&when);
    when.wHour = static_cast<uint16_t>(start / 60);
    when.wMinute = static_cast<uint16_t>(start % 60);
    when.wSecond = 0;
    when.wMilliseconds = 0;
    // The section as the program reads it: each line ended by a zero byte, one more at the end.
    std::string section;
    for (const std::string& line : LinesAsShown(Ui.form.actions)) section.append(line).push_back('\0');
    section.push_back('\0');
    // The program reads both as it plans each period: the same functions on the form's values.
    const std::vector<PreviewItem> items =
        PreviewSchedule(section.data(), section.size() - 1, when, IsChecked(page, kFirst), used * 60, 7,
                        WarningMinutes(FormValue(Ui.form, key::RWarn)), FormInt(Ui.form, key::REnd));
    std::vector<std::string> lines = PreviewLines(items);
    if (lines.empty()) lines.push_back("(7 日のうちに動く行はありません)");
    SetListLines(page, kResult, lines);
}

void CommandPreview(HWND page, int id, int) {
    if (id == kShow) ShowPreview(page);
}

}  // namespace

const SettingPage& LimitsPage() {
    static const SettingPage page{"制限とパスワード", CreateLimits, LoadLimits, StoreLimits, CommandLimits, ShowLimits};
    return page;
}

const SettingPage& PreviewPage() {
    static const SettingPage page{"プレビュー", CreatePreview, LoadPreview, StorePreview, CommandPreview, nullptr};
    return page;
}
