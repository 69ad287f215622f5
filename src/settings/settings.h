// The settings file vellumar.ini: typed access to its keys, the key catalogue and the start-up flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Sections.
inline constexpr const char* SETTING = "SETTING";
inline constexpr const char* AVERAGE = "AVERAGE";
inline constexpr const char* ACTION = "ACTION";

// The version the settings file must carry.
constexpr int32_t kSettingsVersion = 30600;

// Transactions: a group of reads and writes as one. The file is read once, at
// the first read; reads come from that copy with the transaction's own changes;
// the commit applies the changes, in order, to the file as it is at that
// moment (so that what a settings program saved meanwhile stays), in one
// crash-safe replace, under the lock both programs take for every re-read and
// replace. Each thread has its own transaction; every call outside one goes
// straight to the file named by AppState.SettingsPath (a write under the same lock,
// a change that cannot be stored kept in memory for the next write).
void BeginSettingsTransaction();
enum class SettingsFileState { Readable, Missing, Unreadable };
// Reads the transaction's copy now, if not done yet, and tells what it found.
SettingsFileState SettingsTransactionRead();
// What a commit that cannot be stored leaves: by default nothing, for its
// caller decides again and commits anew (a period's start, a checkpoint, the
// settings program's save); or its changes wait in memory and go in first at
// the next write that gets through (a place or a choice that nobody redoes).
enum class SettingsFailure { Report, KeepForNextWrite };
// False when nothing could be stored: the copy could not be read (nothing
// decided on it is written), the other program did not give up the file's
// lock in time, or the file could not be replaced even after trying for a
// moment (it is never rewritten in place). The transaction is closed either way.
bool CommitSettingsTransaction(SettingsFailure failure = SettingsFailure::Report);
// True once after a write or commit failed to reach the file (until one gets
// through again), so that the user is told once, by the caller, outside any
// transaction.
bool TakeSettingsWriteFailure();
// Whether changes are waiting in memory for the next write that gets through.
bool SettingsWritesKept();
// Forgets what the store holds in memory (kept changes, an untold failure,
// this thread's transaction): a program's start, where a simulated desktop
// runs one program after another in one process.
void ResetSettingsStore();
// Whether the copy holds zero bytes, which no settings file written as text
// does: what a power cut on some file systems leaves, or a file that is not ours.
bool SettingsTransactionCopyDamaged();
void AbandonSettingsTransaction();
bool SettingsTransactionOpen();
// A number that grows with every transaction begun, so that what belongs to
// one transaction can tell it from the next.
uint64_t SettingsTransactionNumber();

// The value of a key (trimmed): false when it is missing or when the file
// could not be read, which *failed (if given) tells apart.
bool ReadSettingValue(const char* section, const char* key, std::string* value, bool* failed);
int32_t ReadSettingInt(const char* section, const char* key, int32_t def);
// Value with blanks trimmed, cut to cap - 1 bytes; def when the key is missing.
char* ReadSettingText(const char* section, const char* key, const char* def, char* dest, size_t cap);
bool WriteSettingInt(const char* section, const char* key, int32_t value);
bool WriteSettingText(const char* section, const char* key, const char* text);
bool DeleteSettingKey(const char* section, const char* key);
void AddSettingInt(const char* section, const char* key, int32_t delta);
// Replaces the section's lines (those ReadSettingSection hands over) with
// lines, each without its line end; comments and blank lines in it stay.
// Inside a transaction the section read still gives the copy's lines.
bool WriteSettingSection(const char* section, const std::vector<std::string>& lines);
// The section's lines, each NUL-terminated, the list ended by one more NUL, in
// a zero-filled heap buffer stored in *out (free it with std::free). Returns
// the number of characters copied; 0 (and *out untouched) when there is nothing.
uint32_t ReadSettingSection(const char* section, char** out);

// Splits a "X:\folder\base.ext" path; each destination is optional (null) and
// is written only within its capacity.
void SplitModulePath(const char* path, char* drive, size_t driveCap, char* folder, size_t folderCap, char* base,
                     size_t baseCap, char* extension, size_t extensionCap);
// name when it holds a backslash, else the program folder followed by name, in dest.
const char* ProgramFilePath(const char* name, char* dest, size_t cap);
// RWarn's minutes: empty, or up to kWarnMost numbers 1 to kWarnMinutesMost
// split by single commas. False (and *minutes empty) for anything else.
bool ParseWarningMinutes(const std::string& value, std::vector<int32_t>* minutes);
// The full path of vellumar.ini beside the program file.
char* SettingsPath(char* dest, size_t cap);
// The flags copied into AppState once at start-up.
void LoadStartFlags();

// Key catalogue.
namespace key {
// SETTING
inline constexpr const char* Ver = "Ver";
inline constexpr const char* Stop = "Stop";
inline constexpr const char* wDsp = "wDsp";
inline constexpr const char* wMov = "wMov";
inline constexpr const char* mLog = "mLog";
inline constexpr const char* EndStn = "EndStn";
inline constexpr const char* EndScr = "EndScr";
inline constexpr const char* Idle = "Idle";
inline constexpr const char* LDay = "LDay";
inline constexpr const char* LUsr = "LUsr";
inline constexpr const char* LZero = "LZero";
inline constexpr const char* LKuu = "LKuu";
inline constexpr const char* LKai = "LKai";
inline constexpr const char* DatTim = "DatTim";
inline constexpr const char* Pass = "Pass";
inline constexpr const char* wW = "wW";
inline constexpr const char* wH = "wH";
inline constexpr const char* wX = "wX";
inline constexpr const char* wY = "wY";
inline constexpr const char* wTop = "wTop";
inline constexpr const char* wTsk = "wTsk";
inline constexpr const char* wInv = "wInv";
inline constexpr const char* fHit = "fHit";
inline constexpr const char* fWit = "fWit";
inline constexpr const char* fItl = "fItl";
inline constexpr const char* fNam = "fNam";
inline constexpr const char* LfHit = "LfHit";
inline constexpr const char* LfWit = "LfWit";
inline constexpr const char* LfItl = "LfItl";
inline constexpr const char* LfNam = "LfNam";
inline constexpr const char* cTxt = "cTxt";
inline constexpr const char* cBgd = "cBgd";
inline constexpr const char* mKhn = "mKhn";
inline constexpr const char* mSet = "mSet";
inline constexpr const char* mEnd = "mEnd";
inline constexpr const char* mStt = "mStt";
inline constexpr const char* VerUrl = "VerUrl";  // the page that menu command 1016 opens
// Ours, for a limit that holds: the exit asks for the password, what the limit
// does at its end (0 power off, 1 log off, 2 lock), the minutes before a limit it warns at.
inline constexpr const char* PassEnd = "PassEnd";
inline constexpr const char* REnd = "REnd";
inline constexpr const char* RWarn = "RWarn";
// Ours: the time of each program in the foreground goes to app.txt (1), or nothing is counted (0).
inline constexpr const char* App = "App";
// AVERAGE, named keys
inline constexpr const char* NxtDayFt = "NxtDayFt";
inline constexpr const char* Start = "Start";
inline constexpr const char* Yar = "Yar";
inline constexpr const char* Mnt = "Mnt";
inline constexpr const char* SttFt = "SttFt";
inline constexpr const char* EndFt = "EndFt";
inline constexpr const char* TdyUse = "TdyUse";
inline constexpr const char* TdyFrq = "TdyFrq";
inline constexpr const char* Day = "Day";
inline constexpr const char* Use = "Use";
inline constexpr const char* Frq = "Frq";
inline constexpr const char* DayM = "DayM";
inline constexpr const char* UseM = "UseM";
inline constexpr const char* FrqM = "FrqM";
inline constexpr const char* Fst = "Fst";
inline constexpr const char* Lst = "Lst";
inline constexpr const char* FstM = "FstM";
inline constexpr const char* LstM = "LstM";
inline constexpr const char* BuLog = "BuLog";
inline constexpr const char* V360 = "V360";
inline constexpr const char* VerUp = "VerUp";
inline constexpr const char* UseV360 = "UseV360";
inline constexpr const char* Splt = "Splt";
inline constexpr const char* Rendo = "Rendo";
inline constexpr const char* Graph = "Graph";  // ours: the viewer shows its charts
// Ours: the file work the last commit owes (settings/owed_work.h).
inline constexpr const char* OwLog = "OwLog";
inline constexpr const char* OwArc = "OwArc";
inline constexpr const char* OwNew = "OwNew";
inline constexpr const char* OwAvr = "OwAvr";
inline constexpr const char* OwApp = "OwApp";
// Ours: the statistics day (its NxtDayFt) whose programs app.txt's last block
// counts, and the stamp of that block's opening, which gives its heading.
inline constexpr const char* AppDay = "AppDay";
inline constexpr const char* AppFt = "AppFt";
}  // namespace key

// Defaults the readers pass.
namespace def {
constexpr int32_t LUsr = 1;
constexpr int32_t LKuu = 1;
constexpr int32_t LKai = 1;
constexpr int32_t wW = 128;
constexpr int32_t wH = 62;
inline constexpr const char* wX = "0";
inline constexpr const char* wY = "0";
constexpr int32_t fHit = -16;
constexpr int32_t fWit = 400;
inline constexpr const char* fNam = "ＭＳ ゴシック";
constexpr int32_t LfHit = -16;
constexpr int32_t LfWit = 400;
inline constexpr const char* LfNam = "ＭＳ ゴシック";
constexpr int32_t cBgd = 14215660;  // 0xD8E9EC
constexpr int32_t Splt = 600;
inline constexpr const char* VerUrl = "https://www.vellumar.jp/latest/";
}  // namespace def

// Destination sizes of the text keys.
constexpr size_t kPassCap = 256;
constexpr size_t kPlaceCap = 36;   // wX, wY
constexpr size_t kFaceCap = 32;    // fNam, LfNam
constexpr size_t kBuLogCap = 264;
constexpr size_t kWarnCap = 48;    // RWarn: up to 8 numbers of minutes with their commas
constexpr int kWarnMost = 8;
constexpr int kWarnMinutesMost = 1440;
// Idle: the minutes without input after which a period pauses, 1 to this (0: never).
constexpr int kIdleMinutesMost = 240;
// Idle in seconds as the program runs with it: a value outside 1 to
// kIdleMinutesMost (a hand-edited file) is off, as if the key were missing.
int32_t IdleSecondsOf(int32_t minutes);
