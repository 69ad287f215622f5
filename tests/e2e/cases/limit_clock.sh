# Wine cases of what a restriction does at its end (log off, lock) and of the warning before a limit.
# shellcheck shell=bash

TEXT_DAY_LIMIT_2='合計使用時間が  0: 2 以上は使用が制限されています。\r\n1分後に自動終了します。'

# limit_ini USED REND [MORE...]: a day under way with USED seconds used and a two-minute day limit:
# the limit falls due 120 - USED seconds into the period.
limit_ini() {
  local used=$1 rend=$2
  shift 2
  clock_read
  write_ini '[SETTING]' 'Ver=30600' 'wDsp=3' "Pass=$PASS_HASHED" "REnd=$rend" "$@" '[AVERAGE]' \
    "Start=$((CLOCK_STAMP - 86400))" "Yar=$CLOCK_YEAR" "Mnt=$CLOCK_MONTH" "NxtDayFt=$((CLOCK_STAMP + 86400))" \
    "SttFt=$((CLOCK_STAMP - 600))" "EndFt=$((CLOCK_STAMP - 600))" "TdyUse=$used" 'TdyFrq=1' 'Day=2' \
    '[ACTION]' "1${TAB}2${TAB}${TAB}10${TAB}"
}

# wait_day_warning: the restriction's warning box of the two-minute day limit, answered.
wait_day_warning() {
  wait_msgbox "使用制限" 120 "$LAST_PID" || return 1
  take_shot warning
  [ "$(normalise "$MSG_TEXT")" = "$(normalise "$TEXT_DAY_LIMIT_2")" ] ||
    { fail "the warning says \"$MSG_TEXT\""; return 1; }
  press_ok "使用制限"
}

# start_traced: starts vellumar.exe as start_program does, with Wine's relay trace of the session
# calls only (the lock, its test and the session's end), so that the case log shows what Wine
# answered to each.
start_traced() {
  timeout 30 wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ \
    /d 'user32.LockWorkStation;user32.ExitWindowsEx;user32.OpenInputDesktop;user32.SwitchDesktop' /f \
    >>"$LOG" 2>&1
  (cd "$E2E/cwd" && WINEDEBUG=+relay exec wine "$DIR/vellumar.exe" -s) >>"$LOG" 2>&1 &
  LAST_PID=$!
  disown "$LAST_PID" 2>/dev/null
  PIDS+=("$LAST_PID")
  note "started vellumar.exe -s traced (pid $LAST_PID)"
}

# wine_said NAME: the relay lines of NAME's returns in the case log, into the case log as a summary.
wine_said() {
  local n
  n=$(grep -c "Ret  *user32.$1" "$LOG")
  note "Wine: user32.$1 returned $n times; first: $(grep -m1 "Ret  *user32.$1" "$LOG")"
}

# wine_returned NAME COUNT: the relay trace holds at least COUNT returns of user32.NAME.
wine_returned() { [ "$(grep -c "Ret  *user32.$1" "$LOG")" -ge "$2" ]; }

# last_log_line: the log's last line, UTF-8.
last_log_line() { iconv -f CP932 -t UTF-8 "$DIR/log.txt" | tr -d '\r' | tail -1; }

# REnd=1: the forced end asks Wine to log the session off (ExitWindowsEx with flags 0); the program
# is told the session ends and goes, its line ending with 制限.
case_limit_logoff() {
  limit_ini 115 1
  start_traced
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_day_warning || return 1
  expect_exit "$LAST_PID" 90 || return 1
  take_shot
  wine_said ExitWindowsEx
  local last
  last=$(last_log_line)
  note "last line: $last"
  [[ $last == *"自動 / 制限" ]] || { fail "the last line \"$last\" does not end with 制限"; return 1; }
}

# REnd=2: the forced end locks the session (LockWorkStation) and the program stays; as long as the
# session reads unlocked, the lock is asked for again at every tick. What Wine answers is in the log.
case_limit_lock() {
  limit_ini 115 2
  start_traced
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_day_warning || return 1
  # The forced end comes 59 ticks after the warning; three asks for the lock are some ticks more.
  poll 120 "LockWorkStation asked for" wine_returned LockWorkStation 1 || return 1
  poll 30 "LockWorkStation asked for again at the next ticks" wine_returned LockWorkStation 3 || return 1
  alive "$LAST_PID" || { fail "the program ended at a lock"; return 1; }
  take_shot locked
  wine_said LockWorkStation
  wine_said SwitchDesktop
  # Ended with the session: the line ends with 制限.
  probe post NORMAL0 0x0016 1 0 >/dev/null  # WM_ENDSESSION
  expect_exit "$LAST_PID" 30 || return 1
  local last
  last=$(last_log_line)
  note "last line: $last"
  [[ $last == *"自動 / 制限" ]] || { fail "the last line \"$last\" does not end with 制限"; return 1; }
}

# RWarn=1: a minute before the day limit falls due, the warning names the limit; the limit's own
# warning follows a minute later.
case_limit_warning() {
  limit_ini 55 0 'RWarn=1'
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  expect_msgbox "$CAPTION" 'あと 1分で使用制限ですぜ、ダンナ。\r\n合計使用時間が  0: 2 以上は使用が制限されます。' "$LAST_PID" ||
    return 1
  press_ok "$CAPTION"
  wait_day_warning || return 1
  kill_program "$LAST_PID"
}

ALL_CASES+=(limit_logoff limit_lock limit_warning)
