# Wine cases of the release dialog as the parent meets it (focus, Enter, its place and close box) and of the exit under the password.
# shellcheck shell=bash

TEXT_CHOICE_TITLE='解除のしかた'

edit_length_is() { [ "$(field 4 "$(probe edit "$1" "$2")")" = "$3" ]; }

# dialog_centred RECT: the dialog's rectangle stands in the middle of the work area (within 2 pixels).
dialog_centred() {
  local l t r b al at ar ab
  IFS=, read -r l t r b <<<"$1"
  IFS=, read -r al at ar ab <<<"$(field 2 "$(probe workarea)")"
  note "dialog $l,$t,$r,$b in the work area $al,$at,$ar,$ab"
  local dx=$(((l - al) - (ar - r))) dy=$(((t - at) - (ab - b)))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || { fail "the dialog $1 is not centred on $al,$at,$ar,$ab"; return 1; }
}

# The warning of a used-up day limit; a right click opens the release dialog in the middle of the
# screen with a close box, the password is typed without a click into the field, and Enter releases
# (the choice that follows takes Enter too: the release for this period).
case_release_focus() {
  restricted_ini "Pass=$PASS_HASHED"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_warning || return 1
  probe post NORMAL0 0x0204 2 0 >/dev/null || { fail "no status window to click"; return 1; }
  wait_window "$TEXT_RELEASE_TITLE" "$TIMEOUT" "$LAST_PID" || return 1
  local rect style
  rect=$(field 6 "$WINDOW")
  style=$(field 8 "$WINDOW")
  dialog_centred "$rect" || return 1
  (((style & 0x80000) != 0)) || { fail "the dialog has no close box (style $style)"; return 1; }
  wait_focus "$TEXT_RELEASE_TITLE" 1004 "$TIMEOUT" || return 1
  probe type 'vellumar-pass' >>"$LOG" || { fail "could not type"; return 1; }
  local typed
  poll "$TIMEOUT" "13 characters in the password field" edit_length_is "$TEXT_RELEASE_TITLE" 1004 13
  typed=$(field 4 "$(probe edit "$TEXT_RELEASE_TITLE" 1004)")
  take_shot dialog
  take_window_shot "$rect"
  [ "$typed" = 13 ] || { fail "the field holds $typed characters, not the 13 typed"; return 1; }
  probe type '' enter >>"$LOG" || { fail "could not press Enter"; return 1; }
  wait_window "$TEXT_CHOICE_TITLE" "$TIMEOUT" "$LAST_PID" || return 1
  dialog_centred "$(field 6 "$WINDOW")" || return 1
  take_shot choice
  probe type '' enter >>"$LOG" || { fail "could not press Enter"; return 1; }
  expect_msgbox "$CAPTION" '解除しやしたぜ。' "$LAST_PID" || return 1
  press_ok "$CAPTION"
  exit_by_menu  # that the forced end then stays away is restriction_release's to show
}

# PassEnd=1: the menu's exit asks the password; a wrong one leaves the program running and the log
# as it was; the right one, typed and Entered, leads to the usual question and the end.
case_release_exit() {
  write_ini '[SETTING]' 'Ver=30600' "Pass=$PASS_HASHED" 'PassEnd=1'
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  # The start is over once its first checkpoint is stored; the log's line has begun before it.
  wait_ini AVERAGE BuLog "$TIMEOUT" || return 1
  local before
  before=$(md5sum <"$DIR/log.txt")
  probe post NORMAL0 0x0111 1011 0 >/dev/null
  wait_window "$TEXT_RELEASE_TITLE" "$TIMEOUT" "$LAST_PID" || return 1
  wait_focus "$TEXT_RELEASE_TITLE" 1004 "$TIMEOUT" || return 1
  probe type 'guess' enter >>"$LOG"
  expect_msgbox "$CAPTION" 'パスワードが違いますぜ。' "$LAST_PID" || return 1
  press_ok "$CAPTION"
  probe gone "$CAPTION" 10 >>"$LOG"
  gui_sync NORMAL0 || { fail "a wrong password ended the program"; return 1; }
  alive "$LAST_PID" || { fail "a wrong password ended the program"; return 1; }
  [ "$(md5sum <"$DIR/log.txt")" = "$before" ] || { fail "the refused exit wrote to the log"; return 1; }
  # Another program asking the status window to close (as taskkill without /f does): the same question.
  probe post NORMAL0 0x0010 0 0 >/dev/null
  wait_window "$TEXT_RELEASE_TITLE" "$TIMEOUT" "$LAST_PID" || return 1
  take_shot close
  probe post "$TEXT_RELEASE_TITLE" 0x0010 0 0 >/dev/null
  probe gone "$TEXT_RELEASE_TITLE" 10 >>"$LOG" || { fail "the release dialog did not close"; return 1; }
  gui_sync NORMAL0 || { fail "closing the status window ended the program"; return 1; }
  alive "$LAST_PID" || { fail "closing the status window ended the program"; return 1; }
  [ "$(md5sum <"$DIR/log.txt")" = "$before" ] || { fail "the refused close wrote to the log"; return 1; }
  probe post NORMAL0 0x0111 1011 0 >/dev/null
  wait_window "$TEXT_RELEASE_TITLE" "$TIMEOUT" "$LAST_PID" || return 1
  wait_focus "$TEXT_RELEASE_TITLE" 1004 "$TIMEOUT" || return 1
  probe type 'vellumar-pass' enter >>"$LOG"
  expect_msgbox 'お知らせ' '終了してよろしいですか？' "$LAST_PID" || return 1
  probe press 'お知らせ' 6 5 >>"$LOG"
  expect_exit "$LAST_PID" 20 || return 1
  local last
  last=$(iconv -f CP932 -t UTF-8 "$DIR/log.txt" | tr -d '\r' | tail -1)
  [[ $last == *"/ 手動" ]] || { fail "the last line \"$last\" does not end by the user"; return 1; }
}

# After the right password the parent gives 15 minutes more: the program says so, and the forced
# end of the restriction in force does not come.
case_release_more() {
  restricted_ini "Pass=$PASS_HASHED"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_warning || return 1
  probe post NORMAL0 0x0204 2 0 >/dev/null || { fail "no status window to click"; return 1; }
  wait_window "$TEXT_RELEASE_TITLE" "$TIMEOUT" "$LAST_PID" || return 1
  wait_focus "$TEXT_RELEASE_TITLE" 1004 "$TIMEOUT" || return 1
  probe type 'vellumar-pass' enter >>"$LOG"
  wait_window "$TEXT_CHOICE_TITLE" "$TIMEOUT" "$LAST_PID" || return 1
  probe click "$TEXT_CHOICE_TITLE" 1102 >>"$LOG" || { fail "could not click 15分延長"; return 1; }
  expect_msgbox "$CAPTION" '15分だけ延ばしやしたぜ。\r\n時間が来たら、また制限しやす。' "$LAST_PID" || return 1
  press_ok "$CAPTION"
  outlive_forced_end "the program ended within the time given" || return 1
}

ALL_CASES+=(release_focus release_exit release_more)
