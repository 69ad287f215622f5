// The modal pop-up host: makes the pop-up, runs its loop (the status window's tick and tray go on) and closes it.
#include "viewer/popup.h"

#include <cstring>
#include <vector>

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
    bool centred;  // on the work area of its owner's screen, else where Windows puts it
};

WindowHandle g_choiceWindow = nullptr;

// The middle of the work area, or the default place when none can be had.
void PlaceOf(const PopupKind& kind, WindowHandle owner, int32_t* x, int32_t* y) {
    *x = CW_USEDEFAULT;
    *y = CW_USEDEFAULT;
    OsRect area{};
    if (!kind.centred || !OsGetWorkAreaOf(owner, &area) || area.right <= area.left || area.bottom <= area.top) return;
    *x = area.left + (area.right - area.left - kind.width) / 2;
    *y = area.top + (area.bottom - area.top - kind.height) / 2;
    // A work area smaller than the pop-up: its caption stays on the screen.
    if (*x < area.left) *x = area.left;
    if (*y < area.top) *y = area.top;
}

const PopupKind* KindOf(const char* name) {
    static const PopupKind kinds[] = {
        {"Log", 0, "ログ / 平均・割合・最大・最小", WS_POPUP | WS_OVERLAPPEDWINDOW, 820, 400, ViewerWindowProc,
         &AppState.ViewerWindow, false},
        // A caption with a close box: the dialog shows where the user looks, not in a corner.
        {"Pass", WS_EX_TOOLWINDOW, "解除パスワードを入力して下さい", WS_CAPTION | WS_SYSMENU, 200, 100,
         ReleaseDialogProc, &AppState.ReleaseDialogWindow, true},
        {"More", WS_EX_TOOLWINDOW, "解除のしかた", WS_CAPTION | WS_SYSMENU, 320, 120, ReleaseChoiceProc,
         &g_choiceWindow, true},
    };
    if (name == nullptr) return nullptr;
    for (const PopupKind& k : kinds)
        if (std::strcmp(name, k.name) == 0) return &k;
    return nullptr;
}

// A pop-up whose loop runs. Loops nest (the release dialog over the viewer),
// and every loop takes whatever WM_QUIT comes first, so a quit is only a
// token: each ClosePopup posts one, and the records say whose it is.
struct OpenPopupRecord {
    WindowHandle popup;
    WindowHandle owner;
    bool closed;     // ClosePopup ended it with result
    bool quitTaken;  // the loop of a pop-up over it took its quit: posted again when that loop ends
    int32_t result;
};
std::vector<OpenPopupRecord> g_open;  // outermost first

OpenPopupRecord* RecordOf(WindowHandle popup) {
    for (OpenPopupRecord& r : g_open)
        if (r.popup == popup) return &r;
    return nullptr;
}

void Forget(WindowHandle popup) {
    std::erase_if(g_open, [popup](const OpenPopupRecord& r) { return r.popup == popup; });
}

// The owner takes input again only when no other pop-up over it is still open.
void ReleaseOwner(WindowHandle owner, WindowHandle closing) {
    for (const OpenPopupRecord& r : g_open)
        if (r.popup != closing && r.owner == owner && !r.closed && OsIsWindow(r.popup)) return;
    if (OsIsWindow(owner)) OsEnableWindow(owner, true);
}

// A quit that no ClosePopup accounts for is the program's exit: ExitProgram
// has done its work. Every pop-up closes, innermost first, saving what it
// keeps, and the process ends here as the main loop would end it, before
// anything else in the queue (Windows ending the session) can come first.
[[noreturn]] void EndWithProgram(intptr_t code) {
    while (!g_open.empty()) {
        const OpenPopupRecord r = g_open.back();
        g_open.pop_back();
        if (OsIsWindow(r.popup)) OsDestroyWindow(r.popup);
    }
    OsExitProcess(static_cast<uint32_t>(code));
}

}  // namespace

int32_t OpenPopup(WindowHandle owner, const char* name) {
    const PopupKind* kind = KindOf(name);
    if (kind == nullptr) return 0;
    int32_t x = 0, y = 0;
    PlaceOf(*kind, owner, &x, &y);
    WindowHandle popup =
        OsCreateWindow(kind->exStyle, "NORMALDLG", kind->title, kind->style, x, y, kind->width, kind->height, owner, 0);
    if (popup == nullptr) return 0;
    *kind->stored = popup;
    g_open.push_back({popup, owner, false, false, 0});
    // However the loop is left (on the host a process also ends by unwinding),
    // no record outlives it.
    struct Forgetting {
        WindowHandle popup;
        ~Forgetting() { Forget(popup); }
    } forgetting{popup};
    // Until now the class's default procedure has seen the creation messages.
    OsSetWindowProc(popup, kind->proc);
    OsSendMessage(popup, WM_INITDIALOG, 0, 0);
    OsShowWindow(popup, SW_SHOW);
    OsEnableWindow(owner, false);

    for (;;) {
        intptr_t code = 0;
        if (OsPumpDialogMessage(popup, &code)) {
            const OpenPopupRecord* me = RecordOf(popup);
            if (me && !me->closed && !OsIsWindow(popup)) {
                // Gone without ClosePopup (its owner went, say): nothing will end this loop but us.
                ReleaseOwner(owner, popup);
                return kPopupGone;
            }
            continue;
        }
        OpenPopupRecord* me = RecordOf(popup);
        if (me && me->closed) {
            const int32_t result = me->result;
            // Pop-ups beneath that closed while this one was open: their loops end next.
            for (OpenPopupRecord& r : g_open)
                if (r.quitTaken) {
                    r.quitTaken = false;
                    OsPostQuitMessage(r.result);
                }
            return result;
        }
        // The quit of a pop-up beneath, closed while this one stays open.
        bool beneath = false;
        for (OpenPopupRecord& r : g_open)
            if (r.closed && !r.quitTaken) {
                r.quitTaken = true;
                beneath = true;
                break;
            }
        if (!beneath) EndWithProgram(code);
    }
}

void ClosePopup(WindowHandle popup, int32_t result) {
    OpenPopupRecord* r = RecordOf(popup);
    if (r == nullptr || r->closed) {
        // No loop of ours runs for it: a quit now would end another one.
        if (OsIsWindow(popup)) OsDestroyWindow(popup);
        return;
    }
    r->closed = true;
    r->result = result;
    ReleaseOwner(OsGetOwner(popup), popup);
    OsDestroyWindow(popup);
    OsPostQuitMessage(result);
}
