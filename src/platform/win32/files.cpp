// The win32 file layer: each call one or two kernel32 file functions.
#include "platform/win32/win.h"

namespace {

HANDLE Hf(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

// ReadFile and WriteFile take 32-bit sizes; larger requests go in pieces.
constexpr size_t kMaxPiece = 0x40000000u;

}  // namespace

FileHandle OsCreateFile(const char* path, uint32_t access, uint32_t share, uint32_t disposition) {
    DWORD desired = 0;
    if (access & kFileRead) desired |= GENERIC_READ;
    if (access & kFileWrite) desired |= GENERIC_WRITE;
    DWORD sharing = 0;
    if (share & kShareRead) sharing |= FILE_SHARE_READ;
    if (share & kShareWrite) sharing |= FILE_SHARE_WRITE;
    if (share & kShareDelete) sharing |= FILE_SHARE_DELETE;
    HANDLE file = CreateFileA(path, desired, sharing, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return reinterpret_cast<FileHandle>(file);
}

bool OsReadFile(FileHandle file, void* buffer, size_t size, size_t* done) {
    size_t total = 0;
    bool ok = true;
    while (total < size) {
        const DWORD piece = static_cast<DWORD>(size - total < kMaxPiece ? size - total : kMaxPiece);
        DWORD got = 0;
        if (!ReadFile(Hf(file), static_cast<char*>(buffer) + total, piece, &got, nullptr)) {
            ok = false;
            break;
        }
        total += got;
        if (got < piece) break;  // end of file
    }
    if (done != nullptr) *done = total;
    return ok;
}

bool OsWriteFile(FileHandle file, const void* data, size_t size, size_t* done) {
    size_t total = 0;
    bool ok = true;
    while (total < size) {
        const DWORD piece = static_cast<DWORD>(size - total < kMaxPiece ? size - total : kMaxPiece);
        DWORD put = 0;
        if (!WriteFile(Hf(file), static_cast<const char*>(data) + total, piece, &put, nullptr) || put == 0) {
            ok = false;
            break;
        }
        total += put;
    }
    if (done != nullptr) *done = total;
    return ok && total == size;
}

bool OsSeekEnd(FileHandle file) {
    LONG high = 0;
    SetLastError(NO_ERROR);  // a size of 0xFFFFFFFF is only an error if the call says so
    const DWORD low = SetFilePointer(Hf(file), 0, &high, FILE_END);
    return !(low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

int64_t OsGetFileSize(FileHandle file) {
    DWORD high = 0;
    SetLastError(NO_ERROR);
    const DWORD low = GetFileSize(Hf(file), &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return -1;
    return (static_cast<int64_t>(high) << 32) | low;
}

bool OsFlushFile(FileHandle file) {
    return FlushFileBuffers(Hf(file)) != 0;
}

void OsCloseFile(FileHandle file) {
    if (file != nullptr) CloseHandle(Hf(file));
}

bool OsReplaceByRename(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool OsRenameFile(const char* from, const char* to) {
    return MoveFileA(from, to) != 0;
}

bool OsDeleteFile(const char* path) {
    return DeleteFileA(path) != 0;
}

uint32_t OsCurrentThreadId() {
    return GetCurrentThreadId();
}

bool OsSetCurrentDirectory(const char* path) {
    return SetCurrentDirectoryA(path) != 0;
}

bool OsFileExists(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool OsSeekTo(FileHandle file, int64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = offset;
    return SetFilePointerEx(Hf(file), to, nullptr, FILE_BEGIN) != 0;
}

bool OsSetEndOfFile(FileHandle file) {
    return SetEndOfFile(Hf(file)) != 0;
}

bool OsFindFiles(const char* pattern, void (*found)(const char* name, void* context), void* context) {
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found(data.cFileName, context);
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return true;
}

void OsSleep(uint32_t milliseconds) {
    Sleep(milliseconds);
}

// ---- the lock of a file, shared between programs ---------------------------------

namespace {

constexpr char kLockPrefix[] = "Local\\Vellumar.file.";
constexpr size_t kLockNameCap = sizeof kLockPrefix + 16;

// The mutex's name from the file's name as every program spells it: full,
// long, one case (Windows folds names), so that "c:\x\VELLUM~1.INI" and
// "C:\X\vellumar.ini" meet.
void LockNameOf(const char* path, char (&name)[kLockNameCap]) {
    char full[MAX_PATH * 2] = {};
    DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) lstrcpynA(full, path, sizeof full);
    char longer[MAX_PATH * 2] = {};
    n = GetLongPathNameA(full, longer, sizeof longer);
    const char* spelled = n != 0 && n < sizeof longer ? longer : full;
    // FNV-1a over the folded bytes: a mutex name cannot hold the backslashes of a path.
    unsigned long long hash = 14695981039346656037ull;
    for (const char* p = spelled; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        hash = (hash ^ c) * 1099511628211ull;
    }
    lstrcpyA(name, kLockPrefix);
    char* digits = name + sizeof kLockPrefix - 1;
    for (int i = 15; i >= 0; --i, hash >>= 4) digits[i] = "0123456789ABCDEF"[hash & 0xF];
    digits[16] = '\0';
}

}  // namespace

FileLockHandle OsOpenFileLock(const char* path) {
    char name[kLockNameCap];
    LockNameOf(path, name);
    return reinterpret_cast<FileLockHandle>(CreateMutexA(nullptr, FALSE, name));
}

bool OsTakeFileLock(FileLockHandle lock, uint32_t timeoutMilliseconds) {
    if (lock == nullptr) return false;
    // Abandoned: the holder ended inside its write. Its replace is all or nothing, so the file is whole.
    const DWORD got = WaitForSingleObject(reinterpret_cast<HANDLE>(lock), timeoutMilliseconds);
    return got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
}

void OsReleaseFileLock(FileLockHandle lock) {
    if (lock != nullptr) ReleaseMutex(reinterpret_cast<HANDLE>(lock));
}

void OsCloseFileLock(FileLockHandle lock) {
    if (lock != nullptr) CloseHandle(reinterpret_cast<HANDLE>(lock));
}
