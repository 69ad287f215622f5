// Whole-file read and crash-safe whole-file replace, over the platform's file calls.
#pragma once

#include <string>

// The file's bytes into out. False when it cannot be opened (missing, or
// held by another program); out is then left empty.
bool ReadWholeBytes(const char* path, std::string& out);

// As ReadWholeBytes, but a missing file is first created empty. False when
// the file can neither be opened nor created (a missing folder, a held file).
bool ReadOrCreateBytes(const char* path, std::string& out);

// Replaces the file's content with data so that a crash leaves the old or the
// new content, never a mixture: data goes to a temporary file in the same
// folder, is flushed, and is renamed over the target. Only when the rename is
// refused is the target rewritten in place. False, with the target untouched
// and no temporary file left, when the temporary cannot be written; false
// also when the in-place rewrite fails.
bool ReplaceFileSafely(const char* path, const std::string& data);
