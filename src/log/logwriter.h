// The usage log log.txt: start and end parts of each period's line, and its checkpoint.
#pragma once

#include <cstddef>
#include <cstdint>

#include "log/timefmt.h"

enum StartLineKind : uint8_t {
    Aborted = 0,
    SameDay = 1,
    NewDay = 2,
    NewFile = 3,
};

inline constexpr const char* kLogFile = "log.txt";

void WriteStartLine(const SYSTEMTIME& now, StartLineKind kind);
void WriteEndLine(const SYSTEMTIME& now, SecondStamp stamp, uint8_t reason);
void RecoverLogCheckpoint();
// Appends text to the log after the end part still kept in the checkpoint, if
// any, in one write; the checkpoint is dropped only once it is in the file.
void AppendAfterKeptEnd(const char* text);
// Writes the whole text; append adds at the end (or creates), otherwise the file
// is replaced. A file that cannot be opened is left alone in silence; a failed
// write shows "Can't Write". False when none of the text reached the file.
bool AppendTextFile(const char* path, const char* text, bool append);
