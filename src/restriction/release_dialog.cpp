// The release dialog's window procedure: for now only its close box, which ends it with 0 (its controls come with the password flow).
#include "platform/winconst.h"
#include "viewer/popup.h"

intptr_t ReleaseDialogProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_CLOSE) {
        ClosePopup(window, 0);
        return 0;
    }
    return OsDefWindowProc(window, message, wParam, lParam);
}
