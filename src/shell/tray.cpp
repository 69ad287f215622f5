// The tray icon, the menu commands and the mouse on the status window.
#include "platform/winconst.h"
#include "shell/app_state.h"
#include "shell/shell.h"

void PrepareTrayIcon(const char* tip) { (void)tip; }

bool AddTrayIcon() { return false; }

void RemoveTrayIcon() {}

void RefreshTrayTip() {}

void ToggleTray() {}

void ShowTrayMenu() {}

void OnLeftClick(uintptr_t keys, int x, int y) {
    (void)keys;
    (void)x;
    (void)y;
}

void OnRightClick(uintptr_t keys, int x, int y) {
    (void)keys;
    (void)x;
    (void)y;
}

void OpenViewer() {}

void ShowVersion() {}

void ConfirmExit() {
    if (ShowNotice("終了してよろしいですか？", "お知らせ", MB_YESNO) == IDYES) EndPeriod(EndByUser);
}

void OpenLatestVersionPage() {}
