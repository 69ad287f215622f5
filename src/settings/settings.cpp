// The settings file vellumar.ini: typed key access, the section read, the program's paths and the start-up flags.
#include "settings/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "log/text.h"
#include "platform/platform.h"
#include "settings/profile.h"
#include "settings/safe_file.h"
#include "core/app_state.h"

namespace {

// The GUI thread and action worker threads both write; a write is a read of
// the whole file, a change and a replace, and two of them must not interleave.
std::mutex settingsLock;

constexpr size_t kModulePathCap = 260;
constexpr size_t kDriveCap = 12;
constexpr size_t kFolderCap = 264;
constexpr size_t kNumberCap = 36;

const char* File() {
    return AppState.SettingsPath;
}

// Copies length bytes of source (or fewer, to fit) and terminates, within cap.
void CopyCut(char* dest, size_t cap, const char* source, size_t length) {
    if (dest == nullptr || cap == 0) return;
    if (length > cap - 1) length = cap - 1;
    std::memmove(dest, source, length);
    dest[length] = '\0';
}

// A missing or unreadable file reads as empty: every key takes its default.
std::string Content() {
    std::string content;
    ReadWholeBytes(File(), content);
    return content;
}

// The current bytes for a change. A file that exists but could not be opened
// must not be taken for empty, or the replace would wipe every other key.
bool ContentForChange(std::string* content) {
    return ReadWholeBytes(File(), *content) || ReadOrCreateBytes(File(), *content);
}

bool WriteLocked(const char* section, const char* key, const char* text) {
    std::string content;
    if (!ContentForChange(&content)) return false;
    const std::string changed = ProfileSetValue(content, section, key, text);
    if (changed == content) return true;
    return ReplaceFileSafely(File(), changed);
}

bool DeleteLocked(const char* section, const char* key) {
    std::string content;
    if (!ReadWholeBytes(File(), content)) return false;
    bool removed = false;
    const std::string changed = ProfileDeleteKey(content, section, key, &removed);
    if (!removed) return true;
    return ReplaceFileSafely(File(), changed);
}

int32_t ReadIntLocked(const char* section, const char* key, int32_t def) {
    if (section == nullptr || key == nullptr) return def;
    const std::string content = Content();
    std::string_view value;
    if (!ProfileGetValue(content, section, key, &value)) return def;
    return ProfileParseInt(value, def);
}

uint8_t Low8(int32_t value) {
    return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu);
}

// Position just past a one-byte character c of path, walking from start to the
// NUL and stepping over double-byte characters whole; notFound when none.
size_t PastLast(const char* path, size_t start, char c, size_t notFound, size_t* end) {
    size_t found = notFound;
    size_t i = start;
    while (path[i] != '\0') {
        if (OsIsDBCSLeadByte(static_cast<uint8_t>(path[i])) && path[i + 1] != '\0') {
            i += 2;
            continue;
        }
        if (path[i] == c) found = i + 1;
        ++i;
    }
    *end = i;
    return found;
}

}  // namespace

int32_t ReadSettingInt(const char* section, const char* key, int32_t def) {
    std::lock_guard<std::mutex> hold(settingsLock);
    return ReadIntLocked(section, key, def);
}

char* ReadSettingText(const char* section, const char* key, const char* def, char* dest, size_t cap) {
    if (dest == nullptr || cap == 0) return dest;
    std::lock_guard<std::mutex> hold(settingsLock);
    std::string_view value;
    const std::string content = Content();
    if (section != nullptr && key != nullptr && ProfileGetValue(content, section, key, &value)) {
        CopyCut(dest, cap, value.data(), value.size());
    } else {
        const char* fallback = def != nullptr ? def : "";
        CopyCut(dest, cap, fallback, std::strlen(fallback));
    }
    return dest;
}

bool WriteSettingInt(const char* section, const char* key, int32_t value) {
    char text[kNumberCap];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return WriteSettingText(section, key, text);
}

bool WriteSettingText(const char* section, const char* key, const char* text) {
    if (section == nullptr || key == nullptr) return false;
    std::lock_guard<std::mutex> hold(settingsLock);
    if (text == nullptr) return DeleteLocked(section, key);
    return WriteLocked(section, key, text);
}

bool DeleteSettingKey(const char* section, const char* key) {
    if (section == nullptr || key == nullptr) return false;
    std::lock_guard<std::mutex> hold(settingsLock);
    return DeleteLocked(section, key);
}

void AddSettingInt(const char* section, const char* key, int32_t delta) {
    if (section == nullptr || key == nullptr) return;
    std::lock_guard<std::mutex> hold(settingsLock);
    // 32-bit wrap-around, as the sum of two signed words.
    const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(ReadIntLocked(section, key, 0)) +
                                             static_cast<uint32_t>(delta));
    char text[kNumberCap];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(sum));
    WriteLocked(section, key, text);
}

uint32_t ReadSettingSection(const char* section, char** out) {
    if (section == nullptr || out == nullptr) return 0;
    std::lock_guard<std::mutex> hold(settingsLock);
    FileHandle file = OsCreateFile(File(), kFileRead, kShareRead, kOpenExisting);
    if (file == nullptr) return 0;
    const int64_t fileSize = OsGetFileSize(file);
    OsCloseFile(file);
    // The section's text is never longer than the file, so file size + 1 holds it.
    if (fileSize <= 0 || fileSize >= INT32_MAX) return 0;
    const size_t size = static_cast<size_t>(fileSize) + 1;

    const std::string content = Content();
    const std::vector<std::string_view> lines = ProfileSectionLines(content, section);
    char* buffer = static_cast<char*>(std::calloc(size, 1));
    if (buffer == nullptr) return 0;
    // Cut to the buffer should the file have grown since its size was taken.
    const size_t used = ProfilePackLines(lines, buffer, size);
    if (used == 0) {
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    return static_cast<uint32_t>(used);
}

void SplitModulePath(const char* path, char* drive, size_t driveCap, char* folder, size_t folderCap, char* base,
                     size_t baseCap, char* extension, size_t extensionCap) {
    if (path == nullptr || path[0] == '\0' || path[1] != ':' || path[2] != '\\') return;
    CopyCut(drive, driveCap, path, 2);

    size_t end = 0;
    // The walk starts on the backslash after the colon, so a position is always found.
    const size_t folderEnd = PastLast(path, 2, '\\', 3, &end);
    CopyCut(folder, folderCap, path + 2, folderEnd - 2);

    const size_t dot = PastLast(path, folderEnd, '.', 0, &end);
    const size_t baseEnd = dot == 0 ? end : dot - 1;
    CopyCut(base, baseCap, path + folderEnd, baseEnd - folderEnd);
    if (extension != nullptr && baseEnd != 0) CopyCut(extension, extensionCap, path + baseEnd, end - baseEnd);
}

const char* ProgramFilePath(const char* name, char* dest, size_t cap) {
    if (FindText(1, name, "\\") != 0) return name;
    if (dest == nullptr || cap == 0) return dest;
    char module[kModulePathCap] = {};
    OsGetModuleFileName(module, sizeof module);
    char folder[kFolderCap] = {};
    dest[0] = '\0';
    SplitModulePath(module, dest, cap, folder, sizeof folder, nullptr, 0, nullptr, 0);
    const size_t used = std::strlen(dest);
    std::snprintf(dest + used, cap - used, "%s%s", folder, name);
    return dest;
}

char* SettingsPath(char* dest, size_t cap) {
    if (dest == nullptr || cap == 0) return dest;
    char module[kModulePathCap] = {};
    OsGetModuleFileName(module, sizeof module);
    char drive[kDriveCap] = {};
    char folder[kFolderCap] = {};
    SplitModulePath(module, drive, sizeof drive, folder, sizeof folder, nullptr, 0, nullptr, 0);
    std::snprintf(dest, cap, "%s%s%s.ini", drive, folder, "vellumar");
    return dest;
}

void LoadStartFlags() {
    AppState.StatusLayout = Low8(ReadSettingInt(SETTING, key::wDsp, 0));
    AppState.DragToMove = Low8(ReadSettingInt(SETTING, key::wMov, 0));
    AppState.ClickOpensViewer = Low8(ReadSettingInt(SETTING, key::mLog, 0));
    AppState.EndOnSuspend = Low8(ReadSettingInt(SETTING, key::EndStn, 0));
    AppState.EndOnScreenSaver = Low8(ReadSettingInt(SETTING, key::EndScr, 0));
    AppState.LDay = Low8(ReadSettingInt(SETTING, key::LDay, 0));
    AppState.LUsr = Low8(ReadSettingInt(SETTING, key::LUsr, def::LUsr));
    AppState.LZero = Low8(ReadSettingInt(SETTING, key::LZero, 0));
    AppState.DayStartMinutes = ReadSettingInt(SETTING, key::DatTim, 0);
    AppState.ViewerSplit =
        static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(ReadSettingInt(AVERAGE, key::Splt, def::Splt))));
    AppState.ViewerLinked = Low8(ReadSettingInt(AVERAGE, key::Rendo, 0));
    ReadSettingText(SETTING, key::Pass, "", AppState.ReleasePassword, kPassCap);
}
