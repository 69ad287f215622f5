// The host's lock of a file between programs: flock on a lock file of its own, named by the file's real path.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/host/host_files.h"
#include "platform/host/memory_files.h"
#include "platform/platform.h"

namespace {

struct FileLock {
    int fd;           // -1: a lock of a file served from memory, held within the process only
    std::string key;  // the real file it locks
    bool taken;
    std::string mapped;  // the path it was opened by
};

std::mutex locksLock;
std::set<std::string> takenByProgram;        // keys the program holds now
std::multiset<std::string> takenPaths;       // and the paths they were opened by
std::map<std::string, int> heldElsewhere;    // keys a test holds as another program would
std::atomic<bool> shortWaits{false};

// Locks of files served from memory: no other program sees those files, so
// the lock lives in the process. Under locksLock: the key and who holds it.
std::map<std::string, const void*> memoryHolders;
std::condition_variable memoryLockFreed;
const char kHeldElsewhere = 0;  // the holder of a key a test holds as another program would

// The lock files lie outside the program folder, so that no test sees them
// among the program's files; one per real file, so two folders never meet.
std::string LockFileOf(const std::string& key) {
    const char* tmp = getenv("TMPDIR");
    static const std::string folder = [tmp] {
        std::string made = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vellumar-locks";
        mkdir(made.c_str(), 0777);
        return made;
    }();
    unsigned long long hash = 14695981039346656037ull;
    for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx.lock", hash);
    return folder + name;
}

int OpenLockFile(const std::string& key) {
    return open(LockFileOf(key).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

uint64_t MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

}  // namespace

namespace {

// The real path of each folder a key was made in, with the folder's identity:
// realpath reads every link of the path, one stat tells the folder is still the same.
struct FolderKey {
    std::string real;
    dev_t device;
    ino_t inode;
};
std::mutex folderKeysLock;
std::map<std::string, FolderKey> folderKeys;

std::string RealFolderOf(const std::string& folder) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) return std::string();
    {
        std::lock_guard<std::mutex> hold(folderKeysLock);
        const auto known = folderKeys.find(folder);
        if (known != folderKeys.end() && known->second.device == info.st_dev && known->second.inode == info.st_ino)
            return known->second.real;
    }
    char real[PATH_MAX];
    if (realpath(folder.c_str(), real) == nullptr) return std::string();
    std::lock_guard<std::mutex> hold(folderKeysLock);
    folderKeys[folder] = FolderKey{real, info.st_dev, info.st_ino};
    return real;
}

}  // namespace

std::string HostLockKeyOf(const std::string& mapped) {
    // A file served from memory has no other spelling that another program could use.
    if (hostmem::Covers(mapped)) return hostmem::KeyOf(mapped);
    std::string absolute = mapped;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) != nullptr) absolute = std::string(cwd) + "/" + mapped;
    }
    // The folder's real path: two spellings of one folder share the lock.
    const size_t slash = absolute.rfind('/');
    if (slash == std::string::npos) return absolute;
    const std::string folder = slash == 0 ? "/" : absolute.substr(0, slash);
    const std::string real = RealFolderOf(folder);
    if (real.empty()) return absolute;
    return real + absolute.substr(slash);
}

FileLockHandle OsOpenFileLock(const char* path) {
    const std::string mapped = HostMapPath(path);
    if (mapped.empty()) return nullptr;
    const std::string key = HostLockKeyOf(mapped);
    if (hostmem::Covers(mapped)) return reinterpret_cast<FileLockHandle>(new FileLock{-1, key, false, mapped});
    const int fd = OpenLockFile(key);
    if (fd < 0) return nullptr;
    return reinterpret_cast<FileLockHandle>(new FileLock{fd, key, false, mapped});
}

bool OsTakeFileLock(FileLockHandle handle, uint32_t timeoutMilliseconds) {
    auto* lock = reinterpret_cast<FileLock*>(handle);
    if (lock == nullptr) return false;
    const uint32_t wait = shortWaits && timeoutMilliseconds > 50 ? 50 : timeoutMilliseconds;
    if (lock->fd < 0) {
        std::unique_lock<std::mutex> hold(locksLock);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
        if (!memoryLockFreed.wait_until(hold, until, [lock] { return memoryHolders.count(lock->key) == 0; }))
            return false;
        memoryHolders[lock->key] = lock;
        lock->taken = true;
        takenByProgram.insert(lock->key);
        takenPaths.insert(lock->mapped);
        return true;
    }
    const uint64_t until = MonotonicMilliseconds() + wait;
    // A process that ends lets go of its flock with its last descriptor, as
    // Windows gives up a dead holder's mutex.
    while (flock(lock->fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (MonotonicMilliseconds() >= until) return false;
        usleep(200);
    }
    lock->taken = true;
    std::lock_guard<std::mutex> hold(locksLock);
    takenByProgram.insert(lock->key);
    takenPaths.insert(lock->mapped);
    return true;
}

void OsReleaseFileLock(FileLockHandle handle) {
    auto* lock = reinterpret_cast<FileLock*>(handle);
    if (lock == nullptr || !lock->taken) return;
    {
        std::lock_guard<std::mutex> hold(locksLock);
        takenByProgram.erase(lock->key);
        takenPaths.erase(takenPaths.find(lock->mapped));
        if (lock->fd < 0) memoryHolders.erase(lock->key);
    }
    lock->taken = false;
    if (lock->fd < 0) {
        memoryLockFreed.notify_all();
        return;
    }
    flock(lock->fd, LOCK_UN);
}

void OsCloseFileLock(FileLockHandle handle) {
    auto* lock = reinterpret_cast<FileLock*>(handle);
    if (lock == nullptr) return;
    OsReleaseFileLock(handle);
    if (lock->fd >= 0) close(lock->fd);
    delete lock;
}

bool HostHoldFileLock(const char* path) {
    const std::string mapped = HostMapPath(path);
    const std::string key = HostLockKeyOf(mapped);
    std::lock_guard<std::mutex> hold(locksLock);
    if (hostmem::Covers(mapped)) return memoryHolders.emplace(key, &kHeldElsewhere).second || memoryHolders[key] == &kHeldElsewhere;
    if (heldElsewhere.count(key) != 0) return true;
    const int fd = OpenLockFile(key);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    heldElsewhere[key] = fd;
    return true;
}

void HostReleaseFileLock(const char* path) {
    const std::string key = HostLockKeyOf(HostMapPath(path));
    std::lock_guard<std::mutex> hold(locksLock);
    const auto memory = memoryHolders.find(key);
    if (memory != memoryHolders.end() && memory->second == &kHeldElsewhere) {
        memoryHolders.erase(memory);
        memoryLockFreed.notify_all();
        return;
    }
    const auto found = heldElsewhere.find(key);
    if (found == heldElsewhere.end()) return;
    flock(found->second, LOCK_UN);
    close(found->second);
    heldElsewhere.erase(found);
}

void HostShortenLockWaits(bool shorten) {
    shortWaits = shorten;
}

void HostReleaseEveryFileLock() {
    std::lock_guard<std::mutex> hold(locksLock);
    for (const auto& held : heldElsewhere) {
        flock(held.second, LOCK_UN);
        close(held.second);
    }
    heldElsewhere.clear();
    for (auto held = memoryHolders.begin(); held != memoryHolders.end();)
        held = held->second == &kHeldElsewhere ? memoryHolders.erase(held) : std::next(held);
    memoryLockFreed.notify_all();
}

bool HostProgramHoldsLockOf(const std::string& mapped) {
    {
        // The path a held lock was opened by: no look at the folder needed.
        std::lock_guard<std::mutex> hold(locksLock);
        if (takenPaths.count(mapped) != 0) return true;
    }
    const std::string key = HostLockKeyOf(mapped);
    std::lock_guard<std::mutex> hold(locksLock);
    return takenByProgram.count(key) != 0;
}
