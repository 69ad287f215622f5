// Whole-file read and crash-safe whole-file replace, over the platform's file calls.
#pragma once

#include <string>

// The file's bytes into out. False when it cannot be opened (missing, or
// held by another program); out is then left empty.
bool ReadWholeBytes(const char* path, std::string& out);

// What a careful read of a whole file found.
enum class FileRead {
    Ok,       // out holds the file's bytes
    Missing,  // there is no such file: out is empty
    Failed,   // the file is there but could not be opened or read, even after waiting a moment
};
// Reads the whole file, trying again for a moment when it exists but cannot
// be opened or read (a virus scanner or a sync tool holds files briefly), so
// that a file that could not be read is never taken for a missing one.
FileRead ReadWholeBytesPatiently(const char* path, std::string& out);
// How often, and how far apart, a refused file call is tried again.
constexpr int kFileTries = 20;
constexpr unsigned kFileRetryMilliseconds = 100;

// As ReadWholeBytes, but a missing file is first created empty. False when
// the file can neither be opened nor created (a missing folder, a held file).
bool ReadOrCreateBytes(const char* path, std::string& out);

// Replaces the file's content with data so that a crash leaves the old or the
// new content, never a mixture: data goes to a temporary file in the same
// folder, is flushed, and is renamed over the target. The target is never
// rewritten in place, which a cut would leave empty or half written: when the
// rename is refused (another program holds the target without delete sharing)
// the call fails. False, with the target untouched and no temporary file
// left, whenever the new content is not in place.
bool ReplaceFileSafely(const char* path, const std::string& data);

// The temporary-file suffix of ReplaceFileSafely's writes (".~<thread>.tmp");
// RemoveLeftoverTemporaries deletes those of path that a cut write left behind.
void RemoveLeftoverTemporaries(const char* path);
