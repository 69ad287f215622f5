// Controls of the host's file layer for tests and the simulator: drive mapping, sharing, injected faults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// The program names files the Windows way. "X:\..." is looked up here (the
// letter in either case); other paths have their backslashes turned into '/'
// and are relative to the real current directory (a leading '\' or '/' names
// a real absolute path).
void HostSetDriveRoot(char drive, const std::string& realFolder);
// The real path a program path stands for; empty when its drive is not mapped
// (every file call on it then fails).
std::string HostMapPath(const char* path);

// The next open of path fails (once), or every open from now on (always).
void HostFailOpen(const char* path, bool always);
// The nth OsWriteFile from now (1: the next one) fails after storing the first
// half of its bytes, as a full disk would; fromThenOn: every later one too.
void HostFailWrite(int nth, bool fromThenOn);
// OsReplaceByRename and OsRenameFile fail while set: every rename, or with
// onlyPath only those from or onto that file (another program holds just it).
void HostRefuseRenames(bool refuse, const char* onlyPath = nullptr);
// Opens path as another program would, with the given sharing, until
// HostReleaseFile. False when the file does not exist or cannot be opened.
bool HostHoldFile(const char* path, uint32_t share = kShareNone);
void HostReleaseFile(const char* path);
// Every fault off and every held file released; drive roots stay.
void HostResetFileFaults();
// Files opened through OsCreateFile and not yet closed (held files excluded).
int HostOpenFileCount();
// Every OsCreateFile call so far, failed ones included (benchmarks count file use with it).
uint64_t HostFileOpenCalls();
// The nth OsReadFile from now (1: the next one) fails having read nothing, once,
// as a bad sector would. Cleared by HostResetFileFaults.
void HostFailRead(int nth);
// The OsCreateFile calls so far that asked for write access, and those that
// asked for reading only (benchmarks tell whole-file reads from writes with them).
uint64_t HostFileWriteOpenCalls();
uint64_t HostFileReadOpenCalls();

// ---- cuts and single failures at a counted file call ---------------------------
// Every file call (OsCreateFile, OsReadFile, OsWriteFile, the seeks, sizes,
// flushes, closes, renames, deletes, look-ups and searches) is counted from
// the program's start on; HostResetFileFaults starts the count again.
uint64_t HostFileCallCount();
// The kind of each counted call so far ("open", "read", "write", ...), in order:
// of the first kHostFileCallLogCap after the last reset (HostFileCallCount
// tells whether there were more), so that a long replay's memory stays bounded.
constexpr size_t kHostFileCallLogCap = 1 << 16;
std::vector<std::string> HostFileCallLog();
// The nth counted call (1: the first after the last reset) ends the process
// inside it, as a power cut would: before the call does anything, or, for a
// write, after writePercent of its bytes reached the file.
void HostCutAtFileCall(uint64_t nth, int writePercent);
// The nth counted call fails once: an open gives no handle, a read reads
// nothing, a write stores half its bytes, a rename, delete, seek, flush or
// search is refused, a size reads -1, a look-up says "no such file".
void HostFailFileCall(uint64_t nth);
// The process is gone: the files it had open are closed (held files stay).
void HostCloseProgramFiles();

// What the program did with one file (by its name, without folder): opens for
// reading only, opens with write access, and renames that put a file there.
struct HostFileTally {
    uint64_t readOpens = 0, writeOpens = 0, renamedOnto = 0;
    uint64_t renamedOntoUnlocked = 0;  // of those, renames made without holding the file's lock
};
HostFileTally HostTallyOf(const char* name);

// A real folder the program may only read, as a share opened read-only:
// every open that could write or create a file there, every rename from or
// onto it and every delete there is refused and counted. "" for none; set
// again, the count starts over; HostResetFileFaults clears it.
void HostMakeFolderReadOnly(const std::string& realFolder);
uint64_t HostReadOnlyWriteAttempts();

// ---- the lock between programs (OsOpenFileLock) -------------------------------
// Takes the lock of path as another program would, until HostReleaseFileLock;
// false when it is taken already.
bool HostHoldFileLock(const char* path);
void HostReleaseFileLock(const char* path);
void HostReleaseEveryFileLock();  // HostResetFileFaults does it too
// A wait for the lock gives up after 50 ms instead of the program's own wait,
// so a test of a lock held for good does not take seconds.
void HostShortenLockWaits(bool shorten);
// Between the host's own files: the key of a real path's lock, and whether the
// program holds that lock now (the file layer counts replaces made without it).
std::string HostLockKeyOf(const std::string& mapped);
bool HostProgramHoldsLockOf(const std::string& mapped);

// ---- a folder served from memory (the simulator's replay in memory) ------------
// The regular files of realFolder (not of folders in it) are read into memory,
// and from then on every file call on them, and the lock of each, is served
// from there with the same results; the lock is then held within the process
// only. False when a file could not be read (nothing is served then).
bool HostServeFolderFromMemory(const std::string& realFolder);
// The files written since go to the folder (each through a temporary and a
// rename), those removed are removed from it, and the real files serve again.
// False when a file could not be written or removed.
bool HostWriteBackMemoryFolder();

// ---- screen captures -------------------------------------------------------------
// The pixels of a copy of the screen went to this thread (true), or the copy
// is gone (false). While they are out, the next file the thread creates for
// writing is the capture: a "capture" effect records its name and size when it
// is closed, or its name, 0 and "failed" when it cannot be created.
void HostCapturePixelsTaken(bool taken);
