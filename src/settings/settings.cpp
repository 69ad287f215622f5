// The settings file vellumar.ini: typed key access, the section read, the program's paths and the start-up flags.
#include "settings/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/text.h"
#include "platform/platform.h"
#include "settings/profile.h"
#include "settings/safe_file.h"
#include "core/app_state.h"

namespace {

// The GUI thread and action worker threads both write; a write is a read of
// the whole file, a change and a replace, and two of them must not interleave.
// Within it, the lock shared with the other program (setting.exe, or
// vellumar.exe for it) covers the re-read and the replace.
std::mutex settingsLock;

// How long a write waits for the other program to finish its replace.
constexpr uint32_t kSharedLockWaitMilliseconds = 5000;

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

// One recorded change of a transaction: a value set, a key removed, or a
// section's lines replaced.
struct Change {
    std::string section, key, value;
    bool remove;
    bool lines = false;
    std::vector<std::string> sectionLines;
    bool add = false;  // outside a transaction: delta added to the value the file holds then
    int32_t delta = 0;
};

// The open transaction: the file as read once, and the changes made since.
// Each thread has its own, so a worker never touches the GUI thread's; calls
// from threads without one go to the file as ever, and the commit applies the
// changes to the file as it is then, so that their writes are kept.
struct Transaction {
    bool open = false;
    uint32_t owner = 0;
    FileRead loaded = FileRead::Missing;
    bool readDone = false;
    std::string copy;
    ProfileIndex index;
    std::vector<Change> changes;
    std::unordered_map<std::string, size_t> latest;  // index name -> its last change
};
thread_local Transaction tx;
uint64_t transactionsBegun = 0;

// Changes that could not be stored when they were made (the file held, the
// other program's lock not given up in time): they go in first at the next
// write that gets through. A transaction's own failure is its caller's to
// redo, with what it decides then; only what nobody redoes waits here.
std::vector<Change> kept;
// Whether the last write failed, and whether the user has still to be told.
bool writeFailing = false;
bool failureUntold = false;

bool InTransaction() {
    return tx.open && tx.owner == OsCurrentThreadId();
}

// The transaction's copy, read at its first use.
FileRead LoadCopy() {
    if (!tx.readDone) {
        tx.loaded = ReadWholeBytesPatiently(File(), tx.copy);
        tx.readDone = true;
        if (tx.loaded != FileRead::Ok) tx.copy.clear();
        ProfileBuildIndex(tx.copy, &tx.index);
    }
    return tx.loaded;
}

// A key as the transaction sees it: its last change, else the copy. A copy
// that could not be read gives no values; the commit then refuses to write.
bool TransactionValue(const char* section, const char* key, std::string_view* value) {
    if (LoadCopy() == FileRead::Failed) return false;
    const std::string name = ProfileIndexName(section, key);
    const auto changed = tx.latest.find(name);
    if (changed != tx.latest.end()) {
        const Change& c = tx.changes[changed->second];
        if (c.remove) return false;
        *value = c.value;
        return true;
    }
    const auto found = tx.index.values.find(name);
    if (found == tx.index.values.end()) return false;
    *value = found->second;
    return true;
}

void Record(const char* section, const char* key, const char* value) {
    tx.latest[ProfileIndexName(section, key)] = tx.changes.size();
    tx.changes.push_back(Change{section, key, value != nullptr ? value : "", value == nullptr, false, {}});
}

// 32-bit wrap-around, as the sum of two signed words.
int32_t WrappedSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

std::string NumberText(int32_t value) {
    char text[kNumberCap];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

std::string Apply(std::string content, const Change& c) {
    if (c.lines) return ProfileSetSectionLines(content, c.section, c.sectionLines);
    if (c.add) {
        std::string_view now;
        const int32_t before = ProfileGetValue(content, c.section, c.key, &now) ? ProfileParseInt(now, 0) : 0;
        return ProfileSetValue(content, c.section, c.key, NumberText(WrappedSum(before, c.delta)));
    }
    if (c.remove) {
        bool removed = false;
        return ProfileDeleteKey(content, c.section, c.key, &removed);
    }
    return ProfileSetValue(content, c.section, c.key, c.value);
}

// The kept changes and then these applied to content, in order. A run of
// plain values and removals goes in one pass over the file, so that a
// checkpoint's handful of keys costs one copy of the file, whatever its size.
std::string ApplyAll(const std::string& content, const std::vector<Change>& changes) {
    std::string result = content;
    std::vector<ProfileEdit> run;
    const auto flush = [&] {
        if (!run.empty()) result = ProfileApplyEdits(result, run);
        run.clear();
    };
    for (const std::vector<Change>* list : {static_cast<const std::vector<Change>*>(&kept), &changes}) {
        for (const Change& c : *list) {
            if (!c.lines && !c.add) {
                run.push_back(ProfileEdit{c.section, c.key, c.value, c.remove});
                continue;
            }
            flush();
            result = Apply(std::move(result), c);
        }
    }
    flush();
    return result;
}

// Replaces the file with content, trying again for a moment when refused.
bool StorePatiently(const std::string& content) {
    for (int attempt = 1;; ++attempt) {
        if (ReplaceFileSafely(File(), content)) return true;
        if (attempt >= kFileTries) return false;
        OsSleep(kFileRetryMilliseconds);
    }
}

// Holds the lock both programs take around a re-read and replace of the file.
struct SharedFileHold {
    FileLockHandle lock;
    bool taken;
    explicit SharedFileHold(const char* path)
        : lock(OsOpenFileLock(path)), taken(lock != nullptr && OsTakeFileLock(lock, kSharedLockWaitMilliseconds)) {}
    ~SharedFileHold() {
        if (taken) OsReleaseFileLock(lock);
        OsCloseFileLock(lock);
    }
    SharedFileHold(const SharedFileHold&) = delete;
    SharedFileHold& operator=(const SharedFileHold&) = delete;
};

// A change to a newer one of the same key (or section) makes an older kept one moot.
bool Supersedes(const Change& newer, const Change& older) {
    if (newer.add || older.lines != newer.lines) return false;
    if (!ProfileNamesEqual(newer.section, older.section)) return false;
    return newer.lines || ProfileNamesEqual(newer.key, older.key);
}

void Keep(const std::vector<Change>& changes) {
    for (const Change& c : changes) {
        std::erase_if(kept, [&c](const Change& older) { return Supersedes(c, older); });
        kept.push_back(c);
    }
}

// The file as it is now with the kept changes and then these applied, in one
// replace under the shared lock: what the other program stored meanwhile stays.
// A file that exists but could not be read is never taken for empty, or the
// replace would wipe every other key; a missing one is made.
// keepIfFailed: what could not be stored waits for the next write.
bool StoreChanges(const std::vector<Change>& changes, bool keepIfFailed) {
    bool stored = false;
    {
        SharedFileHold hold(File());
        std::string content;
        FileRead read = hold.taken ? ReadWholeBytesPatiently(File(), content) : FileRead::Failed;
        if (read == FileRead::Missing) {
            // Nothing to remove from a file that is not there, and no file is made for it.
            const auto removal = [](const Change& c) { return c.remove; };
            if (std::all_of(kept.begin(), kept.end(), removal) && std::all_of(changes.begin(), changes.end(), removal))
                return false;
            read = ReadOrCreateBytes(File(), content) ? FileRead::Ok : FileRead::Failed;
        }
        if (read == FileRead::Ok) {
            const std::string changed = ApplyAll(content, changes);
            stored = changed == content || StorePatiently(changed);
        }
    }
    if (stored) {
        kept.clear();
        writeFailing = false;
        return true;
    }
    if (keepIfFailed) Keep(changes);
    if (!writeFailing) failureUntold = true;
    writeFailing = true;
    return false;
}

bool ChangeFile(const Change& c) {
    return StoreChanges({c}, true);
}

bool WriteLocked(const char* section, const char* key, const char* text) {
    if (InTransaction()) {
        Record(section, key, text);
        return true;
    }
    return ChangeFile(Change{section, key, text, false, false, {}});
}

bool DeleteLocked(const char* section, const char* key) {
    if (InTransaction()) {
        Record(section, key, nullptr);
        return true;
    }
    return ChangeFile(Change{section, key, "", true, false, {}});
}

// The value of a key: true and *value when there; false when the key is
// missing or the file could not be read (*failed tells which).
bool ValueLocked(const char* section, const char* key, std::string* value, bool* failed) {
    *failed = false;
    if (section == nullptr || key == nullptr) return false;
    std::string_view found;
    if (InTransaction()) {
        const bool there = TransactionValue(section, key, &found);
        *failed = tx.loaded == FileRead::Failed;
        if (there) value->assign(found);
        return there;
    }
    std::string content;
    const FileRead read = ReadWholeBytesPatiently(File(), content);
    *failed = read == FileRead::Failed;
    if (read != FileRead::Ok || !ProfileGetValue(content, section, key, &found)) return false;
    value->assign(found);
    return true;
}

int32_t ReadIntLocked(const char* section, const char* key, int32_t def, bool* failed) {
    std::string value;
    if (!ValueLocked(section, key, &value, failed)) return def;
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

void BeginSettingsTransaction() {
    std::lock_guard<std::mutex> hold(settingsLock);
    tx = Transaction{};
    tx.open = true;
    tx.owner = OsCurrentThreadId();
    ++transactionsBegun;
}

uint64_t SettingsTransactionNumber() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return transactionsBegun;
}

SettingsFileState SettingsTransactionRead() {
    std::lock_guard<std::mutex> hold(settingsLock);
    if (!InTransaction()) return SettingsFileState::Readable;
    switch (LoadCopy()) {
        case FileRead::Ok: return SettingsFileState::Readable;
        case FileRead::Missing: return SettingsFileState::Missing;
        default: return SettingsFileState::Unreadable;
    }
}

bool CommitSettingsTransaction(SettingsFailure failure) {
    std::lock_guard<std::mutex> hold(settingsLock);
    if (!InTransaction()) return false;
    Transaction done = std::move(tx);
    tx = Transaction{};
    // Nothing decided on a copy that could not be read may reach the file.
    if (done.readDone && done.loaded == FileRead::Failed) return false;
    if (done.changes.empty() && kept.empty()) return true;
    return StoreChanges(done.changes, failure == SettingsFailure::KeepForNextWrite);
}

bool TakeSettingsWriteFailure() {
    std::lock_guard<std::mutex> hold(settingsLock);
    const bool untold = failureUntold;
    failureUntold = false;
    return untold;
}

bool SettingsWritesKept() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return !kept.empty();
}

void ResetSettingsStore() {
    std::lock_guard<std::mutex> hold(settingsLock);
    kept.clear();
    writeFailing = false;
    failureUntold = false;
    tx = Transaction{};
}

bool SettingsTransactionCopyDamaged() {
    std::lock_guard<std::mutex> hold(settingsLock);
    if (!InTransaction() || LoadCopy() != FileRead::Ok) return false;
    return tx.copy.find('\0') != std::string::npos;
}

void AbandonSettingsTransaction() {
    std::lock_guard<std::mutex> hold(settingsLock);
    if (InTransaction()) tx = Transaction{};
}

bool SettingsTransactionOpen() {
    std::lock_guard<std::mutex> hold(settingsLock);
    return InTransaction();
}

bool ReadSettingValue(const char* section, const char* key, std::string* value, bool* failed) {
    std::lock_guard<std::mutex> hold(settingsLock);
    bool unreadable = false;
    const bool there = ValueLocked(section, key, value, &unreadable);
    if (failed != nullptr) *failed = unreadable;
    return there;
}

int32_t ReadSettingInt(const char* section, const char* key, int32_t def) {
    std::lock_guard<std::mutex> hold(settingsLock);
    bool failed = false;
    return ReadIntLocked(section, key, def, &failed);
}

char* ReadSettingText(const char* section, const char* key, const char* def, char* dest, size_t cap) {
    if (dest == nullptr || cap == 0) return dest;
    std::lock_guard<std::mutex> hold(settingsLock);
    std::string value;
    bool failed = false;
    if (ValueLocked(section, key, &value, &failed)) {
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

bool WriteSettingSection(const char* section, const std::vector<std::string>& lines) {
    if (section == nullptr) return false;
    std::lock_guard<std::mutex> hold(settingsLock);
    Change c{section, "", "", false, true, lines};
    if (InTransaction()) {
        tx.changes.push_back(std::move(c));
        return true;
    }
    return ChangeFile(c);
}

void AddSettingInt(const char* section, const char* key, int32_t delta) {
    if (section == nullptr || key == nullptr) return;
    std::lock_guard<std::mutex> hold(settingsLock);
    if (!InTransaction()) {
        // Read and written under one hold of the lock, so no other writer's sum slips between.
        Change add{section, key, "", false, false, {}};
        add.add = true;
        add.delta = delta;
        ChangeFile(add);
        return;
    }
    bool failed = false;
    const int32_t before = ReadIntLocked(section, key, 0, &failed);
    if (failed) return;  // a sum on a value that could not be read would replace it
    WriteLocked(section, key, NumberText(WrappedSum(before, delta)).c_str());
}

uint32_t ReadSettingSection(const char* section, char** out) {
    if (section == nullptr || out == nullptr) return 0;
    std::lock_guard<std::mutex> hold(settingsLock);
    std::string own;
    const std::string* content = &own;
    if (InTransaction()) {
        if (LoadCopy() != FileRead::Ok) return 0;
        // The section as the transaction sees it: its own changes are in the file's lines only at the commit.
        content = &tx.copy;
    } else if (ReadWholeBytesPatiently(File(), own) != FileRead::Ok) {
        return 0;
    }
    // The section's text is never longer than the file, so its size + 1 holds it.
    if (content->empty() || content->size() >= INT32_MAX) return 0;
    const size_t size = content->size() + 1;
    const std::vector<std::string_view> lines = ProfileSectionLines(*content, section);
    char* buffer = static_cast<char*>(std::calloc(size, 1));
    if (buffer == nullptr) return 0;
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

bool ParseWarningMinutes(const std::string& value, std::vector<int32_t>* minutes) {
    minutes->clear();
    if (value.empty()) return true;
    for (size_t at = 0;;) {
        size_t comma = value.find(',', at);
        if (comma == std::string::npos) comma = value.size();
        const std::string part = value.substr(at, comma - at);
        const bool digits = !part.empty() && part.size() <= 4 && part.find_first_not_of("0123456789") == std::string::npos;
        const int32_t m = digits ? ProfileParseInt(part, 0) : 0;
        if (m < 1 || m > kWarnMinutesMost || static_cast<int>(minutes->size()) >= kWarnMost) {
            minutes->clear();
            return false;
        }
        minutes->push_back(m);
        if (comma == value.size()) return true;
        at = comma + 1;
    }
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

int32_t IdleSecondsOf(int32_t minutes) {
    return minutes >= 1 && minutes <= kIdleMinutesMost ? minutes * 60 : 0;
}

void LoadStartFlags() {
    AppState.StatusLayout = Low8(ReadSettingInt(SETTING, key::wDsp, 0));
    AppState.DragToMove = Low8(ReadSettingInt(SETTING, key::wMov, 0));
    AppState.ClickOpensViewer = Low8(ReadSettingInt(SETTING, key::mLog, 0));
    AppState.EndOnSuspend = Low8(ReadSettingInt(SETTING, key::EndStn, 0));
    AppState.EndOnScreenSaver = Low8(ReadSettingInt(SETTING, key::EndScr, 0));
    AppState.AwaySeconds = IdleSecondsOf(ReadSettingInt(SETTING, key::Idle, 0));
    AppState.LDay = Low8(ReadSettingInt(SETTING, key::LDay, 0));
    AppState.LUsr = Low8(ReadSettingInt(SETTING, key::LUsr, def::LUsr));
    AppState.LZero = Low8(ReadSettingInt(SETTING, key::LZero, 0));
    AppState.DayStartMinutes = ReadSettingInt(SETTING, key::DatTim, 0);
    AppState.ViewerSplit =
        static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(ReadSettingInt(AVERAGE, key::Splt, def::Splt))));
    AppState.ViewerLinked = Low8(ReadSettingInt(AVERAGE, key::Rendo, 0));
    AppState.ViewerGraph = Low8(ReadSettingInt(AVERAGE, key::Graph, 0));
    ReadSettingText(SETTING, key::Pass, "", AppState.ReleasePassword, kPassCap);
}
