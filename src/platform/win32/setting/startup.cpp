// The shortcut in the user's Startup folder that starts vellumar.exe with -s, made and removed through the shell.
#include "platform/win32/setting/setting_ui.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>


namespace {

constexpr const char* kShortcutName = "Vellumar.lnk";

std::string ShortcutPath() {
    char folder[MAX_PATH] = "";
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::string();
    return std::string(folder) + "\\" + kShortcutName;
}

}  // namespace

bool StartupShortcutExists() {
    const std::string path = ShortcutPath();
    return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool SetStartupShortcut(bool present, std::string* why) {
    const std::string path = ShortcutPath();
    if (path.empty()) {
        *why = "スタートアップのフォルダが見つかりませんぜ。";
        return false;
    }
    if (!present) {
        if (!DeleteFileA(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
            *why = "スタートアップのショートカットを消せませんでしたぜ。";
            return false;
        }
        SHChangeNotify(SHCNE_DELETE, SHCNF_PATHA, path.c_str(), nullptr);
        return true;
    }
    const std::string target = Ui.folder + "vellumar.exe";
    IShellLinkA* link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&link));
    if (SUCCEEDED(hr)) {
        link->SetPath(target.c_str());
        link->SetArguments("-s");
        link->SetWorkingDirectory(Ui.folder.c_str());
        link->SetDescription("Vellumar (Windows と一緒に起動)");
        IPersistFile* file = nullptr;
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
        if (SUCCEEDED(hr)) {
            wchar_t wide[MAX_PATH * 2] = L"";
            if (MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH * 2) == 0) hr = E_FAIL;
            else hr = file->Save(wide, TRUE);
            file->Release();
        }
        link->Release();
    }
    if (FAILED(hr)) {
        *why = "スタートアップにショートカットを作れませんでしたぜ。";
        return false;
    }
    SHChangeNotify(SHCNE_CREATE, SHCNF_PATHA, path.c_str(), nullptr);
    return true;
}
