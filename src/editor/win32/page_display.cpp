// The 表示 page: layout with its live sample, size, place, stacking, transparency, tray mode, fonts and colours.
#include "editor/win32/setting_ui.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>

#include "text/status_text.h"
#include "text/text.h"
#include "editor/place_check.h"
#include "editor/words.h"
#include "settings/display.h"
#include "settings/settings.h"

namespace {

// The controls without a key of their own; the others are the page's table's (editor/pages.h).
enum : int {
    kSample = 1102, kFontText = 1111, kFontButton = 1112, kViewerFontText = 1113, kViewerFontButton = 1114,
    kTextSwatch = 1115, kTextButton = 1116, kBackSwatch = 1117, kBackButton = 1118, kSampleSize = 1190,
};
const PageTable& Table() { return DisplayTable(); }

// The room the sample has on the page, right of the size and place fields (pixels at 96 DPI).
constexpr int kSampleX = 340, kSampleY = 34, kSampleRoomW = 228, kSampleRoomH = 136;
HFONT sampleFont;

int ShownLayout(HWND page) {
    const int layout = ComboIndex(page, field::Layout);
    return layout >= 0 ? layout : FormInt(Ui.form, key::wDsp);
}

// The sample is the status window as it will start: the size typed, grown to
// hold the layout's text in the sample's font, at this screen's scale; what
// the page has no room for is cut, and the label says so.
void SizeSample(HWND page) {
    int w = Px(std::max(1, TextToInt(ItemText(page, field::Width).c_str())));
    int h = Px(std::max(1, TextToInt(ItemText(page, field::Height).c_str())));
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

void ShowFonts(HWND page) {
    HFONT font = FormFont(kStatusFont);
    SendDlgItemMessageA(page, kSample, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (sampleFont != nullptr) DeleteObject(sampleFont);
    sampleFont = font;
    SetItemText(page, kFontText, FontWords(Ui.form, kStatusFont));
    SetItemText(page, kViewerFontText, FontWords(Ui.form, kViewerFont));
    SizeSample(page);
}

void PickFont(HWND page, const FontKeys& font) {
    LOGFONTA lf{};
    lf.lfHeight = FormInt(Ui.form, font.height);
    lf.lfWeight = FormInt(Ui.form, font.weight);
    lf.lfItalic = static_cast<BYTE>(FormInt(Ui.form, font.italic) & 0xFF);
    lf.lfCharSet = SHIFTJIS_CHARSET;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", FormValue(Ui.form, font.face).c_str());
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = Ui.main;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_NOVERTFONTS;
    if (!ChooseFontA(&cf)) return;
    lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';
    std::string why;
    if (!TakeChosenFont(&Ui.form, font, lf.lfFaceName, lf.lfHeight, lf.lfWeight, lf.lfItalic != 0, &why)) {
        SayProblem(Ui.main, why);
        return;
    }
    ShowFonts(page);
}

void PickColour(HWND page, const char* key, int swatch) {
    static COLORREF custom[16];
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = Ui.main;
    cc.rgbResult = FormColour(Ui.form, key);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorA(&cc)) return;
    SetFormColour(&Ui.form, key, cc.rgbResult);
    InvalidateRect(GetDlgItem(page, swatch), nullptr, TRUE);
    InvalidateRect(GetDlgItem(page, kSample), nullptr, TRUE);
}

void Create(HWND page) {
    AddLabel(page, FieldCaption(Table(), field::Layout).c_str(), 12, 12, 90);
    AddFieldList(page, Table(), field::Layout, 110, 10, 220);
    AddLabel(page, "見本:", kSampleX, 12, kSampleRoomW, 18, kSampleSize);
    // No wrapping: the window, grown to its text, never wraps a line either; a cut sample shows its part.
    AddControl(page, "STATIC", "", SS_LEFTNOWORDWRAP | WS_BORDER, kSample, kSampleX, kSampleY, kSampleRoomW, kSampleRoomH);
    AddLabel(page, FieldCaption(Table(), field::Width).c_str(), 12, 44, 90);
    AddFieldEdit(page, Table(), field::Width, 110, 42, 60, 22, ES_NUMBER);
    AddLabel(page, FieldCaption(Table(), field::Height).c_str(), 190, 44, 50);
    AddFieldEdit(page, Table(), field::Height, 240, 42, 60, 22, ES_NUMBER);
    AddLabel(page, FieldCaption(Table(), field::X).c_str(), 12, 76, 90);
    AddFieldList(page, Table(), field::X, 110, 74, 100);
    AddLabel(page, FieldCaption(Table(), field::Y).c_str(), 12, 108, 90);
    AddFieldList(page, Table(), field::Y, 110, 106, 100);
    AddLabel(page, "(左・中・右 / 上・中・下 か、ピクセルの数)", 110, 134, 224, 34);
    AddFieldCheck(page, Table(), field::Top, 12, 176, 250);
    AddFieldCheck(page, Table(), field::Move, 12, 200, 440);
    AddLabel(page, FieldCaption(Table(), field::Inv).c_str(), 12, 228, 90);
    AddFieldList(page, Table(), field::Inv, 110, 226, 260);
    AddLabel(page, FieldCaption(Table(), field::Tray).c_str(), 12, 260, 90);
    AddFieldList(page, Table(), field::Tray, 110, 258, 330);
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
    LoadTable(page, Table());
    ShowSample(page);
    ShowFonts(page);
    InvalidateRect(GetDlgItem(page, kTextSwatch), nullptr, TRUE);
    InvalidateRect(GetDlgItem(page, kBackSwatch), nullptr, TRUE);
}

bool Store(HWND page, std::string* why) {
    if (!StoreTable(page, Table(), why)) return false;
    // A place no screen shows is kept (the screen may come back), but said.
    const std::string warning = OffScreenWarning(FormValue(Ui.form, key::wX), FormValue(Ui.form, key::wY),
                                                 Px(FormInt(Ui.form, key::wW)), Px(FormInt(Ui.form, key::wH)));
    if (!warning.empty()) SayInfo(Ui.main, warning);
    return true;
}

void Command(HWND page, int id, int code) {
    switch (id) {
        case field::Layout:
            if (code == CBN_SELCHANGE) ShowSample(page);
            break;
        case field::Width:
        case field::Height:
            if (code == EN_CHANGE) SizeSample(page);
            break;
        case kFontButton: PickFont(page, kStatusFont); break;
        case kViewerFontButton: PickFont(page, kViewerFont); break;
        case kTextButton: PickColour(page, key::cTxt, kTextSwatch); break;
        case kBackButton: PickColour(page, key::cBgd, kBackSwatch); break;
        default: break;
    }
}

}  // namespace

HBRUSH DisplayPageColours(HWND control, HDC dc) {
    // The swatches paint in the colour they stand for, the status sample in
    // both, as the status window will.
    const int id = GetDlgCtrlID(control);
    if (id != kSample && id != kTextSwatch && id != kBackSwatch) return nullptr;
    static HBRUSH brushes[3];
    HBRUSH& brush = brushes[id == kSample ? 0 : id == kTextSwatch ? 1 : 2];
    if (brush != nullptr) DeleteObject(brush);
    const COLORREF text = FormColour(Ui.form, key::cTxt);
    const COLORREF back = FormColour(Ui.form, key::cBgd);
    brush = CreateSolidBrush(id == kTextSwatch ? text : back);
    if (id == kSample) {
        SetTextColor(dc, text);
        SetBkColor(dc, back);
    }
    return brush;
}

const SettingPage& DisplayPage() {
    static const SettingPage page{"表示", Create, Load, Store, Command, nullptr};
    return page;
}
