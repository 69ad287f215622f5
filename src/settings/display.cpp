// Size, place, fonts, colours, transparency and tray mode of the status window, at the window's dots per inch.
#include "settings/display.h"

#include <cstring>

#include "text/status_text.h"
#include "text/text.h"
#include "platform/winconst.h"
#include "settings/settings.h"
#include "core/app_state.h"

namespace {

// "左"/"上" (near edge), "中" (centre), "右"/"下" (far edge) or a number of pixels.
int32_t PlaceFromText(const char* key, const char* def, const char* nearEdge, const char* farEdge, int32_t workEnd,
                      int32_t size) {
    char text[kPlaceCap];
    ReadSettingText(SETTING, key, def, text, sizeof text);
    if (std::strcmp(text, nearEdge) == 0) return 0;
    if (std::strcmp(text, "中") == 0) return (workEnd - size) / 2;
    if (std::strcmp(text, farEdge) == 0) return workEnd - size;
    return TextToInt(text);
}

// The status window's own state on the GUI thread: the dots per inch it was
// laid out for, and whether its background colour is see-through (wInv 2 and above).
int g_dpi = 96;
bool g_seeThrough = false;

// Sizes in the settings are pixels at 96 dots per inch, as the user sees them there.
int32_t Scaled(int32_t pixels, int dpi) {
    const int64_t v = static_cast<int64_t>(pixels) * dpi;
    return static_cast<int32_t>(v >= 0 ? (v + 48) / 96 : -((-v + 48) / 96));
}

FontSpec FontFromSettings(const char* heightKey, int32_t height, const char* weightKey, int32_t weight,
                          const char* italicKey, const char* faceKey, const char* face) {
    FontSpec f{};
    f.height = ReadSettingInt(SETTING, heightKey, height);
    f.weight = ReadSettingInt(SETTING, weightKey, weight);
    f.italic = static_cast<uint8_t>(ReadSettingInt(SETTING, italicKey, 0) & 0xFF);
    f.charSet = SHIFTJIS_CHARSET;
    f.quality = CLEARTYPE_QUALITY;
    ReadSettingText(SETTING, faceKey, face, f.faceName, sizeof f.faceName);
    return f;
}

FontHandle MakeStatusFont(int dpi) {
    FontSpec status = FontFromSettings(key::fHit, def::fHit, key::fWit, def::fWit, key::fItl, key::fNam, def::fNam);
    status.height = Scaled(status.height, dpi);
    return OsCreateFont(status);
}

// The window's size at least what the layout's text needs in the status font,
// so no line is cut at the right or bottom edge: one pixel for the text's
// place at (1, 1), one for the last glyph's overhang.
void GrowToText(int32_t* w, int32_t* h) {
    OsFontCell cell{};
    if (!OsGetFontCell(AppState.StatusFont, &cell)) return;
    const StatusExtent need = StatusTextExtent(AppState.StatusLayout, cell.charWidth, cell.lineHeight);
    if (need.width == 0) return;
    *w = NeededWindowSide(*w, need.width);
    *h = NeededWindowSide(*h, need.height);
}

void SizeTextControl(int32_t w, int32_t h) {
    // The text control reaches past the window's edges, so only the window clips it.
    const int32_t past = Scaled(20, g_dpi);
    OsSetWindowPos(OsGetDlgItem(AppState.MainWindow, kStatusTextControlId), nullptr, 1, 1, w + past, h + past, 0);
}

void PlaceWindow() {
    int32_t w = Scaled(ReadSettingInt(SETTING, key::wW, def::wW), g_dpi);
    int32_t h = Scaled(ReadSettingInt(SETTING, key::wH, def::wH), g_dpi);
    GrowToText(&w, &h);
    AppState.DragZoneWidth = w / 3;
    OsRect work{};
    OsGetWorkArea(&work);
    int32_t x = PlaceFromText(key::wX, def::wX, "左", "右", work.right, w);
    int32_t y = PlaceFromText(key::wY, def::wY, "上", "下", work.bottom, h);
    // A place no screen shows (a number past the screen, a monitor since
    // removed) comes back inside the nearest screen; the file keeps its value.
    bool shown = true;
    OsRect nearest{};
    if (OsFindScreenOf(OsRect{x, y, x + w, y + h}, &shown, &nearest) && !shown) {
        x = ClampIntoWork(x, w, nearest.left, nearest.right);
        y = ClampIntoWork(y, h, nearest.top, nearest.bottom);
    }
    intptr_t after = ReadSettingInt(SETTING, key::wTop, 0) != 0 ? HWND_TOPMOST : HWND_TOP;
    OsSetWindowPos(AppState.MainWindow, reinterpret_cast<WindowHandle>(after), x, y, w, h, 0);
    SizeTextControl(w, h);
}

void MakeFonts() {
    AppState.StatusFont = MakeStatusFont(g_dpi);
    OsSendMessage(OsGetDlgItem(AppState.MainWindow, kStatusTextControlId), WM_SETFONT,
                  reinterpret_cast<uintptr_t>(AppState.StatusFont), 1);
    FontSpec viewer =
        FontFromSettings(key::LfHit, def::LfHit, key::LfWit, def::LfWit, key::LfItl, key::LfNam, def::LfNam);
    AppState.ViewerTextFont = OsCreateFont(viewer);
}

void MakeColours() {
    AppState.TextColour = static_cast<uint32_t>(ReadSettingInt(SETTING, key::cTxt, 0));
    AppState.BackgroundColour = static_cast<uint32_t>(ReadSettingInt(SETTING, key::cBgd, def::cBgd));
    AppState.BackgroundBrush = OsCreateSolidBrush(AppState.BackgroundColour);
    OsSetClassBackground(AppState.MainWindow, AppState.BackgroundBrush);
    int32_t inv = ReadSettingInt(SETTING, key::wInv, 0);
    g_seeThrough = inv >= 2;
    if (inv <= 0) return;
    int32_t ex = OsGetWindowLong(AppState.MainWindow, GWL_EXSTYLE);
    OsSetWindowLong(AppState.MainWindow, GWL_EXSTYLE, static_cast<int32_t>(static_cast<uint32_t>(ex) | WS_EX_LAYERED));
    uint32_t flags = inv == 1 ? LWA_ALPHA : (LWA_COLORKEY | LWA_ALPHA);
    OsSetLayeredWindowAttributes(AppState.MainWindow, AppState.BackgroundColour, 128, flags);
}

void TrimMenu(int32_t mode) {
    MenuHandle menu = AppState.TrayMenu;
    if (ReadSettingInt(SETTING, key::mKhn, 0) == 0) {
        while (OsDeleteMenu(menu, 6, true)) {
        }
    }
    if (ReadSettingInt(SETTING, key::mSet, 0) == 0) OsDeleteMenu(menu, 1012, false);
    if (ReadSettingInt(SETTING, key::mEnd, 0) == 0) OsDeleteMenu(menu, 1011, false);
    if (mode <= 1 || AppState.StatusLayout == 8) OsDeleteMenu(menu, 1010, false);
    // Layouts of 8 and above show no text: the status box stays reachable there.
    if (ReadSettingInt(SETTING, key::mStt, 0) == 0 && AppState.StatusLayout < 8) OsDeleteMenu(menu, 1009, false);
    if (AppState.ClickOpensViewer == 0) OsDeleteMenu(menu, 1008, false);
}

}  // namespace

int32_t ClampIntoWork(int32_t at, int32_t size, int32_t workStart, int32_t workEnd) {
    if (at > workEnd - size) at = workEnd - size;
    if (at < workStart) at = workStart;  // a window wider than the screen keeps its left (top) edge in sight
    return at;
}

int32_t NeededWindowSide(int32_t side, int32_t text) {
    const int32_t need = text + 2;
    return side < need ? need : side;
}

int32_t ApplyDisplaySettings() {
    g_dpi = OsWindowDpi(AppState.MainWindow);
    // The font first: the window's size depends on what its text needs.
    MakeFonts();
    PlaceWindow();
    MakeColours();
    int32_t mode = ReadSettingInt(SETTING, key::wTsk, 0);
    TrimMenu(mode);
    return mode;
}

void ApplyStatusColours(uint32_t textColour, uint32_t backgroundColour) {
    AppState.TextColour = textColour;
    AppState.BackgroundColour = backgroundColour;
    // The new brush is in place before the old one goes.
    BrushHandle old = AppState.BackgroundBrush;
    AppState.BackgroundBrush = OsCreateSolidBrush(backgroundColour);
    OsSetClassBackground(AppState.MainWindow, AppState.BackgroundBrush);
    OsDeleteBrush(old);
    // A see-through background keys out its colour: the key follows it, or the
    // new background would show half opaque until the next start.
    if (g_seeThrough)
        OsSetLayeredWindowAttributes(AppState.MainWindow, backgroundColour, 128, LWA_COLORKEY | LWA_ALPHA);
    OsRedrawWindow(AppState.MainWindow);
    // Kept for the next start: one rewrite for both, or the commit of a
    // transaction this thread has open (a message box inside it lets this in).
    const bool own = !SettingsTransactionOpen();
    if (own) BeginSettingsTransaction();
    WriteSettingInt(SETTING, key::cTxt, static_cast<int32_t>(textColour));
    WriteSettingInt(SETTING, key::cBgd, static_cast<int32_t>(backgroundColour));
    if (own) CommitSettingsTransaction(SettingsFailure::KeepForNextWrite);
}

void RescaleStatusWindow(int dpi, const OsRect& suggested) {
    if (dpi <= 0 || dpi == g_dpi) return;
    g_dpi = dpi;
    // The new font is in the control before the old one goes.
    FontHandle old = AppState.StatusFont;
    AppState.StatusFont = MakeStatusFont(dpi);
    OsSendMessage(OsGetDlgItem(AppState.MainWindow, kStatusTextControlId), WM_SETFONT,
                  reinterpret_cast<uintptr_t>(AppState.StatusFont), 1);
    if (old != nullptr) OsDeleteFont(old);
    int32_t w = suggested.right - suggested.left;
    int32_t h = suggested.bottom - suggested.top;
    GrowToText(&w, &h);
    AppState.DragZoneWidth = w / 3;
    OsSetWindowPos(AppState.MainWindow, nullptr, suggested.left, suggested.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    SizeTextControl(w, h);
}

void SeedRandom() { AppState.RandomSeed = OsGetTickCount(); }
