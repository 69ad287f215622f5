# Wine cases of the log viewer: its panes, and a big log.
# shellcheck shell=bash

ALL_CASES+=(viewer viewer_big_log)

# The viewer from the menu: maximized, both panes filled with legible Japanese, an archive chosen
# from the list, the splitter dragged and released where it stays, and what it keeps saved at close.
case_viewer() {
  write_ini '[SETTING]' 'Ver=30600' 'mLog=1' 'cTxt=255' '[AVERAGE]' 'j9=7200' 'j13=3600' 'j20=1800' 'y1=9000' 'y3=3600'
  sjis_file log_2404.txt $'1  月\n 9:00:00 - 12:30:00   3:30:00  四月の利用者\n1  /  3:30:00'
  sjis_file log_2403.txt $'4  月\n 9:00:00 - 10:00:00   1:00:00\n1  /  1:00:00'
  sjis_file average.txt $'■計測期間\n今日の平均値・割合・最大・最小'
  sjis_file avr_2404.txt $'■計測期間 四月'
  start_program -s
  open_viewer || return 1
  local area rect log report out deadline=$((SECONDS + TIMEOUT))
  area=$(field 2 "$(probe workarea)")
  local wl wt wr wb al at ar ab
  IFS=, read -r al at ar ab <<<"$area"
  # Maximized: it covers the work area (its frame may lie just beyond it). A loaded Wine may
  # show the window a moment before it is maximized, so its place is read until it is.
  while :; do
    rect=$(field 6 "$WINDOW")
    IFS=, read -r wl wt wr wb <<<"$rect"
    (( wl <= al && wt <= at && wr >= ar && wb >= ab )) && break
    [ $SECONDS -ge "$deadline" ] && { fail "the viewer is not maximized: $rect over $area"; return 1; }
    sleep 0.5
    wait_window "$VIEWER_TITLE" 5 "$LAST_PID" || return 1
  done
  note "viewer at $rect, work area $area"
  log=$(pane_text 1004); report=$(pane_text 1003)
  [[ $log == *' - '* ]] || { fail "the log pane shows \"$log\""; return 1; }
  [[ $report == '■計測期間\n今日の平均値・割合・最大・最小' ]] || { fail "the report pane shows \"$report\""; return 1; }
  take_shot
  out=$(probe pick "$VIEWER" 1001 2) || { fail "could not choose the second archive"; return 1; }
  note "$out"
  log=$(pane_text 1004)
  [[ $log == '4  月\n 9:00:00 - 10:00:00   1:00:00\n1  /  1:00:00' ]] || { fail "log_2403.txt not shown: \"$log\""; return 1; }
  out=$(probe pick "$VIEWER" 1001 1) && log=$(pane_text 1004)
  [[ $log == *'四月の利用者'* ]] || { fail "log_2404.txt not shown: \"$log\""; return 1; }
  take_shot archive
  out=$(probe drag "$VIEWER" 600 300 200) || { fail "could not drag the splitter"; return 1; }
  note "$out"
  local left right
  poll "$TIMEOUT" "log pane up to x 300" viewer_pane_at 1004 '5,35,300,*' || true
  left=$(field 4 "$(probe rect "$VIEWER" 1004)"); right=$(field 4 "$(probe rect "$VIEWER" 1003)")
  note "log pane $left, report pane $right"
  [[ $left == 5,35,300,* ]] || { fail "the log pane is at $left, not up to x 300"; return 1; }
  [[ $right == 305,35,* ]] || { fail "the report pane is at $right, not from x 305"; return 1; }
  take_shot split
  # The chart of April (one day of 3:30) and of the buckets, in the text colour, pure red here.
  out=$(probe click "$VIEWER" 1009) || { fail "could not check グラフ"; return 1; }
  note "$out"
  shot_until chart "$TIMEOUT" "bars in the chart" red_pixels_over chart +305+35 2000 ||
    { fail "the chart shows no bars ($RED_PIXELS red pixels)"; return 1; }
  probe post "$VIEWER" 0x10 0 0 >>"$LOG" || { fail "could not close the viewer"; return 1; }
  probe gone "$VIEWER" 10 || { fail "the viewer did not close"; return 1; }
  wait_ini AVERAGE Splt 5 || return 1
  expect_ini AVERAGE Splt 300 || return 1
  expect_ini AVERAGE Rendo 0 || return 1
  expect_ini AVERAGE Graph 1 || return 1
  alive "$LAST_PID" || { fail "the program ended with the viewer"; return 1; }
}

# viewer_pane_at ID RECT: the viewer's control ID stands at RECT (a glob over LEFT,TOP,RIGHT,BOTTOM).
viewer_pane_at() { [[ $(field 4 "$(probe rect "$VIEWER" "$1")") == $2 ]]; }

# A log of more than a megabyte is shown whole (no edit control limit cuts it) and opens at its end.
case_viewer_big_log() {
  write_ini '[SETTING]' 'Ver=30600'
  { printf '1  月\r\n'; yes ' 9:00:00 - 10:00:00   1:00:00  user' | head -n 30000 | sed 's/$/\r/'; } | head -c -2 >"$DIR/log.txt"
  local size
  size=$(stat -c %s "$DIR/log.txt")
  start_program -s
  open_viewer || return 1
  local out length lines first
  out=$(probe edit "$VIEWER" 1004) || { fail "no log pane"; return 1; }
  note "$out (file of $size bytes before the start)"
  length=$(field 4 "$out"); lines=$(field 5 "$out"); first=$(field 6 "$out")
  (( length > size )) || { fail "the pane holds $length characters of a file of $size bytes"; return 1; }
  (( lines >= 30002 )) || { fail "the pane holds $lines lines"; return 1; }
  (( first > 29000 )) || { fail "the pane shows line $first first, not the end"; return 1; }
  wait_painted "$(field 6 "$WINDOW")" "$TIMEOUT" || return 1  # Wine takes a moment to paint a megabyte of text
  take_shot
}
