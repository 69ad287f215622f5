// The usage log writer: start parts, end parts, the checkpoint and the file append.
#include "log/logwriter.h"

#include "text/text.h"
#include "platform/winconst.h"
#include "settings/owed_work.h"
#include "settings/settings.h"
#include "core/app_state.h"

namespace {

constexpr size_t kLineCap = 264;
constexpr size_t kRecoveredCap = 261;  // a checkpoint is read back up to 260 bytes

const char* StartKindText() {
    if (AppState.ClockStart) return "時計";
    if (AppState.ResumedStart) return "復帰";
    if (AppState.ManualStart) return "手動";
    return "自動";
}

const char* EndKindText(uint8_t reason) {
    if (RestrictStateNow() != 0) return "制限";
    if (EndedByScheduleNow()) return "スケ";
    switch (reason) {
        case EndCheckpoint: return "異常";
        case EndByUser: return "手動";
        case EndSuspend: return "省電";
        case EndScreenSaver: return "セバ";
        case EndAway: return "離席";
        case EndClockChange: return "時計";
        default: return "自動";
    }
}

// Only the ordinary period (automatic start, ended with the Windows session,
// nothing special on the way) goes without its kinds.
bool KindsShown(uint8_t reason) {
    return AppState.LZero == 1 || reason == EndCheckpoint || reason >= EndByUser || AppState.ResumedStart ||
           AppState.ManualStart || AppState.ReleasedByPassword || RestrictStateNow() != 0 ||
           EndedByScheduleNow() || AppState.ClockStart;
}

void AppendDate(char* line, size_t cap, const SYSTEMTIME& t, uint8_t mode, const char* after) {
    char value[kValueTextCap];
    AppendText(line, cap, FormatDateTime(t, mode, value));
    AppendText(line, cap, after);
}

// The options as the program runs with them. The blank line is read from the
// file, and only for a start: an end part has no use for it, and a checkpoint
// that reads nothing costs no read of the file.
LogLineLook LookNow(bool forStart) {
    LogLineLook look;
    look.dateOnLine = AppState.LDay == 1;
    look.userName = AppState.LUsr == 1;
    look.blankBeforeDay = forStart && ReadSettingInt(SETTING, key::LKuu, def::LKuu) == 1;
    return look;
}

// The log's pieces are owed by the transaction open on this thread, so that
// they reach the file with the statistics that go with them; a call outside
// any transaction is a transaction of its own.
bool OwnTransaction() {
    if (SettingsTransactionOpen()) return false;
    BeginSettingsTransaction();
    return true;
}

void FinishOwn(bool own) {
    if (own) CommitSettingsAndWork(true);
}

}  // namespace

void BuildStartPart(const SYSTEMTIME& now, StartLineKind kind, const LogLineLook& look, char* line, size_t cap) {
    if (line == nullptr || cap == 0) return;
    line[0] = '\0';
    if (kind == NewDay && look.blankBeforeDay) AppendText(line, cap, "\r\n\r\n");
    else if (kind == SameDay || kind == NewDay) AppendText(line, cap, "\r\n");
    if (look.dateOnLine) AppendDate(line, cap, now, DayAndWeekday, " ");
    else if (kind == NewDay || kind == NewFile) AppendDate(line, cap, now, DayAndWeekday, "\r\n");
    AppendDate(line, cap, now, ClockTime, " - ");
}

void BuildEndPart(const SYSTEMTIME& now, int32_t length, const LogLineLook& look, const char* user,
                  const char* startKind, bool released, const char* endKind, bool upgraded, char* part, size_t cap) {
    if (part == nullptr || cap == 0) return;
    part[0] = '\0';
    char value[kValueTextCap];
    if (look.dateOnLine) AppendDate(part, cap, now, DayAndWeekday, " ");
    AppendFormat(part, cap, "%s  ", FormatDateTime(now, ClockTime, value));
    AppendText(part, cap, FormatDuration(length, HourMinSec, value));
    if (look.userName && user != nullptr) AppendFormat(part, cap, "  %s", user);
    if (startKind != nullptr)
        AppendFormat(part, cap, "  %s%s / %s", startKind, released ? "-解除" : "", endKind != nullptr ? endKind : "");
    if (upgraded) AppendText(part, cap, "  バージョンアップ 3.6.0");
}

void WriteStartLine(const SYSTEMTIME& now, StartLineKind kind) {
    char line[kLineCap] = "";
    if (kind == Aborted) {
        char when[kValueTextCap];
        char user[kUserNameCap];
        FormatInto(line, sizeof line, "\r\n%s  %s  中止", FormatDateTime(now, DateTimeLong, when), ReadUserName(user));
    } else {
        BuildStartPart(now, kind, LookNow(true), line, sizeof line);
    }
    const bool own = OwnTransaction();
    // A new file's first line has no line break in front: should the file be
    // there after all (a move given up, a log kept from an earlier install), it
    // still begins a line of its own.
    if (kind == NewFile) OweLogLine(line);
    else OweLogText(line);
    FinishOwn(own);
}

void WriteEndLine(const SYSTEMTIME& now, SecondStamp stamp, uint8_t reason) {
    char line[kLineCap] = "A";  // the checkpoint's letter; the log gets what follows it
    char* part = line + 1;
    const size_t partCap = sizeof line - 1;
    const bool own = OwnTransaction();
    // A stored start stamp is outside input: the difference wraps instead of overflowing.
    const SecondStamp start = AppState.PeriodStartKnown ? AppState.PeriodStartStamp : ReadSettingInt(AVERAGE, key::SttFt, 0);
    const int32_t length = static_cast<int32_t>(static_cast<uint32_t>(stamp) - static_cast<uint32_t>(start));
    char user[kUserNameCap] = "";
    const LogLineLook look = LookNow(false);
    if (look.userName) ReadUserName(user);
    const bool upgraded =
        AppState.PeriodStartKnown ? AppState.UpgradeNoted != 0 : ReadSettingInt(AVERAGE, key::V360, 0) > 0;
    BuildEndPart(now, length, look, user, KindsShown(reason) ? StartKindText() : nullptr, AppState.ReleasedByPassword,
                 EndKindText(reason), upgraded, part, partCap);

    if (reason == EndCheckpoint) {
        WriteSettingText(AVERAGE, key::BuLog, line);
    } else {
        // The real end replaces the checkpoint in the same commit; should the log
        // refuse it, it stays owed and goes in at the next try, whole.
        OweLogText(part);
        DeleteSettingKey(AVERAGE, key::BuLog);
        DeleteSettingKey(AVERAGE, key::V360);
        AppState.UpgradeNoted = 0;
    }
    FinishOwn(own);
}

void RecoverLogCheckpoint() {
    const bool own = OwnTransaction();
    char kept[kBuLogCap];
    ReadSettingText(AVERAGE, key::BuLog, "", kept, kRecoveredCap);
    if (kept[0] != '\0') {
        OweLogText(kept + 1);
        DeleteSettingKey(AVERAGE, key::BuLog);
    }
    FinishOwn(own);
}
