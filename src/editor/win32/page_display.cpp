// The 表示 page: layout with its live sample, size, place, stacking, transparency, tray mode, fonts and colours.
#include "editor/win32/setting_ui.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "text/status_text.h"
#include "text/text.h"
#include "editor/place_check.h"
#include "editor/words.h"
#include "settings/catalogue.h"
#include "settings/display.h"
#include "settings/settings.h"

namespace {

enum : int {
    kLayout = 1101, kSample = 1102, kWidth = 1103, kHeight = 1104, kX = 1105, kY = 1106, kTop = 1107, kMove = 1108,
    kInv = 1109, kTray = 1110, kFontText = 1111, kFontButton = 1112, kViewerFontText = 1113, kViewerFontButton = 1114,
    kTextSwatch = 1115, kTextButton = 1116, kBackSwatch = 1117, kBackButton = 1118, kSampleSize = 1190,
};

// The room the sample has on the page, right of the size and place fields (pixels at 96 DPI).
constexpr int kSampleX = 340, kSampleY = 34, kSampleRoomW = 228, kSampleRoomH = 136;
HFONT sampleFont;

const KeyCheck kChecks[] = {
    {kTop, "wTop", "いつも手前に表示する", 12, 176, 250},
    {kMove, "wMov", "左の 3 分の 1 をドラッグして動かす (位置は終了時に保存)", 12, 200, 440},
};

const std::vector<std::string> kLayouts = {
    "0: 5 行 (日付と時刻つき)", "1: 3 行",           "2: 短い形 5 行 (日付つき)", "3: 短い形 3 行",
    "4: 1 行 (日付と時刻つき)", "5: 1 行",           "6: 短い形 1 行 (日付つき)", "7: 短い形 1 行",
    "8: 文字を出さない",
};

int ShownLayout(HWND page) {
    const int layout = ComboIndex(page, kLayout);
    return layout >= 0 ? layout : FormInt(Ui.form, "wDsp");
}

// The sample is the status window as it will start: the size typed, grown to
// hold the layout's text in the sample's font, at this screen's scale; what
// the page has no room for is cut, and the label says so.
void SizeSample(HWND page) {
    int w = Px(std::max(1, TextToInt(ItemText(page, kWidth).c_str())));
    int h = Px(std::max(1, TextToInt(ItemText(page, kHeight).c_str())));
    OsFontCell cell{};
    if (sampleFont != nullptr && OsGetFontCell(reinterpret_cast<FontHandle>(sampleFont), &cell)) {
        const StatusExtent need = StatusTextExtent(ShownLayout(page), cell.charWidth, cell.lineHeight);
        if (need.width > 0) {
            w = NeededWindowSide(w, need.width);
            h = NeededWindowSide(h, need.height);
        }
    }
    const int shownW = std::min(w, Px(kSampleRoomW)), shownH = std::min(h, Px(kSampleRoomH));
    // The border lies outside: the inside is the window's own client area.
    SetWindowPos(GetDlgItem(page, kSample), nullptr, 0, 0, shownW + 2, shownH + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    char label[96];
    std::snprintf(label, sizeof label, "見本 (%d × %d%s):", MulDiv(w, 96, Ui.dpi), MulDiv(h, 96, Ui.dpi),
                  shownW < w || shownH < h ? "、一部" : "");
    SetItemText(page, kSampleSize, label);
}

void ShowSample(HWND page) {
    SYSTEMTIME now;
    OsGetLocalTime(&now);
    SetItemText(page, kSample, StatusSample(ShownLayout(page), now));
    SizeSample(page);
}

std::string FontWords(const char* face, const char* height, const char* weight, const char* italic) {
    char text[160];
    const int h = FormInt(Ui.form, height);
    std::snprintf(text, sizeof text, "%s  高さ %d  %s%s", FormValue(Ui.form, face).c_str(), h < 0 ? -h : h,
                  FormInt(Ui.form, weight) >= 600 ? "太字" : "標準", FormInt(Ui.form, italic) != 0 ? "  斜体" : "");
    return text;
}

void ShowFonts(HWND page) {
    HFONT font = FormFont("fNam", "fHit", "fWit", "fItl");
    SendDlgItemMessageA(page, kSample, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (sampleFont != nullptr) DeleteObject(sampleFont);
    sampleFont = font;
    SetItemText(page, kFontText, FontWords("fNam", "fHit", "fWit", "fItl"));
    SetItemText(page, kViewerFontText, FontWords("LfNam", "LfHit", "LfWit", "LfItl"));
    SizeSample(page);
}

void PickFont(HWND page, const char* face, const char* height, const char* weight, const char* italic) {
    LOGFONTA lf{};
    lf.lfHeight = FormInt(Ui.form, height);
    lf.lfWeight = FormInt(Ui.form, weight);
    lf.lfItalic = static_cast<BYTE>(FormInt(Ui.form, italic) & 0xFF);
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", FormValue(Ui.form, face).c_str());
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = Ui.main;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_NOVERTFONTS;
    if (!ChooseFontA(&cf)) return;
    // The face must fit the 32 bytes the program reads it into.
    if (std::strlen(lf.lfFaceName) >= kFaceCap) {
        SayProblem(Ui.main, "そのフォントの名前は長すぎて使えませんぜ。");
        return;
    }
    SetFormValue(&Ui.form, face, lf.lfFaceName);
    SetFormInt(&Ui.form, height, lf.lfHeight);
    SetFormInt(&Ui.form, weight, lf.lfWeight);
    SetFormInt(&Ui.form, italic, lf.lfItalic != 0 ? 1 : 0);
    ShowFonts(page);
}

void PickColour(HWND page, const char* key, int swatch) {
    static COLORREF custom[16];
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = Ui.main;
    cc.rgbResult = static_cast<COLORREF>(FormInt(Ui.form, key)) & 0xFFFFFF;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&cc)) return;
    SetFormInt(&Ui.form, key, static_cast<int>(cc.rgbResult & 0xFFFFFF));
    InvalidateRect(GetDlgItem(page, swatch), nullptr, TRUE);
    InvalidateRect(GetDlgItem(page, kSample), nullptr, TRUE);
}

void Create(HWND page) {
    AddLabel(page, "表示の形:", 12, 12, 90);
    AddCombo(page, kLayout, 110, 10, 220, kLayouts);
    AddLabel(page, "見本:", kSampleX, 12, kSampleRoomW, 18, kSampleSize);
    // No wrapping: the window, grown to its text, never wraps a line either; a cut sample shows its part.
    AddControl(page, "STATIC", "", SS_LEFTNOWORDWRAP | WS_BORDER, kSample, kSampleX, kSampleY, kSampleRoomW, kSampleRoomH);
    AddLabel(page, "幅:", 12, 44, 90);
    AddEdit(page, kWidth, 110, 42, 60, 22, ES_NUMBER);
    AddLabel(page, "高さ:", 190, 44, 50);
    AddEdit(page, kHeight, 240, 42, 60, 22, ES_NUMBER);
    AddLabel(page, "横の位置:", 12, 76, 90);
    AddCombo(page, kX, 110, 74, 100, {"左", "中", "右"}, true);
    AddLabel(page, "縦の位置:", 12, 108, 90);
    AddCombo(page, kY, 110, 106, 100, {"上", "中", "下"}, true);
    AddLabel(page, "(左・中・右 / 上・中・下 か、ピクセルの数)", 110, 134, 224, 34);
    AddKeyChecks(page, kChecks, std::size(kChecks));
    AddLabel(page, "透明:", 12, 228, 90);
    AddCombo(page, kInv, 110, 226, 260, {"不透明", "半透明", "半透明で背景色を抜く"});
    AddLabel(page, "出し方:", 12, 260, 90);
    AddCombo(page, kTray, 110, 258, 330,
             {"ウィンドウ", "タスクトレイのアイコン", "ウィンドウ (メニューでトレイに切り替え)",
              "タスクトレイ (メニューでウィンドウに切り替え)"});
    AddLabel(page, "表示のフォント:", 12, 296, 100);
    AddLabel(page, "", 120, 296, 300, 18, kFontText);
    AddButton(page, kFontButton, "フォント...", 440, 292, 100);
    AddLabel(page, "ログのフォント:", 12, 328, 100);
    AddLabel(page, "", 120, 328, 300, 18, kViewerFontText);
    AddButton(page, kViewerFontButton, "フォント...", 440, 324, 100);
    AddLabel(page, "文字色:", 12, 362, 60);
    AddControl(page, "STATIC", "", SS_LEFT | WS_BORDER, kTextSwatch, 80, 360, 40, 22);
    AddButton(page, kTextButton, "色...", 130, 359, 70);
    AddLabel(page, "背景色:", 230, 362, 60);
    AddControl(page, "STATIC", "", SS_LEFT | WS_BORDER, kBackSwatch, 300, 360, 40, 22);
    AddButton(page, kBackButton, "色...", 350, 359, 70);
}

void Load(HWND page) {
    SetComboIndex(page, kLayout, FormChoice(Ui.form, "wDsp", 9, 8));
    SetItemText(page, kWidth, FormValue(Ui.form, "wW"));
    SetItemText(page, kHeight, FormValue(Ui.form, "wH"));
    SetItemText(page, kX, FormValue(Ui.form, "wX"));
    SetItemText(page, kY, FormValue(Ui.form, "wY"));
    LoadKeyChecks(page, kChecks, std::size(kChecks));
    SetComboIndex(page, kInv, FormChoice(Ui.form, "wInv", 3, 2));     // 2 and above: see-through
    SetComboIndex(page, kTray, FormChoice(Ui.form, "wTsk", 4, 1));    // any other mode starts as 1
    ShowSample(page);
    ShowFonts(page);
    InvalidateRect(GetDlgItem(page, kTextSwatch), nullptr, TRUE);
    InvalidateRect(GetDlgItem(page, kBackSwatch), nullptr, TRUE);
}

// A value typed into a field, checked against its key before it is taken; the
// reason names the field as the page does.
bool Take(const char* key, const char* label, const std::string& value, std::string* why) {
    const SettingKey* entry = FindSettingKey(key);
    if (entry == nullptr) return false;
    if (!CheckSettingValue(*entry, value, why)) {
        *why = std::string(label) + "「" + value + "」: " + *why;
        return false;
    }
    if (value != FormValue(Ui.form, key)) SetFormValue(&Ui.form, key, value);
    return true;
}

bool Store(HWND page, std::string* why) {
    SetFormChoice(&Ui.form, "wDsp", ComboIndex(page, kLayout), 9, 8);
    if (!Take("wW", "幅", ItemText(page, kWidth), why) || !Take("wH", "高さ", ItemText(page, kHeight), why)) return false;
    if (!Take("wX", "横の位置", ItemText(page, kX), why) || !Take("wY", "縦の位置", ItemText(page, kY), why)) return false;
    // A place no screen shows is kept (the screen may come back), but said.
    const std::string warning = OffScreenWarning(FormValue(Ui.form, "wX"), FormValue(Ui.form, "wY"),
                                                 Px(FormInt(Ui.form, "wW")), Px(FormInt(Ui.form, "wH")));
    if (!warning.empty()) SayInfo(Ui.main, warning);
    StoreKeyChecks(page, kChecks, std::size(kChecks));
    SetFormChoice(&Ui.form, "wInv", ComboIndex(page, kInv), 3, 2);
    SetFormChoice(&Ui.form, "wTsk", ComboIndex(page, kTray), 4, 1);
    return true;
}

void Command(HWND page, int id, int code) {
    switch (id) {
        case kLayout:
            if (code == CBN_SELCHANGE) ShowSample(page);
            break;
        case kWidth:
        case kHeight:
            if (code == EN_CHANGE) SizeSample(page);
            break;
        case kFontButton: PickFont(page, "fNam", "fHit", "fWit", "fItl"); break;
        case kViewerFontButton: PickFont(page, "LfNam", "LfHit", "LfWit", "LfItl"); break;
        case kTextButton: PickColour(page, "cTxt", kTextSwatch); break;
        case kBackButton: PickColour(page, "cBgd", kBackSwatch); break;
        default: break;
    }
}

}  // namespace

const SettingPage& DisplayPage() {
    static const SettingPage page{"表示", Create, Load, Store, Command, nullptr};
    return page;
}
