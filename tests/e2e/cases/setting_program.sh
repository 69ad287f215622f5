# Wine cases of setting.exe: its pages, the password, its start from the menu, refusals and sharing the file.
# shellcheck shell=bash

ALL_CASES+=(setting_pages setting_password_release setting_from_menu setting_other_version setting_refusals setting_held setting_while_running)

# The shortcut that "Windows と一緒に起動する" makes, wherever Wine keeps the user's Startup folder.
startup_shortcut() { find "$WINEPREFIX/drive_c/users" -iname 'Vellumar.lnk' -ipath '*startup*' 2>/dev/null | head -1; }

# section_of SECTION: that section of the case's vellumar.ini, header and bytes as they stand.
section_of() {
  awk -v sec="[$1]" 'BEGIN { RS = "\n" } /^\[/ { s = $0; sub(/\r$/, "", s); on = (s == sec) } on' "$DIR/vellumar.ini"
}

rich_setting_ini() {
  local avg=() i
  for i in $(seq 1 200); do avg+=("j$i=$((i * 13))"); done
  write_ini '; 手で書いたメモ' '[SETTING]' 'Ver=30600' 'wDsp=0' 'custom=残す' '[AVERAGE]' 'Day=40' "${avg[@]}" \
    '[ACTION]' "0${TAB}30${TAB}${TAB}0${TAB}お茶" "2${TAB}1320${TAB}${TAB}10${TAB}480"
}

# a value set on each page through its controls, a schedule line added through the edit dialog and a
# password set; OK writes exactly these, the hashed password, the Startup shortcut, and keeps the rest.
case_setting_pages() {
  rich_setting_ini
  local average_before shortcut entries
  average_before=$(section_of AVERAGE | md5sum)
  rm -f "$(startup_shortcut)"
  start_setting
  wait_setting "$SETTING_PID" || return 1
  local main_window=$WINDOW
  # 表示: the width, and the layout whose sample the page shows
  probe settext "$SETTING_TITLE" 1103 200 >>"$LOG" || { fail "no width field"; return 1; }
  probe pick "$SETTING_TITLE" 1101 4 >>"$LOG" || { fail "no layout list"; return 1; }
  local sample
  sample=$(field 4 "$(probe text "$SETTING_TITLE" 1102)")
  [[ $sample == "起動  2回目 / 今回  1時間23分45秒 / 合計  3時間04分05秒 / 日付 "* ]] ||
    { fail "the layout 4 sample reads \"$sample\""; return 1; }
  probe pick "$SETTING_TITLE" 1101 0 >>"$LOG"
  # the text colour through Windows' colour dialog (red 200, blue 40), the status font made bold
  # through the font dialog
  probe click "$SETTING_TITLE" 1116 >>"$LOG"
  wait_window '色' "$TIMEOUT" "$SETTING_PID" || return 1
  probe settext '色' 706 200 >>"$LOG" && probe settext '色' 708 40 >>"$LOG" || { fail "no colour fields"; return 1; }
  press_ok '色' || return 1
  probe click "$SETTING_TITLE" 1112 >>"$LOG"
  wait_window 'フォントの指定' "$TIMEOUT" "$SETTING_PID" || return 1
  probe pick 'フォントの指定' 1137 2 >>"$LOG" || { fail "no font style list"; return 1; }
  press_ok 'フォントの指定' || return 1
  probe gone 'フォントの指定' 5 || { fail "the font dialog stayed open"; return 1; }
  [[ $(field 4 "$(probe text "$SETTING_TITLE" 1111)") == 'ＭＳ ゴシック  高さ '*'  太字' ]] ||
    { fail "the page does not show the bold font"; return 1; }
  shot_window display "$main_window"
  # ログ: the date on each line; the sample follows
  show_tab 1 || return 1
  probe click "$SETTING_TITLE" 1201 >>"$LOG" || { fail "no LDay box"; return 1; }
  sample=$(field 4 "$(probe text "$SETTING_TITLE" 1207)")
  [[ $sample == '3  金  9:05:03 - 3  金 17:30:00   8:24:57  '* ]] || { fail "the log sample reads \"$sample\""; return 1; }
  shot_window log "$main_window"
  # 起動と終了: end the period on suspend, and start with Windows
  show_tab 2 || return 1
  probe click "$SETTING_TITLE" 1302 >>"$LOG" || { fail "no EndStn box"; return 1; }
  probe click "$SETTING_TITLE" 1309 >>"$LOG" || { fail "no start-with-Windows box"; return 1; }
  shot_window start "$main_window"
  # スケジュール: a line added through its edit dialog
  show_tab 3 || return 1
  probe click "$SETTING_TITLE" 1402 >>"$LOG" || { fail "no add button"; return 1; }
  local line_window
  wait_window "$LINE_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  line_window=$WINDOW
  probe click "$LINE_TITLE" 1502 >>"$LOG"            # 1日の合計が
  probe settext "$LINE_TITLE" 1504 '1:30' >>"$LOG"
  probe click "$LINE_TITLE" 1506 >>"$LOG"            # 曜日
  probe click "$LINE_TITLE" 1521 >>"$LOG"            # 月
  probe click "$LINE_TITLE" 1525 >>"$LOG"            # 金
  probe pick "$LINE_TITLE" 1509 0 >>"$LOG"           # メッセージ
  probe settext "$LINE_TITLE" 1512 'ひと休みしやしょう' >>"$LOG"
  shot_window edit "$line_window"
  press_ok "$LINE_TITLE" || return 1
  probe gone "$LINE_TITLE" 5 || { fail "the edit dialog stayed open"; return 1; }
  entries=$(probe items "$SETTING_TITLE" 1401)
  note "schedule list: $entries"
  [[ $(printf '%s\n' "$entries" | sed -n 3p) == *'1日の合計が 1:30\t月金\tメッセージ「ひと休みしやしょう」' ]] ||
    { fail "the new line is not listed in words"; return 1; }
  shot_window schedule "$main_window"
  # 制限とパスワード: the password twice
  show_tab 4 || return 1
  probe settext "$SETTING_TITLE" 1604 'ひらけゴマ' >>"$LOG"
  probe settext "$SETTING_TITLE" 1605 'ひらけゴマ' >>"$LOG"
  entries=$(probe items "$SETTING_TITLE" 1601)
  [[ $entries == *'22:00 から 6:00 まで  (毎日)'* ]] || { fail "the restriction is not shown in words: $entries"; return 1; }
  shot_window restriction "$main_window"
  # プレビュー: today from 9:00, the day's first period. A line acts at the tick that counts its
  # second, which comes one second before that second is over: 9:30 shows as 9:29:59.
  show_tab 5 || return 1
  probe click "$SETTING_TITLE" 1705 >>"$LOG" || { fail "no preview button"; return 1; }
  entries=$(probe items "$SETTING_TITLE" 1706)
  note "preview: $entries"
  [[ $(printf '%s\n' "$entries" | sed -n 1p) == *' 9:29:59  メッセージ「お茶」' ]] || { fail "preview: $entries"; return 1; }
  [[ $entries == *'21:59:59  使用を制限する'*'22:00:58  電源を切る (制限の 59 秒後)'* ]] || { fail "preview: $entries"; return 1; }
  shot_window preview "$main_window"
  press_ok "$SETTING_TITLE" || return 1
  expect_exit "$SETTING_PID" 20 || return 1

  expect_ini SETTING Ver 30600 && expect_ini SETTING wW 200 && expect_ini SETTING LDay 1 &&
    expect_ini SETTING cTxt $((40 * 65536 + 200)) && expect_ini SETTING fWit 700 &&
    expect_ini SETTING EndStn 1 && expect_ini SETTING custom 残す || return 1
  ini_get SETTING wDsp | grep -qx 0 || { fail "wDsp changed"; return 1; }
  ! ini_get SETTING fNam >/dev/null || { fail "the font's face was written though it did not change"; return 1; }
  local pass
  pass=$(ini_get SETTING Pass) || { fail "no Pass"; return 1; }
  [[ $pass == '$pbkdf2-sha256$100000$'* ]] || { fail "Pass is not the hashed form: $pass"; return 1; }
  if grep -aq "$(printf 'ひらけゴマ' | iconv -f UTF-8 -t CP932)" "$DIR/vellumar.ini"; then fail "the password is in the file in the clear"; return 1; fi
  [ "$(section_of AVERAGE | md5sum)" = "$average_before" ] || { fail "the statistics changed"; return 1; }
  head -c 40 "$DIR/vellumar.ini" | iconv -f CP932 -t UTF-8 | grep -q '^; 手で書いたメモ' || { fail "the comment is gone"; return 1; }
  section_of ACTION | tail -1 | cmp -s - <(printf '1\t90\t月金\t0\tひと休みしやしょう\r\n' | iconv -f UTF-8 -t CP932) ||
    { fail "the new line's bytes: $(section_of ACTION | tail -1 | od -c | head -3)"; return 1; }
  [ "$(section_of ACTION | wc -l)" = 4 ] || { fail "the schedule has $(section_of ACTION | wc -l) lines"; return 1; }
  shortcut=$(startup_shortcut)
  [ -n "$shortcut" ] || { fail "no shortcut in the Startup folder"; return 1; }
  note "shortcut: $shortcut"
  grep -aq "$(winepath_of "$DIR/vellumar.exe" | sed 's/\\/\\\\/g')" "$shortcut" || { fail "the shortcut does not start this vellumar.exe"; return 1; }
  LC_ALL=C grep -aqP '[\x02\x03]\x00\x2d\x00\x73\x00' "$shortcut" || { fail "the shortcut does not pass -s"; return 1; }
  # Opened again, the page finds the shortcut; unticked, OK removes it. The password set above is
  # asked for first.
  start_setting
  wait_window "$SETTING_TITLE - パスワード" "$TIMEOUT" "$SETTING_PID" || return 1
  probe settext "$SETTING_TITLE - パスワード" 1801 'ひらけゴマ' >>"$LOG"
  probe post "$SETTING_TITLE - パスワード" 0x0111 1 0 >>"$LOG"
  wait_setting "$SETTING_PID" || return 1
  show_tab 2 || return 1
  probe click "$SETTING_TITLE" 1309 >>"$LOG"
  press_ok "$SETTING_TITLE" || return 1
  expect_exit "$SETTING_PID" 20 || return 1
  [ -z "$(startup_shortcut)" ] || { rm -f "$shortcut"; fail "the shortcut is still there"; return 1; }
}

# a password set in setting.exe is stored hashed, and vellumar.exe's release dialog takes it.
case_setting_password_release() {
  restricted_ini
  start_setting
  wait_setting "$SETTING_PID" || return 1
  show_tab 4 || return 1
  probe settext "$SETTING_TITLE" 1604 'release-me' >>"$LOG"
  probe settext "$SETTING_TITLE" 1605 'release-me' >>"$LOG"
  press_ok "$SETTING_TITLE" || return 1
  expect_exit "$SETTING_PID" 20 || return 1
  [[ $(ini_get SETTING Pass) == '$pbkdf2-sha256$100000$'* ]] || { fail "Pass is not hashed"; return 1; }
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_warning || return 1
  enter_password "release-me" || return 1
  choose_release_now || return 1
  expect_msgbox "$CAPTION" '解除しやしたぜ。' "$LAST_PID" || return 1
  press_ok "$CAPTION"
  if grep -aq 'release-me' "$DIR"/*; then fail "the password was written in the clear"; return 1; fi
}

# menu command 1012 of the running program opens setting.exe beside it, which says it runs.
case_setting_from_menu() {
  write_ini '[SETTING]' 'Ver=30600' 'mSet=1'
  cp "$SETTING_EXE" "$DIR/setting.exe"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  probe post NORMAL0 0x0111 1012 0 >/dev/null || { fail "no status window"; return 1; }
  wait_setting "$LAST_PID" || return 1
  local note_text
  note_text=$(field 4 "$(probe text "$SETTING_TITLE" 13)")
  [[ $note_text == 'Vellumar が動いています。'* ]] || { fail "the page does not say the program runs: $note_text"; return 1; }
  take_shot
  probe press "$SETTING_TITLE" 2 5 >>"$LOG"
  probe gone "$SETTING_TITLE" 10 || { fail "キャンセル did not close it"; return 1; }
}

# a settings file of another version is said so and left as it is, OK and 適用 refused.
case_setting_other_version() {
  write_ini '[SETTING]' 'Ver=30700' 'wDsp=1'
  local before
  before=$(md5sum <"$DIR/vellumar.ini")
  start_setting
  expect_msgbox "$CAPTION" 'ほかのバージョンの設定ファイルですぜ、ダンナ。書き換えずにおきやす。' "$SETTING_PID" || return 1
  press_ok "$CAPTION"
  cancel_and_expect_file "$before"
}

# what cannot be written is refused with its reason and nothing is saved: a place that is no word
# of the three and no number, and in the edit dialog a wake-up past 1000 minutes (the dialog stays).
case_setting_refusals() {
  write_ini '[SETTING]' 'Ver=30600' 'wX=右' '[ACTION]' "0${TAB}30${TAB}${TAB}0${TAB}お茶"
  local before
  before=$(md5sum <"$DIR/vellumar.ini")
  start_setting
  wait_setting "$SETTING_PID" || return 1
  probe settext "$SETTING_TITLE" 1105 'まんなか' >>"$LOG"
  probe post "$SETTING_TITLE" 0x0111 12 0 >>"$LOG"   # 適用
  expect_msgbox "$CAPTION" '横の位置「まんなか」: wX は位置の言葉か数ですぜ。' "$SETTING_PID" || return 1
  press_ok "$CAPTION"
  [ "$(md5sum <"$DIR/vellumar.ini")" = "$before" ] || { fail "the refused value was written"; return 1; }
  probe settext "$SETTING_TITLE" 1105 '右' >>"$LOG"
  show_tab 3 || return 1
  probe click "$SETTING_TITLE" 1402 >>"$LOG"
  wait_window "$LINE_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  probe pick "$LINE_TITLE" 1509 8 >>"$LOG"            # 休止状態
  probe settext "$LINE_TITLE" 1512 5000 >>"$LOG"
  probe post "$LINE_TITLE" 0x0111 1 0 >>"$LOG"        # OK
  expect_msgbox "$CAPTION" '復帰までの分は 1 から 1000 で書くか、空にしてくだせぇ。' "$SETTING_PID" || return 1
  press_ok "$CAPTION"
  probe wait "$LINE_TITLE" 2 >/dev/null || { fail "the edit dialog closed on a refused line"; return 1; }
  probe press "$LINE_TITLE" 2 5 >>"$LOG"
  probe press "$SETTING_TITLE" 1 5 >>"$LOG"           # OK: nothing changed, nothing written
  expect_exit "$SETTING_PID" 20 || return 1
  [ "$(md5sum <"$DIR/vellumar.ini")" = "$before" ] || { fail "the file was changed"; return 1; }
}

# a settings file another program holds open is said so, and nothing is written to it.
case_setting_held() {
  write_ini '[SETTING]' 'Ver=30600' 'wDsp=1' '[AVERAGE]' 'Day=7'
  local held="$E2E/logs/setting_held.hold" before
  before=$(md5sum <"$DIR/vellumar.ini")
  rm -f "$held"
  (probe hold "Z:$DIR/vellumar.ini" 20 >"$held") &
  PIDS+=("$!")
  disown "$!" 2>/dev/null  # no job notice from bash when the case kills it
  poll 20 "hold of vellumar.ini by the probe" grep -q '^held' "$held" || return 1
  start_setting
  expect_msgbox "$CAPTION" '設定ファイルが読めませんぜ、ダンナ。ほかのプログラムが開いてねぇか確かめて、開き直してくだせぇ。このままでは保存しやせん。' "$SETTING_PID" || return 1
  press_ok "$CAPTION"
  cancel_and_expect_file "$before"
}

# setting.exe saves a new width again and again (適用) while the running vellumar.exe stores its
# checkpoints: afterwards the file holds the last width saved and the program's latest checkpoint,
# and the program's end keeps the width too.
case_setting_while_running() {
  write_ini '[SETTING]' 'Ver=30600' 'wW=128'
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  local program=$LAST_PID first_end end width i started=$SECONDS
  wait_ini AVERAGE BuLog 10 || return 1
  first_end=$(expect_ini_number AVERAGE EndFt) || return 1
  start_setting
  wait_setting "$SETTING_PID" || return 1
  # Saves one after another until the program's minute checkpoint has landed among them, and
  # three saves more after it.
  local after=-1
  for ((i = 1; after < 3; i++)); do
    width=$((100 + i % 900))
    probe settext "$SETTING_TITLE" 1103 "$width" >>"$LOG" || { fail "no width field"; return 1; }
    probe post "$SETTING_TITLE" 0x0111 12 0 >>"$LOG"   # 適用
    wait_ini_value SETTING wW "$width" 10 || { fail "save $i: wW is \"$(ini_get SETTING wW)\", not $width"; return 1; }
    end=$(expect_ini_number AVERAGE EndFt) || return 1
    [ "$(ini_get SETTING wW)" = "$width" ] || { fail "save $i: wW went back to \"$(ini_get SETTING wW)\""; return 1; }
    if [ "$after" -ge 0 ] || [ "$end" -ge $((first_end + 59)) ]; then after=$((after + 1)); fi
    [ $SECONDS -lt $((started + 150)) ] || { fail "no checkpoint came among $i saves in 150 s"; return 1; }
  done
  note "$i saves, the checkpoint among them"
  end=$(expect_ini_number AVERAGE EndFt) || return 1
  [ "$end" -ge $((first_end + 59)) ] || { fail "no checkpoint was kept: EndFt $first_end, then $end"; return 1; }
  ini_get AVERAGE BuLog >/dev/null || { fail "a save took the checkpoint away"; return 1; }
  probe press "$SETTING_TITLE" 1 5 >>"$LOG"           # OK
  expect_exit "$SETTING_PID" 20 || return 1
  timeout 15 wine "$PROBE" send NORMAL0 0x0016 1 0 >>"$LOG" 2>&1  # WM_ENDSESSION: the period ends
  expect_exit "$program" 20 || return 1
  expect_ini SETTING wW "$width" || return 1
  [[ $(log_text | tail -n 1) =~ ^\ ?[0-9]+:[0-9]{2}:[0-9]{2}\ -\ +[0-9]+:[0-9]{2}:[0-9]{2}\ +0:0[1-9]:[0-9]{2}\  ]] ||
    { fail "the last log line is \"$(log_text | tail -n 1)\""; return 1; }
  if ini_get AVERAGE BuLog >/dev/null; then fail "the checkpoint outlived the end"; return 1; fi
}
