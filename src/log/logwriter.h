// The usage log log.txt: start and end parts of each period's line, and its checkpoint.
#pragma once

#include <cstddef>
#include <cstdint>

#include "log/timefmt.h"
#include "settings/owed_work.h"

enum StartLineKind : uint8_t {
    Aborted = 0,
    SameDay = 1,
    NewDay = 2,
    NewFile = 3,
};

// The pieces go to log.txt as work owed by the settings transaction open on
// this thread (see settings/owed_work.h), or by one of their own.
void WriteStartLine(const SYSTEMTIME& now, StartLineKind kind);
void WriteEndLine(const SYSTEMTIME& now, SecondStamp stamp, uint8_t reason);
void RecoverLogCheckpoint();
