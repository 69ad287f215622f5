// The dialog that asks for the release password before the settings program shows its pages.
#include <cstdio>

#include "editor/win32/setting_ui.h"
#include "editor/gate.h"

namespace {

enum : int { kPassField = 1801, kPassNote = 1802 };
constexpr int kWidth = 340, kHeight = 150;  // the client area, pixels

struct GateDialog {
    PassGate gate;
    bool opened = false;
};

void OnInit(HWND d) {
    // Asked before the main window exists: the scale is taken here first.
    Ui.dpi = OsWindowDpi(reinterpret_cast<WindowHandle>(d));
    RECT r{0, 0, Px(kWidth), Px(kHeight)};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(d, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(d, GWL_EXSTYLE)));
    // Centred on the work area of the screen it opens on.
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoA(MonitorFromWindow(d, MONITOR_DEFAULTTOPRIMARY), &mi);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(d, nullptr, mi.rcWork.left + (mi.rcWork.right - mi.rcWork.left - w) / 2,
                 mi.rcWork.top + (mi.rcWork.bottom - mi.rcWork.top - h) / 2, w, h, SWP_NOZORDER);
    Ui.font = reinterpret_cast<HFONT>(SendMessageA(d, WM_GETFONT, 0, 0));
    AddLabel(d, "設定を開くには、制限を解除するパスワードを入れてくだせぇ。", 14, 14, kWidth - 28, 36);
    HWND field = AddEdit(d, kPassField, 14, 54, kWidth - 28, 24, ES_PASSWORD);
    SendMessageA(field, EM_LIMITTEXT, kTypedPasswordMost, 0);
    AddLabel(d, "", 14, 84, kWidth - 28, 18, kPassNote);
    AddControl(d, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, kWidth - 196, kHeight - 40, 88, 28);
    AddButton(d, IDCANCEL, "キャンセル", kWidth - 100, kHeight - 40, 88, 28);
    SetFocus(field);
}

void OnOk(HWND d, GateDialog* g) {
    // Read as the release dialog reads its field: up to 259 bytes.
    char typed[kTypedPasswordMost + 1] = "";
    const int n = GetDlgItemTextA(d, kPassField, typed, sizeof typed);
    const GateAnswer answer =
        TryGate(&g->gate, &Ui.form, typed, static_cast<size_t>(n > 0 ? n : 0), sizeof typed);
    WipeField(d, kPassField);
    if (answer == GateAnswer::Again) {
        char note[96];
        std::snprintf(note, sizeof note, "パスワードが違いますぜ。あと %d 回。", kGateChances - g->gate.wrong);
        SetItemText(d, kPassNote, note);
        SetFocus(GetDlgItem(d, kPassField));
        return;
    }
    g->opened = answer == GateAnswer::Open;
    EndDialog(d, g->opened ? IDOK : IDCANCEL);
}

INT_PTR CALLBACK GateProc(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
    GateDialog* g = reinterpret_cast<GateDialog*>(GetWindowLongPtrA(d, GWLP_USERDATA));
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(d, GWLP_USERDATA, lParam);
            OnInit(d);
            return FALSE;  // the focus is set: in the field
        case WM_COMMAND:
            if (g == nullptr) return FALSE;
            switch (LOWORD(wParam)) {
                case IDOK: OnOk(d, g); return TRUE;
                case IDCANCEL:
                    WipeField(d, kPassField);
                    CancelGate(&Ui.form);
                    EndDialog(d, IDCANCEL);
                    return TRUE;
                default: return FALSE;
            }
        case WM_CLOSE:
            WipeField(d, kPassField);
            CancelGate(&Ui.form);
            EndDialog(d, IDCANCEL);
            return TRUE;
        default: return FALSE;
    }
}

}  // namespace

bool AskSettingPassword() {
    GateDialog g;
    const std::vector<DWORD> tmpl =
        DialogTemplate(kGateTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, 200, 90);
    DialogBoxIndirectParamA(Ui.instance, reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()), nullptr, GateProc,
                            reinterpret_cast<LPARAM>(&g));
    Ui.font = nullptr;  // the dialog's font went with it
    return g.opened;
}
