// The host file layer's store in memory: the files of one real folder kept as bytes, with POSIX-like calls.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

// The file layer asks Covers first; every other call is made only on a path it
// covers or on a descriptor the store gave. Failures set errno as POSIX does.
namespace hostmem {

// Whether the store serves this real path: a file directly in its folder.
bool Covers(const std::string& mapped);
// Whether the folder is the store's own (its listing comes from memory).
bool CoversFolder(const std::string& folder);
bool IsMemoryDescriptor(int fd);
// The one spelling of a covered path: the folder and the name.
std::string KeyOf(const std::string& mapped);

int Open(const std::string& mapped, int flags);
int Close(int fd);
ssize_t Read(int fd, void* buffer, size_t size);
ssize_t Write(int fd, const void* data, size_t size);
off_t Seek(int fd, off_t offset, int whence);
int Truncate(int fd, off_t size);
int StatOf(int fd, struct stat* info);
int StatPath(const std::string& mapped, struct stat* info);
int Rename(const std::string& from, const std::string& to, bool replace);
int Unlink(const std::string& mapped);
std::vector<std::string> Names();

// Loads the regular files of realFolder and serves them from now on.
bool Load(const std::string& realFolder);
// Writes the files back (each through a temporary and a rename), removes from
// the folder those the program removed, and stops serving. False when a file
// could not be written or removed.
bool Unload();

}  // namespace hostmem
