// Owed file work: the record a commit carries, the work done right after it, and its redo after a cut.
#include "settings/owed_work.h"

#include <cstdio>

#include "core/app_state.h"
#include "core/notice.h"
#include "platform/platform.h"
#include "platform/winconst.h"
#include "settings/owed_work_record.h"
#include "settings/safe_file.h"
#include "settings/settings.h"

namespace {

// The work of the transaction being built, and what the last one left undone.
struct OwedWork {
    uint64_t transaction = 0;  // the transaction it belongs to
    std::string logText;       // appended to log.txt
    bool logLine = false;      // logText begins a line of its own
    std::string archive;       // log.txt moves there afterwards, if not empty
    std::string newLogText;    // begins the log after the archive
    OwedReportStep report;     // a staged report, or average.txt, goes to its place
    std::string appArchive;    // app.txt moves there, if not empty
};
OwedWork pending;
// Log text that could not be written when it was owed; it goes first into the
// next record (valid while AppState.OwedWorkFailed is set).
std::string leftover;
bool leftoverLine = false;  // the leftover begins a line of its own (a new log's text)
// A staged report whose rename was refused (another program holds average.txt
// without delete sharing): it stays staged and recorded, and each commit tries
// again, until a newer report takes its place.
OwedReportStep waitingReport;
// "Can't Write" is due. It is said once the commit's work is done and its state
// settled: the box's own message loop runs the tick, whose checkpoints commit too.
bool tellCantWrite = false;
// The archive app.txt waits to go into (its move was refused); empty: none.
std::string waitingApp;

using LogStep = OwedLogStep;
using ArchiveStep = OwedArchiveStep;

OwedWork& Pending() {
    if (pending.transaction != SettingsTransactionNumber()) {
        pending = OwedWork{};
        pending.transaction = SettingsTransactionNumber();
    }
    return pending;
}

// Whether a file is there, asked twice: a look-up that failed is not taken for "no such file".
bool Exists(const char* path) {
    return OsFileExists(path) || OsFileExists(path);
}

// The size of a file, -1 when it is missing or cannot even be opened to look.
int64_t SizeOf(const char* path) {
    FileHandle file = OsCreateFile(path, kFileRead, kShareRead | kShareWrite | kShareDelete, kOpenExisting);
    if (file == nullptr) return -1;
    int64_t size = OsGetFileSize(file);
    if (size < 0) size = OsGetFileSize(file);  // asked again before taking it for unknown
    OsCloseFile(file);
    return size;
}

// Opens a file for appending, waiting a moment when another program holds it.
FileHandle OpenForAppend(const char* path) {
    for (int attempt = 1;; ++attempt) {
        FileHandle file = OsCreateFile(path, kFileRead | kFileWrite, kShareNone, kOpenAlways);
        if (file != nullptr) return file;
        if (attempt >= kFileTries) return nullptr;
        OsSleep(kFileRetryMilliseconds);
    }
}

// Whether the bytes from offset on are text or the beginning of it, as a cut
// write leaves them: a power cut can also leave zeros where bytes were due.
enum class Found { Whole, Piece, Other };
Found Compare(FileHandle file, int64_t offset, int64_t size, const std::string& text) {
    const int64_t there = size - offset;
    const size_t look = static_cast<size_t>(there < static_cast<int64_t>(text.size()) ? there : text.size());
    std::string bytes(look, '\0');
    size_t done = 0;
    if (!OsSeekTo(file, offset) || !OsReadFile(file, bytes.data(), look, &done) || done != look) return Found::Other;
    bool zeros = false;
    for (size_t i = 0; i < look; ++i) {
        if (bytes[i] == text[i]) continue;
        if (bytes[i] != '\0') return Found::Other;
        zeros = true;
    }
    return look == text.size() && !zeros ? Found::Whole : Found::Piece;
}

bool EndsLine(const std::string& text) {
    return text.empty() || text.back() == '\n' || text.back() == '\r';
}

// Two texts, the second beginning a line of its own.
std::string JoinLines(const std::string& first, const std::string& second) {
    return EndsLine(first) ? first + second : first + "\r\n" + second;
}

// The line break that goes before a text of a line of its own at offset at:
// none at the start of the file or after a line end. Asked twice before a
// read that fails is taken for a line left open.
std::string LineBreakBefore(FileHandle file, int64_t at) {
    if (at <= 0) return "";
    for (int attempt = 1; attempt <= 2; ++attempt) {
        char last = 0;
        size_t done = 0;
        if (OsSeekTo(file, at - 1) && OsReadFile(file, &last, 1, &done) && done == 1)
            return last == '\n' || last == '\r' ? "" : "\r\n";
    }
    return "\r\n";
}

// The bytes a merge puts between a file's first at bytes and what follows:
// 0 or 2 (a line break); -1 when the file cannot be read there.
int64_t JoinLengthAt(const char* path, int64_t at) {
    if (at <= 0) return 0;
    FileHandle file = OsCreateFile(path, kFileRead, kShareRead | kShareWrite | kShareDelete, kOpenExisting);
    if (file == nullptr) return -1;
    char last = 0;
    size_t done = 0;
    const bool read = OsSeekTo(file, at - 1) && OsReadFile(file, &last, 1, &done) && done == 1;
    OsCloseFile(file);
    if (!read) return -1;
    return last == '\n' || last == '\r' ? 0 : 2;
}

// Writes text at writeAt and ends the file there, so that no piece of an
// earlier try stays behind it. A write that fails is tried again; one that
// never succeeds is taken back, and the user is told.
bool WriteAt(FileHandle file, int64_t writeAt, const std::string& text) {
    constexpr int kWriteTries = 3;
    for (int attempt = 1; attempt <= kWriteTries; ++attempt) {
        size_t done = 0;
        if (OsSeekTo(file, writeAt) && OsWriteFile(file, text.data(), text.size(), &done) && done == text.size() &&
            OsSetEndOfFile(file) && OsFlushFile(file))
            return true;
    }
    if (OsSeekTo(file, writeAt)) OsSetEndOfFile(file);
    tellCantWrite = true;
    return false;
}

// Appends text to the file at offset, once: text found whole there is not
// written again, and a piece of it that a cut left is written over. A text of
// a line of its own gets the line break its place needs, decided by the bytes
// before that place, which a redo finds as they were. A file that cannot be
// opened even after waiting is said to be unwritable when the text has been
// waiting already (lasting): one held only for a moment goes unsaid.
bool AppendOnce(const char* path, const LogStep& step, bool lasting) {
    if (step.text.empty()) return true;
    FileHandle file = OpenForAppend(path);
    if (file == nullptr) {
        if (lasting) tellCantWrite = true;
        return false;
    }
    bool ok = false;
    int64_t size = -1;
    for (int attempt = 1; size < 0 && attempt <= 3; ++attempt) size = OsGetFileSize(file);
    if (size >= 0) {
        const auto placed = [&](int64_t at) { return (step.ownLine ? LineBreakBefore(file, at) : "") + step.text; };
        int64_t writeAt = size;  // text of its own after the offset, or no offset: add at the end
        std::string text;
        if (step.offset >= 0 && step.offset < size) {
            text = placed(step.offset);
            const Found found = Compare(file, step.offset, size, text);
            if (found == Found::Whole) writeAt = -1;
            else if (found == Found::Piece) writeAt = step.offset;
        } else if (step.offset < 0 && size >= static_cast<int64_t>(step.text.size())) {
            if (Compare(file, size - static_cast<int64_t>(step.text.size()), size, step.text) == Found::Whole)
                writeAt = -1;
        }
        if (writeAt == size) text = placed(size);
        ok = writeAt < 0 || WriteAt(file, writeAt, text);
    }
    OsCloseFile(file);
    return ok;
}

bool DeletePatiently(const char* path, int tries = kFileTries) {
    for (int attempt = 1;; ++attempt) {
        if (OsDeleteFile(path) || !Exists(path)) return true;
        if (attempt >= tries) return false;
        OsSleep(kFileRetryMilliseconds);
    }
}

bool ReadWhole(const char* path, std::string* out) {
    return ReadWholeBytesPatiently(path, *out) == FileRead::Ok;
}

// Whether log.txt is already in the archive: renamed, or added after the
// archive's bytes (and the line break a merge puts after an open last line).
bool ArchiveDone(const ArchiveStep& step) {
    const int64_t size = SizeOf(step.name.c_str());
    if (step.archiveSize < 0) return size >= 0 || Exists(step.name.c_str());
    if (step.logSize < 0 || size < step.archiveSize + step.logSize) return false;
    const int64_t join = JoinLengthAt(step.name.c_str(), step.archiveSize);
    return join >= 0 && size == step.archiveSize + join + step.logSize;
}

// log.txt into the archive: a rename that never replaces, or, when the name is
// taken (a clock set back brought a month round again), the archive with the
// log added to its end, replaced in one crash-safe step.
bool MoveIntoArchive(const ArchiveStep& step) {
    const char* name = step.name.c_str();
    if (!Exists(name)) {
        for (int attempt = 1;; ++attempt) {
            if (OsRenameFile(kLogFile, name)) return true;
            if (Exists(name)) break;  // made meanwhile: add to it instead
            if (attempt >= kFileTries) return false;
            OsSleep(kFileRetryMilliseconds);
        }
    }
    std::string archive, log;
    if (!ReadWhole(name, &archive) || !ReadWhole(kLogFile, &log)) return false;
    // The log begins on a line of its own, not behind the archive's last line.
    const std::string merged = JoinLines(archive, log);
    // Never rewritten in place: a cut would tear a month's log.
    bool stored = false;
    for (int attempt = 1; !stored; ++attempt) {
        stored = ReplaceFileSafely(name, merged);
        if (!stored && attempt >= kFileTries) return false;
        if (!stored) OsSleep(kFileRetryMilliseconds);
    }
    return DeletePatiently(kLogFile);
}

// After a merge cut before log.txt was removed: the old log is still there.
void RemoveMergedLog(const ArchiveStep& step, const std::string& logText) {
    if (step.archiveSize < 0 || step.logSize < 0) return;
    if (SizeOf(kLogFile) != step.logSize) return;
    FileHandle file = OsCreateFile(kLogFile, kFileRead, kShareRead, kOpenExisting);
    if (file == nullptr) return;
    const bool old = logText.empty() ||
                     Compare(file, step.logSize - static_cast<int64_t>(logText.size()), step.logSize, logText) ==
                         Found::Whole;
    OsCloseFile(file);
    if (old) DeletePatiently(kLogFile);
}

// Moves source over target, waiting a moment when refused.
bool MovePatiently(const char* source, const char* target, int tries = kFileTries) {
    for (int attempt = 1;; ++attempt) {
        if (OsReplaceByRename(source, target)) return true;
        if (attempt >= tries) return false;
        OsSleep(kFileRetryMilliseconds);
    }
}

// The report into its place by a replacing rename; nothing is ever rewritten
// in place, which a cut would leave torn. False when it waits: average.txt
// refused the rename (another program holds it without delete sharing), so
// the staged report and its record stay for the next commit or start. A
// refused archive takes the report as average.txt instead.
bool InstallReport(const OwedReportStep& step, bool patient) {
    const int tries = patient ? kFileTries : 1;
    if (step.source == kStagedReportFile) {
        if (!Exists(kStagedReportFile)) return true;  // put in place before a cut
        if (step.target != kReportFile) {
            // The daily report goes first, so that a redo never takes away the
            // report that went to average.txt in the archive's stead.
            if (step.drop) DeletePatiently(kReportFile, tries);
            if (MovePatiently(kStagedReportFile, step.target.c_str(), tries)) return true;
        }
        return MovePatiently(kStagedReportFile, kReportFile, tries);
    }
    // No staged report: the last one goes to its archive; refused, it stays
    // the daily report until the next one.
    if (Exists(kReportFile)) MovePatiently(kReportFile, step.target.c_str(), tries);
    return true;
}

// The report staged whole, before the commit that owes its install: written to
// a temporary beside it (the form RemoveLeftoverTemporaries knows), flushed, and
// renamed over average.new, so that a staged report a record still waits on is
// replaced whole or not at all. A file that cannot be made is left out in
// silence; a write that keeps failing is told.
bool StageReport(const std::string& text) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".~%u.tmp", static_cast<unsigned>(OsCurrentThreadId()));
    const std::string temporary = std::string(kStagedReportFile) + suffix;
    bool ok = false;
    for (int attempt = 1; !ok && attempt <= kFileTries; ++attempt) {
        FileHandle file = OsCreateFile(temporary.c_str(), kFileWrite, kShareNone, kCreateAlways);
        if (file == nullptr) {
            if (attempt < kFileTries) OsSleep(kFileRetryMilliseconds);
            continue;
        }
        ok = WriteAt(file, 0, text);
        OsCloseFile(file);
        if (!ok) break;
    }
    ok = ok && MovePatiently(temporary.c_str(), kStagedReportFile);
    if (!ok) OsDeleteFile(temporary.c_str());
    return ok;
}

// app.txt into its archive, once: renamed when there is no archive of the
// name, else added to the archive's end in one crash-safe replace, then
// removed. An archive that ends with app.txt's bytes already holds them (a
// cut came before the removal). Nothing is ever rewritten in place.
bool MoveAppIntoArchive(const std::string& name, bool patient) {
    const int tries = patient ? kFileTries : 1;
    if (!Exists(kAppFile)) return true;  // moved before a cut
    if (!Exists(name.c_str())) {
        for (int attempt = 1;; ++attempt) {
            if (OsRenameFile(kAppFile, name.c_str())) return true;
            if (Exists(name.c_str())) break;  // made meanwhile: add to it instead
            if (attempt >= tries) return false;
            OsSleep(kFileRetryMilliseconds);
        }
    }
    std::string archive, app;
    if (!ReadWhole(name.c_str(), &archive) || !ReadWhole(kAppFile, &app)) return false;
    const bool held = archive.size() >= app.size() && archive.compare(archive.size() - app.size(), app.size(), app) == 0;
    if (!held) {
        // The blocks stay apart by an empty line, as within the file.
        std::string merged = archive;
        if (!merged.empty() && !EndsLine(merged)) merged += "\r\n";
        if (!merged.empty()) merged += "\r\n";
        merged += app;
        bool stored = false;
        for (int attempt = 1; !stored; ++attempt) {
            stored = ReplaceFileSafely(name.c_str(), merged);
            if (!stored && attempt >= tries) return false;
            if (!stored) OsSleep(kFileRetryMilliseconds);
        }
    }
    return DeletePatiently(kAppFile, tries);
}

// ---- the record ------------------------------------------------------------

// The record of the pending work, as changes of the open transaction, with
// the sizes it rests on measured now.
void RecordPending(OwedWork& work, LogStep* logStep, ArchiveStep* archiveStep) {
    logStep->text = work.logText;
    if (!logStep->text.empty() || !work.archive.empty()) {
        const int64_t logSize = SizeOf(kLogFile);
        logStep->offset = logSize >= 0 ? logSize : Exists(kLogFile) ? -1 : 0;
    }
    if (work.logLine && !logStep->text.empty() && logStep->offset != 0) {
        // The line break goes into the record, so that a redo writes the same
        // bytes; when the log cannot be looked at now, the write decides it.
        const int64_t join = logStep->offset > 0 ? JoinLengthAt(kLogFile, logStep->offset) : -1;
        if (join == 2) logStep->text = "\r\n" + logStep->text;
        logStep->ownLine = join < 0;
    }
    // A log that stays unwritable must not make the settings file grow without end.
    logStep->text = KeepOwedTextWithinCap(logStep->text);
    if (logStep->text.empty()) DeleteSettingKey(AVERAGE, key::OwLog);
    else WriteSettingText(AVERAGE, key::OwLog, OwedLogStepValue(logStep->offset, logStep->text).c_str());

    if (work.archive.empty()) {
        DeleteSettingKey(AVERAGE, key::OwArc);
        DeleteSettingKey(AVERAGE, key::OwNew);
    } else {
        archiveStep->name = work.archive;
        archiveStep->archiveSize = SizeOf(work.archive.c_str());
        archiveStep->logSize = logStep->offset >= 0 ? logStep->offset + static_cast<int64_t>(logStep->text.size()) : -1;
        WriteSettingText(AVERAGE, key::OwArc, OwedArchiveStepValue(*archiveStep).c_str());
        if (work.newLogText.empty()) DeleteSettingKey(AVERAGE, key::OwNew);
        else WriteSettingText(AVERAGE, key::OwNew, OwedLogStepValue(0, work.newLogText).c_str());
    }

    if (work.report.target.empty()) DeleteSettingKey(AVERAGE, key::OwAvr);
    else WriteSettingText(AVERAGE, key::OwAvr, OwedReportStepValue(work.report).c_str());

    if (work.appArchive.empty()) DeleteSettingKey(AVERAGE, key::OwApp);
    else WriteSettingText(AVERAGE, key::OwApp, work.appArchive.c_str());
}

// Whether log.txt holds a text of a line of its own at offset, whole or the
// piece of it that a cut write left: either way the move into the archive was
// given up, and the text is finished there, never carried into the archive.
bool HoldsLineAt(int64_t offset, const std::string& text) {
    if (offset < 0 || text.empty()) return false;
    FileHandle file = OsCreateFile(kLogFile, kFileRead, kShareRead, kOpenExisting);
    if (file == nullptr) return false;
    const int64_t size = OsGetFileSize(file);
    const std::string placed = LineBreakBefore(file, offset) + text;
    const bool found = size > offset && Compare(file, offset, size, placed) != Found::Other;
    OsCloseFile(file);
    return found;
}

// Does the log steps in order. A text that cannot be written stays owed, and
// so does everything after it: a month's log is never archived without its
// last text, and no later text goes before an earlier one. When log.txt cannot
// be moved into its archive, the new log's text follows in the old file, and a
// redo knows from it that the move was given up; it begins a line of its own
// there. Without an archive (its record was dropped), it follows at the end.
void DoLogSteps(const LogStep& first, const ArchiveStep* archive, const std::string& newLogText, bool archiveDone,
                bool lasting) {
    std::string undone;
    bool ok = true;
    leftoverLine = false;
    LogStep fresh{archive != nullptr ? 0 : -1, newLogText, true};
    if (!archiveDone) {
        ok = AppendOnce(kLogFile, first, lasting);
        if (!ok) undone = first.text;
        leftoverLine = !ok && first.ownLine;  // its line break still to be decided
        if (ok && archive != nullptr) {
            const bool givenUp = HoldsLineAt(archive->logSize, newLogText);
            if (givenUp || !MoveIntoArchive(*archive)) fresh.offset = archive->logSize;
        }
    } else if (archive != nullptr) {
        RemoveMergedLog(*archive, first.text);
    }
    if (!newLogText.empty()) {
        if (ok) ok = AppendOnce(kLogFile, fresh, lasting);
        if (!ok) {
            if (undone.empty()) leftoverLine = true;
            undone = JoinLines(undone, newLogText);
        }
    }
    leftover = undone;
    AppState.OwedWorkFailed = undone.empty() ? 0 : 1;
}

void TellCantWrite() {
    if (!tellCantWrite) return;
    tellCantWrite = false;
    ShowNoticeOnce("Can't Write", "", MB_OK);  // not again while the last one is up
}

}  // namespace

void OweLogText(const std::string& text) {
    OwedWork& work = Pending();
    if (work.archive.empty()) work.logText += text;
    else work.newLogText += text;
}

void OweLogLine(const std::string& text) {
    OwedWork& work = Pending();
    if (!work.archive.empty()) {
        work.newLogText = JoinLines(work.newLogText, text);  // its place in a file is decided where it goes
        return;
    }
    if (work.logText.empty()) work.logLine = true;  // decided by the log's last byte when recorded
    work.logText = JoinLines(work.logText, text);
}

void OweLogArchive(const char* archiveName) {
    OwedWork& work = Pending();
    // Only a name the redo would take: a month read from a damaged file makes no archive.
    const std::string name = archiveName != nullptr ? OwnFileName(archiveName, OwnFile::LogArchive) : "";
    if (work.archive.empty() && !name.empty()) work.archive = name;
}

bool OweReport(const std::string& text) {
    OwedWork& work = Pending();
    // Flushed before the commit that owes its install, so that the install can
    // always be finished; a cut before the commit leaves a file the next start removes.
    if (!StageReport(text)) return false;
    work.report = OwedReportStep{kStagedReportFile, kReportFile, false};
    return true;
}

void OweAppArchive(const char* archiveName) {
    OwedWork& work = Pending();
    const std::string name = archiveName != nullptr ? OwnFileName(archiveName, OwnFile::AppArchive) : "";
    // A file that is there but could not be looked at is owed all the same: the move finds out.
    if (!name.empty() && (OsFileExists(kAppFile) || SizeOf(kAppFile) >= 0)) work.appArchive = name;
}

bool AppArchiveWaiting() { return !waitingApp.empty(); }

void OweReportArchive(const char* archiveName) {
    OwedWork& work = Pending();
    // A name the redo would not take is no archive: the report stays average.txt.
    const std::string name = archiveName != nullptr ? OwnFileName(archiveName, OwnFile::ReportArchive) : "";
    if (name.empty()) return;
    // No new report: the newest there is goes, the one waiting staged or the last average.txt.
    if (work.report.source.empty())
        work.report.source = waitingReport.source == kStagedReportFile ? kStagedReportFile : kReportFile;
    work.report.target = name;
    work.report.drop = true;
}

bool CommitSettingsAndWork(bool checkOff) {
    OwedWork work = Pending();
    pending = OwedWork{};
    // Text still owed from an earlier try goes first, where it belonged.
    const bool lasting = AppState.OwedWorkFailed && !leftover.empty();
    if (lasting) {
        work.logText = work.logLine ? JoinLines(leftover, work.logText) : leftover + work.logText;
        work.logLine = leftoverLine;
    }
    // A report that waits stays in this record and is tried again after it,
    // unless this commit staged a newer one over it.
    const bool retry = work.report.target.empty() && !waitingReport.target.empty();
    if (retry) work.report = waitingReport;
    waitingReport = OwedReportStep{};
    // An app.txt that waits for its archive keeps the older month's name.
    const bool appRetry = !waitingApp.empty();
    if (appRetry) work.appArchive = waitingApp;
    waitingApp.clear();
    LogStep logStep;
    ArchiveStep archiveStep;
    RecordPending(work, &logStep, &archiveStep);
    if (!CommitSettingsTransaction()) {
        // A report staged for this commit is not put in place without it.
        if (retry) waitingReport = work.report;
        else if (work.report.source == kStagedReportFile) OsDeleteFile(kStagedReportFile);
        if (appRetry) waitingApp = work.appArchive;
        TellCantWrite();  // a staged report that could not be written
        return false;
    }
    DoLogSteps(logStep, work.archive.empty() ? nullptr : &archiveStep, work.newLogText, false, lasting);
    const bool reportOwed = !work.report.target.empty();
    if (reportOwed && !InstallReport(work.report, !retry)) waitingReport = work.report;
    const bool logDone = (!logStep.text.empty() || !work.archive.empty()) && !AppState.OwedWorkFailed;
    const bool reportDone = reportOwed && waitingReport.target.empty();
    const bool appOwed = !work.appArchive.empty();
    if (appOwed && !MoveAppIntoArchive(work.appArchive, !appRetry)) waitingApp = work.appArchive;
    const bool appDone = appOwed && waitingApp.empty();
    if (checkOff && (logDone || reportDone || appDone)) {
        // Done: the record goes at once, so that a log edited before the next
        // start is never taken for a piece of owed work.
        BeginSettingsTransaction();
        if (logDone) {
            DeleteSettingKey(AVERAGE, key::OwLog);
            DeleteSettingKey(AVERAGE, key::OwArc);
            DeleteSettingKey(AVERAGE, key::OwNew);
        }
        if (reportDone) DeleteSettingKey(AVERAGE, key::OwAvr);
        if (appDone) DeleteSettingKey(AVERAGE, key::OwApp);
        CommitSettingsTransaction();
    }
    TellCantWrite();
    return true;
}

void RedoOwedWork() {
    pending = OwedWork{};
    leftover.clear();
    tellCantWrite = false;  // said, if due, when the start commits
    waitingReport = OwedReportStep{};
    waitingApp.clear();
    AppState.OwedWorkFailed = 0;
    RemoveLeftoverTemporaries(kStagedReportFile);  // a report cut while it was staged
    RemoveLeftoverTemporaries(kAppFile);           // app.txt cut while it was replaced
    // What the record holds is data: a step that names a file the program does
    // not make, or numbers it never writes, is dropped and never acted on.
    LogStep first;
    const StepRead log = ReadOwedLogStep(key::OwLog, &first);
    ArchiveStep archive;
    StepRead archived = ReadOwedArchiveStep(&archive);
    OwedReportStep report;
    const StepRead reported = ReadOwedReportStep(&report);
    std::string appArchive;
    const StepRead apps = ReadOwedAppStep(&appArchive);
    if (log == StepRead::Unreadable || archived == StepRead::Unreadable || reported == StepRead::Unreadable ||
        apps == StepRead::Unreadable)
        return;  // nothing is decided on a file that could not be read
    if (log != StepRead::Usable) first = LogStep{};
    // The archive's sizes rest on the log text's: a record where they disagree,
    // or whose log text is dropped, is not one of ours.
    const int64_t logSize = first.offset >= 0 ? first.offset + static_cast<int64_t>(first.text.size()) : -1;
    if (archived == StepRead::Usable &&
        (log == StepRead::Dropped || (log == StepRead::Usable && archive.logSize != logSize)))
        archived = StepRead::Dropped;
    const bool archiveOwed = archived == StepRead::Usable;
    // The new log's text goes in even without its archive, as after a move given up.
    LogStep fresh;
    const bool freshOwed = archived != StepRead::Absent && ReadOwedLogStep(key::OwNew, &fresh) == StepRead::Usable;
    if (!freshOwed) fresh = LogStep{};
    if (archiveOwed) RemoveLeftoverTemporaries(archive.name.c_str());
    if (log == StepRead::Usable || archiveOwed || !fresh.text.empty()) {
        const bool archiveDone = archiveOwed && ArchiveDone(archive);
        // Owed since the last run: a log that cannot be opened now is said to be unwritable.
        DoLogSteps(first, archiveOwed ? &archive : nullptr, fresh.text, archiveDone, true);
    }
    if (reported == StepRead::Usable) {
        if (!InstallReport(report, true)) waitingReport = report;  // the start's commit keeps it waiting
    } else {
        OsDeleteFile(kStagedReportFile);  // staged by a start that was cut before its commit
    }
    if (apps == StepRead::Usable) {
        RemoveLeftoverTemporaries(appArchive.c_str());
        if (!MoveAppIntoArchive(appArchive, true)) waitingApp = appArchive;  // kept waiting by the start's commit
    }
    // The record is cleared by the start's own commit.
}
