# Wine cases of the viewer as a new user meets it: the first day's empty report and chart, the chart's scale, Esc, and 144 DPI.
# shellcheck shell=bash

ALL_CASES+=(viewer_look_empty viewer_look_scale viewer_look_dpi144)

VIEWER_LOOK_NO_REPORT='平均のレポートはまだありませんぜ、ダンナ。\r\nレポートは次の集計日になって、\r\n最初に起動したときに書きやす。\r\nそれまで待ってくだせぇ。'

# viewer_look_month: an archive of April with days of every length, its day summaries on lines of their own.
viewer_look_month() {
  local text=$'1  月\n' d h m
  for d in 1 2 3 5 8 9 12 15 16 20 22 23 27 29 30; do
    h=$(((d * 7) % 11)); m=$(((d * 13) % 60))
    text+=$(printf '%-2d 月\n 9:00:00 - %2d:%02d:00   %d:%02d:00  利用者\n1  /  %d:%02d:00\n' "$d" $((9 + h)) "$m" "$h" "$m" "$h" "$m")
    text+=$'\n'
  done
  sjis_file log_2404.txt "${text%$'\n'}"
}

# The first day: no report yet, and the report pane says when it comes; the chart's hour and weekday
# parts say they have nothing counted yet.
case_viewer_look_empty() {
  write_ini '[SETTING]' 'Ver=30600'
  start_program -s
  open_viewer || return 1
  [ ! -e "$DIR/average.txt" ] || { fail "a first start wrote average.txt"; return 1; }
  local report
  report=$(pane_text 1003)
  [ "$report" = "$(normalise "$VIEWER_LOOK_NO_REPORT")" ] || { fail "the report pane shows \"$report\""; return 1; }
  take_shot report
  probe click "$VIEWER" 1009 >>"$LOG" || { fail "could not check グラフ"; return 1; }
  viewer_look_painted || return 1
  take_shot chart
}

# viewer_look_painted: the viewer has painted what it was last asked to show.
viewer_look_painted() {
  gui_sync "$VIEWER" || return 1
  wait_painted "$(field 6 "$(probe wait "$VIEWER" 0 | grep -m1 '^window')")" "$TIMEOUT"
}

# An archived month on the chart: the hour axis with its ticks, the totals, the shares in percent;
# then Esc in the log pane closes the viewer and its keys are saved.
case_viewer_look_scale() {
  write_ini '[SETTING]' 'Ver=30600' 'cTxt=8388608' 'cBgd=15790320' '[AVERAGE]' 'Graph=1' 'Splt=420' \
    'j9=7200' 'j10=5400' 'j13=3600' 'j20=1800' 'j21=900' 'y0=3600' 'y1=9000' 'y3=3600' 'y6=1800'
  viewer_look_month
  start_program -s
  open_viewer || return 1
  probe pick "$VIEWER" 1001 1 >>"$LOG" || { fail "could not choose April"; return 1; }
  viewer_look_painted || return 1
  take_shot chart
  # Esc where the user's typing goes: the viewer, once it has the keyboard focus.
  probe click "$VIEWER" 1004 >>"$LOG"
  wait_focus "$VIEWER" '' "$TIMEOUT" || return 1
  probe type '' escape >>"$LOG" || { fail "could not press Esc"; return 1; }
  probe gone "$VIEWER" 10 || { fail "Esc did not close the viewer"; return 1; }
  wait_ini AVERAGE Rendo 5 || return 1
  expect_ini AVERAGE Graph 1 || return 1
  alive "$LAST_PID" || { fail "the program ended with the viewer"; return 1; }
}

# viewer_look_set_dpi N: Wine's LogPixels for the programs started from now on.
viewer_look_set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >>"$LOG" 2>&1
}

viewer_look_dpi144_body() {
  write_ini '[SETTING]' 'Ver=30600' 'cTxt=8388608' '[AVERAGE]' 'Graph=1' 'Splt=700' \
    'j9=7200' 'j10=5400' 'j13=3600' 'y1=9000' 'y3=3600'
  viewer_look_month
  start_program -s
  open_viewer || return 1
  probe pick "$VIEWER" 1001 1 >>"$LOG" || { fail "could not choose April"; return 1; }
  viewer_look_painted || return 1
  # The controls stand where they stand at 96 DPI, half as far again.
  local list box
  list=$(field 4 "$(probe rect "$VIEWER" 1001)"); box=$(field 4 "$(probe rect "$VIEWER" 1009)")
  note "log list $list, グラフ $box"
  [[ $list == 60,8,* ]] || { fail "the log list is at $list at 144 DPI"; return 1; }
  take_shot chart
  probe click "$VIEWER" 1009 >>"$LOG"
  viewer_look_painted || return 1
  take_shot report
}

# At 144 DPI (150 %) the viewer's controls, fonts and chart are half as large again.
case_viewer_look_dpi144() {
  viewer_look_set_dpi 144
  viewer_look_dpi144_body
  local rc=$?
  kill_all_programs
  viewer_look_set_dpi 96
  return $rc
}
