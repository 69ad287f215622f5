# Wine cases of time away from the keyboard (Idle): the pause after a minute without input, the resume by a key, and setting.exe's field.
# shellcheck shell=bash

ALL_CASES+=(idle_away idle_setting)

# Idle=1. A fresh Wine server has seen no input at all, so a key goes first; then the program
# starts and is touched once 3 seconds into its period. Left alone, the line ends a minute after
# that key with 離席, at the key (about 3 seconds long, not a minute), and the status text is
# blank; a key typed through SendInput (the server's input, which GetLastInputInfo reports)
# begins a new period logged with 復帰, and the status text counts again.
case_idle_away() {
  local hwnd touched waited
  write_ini '[SETTING]' 'Ver=30600' 'Idle=1' 'LUsr=0'
  probe type 'x' >>"$LOG" || { fail "could not type"; return 1; }
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  hwnd=$(field 2 "$WINDOW")
  sleep 3  # the time the period is to last: its end at the next key then stands apart from its start
  probe type 'x' >>"$LOG" || { fail "could not type"; return 1; }
  touched=$SECONDS
  note "$(probe lastinput)"
  wait_log_line ' - +[0-9]+:[0-9]{2}:[0-9]{2} +0:00:0[2-9]  自動 / 離席$' 100 || return 1
  waited=$((SECONDS - touched))
  ((waited >= 55)) || { fail "the pause came $waited s after the key, not a minute"; return 1; }
  read_status "$hwnd"
  [ -z "$STATUS_TEXT" ] || { fail "the paused status text reads \"$STATUS_TEXT\""; return 1; }
  take_shot away
  probe type 'x' >>"$LOG" || { fail "could not type"; return 1; }
  wait_log_line '^ ?[0-9]+:[0-9]{2}:[0-9]{2} - $' 15 || return 1
  read_status "$hwnd" || { fail "the resumed status text \"$STATUS_TEXT\" does not count"; return 1; }
  take_shot back
  probe post "$hwnd" 0x0016 1 0 >/dev/null  # WM_ENDSESSION: the resumed period ends
  wait_log_line '  復帰 / 自動$' 15 || return 1
  kill_program "$LAST_PID"
}

# setting.exe's 起動と終了 page: a stored Idle the program reads as off (300) shows an empty field and
# stays as it is while the field is left empty; 241 is refused with its reason and nothing is
# written; 15 is saved, and the rest of the file stays.
case_idle_setting() {
  write_ini '[SETTING]' 'Ver=30600' 'Idle=300' 'LUsr=0'
  local before shown
  before=$(md5sum <"$DIR/vellumar.ini")
  start_setting
  wait_setting "$SETTING_PID" || return 1
  local main_window=$WINDOW
  show_tab 2 || return 1
  shown=$(field 4 "$(probe text "$SETTING_TITLE" 1310)")
  [ -z "$shown" ] || { fail "Idle=300 shows as \"$shown\""; return 1; }
  # 適用 with the field left empty, sent: the probe returns once the page has handled it.
  timeout 20 wine "$PROBE" send "$SETTING_TITLE" 0x0111 12 0 >>"$LOG" 2>&1 || { fail "適用 was not answered"; return 1; }
  [ "$(md5sum <"$DIR/vellumar.ini")" = "$before" ] || { fail "an empty field rewrote Idle=300"; return 1; }
  probe settext "$SETTING_TITLE" 1310 241 >>"$LOG" || { fail "no Idle field"; return 1; }
  probe post "$SETTING_TITLE" 0x0111 12 0 >>"$LOG"
  expect_msgbox "$CAPTION" '離席とみなす分は 1 から 240 で書くか、空にしてくだせぇ。' "$SETTING_PID" || return 1
  press_ok "$CAPTION"
  [ "$(md5sum <"$DIR/vellumar.ini")" = "$before" ] || { fail "the refused value was written"; return 1; }
  probe settext "$SETTING_TITLE" 1310 15 >>"$LOG"
  shot_window start "$main_window"
  probe press "$SETTING_TITLE" 1 5 >>"$LOG"           # OK
  expect_exit "$SETTING_PID" 20 || return 1
  expect_ini SETTING Idle 15 || return 1
  expect_ini SETTING LUsr 0 || return 1
}
