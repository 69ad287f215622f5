// The one-second tick and the status text.
#include "schedule/schedule.h"
#include "log/apps.h"
#include "text/text.h"
#include "text/timefmt.h"
#include "core/app_state.h"
#include "platform/winconst.h"
#include "settings/settings.h"
#include "shell/shell.h"

namespace {

constexpr const char* kSettingsUnwritableText =
    "設定ファイルに書き込めませんぜ、ダンナ。\r\nほかのプログラムが開いてねぇか確かめてくだせぇ。"
    "書けるようになり次第、書き込みやす。";

constexpr size_t kStatusCap = sizeof AppState.TrayIconData.tip;

// Counters may hold anything a settings file gave: add without overflowing.
int32_t WrappingSum(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

void OnTick() {
    if (CheckScreenSaver() != 0) return;
    if (CheckAway() != 0) return;
    if (CheckClock()) return;
    UpdateStatusText(1);
    CountForegroundSecond();
    if (AppState.StartPending) {
        // The file could not take the period's start: tried again once a minute.
        if (AppState.ElapsedSeconds % 60 == 0) RetryPendingStart();
    } else if (AppState.ElapsedSeconds % 60 == 0 || (AppState.CheckpointOwed && AppState.ElapsedSeconds % 10 == 0)) {
        EndPeriod(EndCheckpoint);
    }
    // Once for each time the file stops taking writes; told outside any commit.
    if (!SettingsTransactionOpen() && TakeSettingsWriteFailure())
        ShowNotice(kSettingsUnwritableText, kNoticeCaption, MB_ICONWARNING);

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
