// The pop-up host: for now it opens the log viewer's empty frame, without panes or a modal loop of its own.
#include "viewer/popup.h"

#include <cstring>

#include "platform/winconst.h"
#include "core/app_state.h"

WindowHandle OpenPopup(WindowHandle owner, const char* name) {
    if (std::strcmp(name, "Log") != 0) return nullptr;
    WindowHandle w = OsCreateWindow(0, "NORMALDLG", "ログ / 平均・割合・最大・最小", WS_POPUP | WS_OVERLAPPEDWINDOW,
                                    CW_USEDEFAULT, CW_USEDEFAULT, 820, 400, owner, 0);
    AppState.ViewerWindow = w;
    OsShowWindow(w, SW_SHOWNORMAL);
    return w;
}
