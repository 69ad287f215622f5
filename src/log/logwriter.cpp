// The usage log writer: start parts, end parts, the checkpoint and the file append.
#include "log/logwriter.h"

#include "log/text.h"
#include "platform/winconst.h"
#include "settings/settings.h"
#include "core/app_state.h"
#include "core/notice.h"

namespace {

constexpr size_t kLineCap = 264;
constexpr size_t kRecoveredCap = 261;  // a checkpoint is read back up to 260 bytes

const char* StartKindText() {
    if (AppState.ResumedStart) return "復帰";
    if (AppState.ManualStart) return "手動";
    return "自動";
}

const char* EndKindText(uint8_t reason) {
    if (AppState.RestrictState != 0) return "制限";
    if (AppState.EndedBySchedule) return "スケ";
    switch (reason) {
        case EndCheckpoint: return "異常";
        case EndByUser: return "手動";
        case EndSuspend: return "省電";
        case EndScreenSaver: return "セバ";
        default: return "自動";
    }
}

// Only the ordinary period (automatic start, ended with the Windows session,
// nothing special on the way) goes without its kinds.
bool KindsShown(uint8_t reason) {
    return AppState.LZero == 1 || reason == EndCheckpoint || reason >= EndByUser || AppState.ResumedStart ||
           AppState.ManualStart || AppState.ReleasedByPassword || AppState.RestrictState != 0 ||
           AppState.EndedBySchedule;
}

void AppendDate(char* line, const SYSTEMTIME& t, uint8_t mode, const char* after) {
    char value[kValueTextCap];
    AppendText(line, kLineCap, FormatDateTime(t, mode, value));
    AppendText(line, kLineCap, after);
}

}  // namespace

// Appends text to the log, after the end part still waiting in the checkpoint
// if there is one: a period cut off, or an end the log could not take when it
// was due. Both go in one write, so the line is whole; the checkpoint is
// dropped only once it is in the file, else it waits for the next try.
void AppendAfterKeptEnd(const char* text) {
    char kept[kBuLogCap];
    ReadSettingText(AVERAGE, key::BuLog, "", kept, kRecoveredCap);
    if (kept[0] == '\0') {
        if (text[0] != '\0') AppendTextFile(kLogFile, text, true);
        return;
    }
    char both[kBuLogCap + kLineCap];
    FormatInto(both, sizeof both, "%s%s", kept + 1, text);
    if (AppendTextFile(kLogFile, both, true)) DeleteSettingKey(AVERAGE, key::BuLog);
}

void WriteStartLine(const SYSTEMTIME& now, StartLineKind kind) {
    char line[kLineCap] = "";
    if (kind == Aborted) {
        char when[kValueTextCap];
        char user[kUserNameCap];
        FormatInto(line, sizeof line, "\r\n%s  %s  中止", FormatDateTime(now, DateTimeLong, when), ReadUserName(user));
    } else {
        int32_t blankLine = ReadSettingInt(SETTING, key::LKuu, def::LKuu);
        if (kind == NewDay && blankLine == 1) AppendText(line, sizeof line, "\r\n\r\n");
        else if (kind == SameDay || kind == NewDay) AppendText(line, sizeof line, "\r\n");
        if (AppState.LDay == 1) AppendDate(line, now, DayAndWeekday, " ");
        else if (kind == NewDay || kind == NewFile) AppendDate(line, now, DayAndWeekday, "\r\n");
        AppendDate(line, now, ClockTime, " - ");
    }
    AppendAfterKeptEnd(line);
}

void WriteEndLine(const SYSTEMTIME& now, SecondStamp stamp, uint8_t reason) {
    char line[kLineCap] = "A";  // the checkpoint's letter; the log gets what follows it
    char* part = line + 1;
    const size_t partCap = sizeof line - 1;
    char value[kValueTextCap];
    if (AppState.LDay == 1) AppendDate(part, now, DayAndWeekday, " ");
    // A stored start stamp is outside input: the difference wraps instead of overflowing.
    const SecondStamp start = ReadSettingInt(AVERAGE, key::SttFt, 0);
    const int32_t length = static_cast<int32_t>(static_cast<uint32_t>(stamp) - static_cast<uint32_t>(start));
    AppendFormat(part, partCap, "%s  ", FormatDateTime(now, ClockTime, value));
    AppendText(part, partCap, FormatDuration(length, HourMinSec, value));
    if (AppState.LUsr == 1) {
        char user[kUserNameCap];
        AppendFormat(part, partCap, "  %s", ReadUserName(user));
    }
    if (KindsShown(reason))
        AppendFormat(part, partCap, "  %s%s / %s", StartKindText(), AppState.ReleasedByPassword ? "-解除" : "",
                     EndKindText(reason));
    if (ReadSettingInt(AVERAGE, key::V360, 0) > 0) AppendText(part, partCap, "  バージョンアップ 3.6.0");

    if (reason == EndCheckpoint) {
        WriteSettingText(AVERAGE, key::BuLog, line);
        return;
    }
    // An end that did not reach the log stays behind as the checkpoint, so the
    // next start completes the line with the real end instead of the last minute.
    if (AppendTextFile(kLogFile, part, true)) DeleteSettingKey(AVERAGE, key::BuLog);
    else WriteSettingText(AVERAGE, key::BuLog, line);
    DeleteSettingKey(AVERAGE, key::V360);  // the note is in the line, or in the kept end
}

void RecoverLogCheckpoint() { AppendAfterKeptEnd(""); }

bool AppendTextFile(const char* path, const char* text, bool append) {
    FileHandle file = OsCreateFile(path, kFileWrite, kShareNone, append ? kOpenAlways : kCreateAlways);
    if (!file) return false;
    const size_t length = TextEnd(text) - text;
    size_t done = 0;
    // Never write over the start of the file: without the end there is no append.
    const bool written = (!append || OsSeekEnd(file)) && OsWriteFile(file, text, length, &done) && done == length;
    OsCloseFile(file);
    if (!written) ShowNotice("Can't Write", "", MB_OK);
    return written || done > 0;
}
