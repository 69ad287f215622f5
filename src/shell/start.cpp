// StartPeriod: the once-only start-up checks, then the start of every usage period.
#include <cstring>

#include "schedule/schedule.h"
#include "log/apps.h"
#include "log/archive.h"
#include "log/logwriter.h"
#include "text/text.h"
#include "platform/winconst.h"
#include "report/report.h"
#include "restriction/limits.h"
#include "settings/display.h"
#include "settings/owed_work.h"
#include "settings/safe_file.h"
#include "settings/settings.h"
#include "core/app_state.h"
#include "shell/shell.h"
#include "stats/stats.h"

namespace {

constexpr const char* kSecondInstanceText = "二重起動は出来ませんよ、ダンナ。\r\nあっし一人で十分ですぜ。";
constexpr const char* kNewerSettingsText = "おっと、いけねぇ。\r\n古いバージョンを使おうとしてませんかい？";
constexpr const char* kOlderSettingsText =
    "焦っちゃいけやせんよ、ダンナ。\r\n設定を済ますか、3.6.0にバージョンアップしねぇと起動できませんぜ。";
constexpr const char* kAbortedText = "起動を中止しましたぜ。";
constexpr const char* kUnreadableSettingsText =
    "設定ファイルが読めませんぜ、ダンナ。\r\nほかのプログラムが開いてねぇか確かめて、もう一度起動してくだせぇ。";
constexpr const char* kUnusableClockText =
    "PCの時計が狂ってますぜ、ダンナ。\r\n時計を合わせてから起動してくだせぇ。";
constexpr int64_t kDaySeconds = 86'400;

// The argument text of a command line: what follows the first blank outside quotes.
const char* PathGetArgs(const char* commandLine) {
    bool quoted = false;
    for (const char* p = commandLine; *p; ++p) {
        if (*p == '"') quoted = !quoted;
        else if (*p == ' ' && !quoted) return p + 1;
    }
    return commandLine + std::strlen(commandLine);
}

[[noreturn]] void Refuse(const char* text) {
    ShowNotice(text, kNoticeCaption, MB_ICONHAND);
    ExitProgram();
    TerminateProgram();
}

// Runs once per program start, before the first period, in the start's
// settings transaction: one read of the file serves every check and flag.
void StartUpOnce(const SYSTEMTIME& now) {
    char folder[kPathCap] = {};
    ProgramFilePath("", folder, sizeof folder);
    OsSetCurrentDirectory(folder);
    SettingsPath(AppState.SettingsPath, sizeof AppState.SettingsPath);

    bool another = false;
    OsCreateMutex(kMutexName, &another);  // held until the process ends
    if (another) Refuse(kSecondInstanceText);

    // Only one instance runs: what a cut settings write left behind is ours.
    RemoveLeftoverTemporaries(AppState.SettingsPath);
    // A file that is there but cannot be read is not an outdated one.
    if (SettingsTransactionRead() == SettingsFileState::Unreadable) {
        AbandonSettingsTransaction();
        Refuse(kUnreadableSettingsText);
    }
    int32_t ver = ReadSettingInt(SETTING, key::Ver, 0);
    if (ver != kSettingsVersion) {
        AbandonSettingsTransaction();
        Refuse(ver > kSettingsVersion ? kNewerSettingsText : kOlderSettingsText);
    }

    // What a cut left owed is finished before anything else is written.
    RedoOwedWork();
    RecoverLogCheckpoint();

    int32_t stop = ReadSettingInt(SETTING, key::Stop, 0);
    if (stop > 0 && OsGetAsyncKeyState(VK_END) < 0) {
        if (stop == 2) WriteStartLine(now, Aborted);
        CommitSettingsAndWork(true);
        if (stop == 2) ShowNotice(kAbortedText, kNoticeCaption, MB_ICONHAND);
        ExitProgram();
        TerminateProgram();
    }

    char args[kPathCap] = {};
    AppendText(args, sizeof args, PathGetArgs(OsGetCommandLine()));  // 263 bytes at most
    if (FindText(1, args, "-s") == 0) AppState.ManualStart = 1;

    PrepareTrayIcon("");
    LoadStartFlags();
    ShowWindowOrIcon(ApplyDisplaySettings());
    RememberWindowPlace();
    SeedRandom();
}

int64_t Larger(int64_t a, int64_t b) { return a > b ? a : b; }

// The statistics day of a start at stamp: a new one when its boundary has
// come, and also when the clock reads more than a day before the last moment
// the statistics saw (set back) or the boundary lies further ahead than any
// day can reach (a damaged file): the day is planned anew from this start
// instead of standing still until the clock catches up.
DayState DayStateOf(SecondStamp stamp, int32_t next, int32_t lastSeen) {
    if (next == 0) return FirstRun;
    if (stamp >= next) return NewStatDay;
    if (int64_t{stamp} + kDaySeconds < lastSeen || int64_t{next} - stamp > 2 * kDaySeconds) return NewStatDay;
    return SameStatDay;
}

enum class Begun { Committed, NotStored, NoClock };

// The start of a period proper, in the open settings transaction, which it
// commits with the file work it owes. wall is the clock at the start, tick
// the tick count then.
Begun BeginPeriod(const SYSTEMTIME& wall, uint32_t tick) {
    SYSTEMTIME now = wall;
    const int32_t next = ReadSettingInt(AVERAGE, key::NxtDayFt, 0);
    SecondStamp stt = ReadSettingInt(AVERAGE, key::SttFt, 0);
    SecondStamp end = ReadSettingInt(AVERAGE, key::EndFt, 0);
    const int32_t lastSeen = static_cast<int32_t>(Larger(stt, end));

    bool clockStart = AppState.ClockChanged != 0;
    SecondStamp stamp = 0;
    if (!CountableClock(wall, &stamp)) {
        // A clock before 2005 or past the stamps' last day is no time to count
        // from: the period begins where the statistics left off, unless they
        // left off where no day can be closed either (at the range's end).
        SecondStamp boundary = 0;
        if (next == 0) return Begun::NoClock;
        stamp = lastSeen;
        FromSecondStamp(stamp, &now);
        if (!NextDayStart(now, &boundary)) return Begun::NoClock;
        clockStart = true;
    }
    const DayState state = DayStateOf(stamp, next, lastSeen);

    // The pause before this start. While the program ran through it, the tick
    // count knows how long it was, whatever the clock was set to meanwhile.
    int64_t gap = int64_t{stamp} - end;
    if (AppState.PauseReason != 0 && AppState.PauseKnown) {
        const int64_t ticked = static_cast<uint32_t>(tick - AppState.PauseTick) / 1000;
        if (gap - ticked > kClockSlack || ticked - gap > kClockSlack) {
            gap = ticked;
            clockStart = true;
        }
    }
    if (AppState.ClockChanged) gap = 0;  // the clock was set in the middle of use: no pause at all
    if (gap < 0) gap = 0;

    int archived = 0;
    if (state != FirstRun) {
        // A period is never counted with a negative length.
        if (end < stt) end = stt;
        AddSettingInt(AVERAGE, key::TdyUse, WrappedDifference(end, stt));
        RecordPeriodLength(stt, end);
        AddCalendarBuckets(stt, end);
        AddHourBuckets(stt, end);
        if (state == NewStatDay) {
            RecordDayUse(end);
            RecordDayFrequency(stt);
            RecordLastEnd(end);
            archived = ArchiveLogMonth(now);
            WriteAverageReport(now, end, archived);
        }
    } else {
        WriteSettingInt(AVERAGE, key::Start, stamp);
        WriteSettingInt(AVERAGE, key::Yar, now.wYear);
        WriteSettingInt(AVERAGE, key::Mnt, now.wMonth);
    }

    BeginPeriodCounters(now, state);
    AppState.PeriodStartKnown = 1;
    AppState.PeriodStartStamp = stamp;
    AppState.PeriodStartTick = tick;
    AppState.UpgradeNoted = ReadSettingInt(AVERAGE, key::V360, 0) > 0 ? 1 : 0;
    AppState.ClockStart = clockStart ? 1 : 0;

    StartLineKind kind = SameDay;
    if (state == FirstRun || (state == NewStatDay && archived == 1)) kind = NewFile;
    else if (state == NewStatDay) kind = NewDay;
    WriteStartLine(now, kind);

    if (state != SameStatDay) {
        RecordFirstStart(now);
        PlanNextDayStart(now);
    }
    OpenAppDay(now, state != SameStatDay);
    if (state != FirstRun) RecordGap(now, static_cast<SecondStamp>(stamp - gap));

    EndPeriod(EndCheckpoint);
    // Read with the schedule, from the same copy of the file.
    const int32_t restrictEnd = ReadSettingInt(SETTING, key::REnd, EndPowerOff);
    AppState.RestrictEnd = restrictEnd == EndLogOff || restrictEnd == EndLock ? restrictEnd : EndPowerOff;
    LoadActions();
    PlanNextAction();
    if (!CommitSettingsAndWork()) return Begun::NotStored;
    AppState.ClockChanged = 0;
    return Begun::Committed;
}

}  // namespace

void StartPeriod() {
    SYSTEMTIME now;
    OsGetLocalTime(&now);
    const uint32_t tick = OsGetTickCount();
    BeginSettingsTransaction();
    const bool programStart = AppState.PauseReason == 0 && AppState.ClockChanged == 0;
    if (programStart) StartUpOnce(now);

    Begun begun = Begun::NotStored;
    if (SettingsTransactionRead() != SettingsFileState::Unreadable) begun = BeginPeriod(now, tick);
    else AbandonSettingsTransaction();
    if (begun == Begun::NoClock) {
        AbandonSettingsTransaction();
        Refuse(kUnusableClockText);
    }
    AppState.StartPending = begun == Begun::Committed ? 0 : 1;
    if (AppState.StartPending) {
        // The settings file cannot be read or written now: the period has
        // begun all the same, and goes into the file once it can be stored.
        AppState.PendingStart = now;
        AppState.PendingStartTick = tick;
        SetElapsedSeconds(0);
    }
    AppState.AwayInputAt = 0;  // an input before the period: all of it was after
    UpdateStatusText(1);
    OsSetTimer(AppState.MainWindow, 0, 1000);
}

bool RetryPendingStart() {
    if (!AppState.StartPending) return true;
    BeginSettingsTransaction();
    if (SettingsTransactionRead() == SettingsFileState::Unreadable) {
        AbandonSettingsTransaction();
        return false;
    }
    // The period runs since its real start; the counters only catch up.
    const int32_t elapsed = AppState.ElapsedSeconds;
    // The schedule is planned again; a restriction's forced end keeps its tick.
    const bool restricted = RestrictStateNow() != 0;
    const int32_t forcedEnd = NextActionDueNow();
    const Begun begun = BeginPeriod(AppState.PendingStart, AppState.PendingStartTick);
    SetElapsedSeconds(elapsed);
    if (restricted) SetNextActionDue(forcedEnd);
    if (begun == Begun::NoClock) AbandonSettingsTransaction();  // nothing was decided
    if (begun != Begun::Committed) return false;
    AppState.StartPending = 0;
    return true;
}
