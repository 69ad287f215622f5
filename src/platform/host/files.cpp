// The host's file layer: Windows-style paths on real POSIX files, with emulated sharing and injectable faults.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/desktop.h"
#include "platform/host/desktop_view.h"
#include "platform/host/host_files.h"
#include "platform/host/memory_files.h"
#include "platform/platform.h"

namespace {

// The calls on real files, or on the store in memory for the files it serves
// (the simulator's replay in memory); everything above them is the same either way.
int SysOpen(const std::string& mapped, int flags) {
    return hostmem::Covers(mapped) ? hostmem::Open(mapped, flags) : open(mapped.c_str(), flags, 0666);
}
int SysClose(int fd) { return hostmem::IsMemoryDescriptor(fd) ? hostmem::Close(fd) : close(fd); }
ssize_t SysRead(int fd, void* buffer, size_t size) {
    return hostmem::IsMemoryDescriptor(fd) ? hostmem::Read(fd, buffer, size) : read(fd, buffer, size);
}
ssize_t SysWrite(int fd, const void* data, size_t size) {
    return hostmem::IsMemoryDescriptor(fd) ? hostmem::Write(fd, data, size) : write(fd, data, size);
}
off_t SysSeek(int fd, off_t offset, int whence) {
    return hostmem::IsMemoryDescriptor(fd) ? hostmem::Seek(fd, offset, whence) : lseek(fd, offset, whence);
}
int SysTruncate(int fd, off_t size) {
    return hostmem::IsMemoryDescriptor(fd) ? hostmem::Truncate(fd, size) : ftruncate(fd, size);
}
int SysStatOf(int fd, struct stat* info) {
    return hostmem::IsMemoryDescriptor(fd) ? hostmem::StatOf(fd, info) : fstat(fd, info);
}
int SysStat(const std::string& mapped, struct stat* info) {
    return hostmem::Covers(mapped) ? hostmem::StatPath(mapped, info) : stat(mapped.c_str(), info);
}
int SysUnlink(const std::string& mapped) {
    return hostmem::Covers(mapped) ? hostmem::Unlink(mapped) : unlink(mapped.c_str());
}
// A rename between the store and a real folder cannot be made, as between two disks.
int SysRename(const std::string& from, const std::string& to, bool replace) {
    const bool fromMemory = hostmem::Covers(from);
    if (fromMemory != hostmem::Covers(to)) {
        errno = EXDEV;
        return -1;
    }
    if (fromMemory) return hostmem::Rename(from, to, replace);
    if (replace) return rename(from.c_str(), to.c_str());
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the no-replace flag: the layer's lock keeps our own
    // calls from slipping between the test and the rename.
    struct stat info;
    if (lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(from.c_str(), to.c_str());
}

struct OpenFile {
    int fd;
    uint32_t access;
    uint32_t share;
    dev_t device;
    ino_t inode;
    std::string mapped;
    bool held;  // opened by "another program" through HostHoldFile
    bool regular;
};

struct OpenFault {
    std::string mapped;
    bool always;
};

// One lock over the whole layer: file calls come from several threads, and
// the sharing check and the open must happen as one step.
std::mutex filesLock;
std::map<uintptr_t, OpenFile> openFiles;
uintptr_t nextHandle = 1;
std::map<char, std::string> driveRoots;
std::vector<OpenFault> openFaults;
int writeCountdown = 0;
bool writeFailFromThenOn = false;
bool writesFailing = false;
bool renamesRefused = false;
std::string refusedRenamePath;  // empty: every rename is refused while renamesRefused
uint64_t openCalls = 0;
uint64_t writeOpenCalls = 0;
int readCountdown = 0;

// Counted calls, and the one that is cut or fails. The kinds are kept for the
// first calls after a reset only: a test replays a day or two, while a
// simulated year makes millions of calls that nobody reads.
uint64_t callCount = 0;
std::vector<const char*> callLog;
uint64_t cutAt = 0;
int cutWritePercent = 0;
uint64_t failAt = 0;

std::map<std::string, HostFileTally> tallies;

std::string BaseName(const std::string& mapped) {
    const size_t slash = mapped.rfind('/');
    return slash == std::string::npos ? mapped : mapped.substr(slash + 1);
}

enum class CallFate { Goes, Fails, Cut };

// Counts a call of that kind; tells whether it goes on, fails, or ends the process.
CallFate CountCallLocked(const char* kind) {
    ++callCount;
    if (callLog.size() < kHostFileCallLogCap) callLog.push_back(kind);
    if (callCount == cutAt) return CallFate::Cut;
    if (callCount == failAt) return CallFate::Fails;
    return CallFate::Goes;
}

// The process ends inside the call. Thrown with the layer's lock released by
// the caller's guard as the stack unwinds.
[[noreturn]] void CutHere() {
    OsExitProcess(1);
}

std::string MapLocked(const char* path) {
    if (path == nullptr) return std::string();
    std::string mapped;
    const char* rest = path;
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        const auto root = driveRoots.find(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
        if (root == driveRoots.end()) return std::string();
        mapped = root->second;
        while (mapped.size() > 1 && mapped.back() == '/') mapped.pop_back();
        rest = path + 2;
        if (*rest != '\\' && *rest != '/') mapped += '/';
    }
    // A trail byte may be 0x5C; only a one-byte backslash separates folders.
    for (const char* p = rest; *p != '\0'; ++p) {
        if (OsIsDBCSLeadByte(static_cast<uint8_t>(*p)) && p[1] != '\0') {
            mapped += p[0];
            mapped += p[1];
            ++p;
        } else {
            mapped += *p == '\\' ? '/' : *p;
        }
    }
    return mapped;
}

bool Identity(const std::string& mapped, dev_t* device, ino_t* inode) {
    struct stat info;
    if (SysStat(mapped, &info) != 0) return false;
    *device = info.st_dev;
    *inode = info.st_ino;
    return true;
}

// Windows' rule: each side must share what the other asks for.
bool SharingAllows(const OpenFile& open, uint32_t access, uint32_t share) {
    if ((access & kFileRead) && !(open.share & kShareRead)) return false;
    if ((access & kFileWrite) && !(open.share & kShareWrite)) return false;
    if ((open.access & kFileRead) && !(share & kShareRead)) return false;
    if ((open.access & kFileWrite) && !(share & kShareWrite)) return false;
    return true;
}

bool OpenAllowed(const std::string& mapped, uint32_t access, uint32_t share) {
    if (openFiles.empty()) return true;  // nothing open to refuse it: the file need not be looked up
    dev_t device;
    ino_t inode;
    if (!Identity(mapped, &device, &inode)) return true;
    for (const auto& entry : openFiles) {
        const OpenFile& open = entry.second;
        if (open.device == device && open.inode == inode && !SharingAllows(open, access, share)) return false;
    }
    return true;
}

// Renaming or deleting needs every open of the file to share deletion.
bool DeleteAllowed(const std::string& mapped) {
    if (openFiles.empty()) return true;
    dev_t device;
    ino_t inode;
    if (!Identity(mapped, &device, &inode)) return true;
    for (const auto& entry : openFiles) {
        const OpenFile& open = entry.second;
        if (open.device == device && open.inode == inode && !(open.share & kShareDelete)) return false;
    }
    return true;
}

// A real path made absolute against the current directory, so that a fault set
// on "V:\\log.txt" also hits the program's own "log.txt".
std::string AbsoluteOf(const std::string& mapped) {
    if (mapped.empty() || mapped[0] == '/') return mapped;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return mapped;
    std::string out = cwd;
    if (out.back() != '/') out += '/';
    std::string rest = mapped;
    while (rest.rfind("./", 0) == 0) rest.erase(0, 2);
    return out + rest;
}

// A folder opened read-only (another PC's share): what the program tries to write there is refused and counted.
std::string readOnlyFolder;
dev_t readOnlyDevice = 0;
ino_t readOnlyInode = 0;
uint64_t readOnlyWriteAttempts = 0;

// Whether a mapped path lies in the read-only folder, by its name or by the identity of the folder that holds it.
bool InReadOnlyFolder(const std::string& mapped) {
    if (readOnlyFolder.empty() || mapped.empty()) return false;
    const std::string absolute = AbsoluteOf(mapped);
    if (absolute.rfind(readOnlyFolder + "/", 0) == 0) return true;
    const size_t slash = absolute.rfind('/');
    struct stat info;
    const std::string parent = slash == std::string::npos || slash == 0 ? "/" : absolute.substr(0, slash);
    return stat(parent.c_str(), &info) == 0 && info.st_dev == readOnlyDevice && info.st_ino == readOnlyInode;
}

// Counts and refuses a write into the read-only folder.
bool RefusedAsReadOnly(const std::string& mapped) {
    if (!InReadOnlyFolder(mapped)) return false;
    ++readOnlyWriteAttempts;
    return true;
}

bool TakeOpenFault(const std::string& mapped) {
    const std::string absolute = AbsoluteOf(mapped);
    for (auto fault = openFaults.begin(); fault != openFaults.end(); ++fault) {
        if (AbsoluteOf(fault->mapped) != absolute) continue;
        if (!fault->always) openFaults.erase(fault);
        return true;
    }
    return false;
}

bool RenameRefused(const std::string& source, const std::string& target) {
    if (!renamesRefused) return false;
    if (refusedRenamePath.empty()) return true;
    return AbsoluteOf(source) == refusedRenamePath || AbsoluteOf(target) == refusedRenamePath;
}

bool TakeWriteFault() {
    if (writesFailing) return true;
    if (writeCountdown > 0 && --writeCountdown == 0) {
        writesFailing = writeFailFromThenOn;
        return true;
    }
    return false;
}

OpenFile* Find(FileHandle file) {
    const auto entry = openFiles.find(reinterpret_cast<uintptr_t>(file));
    if (entry == openFiles.end() || entry->second.held) return nullptr;
    return &entry->second;
}

int OpenFlags(uint32_t access, uint32_t disposition) {
    int flags = O_CLOEXEC;
    if ((access & kFileRead) && (access & kFileWrite)) flags |= O_RDWR;
    else if (access & kFileWrite) flags |= O_WRONLY;
    else flags |= O_RDONLY;
    if (disposition == kCreateAlways) flags |= O_CREAT | O_TRUNC;
    if (disposition == kOpenAlways) flags |= O_CREAT;
    return flags;
}

// Opens and records the file; 0 when it cannot be opened.
uintptr_t OpenLocked(const std::string& mapped, uint32_t access, uint32_t share, uint32_t disposition, bool held) {
    if (mapped.empty()) return 0;
    if (disposition != kCreateAlways && disposition != kOpenExisting && disposition != kOpenAlways) return 0;
    if (!OpenAllowed(mapped, access, share)) return 0;
    const int fd = SysOpen(mapped, OpenFlags(access, disposition));
    if (fd < 0) return 0;
    struct stat info;
    if (SysStatOf(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        SysClose(fd);
        return 0;
    }
    const uintptr_t handle = nextHandle++;
    openFiles[handle] = OpenFile{fd, access, share, info.st_dev, info.st_ino, mapped, held, S_ISREG(info.st_mode)};
    return handle;
}

uint32_t NextThreadNumber() {
    static std::atomic<uint32_t> counter{0};
    return ++counter;
}

}  // namespace

// ---- controls -------------------------------------------------------------

void HostSetDriveRoot(char drive, const std::string& realFolder) {
    std::lock_guard<std::mutex> hold(filesLock);
    driveRoots[static_cast<char>(std::toupper(static_cast<unsigned char>(drive)))] = realFolder;
}


std::string HostMapPath(const char* path) {
    std::lock_guard<std::mutex> hold(filesLock);
    return MapLocked(path);
}

void HostFailOpen(const char* path, bool always) {
    std::lock_guard<std::mutex> hold(filesLock);
    openFaults.push_back(OpenFault{MapLocked(path), always});
}

void HostFailWrite(int nth, bool fromThenOn) {
    std::lock_guard<std::mutex> hold(filesLock);
    writeCountdown = nth > 0 ? nth : 0;
    writeFailFromThenOn = fromThenOn;
    writesFailing = false;
}

void HostRefuseRenames(bool refuse, const char* onlyPath) {
    std::lock_guard<std::mutex> hold(filesLock);
    renamesRefused = refuse;
    refusedRenamePath = refuse && onlyPath != nullptr ? AbsoluteOf(MapLocked(onlyPath)) : std::string();
}

bool HostHoldFile(const char* path, uint32_t share) {
    std::lock_guard<std::mutex> hold(filesLock);
    return OpenLocked(MapLocked(path), kFileRead | kFileWrite, share, kOpenExisting, true) != 0;
}

void HostReleaseFile(const char* path) {
    std::lock_guard<std::mutex> hold(filesLock);
    const std::string mapped = MapLocked(path);
    dev_t device;
    ino_t inode;
    const bool known = Identity(mapped, &device, &inode);
    for (auto entry = openFiles.begin(); entry != openFiles.end();) {
        const OpenFile& open = entry->second;
        const bool same = open.mapped == mapped || (known && open.device == device && open.inode == inode);
        if (open.held && same) {
            SysClose(open.fd);
            entry = openFiles.erase(entry);
        } else {
            ++entry;
        }
    }
}

extern HostFindOrder g_hostFindOrder;

void HostResetFileFaults() {
    g_hostFindOrder = HostFindOrder::AsListed;
    std::lock_guard<std::mutex> hold(filesLock);
    openFaults.clear();
    writeCountdown = 0;
    writeFailFromThenOn = false;
    writesFailing = false;
    renamesRefused = false;
    refusedRenamePath.clear();
    readOnlyFolder.clear();
    readOnlyWriteAttempts = 0;
    HostShortenLockWaits(false);
    HostReleaseEveryFileLock();
    readCountdown = 0;
    callCount = 0;
    callLog.clear();
    cutAt = 0;
    failAt = 0;
    for (auto entry = openFiles.begin(); entry != openFiles.end();) {
        if (entry->second.held) {
            SysClose(entry->second.fd);
            entry = openFiles.erase(entry);
        } else {
            ++entry;
        }
    }
}

int HostOpenFileCount() {
    std::lock_guard<std::mutex> hold(filesLock);
    int count = 0;
    for (const auto& entry : openFiles)
        if (!entry.second.held) ++count;
    return count;
}

// ---- the platform interface -----------------------------------------------

namespace {

FileHandle CreateFileCounted(const char* path, uint32_t access, uint32_t share, uint32_t disposition) {
    std::lock_guard<std::mutex> hold(filesLock);
    const CallFate fate = CountCallLocked("open");
    if (fate == CallFate::Cut) CutHere();
    ++openCalls;
    if (access & kFileWrite) ++writeOpenCalls;
    const std::string mapped = MapLocked(path);
    HostFileTally& tally = tallies[BaseName(mapped)];
    if (access & kFileWrite) ++tally.writeOpens;
    else ++tally.readOpens;
    // Creating a file writes to its folder, whatever access is asked for.
    if (((access & kFileWrite) || disposition != kOpenExisting) && RefusedAsReadOnly(mapped)) return nullptr;
    if (fate == CallFate::Fails || TakeOpenFault(mapped)) return nullptr;
    return reinterpret_cast<FileHandle>(OpenLocked(mapped, access, share, disposition, false));
}

// ---- screen captures: the file a screen copy's pixels go to --------------------------
thread_local bool capturePixelsOut = false;
std::map<uintptr_t, std::string> captureFiles;  // under filesLock: open captures and their program names

}  // namespace

void HostCapturePixelsTaken(bool taken) { capturePixelsOut = taken; }

FileHandle OsCreateFile(const char* path, uint32_t access, uint32_t share, uint32_t disposition) {
    FileHandle file = CreateFileCounted(path, access, share, disposition);
    if (!capturePixelsOut || !(access & kFileWrite)) return file;
    capturePixelsOut = false;
    if (file) {
        std::lock_guard<std::mutex> hold(filesLock);
        captureFiles[reinterpret_cast<uintptr_t>(file)] = path ? path : "";
    } else {
        HostRecordEffect("capture", {path ? path : "", "0"}, "failed");
    }
    return file;
}

bool OsReadFile(FileHandle file, void* buffer, size_t size, size_t* done) {
    std::lock_guard<std::mutex> hold(filesLock);
    if (done != nullptr) *done = 0;
    const CallFate fate = CountCallLocked("read");
    if (fate == CallFate::Cut) CutHere();
    OpenFile* open = Find(file);
    if (open == nullptr || !(open->access & kFileRead)) return false;
    if (fate == CallFate::Fails) return false;
    if (readCountdown > 0 && --readCountdown == 0) return false;
    // Linux moves at most this much in one call, whatever is asked.
    constexpr size_t kOneCallMost = 0x7ffff000;
    size_t total = 0;
    while (total < size) {
        const size_t asked = size - total;
        const ssize_t got = SysRead(open->fd, static_cast<char*>(buffer) + total, asked);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        total += static_cast<size_t>(got);
        // A file gives less than asked only at its end, as ReadFile reads it:
        // no call more just to hear that nothing follows.
        if (open->regular && static_cast<size_t>(got) < asked && asked <= kOneCallMost) break;
    }
    if (done != nullptr) *done = total;
    return true;
}

bool OsWriteFile(FileHandle file, const void* data, size_t size, size_t* done) {
    std::lock_guard<std::mutex> hold(filesLock);
    if (done != nullptr) *done = 0;
    const CallFate fate = CountCallLocked("write");
    OpenFile* open = Find(file);
    if (open == nullptr || !(open->access & kFileWrite)) {
        if (fate == CallFate::Cut) CutHere();
        return false;
    }
    const bool cut = fate == CallFate::Cut;
    const bool fail = !cut && (fate == CallFate::Fails || TakeWriteFault());
    const size_t wanted = cut ? size * static_cast<size_t>(cutWritePercent) / 100 : fail ? size / 2 : size;
    size_t total = 0;
    while (total < wanted) {
        const ssize_t put = SysWrite(open->fd, static_cast<const char*>(data) + total, wanted - total);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        total += static_cast<size_t>(put);
    }
    if (cut) CutHere();
    if (done != nullptr) *done = total;
    return !fail && total == size;
}

bool OsSeekEnd(FileHandle file) {
    std::lock_guard<std::mutex> hold(filesLock);
    const CallFate fate = CountCallLocked("seek");
    if (fate == CallFate::Cut) CutHere();
    OpenFile* open = Find(file);
    return fate == CallFate::Goes && open != nullptr && SysSeek(open->fd, 0, SEEK_END) >= 0;
}

int64_t OsGetFileSize(FileHandle file) {
    std::lock_guard<std::mutex> hold(filesLock);
    const CallFate fate = CountCallLocked("size");
    if (fate == CallFate::Cut) CutHere();
    OpenFile* open = Find(file);
    struct stat info;
    if (fate == CallFate::Fails || open == nullptr || SysStatOf(open->fd, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

// The simulated machine never loses power, so the data need not be forced to
// the disk; a flush only checks that the handle could be flushed.
bool OsFlushFile(FileHandle file) {
    std::lock_guard<std::mutex> hold(filesLock);
    const CallFate fate = CountCallLocked("flush");
    if (fate == CallFate::Cut) CutHere();
    OpenFile* open = Find(file);
    return fate == CallFate::Goes && open != nullptr && (open->access & kFileWrite);
}

void OsCloseFile(FileHandle file) {
    std::string capture;
    int64_t size = -1;
    {
        std::lock_guard<std::mutex> hold(filesLock);
        if (CountCallLocked("close") == CallFate::Cut) CutHere();
        OpenFile* open = Find(file);
        if (open == nullptr) return;
        const auto taken = captureFiles.find(reinterpret_cast<uintptr_t>(file));
        if (taken != captureFiles.end()) {
            capture = taken->second;
            struct stat info;
            size = SysStatOf(open->fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
            captureFiles.erase(taken);
        }
        SysClose(open->fd);
        openFiles.erase(reinterpret_cast<uintptr_t>(file));
    }
    // Recorded outside the layer's lock: the desktop's lock is taken before it elsewhere.
    if (size >= 0) HostRecordEffect("capture", {capture, std::to_string(size)});
}

bool OsReplaceByRename(const char* from, const char* to) {
    std::lock_guard<std::mutex> hold(filesLock);
    const CallFate fate = CountCallLocked("replace");
    if (fate == CallFate::Cut) CutHere();
    const std::string source = MapLocked(from);
    const std::string target = MapLocked(to);
    if (RefusedAsReadOnly(source) || RefusedAsReadOnly(target)) return false;
    if (RenameRefused(source, target) || fate == CallFate::Fails) return false;
    if (source.empty() || target.empty() || !DeleteAllowed(source) || !DeleteAllowed(target)) return false;
    if (SysRename(source, target, true) != 0) return false;
    HostFileTally& tally = tallies[BaseName(target)];
    ++tally.renamedOnto;
    if (!HostProgramHoldsLockOf(target)) ++tally.renamedOntoUnlocked;
    return true;
}

bool OsRenameFile(const char* from, const char* to) {
    std::lock_guard<std::mutex> hold(filesLock);
    const CallFate fate = CountCallLocked("rename");
    if (fate == CallFate::Cut) CutHere();
    const std::string source = MapLocked(from);
    const std::string target = MapLocked(to);
    if (RefusedAsReadOnly(source) || RefusedAsReadOnly(target)) return false;
    if (RenameRefused(source, target) || fate == CallFate::Fails) return false;
    if (source.empty() || target.empty() || !DeleteAllowed(source)) return false;
    return SysRename(source, target, false) == 0;
}

bool OsDeleteFile(const char* path) {
    std::lock_guard<std::mutex> hold(filesLock);
    const CallFate fate = CountCallLocked("delete");
    if (fate == CallFate::Cut) CutHere();
    const std::string mapped = MapLocked(path);
    if (RefusedAsReadOnly(mapped)) return false;
    if (fate == CallFate::Fails || mapped.empty() || !DeleteAllowed(mapped)) return false;
    struct stat info;
    if (SysStat(mapped, &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return SysUnlink(mapped) == 0;
}

uint32_t OsCurrentThreadId() {
    thread_local const uint32_t number = NextThreadNumber();
    return number;
}

bool OsSetCurrentDirectory(const char* path) {
    std::string mapped;
    {
        std::lock_guard<std::mutex> hold(filesLock);
        mapped = MapLocked(path);
    }
    return !mapped.empty() && chdir(mapped.c_str()) == 0;
}

uint64_t HostFileOpenCalls() {
    std::lock_guard<std::mutex> hold(filesLock);
    return openCalls;
}

void HostFailRead(int nth) {
    std::lock_guard<std::mutex> hold(filesLock);
    readCountdown = nth > 0 ? nth : 0;
}

uint64_t HostFileWriteOpenCalls() {
    std::lock_guard<std::mutex> hold(filesLock);
    return writeOpenCalls;
}

uint64_t HostFileReadOpenCalls() {
    std::lock_guard<std::mutex> hold(filesLock);
    return openCalls - writeOpenCalls;
}

bool OsFileExists(const char* path) {
    std::lock_guard<std::mutex> hold(filesLock);
    const CallFate fate = CountCallLocked("exists");
    if (fate == CallFate::Cut) CutHere();
    const std::string mapped = MapLocked(path);
    struct stat info;
    return fate == CallFate::Goes && !mapped.empty() && SysStat(mapped, &info) == 0 && S_ISREG(info.st_mode);
}

bool OsSeekTo(FileHandle file, int64_t offset) {
    std::lock_guard<std::mutex> hold(filesLock);
    const CallFate fate = CountCallLocked("seek");
    if (fate == CallFate::Cut) CutHere();
    OpenFile* open = Find(file);
    return fate == CallFate::Goes && open != nullptr && offset >= 0 && SysSeek(open->fd, offset, SEEK_SET) >= 0;
}

bool OsSetEndOfFile(FileHandle file) {
    std::lock_guard<std::mutex> hold(filesLock);
    const CallFate fate = CountCallLocked("truncate");
    if (fate == CallFate::Cut) CutHere();
    OpenFile* open = Find(file);
    if (fate != CallFate::Goes || open == nullptr || !(open->access & kFileWrite)) return false;
    const off_t here = SysSeek(open->fd, 0, SEEK_CUR);
    return here >= 0 && SysTruncate(open->fd, here) == 0;
}

// The order of a search's results, set by tests (the viewer must not depend on it).
HostFindOrder g_hostFindOrder = HostFindOrder::AsListed;

void HostSetFindOrder(HostFindOrder order) { g_hostFindOrder = order; }

bool OsFindFiles(const char* pattern, void (*found)(const char* name, void* context), void* context) {
    std::string folder, mask;
    {
        std::lock_guard<std::mutex> hold(filesLock);
        const CallFate fate = CountCallLocked("find");
        if (fate == CallFate::Cut) CutHere();
        if (fate == CallFate::Fails) return false;
        const std::string mapped = MapLocked(pattern);
        const size_t slash = mapped.rfind('/');
        folder = slash == std::string::npos ? "." : mapped.substr(0, slash + 1);
        mask = slash == std::string::npos ? mapped : mapped.substr(slash + 1);
    }
    std::vector<std::string> names;
    if (hostmem::CoversFolder(folder)) {
        for (const std::string& name : hostmem::Names())
            if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0) names.push_back(name);
    } else {
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) return false;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            struct stat info;
            const std::string full = folder == "." ? name : folder + name;
            // Windows compares names without regard to case.
            if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0 && stat(full.c_str(), &info) == 0 &&
                S_ISREG(info.st_mode))
                names.push_back(name);
        }
        closedir(dir);
    }
    if (g_hostFindOrder == HostFindOrder::Ascending) std::sort(names.begin(), names.end());
    if (g_hostFindOrder == HostFindOrder::Descending) std::sort(names.rbegin(), names.rend());
    for (const std::string& name : names) found(name.c_str(), context);
    return !names.empty();
}

void OsSleep(uint32_t milliseconds) {
    // The simulated machine has no real time to wait for; the other program
    // that held a file lets go when the test says so.
    (void)milliseconds;
}

uint64_t HostFileCallCount() {
    std::lock_guard<std::mutex> hold(filesLock);
    return callCount;
}

std::vector<std::string> HostFileCallLog() {
    std::lock_guard<std::mutex> hold(filesLock);
    return std::vector<std::string>(callLog.begin(), callLog.end());
}

void HostCutAtFileCall(uint64_t nth, int writePercent) {
    std::lock_guard<std::mutex> hold(filesLock);
    cutAt = nth;
    cutWritePercent = writePercent < 0 ? 0 : writePercent > 100 ? 100 : writePercent;
}

void HostFailFileCall(uint64_t nth) {
    std::lock_guard<std::mutex> hold(filesLock);
    failAt = nth;
}

void HostCloseProgramFiles() {
    std::lock_guard<std::mutex> hold(filesLock);
    captureFiles.clear();
    for (auto entry = openFiles.begin(); entry != openFiles.end();) {
        if (!entry->second.held) {
            SysClose(entry->second.fd);
            entry = openFiles.erase(entry);
        } else {
            ++entry;
        }
    }
}

void HostMakeFolderReadOnly(const std::string& realFolder) {
    std::lock_guard<std::mutex> hold(filesLock);
    readOnlyFolder.clear();
    readOnlyWriteAttempts = 0;
    struct stat info;
    if (realFolder.empty() || stat(realFolder.c_str(), &info) != 0) return;
    readOnlyFolder = AbsoluteOf(realFolder);
    while (readOnlyFolder.size() > 1 && readOnlyFolder.back() == '/') readOnlyFolder.pop_back();
    readOnlyDevice = info.st_dev;
    readOnlyInode = info.st_ino;
}

uint64_t HostReadOnlyWriteAttempts() {
    std::lock_guard<std::mutex> hold(filesLock);
    return readOnlyWriteAttempts;
}

HostFileTally HostTallyOf(const char* name) {
    std::lock_guard<std::mutex> hold(filesLock);
    const auto it = tallies.find(name != nullptr ? name : "");
    return it == tallies.end() ? HostFileTally{} : it->second;
}
