// The usage log writer: start parts, end parts, the checkpoint and the file append.
#include "log/logwriter.h"

void WriteStartLine(const SYSTEMTIME& now, StartLineKind kind) {
    (void)now;
    (void)kind;
}

void WriteEndLine(const SYSTEMTIME& now, SecondStamp stamp, uint8_t reason) {
    (void)now;
    (void)stamp;
    (void)reason;
}

void RecoverLogCheckpoint() {}

void AppendTextFile(const char* path, const char* text, bool append) {
    (void)path;
    (void)text;
    (void)append;
}
