// The release dialog: its password field and OK button, the check of one entry, and the wipe of what was typed.
#include <cstring>

#include "actions/schedule.h"
#include "core/app_state.h"
#include "platform/winconst.h"
#include "restriction/password.h"
#include "restriction/restriction.h"
#include "viewer/popup.h"

namespace {

constexpr int kPasswordFieldId = 1004;
constexpr int kOkButtonId = 1007;
constexpr size_t kTypedCap = 260;  // the field is read up to 259 bytes

void OnInitDialog(WindowHandle window) {
    AppState.ReleaseDialogWindow = window;
    WindowHandle field = OsCreateWindow(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_PASSWORD,
                                        10, 10, 180, 20, window, kPasswordFieldId);
    WindowHandle ok = OsCreateWindow(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 60, 40, 80, 20, window,
                                     kOkButtonId);
    const uintptr_t font = reinterpret_cast<uintptr_t>(AppState.ReleaseDialogFont);
    OsSendMessage(field, WM_SETFONT, font, 0);
    OsSendMessage(ok, WM_SETFONT, font, 0);
}

}  // namespace

void CheckReleasePassword() {
    WindowHandle dialog = AppState.ReleaseDialogWindow;
    char typed[kTypedCap] = "";
    const size_t length = OsGetDlgItemText(dialog, kPasswordFieldId, typed, sizeof typed);
    // Nothing that matched is ever kept: the stored value is compared, the typed text wiped.
    const bool released = !AppState.PasswordWiped && ReleasePasswordMatches(AppState.ReleasePassword, typed, length);
    WipeSecret(typed, sizeof typed);
    OsSetDlgItemText(dialog, kPasswordFieldId, "");
    if (released) {
        AppState.ReleasedByPassword = 1;
        SetRestrictState(0);
        PlanNextAction();  // the forced end gives way to the next line of the schedule
    }
    ClosePopup(dialog, released ? 1 : 0);
}

intptr_t ReleaseDialogProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(window);
            return 0;
        case WM_COMMAND:
            // Only a click of OK checks the entry; Enter in the field does not.
            if ((wParam & 0xFFFF) == kOkButtonId && (wParam >> 16) == 0) CheckReleasePassword();
            return 0;
        case WM_CLOSE:
            OsSetDlgItemText(window, kPasswordFieldId, "");
            ClosePopup(window, 0);
            return 0;
        case WM_DESTROY:
            return 0;
        default:
            return OsDefWindowProc(window, message, wParam, lParam);
    }
}
