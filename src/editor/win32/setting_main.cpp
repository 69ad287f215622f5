// The settings program's main window: the tabs with their pages, OK / キャンセル / 適用, and the message loop.
#include "editor/win32/setting_ui.h"

#include <commctrl.h>

#include <string>

#include "editor/gate.h"
#include "settings/settings.h"
#include "core/app_state.h"

namespace {

constexpr int kApplyId = 12;
constexpr int kNoteId = 13;
constexpr int kTabsId = 14;
constexpr int kWidth = 600, kHeight = 500;  // the client area, pixels

const SettingPage* const* Pages() {
    static const SettingPage* const pages[] = {&DisplayPage(), &LogPage(),    &StartPage(),
                                               &SchedulePage(), &LimitsPage(), &PreviewPage()};
    return pages;
}
constexpr int kPageCount = 6;
HWND pageWindows[kPageCount];
int shownPage = 0;

INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return TRUE;
        case WM_COMMAND: {
            const int index = static_cast<int>(GetWindowLongPtrA(page, GWLP_USERDATA));
            if (index >= 0 && index < kPageCount && Pages()[index]->command != nullptr)
                Pages()[index]->command(page, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        }
        case WM_CTLCOLORSTATIC: {
            HBRUSH brush = DisplayPageColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
            return reinterpret_cast<INT_PTR>(brush);  // null: the dialog's own colours
        }
        default: return FALSE;
    }
}

void ShowPage(int index) {
    if (index < 0 || index >= kPageCount) return;
    for (int i = 0; i < kPageCount; ++i) ShowWindow(pageWindows[i], i == index ? SW_SHOW : SW_HIDE);
    shownPage = index;
    if (Pages()[index]->shown != nullptr) Pages()[index]->shown(pageWindows[index]);
    if (TabCtrl_GetCurSel(Ui.tabs) != index) TabCtrl_SetCurSel(Ui.tabs, index);
}

void MakePages(HWND main) {
    RECT area{Px(8), Px(8), Px(kWidth - 8), Px(kHeight - 56)};
    Ui.tabs = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, area.left,
                              area.top, area.right - area.left, area.bottom - area.top, main,
                              reinterpret_cast<HMENU>(kTabsId), Ui.instance, nullptr);
    SendMessageA(Ui.tabs, WM_SETFONT, reinterpret_cast<WPARAM>(Ui.font), FALSE);
    for (int i = 0; i < kPageCount; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(Pages()[i]->title);
        SendMessageA(Ui.tabs, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    RECT inner{0, 0, area.right - area.left, area.bottom - area.top};
    TabCtrl_AdjustRect(Ui.tabs, FALSE, &inner);
    const std::vector<DWORD> child = DialogTemplate(L"", WS_CHILD | DS_CONTROL, 10, 10);
    for (int i = 0; i < kPageCount; ++i) {
        HWND page = CreateDialogIndirectParamA(Ui.instance, reinterpret_cast<LPCDLGTEMPLATEA>(child.data()), main,
                                               PageProc, 0);
        SetWindowLongPtrA(page, GWLP_USERDATA, i);
        SetWindowPos(page, HWND_TOP, area.left + inner.left, area.top + inner.top, inner.right - inner.left,
                     inner.bottom - inner.top, SWP_NOACTIVATE);
        pageWindows[i] = page;
        Pages()[i]->create(page);
    }
}

void LoadPages() {
    Ui.form.withWindows = StartupShortcutExists();  // the shortcut holds the box's value, not the file
    for (int i = 0; i < kPageCount; ++i) Pages()[i]->load(pageWindows[i]);
}

// Takes every page into the form and saves it with the shortcut; false, on
// the page at fault with the reason said, when anything could not be taken.
bool Apply() {
    for (int i = 0; i < kPageCount; ++i) {
        std::string why;
        if (!Pages()[i]->store(pageWindows[i], &why)) {
            ShowPage(i);
            SayProblem(Ui.main, why);
            return false;
        }
    }
    std::string why;
    if (!SaveSettingsForm(&Ui.form, &why)) {
        SayProblem(Ui.main, why);
        return false;
    }
    // The box as the 起動と終了 page took it into the form.
    const bool wanted = Ui.form.withWindows;
    if (wanted != StartupShortcutExists() && !SetStartupShortcut(wanted, &why)) {
        SayProblem(Ui.main, why);
        return false;
    }
    LoadPages();  // the pages show what is now in the file
    return true;
}

bool VellumarRunning() {
    HANDLE m = OpenMutexA(SYNCHRONIZE, FALSE, kMutexName);
    if (m == nullptr) return false;
    CloseHandle(m);
    return true;
}

void OnInit(HWND main) {
    Ui.main = main;
    Ui.dpi = OsWindowDpi(reinterpret_cast<WindowHandle>(main));
    RECT r{0, 0, Px(kWidth), Px(kHeight)};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(main, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(main, GWL_EXSTYLE)));
    SetWindowPos(main, nullptr, 40, 40, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    Ui.font = reinterpret_cast<HFONT>(SendMessageA(main, WM_GETFONT, 0, 0));
    MakePages(main);
    AddLabel(main, "", 10, kHeight - 46, kWidth - 290, 40, kNoteId);
    AddControl(main, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, kWidth - 276, kHeight - 40, 84, 28);
    AddButton(main, IDCANCEL, "キャンセル", kWidth - 184, kHeight - 40, 84, 28);
    AddButton(main, kApplyId, "適用(&A)", kWidth - 92, kHeight - 40, 84, 28);
    // The form was loaded before the window, so that a password could be asked first.
    const FormLoad state = Ui.loadState;
    const std::string& why = Ui.loadWhy;
    LoadPages();
    ShowPage(0);
    if (VellumarRunning())
        SetItemText(main, kNoteId,
                    "Vellumar が動いています。設定は次の起動から、スケジュールは次の使用期間から効きます。");
    else
        SetItemText(main, kNoteId, "設定は Vellumar の次の起動から効きます。");
    if (state != FormLoad::Ok) {
        ShowWindow(main, SW_SHOW);
        if (state == FormLoad::Missing) SayInfo(main, why);
        else SayProblem(main, why);
        if (state != FormLoad::Missing) {
            EnableItem(main, IDOK, false);
            EnableItem(main, kApplyId, false);
        }
    }
}

INT_PTR CALLBACK MainProc(HWND main, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: OnInit(main); return TRUE;
        case WM_NOTIFY: {
            const NMHDR* n = reinterpret_cast<const NMHDR*>(lParam);
            if (n->idFrom == kTabsId && n->code == TCN_SELCHANGE) ShowPage(TabCtrl_GetCurSel(Ui.tabs));
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    if (Apply()) DestroyWindow(main);
                    return TRUE;
                case kApplyId: Apply(); return TRUE;
                case IDCANCEL: DestroyWindow(main); return TRUE;
                default: return FALSE;
            }
        case WM_DPICHANGED:
            RescaleForDpi(main, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return TRUE;
        case WM_DESTROY: PostQuitMessage(0); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    Ui.instance = instance;
    INITCOMMONCONTROLSEX cc{sizeof cc, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&cc);
    CoInitialize(nullptr);
    // The settings file beside this program, as vellumar.exe finds it beside itself.
    SettingsPath(AppState.SettingsPath, sizeof AppState.SettingsPath);
    char folder[MAX_PATH + 1] = "";
    ProgramFilePath("", folder, sizeof folder);
    Ui.folder = folder;
    // The program folder is the current one, as for vellumar.exe, whatever folder started us.
    if (!Ui.folder.empty()) SetCurrentDirectoryA(Ui.folder.c_str());
    Ui.loadState = LoadSettingsForm(&Ui.form, &Ui.loadWhy);
    // A file with a release password shows nothing of itself until it is given.
    if (GateNeeded(Ui.form) && !AskSettingPassword()) {
        CoUninitialize();
        return 0;
    }
    const std::vector<DWORD> tmpl =
        DialogTemplate(L"Vellumar の設定", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME, 300, 250);
    HWND main = CreateDialogIndirectParamA(instance, reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()), nullptr, MainProc, 0);
    if (main == nullptr) return 1;
    ShowWindow(main, show == SW_HIDE ? SW_SHOWNORMAL : show);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // Ctrl+Tab and Ctrl+Shift+Tab go through the pages, as in every tabbed dialog.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000)) {
            const int step = (GetKeyState(VK_SHIFT) & 0x8000) ? kPageCount - 1 : 1;
            ShowPage((shownPage + step) % kPageCount);
            continue;
        }
        if (!IsDialogMessageA(main, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    CoUninitialize();
    return 0;
}
