// The monthly archive of the log: the day summary and log_YYMM.txt.
#pragma once

#include <string>

#include "platform/platform.h"

// 1 when a new month's log was begun.
int ArchiveLogMonth(const SYSTEMTIME& now);
// The whole content of a file; false when it cannot be read.
bool ReadWholeFile(const char* path, std::string& out);
