// Time per program (SETTING App): each second of a period goes to the program in the foreground, kept by day in app.txt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// A program's name as counted: the executable's file name, terminator included.
constexpr size_t kAppNameCap = 64;
// Distinct programs of one day; the time of any further one goes to kAppOthers,
// so that a day of many short-lived programs keeps memory and the file bounded.
constexpr size_t kAppProgramsMost = 2000;
// The names of time whose program could not be told, and of programs past the bound.
inline constexpr const char* kAppUnknown = "不明";
inline constexpr const char* kAppOthers = "その他";

struct AppProgram {
    char name[kAppNameCap];
    int32_t seconds;
};

// At each period's start, in its settings transaction, once the day's boundary
// (NxtDayFt) is planned: reads SETTING App; a new statistics day opens a block
// of its own (the heading of now); a same day goes on with its block, taken
// from app.txt when an earlier run began it.
void OpenAppDay(const SYSTEMTIME& now, bool newDay);
// Each second of a period: the program in the foreground gets it. With App
// off, nothing; with the same foreground process as before, no name is asked
// and nothing is allocated.
void CountForegroundSecond();
// A pause for time away: the last seconds counted (those after the last
// input, newest first) are taken back from their programs.
void UncountAppSeconds(int32_t seconds);
// After a commit (a checkpoint or a real end): app.txt is replaced with the
// earlier days and today's block, when something was counted since.
void WriteAppFile();

// The pieces of the file, for the writer and for tests.
// A raw file name (a path is cut to its file name) as it is counted: control
// bytes as '?', cut within cap at a character's end; kAppUnknown for nothing.
void CleanProgramName(const char* raw, char* out, size_t cap);
// A day's block: the heading, then "h:mm:ss  name" per program, longest first
// (equal times by name), each line ended by CR LF.
std::string FormatAppBlock(const std::string& heading, const std::vector<AppProgram>& programs);
// Splits the file's text at its last block: the text before its heading, the
// heading and its programs. False when the text holds no heading.
bool SplitLastAppBlock(const std::string& text, std::string* before, std::string* heading,
                       std::vector<AppProgram>* programs);
// The day's table as it stands (for tests).
std::vector<AppProgram> AppDayPrograms();
