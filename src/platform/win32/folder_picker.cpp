// The win32 folder picker of the viewer: SHBrowseForFolderA with a field to type a path, its item list turned into a path.
#include "platform/win32/win.h"

#include <shlobj.h>

namespace {

constexpr int kFolderFieldId = 0x3745;  // the dialog's field (IDD_FOLDERTEXT)

// A path typed into the field in full (C:\... or \\server\share) when OK was pressed. Windows
// opens such a path itself; Wine's dialog keeps to its tree, so the picker reads the field too.
char g_typed[MAX_PATH];
WNDPROC g_dialogProc = nullptr;

bool IsFullPath(const char* p) {
    const bool drive = ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':' && p[2] == '\\';
    return drive || (p[0] == '\\' && p[1] == '\\' && p[2] != '\0');
}

LRESULT CALLBACK PickerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        char typed[MAX_PATH] = "";
        GetDlgItemTextA(dialog, kFolderFieldId, typed, sizeof typed);
        if (IsFullPath(typed)) lstrcpynA(g_typed, typed, sizeof g_typed);
    }
    return CallWindowProcA(g_dialogProc, dialog, message, wParam, lParam);
}

int CALLBACK PickerEvent(HWND dialog, UINT message, LPARAM, LPARAM) {
    if (message == BFFM_INITIALIZED)
        g_dialogProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PickerDialogProc)));
    return 0;
}

}  // namespace

bool OsPickFolder(WindowHandle owner, const char* title, char* out, size_t cap) {
    if (cap == 0) return false;
    out[0] = '\0';
    g_typed[0] = '\0';
    char display[MAX_PATH] = "";
    BROWSEINFOA info{};
    info.hwndOwner = reinterpret_cast<HWND>(owner);
    info.pszDisplayName = display;
    info.lpszTitle = title;
    info.lpfn = PickerEvent;
    // A folder of the file system only; the field takes a typed share such as \\pc2\vellumar.
    // The dialog of that field is made of COM objects, which want the thread's apartment first.
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    const bool com = SUCCEEDED(OleInitialize(nullptr));
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (com) OleUninitialize();
    if (item == nullptr) return false;
    char path[MAX_PATH] = "";
    const bool got = SHGetPathFromIDListA(item, path) != 0;
    CoTaskMemFree(item);
    const char* chosen = g_typed[0] != '\0' ? g_typed : (got ? path : "");
    const size_t n = strlen(chosen);
    if (n == 0 || n >= cap) return false;
    memcpy(out, chosen, n + 1);
    return true;
}
