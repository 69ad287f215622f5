// The release-password flow.
#include "restriction/restriction.h"

#include "actions/schedule.h"
#include "core/app_state.h"
#include "core/notice.h"
#include "log/text.h"
#include "log/timefmt.h"
#include "platform/platform.h"
#include "platform/winconst.h"
#include "viewer/popup.h"

namespace {
constexpr size_t kWarningCap = 264;
}  // namespace

void RequestRelease() {
    if (RestrictStateNow() >= 4) {
        ShowNotice("もう解除パスの入力はできませんぜ。", kNoticeCaption, MB_ICONERROR);
        return;
    }
    const int32_t result = OpenPopup(AppState.MainWindow, "Pass");
    if (result == 1) {
        ShowNotice("解除しやしたぜ。", kNoticeCaption, MB_ICONINFORMATION);
        return;
    }
    // The dialog went with the status window, the program ending: no entry was made.
    if (result == kPopupGone) return;
    // A wrong entry, or the dialog closed without one.
    SetRestrictState(static_cast<uint8_t>(RestrictStateNow() + 1));
    ShowNotice("パスワードが違いますぜ。", kNoticeCaption, MB_ICONERROR);
}

void BeginRestriction(int32_t mode, int32_t first, int32_t second) {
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
