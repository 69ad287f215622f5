// StartPeriod: the once-only start-up checks, then the start of every usage period.
#include <cstring>

#include "actions/schedule.h"
#include "log/archive.h"
#include "log/logwriter.h"
#include "log/text.h"
#include "platform/winconst.h"
#include "report/report.h"
#include "settings/display.h"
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

// Runs once per program start, before the first period.
void StartUpOnce(const SYSTEMTIME& now) {
    char folder[kPathCap] = {};
    ProgramFilePath("", folder, sizeof folder);
    OsSetCurrentDirectory(folder);
    SettingsPath(AppState.SettingsPath, sizeof AppState.SettingsPath);

    bool another = false;
    OsCreateMutex(kMutexName, &another);  // held until the process ends
    if (another) Refuse(kSecondInstanceText);

    int32_t ver = ReadSettingInt(SETTING, key::Ver, 0);
    if (ver != kSettingsVersion) Refuse(ver > kSettingsVersion ? kNewerSettingsText : kOlderSettingsText);

    RecoverLogCheckpoint();

    int32_t stop = ReadSettingInt(SETTING, key::Stop, 0);
    if (stop > 0 && OsGetAsyncKeyState(VK_END) < 0) {
        if (stop == 2) {
            WriteStartLine(now, Aborted);
            ShowNotice(kAbortedText, kNoticeCaption, MB_ICONHAND);
        }
        ExitProgram();
        TerminateProgram();
    }

    char args[kPathCap] = {};
    AppendText(args, sizeof args, PathGetArgs(OsGetCommandLine()));  // 263 bytes at most
    if (FindText(1, args, "-s") == 0) AppState.ManualStart = 1;

    PrepareTrayIcon("");
    LoadStartFlags();
    ShowWindowOrIcon(ApplyDisplaySettings());
    SeedRandom();
}

}  // namespace

void StartPeriod() {
    SYSTEMTIME now;
    OsGetLocalTime(&now);
    if (AppState.PauseReason == 0) StartUpOnce(now);

    SecondStamp stamp = ToSecondStamp(now);
    int32_t next = ReadSettingInt(AVERAGE, key::NxtDayFt, 0);
    DayState state = next == 0 ? FirstRun : (stamp >= next ? NewStatDay : SameStatDay);

    SecondStamp end = 0;
    int archived = 0;
    if (state != FirstRun) {
        SecondStamp stt = ReadSettingInt(AVERAGE, key::SttFt, 0);
        end = ReadSettingInt(AVERAGE, key::EndFt, 0);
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

    StartLineKind kind = SameDay;
    if (state == FirstRun || (state == NewStatDay && archived == 1)) kind = NewFile;
    else if (state == NewStatDay) kind = NewDay;
    WriteStartLine(now, kind);

    if (state != SameStatDay) {
        RecordFirstStart(now);
        PlanNextDayStart(now);
    }
    if (state != FirstRun) RecordGap(now, end);

    EndPeriod(EndCheckpoint);
    LoadActions();
    PlanNextAction();
    UpdateStatusText(1);
    OsSetTimer(AppState.MainWindow, 0, 1000);
}
