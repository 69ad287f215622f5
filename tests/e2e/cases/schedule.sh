# Wine cases of scheduled actions: message, run, colours, keys, capture and shutdown.
# shellcheck shell=bash

ALL_CASES+=(schedule_key schedule_capture schedule_shutdown schedule_message schedule_run schedule_colours)

# A settings file of a day under way, today's use so far given in seconds, with these ACTION lines:
# a DayTotal line of 1 minute then falls due 60 - USED seconds into the period.
day_under_way_ini() {
  local used=$1
  shift
  clock_read
  write_ini '[SETTING]' 'Ver=30600' 'wDsp=3' '[AVERAGE]' "Start=$((CLOCK_STAMP - 86400))" "Yar=$CLOCK_YEAR" \
    "Mnt=$CLOCK_MONTH" "NxtDayFt=$((CLOCK_STAMP + 86400))" "SttFt=$((CLOCK_STAMP - 600))" "EndFt=$((CLOCK_STAMP - 600))" \
    "TdyUse=$used" 'TdyFrq=1' 'Day=2' '[ACTION]' "$@"
}

# a KeyPress line reaches the window that has the focus: the probe's key window, put up after
# the program; the line falls due about ten seconds into the period.
case_schedule_key() {
  day_under_way_ini 50 "1${TAB}1${TAB}${TAB}14${TAB}1B"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  start_key_window "$DIR/keys.txt" 40 || return 1
  expect_keys "$DIR/keys.txt" "down${TAB}0x1B${TAB}0x01${TAB}1" "up${TAB}0x1B${TAB}0x01${TAB}1" || return 1
  take_shot
}

# a ScreenCapture line writes a bitmap of the screen: its headers those of the Xvfb screen, its
# pixels those of a screenshot of the same screen (the short layout changes once a minute only).
case_schedule_capture() {
  write_ini '[SETTING]' 'Ver=30600' 'wDsp=3' '[ACTION]' "0${TAB}0${TAB}${TAB}18${TAB}"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  local bmp
  poll 20 "bitmap in the program folder" bitmap_whole || return 1
  bmp=$(cd "$DIR" && ls ./*.bmp | head -1)
  note "capture: $bmp"
  expect_capture_of_screen "$DIR/${bmp#./}"
}

# bitmap_whole: the program folder holds a bitmap as long as its header says it is.
bitmap_whole() {
  local f size
  f=$(ls "$DIR"/*.bmp 2>/dev/null | head -1)
  [ -n "$f" ] && [ "$(stat -c %s "$f")" -ge 54 ] || return 1
  size=$(od -An -tu4 -j2 -N4 "$f" | tr -d ' ')
  [ "$(stat -c %s "$f")" = "$size" ]
}

# a ShutDown line ends the Wine session: the period's line ends with "スケ" and the program is gone.
case_schedule_shutdown() {
  write_ini '[SETTING]' 'Ver=30600' '[ACTION]' "0${TAB}0${TAB}${TAB}6${TAB}"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  expect_exit "$LAST_PID" 30 || return 1
  take_shot
  local last
  last=$(iconv -f CP932 -t UTF-8 "$DIR/log.txt" | tr -d '\r' | tail -1)
  note "last line: $last"
  [[ $last == *"自動 / スケ" ]] || { fail "the last line \"$last\" does not end with スケ"; return 1; }
}

# a Message line at 0 minutes: its box captioned "メッセージ" at the first tick.
case_schedule_message() {
  write_ini '[SETTING]' 'Ver=30600' '[ACTION]' "0${TAB}0${TAB}${TAB}0${TAB}おはようございやす、ダンナ。"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  expect_msgbox "メッセージ" 'おはようございやす、ダンナ。' "$LAST_PID" || return 1
  take_shot
  press_ok "メッセージ"
}

# a Run line starts a program of ours with its arguments, in the program folder.
case_schedule_run() {
  cp "$PROBE" "$DIR/probe.exe"
  write_ini '[SETTING]' 'Ver=30600' '[ACTION]' "0${TAB}0${TAB}${TAB}3${TAB}probe.exe\"mark marker.txt started by the schedule"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_file marker.txt 20 || return 1
  take_shot
  [ "$(cat "$DIR/marker.txt")" = "started by the schedule" ] || { fail "marker.txt holds \"$(cat "$DIR/marker.txt")\""; return 1; }
}

# a Colours line recolours the window: red text on white, and keeps the colours.
case_schedule_colours() {
  write_ini '[SETTING]' 'Ver=30600' 'wDsp=3' '[ACTION]' "0${TAB}0${TAB}${TAB}13${TAB}255,16777215"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_ini SETTING cBgd 20 || return 1
  expect_ini SETTING cTxt 255 || return 1
  expect_ini SETTING cBgd 16777215 || return 1
  shot_until '' "$TIMEOUT" "white background of the status window" shot_pixel_is 120,55 '#FFFFFF' ||
    { fail "the window's background is not white: $SHOT_PIXEL"; return 1; }
}


# expect_keys FILE EVENT...: the key window received exactly these events in this order, each as the
# probe writes it ("down	0x1B	0x01	1"); waits up to the timeout for them to arrive.
expect_keys() {
  local file=$1 deadline=$((SECONDS + TIMEOUT)) want got
  shift
  want=$(printf '%s\n' "$@")
  while :; do
    got=$(tr -d '\r' <"$file" 2>/dev/null)
    [ "$(printf '%s\n' "$got" | grep -c .)" -ge $# ] && break
    [ $SECONDS -ge "$deadline" ] && break
    sleep 0.2
  done
  note "keys received: $(printf '%s' "$got" | tr '\n\t' '; ')"
  [ "$got" = "$want" ] || { fail "keys received: $(printf '%s' "$got" | tr '\n\t' '; '), expected $(printf '%s' "$want" | tr '\n\t' '; ')"; return 1; }
}

# expect_capture_of_screen BMP: the headers are those of a 24-bit capture of this screen (probe bmp),
# and the pixels are those of a screenshot taken now (kept as <case>.png; a difference is kept as
# <case>-diff.png). Wine's screen holds only what Wine's windows painted, so compare while only
# Wine windows are shown.
expect_capture_of_screen() {
  local bmp=$1 out ae
  out=$(probe bmp "$(winepath_of "$bmp")") || { fail "not a capture of this screen: $out"; return 1; }
  note "$out"
  take_shot
  ae=$(compare -metric AE "$bmp" "$E2E/shots/$CASE.png" "$E2E/shots/$CASE-diff.png" 2>&1 >/dev/null)
  [ "$ae" = 0 ] || { fail "${ae} pixels of the capture differ from the screenshot"; return 1; }
  rm -f "$E2E/shots/$CASE-diff.png"
}
