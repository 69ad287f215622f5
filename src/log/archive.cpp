// The monthly log archive and the whole-file read of the log, the report and the viewer.
#include "log/archive.h"

int ArchiveLogMonth(const SYSTEMTIME& now) {
    (void)now;
    return 0;
}

bool ReadWholeFile(const char* path, std::string& out) {
    (void)path;
    out.clear();
    return false;
}
