// File work that a settings commit decides: recorded in the same commit, done right after it, finished by the next start after a cut.
#pragma once

#include <string>

// The files the work is done on, in the program folder.
inline constexpr const char* kLogFile = "log.txt";
inline constexpr const char* kReportFile = "average.txt";
// The report as it will be, written before the commit that decides it.
inline constexpr const char* kStagedReportFile = "average.new";
// The time per program of the running month.
inline constexpr const char* kAppFile = "app.txt";

// What a transaction owes, in the order it is done: text appended to log.txt
// (after any text still owed from an earlier try), log.txt moved into its
// month's archive, text that begins the new log.txt, and average.txt replaced
// by the staged report (or the report put into its month's archive). Each
// call belongs to the settings transaction that is open on this thread.
void OweLogText(const std::string& text);
// As OweLogText, for a text that begins a line without a line break of its own
// (a new log's first heading): where the text before it in the log does not
// end a line, a line break goes first, so that two lines never run together.
void OweLogLine(const std::string& text);
// log.txt goes into the archive: renamed, or, when an archive of that name
// exists already, added to its end. An archive is never replaced.
void OweLogArchive(const char* archiveName);
// Writes the report to the staged file now; false when it could not be
// written (nothing is then owed for it).
bool OweReport(const std::string& text);
// The report goes to the archive instead of average.txt, and average.txt is
// removed; without a staged report, the current average.txt is archived.
void OweReportArchive(const char* archiveName);

// app.txt goes into its month's archive with the log: renamed, or, when an
// archive of that name exists already, added to its end. Nothing is owed
// when there is no app.txt.
void OweAppArchive(const char* archiveName);
// The move of app.txt into its archive was refused and waits for a later
// commit: until then app.txt still holds the old month, and is not rewritten.
bool AppArchiveWaiting();

// Commits the open transaction together with the record of the work it owes,
// then does that work. With checkOff the record is removed once the work is
// done (a second commit); otherwise the next commit removes it. False when
// the commit failed: then nothing of the work is done and the staged report
// is removed.
bool CommitSettingsAndWork(bool checkOff = false);

// At program start, in the start's transaction and before anything else: the
// work that the last commit recorded and a cut left unfinished is finished;
// what was done already is not done again.
void RedoOwedWork();

// Text kept in an owed record: bytes that the settings file would trim or
// break a line at (blanks, controls, the percent sign) as %XX.
std::string EscapeOwedText(const std::string& text);
std::string UnescapeOwedText(const std::string& text);
