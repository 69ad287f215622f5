// The tray icon, the menu commands and the mouse on the status window.
#include <cstring>

#include "text/text.h"
#include "platform/winconst.h"
#include "restriction/restriction.h"
#include "settings/settings.h"
#include "core/app_state.h"
#include "shell/shell.h"
#include "viewer/popup.h"

namespace {

constexpr const char* kTagline = "PCを使った時間、アニキがしっかり見張ってますぜ。";
constexpr const char* kVersion = "3.6.0";
constexpr const char* kClosingLine = "Vellumar 開発チーム  https://www.vellumar.jp/";

// Only a web address may come from the settings file: anything else handed to
// the shell could start a program.
bool IsWebAddress(const char* text) {
    return std::strncmp(text, "https://", 8) == 0 || std::strncmp(text, "http://", 7) == 0;
}

}  // namespace

void PrepareTrayIcon(const char* tip) {
    IconHandle icon = OsLoadProgramIcon(kProgramIconId, OsGetSystemMetrics(SM_CXSMICON),
                                        OsGetSystemMetrics(SM_CYSMICON));
    OsSetClassSmallIcon(AppState.MainWindow, icon);
    OsNotifyIconData& d = AppState.TrayIconData;
    std::memset(&d, 0, sizeof d);
    d.size = kTrayIconRecordSize;
    d.window = AppState.MainWindow;
    d.iconId = 0;
    d.flags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    d.callbackMessage = TrayCallbackMessage;
    d.icon = icon;
    AppendText(d.tip, sizeof d.tip, tip);
}

void ShowWindowOrIcon(int32_t mode) {
    if (mode == 0 || mode == 2) {
        OsShowWindow(AppState.MainWindow, SW_SHOWNORMAL);
        return;
    }
    // Without an icon the program could be neither seen nor ended (a shell that
    // is not ready yet at log-on refuses icons): show the window instead.
    if (!AddTrayIcon()) OsShowWindow(AppState.MainWindow, SW_SHOWNORMAL);
}

// A refused add leaves the flag as it was: refused because the icon is there
// already, it stays set (ToggleTray relies on that refusal).
bool AddTrayIcon() {
    if (!OsNotifyIcon(NIM_ADD, AppState.TrayIconData)) return false;
    AppState.TrayIconShown = 1;
    return true;
}

void RemoveTrayIcon() {
    OsNotifyIcon(NIM_DELETE, AppState.TrayIconData);
    AppState.TrayIconShown = 0;
}

// Without an icon the shell refuses the change anyway; asking it every second
// for nothing costs the idle program a third of its time under Wine.
void RefreshTrayTip() {
    if (AppState.TrayIconShown) OsNotifyIcon(NIM_MODIFY, AppState.TrayIconData);
}

void ToggleTray() {
    if (AddTrayIcon()) {
        OsShowWindow(AppState.MainWindow, SW_HIDE);
        return;
    }
    // The icon is there already: back to the window.
    RemoveTrayIcon();
    OsShowWindow(AppState.MainWindow, SW_SHOWNORMAL);
}

void ShowTrayMenu() {
    int32_t x = 0, y = 0;
    OsGetCursorPos(&x, &y);
    OsTrackPopupMenu(AppState.TrayMenu, 0, x, y, AppState.MainWindow);
}

void OnRightClick(uintptr_t keys, int x, int y) {
    (void)keys;
    (void)x;
    (void)y;
    if (RestrictStateNow() == 0) {
        ShowTrayMenu();
        return;
    }
    // A restriction is in force: the right click asks for the release password instead.
    if (OsIsWindowVisible(AppState.ReleaseDialogWindow) || AppState.ReleasePassword[0] == '\0') return;
    RequestRelease();
}

void OnLeftClick(uintptr_t keys, int x, int y) {
    (void)keys;
    (void)y;
    if (RestrictStateNow() != 0) return;
    if (static_cast<int16_t>(x) < AppState.DragZoneWidth && AppState.DragToMove) {
        // Let the system move the window as if its caption were dragged.
        OsReleaseCapture();
        OsSendMessage(AppState.MainWindow, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return;
    }
    if (AppState.ClickOpensViewer) OpenViewer();
}

void OpenViewer() {
    if (!OsIsWindowVisible(AppState.ViewerWindow)) OpenPopup(AppState.MainWindow, "Log");
}

void ShowVersion() {
    char text[kPathCap];
    FormatInto(text, sizeof text, "%s\r\n\r\nver. %s", kTagline, kVersion);
    AppendText(text, sizeof text, "\r\n\r\n");
    AppendText(text, sizeof text, kClosingLine);
    ShowNotice(text, "バージョン", MB_ICONINFORMATION);
}

void ConfirmExit() {
    // Under PassEnd the password comes first; wrong or none, the program stays and nothing is logged.
    if (!MayEndProgram()) return;
    if (ShowNotice("終了してよろしいですか？", "お知らせ", MB_YESNO) == IDYES) EndPeriod(EndByUser);
}

void OpenLatestVersionPage() {
    char address[kPathCap];
    ReadSettingText(SETTING, key::VerUrl, def::VerUrl, address, sizeof address);
    if (!IsWebAddress(address)) FormatInto(address, sizeof address, "%s", def::VerUrl);
    OsShellExecute(address, "", SW_SHOWMAXIMIZED);
}
