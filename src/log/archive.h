// The monthly log archive (the day summary, log_YYMM.txt) and the whole-file read of the viewer and the report.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

// A closed day's summary, "%s%-2d / %s": on a line of its own (SETTING LKai
// not 0) or behind the day's last line, then the periods and the use.
void BuildDaySummary(int32_t periods, int32_t usedSeconds, bool ownLine, char* out, size_t cap);

// Closes the day in log.txt with its summary line and, when the month of the
// log (AVERAGE Yar, Mnt) is not now's, moves log.txt into log_YYMM.txt (an
// archive of that name is added to, never replaced), and app.txt likewise
// into app_YYMM.txt. All are work owed by the open settings transaction. 1 when the month changed (even if the move then
// fails), else 0.
int ArchiveLogMonth(const SYSTEMTIME& now);

// The whole file in out (a std::string always ends in a zero byte, so the text
// is terminated). Returns the number of bytes read; 0 with out empty when the
// file is missing, cannot be opened, is empty or could not be read. Only a read
// that fails after the file was opened shows "Can't Read". The room out holds
// already is used again when the file fits in it, so that a caller that reads
// the same big file over and over keeps one buffer.
size_t ReadWholeFile(const char* path, std::string& out);
