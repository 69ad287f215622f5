# Wine cases of the schedule editor: what a Japanese user types, the lines the program would read otherwise than shown, and a line of every minute.
# shellcheck shell=bash

ALL_CASES+=(editor_input editor_repeat)

# editor_focus FIELD: the line dialog's field takes the focus (and selects its text), as a click in it does.
editor_focus() {
  local h
  h=$(field 2 "$(probe edit "$LINE_TITLE" "$1")")
  [ -n "$h" ] || { fail "no field $1"; return 1; }
  probe send "$LINE_TITLE" 0x0028 "$h" 1 >>"$LOG"  # WM_NEXTDLGCTL
}

# editor_type FIELD TEXT [SHOWN]: TEXT typed key by key over what the field held; returns once the
# field shows SHOWN (by default TEXT).
editor_type() {
  editor_focus "$1" || return 1
  wait_focus "$LINE_TITLE" "$1" "$TIMEOUT" || return 1
  probe type "$2" >>"$LOG" || { fail "could not type \"$2\""; return 1; }
  wait_text "$LINE_TITLE" "$1" "${3-$2}" "$TIMEOUT"
}

# editor_entry N: the schedule list's entry N (from 0) as the probe prints it.
editor_entry() { probe items "$SETTING_TITLE" 1401 | grep "^entry	1401	$1	" | cut -f4; }

# A hand-written schedule whose first line ends in a stray tab: the page marks the lines the program
# would lose, and says why. New lines typed in full width: a clock time refused in its own words, then
# taken; days of the month with a blank after the comma; a text stopped at its limit in bytes; a line
# of every minute. OK writes every line as the page showed it.
case_editor_input() {
  write_ini '[SETTING]' 'Ver=30600' '[ACTION]' "0${TAB}30${TAB}${TAB}0${TAB}お茶${TAB}" \
    "0${TAB}30${TAB}${TAB}0${TAB}同じ秒" "2${TAB}600${TAB}${TAB}0${TAB}十時"
  start_setting
  wait_setting "$SETTING_PID" || return 1
  local main_window=$WINDOW e
  show_tab 3 || return 1
  for e in 0 1 2; do
    [[ $(editor_entry $e) == '！'* ]] || { fail "entry $e is not marked: $(editor_entry $e)"; return 1; }
  done
  probe pick "$SETTING_TITLE" 1401 1 >>"$LOG" || return 1
  local why
  why=$(field 4 "$(probe text "$SETTING_TITLE" 1407)")
  note "warning: $why"
  [[ $why == '！2 行目: 1 行目の行末のタブのせいで、この行はプログラムに読まれませんぜ。'*'1 行目と同じ秒に当たるので'* ]] ||
    { fail "the warning of line 2 reads \"$why\""; return 1; }
  shot_window warnings "$main_window"

  # A clock time typed in full width, out of range first.
  probe click "$SETTING_TITLE" 1402 >>"$LOG" || { fail "no add button"; return 1; }
  wait_window "$LINE_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  local line_window=$WINDOW
  probe click "$LINE_TITLE" 1503 >>"$LOG"  # 時刻
  editor_type 1504 '２５：００' || return 1
  probe click "$LINE_TITLE" 1507 >>"$LOG"  # 日付
  editor_type 1508 '０１，　１５' || return 1
  probe pick "$LINE_TITLE" 1509 0 >>"$LOG"  # メッセージ
  editor_type 1512 'お昼ですぜ' || return 1
  shot_window typed "$line_window"
  probe post "$LINE_TITLE" 0x0111 1 0 >>"$LOG"  # OK
  expect_msgbox "$CAPTION" '時刻は 0:00 から 23:59 で書いてくだせぇ' "$SETTING_PID" || return 1
  press_ok "$CAPTION" || return 1
  editor_type 1504 '１２：３０' || return 1
  press_ok "$LINE_TITLE" || return 1
  probe gone "$LINE_TITLE" 5 || { fail "the edit dialog stayed open"; return 1; }

  # A message of full-width characters stops at 248 bytes: 124 of them, however many are typed.
  probe click "$SETTING_TITLE" 1402 >>"$LOG"
  wait_window "$LINE_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  editor_type 1512 "$(printf '＃%.0s' $(seq 1 130))" "$(printf '＃%.0s' $(seq 1 124))" || return 1
  local length
  gui_sync "$LINE_TITLE" || return 1  # and no key of the last six came late
  length=$(field 4 "$(probe edit "$LINE_TITLE" 1512)")
  note "typed 130 full-width characters, the field holds $length"
  shot_window limit "$WINDOW"
  [ "$length" = 124 ] || { fail "the field holds $length characters, not 124"; return 1; }
  probe press "$LINE_TITLE" 2 5 >>"$LOG"  # キャンセル
  probe gone "$LINE_TITLE" 5 || { fail "the edit dialog stayed open"; return 1; }

  # Every minute, typed in full width.
  probe click "$SETTING_TITLE" 1402 >>"$LOG"
  wait_window "$LINE_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  probe click "$LINE_TITLE" 1516 >>"$LOG"  # くり返し
  editor_type 1504 '０：０１' || return 1
  editor_type 1512 'のびをしやしょう' || return 1
  shot_window repeat "$WINDOW"
  press_ok "$LINE_TITLE" || return 1
  probe gone "$LINE_TITLE" 5 || { fail "the edit dialog stayed open"; return 1; }
  # New lines below the stray tab are lost too until the save.
  [[ $(editor_entry 3) == '！12:30\t毎月 1,15 日\tメッセージ「お昼ですぜ」' ]] ||
    { fail "the clock time's line is not listed in words: $(editor_entry 3)"; return 1; }
  [[ $(editor_entry 4) == '！使用開始から 0:01 ごと\t毎日\tメッセージ「のびをしやしょう」' ]] ||
    { fail "the repeating line is not listed in words: $(editor_entry 4)"; return 1; }
  # Its 30th minute is the first line's, told once.
  probe pick "$SETTING_TITLE" 1401 4 >>"$LOG" || return 1
  why=$(field 4 "$(probe text "$SETTING_TITLE" 1407)")
  note "warning: $why"
  [[ $why == '！5 行目: 1 行目の行末のタブのせいで'*'0:30 の回は上の 1 行目と同じ秒なので動きませんぜ。' ]] &&
    [[ $why != *'2 行目と同じ秒'* ]] || { fail "the warning of line 5 reads \"$why\""; return 1; }
  shot_window schedule "$main_window"
  press_ok "$SETTING_TITLE" || return 1
  expect_exit "$SETTING_PID" 20 || return 1

  local want
  want=$(printf '[ACTION]\r\n0\t30\t\t0\tお茶\r\n0\t30\t\t0\t同じ秒\r\n2\t600\t\t0\t十時\r\n2\t750\t1,15\t0\tお昼ですぜ\r\n3\t1\t\t0\tのびをしやしょう\r\n' |
    iconv -f UTF-8 -t CP932 | od -An -tx1)
  [ "$(section_of ACTION | od -An -tx1)" = "$want" ] ||
    { fail "the schedule's bytes: $(section_of ACTION | iconv -f CP932 -t UTF-8 | od -c | head -12)"; return 1; }
}

# editor_period_seconds: the seconds of the period that the status text (layout 0) shows, in PERIOD_SECONDS.
editor_period_seconds() {
  local text
  text=$(field 4 "$(probe text NORMAL0 1000 | grep -m1 '^text	')")
  note "status text: $text"
  [[ $text =~ 今回\ +([0-9]+)時間([0-9]{2})分([0-9]{2})秒 ]] || { fail "the status text \"$text\" shows no period"; return 1; }
  PERIOD_SECONDS=$((BASH_REMATCH[1] * 3600 + 10#${BASH_REMATCH[2]} * 60 + 10#${BASH_REMATCH[3]}))
}

# A line of every minute shows its message after one minute of use and again after two; a repeating
# power-off beside it is skipped, and the program runs on.
case_editor_repeat() {
  write_ini '[SETTING]' 'Ver=30600' '[ACTION]' "3${TAB}1${TAB}${TAB}6${TAB}" "3${TAB}1${TAB}${TAB}0${TAB}ひと息いれやしょう"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_msgbox 'メッセージ' 90 "$LAST_PID" || return 1
  take_shot first
  [ "$(normalise "$MSG_TEXT")" = "$(normalise 'ひと息いれやしょう')" ] || { fail "the message says \"$MSG_TEXT\""; return 1; }
  # The period's own count, not the wall clock: the box came at its minute.
  editor_period_seconds || return 1
  [ "$PERIOD_SECONDS" -ge 60 ] || { fail "the message came at $PERIOD_SECONDS s of the period"; return 1; }
  press_ok 'メッセージ' || return 1
  probe gone 'メッセージ' 5 >>"$LOG"
  wait_msgbox 'メッセージ' 90 "$LAST_PID" || return 1
  take_shot second
  editor_period_seconds || return 1
  [ "$PERIOD_SECONDS" -ge 120 ] || { fail "the second message came at $PERIOD_SECONDS s of the period"; return 1; }
  press_ok 'メッセージ' || return 1
  alive "$LAST_PID" || { fail "the program ended"; return 1; }
  exit_by_menu
}
