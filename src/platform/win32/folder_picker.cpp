// The win32 folder picker of the viewer: SHBrowseForFolderA with a field to type a path, its item list turned into a path.
#include "platform/win32/win.h"

#include <shlobj.h>

bool OsPickFolder(WindowHandle owner, const char* title, char* out, size_t cap) {
    if (cap == 0) return false;
    out[0] = '\0';
    char display[MAX_PATH] = "";
    BROWSEINFOA info{};
    info.hwndOwner = reinterpret_cast<HWND>(owner);
    info.pszDisplayName = display;
    info.lpszTitle = title;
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
    const size_t n = got ? strlen(path) : 0;
    if (n == 0 || n >= cap) return false;
    memcpy(out, path, n + 1);
    return true;
}
