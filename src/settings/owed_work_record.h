// The record of owed file work in [AVERAGE]: its steps as key values, written, read back and checked as data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The most log text a record keeps (bytes, before escaping): a log that stays
// unwritable must not make vellumar.ini grow without end.
inline constexpr size_t kOwedTextCap = 65536;
// No file the record speaks of is larger (the whole-file reads take the low 32 bits).
inline constexpr int64_t kMostOwedFileSize = 0xFFFF'FFFFll;

struct OwedLogStep {
    int64_t offset = -1;   // where the text begins in log.txt; -1 unknown: at its end
    std::string text;
    bool ownLine = false;  // begins a line: a line break goes first where the log before it does not end one
};
struct OwedArchiveStep {
    int64_t archiveSize = -1;  // the archive's size before, -1 when there was none
    int64_t logSize = -1;      // log.txt's size once its text is in, -1 unknown
    std::string name;          // log_YYMM.txt
};
struct OwedReportStep {
    std::string source;  // average.new (staged) or average.txt
    std::string target;  // average.txt or avr_YYMM.txt; empty: no report is owed
    bool drop = false;   // no average.txt stays (the report went to its archive)
};

// The files the record may name, each one the program makes in its own folder.
enum class OwnFile {
    LogArchive,     // log_YYMM.txt
    ReportArchive,  // avr_YYMM.txt
    ReportSource,   // average.new, average.txt
    ReportTarget,   // average.txt, avr_YYMM.txt
    AppArchive,     // app_YYMM.txt
};
// The program's own spelling of name when it is such a file (letters compared
// as Windows compares them, without regard to ASCII case; YYMM digits of a
// month 01-12); empty for anything else: a folder, a drive, a device, a stream.
std::string OwnFileName(const std::string& name, OwnFile kind);

// What reading a step of the record found.
enum class StepRead {
    Absent,      // no such key
    Usable,      // the step, checked
    Dropped,     // the key holds what the program never writes: not acted on
    Unreadable,  // the settings file could not be read: nothing may be decided on it
};
// OwLog and OwNew: a number that is not an offset the program writes leaves
// the text to go at the log's end; a text that is not well formed drops the step.
StepRead ReadOwedLogStep(const char* key, OwedLogStep* step);
StepRead ReadOwedArchiveStep(OwedArchiveStep* step);
StepRead ReadOwedReportStep(OwedReportStep* step);
// OwApp: the archive app.txt goes into (app_YYMM.txt), name in *archive.
StepRead ReadOwedAppStep(std::string* archive);

// The keys' values as the record stores them.
std::string OwedLogStepValue(int64_t offset, const std::string& text);
std::string OwedArchiveStepValue(const OwedArchiveStep& step);
std::string OwedReportStepValue(const OwedReportStep& step);

// text within kOwedTextCap. What is longer keeps its beginning up to its first
// line break (the end of the line the log leaves open) and then the newest
// whole days that fit, from a line break before a day's heading (or a dated
// line) on; the oldest days after that beginning are dropped.
std::string KeepOwedTextWithinCap(const std::string& text);
