// Whole-file read and crash-safe whole-file replace, over the platform's file calls.
#include "settings/safe_file.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/platform.h"

namespace {

bool ReadAll(FileHandle file, std::string& out) {
    // Straight into the text, asking for a byte more than the size: a short
    // read is the end of the file, so a file read whole takes one call, and
    // only one that grew meanwhile needs more.
    const int64_t size = OsGetFileSize(file);
    constexpr size_t kMore = 65536;
    size_t want = size > 0 && size < INT32_MAX ? static_cast<size_t>(size) + 1 : kMore;
    size_t used = 0;
    for (;;) {
        out.resize(used + want);
        size_t done = 0;
        if (!OsReadFile(file, out.data() + used, want, &done)) return false;
        used += done;
        if (done < want) {
            out.resize(used);
            return true;
        }
        want = kMore;
    }
}

bool ReadWith(const char* path, uint32_t disposition, std::string& out) {
    out.clear();
    // Delete sharing too: another program's rename over the file must never fail on our read.
    FileHandle file = OsCreateFile(path, kFileRead, kShareRead | kShareWrite | kShareDelete, disposition);
    if (file == nullptr) return false;
    const bool ok = ReadAll(file, out);
    OsCloseFile(file);
    if (!ok) out.clear();
    return ok;
}

// Every byte of data, however the platform splits the writes.
bool WriteAll(FileHandle file, const std::string& data) {
    size_t written = 0;
    while (written < data.size()) {
        size_t done = 0;
        if (!OsWriteFile(file, data.data() + written, data.size() - written, &done) || done == 0) return false;
        written += done;
    }
    return true;
}

bool WriteNewFile(const char* path, uint32_t share, const std::string& data) {
    FileHandle file = OsCreateFile(path, kFileWrite, share, kCreateAlways);
    if (file == nullptr) return false;
    const bool ok = WriteAll(file, data) && OsFlushFile(file);
    OsCloseFile(file);
    return ok;
}

}  // namespace

bool ReadWholeBytes(const char* path, std::string& out) {
    return ReadWith(path, kOpenExisting, out);
}

FileRead ReadWholeBytesPatiently(const char* path, std::string& out) {
    for (int attempt = 1;; ++attempt) {
        if (ReadWith(path, kOpenExisting, out)) return FileRead::Ok;
        if (!OsFileExists(path)) {
            // Gone between the open and the look-up, or never there: one more
            // open tells a file that was only being replaced from a missing one.
            if (ReadWith(path, kOpenExisting, out)) return FileRead::Ok;
            if (!OsFileExists(path)) return FileRead::Missing;
        }
        if (attempt >= kFileTries) return FileRead::Failed;
        OsSleep(kFileRetryMilliseconds);
    }
}

bool ReadOrCreateBytes(const char* path, std::string& out) {
    return ReadWith(path, kOpenAlways, out);
}

bool ReplaceFileSafely(const char* path, const std::string& data) {
    // Unique per thread, so that two writers never share a temporary.
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".~%u.tmp", static_cast<unsigned>(OsCurrentThreadId()));
    const std::string temporary = std::string(path) + suffix;

    if (WriteNewFile(temporary.c_str(), kShareNone, data) && OsReplaceByRename(temporary.c_str(), path)) return true;
    OsDeleteFile(temporary.c_str());
    return false;
}

namespace {

struct Leftovers {
    std::string prefix;  // the settings file's name with ".~"
    std::string folder;  // its folder, with the backslash, or empty
    std::vector<std::string> names;
};

void NoteLeftover(const char* name, void* context) {
    auto* leftovers = static_cast<Leftovers*>(context);
    const std::string text = name;
    // Only ours: the file's name, ".~", digits, ".tmp".
    if (text.size() <= leftovers->prefix.size() + 4 || text.compare(0, leftovers->prefix.size(), leftovers->prefix) != 0)
        return;
    if (text.compare(text.size() - 4, 4, ".tmp") != 0) return;
    for (size_t i = leftovers->prefix.size(); i < text.size() - 4; ++i)
        if (text[i] < '0' || text[i] > '9') return;
    leftovers->names.push_back(leftovers->folder + text);
}

}  // namespace

void RemoveLeftoverTemporaries(const char* path) {
    const std::string full = path;
    const size_t slash = full.find_last_of("\\/");
    Leftovers leftovers;
    leftovers.folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    leftovers.prefix = full.substr(slash == std::string::npos ? 0 : slash + 1) + ".~";
    const std::string pattern = full + ".~*.tmp";
    OsFindFiles(pattern.c_str(), NoteLeftover, &leftovers);
    for (const std::string& name : leftovers.names) OsDeleteFile(name.c_str());
}
