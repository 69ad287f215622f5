// StatusWindowProc: the status window's messages, routed to their handlers in two stages.
#include "platform/winconst.h"
#include "core/app_state.h"
#include "restriction/restriction.h"
#include "settings/display.h"
#include "shell/shell.h"

namespace {

intptr_t OnCreate(WindowHandle window) {
    AppState.MainWindow = window;
    OsCreateWindow(0, "STATIC", "Text1", WS_CHILD | WS_VISIBLE, 1, 1, 100, 12, window, kStatusTextControlId);
    OsSendMessage(OsGetDlgItem(window, kStatusTextControlId), WM_SETFONT,
                  reinterpret_cast<uintptr_t>(AppState.StatusFont), 0);
    StartPeriod();
    return 0;
}

void OnCommand(uint32_t command) {
    switch (command) {
        case 1008: OpenViewer(); break;
        case 1009: ShowStatusBox(); break;
        case 1010: ToggleTray(); break;
        case 1011: ConfirmExit(); break;
        case 1012: OsShellExecute("setting.exe", "", SW_SHOW); break;
        case 1013: OsShellExecute("help.html", "", SW_SHOWMAXIMIZED); break;
        case 1014: ShowVersion(); break;
        case 1015: OsShellExecute("", "", SW_SHOWMAXIMIZED); break;  // the current directory: the program folder
        case 1016: OpenLatestVersionPage(); break;
        default: break;
    }
}


void OnTrayCallback(intptr_t event) {
    if (event == WM_LBUTTONDOWN) OnLeftClick(0, AppState.DragZoneWidth, 0);  // never in the drag zone
    else if (event == WM_RBUTTONDOWN) OnRightClick(0, 0, 0);
}

// The window came to a screen of other dots per inch, or the user changed the
// screen's scale: lParam points to the rectangle Windows suggests.
void OnDpiChanged(uintptr_t wParam, intptr_t lParam) {
    const OsRect* suggested = reinterpret_cast<const OsRect*>(lParam);
    if (suggested != nullptr) RescaleStatusWindow(static_cast<int>(wParam & 0xFFFF), *suggested);
}

// Client coordinates of a mouse message: signed 16-bit halves of lParam.
int LowWord(intptr_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFF); }
int HighWord(intptr_t v) { return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF); }

}  // namespace

intptr_t StatusWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // First stage: messages that are seen before (or instead of) the ordinary handling.
    switch (message) {
        case WM_CTLCOLORSTATIC:
            return OsColourStatic(wParam, AppState.TextColour, AppState.BackgroundColour, AppState.BackgroundBrush);
        case TrayCallbackMessage:
            OnTrayCallback(lParam);
            break;
        case WM_ENDSESSION:
            if (wParam == 1 && AppState.PauseReason == 0) EndPeriod(EndSession);
            break;
        case WM_POWERBROADCAST:
            OnPowerEvent(wParam);
            break;
        default:
            break;
    }
    // Second stage.
    switch (message) {
        case WM_CREATE:
            return OnCreate(window);
        case WM_DESTROY:
            ExitProgram();
            return 0;
        case WM_CLOSE:
            // Alt+F4, or another program asking the window to close: the user's end, under PassEnd too.
            if (MayEndProgram()) OsDestroyWindow(window);
            return 0;
        case WM_COMMAND:
            OnCommand(static_cast<uint32_t>(wParam & 0xFFFF));
            return 0;
        case WM_TIMER:
            OnTick();
            CheckMoreTime();
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(wParam, lParam);
            return 0;
        case WM_APP_RECOLOUR:
            ApplyStatusColours(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            OnLeftClick(wParam, LowWord(lParam), HighWord(lParam));
            return 0;
        case WM_RBUTTONDOWN:
            OnRightClick(wParam, LowWord(lParam), HighWord(lParam));
            return 0;
        default:
            return OsDefWindowProc(window, message, wParam, lParam);
    }
}

