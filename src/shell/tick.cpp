// The one-second tick and the status text.
#include "actions/schedule.h"
#include "log/text.h"
#include "log/timefmt.h"
#include "core/app_state.h"
#include "shell/shell.h"

namespace {

constexpr size_t kStatusCap = sizeof AppState.TrayIconData.tip;

const char* SeparatorOf(int layout) {
    if (layout <= 3) return "\r\n";
    if (layout <= 5) return " / ";
    if (layout <= 7) return "/";
    return "";
}

// Counters may hold anything a settings file gave: add without overflowing.
int32_t WrappingSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

void FormatStatusText(int layout, int32_t period, int32_t e, int32_t t, const SYSTEMTIME& now, char* text, size_t cap) {
    const char* sep = SeparatorOf(layout);
    const bool longCounters = layout == 0 || layout == 1 || layout == 4 || layout == 5;
    const bool shortCounters = layout == 2 || layout == 3 || layout == 6 || layout == 7;
    if (longCounters) {
        FormatInto(text, cap, "起動 %2d回目%s今回 %2d時間%02d分%02d秒%s合計 %2d時間%02d分%02d秒", period, sep, e / 3600,
                   e / 60 % 60, e % 60, sep, t / 3600, t / 60 % 60, t % 60);
    } else if (shortCounters) {
        FormatInto(text, cap, "%2d%s%2d:%02d%s%2d:%02d", period, sep, e / 3600, e / 60 % 60, sep, t / 3600, t / 60 % 60);
    }
    if (layout == 0 || layout == 4 || layout == 2 || layout == 6) {
        char day[3] = "";
        WeekdayName(now.wDayOfWeek, day);
        if (layout == 0 || layout == 4)
            AppendFormat(text, cap, "%s日付 %02d年%02d月%02d日(%s)%s時刻 %2d時%02d分%02d秒", sep, now.wYear - 2000,
                         now.wMonth, now.wDay, day, sep, now.wHour, now.wMinute, now.wSecond);
        else
            AppendFormat(text, cap, "%s%2d,%s%s%2d:%02d", sep, now.wDay, day, sep, now.wHour, now.wMinute);
    }
}

void OnTick() {
    if (CheckScreenSaver() != 0) return;
    if (CheckClock()) return;
    UpdateStatusText(1);
    if (AppState.StartPending) {
        // The file could not take the period's start: tried again once a minute.
        if (AppState.ElapsedSeconds % 60 == 0) RetryPendingStart();
    } else if (AppState.ElapsedSeconds % 60 == 0 || (AppState.CheckpointOwed && AppState.ElapsedSeconds % 10 == 0)) {
        EndPeriod(EndCheckpoint);
    }

    const int32_t due = NextActionDueNow();
    if (due < 1) return;
    const int32_t e = AppState.ElapsedSeconds;
    if (e >= due && e - due <= 3) {
        OsStartThread(RunDueAction);
    } else if (e > due && e - due > 3) {
        PlanNextAction();  // the moment was missed: the action is skipped
    }
}

void UpdateStatusText(int mode) {
    if (mode != 0) SetElapsedSeconds(WrappingSum(AppState.ElapsedSeconds, 1));
    const int32_t e = AppState.ElapsedSeconds;
    const int32_t t = WrappingSum(e, AppState.TodayUsedSeconds);
    const int layout = mode != 0 ? AppState.StatusLayout : 0;
    char* text = AppState.TrayIconData.tip;

    SYSTEMTIME now{};
    if (layout == 0 || layout == 4 || layout == 2 || layout == 6) OsGetLocalTime(&now);
    FormatStatusText(layout, AppState.PeriodNumber, e, t, now, text, kStatusCap);

    OsSetDlgItemText(AppState.MainWindow, kStatusTextControlId, text);
    RefreshTrayTip();
}

void ShowStatusBox() {
    UpdateStatusText(0);
    ShowNotice(AppState.TrayIconData.tip, "現在状況", 64);
}
