// The release-password flow: the entry, the choice of release or more time, the restriction that comes back, and the exit under the password.
#include "restriction/restriction.h"

#include <atomic>
#include <string>

#include "schedule/schedule.h"
#include "core/app_state.h"
#include "core/notice.h"
#include "text/text.h"
#include "text/timefmt.h"
#include "platform/platform.h"
#include "platform/winconst.h"
#include "restriction/password.h"
#include "settings/settings.h"
#include "viewer/popup.h"

namespace {
constexpr size_t kWarningCap = 264;
}  // namespace

namespace {

// The warning and the countdown of the restriction that comes back, on a worker as the dispatcher runs it.
void RestrictAgain() {
    BeginRestriction(std::atomic_ref<int32_t>(AppState.LastRestriction[0]).load(),
                     std::atomic_ref<int32_t>(AppState.LastRestriction[1]).load(),
                     std::atomic_ref<int32_t>(AppState.LastRestriction[2]).load());
}

}  // namespace

void RequestRelease() {
    if (RestrictStateNow() >= 4) {
        ShowNotice("もう解除パスの入力はできませんぜ。", kNoticeCaption, MB_ICONERROR);
        return;
    }
    const int32_t result = AskReleasePassword(false);
    if (result == 1) {
        // Released already: the choice only says for how long.
        const int32_t minutes = OpenPopup(AppState.MainWindow, "More");
        if (minutes == kPopupGone) return;
        if (minutes > 0) {
            GiveMoreTime(minutes);
            char text[kWarningCap];
            FormatInto(text, sizeof text, "%d分だけ延ばしやしたぜ。\r\n時間が来たら、また制限しやす。", static_cast<int>(minutes));
            ShowNotice(text, kNoticeCaption, MB_ICONINFORMATION);
            return;
        }
        ShowNotice("解除しやしたぜ。", kNoticeCaption, MB_ICONINFORMATION);
        return;
    }
    // The dialog went with the status window, the program ending: no entry was made.
    if (result == kPopupGone) return;
    // A wrong entry, or the dialog closed without one.
    SetRestrictState(static_cast<uint8_t>(RestrictStateNow() + 1));
    ShowNotice("パスワードが違いますぜ。", kNoticeCaption, MB_ICONERROR);
}

void GiveMoreTime(int32_t minutes) {
    const int32_t now = ElapsedSecondsNow();
    AppState.MoreTimePeriod = AppState.PeriodNumber;
    AppState.MoreTimeSeen = now;
    AppState.MoreTimeDue = static_cast<int32_t>(static_cast<uint32_t>(now) + static_cast<uint32_t>(minutes) * 60u);
    if (AppState.MoreTimeDue == 0) AppState.MoreTimeDue = 1;
}

void CheckMoreTime() {
    if (AppState.MoreTimeDue == 0) return;
    const int32_t now = ElapsedSecondsNow();
    if (RestrictStateNow() != 0) {
        AppState.MoreTimeDue = 0;  // in force again already (a new period judged its limits so)
        return;
    }
    // A new period: another number, or the count begun again.
    if (AppState.MoreTimePeriod != AppState.PeriodNumber || now < AppState.MoreTimeSeen) {
        // A period the clock rule began goes on with the ticks that were left, so
        // setting the clock does not lengthen the time given; any other new
        // period (a resume, a restart) judges its limits afresh.
        if (!AppState.ClockStart) {
            AppState.MoreTimeDue = 0;
            return;
        }
        // The tick that noticed the clock went on the new period's start: it counts as gone.
        const int64_t left = int64_t{AppState.MoreTimeDue} - AppState.MoreTimeSeen - 1;
        const int64_t due = int64_t{now} + (left < 1 ? 1 : left);
        AppState.MoreTimeDue = due > INT32_MAX ? INT32_MAX : static_cast<int32_t>(due);
        AppState.MoreTimePeriod = AppState.PeriodNumber;
    }
    AppState.MoreTimeSeen = now;
    if (now < AppState.MoreTimeDue) return;
    AppState.MoreTimeDue = 0;
    OsStartThread(RestrictAgain);
}

bool MayEndProgram() {
    if (FormOfPass(AppState.ReleasePassword) == PassForm::Empty || AppState.PasswordWiped) return true;
    std::string value;
    bool failed = false;
    // A file that cannot be read now keeps the guard: it is never taken for PassEnd=0.
    const bool found = ReadSettingValue(SETTING, key::PassEnd, &value, &failed);
    if (!failed && (!found || TextToInt(value.c_str()) != 1)) return true;
    // One entry at a time: the release dialog open already holds the status window.
    if (AppState.ReleaseDialogWindow != nullptr && OsIsWindow(AppState.ReleaseDialogWindow)) return false;
    const int32_t result = AskReleasePassword(true);
    if (result == 1) return true;
    if (result == 0) ShowNotice("パスワードが違いますぜ。", kNoticeCaption, MB_ICONERROR);
    return false;
}

void BeginRestriction(int32_t mode, int32_t first, int32_t second) {
    // Kept for more time given with the password: the same restriction comes back.
    std::atomic_ref<int32_t>(AppState.LastRestriction[0]).store(mode);
    std::atomic_ref<int32_t>(AppState.LastRestriction[1]).store(first);
    std::atomic_ref<int32_t>(AppState.LastRestriction[2]).store(second);
    SetRestrictState(1);
    // The forced end: 59 ticks from now the dispatcher sees the restriction and powers off.
    SetNextActionDue(static_cast<int32_t>(static_cast<uint32_t>(ElapsedSecondsNow()) + 59u));
    OsSetThreadExecutionState(ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);  // the display on, once
    char a[kValueTextCap] = "", b[kValueTextCap] = "";
    char warning[kWarningCap] = "";
    switch (mode) {
        case 0: FormatInto(warning, sizeof warning, "1回使用時間が %s 以上", FormatDuration(first, HourMinFromMinutes, a)); break;
        case 1: FormatInto(warning, sizeof warning, "合計使用時間が %s 以上", FormatDuration(first, HourMinFromMinutes, a)); break;
        case 2:
            FormatInto(warning, sizeof warning, "時刻が %s から %s の間", FormatDuration(first, HourMinFromMinutes, a),
                       FormatDuration(second, HourMinFromMinutes, b));
            break;
        default: break;
    }
    AppendText(warning, sizeof warning, "は使用が制限されています。\r\n1分後に自動終了します。");
    ShowNotice(warning, "使用制限", MB_ICONERROR);
}
