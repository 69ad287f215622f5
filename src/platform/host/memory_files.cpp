// The host file layer's store in memory: one folder's files read once, served as bytes, written back at the end.
#include "platform/host/memory_files.h"

#include "platform/host/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace hostmem {

namespace {

// One file's bytes; an open descriptor keeps them after the name is gone, as on POSIX.
struct Node {
    std::string bytes;
    ino_t id;
};

struct Descriptor {
    std::shared_ptr<Node> node;
    off_t at;
    bool reads, writes;
};

constexpr int kFirstDescriptor = 1 << 28;  // far above what the process's real descriptors reach
constexpr dev_t kMemoryDevice = static_cast<dev_t>(-2);

std::mutex storeLock;
std::atomic<bool> serving{false};
std::string root;                 // the folder, absolute, without a trailing '/'
std::set<std::string> notFiles;   // names in the folder that are not regular files: left to the real layer
std::map<std::string, std::shared_ptr<Node>> files;
std::map<std::string, std::shared_ptr<Node>> loaded;  // as read at the start, to tell what changed
std::map<int, Descriptor> descriptors;
int nextDescriptor = kFirstDescriptor;
ino_t nextId = 1;
std::set<const Node*> changed;

// The path made absolute against the current directory, its "." and ".." taken lexically.
std::string Normal(const std::string& path) {
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == nullptr) return std::string();
        absolute = std::string(cwd) + "/" + path;
    }
    std::vector<std::string> parts;
    size_t from = 0;
    while (from <= absolute.size()) {
        size_t slash = absolute.find('/', from);
        if (slash == std::string::npos) slash = absolute.size();
        const std::string part = absolute.substr(from, slash - from);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        from = slash + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
}

// The name of a file directly in the folder, or "" when the path lies elsewhere.
std::string NameOf(const std::string& mapped) {
    if (mapped.size() > root.size() + 1 && mapped.compare(0, root.size(), root) == 0 && mapped[root.size()] == '/') {
        const std::string rest = mapped.substr(root.size() + 1);
        if (rest.find('/') == std::string::npos && rest != "." && rest != "..") return rest;
    }
    const std::string normal = Normal(mapped);
    const size_t slash = normal.rfind('/');
    if (slash == std::string::npos || normal.compare(0, slash, root) != 0 || slash != root.size()) return std::string();
    return normal.substr(slash + 1);
}

void Fill(const Node& node, struct stat* info) {
    *info = {};
    info->st_dev = kMemoryDevice;
    info->st_ino = node.id;
    info->st_mode = S_IFREG | 0644;
    info->st_nlink = 1;
    info->st_size = static_cast<off_t>(node.bytes.size());
}

Descriptor* Find(int fd) {
    const auto found = descriptors.find(fd);
    if (found == descriptors.end()) {
        errno = EBADF;
        return nullptr;
    }
    return &found->second;
}

bool ReadWhole(const std::string& path, std::string* bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char chunk[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        bytes->append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return ok;
}

// The bytes go to a temporary beside the file, then over it: the folder never holds half a file.
bool WriteWhole(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".~replay";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        done += static_cast<size_t>(put);
    }
    const bool whole = done == bytes.size() && fsync(fd) == 0;
    if (close(fd) != 0 || !whole || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool Covers(const std::string& mapped) {
    if (!serving) return false;
    std::lock_guard<std::mutex> hold(storeLock);
    const std::string name = NameOf(mapped);
    return !name.empty() && notFiles.count(name) == 0;
}

bool CoversFolder(const std::string& folder) {
    if (!serving) return false;
    std::lock_guard<std::mutex> hold(storeLock);
    return Normal(folder) == root;
}

std::string KeyOf(const std::string& mapped) {
    std::lock_guard<std::mutex> hold(storeLock);
    return root + "/" + NameOf(mapped);
}

bool IsMemoryDescriptor(int fd) {
    return fd >= kFirstDescriptor && serving;
}

int Open(const std::string& mapped, int flags) {
    std::lock_guard<std::mutex> hold(storeLock);
    const std::string name = NameOf(mapped);
    auto found = files.find(name);
    if (found == files.end()) {
        if (!(flags & O_CREAT)) {
            errno = ENOENT;
            return -1;
        }
        found = files.emplace(name, std::make_shared<Node>(Node{std::string(), nextId++})).first;
        changed.insert(found->second.get());
    }
    const int access = flags & O_ACCMODE;
    const bool writes = access == O_WRONLY || access == O_RDWR;
    if ((flags & O_TRUNC) && writes && !found->second->bytes.empty()) {
        found->second->bytes.clear();
        changed.insert(found->second.get());
    }
    const int fd = nextDescriptor++;
    descriptors[fd] = Descriptor{found->second, 0, access == O_RDONLY || access == O_RDWR, writes};
    return fd;
}

int Close(int fd) {
    std::lock_guard<std::mutex> hold(storeLock);
    if (descriptors.erase(fd) == 0) {
        errno = EBADF;
        return -1;
    }
    return 0;
}

ssize_t Read(int fd, void* buffer, size_t size) {
    std::lock_guard<std::mutex> hold(storeLock);
    Descriptor* d = Find(fd);
    if (d == nullptr) return -1;
    if (!d->reads) {
        errno = EBADF;
        return -1;
    }
    const std::string& bytes = d->node->bytes;
    if (static_cast<size_t>(d->at) >= bytes.size()) return 0;
    const size_t count = std::min(size, bytes.size() - static_cast<size_t>(d->at));
    bytes.copy(static_cast<char*>(buffer), count, static_cast<size_t>(d->at));
    d->at += static_cast<off_t>(count);
    return static_cast<ssize_t>(count);
}

ssize_t Write(int fd, const void* data, size_t size) {
    std::lock_guard<std::mutex> hold(storeLock);
    Descriptor* d = Find(fd);
    if (d == nullptr) return -1;
    if (!d->writes) {
        errno = EBADF;
        return -1;
    }
    std::string& bytes = d->node->bytes;
    const size_t at = static_cast<size_t>(d->at);
    if (bytes.size() < at) bytes.resize(at, '\0');  // a write past the end leaves zeros between, as POSIX does
    // The bytes it covers are replaced, the rest added: no zeros written first only to be written over.
    bytes.replace(at, std::min(size, bytes.size() - at), static_cast<const char*>(data), size);
    d->at += static_cast<off_t>(size);
    if (size > 0) changed.insert(d->node.get());
    return static_cast<ssize_t>(size);
}

off_t Seek(int fd, off_t offset, int whence) {
    std::lock_guard<std::mutex> hold(storeLock);
    Descriptor* d = Find(fd);
    if (d == nullptr) return -1;
    const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? d->at : static_cast<off_t>(d->node->bytes.size());
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) {
        errno = EINVAL;
        return -1;
    }
    if (offset < 0 && base + offset < 0) {
        errno = EINVAL;
        return -1;
    }
    d->at = base + offset;
    return d->at;
}

int Truncate(int fd, off_t size) {
    std::lock_guard<std::mutex> hold(storeLock);
    Descriptor* d = Find(fd);
    if (d == nullptr) return -1;
    if (!d->writes || size < 0) {
        errno = !d->writes ? EBADF : EINVAL;
        return -1;
    }
    d->node->bytes.resize(static_cast<size_t>(size), '\0');
    changed.insert(d->node.get());
    return 0;
}

int StatOf(int fd, struct stat* info) {
    std::lock_guard<std::mutex> hold(storeLock);
    Descriptor* d = Find(fd);
    if (d == nullptr) return -1;
    Fill(*d->node, info);
    return 0;
}

int StatPath(const std::string& mapped, struct stat* info) {
    std::lock_guard<std::mutex> hold(storeLock);
    const auto found = files.find(NameOf(mapped));
    if (found == files.end()) {
        errno = ENOENT;
        return -1;
    }
    Fill(*found->second, info);
    return 0;
}

int Rename(const std::string& from, const std::string& to, bool replace) {
    std::lock_guard<std::mutex> hold(storeLock);
    const std::string source = NameOf(from);
    const std::string target = NameOf(to);
    const auto found = files.find(source);
    if (found == files.end()) {
        errno = ENOENT;
        return -1;
    }
    if (source == target) return 0;
    if (!replace && files.count(target) != 0) {
        errno = EEXIST;
        return -1;
    }
    std::shared_ptr<Node> node = found->second;
    files.erase(found);
    files[target] = node;
    return 0;
}

int Unlink(const std::string& mapped) {
    std::lock_guard<std::mutex> hold(storeLock);
    if (files.erase(NameOf(mapped)) == 0) {
        errno = ENOENT;
        return -1;
    }
    return 0;
}

std::vector<std::string> Names() {
    std::lock_guard<std::mutex> hold(storeLock);
    std::vector<std::string> names;
    for (const auto& entry : files) names.push_back(entry.first);
    return names;
}

bool Load(const std::string& realFolder) {
    std::lock_guard<std::mutex> hold(storeLock);
    files.clear();
    loaded.clear();
    notFiles.clear();
    descriptors.clear();
    changed.clear();
    root = Normal(realFolder);
    DIR* dir = opendir(root.c_str());
    if (dir == nullptr) return false;
    bool ok = true;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat info;
        const std::string path = root + "/" + name;
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            notFiles.insert(name);
            continue;
        }
        auto node = std::make_shared<Node>(Node{std::string(), nextId++});
        if (!ReadWhole(path, &node->bytes)) ok = false;
        files[name] = node;
        loaded[name] = node;
    }
    closedir(dir);
    if (!ok) {
        files.clear();
        loaded.clear();
        return false;
    }
    serving = true;
    return true;
}

bool Unload() {
    std::lock_guard<std::mutex> hold(storeLock);
    if (!serving) return true;
    serving = false;
    bool ok = true;
    for (const auto& [name, node] : files) {
        const auto before = loaded.find(name);
        if (before != loaded.end() && before->second == node && changed.count(node.get()) == 0) continue;
        if (!WriteWhole(root + "/" + name, node->bytes)) ok = false;
    }
    for (const auto& [name, node] : loaded)
        if (files.count(name) == 0 && unlink((root + "/" + name).c_str()) != 0 && errno != ENOENT) ok = false;
    files.clear();
    loaded.clear();
    descriptors.clear();
    changed.clear();
    notFiles.clear();
    return ok;
}

}  // namespace hostmem

bool HostServeFolderFromMemory(const std::string& realFolder) { return hostmem::Load(realFolder); }

bool HostWriteBackMemoryFolder() { return hostmem::Unload(); }
