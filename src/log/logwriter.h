// The usage log log.txt: start and end parts of each period's line, and its checkpoint.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/timefmt.h"
#include "settings/owed_work.h"

enum StartLineKind : uint8_t {
    Aborted = 0,
    SameDay = 1,
    NewDay = 2,
    NewFile = 3,
};

// How the lines look: SETTING LDay (the date on every line), LUsr (the user
// name at the end) and LKuu (a blank line before a new day).
struct LogLineLook {
    bool dateOnLine = false;
    bool userName = true;
    bool blankBeforeDay = true;
};

// A period's start part as the log holds it, for start kinds other than Aborted.
void BuildStartPart(const SYSTEMTIME& now, StartLineKind kind, const LogLineLook& look, char* line, size_t cap);
// A period's end part: the end time, the length, the user and, when startKind
// is not null, the kinds ("手動 / 手動", with "-解除" after a release).
void BuildEndPart(const SYSTEMTIME& now, int32_t length, const LogLineLook& look, const char* user,
                  const char* startKind, bool released, const char* endKind, bool upgraded, char* part, size_t cap);

// The pieces go to log.txt as work owed by the settings transaction open on
// this thread (see settings/owed_work.h), or by one of their own.
void WriteStartLine(const SYSTEMTIME& now, StartLineKind kind);
void WriteEndLine(const SYSTEMTIME& now, SecondStamp stamp, uint8_t reason);
void RecoverLogCheckpoint();
