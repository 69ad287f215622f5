// Size, place, fonts, colours, transparency and tray mode of the status window.
#include "settings/display.h"

#include <cstring>

#include "log/text.h"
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

void PlaceWindow() {
    int32_t w = ReadSettingInt(SETTING, key::wW, def::wW);
    int32_t h = ReadSettingInt(SETTING, key::wH, def::wH);
    AppState.DragZoneWidth = w / 3;
    OsRect work{};
    OsGetWorkArea(&work);
    int32_t x = PlaceFromText(key::wX, def::wX, "左", "右", work.right, w);
    int32_t y = PlaceFromText(key::wY, def::wY, "上", "下", work.bottom, h);
    intptr_t after = ReadSettingInt(SETTING, key::wTop, 0) != 0 ? HWND_TOPMOST : HWND_TOP;
    OsSetWindowPos(AppState.MainWindow, reinterpret_cast<WindowHandle>(after), x, y, w, h, 0);
    // The text control reaches past the window's edges, so only the window clips it.
    OsSetWindowPos(OsGetDlgItem(AppState.MainWindow, kStatusTextControlId), nullptr, 1, 1, w + 20, h + 20, 0);
}

void MakeFonts() {
    FontSpec status = FontFromSettings(key::fHit, def::fHit, key::fWit, def::fWit, key::fItl, key::fNam, def::fNam);
    AppState.StatusFont = OsCreateFont(status);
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

int32_t ApplyDisplaySettings() {
    PlaceWindow();
    MakeFonts();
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
    OsRedrawWindow(AppState.MainWindow);
    // Kept for the next start: one rewrite for both, or the commit of a
    // transaction this thread has open (a message box inside it lets this in).
    const bool own = !SettingsTransactionOpen();
    if (own) BeginSettingsTransaction();
    WriteSettingInt(SETTING, key::cTxt, static_cast<int32_t>(textColour));
    WriteSettingInt(SETTING, key::cBgd, static_cast<int32_t>(backgroundColour));
    if (own) CommitSettingsTransaction(SettingsFailure::KeepForNextWrite);
}

void SeedRandom() { AppState.RandomSeed = OsGetTickCount(); }
