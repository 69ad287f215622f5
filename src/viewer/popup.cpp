// The modal pop-up host: makes the pop-up, runs its loop (the status window's tick and tray go on) and closes it.
#include "viewer/popup.h"

#include <cstring>

#include "core/app_state.h"
#include "platform/winconst.h"

namespace {

struct PopupKind {
    const char* name;
    uint32_t exStyle;
    const char* title;
    uint32_t style;
    int32_t width, height;
    WindowProc proc;
    WindowHandle* stored;
};

const PopupKind* KindOf(const char* name) {
    static const PopupKind kinds[] = {
        {"Log", 0, "ログ / 平均・割合・最大・最小", WS_POPUP | WS_OVERLAPPEDWINDOW, 820, 400, ViewerWindowProc,
         &AppState.ViewerWindow},
        {"Pass", WS_EX_TOOLWINDOW, "解除パスワードを入力して下さい", WS_CAPTION, 200, 100, ReleaseDialogProc,
         &AppState.ReleaseDialogWindow},
    };
    if (name == nullptr) return nullptr;
    for (const PopupKind& k : kinds)
        if (std::strcmp(name, k.name) == 0) return &k;
    return nullptr;
}

// The pop-up that ClosePopup ended last: its loop takes the WM_QUIT that follows as its own.
WindowHandle g_closed = nullptr;

}  // namespace

int32_t OpenPopup(WindowHandle owner, const char* name) {
    const PopupKind* kind = KindOf(name);
    if (kind == nullptr) return 0;
    WindowHandle popup = OsCreateWindow(kind->exStyle, "NORMALDLG", kind->title, kind->style, CW_USEDEFAULT,
                                        CW_USEDEFAULT, kind->width, kind->height, owner, 0);
    if (popup == nullptr) return 0;
    *kind->stored = popup;
    // Until now the class's default procedure has seen the creation messages.
    OsSetWindowProc(popup, kind->proc);
    OsSendMessage(popup, WM_INITDIALOG, 0, 0);
    OsShowWindow(popup, SW_SHOW);
    OsEnableWindow(owner, false);

    intptr_t code = 0;
    for (;;) {
        if (!OsPumpDialogMessage(popup, &code)) break;
        if (!OsIsWindow(popup) && g_closed != popup) {
            // Gone without ClosePopup (its owner went, say): nothing will end this loop but us.
            if (OsIsWindow(owner)) OsEnableWindow(owner, true);
            return 0;
        }
    }
    if (g_closed == popup) {
        g_closed = nullptr;
        return static_cast<int32_t>(code);
    }
    // A quit for the whole program (an exit while the pop-up is open): the
    // pop-up closes, saving what it keeps, and the quit goes on to the main
    // loop, which would otherwise wait for ever.
    if (OsIsWindow(owner)) OsEnableWindow(owner, true);
    if (OsIsWindow(popup)) OsDestroyWindow(popup);
    OsPostQuitMessage(static_cast<int>(code));
    return 0;
}

void ClosePopup(WindowHandle popup, int32_t result) {
    OsEnableWindow(OsGetOwner(popup), true);
    g_closed = popup;
    OsDestroyWindow(popup);
    OsPostQuitMessage(result);
}
