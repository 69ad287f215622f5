# Wine cases of the settings program's password gate and the 制限とパスワード page's limit keys.
# shellcheck shell=bash

GATE_TITLE='Vellumar の設定 - パスワード'

# gate_entry TEXT: TEXT typed into the gate's field and OK pressed.
gate_entry() {
  probe settext "$GATE_TITLE" 1801 "$1" >>"$LOG" || { fail "could not type into the gate's field"; return 1; }
  probe post "$GATE_TITLE" 0x0111 1 0 >>"$LOG" || { fail "could not press OK in the gate"; return 1; }
}

# gate_note TEXT: the gate's line under its field says TEXT.
gate_note() {
  local deadline=$((SECONDS + 10)) got
  while :; do
    got=$(field 4 "$(probe text "$GATE_TITLE" 1802)")
    [ "$got" = "$1" ] && return 0
    [ $SECONDS -ge "$deadline" ] && { fail "the gate says \"$got\", expected \"$1\""; return 1; }
    sleep 0.5
  done
}

# expect_centred RECORD: the window of that probe record stands in the middle of the screen.
expect_centred() {
  local l t r b sw sh
  IFS=, read -r l t r b <<<"$(field 6 "$1")"
  read -r sw sh < <(xdpyinfo -display "$DISPLAY" | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
  [ $(((l + r - sw) / 2)) -ge -8 ] && [ $(((l + r - sw) / 2)) -le 8 ] &&
    [ $(((t + b - sh) / 2)) -ge -8 ] && [ $(((t + b - sh) / 2)) -le 8 ] ||
    { fail "the gate stands at $l,$t,$r,$b on a screen of ${sw}x$sh"; return 1; }
}

# a file with the hashed password: the gate comes before the pages, a wrong entry is told with the
# chances left, the right one opens the pages; the 制限とパスワード page shows the file's PassEnd, REnd
# and RWarn, and a refused warnings list names its field; removing the password goes in once asked.
case_setting_gate_opens() {
  write_ini '[SETTING]' 'Ver=30600' "Pass=$PASS_HASHED" 'PassEnd=1' 'REnd=2' 'RWarn=10,5,1'
  start_setting
  wait_window "$GATE_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  shot_window gate "$WINDOW"
  expect_centred "$WINDOW" || return 1
  if probe wait "$SETTING_TITLE" 1 >/dev/null; then fail "the pages are shown before the password"; return 1; fi
  gate_entry 'wrong-pass' || return 1
  gate_note 'パスワードが違いますぜ。あと 2 回。' || return 1
  shot_window gate-wrong "$WINDOW"
  [ -z "$(field 4 "$(probe text "$GATE_TITLE" 1801)")" ] || { fail "the wrong entry stays in the field"; return 1; }
  gate_entry 'vellumar-pass' || return 1
  wait_setting "$SETTING_PID" || return 1
  local main_window=$WINDOW
  probe gone "$GATE_TITLE" 5 >/dev/null || { fail "the gate is still open"; return 1; }
  show_tab 4 || return 1
  shot_window limits "$main_window"
  [ "$(field 4 "$(probe text "$SETTING_TITLE" 1610)")" = '10,5,1' ] || { fail "RWarn is not shown"; return 1; }
  [[ $(probe text "$SETTING_TITLE" 1609) == *'ロック'* ]] || { fail "REnd 2 is not shown as ロック"; return 1; }
  # A warnings list the program cannot read is refused, naming its field, and nothing is written.
  local before
  before=$(md5sum <"$DIR/vellumar.ini")
  probe settext "$SETTING_TITLE" 1610 '10,0' >>"$LOG"
  probe post "$SETTING_TITLE" 0x0111 12 0 >>"$LOG"   # 適用
  expect_msgbox "$CAPTION" '警告 (制限の何分前)「10,0」: RWarn は 1 から 1440 までの分を , で区切って 8 つまでですぜ。' \
    "$SETTING_PID" || return 1
  press_ok "$CAPTION"
  [ "$(md5sum <"$DIR/vellumar.ini")" = "$before" ] || { fail "the refused list was written"; return 1; }
  # What the limit does at its end, the warnings, and the password removed: all stored by OK.
  probe settext "$SETTING_TITLE" 1610 '5, 1' >>"$LOG"
  probe pick "$SETTING_TITLE" 1609 1 >>"$LOG" || { fail "no end list"; return 1; }
  probe click "$SETTING_TITLE" 1606 >>"$LOG"
  press_ok "$SETTING_TITLE" || return 1
  expect_exit "$SETTING_PID" 20 || return 1
  [ "$(ini_get SETTING RWarn)" = '5,1' ] || { fail "RWarn is \"$(ini_get SETTING RWarn)\""; return 1; }
  [ "$(ini_get SETTING REnd)" = 1 ] || { fail "REnd is \"$(ini_get SETTING REnd)\""; return 1; }
  [ -z "$(ini_get SETTING Pass)" ] || { fail "the password was not removed"; return 1; }
  # With no password the pages open at once, as before.
  start_setting
  wait_setting "$SETTING_PID" || return 1
  if probe wait "$GATE_TITLE" 1 >/dev/null; then fail "a gate without a password"; return 1; fi
  before=$(md5sum <"$DIR/vellumar.ini")
  cancel_and_expect_file "$before"
}

# three wrong entries close setting.exe and nothing is written; so does キャンセル; the clear
# text of older files is asked for as well.
case_setting_gate_closes() {
  write_ini '[SETTING]' 'Ver=30600' "Pass=$PASS_HASHED" 'wDsp=1'
  local before
  before=$(md5sum <"$DIR/vellumar.ini")
  start_setting
  wait_window "$GATE_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  gate_entry 'a' || return 1
  gate_note 'パスワードが違いますぜ。あと 2 回。' || return 1
  gate_entry 'vellumar-pas' || return 1
  gate_note 'パスワードが違いますぜ。あと 1 回。' || return 1
  shot_window last-chance "$WINDOW"
  gate_entry 'vellumar-pass ' || return 1
  expect_exit "$SETTING_PID" 20 || return 1
  if probe wait "$SETTING_TITLE" 1 >/dev/null; then fail "the pages were shown"; return 1; fi
  [ "$(md5sum <"$DIR/vellumar.ini")" = "$before" ] || { fail "the file was changed"; return 1; }
  start_setting
  wait_window "$GATE_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  probe press "$GATE_TITLE" 2 5 >>"$LOG"
  expect_exit "$SETTING_PID" 20 || return 1
  write_ini '[SETTING]' 'Ver=30600' 'Pass=古い合言葉'
  start_setting
  wait_window "$GATE_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  gate_entry '古い合言葉' || return 1
  wait_setting "$SETTING_PID" || return 1
  shot_window clear-form "$WINDOW"
  probe press "$SETTING_TITLE" 2 5 >>"$LOG"
  expect_exit "$SETTING_PID" 20 || return 1
}

# a password first set on the page ticks the exit box by itself; OK stores it with PassEnd=1.
case_setting_first_pass() {
  write_ini '[SETTING]' 'Ver=30600'
  start_setting
  wait_setting "$SETTING_PID" || return 1
  local main_window=$WINDOW
  show_tab 4 || return 1
  probe settext "$SETTING_TITLE" 1604 'first-pass' >>"$LOG"
  probe settext "$SETTING_TITLE" 1605 'first-pass' >>"$LOG"
  shot_window ticked "$main_window"
  press_ok "$SETTING_TITLE" || return 1
  expect_exit "$SETTING_PID" 20 || return 1
  [[ $(ini_get SETTING Pass) == '$pbkdf2-sha256$'* ]] || { fail "Pass is not hashed"; return 1; }
  [ "$(ini_get SETTING PassEnd)" = 1 ] || { fail "PassEnd is \"$(ini_get SETTING PassEnd)\""; return 1; }
  # Opened again, the gate asks for the password just set.
  start_setting
  wait_window "$GATE_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  gate_entry 'first-pass' || return 1
  wait_setting "$SETTING_PID" || return 1
  probe press "$SETTING_TITLE" 2 5 >>"$LOG"
  expect_exit "$SETTING_PID" 20 || return 1
}

ALL_CASES+=(setting_gate_opens setting_gate_closes setting_first_pass)
