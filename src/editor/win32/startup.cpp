// The shortcut in the user's Startup folder that starts vellumar.exe with -s, made and removed through the shell.
#include "editor/win32/setting_ui.h"

#include <objbase.h>
#include <shlobj.h>
#include <shellapi.h>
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
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
        // The shell's own delete, which also tells Explorer; the name ends in two zero bytes.
        std::string from = path;
        from.push_back('\0');
        SHFILEOPSTRUCTA op{};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
        if (SHFileOperationA(&op) != 0 || op.fAnyOperationsAborted ||
            GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            *why = "スタートアップのショートカットを消せませんでしたぜ。";
            return false;
        }
        return true;
    }
    if (Ui.folder.empty()) {
        // A program started from a network path (\\server\...) has no drive folder to point at.
        *why = "このフォルダからはスタートアップのショートカットを作れませんぜ。ドライブのフォルダに置いてくだせぇ。";
        return false;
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
