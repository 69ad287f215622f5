# Helpers shared by the end-to-end cases: processes, the display and Wine prefix, the probe, the
# program folder and its files, one case's run, and the parallel runner's queue.
# shellcheck shell=bash

# ---- process bookkeeping -------------------------------------------------------------------------

alive() {
  local st
  [ -r "/proc/$1/stat" ] || return 1
  st=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
  [ -n "$st" ] && [ "$st" != Z ]
}

# wait_exit PID SECONDS: succeeds once the process has ended.
wait_exit() {
  local pid=$1 deadline=$((SECONDS + $2))
  while alive "$pid"; do
    [ $SECONDS -ge "$deadline" ] && return 1
    sleep 0.1
  done
  wait "$pid" 2>/dev/null
  return 0
}

kill_program() {
  local pid=$1
  alive "$pid" || { wait "$pid" 2>/dev/null; return 0; }
  kill -KILL "$pid" 2>/dev/null
  wait_exit "$pid" 10
}

kill_all_programs() {
  local p
  for p in "${PIDS[@]}"; do kill_program "$p"; done
  PIDS=()
}

cleanup() {
  trap - EXIT INT TERM
  kill_all_programs
  if [ -d "$WINEPREFIX" ]; then
    timeout 20 wineserver -k >/dev/null 2>&1
  fi
  if [ -n "$XVFB_PID" ] && alive "$XVFB_PID"; then
    kill "$XVFB_PID" 2>/dev/null
    wait_exit "$XVFB_PID" 5 || kill -KILL "$XVFB_PID" 2>/dev/null
  fi
}

# ---- display and Wine prefix ---------------------------------------------------------------------

start_display() {
  local fdfile=$E2E/display deadline=$((SECONDS + 15)) n
  : >"$fdfile"
  # -displayfd lets the server pick a free display number itself.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fdfile" >"$E2E/logs/xvfb.log" 2>&1 &
  XVFB_PID=$!
  while :; do
    n=$(tr -dc '0-9' <"$fdfile")
    [ -n "$n" ] && break
    alive "$XVFB_PID" || { say "e2e: Xvfb did not start (see $E2E/logs/xvfb.log)"; return 1; }
    [ $SECONDS -ge "$deadline" ] && { say "e2e: Xvfb gave no display number"; return 1; }
    sleep 0.1
  done
  export DISPLAY=:$n
  note "display $DISPLAY (Xvfb pid $XVFB_PID)"
}

# Registry settings of the test prefix: no crash dialog, the Japanese system fonts mapped to IPA,
# and windows that Wine places itself (Xvfb has no window manager to maximize the viewer).
write_prefix_reg() {
  printf '%s\r\n' \
    'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\WineDbg]' \
    '"ShowCrashDialog"=dword:00000000' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"ＭＳ ゴシック"="IPAGothic"' \
    '"ＭＳ Ｐゴシック"="IPAPGothic"' \
    '"MS Gothic"="IPAGothic"' \
    '"MS PGothic"="IPAPGothic"' \
    '"MS UI Gothic"="IPAPGothic"' '' \
    '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' \
    '"Managed"="N"' '' |
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$1"
}

prepare_prefix() {
  local t0=$SECONDS reg=$E2E/prefix.reg
  if [ "${E2E_KEEP_PREFIX:-0}" = 1 ] && [ -f "$WINEPREFIX/system.reg" ]; then
    timeout 20 wineserver -p >/dev/null 2>&1
    note "prefix kept: $WINEPREFIX"
    return 0
  fi
  timeout 20 wineserver -k >/dev/null 2>&1
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # A persistent server makes every later wine start quick.
  wineserver -p >/dev/null 2>&1
  if ! timeout 150 wineboot -i >>"$RUN_LOG" 2>&1; then
    say "e2e: wineboot -i failed or took longer than 150 s"
    return 1
  fi
  # Wine draws the caption buttons with the Marlett font, which the booted prefix lacks
  # (Debian's fonts-wine has it): without it every title bar shows "0 1 r".
  if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
  fi
  write_prefix_reg "$reg"
  timeout 60 wine regedit /S "$(winepath_of "$reg")" >>"$RUN_LOG" 2>&1 ||
    note "regedit of $reg failed (only fonts and crash dialog affected)"
  note "prefix booted in $((SECONDS - t0)) s"
}

# Wine maps the root of the Unix file system to Z:.
winepath_of() { printf 'Z:%s' "${1//\//\\}"; }

# ---- probe ---------------------------------------------------------------------------------------

# probe ARGS...: runs the probe; its records on stdout, its complaints into the case log.
probe() { wine "$PROBE" "$@" 2>>"${LOG:-$RUN_LOG}"; }

# field N RECORD: the Nth tab-separated field of a probe record.
field() { printf '%s\n' "$2" | cut -f"$1"; }

# Texts are compared with line breaks made uniform: CR LF and lone CR count as LF.
normalise() {
  local s=$1
  s=${s//'\r\n'/'\n'}
  s=${s//'\r'/'\n'}
  printf '%s' "$s"
}

# ---- case helpers --------------------------------------------------------------------------------

CASE=
CASE_T0=0
DIR=
LOG=
LAST_PID=
WINDOW=           # the record of the window found by wait_window
MSG_TEXT=         # the text of the message box found by wait_msgbox
MSG_HWND=         # its handle, for cases that act on the message box itself
SHOT_TAKEN=0

fail() { note "FAIL: $*"; FAIL_REASON=$*; return 1; }

# ---- waiting for what a case expects ----------------------------------------------------------------
# A case waits by asking again until what it expects has come, with a time limit, never by sleeping
# a guessed time: a loaded machine then makes it slower, not wrong.

# poll SECONDS WHAT COMMAND...: runs COMMAND every 0.2 s until it succeeds; after SECONDS the case
# fails with "no WHAT within SECONDS s".
poll() {
  local limit=$1 what=$2 deadline=$((SECONDS + $1))
  shift 2
  until "$@"; do
    [ $SECONDS -ge "$deadline" ] && { fail "no $what within $limit s"; return 1; }
    sleep 0.2
  done
}

# gui_sync WINDOW: returns once the thread of WINDOW has answered a message (WM_NULL, sent), that
# is once it is back in a message loop after what it was doing; fails when it does not answer.
gui_sync() {
  timeout 20 wine "$PROBE" send "$1" 0 0 0 >>"$LOG" 2>&1 || { fail "the window $1 does not answer"; return 1; }
}

# wait_focus WINDOW ID SECONDS: the control ID of WINDOW (any of its windows when ID is "") has the
# keyboard focus, so keys typed now reach it.
wait_focus() { poll "$3" "focus on control ${2:-of any kind} of \"$1\"" focus_is "$1" "$2"; }
focus_is() {
  local rec
  rec=$(probe focus "$1") || return 1
  [ -z "$2" ] || [ "$(field 3 "$rec")" = "$2" ] || return 1
  note "$rec"
}

# wait_text WINDOW ID TEXT SECONDS: the control's text reads TEXT (as the probe escapes it).
wait_text() {
  poll "$4" "text \"$3\" in control $2 of \"$1\"" text_is "$1" "$2" "$3" ||
    { fail "control $2 of \"$1\" reads \"$(field 4 "$(probe text "$1" "$2")")\" after $4 s, expected \"$3\""; return 1; }
}
text_is() { [ "$(field 4 "$(probe text "$1" "$2")")" = "$3" ]; }

# wait_painted LEFT,TOP,RIGHT,BOTTOM SECONDS: that part of the screen stays the same over two
# looks 0.3 s apart, that is the windows there have painted what they had to. A blinking caret
# (a few pixels) does not count as painting.
wait_painted() {
  local l t r b geometry deadline=$((SECONDS + $2)) ae
  local last=$E2E/logs/$CASE.look-a.ppm now=$E2E/logs/$CASE.look-b.ppm
  IFS=, read -r l t r b <<<"$1"
  geometry="$((r - l))x$((b - t))+$l+$t"
  rm -f "$last"
  while :; do
    timeout 15 import -display "$DISPLAY" -window root -crop "$geometry" +repage "$now" 2>>"$LOG"
    if [ -f "$last" ]; then
      ae=$(compare -metric AE "$last" "$now" null: 2>&1); note "look at $1: $ae pixels changed"
      [[ ${ae%% *} =~ ^[0-9]+$ ]] && [ "${ae%% *}" -le 40 ] && { rm -f "$last" "$now"; return 0; }
    fi
    [ $SECONDS -ge "$deadline" ] && { rm -f "$last" "$now"; fail "the screen at $1 did not settle within $2 s"; return 1; }
    mv -f "$now" "$last"
    sleep 0.3
  done
}

# shot_until SUFFIX SECONDS WHAT COMMAND...: screenshots as <case>-SUFFIX.png until COMMAND (which
# looks at it) succeeds: for what the screen shows only once the program has painted it.
shot_until() {
  local suffix=$1 limit=$2 what=$3 deadline=$((SECONDS + $2))
  shift 3
  while :; do
    take_shot "$suffix"
    "$@" && return 0
    [ $SECONDS -ge "$deadline" ] && { fail "no $what on screen within $limit s"; return 1; }
    sleep 0.3
  done
}

# shot_pixel_is X,Y COLOUR: the pixel of the case's screenshot at X,Y is COLOUR (#RRGGBB), in SHOT_PIXEL.
shot_pixel_is() {
  SHOT_PIXEL=$(convert "$E2E/shots/$CASE.png" -crop "1x1+${1%,*}+${1#*,}" -depth 8 txt:- 2>>"$LOG" | tail -1)
  note "pixel at $1: $SHOT_PIXEL"
  [[ $SHOT_PIXEL == *"$2"* ]]
}

# red_pixels_over SUFFIX CROP LEAST: the screenshot <case>-SUFFIX.png holds more than LEAST pure red
# pixels in CROP (an ImageMagick geometry); their count in RED_PIXELS.
red_pixels_over() {
  RED_PIXELS=$(convert "$E2E/shots/$CASE-$1.png" -crop "$2" +repage -fill black +opaque '#FF0000' -fill white \
    -opaque '#FF0000' -format '%[fx:round(mean*w*h)]' info: 2>>"$LOG")
  note "red pixels in $2 of $1: $RED_PIXELS"
  (( ${RED_PIXELS:-0} > $3 ))
}

# shellcheck disable=SC2120  # the arguments are for cases that pass a command line
# start_program [ARGS...]: starts this case's vellumar.exe from a folder that is not the program folder.
start_program() {
  (cd "$E2E/cwd" && exec wine "$DIR/vellumar.exe" "$@") >>"$LOG" 2>&1 &
  LAST_PID=$!
  disown "$LAST_PID" 2>/dev/null  # no job notice from bash when a case kills it
  PIDS+=("$LAST_PID")
  note "started vellumar.exe $* (pid $LAST_PID)"
}

# wait_window NAME SECONDS [PID]: a top-level window with that class or title; gives up early
# when the process PID has ended.
wait_window() {
  local name=$1 deadline=$((SECONDS + $2)) pid=${3:-} out
  while :; do
    if out=$(probe wait "$name" 2); then
      WINDOW=$(printf '%s\n' "$out" | grep -m1 '^window	')
      note "window: $WINDOW"
      return 0
    fi
    if [ -n "$pid" ] && ! alive "$pid"; then
      fail "process ended without a window $name"
      return 1
    fi
    [ $SECONDS -ge "$deadline" ] && { fail "no window $name within $2 s"; return 1; }
  done
}

# wait_msgbox CAPTION SECONDS [PID]: a visible message box with that caption; sets MSG_TEXT.
wait_msgbox() {
  local cap=$1 deadline=$((SECONDS + $2)) pid=${3:-} out
  while :; do
    if out=$(probe msgbox "$cap" 2); then
      out=$(printf '%s\n' "$out" | grep -m1 '^msgbox	')
      # shellcheck disable=SC2034
      MSG_HWND=$(field 2 "$out")
      MSG_TEXT=$(field 4 "$out")
      note "msgbox: $out"
      return 0
    fi
    if [ -n "$pid" ] && ! alive "$pid"; then
      fail "process ended without a message box \"$cap\""
      return 1
    fi
    [ $SECONDS -ge "$deadline" ] && { fail "no message box \"$cap\" within $2 s"; return 1; }
  done
}

# expect_msgbox CAPTION TEXT [PID]: the message box is there and says TEXT (escaped as the probe prints).
expect_msgbox() {
  wait_msgbox "$1" "$TIMEOUT" "${3:-}" || return 1
  take_shot
  if [ "$(normalise "$MSG_TEXT")" != "$(normalise "$2")" ]; then
    fail "message box says \"$MSG_TEXT\", expected \"$2\""
    return 1
  fi
}

# press_ok CAPTION: clicks OK (id 1) in the visible dialog with that caption.
press_ok() {
  local out
  out=$(probe press "$1" 1 5) || { fail "could not press OK in \"$1\""; return 1; }
  note "$out"
}

# expect_exit PID SECONDS: the process ends by itself in time.
expect_exit() {
  wait_exit "$1" "$2" || { fail "process $1 still running after $2 s"; return 1; }
  note "process $1 ended"
}

# take_shot [SUFFIX]: the whole screen as <case>.png, or <case>-SUFFIX.png.
take_shot() {
  if timeout 15 import -display "$DISPLAY" -window root "$E2E/shots/$CASE${1:+-$1}.png" >>"$LOG" 2>&1; then
    SHOT_TAKEN=1
  else
    note "screenshot failed"
  fi
}

# take_window_shot RECT: the screen area of the window (LEFT,TOP,RIGHT,BOTTOM) with a margin of
# 20 pixels, enlarged twice so that the text can be read, as <case>-window.png.
take_window_shot() {
  local l t r b
  IFS=, read -r l t r b <<<"$1"
  l=$((l < 20 ? 0 : l - 20)); t=$((t < 20 ? 0 : t - 20))
  timeout 15 import -display "$DISPLAY" -window root -crop "$((r - l + 20))x$((b - t + 20))+$l+$t" \
    "$E2E/shots/$CASE-window.tmp.png" >>"$LOG" 2>&1 &&
    convert "$E2E/shots/$CASE-window.tmp.png" +repage -scale 200% "$E2E/shots/$CASE-window.png" >>"$LOG" 2>&1 ||
    note "window screenshot failed"
  rm -f "$E2E/shots/$CASE-window.tmp.png"
}

# write_ini LINE...: the case's vellumar.ini, Shift-JIS with CR LF.
write_ini() {
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932 >"$DIR/vellumar.ini"
}

# ini_get SECTION KEY: the value in the case's vellumar.ini (names case-insensitive, as Windows reads them);
# fails when the key is absent.
ini_get() {
  [ -f "$DIR/vellumar.ini" ] || return 1
  iconv -f CP932 -t UTF-8 "$DIR/vellumar.ini" 2>/dev/null | tr -d '\r' |
    awk -v sec="$1" -v key="$2" '
      BEGIN { sec = tolower(sec); key = tolower(key) }
      /^[ \t]*\[/ { s = $0; sub(/^[ \t]*\[/, "", s); sub(/\].*$/, "", s); insec = (tolower(s) == sec); next }
      insec {
        i = index($0, "="); if (i == 0) next
        k = substr($0, 1, i - 1); gsub(/^[ \t]+|[ \t]+$/, "", k)
        if (tolower(k) == key) { v = substr($0, i + 1); gsub(/^[ \t]+|[ \t]+$/, "", v); print v; found = 1; exit }
      }
      END { exit found ? 0 : 1 }'
}

# wait_ini SECTION KEY SECONDS: the key appears in the settings file.
wait_ini() { poll "$3" "$1 $2 in vellumar.ini" ini_get "$1" "$2" >/dev/null; }

# wait_ini_value SECTION KEY VALUE SECONDS: the key comes to hold VALUE.
wait_ini_value() {
  poll "$4" "$1 $2=$3 in vellumar.ini" ini_is "$1" "$2" "$3" ||
    { fail "$1 $2 is \"$(ini_get "$1" "$2")\" after $4 s, expected \"$3\""; return 1; }
}
ini_is() { [ "$(ini_get "$1" "$2")" = "$3" ]; }

# expect_ini SECTION KEY VALUE
expect_ini() {
  local v
  v=$(ini_get "$1" "$2") || { fail "no $1 $2 in vellumar.ini"; return 1; }
  [ "$v" = "$3" ] || { fail "$1 $2 is \"$v\", expected \"$3\""; return 1; }
}

# expect_ini_number SECTION KEY: the key holds a decimal integer; prints it.
expect_ini_number() {
  local v
  v=$(ini_get "$1" "$2") || { fail "no $1 $2 in vellumar.ini"; return 1; }
  [[ $v =~ ^-?[0-9]+$ ]] || { fail "$1 $2 is \"$v\", not a number"; return 1; }
  printf '%s' "$v"
}

# clock_read: one reading of the local clock, so that what a case writes and expects comes from the
# same instant: CLOCK_STAMP (seconds from 2005-01-01 00:00:00 local wall-clock time, the program's
# time stamps), CLOCK_YEAR, CLOCK_MONTH (no leading zero) and CLOCK_YM (YYYYMM). A case that has to know whether the date moved under it reads the clock again after.
clock_read() {
  local epoch off sign h m
  epoch=$(date +%s)
  read -r CLOCK_YEAR CLOCK_MONTH off < <(date -d "@$epoch" '+%Y %-m %z')
  sign=${off:0:1}; h=$((10#${off:1:2})); m=$((10#${off:3:2}))
  off=$((h * 3600 + m * 60))
  [ "$sign" = - ] && off=$((-off))
  CLOCK_STAMP=$((epoch + off - $(date -u -d '2005-01-01 00:00:00' +%s)))
  CLOCK_YM=$(printf '%04d%02d' "$CLOCK_YEAR" "$CLOCK_MONTH")
}

# ---- the restriction and its release password -----------------------------------------------------
TEXT_LIMIT_MINUTE='1回使用時間が  0: 1 以上は使用が制限されています。\r\n1分後に自動終了します。'
# The hashed form of "vellumar-pass", as our settings program writes it (salt 07 × 16).
PASS_HASHED='$pbkdf2-sha256$100000$BwcHBwcHBwcHBwcHBwcHBw$pCXMCU9JxwUnZxB0HHN5RGO+uePR6kw+tz/Ceh4BZtA'
TEXT_RELEASE_TITLE='解除パスワードを入力して下さい'

TEXT_DAY_LIMIT_MINUTE='合計使用時間が  0: 1 以上は使用が制限されています。\r\n1分後に自動終了します。'

# restricted_ini [LINE...]: a day under way with 61 s used and a one-minute day limit, so the limit
# is in force at the period's first tick (its forced end at tick 60), not a minute into the period.
# LINEs (the password, say) go to SETTING.
restricted_ini() {
  clock_read
  write_ini '[SETTING]' 'Ver=30600' "$@" '[AVERAGE]' \
    "Start=$((CLOCK_STAMP - 86400))" "Yar=$CLOCK_YEAR" "Mnt=$CLOCK_MONTH" "NxtDayFt=$((CLOCK_STAMP + 86400))" \
    "SttFt=$((CLOCK_STAMP - 600))" "EndFt=$((CLOCK_STAMP - 600))" 'TdyUse=61' 'TdyFrq=1' 'Day=2' \
    '[ACTION]' "1${TAB}1${TAB}${TAB}10${TAB}"
}
RESTRICTED_FORCED_TICK=60

# wait_warning [TEXT]: the restriction's warning box (by default that of restricted_ini), answered.
wait_warning() {
  local want=${1:-$TEXT_DAY_LIMIT_MINUTE}
  wait_msgbox "使用制限" 90 "$LAST_PID" || return 1
  take_shot warning
  [ "$(normalise "$MSG_TEXT")" = "$(normalise "$want")" ] ||
    { fail "the warning says \"$MSG_TEXT\""; return 1; }
  press_ok "使用制限"
}

# enter_password TEXT: a right click opens the release dialog, TEXT is typed and OK clicked.
enter_password() {
  probe post NORMAL0 0x0204 2 0 >/dev/null || { fail "no status window to click"; return 1; }
  wait_window "$TEXT_RELEASE_TITLE" "$TIMEOUT" "$LAST_PID" || return 1
  take_shot dialog
  probe settext "$TEXT_RELEASE_TITLE" 1004 "$1" >>"$LOG" || { fail "could not type into the field"; return 1; }
  probe click "$TEXT_RELEASE_TITLE" 1007 >>"$LOG" || { fail "could not click OK"; return 1; }
}

# read_status HWND: sets STATUS_TEXT to the status text (as the probe escapes it) and STATUS_SECONDS to
# the period's counted seconds it shows ("今回 H時間MM分SS秒", layout 0); fails when it shows no such count.
read_status() {
  local out
  STATUS_TEXT=
  STATUS_SECONDS=
  out=$(probe text "$1" 1000) || return 1
  STATUS_TEXT=$(field 4 "$(printf '%s\n' "$out" | grep -m1 '^text	')")
  note "status text: $STATUS_TEXT"
  [[ $STATUS_TEXT =~ 今回\ +([0-9]+)時間([0-9]{2})分([0-9]{2})秒 ]] || return 1
  STATUS_SECONDS=$((BASH_REMATCH[1] * 3600 + 10#${BASH_REMATCH[2]} * 60 + 10#${BASH_REMATCH[3]}))
}

# wait_period_count SECONDS LIMIT: the status text (layout 0) counts SECONDS of the period or more,
# the program running all along; the program's own count, so no guess about how fast ticks come.
wait_period_count() {
  local deadline=$((SECONDS + $2))
  while :; do
    alive "$LAST_PID" || { fail "the program ended at $STATUS_SECONDS s of the period"; return 1; }
    read_status NORMAL0 && [ "$STATUS_SECONDS" -ge "$1" ] && return 0
    [ $SECONDS -ge "$deadline" ] && { fail "the period's count is \"$STATUS_SECONDS\", not $1 s, after $2 s"; return 1; }
    sleep 0.5
  done
}

# outlive_forced_end [WHY]: the program is still running five ticks past the forced end of
# restricted_ini's limit, and ends through the menu's exit (asked and answered yes).
outlive_forced_end() {
  wait_period_count $((RESTRICTED_FORCED_TICK + 5)) 150 || { fail "${1:-the program ended after the release}"; return 1; }
  exit_by_menu
}

# exit_by_menu: the menu's exit, asked and answered yes; the program ends.
exit_by_menu() {
  probe post NORMAL0 0x0111 1011 0 >/dev/null
  expect_msgbox 'お知らせ' '終了してよろしいですか？' "$LAST_PID" || return 1
  probe press 'お知らせ' 6 5 >>"$LOG"
  expect_exit "$LAST_PID" 20 || return 1
}

# choose_release_now: after a right entry, the choice 解除のしかた is answered with この回は解除.
choose_release_now() {
  wait_window '解除のしかた' "$TIMEOUT" "$LAST_PID" || return 1
  take_shot choice
  probe click '解除のしかた' 1101 >>"$LOG" || { fail "could not choose この回は解除"; return 1; }
}

# ---- schedule lines, the status window and the log -------------------------------------------------
TAB=$'\t'

# the status window: class NORMAL0, title Vellumar, a WS_POPUP tool window with the status text control.
expect_status_window() {
  local style exstyle
  [ "$(field 3 "$WINDOW")" = NORMAL0 ] || { fail "window class is $(field 3 "$WINDOW")"; return 1; }
  [ "$(field 4 "$WINDOW")" = Vellumar ] || { fail "window title is \"$(field 4 "$WINDOW")\""; return 1; }
  style=$(field 8 "$WINDOW"); exstyle=$(field 9 "$WINDOW")
  (( style & 0x80000000 )) || { fail "status window lacks WS_POPUP (style $style)"; return 1; }
  (( exstyle & 0x80 )) || { fail "status window lacks WS_EX_TOOLWINDOW (exstyle $exstyle)"; return 1; }
  probe text "$(field 2 "$WINDOW")" 1000 >>"$LOG" || { fail "status window has no control 1000"; return 1; }
}

# log_text: the case's log.txt in UTF-8 (CR removed), or nothing.
log_text() { [ -f "$DIR/log.txt" ] && iconv -f CP932 -t UTF-8 "$DIR/log.txt" | tr -d '\r'; }

# ---- files of the program folder ------------------------------------------------------------------

# wait_file NAME SECONDS: the file appears in the program folder.
wait_file() { poll "$2" "$1 in the program folder" test -f "$DIR/$1"; }

# wait_log_line REGEX SECONDS: the last line of log.txt matches REGEX (extended); gives up early
# when the program has ended.
wait_log_line() {
  local deadline=$((SECONDS + $2)) last
  while :; do
    last=$(log_text | tail -n 1)
    [[ $last =~ $1 ]] && { note "log: $last"; return 0; }
    alive "$LAST_PID" || { fail "the program ended; last log line \"$last\""; return 1; }
    [ $SECONDS -ge "$deadline" ] && { fail "no log line like $1 within $2 s (last \"$last\")"; return 1; }
    sleep 0.3
  done
}

VIEWER_TITLE='ログ / 平均・割合・最大・最小'

# sjis_at PATH TEXT: a Shift-JIS file with CR LF (TEXT in UTF-8, LF); sjis_file NAME TEXT: one
# of the program folder.
sjis_at() { printf '%s' "$2" | sed 's/$/\r/' | head -c -1 | iconv -f UTF-8 -t CP932 >"$1"; }
sjis_file() { sjis_at "$DIR/$1" "$2"; }

# open_viewer: the menu command 1008 of the status window; the viewer's record in $VIEWER.
open_viewer() {
  local main
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  main=$(field 2 "$WINDOW")
  probe post "$main" 0x111 1008 0 >>"$LOG" || { fail "could not post command 1008"; return 1; }
  wait_window "$VIEWER_TITLE" "$TIMEOUT" "$LAST_PID" || return 1
  VIEWER=$(field 2 "$WINDOW")
  # Both panes are filled before the viewer is shown; it is ready once it has painted.
  poll "$TIMEOUT" "log pane in the viewer" probe text "$VIEWER" 1004 >/dev/null || return 1
  wait_painted "$(field 6 "$WINDOW")" "$TIMEOUT"
}

# pane_text ID: the text of a viewer pane, line breaks made uniform.
pane_text() { normalise "$(field 4 "$(probe text "$VIEWER" "$1")")"; }

# ---- the settings program ------------------------------------------------------------------------

SETTING_TITLE='Vellumar の設定'
LINE_TITLE='スケジュールの行'

# wait_setting PID: the settings window is up and shown, as it is once its pages are built; its
# record in WINDOW. Gives up early when the process PID has ended.
wait_setting() {
  wait_window "$SETTING_TITLE" "$TIMEOUT" "$1" || return 1
  poll "$TIMEOUT" "settings window shown" window_shown "$(field 2 "$WINDOW")"
}

# window_shown HWND: the window is visible; its fresh record in WINDOW.
window_shown() {
  local out
  out=$(probe wait "$1" 0 | grep -m1 '^window	') && [ "$(field 5 "$out")" = 1 ] && WINDOW=$out
}

# start_setting: this case's setting.exe, started from a folder that is not the program folder.
start_setting() {
  cp "$SETTING_EXE" "$DIR/setting.exe"
  (cd "$E2E/cwd" && exec wine "$DIR/setting.exe") >>"$LOG" 2>&1 &
  SETTING_PID=$!
  disown "$SETTING_PID" 2>/dev/null
  PIDS+=("$SETTING_PID")
  note "started setting.exe (pid $SETTING_PID)"
}

# shot_window NAME RECORD: the window of that probe record as <case>-NAME.png, at its size.
shot_window() {
  local rect l t r b
  rect=$(field 6 "$2")
  IFS=, read -r l t r b <<<"$rect"
  wait_painted "$rect" "$TIMEOUT" || note "the window $1 was still painting"  # kept for the eye all the same
  timeout 15 import -display "$DISPLAY" -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage \
    "$E2E/shots/$CASE-$1.png" >>"$LOG" 2>&1 || note "screenshot $1 failed"
  SHOT_TAKEN=1
}

# show_tab INDEX: the settings window brings that page to the front, as a click on its tab does.
show_tab() { probe tab "$SETTING_TITLE" 14 "$1" >>"$LOG" || { fail "could not choose tab $1"; return 1; }; }

# cancel_and_expect_file MD5: the settings window is closed with キャンセル, and vellumar.ini still
# has that checksum.
cancel_and_expect_file() {
  wait_setting "$SETTING_PID" || return 1
  probe press "$SETTING_TITLE" 2 5 >>"$LOG"
  expect_exit "$SETTING_PID" 20 || return 1
  [ "$(md5sum <"$DIR/vellumar.ini")" = "$1" ] || { fail "the file was changed"; return 1; }
}

run_case() {
  local name=$1 t0 rc
  t0=$SECONDS
  CASE_T0=$t0
  CASE=$name
  DIR=$E2E/cases/$name
  LOG=$E2E/logs/$name.log
  SHOT_TAKEN=0
  FAIL_REASON=
  : >"$LOG"
  rm -rf "$DIR"
  mkdir -p "$DIR"
  cp "$EXE" "$DIR/vellumar.exe"
  find "$E2E/cwd" -mindepth 1 -delete
  if ! declare -F "case_$name" >/dev/null; then
    say "FAIL $name: no such case"
    return 1
  fi
  "case_$name"
  rc=$?
  [ "$SHOT_TAKEN" = 1 ] || take_shot
  if [ $rc -eq 0 ] && [ -n "$(ls -A "$E2E/cwd")" ]; then
    fail "files written to the start folder: $(ls -A "$E2E/cwd" | tr '\n' ' ')"
    rc=1
  fi
  kill_all_programs
  # The next case must not find this one's window.
  probe gone NORMAL0 10 || note "a NORMAL0 window outlived its process"
  if [ $rc -eq 0 ]; then
    say "PASS $name ($((SECONDS - t0)) s)"
  else
    say "FAIL $name: ${FAIL_REASON:-returned $rc} (log: $LOG) ($((SECONDS - t0)) s)"
  fi
  return $rc
}

# ---- a window that takes keys ----------------------------------------------------------------------

# start_key_window FILE SECONDS [PROGRAM]: the probe's own window (or that of PROGRAM, a copy of the
# probe), focused, writes each key it receives to FILE for SECONDS; returns once the window is up,
# its process id in KEY_PID.
start_key_window() {
  local program=${3:-$PROBE} out deadline=$((SECONDS + TIMEOUT))
  out=$E2E/logs/$CASE-${3:+${3##*/}-}keys.out
  : >"$out"
  wine "$program" keys "$(winepath_of "$1")" "$2" >"$out" 2>>"$LOG" &
  KEY_PID=$!
  disown "$KEY_PID" 2>/dev/null
  PIDS+=("$KEY_PID")
  until grep -q '^keys	' "$out"; do
    alive "$KEY_PID" || { fail "the key window of ${program##*/} did not come up"; return 1; }
    [ $SECONDS -ge "$deadline" ] && { fail "no key window of ${program##*/} within $TIMEOUT s"; return 1; }
    sleep 0.1
  done
  note "key window: $(cat "$out")"
}

# ---- parallel runs: one booted prefix, copied to workers that take cases from one queue ------------

# next_case: pops the queue's first case into NEXT_CASE; fails when the queue is empty.
next_case() {
  local fd
  exec {fd}>>"$E2E_QUEUE.lock"
  flock "$fd"
  NEXT_CASE=$(head -n 1 "$E2E_QUEUE")
  [ -n "$NEXT_CASE" ] && sed -i 1d "$E2E_QUEUE"
  exec {fd}>&-
  [ -n "$NEXT_CASE" ]
}

# queue_order CASE...: the slow cases first, then the rest in the order given.
queue_order() {
  local c s
  for s in "${SLOW_CASES[@]}"; do
    for c in "$@"; do [ "$c" = "$s" ] && printf '%s\n' "$c"; done
  done
  for c in "$@"; do
    [[ " ${SLOW_CASES[*]} " == *" $c "* ]] || printf '%s\n' "$c"
  done
}

# run_workers JOBS: the cases in parallel; the workers' logs, shots and case folders are gathered here.
run_workers() {
  local jobs=$1 k w pids=() failed=0 f
  queue_order "${CASES[@]}" >"$E2E/queue"
  # The template prefix is copied while no server holds it.
  timeout 20 wineserver -k >/dev/null 2>&1
  timeout 20 wineserver -w >/dev/null 2>&1
  for ((k = 1; k <= jobs; k++)); do
    w=$E2E/w$k
    rm -rf "$w"
    mkdir -p "$w"
    cp -a "$WINEPREFIX" "$w/prefix" || { say "e2e: could not copy the prefix for worker $k"; return 1; }
    E2E_DIR=$w E2E_QUEUE=$E2E/queue E2E_KEEP_PREFIX=1 E2E_JOBS=1 "$0" "$BUILD" &
    pids+=($!)
  done
  note "workers: ${pids[*]}"
  for k in "${!pids[@]}"; do
    wait "${pids[$k]}" || failed=1
  done
  for ((k = 1; k <= jobs; k++)); do
    w=$E2E/w$k
    for f in "$w"/logs/*; do
      [ -e "$f" ] || continue
      case ${f##*/} in
        run.log) cat "$f" >>"$RUN_LOG" ;;
        xvfb.log) mv "$f" "$E2E/logs/xvfb-w$k.log" ;;
        *) mv -f "$f" "$E2E/logs/" ;;
      esac
    done
    for f in "$w"/shots/*; do [ -e "$f" ] && mv -f "$f" "$E2E/shots/"; done
    for f in "$w"/cases/*; do [ -e "$f" ] && { rm -rf "$E2E/cases/${f##*/}"; mv "$f" "$E2E/cases/"; }; done
  done
  return $failed
}
