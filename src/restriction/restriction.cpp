// A restriction in force across a new period, and the words and warnings that name a limit.
#include "restriction/limits.h"

#include <cstring>

#include "schedule/schedule.h"
#include "core/app_state.h"
#include "text/text.h"
#include "text/timefmt.h"

int32_t RestrictionTicksLeft() {
    const int64_t due = NextActionDueNow();
    // The tick that notices the clock is spent on the new period's start.
    const int64_t left = due - (int64_t{ElapsedSecondsNow()} + 1);
    // An end already asked for (and refused) or planned past: the next tick asks again.
    if (due < 1 || left < 1) return 1;
    return left > INT32_MAX ? INT32_MAX : static_cast<int32_t>(left);
}

void CarryRestriction(int32_t ticksLeft) {
    if (RestrictStateNow() == 0) return;
    const int64_t due = int64_t{ElapsedSecondsNow()} + (ticksLeft < 1 ? 1 : ticksLeft);
    SetNextActionDue(due > INT32_MAX ? INT32_MAX : static_cast<int32_t>(due));
}

void FormatLimitWords(int32_t mode, int32_t first, int32_t second, char* out, size_t cap) {
    if (out == nullptr || cap == 0) return;
    out[0] = '\0';
    char a[kValueTextCap] = "", b[kValueTextCap] = "";
    switch (mode) {
        case 0: FormatInto(out, cap, "1回使用時間が %s 以上", FormatDuration(first, HourMinFromMinutes, a)); break;
        case 1: FormatInto(out, cap, "合計使用時間が %s 以上", FormatDuration(first, HourMinFromMinutes, a)); break;
        case 2:
            FormatInto(out, cap, "時刻が %s から %s の間", FormatDuration(first, HourMinFromMinutes, a),
                       FormatDuration(second, HourMinFromMinutes, b));
            break;
        default: break;
    }
}

void FormatLimitWarning(int32_t minutes, int32_t mode, int32_t first, int32_t second, char* out, size_t cap) {
    if (out == nullptr || cap == 0) return;
    char words[kValueTextCap * 2] = "";
    FormatLimitWords(mode, first, second, words, sizeof words);
    FormatInto(out, cap, "あと %d分で使用制限ですぜ、ダンナ。\r\n", static_cast<int>(minutes));
    if (words[0] == '\0') return;
    AppendText(out, cap, words);
    AppendText(out, cap, "は使用が制限されます。");
}

void FormatLimitWarningOf(const char* param, char* out, size_t cap) {
    int32_t n[4] = {};
    const char* p = param != nullptr ? param : "";
    for (int32_t& value : n) {
        value = TextToInt(p);
        const char* tab = std::strchr(p, '\t');
        if (tab == nullptr) break;
        p = tab + 1;
    }
    FormatLimitWarning(n[0], n[1], n[2], n[3], out, cap);
}
