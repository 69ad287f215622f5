# Wine cases of the status window's size, place and scale: every layout whole at the shipped size, a place off the screen, 144 DPI for both programs.
# shellcheck shell=bash

ALL_CASES+=(window_fit_layouts window_off_screen window_see_through_colours window_dpi144 window_setting_dpi
            window_setting_place_warning)

# window_bytes_of TEXT: the longest line of a status text (as the probe escapes it) in Shift-JIS bytes.
window_bytes_of() {
  local longest=0 line n
  while IFS= read -r line; do
    n=$(printf '%s' "$line" | iconv -f UTF-8 -t CP932 | wc -c)
    [ "$n" -gt "$longest" ] && longest=$n
  done <<<"${1//'\r\n'/$'\n'}"
  printf '%s' "$longest"
}

# window_lines_of TEXT: how many lines the status text has.
window_lines_of() { printf '%s\n' "${1//'\r\n'/$'\n'}" | wc -l; }

# window_start_and_measure INI_LINE...: starts the program with those settings and waits for its
# window; sets WINDOW_RECT (left,top,right,bottom), WINDOW_W, WINDOW_H and WINDOW_TEXT.
window_start_and_measure() {
  write_ini '[SETTING]' 'Ver=30600' "$@"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  local hwnd l t r b
  hwnd=$(field 2 "$WINDOW")
  wait_visible "$hwnd" 10 || return 1
  WINDOW_RECT=$(field 6 "$WINDOW")
  IFS=, read -r l t r b <<<"$WINDOW_RECT"
  WINDOW_W=$((r - l)); WINDOW_H=$((b - t))
  poll "$TIMEOUT" "status text" window_has_text "$hwnd" || return 1
  note "window $WINDOW_RECT (${WINDOW_W}x$WINDOW_H), text: $WINDOW_TEXT"
}

# window_has_text HWND: the status text is not empty; it is in WINDOW_TEXT.
window_has_text() {
  WINDOW_TEXT=$(field 4 "$(probe text "$1" 1000 | grep -m1 '^text	')")
  [ -n "$WINDOW_TEXT" ]
}

# window_expect_text_inside CELL LINE: the window holds its text at (1, 1) in a font of that cell
# (Wine's Japanese Gothic at 16 pixels: 8 a byte, 17 a line; at 24 pixels 12 and 25).
window_expect_text_inside() {
  local bytes lines
  bytes=$(window_bytes_of "$WINDOW_TEXT"); lines=$(window_lines_of "$WINDOW_TEXT")
  [ "$bytes" -gt 0 ] || { fail "no status text"; return 1; }
  [ $((1 + bytes * $1)) -le "$WINDOW_W" ] || { fail "$bytes bytes at $1 do not fit $WINDOW_W pixels"; return 1; }
  [ $((1 + lines * $2)) -le "$WINDOW_H" ] || { fail "$lines lines of $2 do not fit $WINDOW_H pixels"; return 1; }
}

# window_end: the program ends through its menu's exit, as the user ends it.
window_end() {
  probe post NORMAL0 0x0111 1011 0 >/dev/null
  wait_msgbox 'お知らせ' "$TIMEOUT" "$LAST_PID" || return 1
  probe press 'お知らせ' 6 5 >>"$LOG"
  expect_exit "$LAST_PID" 20 || return 1
  probe gone NORMAL0 10 >/dev/null
}

# Layouts 0 to 7 at the size the zip ships (230 by 92): each window holds every line of its text
# (layouts 4 and 5, one long line, grow wider); a screenshot of each window.
case_window_fit_layouts() {
  local layout base=$CASE
  for layout in 0 1 2 3 4 5 6 7; do
    window_start_and_measure "wDsp=$layout" wW=230 wH=92 || return 1
    CASE=$base-layout$layout take_window_shot "$WINDOW_RECT"
    window_expect_text_inside 8 17 || return 1
    [ "$WINDOW_W" -ge 230 ] && [ "$WINDOW_H" -ge 92 ] || { fail "layout $layout shrank the window"; return 1; }
    window_end || return 1
  done
  expect_ini SETTING wW 230 || return 1  # the grown size is the window's, not the file's
}

# wX 5000 on the 1024-pixel screen: the window starts at the right edge of the work area, and an
# exit without a move leaves 5000 in the file.
case_window_off_screen() {
  local area r
  area=$(probe workarea) || { fail "no work area"; return 1; }
  IFS=, read -r _ _ r _ <<<"$(field 2 "$area")"
  window_start_and_measure wDsp=3 wX=5000 wY=100 wMov=1 || return 1
  take_shot
  take_window_shot "$WINDOW_RECT"
  [ "$WINDOW_RECT" = "$((r - 128)),100,$r,162" ] || { fail "the window stands at $WINDOW_RECT, not inside $r"; return 1; }
  window_end || return 1
  expect_ini SETTING wX 5000 || return 1
}

# wInv 2 and a Colours action to a white background: the new background is see-through as the
# old one was, so the desktop shows where the window's background is.
case_window_see_through_colours() {
  write_ini '[SETTING]' 'Ver=30600' 'wDsp=3' 'wInv=2' '[ACTION]' "0${TAB}0${TAB}${TAB}13${TAB}0,16777215"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_ini SETTING cBgd 20 || return 1
  expect_ini SETTING cBgd 16777215 || return 1
  # The old background was see-through too: the window must have painted the new one before the
  # look. Its thread answering, then its place settled, is that.
  gui_sync NORMAL0 || return 1
  wait_painted 0,0,128,62 "$TIMEOUT" || return 1
  take_shot
  take_window_shot 0,0,128,62
  window_see_through || { fail "the new background is not see-through: $WINDOW_PIXEL beside $WINDOW_DESK"; return 1; }
}

# window_see_through: in the case's screenshot the window's background pixel is the desktop's.
window_see_through() {
  WINDOW_PIXEL=$(convert "$E2E/shots/$CASE.png" -crop 1x1+120+55 -depth 8 txt:- 2>>"$LOG" | tail -1)
  WINDOW_DESK=$(convert "$E2E/shots/$CASE.png" -crop 1x1+300+300 -depth 8 txt:- 2>>"$LOG" | tail -1)
  note "window pixel: $WINDOW_PIXEL; desktop pixel: $WINDOW_DESK"
  [ "${WINDOW_PIXEL##* }" = "${WINDOW_DESK##* }" ]
}

# window_own_screen DPI: from here on this case runs on a screen of its own, 1920 by 1080, in a copy
# of the prefix whose scale is DPI (HKCU LogPixels, read by each process Wine starts), so that a
# window half as large again still fits and the shared prefix keeps 96. window_leave_screen ends it.
window_own_screen() {
  WINDOW_SAVED_PREFIX=$WINEPREFIX WINDOW_SAVED_DISPLAY=$DISPLAY
  local fd=$DIR/xvfb.display n deadline=$((SECONDS + 15))
  : >"$fd"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fd" >>"$LOG" 2>&1 &
  WINDOW_XVFB=$!
  disown "$WINDOW_XVFB" 2>/dev/null
  until n=$(tr -dc '0-9' <"$fd") && [ -n "$n" ]; do
    [ $SECONDS -ge "$deadline" ] && { fail "no display of the case's own"; return 1; }
    sleep 0.1
  done
  cp -a "$WINDOW_SAVED_PREFIX" "$DIR/prefix" || { fail "could not copy the prefix"; return 1; }
  export WINEPREFIX=$DIR/prefix DISPLAY=:$n
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >>"$LOG" 2>&1 ||
    { fail "could not set LogPixels $1"; return 1; }
  note "own screen :$n at $1 DPI, prefix $WINEPREFIX"
}

window_leave_screen() {
  kill_all_programs
  timeout 20 wineserver -k >/dev/null 2>&1
  kill "$WINDOW_XVFB" 2>/dev/null
  export WINEPREFIX=$WINDOW_SAVED_PREFIX DISPLAY=$WINDOW_SAVED_DISPLAY
  rm -rf "$DIR/prefix"
}

# window_run_on_screen DPI FUNCTION: FUNCTION on a screen of its own at DPI, left again whatever the outcome.
window_run_on_screen() {
  local rc=0
  window_own_screen "$1" && "$2" "$1" || rc=1
  window_leave_screen
  return $rc
}

# At 144 DPI the shipped 230 by 92 of layout 0 is 345 by 138 with a font of 24 pixels, every line whole.
case_window_dpi144() { window_run_on_screen 144 window_dpi144_run; }

window_dpi144_run() {
  window_start_and_measure wDsp=0 wW=230 wH=92 || return 1
  take_shot
  take_window_shot "$WINDOW_RECT"
  [ "$WINDOW_W" = 345 ] && [ "$WINDOW_H" = 138 ] || { fail "at 144 DPI the window is ${WINDOW_W}x$WINDOW_H"; return 1; }
  window_expect_text_inside 12 25 || return 1
  window_end
}

# setting.exe at 96 and at 144 DPI: a screenshot of every page, the schedule line's dialog and the
# password gate at each, for the eye (nothing cut, nothing overlapping); the window is half as large
# again at 144.
case_window_setting_dpi() {
  window_run_on_screen 96 window_setting_pages || return 1
  local width96=$WINDOW_SETTING_W
  window_run_on_screen 144 window_setting_pages || return 1
  note "width at 96: $width96, at 144: $WINDOW_SETTING_W"
  [ "$WINDOW_SETTING_W" -ge $((width96 * 14 / 10)) ] ||
    { fail "at 144 DPI the window is $WINDOW_SETTING_W wide, at 96 $width96"; return 1; }
}

window_setting_pages() {
  write_ini '[SETTING]' 'Ver=30600' 'wDsp=5' 'wW=230' 'wH=92' 'wX=5000'
  start_setting
  wait_setting "$SETTING_PID" || return 1
  local page main=$WINDOW
  for page in 0 1 2 3 4 5; do
    show_tab "$page" || return 1
    shot_window "dpi$1-page$page" "$main"
  done
  # The schedule line's dialog, opened with 追加 on the スケジュール page.
  show_tab 3 || return 1
  probe click "$SETTING_TITLE" 1402 >>"$LOG" || { fail "no 追加 button"; return 1; }
  wait_window "$LINE_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  shot_window "dpi$1-line" "$WINDOW"
  probe press "$LINE_TITLE" 2 5 >>"$LOG"
  probe gone "$LINE_TITLE" 5 >/dev/null || { fail "the line dialog stayed open"; return 1; }
  local l r
  IFS=, read -r l _ r _ <<<"$(field 6 "$main")"
  WINDOW_SETTING_W=$((r - l))
  probe press "$SETTING_TITLE" 2 5 >>"$LOG"
  expect_exit "$SETTING_PID" 20 || return 1
  # The password gate that comes before the window when the file holds a release password.
  write_ini '[SETTING]' 'Ver=30600' "Pass=$PASS_HASHED"
  start_setting
  wait_window 'Vellumar の設定 - パスワード' "$TIMEOUT" "$SETTING_PID" || return 1
  shot_window "dpi$1-gate" "$WINDOW"
  probe press 'Vellumar の設定 - パスワード' 2 5 >>"$LOG"
  expect_exit "$SETTING_PID" 20 || return 1
}

# setting.exe saves a place no screen shows, and says so; the place stays in the file as given.
case_window_setting_place_warning() {
  write_ini '[SETTING]' 'Ver=30600' 'wDsp=3' 'wX=5000' 'wY=100'
  start_setting
  wait_setting "$SETTING_PID" || return 1
  press_ok "$SETTING_TITLE" || return 1
  expect_msgbox "$CAPTION" '横 5000・縦 100 の位置は、いまの画面のどれにも入ってませんぜ。\r\nVellumar は起動のとき、一番近い画面の中に出しやす (設定の値はそのまま残しやす)。' "$SETTING_PID" || return 1
  press_ok "$CAPTION" || return 1
  expect_exit "$SETTING_PID" 20 || return 1
  expect_ini SETTING wX 5000
}
