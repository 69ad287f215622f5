// The edit dialog of one ACTION line: the timing, the minutes, the days, the kind and its parameter with the right helper.
#include "editor/win32/setting_ui.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cstdio>
#include <map>

#include "schedule/action_line.h"
#include "schedule/schedule.h"
#include "editor/line_fields.h"
#include "editor/words.h"

namespace {

enum : int {
    kElapsed = 1501, kDayTotal = 1502, kClock = 1503, kMinutes = 1504, kMinutesLabel = 1510,
    kEvery = 1505, kWeekdays = 1506, kMonthDays = 1507, kMonthDaysText = 1508, kKind = 1509,
    kParamLabel = 1511, kParam = 1512, kBrowse = 1513, kSecondColour = 1514, kKey = 1515,
    kRepeat = 1516,
    kSunday = 1520,  // to 1526, Saturday
};

// What a typed field may hold, in bytes of CP932: a clock time or a duration.
constexpr size_t kMinutesMost = 12;

struct LineEdit {
    std::string* line = nullptr;
    ActionLine parsed;
    bool filling = false;              // the dialog puts the line's own texts in
    std::map<int, std::string> kept;   // each field's text as last taken
};

int Timing(HWND d) {
    if (IsChecked(d, kDayTotal)) return DayTotal;
    if (IsChecked(d, kClock)) return TimeOfDay;
    if (IsChecked(d, kRepeat)) return EveryMinutes;
    return PeriodElapsed;
}

int Kind(HWND d) {
    const int k = ComboIndex(d, kKind);
    return k < 0 ? 0 : k;
}

// The most bytes a field takes: the parameter's follows the kind, so that its
// list line fits whatever second it falls due at.
size_t FieldMost(HWND d, int id) {
    if (id == kParam) return ParamByteLimit(Kind(d));
    if (id == kMonthDaysText) return DaysByteLimit();
    return kMinutesMost;
}

void LimitField(HWND d, int id) {
    SendDlgItemMessageA(d, id, EM_LIMITTEXT, static_cast<WPARAM>(FieldMost(d, id)), 0);
}

// Typing stops at the field's limit in bytes, also where the control counts
// characters: what was typed past it is taken back. A text the line already
// held is never cut; one too long is refused with its reason at OK.
void KeepWithinLimit(HWND d, LineEdit* e, int id) {
    const std::string text = ItemText(d, id);
    std::string& kept = e->kept[id];
    // Only typing is stopped: a text the dialog or a helper puts in is taken as it is.
    const bool typed = !e->filling && GetFocus() == GetDlgItem(d, id);
    if (!TakeBackTyping(typed, text.size(), kept.size(), FieldMost(d, id))) {
        kept = text;
        return;
    }
    const std::string before = kept;  // the set text comes back through here
    SetItemText(d, id, before);
    SendDlgItemMessageA(d, id, EM_SETSEL, 0x7FFF, 0x7FFF);  // the caret at the end
    MessageBeep(MB_OK);
}

// Labels and helpers follow the timing and the kind.
void Arrange(HWND d) {
    const int timing = Timing(d), kind = Kind(d);
    SetItemText(d, kMinutesLabel, MinutesLabel(timing));
    LimitField(d, kParam);
    SetItemText(d, kParamLabel, ParamLabel(kind, timing));
    const ParamHelper h = HelperOf(kind, timing);
    EnableItem(d, kParam, h != ParamHelper::None);
    ShowItem(d, kBrowse, h == ParamHelper::File || h == ParamHelper::Folder || h == ParamHelper::Colours);
    SetItemText(d, kBrowse, h == ParamHelper::Colours ? "文字色..." : "参照...");
    ShowItem(d, kSecondColour, h == ParamHelper::Colours);
    ShowItem(d, kKey, h == ParamHelper::Key);
    const bool month = IsChecked(d, kMonthDays), week = IsChecked(d, kWeekdays);
    EnableItem(d, kMonthDaysText, month);
    for (int i = 0; i < 7; ++i) EnableItem(d, kSunday + i, week);
}

void Create(HWND d) {
    AddLabel(d, "いつ:", 12, 12, 60);
    AddRadio(d, kElapsed, "使用開始から", 80, 10, 120, true);
    AddRadio(d, kDayTotal, "1日の合計が", 206, 10, 110, false);
    AddRadio(d, kClock, "時刻", 322, 10, 70, false);
    AddRadio(d, kRepeat, "くり返し", 398, 10, 100, false);
    AddLabel(d, "", 80, 42, 110, 18, kMinutesLabel);
    AddEdit(d, kMinutes, 196, 40, 80);
    AddLabel(d, "日:", 12, 76, 60);
    AddRadio(d, kEvery, "毎日", 80, 74, 70, true);
    AddRadio(d, kWeekdays, "曜日", 156, 74, 70, false);
    AddRadio(d, kMonthDays, "日付", 232, 74, 70, false);
    static const char* const days[7] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int i = 0; i < 7; ++i) AddCheck(d, kSunday + i, days[i], 80 + i * 46, 100, 44);
    AddLabel(d, "日付 (例 1,15):", 80, 130, 110);
    AddEdit(d, kMonthDaysText, 196, 128, 150);
    AddLabel(d, "すること:", 12, 166, 60);
    std::vector<std::string> kinds;
    for (int k = 0; k < kKindCount; ++k) kinds.push_back(KindName(k));
    AddCombo(d, kKind, 80, 164, 200, kinds);
    AddLabel(d, "", 12, 198, 400, 18, kParamLabel);
    AddEdit(d, kParam, 12, 220, 340);
    AddButton(d, kBrowse, "参照...", 360, 219, 80);
    AddButton(d, kSecondColour, "背景色...", 446, 219, 80);
    std::vector<std::string> keys;
    for (const KeyChoice& k : KeyChoices()) {
        char item[48];
        std::snprintf(item, sizeof item, "%s (%02X)", k.name, k.code);
        keys.push_back(item);
    }
    AddCombo(d, kKey, 360, 219, 166, keys);
    LimitField(d, kMinutes);
    LimitField(d, kMonthDaysText);
    AddControl(d, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 354, 266, 84, 28);
    AddButton(d, IDCANCEL, "キャンセル", 446, 266, 84, 28);
}

void Fill(HWND d, const ActionLine& a) {
    SetChecked(d,
               a.timing == DayTotal       ? kDayTotal
               : a.timing == TimeOfDay    ? kClock
               : a.timing == EveryMinutes ? kRepeat
                                          : kElapsed,
               true);
    SetItemText(d, kMinutes, MinutesText(a.minutes));
    const DayChoice days = ParseDays(a.days);
    SetChecked(d, days.mode == DayChoice::Weekdays ? kWeekdays : days.mode == DayChoice::MonthDays ? kMonthDays : kEvery,
               true);
    for (int i = 0; i < 7; ++i) SetChecked(d, kSunday + i, (days.weekdays >> i) & 1u);
    SetItemText(d, kMonthDaysText, days.monthDays);
    SetComboIndex(d, kKind, a.kind >= 0 && a.kind < kKindCount ? a.kind : 0);
    SetItemText(d, kParam, a.param);
    // The key the line presses, chosen in the list when it is one of the list's.
    if (a.kind == KeyPress && KeyChoiceOf(a.param) >= 0) SetComboIndex(d, kKey, KeyChoiceOf(a.param));
    Arrange(d);
}

void BrowseFile(HWND d) {
    const std::string param = ItemText(d, kParam);
    const int kind = Kind(d);
    char file[MAX_PATH] = "";
    std::snprintf(file, sizeof file, "%s", FileToChoose(kind, param, sizeof file).c_str());
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = d;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFilter = kind == Sound       ? "WAV ファイル (*.wav)\0*.wav\0すべてのファイル\0*.*\0"
                      : kind == Wallpaper ? "画像 (*.bmp;*.jpg;*.png)\0*.bmp;*.jpg;*.jpeg;*.png\0すべてのファイル\0*.*\0"
                                          : "プログラム (*.exe)\0*.exe\0すべてのファイル\0*.*\0";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (GetOpenFileNameA(&ofn)) SetItemText(d, kParam, WithChosenFile(kind, param, file));
}

void BrowseFolder(HWND d) {
    BROWSEINFOA bi{};
    bi.hwndOwner = d;
    bi.lpszTitle = "画面を保存するフォルダ";
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE id = SHBrowseForFolderA(&bi);
    if (id == nullptr) return;
    char folder[MAX_PATH] = "";
    if (SHGetPathFromIDListA(id, folder)) SetItemText(d, kParam, folder);
    CoTaskMemFree(id);
}

void PickColour(HWND d, bool background) {
    const std::string param = ItemText(d, kParam);
    const ColourChoice start = ColoursToChoose(param);
    static COLORREF custom[16];
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = d;
    cc.rgbResult = background ? start.background : start.text;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&cc)) return;
    SetItemText(d, kParam, WithChosenColour(param, background, cc.rgbResult));
}

// The line as the dialog holds it; false with the reason when it cannot be written.
bool Gather(HWND d, LineEdit* e, std::string* text, std::string* why) {
    LineFields f;
    f.timing = Timing(d);
    f.minutes = ItemText(d, kMinutes);
    f.days.mode = IsChecked(d, kWeekdays) ? DayChoice::Weekdays : IsChecked(d, kMonthDays) ? DayChoice::MonthDays : DayChoice::Every;
    for (int i = 0; i < 7; ++i)
        if (IsChecked(d, kSunday + i)) f.days.weekdays |= 1u << i;
    if (f.days.mode == DayChoice::MonthDays) f.days.monthDays = ItemText(d, kMonthDaysText);
    f.kind = Kind(d);
    f.param = ItemText(d, kParam);
    return GatherLine(e->parsed, f, text, why);
}

INT_PTR CALLBACK LineProc(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            LineEdit* e = reinterpret_cast<LineEdit*>(lParam);
            SetWindowLongPtrA(d, GWLP_USERDATA, lParam);
            RECT r{0, 0, Px(540), Px(306)};  // laid out at 96 DPI, as its controls
            AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(d, GWL_STYLE)), FALSE,
                               static_cast<DWORD>(GetWindowLongA(d, GWL_EXSTYLE)));
            SetWindowPos(d, nullptr, 80, 90, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
            e->filling = true;
            Create(d);
            Fill(d, e->parsed);
            e->filling = false;
            return TRUE;
        }
        case WM_COMMAND: {
            LineEdit* e = reinterpret_cast<LineEdit*>(GetWindowLongPtrA(d, GWLP_USERDATA));
            const int id = LOWORD(wParam), code = HIWORD(wParam);
            switch (id) {
                case IDOK: {
                    std::string text, why;
                    if (!Gather(d, e, &text, &why)) {
                        SayProblem(d, why);
                        return TRUE;
                    }
                    *e->line = text;
                    EndDialog(d, IDOK);
                    return TRUE;
                }
                case IDCANCEL: EndDialog(d, IDCANCEL); return TRUE;
                case kBrowse: {
                    const ParamHelper h = HelperOf(Kind(d), Timing(d));
                    if (h == ParamHelper::File) BrowseFile(d);
                    else if (h == ParamHelper::Folder) BrowseFolder(d);
                    else if (h == ParamHelper::Colours) PickColour(d, false);
                    return TRUE;
                }
                case kSecondColour: PickColour(d, true); return TRUE;
                case kKey:
                    if (code == CBN_SELCHANGE) {
                        const int i = ComboIndex(d, kKey);
                        const std::string key = i >= 0 ? KeyParamOf(static_cast<size_t>(i)) : std::string();
                        if (!key.empty()) SetItemText(d, kParam, key);
                    }
                    return TRUE;
                case kKind:
                    if (code == CBN_SELCHANGE) Arrange(d);
                    return TRUE;
                case kParam:
                case kMinutes:
                case kMonthDaysText:
                    if (code == EN_CHANGE && e != nullptr) KeepWithinLimit(d, e, id);
                    return TRUE;
                default:
                    if (code == BN_CLICKED) Arrange(d);
                    return TRUE;
            }
        }
        case WM_CLOSE: EndDialog(d, IDCANCEL); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

bool EditActionLine(HWND owner, std::string* line) {
    LineEdit e;
    e.line = line;
    if (!ParseActionLine(*line, &e.parsed)) {
        SayProblem(owner, "この行はスケジュールに読めない形なので、新しく書き直しやす。");
        ParseActionLine(kNewLine, &e.parsed);
    }
    const std::vector<DWORD> tmpl =
        DialogTemplate(L"スケジュールの行", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 300, 180);
    return DialogBoxIndirectParamA(Ui.instance, reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()), owner, LineProc,
                                   reinterpret_cast<LPARAM>(&e)) == IDOK;
}
