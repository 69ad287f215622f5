// The release dialog: its password field and OK button, the check of one entry, the wipe of what was typed, and the choice that follows a right entry.
#include <cstring>

#include "schedule/schedule.h"
#include "core/app_state.h"
#include "platform/winconst.h"
#include "restriction/password.h"
#include "restriction/restriction.h"
#include "viewer/popup.h"

namespace {

constexpr int kPasswordFieldId = 1004;
constexpr int kOkButtonId = 1007;
constexpr size_t kTypedCap = 260;  // the field is read up to 259 bytes

// What a right entry does: lifts the restriction, or only lets the program end.
bool g_forExit = false;

void OnInitDialog(WindowHandle window) {
    AppState.ReleaseDialogWindow = window;
    WindowHandle field = OsCreateWindow(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_PASSWORD,
                                        10, 10, 180, 20, window, kPasswordFieldId);
    WindowHandle ok = OsCreateWindow(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 60, 40, 80, 20,
                                     window, kOkButtonId);
    const uintptr_t font = reinterpret_cast<uintptr_t>(AppState.ReleaseDialogFont);
    OsSendMessage(field, WM_SETFONT, font, 0);
    OsSendMessage(ok, WM_SETFONT, font, 0);
    // The minute runs: what is typed goes into the field at once.
    OsSetFocus(field);
}

void CloseUnchecked(WindowHandle window) {
    OsSetDlgItemText(window, kPasswordFieldId, "");
    ClosePopup(window, kPasswordClosed);
}

// ---- the choice after a right entry ----
constexpr int kChoiceTextId = 1100;
constexpr int kReleaseNowId = 1101;
struct MoreTimeButton {
    int id;
    const char* text;
    int32_t minutes;
    int32_t x;
};
constexpr MoreTimeButton kMoreTime[] = {
    {1102, "15分延長", 15, 118},
    {1103, "30分延長", 30, 181},
    {1104, "60分延長", 60, 244},
};

void OnInitChoice(WindowHandle window) {
    const uintptr_t font = reinterpret_cast<uintptr_t>(AppState.ReleaseDialogFont);
    WindowHandle text = OsCreateWindow(0, "STATIC", "パスワードは合ってますぜ、ダンナ。\r\nこのまま解除しやすか、時間を延ばしやすか？",
                                       WS_CHILD | WS_VISIBLE, 10, 10, 290, 30, window, kChoiceTextId);
    OsSendMessage(text, WM_SETFONT, font, 0);
    WindowHandle now = OsCreateWindow(0, "BUTTON", "この回は解除", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 52, 100,
                                      24, window, kReleaseNowId);
    OsSendMessage(now, WM_SETFONT, font, 0);
    for (const MoreTimeButton& b : kMoreTime) {
        WindowHandle button =
            OsCreateWindow(0, "BUTTON", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, b.x, 52, 55, 24, window, b.id);
        OsSendMessage(button, WM_SETFONT, font, 0);
    }
    OsSetFocus(now);
}

// The minutes a button gives, 0 for the release for this period.
int32_t MinutesOf(int id) {
    for (const MoreTimeButton& b : kMoreTime)
        if (b.id == id) return b.minutes;
    return 0;
}

}  // namespace

void CheckReleasePassword() {
    WindowHandle dialog = AppState.ReleaseDialogWindow;
    char typed[kTypedCap] = "";
    const size_t length = OsGetDlgItemText(dialog, kPasswordFieldId, typed, sizeof typed);
    // Nothing that matched is ever kept: the stored value is compared, the typed text wiped.
    const bool right = !AppState.PasswordWiped && ReleasePasswordMatches(AppState.ReleasePassword, typed, length);
    WipeSecret(typed, sizeof typed);
    OsSetDlgItemText(dialog, kPasswordFieldId, "");
    if (right && !g_forExit) {
        AppState.ReleasedByPassword = 1;
        SetRestrictState(0);
        PlanNextAction();  // the forced end gives way to the next line of the schedule
    }
    ClosePopup(dialog, right ? 1 : 0);
}

int32_t AskReleasePassword(bool forExit) {
    g_forExit = forExit;
    const int32_t result = OpenPopup(AppState.MainWindow, "Pass");
    g_forExit = false;
    return result;
}

intptr_t ReleaseDialogProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(window);
            return 0;
        case WM_ACTIVATE:
            // Windows gives the focus to the window itself when it comes to the front.
            if ((wParam & 0xFFFF) != WA_INACTIVE) OsSetFocus(OsGetDlgItem(window, kPasswordFieldId));
            return 0;
        case WM_COMMAND: {
            // A click of OK, or Enter (the dialog keys send IDOK); Esc is the close box.
            const uintptr_t id = wParam & 0xFFFF;
            if ((id == kOkButtonId || id == IDOK) && (wParam >> 16) == BN_CLICKED) CheckReleasePassword();
            else if (id == IDCANCEL) CloseUnchecked(window);
            return 0;
        }
        case WM_CLOSE:
            CloseUnchecked(window);
            return 0;
        case WM_DESTROY:
            return 0;
        default:
            return OsDefWindowProc(window, message, wParam, lParam);
    }
}

intptr_t ReleaseChoiceProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitChoice(window);
            return 0;
        case WM_ACTIVATE:
            if ((wParam & 0xFFFF) != WA_INACTIVE) OsSetFocus(OsGetDlgItem(window, kReleaseNowId));
            return 0;
        case WM_COMMAND: {
            const int id = static_cast<int>(wParam & 0xFFFF);
            if ((wParam >> 16) != BN_CLICKED) return 0;
            // Enter, Esc and the default button: today's release, for this period.
            if (id == IDOK || id == IDCANCEL || id == kReleaseNowId) ClosePopup(window, 0);
            else if (MinutesOf(id) > 0) ClosePopup(window, MinutesOf(id));
            return 0;
        }
        case WM_CLOSE:
            ClosePopup(window, 0);
            return 0;
        case WM_DESTROY:
            return 0;
        default:
            return OsDefWindowProc(window, message, wParam, lParam);
    }
}
