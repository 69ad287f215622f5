#!/usr/bin/env bash
# End-to-end cases: runs the built vellumar.exe under Wine on a private Xvfb display and checks what it does.
#
# usage: tests/e2e/run.sh WIN32_BUILD_DIR [CASE...]
#   WIN32_BUILD_DIR holds vellumar.exe and probe.exe (the mingw build).
#   CASE names select cases (default: all); `run.sh DIR --list` prints their names.
# Environment:
#   E2E_KEEP_PREFIX=1   reuse <build>/e2e/prefix from an earlier run instead of booting a fresh one
#   E2E_TIMEOUT=N       seconds to wait for a window or message box to appear (default 30)
#   E2E_JOBS=N          cases run N at a time, each worker on its own Xvfb display and its own copy
#                       of the booted prefix (default: half the processors, 2 to 8; 1 runs in order)
# Output: PASS/FAIL per case; <build>/e2e/shots/<case>.png; <build>/e2e/logs/<case>.log.
set -uo pipefail

# ---- arguments and paths ---------------------------------------------------------------------------

if [ $# -lt 1 ]; then
  echo "usage: $0 WIN32_BUILD_DIR [CASE...]" >&2
  exit 2
fi
BUILD=$(cd "$1" 2>/dev/null && pwd) || { echo "e2e: no build folder $1" >&2; exit 2; }
shift

# Cases that wait real minutes go first in a parallel run, so no worker starts one at the end.
SLOW_CASES=(restriction_release restriction_poweroff limit_logoff limit_lock release_more
            setting_while_running limit_warning release_focus setting_password_release setting_pages)

ALL_CASES=(no_settings ver_30500 ver_30700 first_run second_instance status_text exit_command killed_restart
           window_layout0 window_layout3 window_layout6 window_translucent window_right_bottom tray_only
           menu_entries help_page daily_report month_archive held_settings
           schedule_message schedule_run schedule_colours crypto_vectors viewer viewer_big_log
           setting_pages setting_password_release setting_from_menu setting_other_version setting_held
           setting_refusals setting_while_running
           schedule_key schedule_capture restriction_release schedule_shutdown restriction_poweroff)

# More cases, a file each group: each defines its case_NAME functions and adds NAME to ALL_CASES.
for f in "$(dirname "${BASH_SOURCE[0]}")"/cases/*.sh; do
  [ -f "$f" ] || continue
  # shellcheck source=/dev/null
  source "$f"
done

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${ALL_CASES[@]}"
  exit 0
fi

EXE=$BUILD/vellumar.exe
SETTING_EXE=$BUILD/setting.exe
PROBE=$BUILD/probe.exe
E2E=${E2E_DIR:-$BUILD/e2e}   # a worker of a parallel run has a folder of its own
TIMEOUT=${E2E_TIMEOUT:-30}

CAPTION='アニキから君にお知らせ'
TEXT_NOT_SET='焦っちゃいけやせんよ、ダンナ。\r\n設定を済ますか、3.6.0にバージョンアップしねぇと起動できませんぜ。'
TEXT_TOO_NEW='おっと、いけねぇ。\r\n古いバージョンを使おうとしてませんかい？'
TEXT_UNREADABLE='設定ファイルが読めませんぜ、ダンナ。\r\nほかのプログラムが開いてねぇか確かめて、もう一度起動してくだせぇ。'
TEXT_TWICE='二重起動は出来ませんよ、ダンナ。\r\nあっし一人で十分ですぜ。'

# ---- environment checks --------------------------------------------------------------------------

missing=()
for tool in wine wineboot wineserver Xvfb import convert iconv timeout; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "e2e: missing tools: ${missing[*]} (run scripts/setup.sh as root)" >&2
  exit 2
fi
if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  echo "e2e: no ja_JP.UTF-8 locale; Wine would not use code page 932 (run scripts/setup.sh as root)" >&2
  exit 2
fi
for f in "$EXE" "$SETTING_EXE" "$PROBE"; do
  [ -f "$f" ] || { echo "e2e: missing $f (build the targets vellumar, setting and probe)" >&2; exit 2; }
done

if [ $# -gt 0 ]; then
  CASES=("$@")
else
  CASES=("${ALL_CASES[@]}")
fi

export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export WINEPREFIX=$E2E/prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINELOADER WINESERVER

mkdir -p "$E2E/cases" "$E2E/shots" "$E2E/logs" "$E2E/cwd"
rm -f "$E2E"/shots/*.png "$E2E"/logs/*.log
RUN_LOG=$E2E/logs/run.log
: >"$RUN_LOG"

say() { printf '%s\n' "$*"; printf '%s\n' "$*" >>"$RUN_LOG"; }
note() { printf '%s\n' "$*" >>"${LOG:-$RUN_LOG}"; }

# ---- process bookkeeping -------------------------------------------------------------------------

XVFB_PID=
PIDS=()           # every program started by the current case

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
trap cleanup EXIT
trap 'exit 130' INT TERM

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
DIR=
LOG=
LAST_PID=
WINDOW=           # the record of the window found by wait_window
MSG_TEXT=         # the text of the message box found by wait_msgbox
MSG_HWND=         # its handle, for cases that act on the message box itself
SHOT_TAKEN=0

fail() { note "FAIL: $*"; FAIL_REASON=$*; return 1; }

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
wait_ini() {
  local deadline=$((SECONDS + $3))
  until ini_get "$1" "$2" >/dev/null; do
    [ $SECONDS -ge "$deadline" ] && { fail "no $1 $2 in vellumar.ini after $3 s"; return 1; }
    sleep 0.2
  done
}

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

# folder_state: names and checksums of everything in the program folder.
folder_state() {
  (cd "$DIR" && find . -mindepth 1 -printf '%y %p\n' | sort &&
     find . -type f -print0 | sort -z | xargs -0 -r md5sum)
}

# expect_folder_unchanged BEFORE: nothing added, removed or altered in the program folder.
expect_folder_unchanged() {
  local now
  now=$(folder_state)
  if [ "$now" != "$1" ]; then
    note "folder before:"; note "$1"; note "folder after:"; note "$now"
    fail "program folder changed: $(diff <(printf '%s\n' "$1") <(printf '%s\n' "$now") | grep '^[<>]' | tr '\n' ' ')"
    return 1
  fi
}

# Seconds from 2005-01-01 00:00:00 local wall-clock time, the program's time stamps.
now_stamp() {
  local off sign h m
  off=$(date +%z); sign=${off:0:1}; h=$((10#${off:1:2})); m=$((10#${off:3:2}))
  off=$((h * 3600 + m * 60))
  [ "$sign" = - ] && off=$((-off))
  echo $(($(date +%s) + off - $(date -u -d '2005-01-01 00:00:00' +%s)))
}

# ---- cases ---------------------------------------------------------------------------------------
# Each case_NAME runs in a fresh program folder $DIR holding vellumar.exe, returns non-zero on the
# first failed check (fail sets the reason); the runner kills what it started.

# A refused start: message box, then the process ends after OK and the folder is as before.
refused_start() {
  local text=$1 before
  before=$(folder_state)
  start_program
  expect_msgbox "$CAPTION" "$text" "$LAST_PID" || return 1
  press_ok "$CAPTION" || return 1
  expect_exit "$LAST_PID" 10 || return 1
  expect_folder_unchanged "$before"
}

case_no_settings() {
  refused_start "$TEXT_NOT_SET" || return 1
  [ ! -e "$DIR/log.txt" ] || { fail "log.txt was written"; return 1; }
  [ ! -e "$DIR/vellumar.ini" ] || { fail "vellumar.ini was written"; return 1; }
}

case_ver_30500() {
  write_ini '[SETTING]' 'Ver=30500'
  refused_start "$TEXT_NOT_SET"
}

case_ver_30700() {
  write_ini '[SETTING]' 'Ver=30700'
  refused_start "$TEXT_TOO_NEW"
}

# another program holds vellumar.ini without sharing for longer than the program waits: it says
# so (not that the file is outdated), ends, and the file stays byte for byte.
case_held_settings() {
  write_ini '[SETTING]' 'Ver=30600' '[AVERAGE]' 'Day=7'
  local held="$E2E/logs/held_settings.hold" i
  rm -f "$held"
  (probe hold "Z:$DIR/vellumar.ini" 25 >"$held") &
  PIDS+=("$!")
  for i in $(seq 1 100); do grep -q '^held' "$held" 2>/dev/null && break; sleep 0.1; done
  grep -q '^held' "$held" || { fail "the probe could not hold vellumar.ini"; return 1; }
  refused_start "$TEXT_UNREADABLE"
}

# the program's own key derivation (bcrypt under Wine) against the published vectors, and how
# long one password check takes at the stored count.
case_crypto_vectors() {
  local out
  out=$(cd "$E2E/cwd" && wine "$BUILD/crypto_check.exe" 100000 2>>"$LOG") || { fail "crypto_check: $out"; return 1; }
  note "$out"
  printf '%s\n' "$out" | grep -q '^check	100000	' || { fail "no timing line"; return 1; }
}

# A settings file of a day under way, today's use so far given in seconds, with these ACTION lines:
# a DayTotal line of 1 minute then falls due 60 - USED seconds into the period.
day_under_way_ini() {
  local used=$1 now
  shift
  now=$(now_stamp)
  write_ini '[SETTING]' 'Ver=30600' 'wDsp=3' '[AVERAGE]' "Start=$((now - 86400))" "Yar=$(date +%Y)" "Mnt=$(date +%-m)" \
    "NxtDayFt=$((now + 86400))" "SttFt=$((now - 600))" "EndFt=$((now - 600))" "TdyUse=$used" 'TdyFrq=1' 'Day=2' \
    '[ACTION]' "$@"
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
  local i bmp=""
  for i in $(seq 1 100); do
    bmp=$(cd "$DIR" && ls ./*.bmp 2>/dev/null | head -1)
    [ -n "$bmp" ] && break
    sleep 0.2
  done
  [ -n "$bmp" ] || { fail "no bitmap in the program folder"; return 1; }
  sleep 1  # written whole
  note "capture: $bmp"
  expect_capture_of_screen "$DIR/${bmp#./}"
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

# ---- the restriction and its release password ----------------------------------------------
TEXT_LIMIT_MINUTE='1回使用時間が  0: 1 以上は使用が制限されています。\r\n1分後に自動終了します。'
# The hashed form of "vellumar-pass", as our settings program writes it (salt 07 × 16).
PASS_HASHED='$pbkdf2-sha256$100000$BwcHBwcHBwcHBwcHBwcHBw$pCXMCU9JxwUnZxB0HHN5RGO+uePR6kw+tz/Ceh4BZtA'
TEXT_RELEASE_TITLE='解除パスワードを入力して下さい'

# wait_warning: the warning box of a one-minute period limit, shown a minute into the period.
wait_warning() {
  wait_msgbox "使用制限" 90 "$LAST_PID" || return 1
  take_shot warning
  [ "$(normalise "$MSG_TEXT")" = "$(normalise "$TEXT_LIMIT_MINUTE")" ] ||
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

# outlive_forced_end: the program is still running past the forced end's second, and ends through
# the menu's exit (asked and answered yes).
outlive_forced_end() {
  sleep 65
  alive "$LAST_PID" || { fail "${1:-the program ended after the release}"; return 1; }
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

# a one-minute limit warns; the release dialog takes a wrong and then the right password (the
# hashed form in Pass, checked by the program's bcrypt calls); the power-off never comes.
case_restriction_release() {
  write_ini '[SETTING]' 'Ver=30600' "Pass=$PASS_HASHED" '[ACTION]' "0${TAB}1${TAB}${TAB}10${TAB}"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_warning || return 1
  enter_password "not it" || return 1
  expect_msgbox "$CAPTION" 'パスワードが違いますぜ。' "$LAST_PID" || return 1
  press_ok "$CAPTION"
  enter_password "vellumar-pass" || return 1
  choose_release_now || return 1
  expect_msgbox "$CAPTION" '解除しやしたぜ。' "$LAST_PID" || return 1
  take_shot released
  press_ok "$CAPTION"
  outlive_forced_end || return 1
  local last
  last=$(iconv -f CP932 -t UTF-8 "$DIR/log.txt" | tr -d '\r' | tail -1)
  note "last line: $last"
  [[ $last == *"自動-解除 / 手動" ]] || { fail "the last line \"$last\" does not carry -解除"; return 1; }
  if grep -aq 'vellumar-pass\|not it' "$DIR"/*; then fail "a typed password was written to a file"; return 1; fi
}

# a restriction left alone ends the Wine session 59 seconds after its warning; the line ends with 制限.
case_restriction_poweroff() {
  write_ini '[SETTING]' 'Ver=30600' "Pass=$PASS_HASHED" '[ACTION]' "0${TAB}1${TAB}${TAB}10${TAB}"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_warning || return 1
  expect_exit "$LAST_PID" 90 || return 1
  take_shot
  local last
  last=$(iconv -f CP932 -t UTF-8 "$DIR/log.txt" | tr -d '\r' | tail -1)
  note "last line: $last"
  [[ $last == *"自動 / 制限" ]] || { fail "the last line \"$last\" does not end with 制限"; return 1; }
}

# ---- the schedule -----------------------------------------------------------------------
TAB=$'\t'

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
  sleep 1
  take_shot
  local pixel
  pixel=$(convert "$E2E/shots/$CASE.png" -crop 1x1+120+55 -depth 8 txt:- 2>>"$LOG" | tail -1)
  note "pixel at 120,55: $pixel"
  [[ $pixel == *"#FFFFFF"* ]] || { fail "the window's background is not white: $pixel"; return 1; }
}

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

case_first_run() {
  local start stt next now
  write_ini '[SETTING]' 'Ver=30600'
  start_program
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  expect_status_window || return 1
  wait_ini AVERAGE NxtDayFt 10 || return 1
  take_shot
  start=$(expect_ini_number AVERAGE Start) || return 1
  stt=$(expect_ini_number AVERAGE SttFt) || return 1
  next=$(expect_ini_number AVERAGE NxtDayFt) || return 1
  expect_ini AVERAGE Yar "$(date +%Y)" || return 1
  expect_ini AVERAGE Mnt "$(date +%-m)" || return 1
  expect_ini AVERAGE TdyUse 0 || return 1
  expect_ini AVERAGE TdyFrq 1 || return 1
  expect_ini AVERAGE Day 1 || return 1
  now=$(now_stamp)
  (( start <= now && now - start <= 300 )) || { fail "Start $start is not the start time (now $now)"; return 1; }
  [ "$stt" = "$start" ] || { fail "SttFt $stt differs from Start $start"; return 1; }
  (( next > stt )) || { fail "NxtDayFt $next is not after SttFt $stt"; return 1; }
  alive "$LAST_PID" || { fail "program ended"; return 1; }
}

case_second_instance() {
  local first second hwnd
  write_ini '[SETTING]' 'Ver=30600'
  start_program
  first=$LAST_PID
  wait_window NORMAL0 "$TIMEOUT" "$first" || return 1
  hwnd=$(field 2 "$WINDOW")
  start_program
  second=$LAST_PID
  expect_msgbox "$CAPTION" "$TEXT_TWICE" "$second" || return 1
  alive "$first" || { fail "the first instance ended when the second started"; return 1; }
  press_ok "$CAPTION" || return 1
  expect_exit "$second" 10 || return 1
  alive "$first" || { fail "the first instance ended"; return 1; }
  probe wait "$hwnd" 0 >>"$LOG" || { fail "the first instance's window $hwnd is gone"; return 1; }
}

# read_status HWND: sets STATUS_TEXT to the status text (as the probe escapes it) and STATUS_SECONDS to
# the period's counted seconds it shows ("今回 H時間MM分SS秒"); fails when it shows no such count.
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

# log_text: the case's log.txt in UTF-8 (CR removed), or nothing.
log_text() { [ -f "$DIR/log.txt" ] && iconv -f CP932 -t UTF-8 "$DIR/log.txt" | tr -d '\r'; }

# The status text advances with every second, in layout 0 with today's date.
case_status_text() {
  local hwnd first second today
  write_ini '[SETTING]' 'Ver=30600'
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  hwnd=$(field 2 "$WINDOW")
  read_status "$hwnd" || { fail "status text \"$STATUS_TEXT\" is not layout 0"; return 1; }
  first=$STATUS_SECONDS
  sleep 3
  read_status "$hwnd" || { fail "status text \"$STATUS_TEXT\" is not layout 0"; return 1; }
  second=$STATUS_SECONDS
  (( second >= first + 2 && second <= first + 5 )) ||
    { fail "status text went from $first to $second seconds in 3 s"; return 1; }
  today=$(date +%y年%m月%d日)
  [[ $(normalise "$STATUS_TEXT") == "起動  1回目\n今回 "*"\n日付 $today("*")\n時刻 "* ]] ||
    { fail "status text \"$STATUS_TEXT\" does not read as layout 0 of today ($today)"; return 1; }
}

# Menu command 1011 answered yes ends the line as a manual start ended by the user.
case_exit_command() {
  local hwnd out last
  write_ini '[SETTING]' 'Ver=30600'
  start_program
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  hwnd=$(field 2 "$WINDOW")
  sleep 2
  probe post "$hwnd" 0x111 1011 0 >>"$LOG" || { fail "could not post command 1011"; return 1; }
  expect_msgbox 'お知らせ' '終了してよろしいですか？' "$LAST_PID" || return 1
  out=$(probe press 'お知らせ' 6 5) || { fail "could not press Yes"; return 1; }
  note "$out"
  expect_exit "$LAST_PID" 15 || return 1
  last=$(log_text | tail -n 1)
  note "last log line: $last"
  [[ $last =~ ^\ ?[0-9]+:[0-9]{2}:[0-9]{2}\ -\ +[0-9]+:[0-9]{2}:[0-9]{2}\ +[0-9]+:[0-9]{2}:[0-9]{2}\ \ .+\ \ 手動\ /\ 手動$ ]] ||
    { fail "last log line \"$last\" does not end with 手動 / 手動"; return 1; }
  if ini_get AVERAGE BuLog >/dev/null; then fail "the checkpoint outlived the exit"; return 1; fi
}

# A killed process leaves its checkpoint; the next start completes the line with 異常.
case_killed_restart() {
  local first lines
  write_ini '[SETTING]' 'Ver=30600'
  start_program -s
  first=$LAST_PID
  wait_window NORMAL0 "$TIMEOUT" "$first" || return 1
  wait_ini AVERAGE BuLog 10 || return 1
  kill_program "$first" || { fail "could not kill the program"; return 1; }
  probe gone NORMAL0 10 >>"$LOG" || { fail "the killed program's window stayed"; return 1; }
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  sleep 2  # the window exists from WM_CREATE on; the start may still be under way
  lines=$(log_text)
  note "log: $lines"
  [[ $(printf '%s\n' "$lines" | sed -n 2p) =~ \ \ 自動\ /\ 異常$ ]] ||
    { fail "the cut-off line \"$(printf '%s\n' "$lines" | sed -n 2p)\" does not end with 自動 / 異常"; return 1; }
  [ "$(printf '%s\n' "$lines" | wc -l)" -eq 3 ] || { fail "log has not three lines: $lines"; return 1; }
}

# ---- the status window, the tray icon and the menu ------------------------------------------------

# window_case PATTERN EXPECTED_RECT INI_LINE...: the window is shown where and as large as the settings
# say, its text matches PATTERN (a bash regex over the probe's escaped text); screenshots kept.
window_case() {
  local pattern=$1 rect=$2 hwnd
  shift 2
  write_ini '[SETTING]' 'Ver=30600' "$@"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  expect_status_window || return 1
  hwnd=$(field 2 "$WINDOW")
  # The window exists from WM_CREATE on; the start shows it a moment later.
  wait_visible "$hwnd" 10 || return 1
  [ "$(field 6 "$WINDOW")" = "$rect" ] || { fail "the window stands at $(field 6 "$WINDOW"), expected $rect"; return 1; }
  sleep 2
  local out text
  out=$(probe text "$hwnd" 1000) || { fail "no status text"; return 1; }
  text=$(field 4 "$(printf '%s\n' "$out" | grep -m1 '^text	')")
  note "status text: $text"
  [[ $text =~ $pattern ]] || { fail "status text \"$text\" does not match $pattern"; return 1; }
  take_shot
  take_window_shot "$rect"
  WINDOW_EXSTYLE=$(field 9 "$WINDOW")
}

# wait_visible HWND SECONDS: the window is shown; $WINDOW is its fresh record.
wait_visible() {
  local deadline=$((SECONDS + $2)) out
  while :; do
    out=$(probe wait "$1" 0) || { fail "the window $1 is gone"; return 1; }
    WINDOW=$(printf '%s\n' "$out" | grep -m1 '^window	')
    [ "$(field 5 "$WINDOW")" = 1 ] && return 0
    [ $SECONDS -ge "$deadline" ] && { fail "the status window stays hidden"; return 1; }
    sleep 0.2
  done
}

# Layout 0 on a window large enough for its five lines.
case_window_layout0() {
  window_case '^起動  1回目\\r\\n今回  0時間00分[0-9]{2}秒\\r\\n合計  0時間00分[0-9]{2}秒\\r\\n日付 [0-9]{2}年[0-9]{2}月[0-9]{2}日\(.+\)\\r\\n時刻 +[0-9]+時[0-9]{2}分[0-9]{2}秒$' \
    0,0,230,92 wDsp=0 wW=230 wH=92
}

# Layout 3: the three short counters, one a line, in the default size.
case_window_layout3() {
  window_case '^ 1\\r\\n 0:00\\r\\n 0:00$' 0,0,128,62 wDsp=3
}

# Layout 6: counters, day and time on one line.
case_window_layout6() {
  window_case '^ 1/ 0:00/ 0:00/ ?[0-9]+,.+/ ?[0-9]+:[0-9]{2}$' 0,0,240,24 wDsp=6 wW=240 wH=24
}

# wInv 1: the window is layered (half opaque).
case_window_translucent() {
  window_case '^ 1\\r\\n 0:00\\r\\n 0:00$' 0,0,128,62 wDsp=3 wInv=1 || return 1
  (( WINDOW_EXSTYLE & 0x80000 )) || { fail "the window is not layered (exstyle $WINDOW_EXSTYLE)"; return 1; }
}

# 右 and 下: the window sits in the far corner of the work area.
case_window_right_bottom() {
  local area r b
  area=$(probe workarea) || { fail "no work area"; return 1; }
  IFS=, read -r _ _ r b <<<"$(field 2 "$area")"
  note "work area: $(field 2 "$area")"
  window_case '^ 1\\r\\n 0:00\\r\\n 0:00$' "$((r - 128)),$((b - 62)),$r,$b" wDsp=3 wX=右 wY=下
}

# wTsk 1: no window on screen, an icon in the tray whose tip is the status text.
case_tray_only() {
  local hwnd out
  write_ini '[SETTING]' 'Ver=30600' wTsk=1
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  hwnd=$(field 2 "$WINDOW")
  sleep 2
  out=$(probe wait "$hwnd" 0) || { fail "the window is gone"; return 1; }
  [ "$(field 5 "$out")" = 0 ] || { fail "the status window is shown in tray mode 1"; return 1; }
  out=$(probe tray "$hwnd" 0) || { fail "the shell holds no icon of the program ($out)"; return 1; }
  note "$out"
  take_shot
}

# expect_menu_open SECONDS: a pop-up menu is on screen.
expect_menu_open() {
  probe menu "$1" >>"$LOG" 2>&1 || true  # the entries of another process's menu are not readable under Wine
  probe wait '#32768' "$1" >>"$LOG" || { fail "no menu on screen"; return 1; }
}

# menu_key CHAR: the key of an entry pressed in the open menu.
menu_key() { probe post '#32768' 0x102 "$(printf '0x%X' "'$1")" 0 >>"$LOG"; }

# A right click opens the menu the settings ask for: with 終了, タスクトレイ, 設定 and ログ/平均 removed
# their keys do nothing; バージョン(&V) and 現在状況(&J) work and show their boxes.
case_menu_entries() {
  local hwnd v
  write_ini '[SETTING]' 'Ver=30600' wTsk=0 mKhn=1 mStt=1 mEnd=0 mSet=0 mLog=0
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  hwnd=$(field 2 "$WINDOW")
  probe post "$hwnd" 0x204 2 0x00140032 >>"$LOG" || { fail "could not right-click"; return 1; }
  expect_menu_open 5 || return 1
  take_shot menu
  for k in e t s; do
    menu_key "$k"
    sleep 0.7
    probe wait '#32768' 0 >>"$LOG" || { fail "the key $k closed the menu: its entry should be gone"; return 1; }
  done
  if probe msgbox 'お知らせ' 0 >>"$LOG" 2>&1; then fail "終了 was still in the menu"; return 1; fi
  menu_key v
  v='PCを使った時間、アニキがしっかり見張ってますぜ。\r\n\r\nver. 3.6.0\r\n\r\nVellumar 開発チーム  https://www.vellumar.jp/'
  expect_msgbox 'バージョン' "$v" "$LAST_PID" || return 1
  press_ok 'バージョン' || return 1
  probe post "$hwnd" 0x204 2 0x00140032 >>"$LOG" || { fail "could not right-click"; return 1; }
  expect_menu_open 5 || return 1
  menu_key j
  wait_msgbox '現在状況' "$TIMEOUT" "$LAST_PID" || return 1
  [[ $MSG_TEXT =~ ^起動\ \ 1回目 ]] || { fail "the status box says \"$MSG_TEXT\""; return 1; }
  press_ok '現在状況' || return 1
}

# The help page shipped beside the program: Shift-JIS that says so, and the program's own page.
case_help_page() {
  local page=$BUILD/help.html text
  [ -s "$page" ] || { fail "no help.html in $BUILD"; return 1; }
  text=$(iconv -f CP932 -t UTF-8 "$page") || { fail "help.html is not Shift-JIS"; return 1; }
  grep -qi '<meta charset="Shift_JIS">' <<<"$text" || { fail "help.html declares no Shift_JIS charset"; return 1; }
  grep -q 'vellumar.exe" -s' <<<"$text" || { fail "help.html does not tell how to start automatically"; return 1; }
  if LC_ALL=C grep -q $'\xef\xbb\xbf' "$page"; then fail "help.html holds UTF-8 bytes"; return 1; fi
  SHOT_TAKEN=1  # nothing on screen to keep
}

# ---- the daily report -----------------------------------------------------------------------------

# wait_file NAME SECONDS: the file appears in the program folder.
wait_file() {
  local deadline=$((SECONDS + $2))
  until [ -f "$DIR/$1" ]; do
    [ $SECONDS -ge "$deadline" ] && { fail "no $1 after $2 s"; return 1; }
    sleep 0.2
  done
}

# report_ini YEAR MONTH: statistics of three days whose last day ended an hour ago and whose
# statistics day is over, in the log of that month; the next start writes the report.
report_ini() {
  local now boundary
  now=$(now_stamp)
  boundary=$((now - 60))
  write_ini '[SETTING]' 'Ver=30600' '[AVERAGE]' "Start=$((now - 3 * 86400))" "Yar=$1" "Mnt=$2" \
    "NxtDayFt=$boundary" "SttFt=$((boundary - 7200))" "EndFt=$((boundary - 3600))" 'TdyUse=1800' 'TdyFrq=1' \
    'Day=3' 'Use=12000' 'Frq=4' 'Fst=90000' 'Lst=210000'
}

report_text() { iconv -f CP932 -t UTF-8 "$DIR/$1" | tr -d '\r'; }

# The first start of a new statistics day writes average.txt: Shift-JIS, every section, ending in CR.
case_daily_report() {
  report_ini "$(date +%Y)" "$(date +%-m)"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_file average.txt 20 || return 1
  sleep 1  # written in one call; let the start finish
  local text
  text=$(report_text average.txt) || { fail "average.txt is not Shift-JIS"; return 1; }
  note "average.txt:"; note "$text"
  [ "$(printf '%s\n' "$text" | head -1)" = '■計測期間' ] || { fail "average.txt does not begin with ■計測期間"; return 1; }
  # Day 3 and Use 12,000 with the closed day's 5,400: the widths of the use line count Shift-JIS bytes.
  printf '%s\n' "$text" | grep -qE '^日数  │         3 +[0-9]+\.[0-9]│     3 +[0-9]+\.[0-9]$' ||
    { fail "no days line of 3 used days"; return 1; }
  local line
  line=$(printf '%s\n' "$text" | grep '^時間  │')
  [ "$(printf '%s' "$line" | iconv -f UTF-8 -t CP932 | wc -c)" -eq 38 ] || { fail "the use line \"$line\" is not 38 bytes"; return 1; }
  [[ $line =~ ^時間\ \ │\ {6}4:50 ]] || { fail "the use line \"$line\" does not show 4:50"; return 1; }
  printf '%s\n' "$text" | grep -qx '  日数    │データ集計中' || { fail "no per-month row waiting for a closed month"; return 1; }
  printf '%s\n' "$text" | grep -q '^23    │' || { fail "no hour table"; return 1; }
  [ "$(tail -c1 "$DIR/average.txt" | od -An -tx1 | tr -d ' ')" = 0d ] || { fail "average.txt does not end with CR"; return 1; }
  expect_ini AVERAGE Day 4
}

# The first start in a new month archives the report and the log under the old month's name.
case_month_archive() {
  local year month old
  year=$(date +%Y); month=$(date +%-m)
  if [ "$month" -eq 1 ]; then old="$((year - 1)) 12"; else old="$year $((month - 1))"; fi
  # shellcheck disable=SC2086
  report_ini $old
  local name
  name=$(printf '%02d%02d' $((${old% *} - 2000)) "${old#* }")
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_file "avr_$name.txt" 20 || return 1
  wait_ini AVERAGE DayM 10 || return 1
  [ -f "$DIR/log_$name.txt" ] || { fail "no log_$name.txt"; return 1; }
  [ -f "$DIR/average.txt" ] && { fail "average.txt is still there"; return 1; }
  local text
  text=$(report_text "avr_$name.txt") || { fail "avr_$name.txt is not Shift-JIS"; return 1; }
  printf '%s\n' "$text" | grep -q '^今月  │.* 23:59:59 (' || { fail "the archived report does not run to the month's end"; return 1; }
  expect_ini AVERAGE Mnt "$month" || return 1
  expect_ini AVERAGE Yar "$year"
}

# ---- the log viewer ------------------------------------------------------------------------------

VIEWER_TITLE='ログ / 平均・割合・最大・最小'

# sjis_file NAME TEXT: a file of the program folder, Shift-JIS with CR LF (TEXT in UTF-8, LF).
sjis_file() { printf '%s' "$2" | sed 's/$/\r/' | head -c -1 | iconv -f UTF-8 -t CP932 >"$DIR/$1"; }

# open_viewer: the menu command 1008 of the status window; the viewer's record in $VIEWER.
open_viewer() {
  local main
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  main=$(field 2 "$WINDOW")
  probe post "$main" 0x111 1008 0 >>"$LOG" || { fail "could not post command 1008"; return 1; }
  wait_window "$VIEWER_TITLE" "$TIMEOUT" "$LAST_PID" || return 1
  VIEWER=$(field 2 "$WINDOW")
  sleep 1
}

# pane_text ID: the text of a viewer pane, line breaks made uniform.
pane_text() { normalise "$(field 4 "$(probe text "$VIEWER" "$1")")"; }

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
  local area rect log report out
  area=$(field 2 "$(probe workarea)")
  rect=$(field 6 "$WINDOW")
  note "viewer at $rect, work area $area"
  local wl wt wr wb al at ar ab
  IFS=, read -r wl wt wr wb <<<"$rect"; IFS=, read -r al at ar ab <<<"$area"
  # Maximized: it covers the work area (its frame may lie just beyond it).
  (( wl <= al && wt <= at && wr >= ar && wb >= ab )) || { fail "the viewer is not maximized: $rect over $area"; return 1; }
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
  sleep 0.5
  local left right
  left=$(field 4 "$(probe rect "$VIEWER" 1004)"); right=$(field 4 "$(probe rect "$VIEWER" 1003)")
  note "log pane $left, report pane $right"
  [[ $left == 5,35,300,* ]] || { fail "the log pane is at $left, not up to x 300"; return 1; }
  [[ $right == 305,35,* ]] || { fail "the report pane is at $right, not from x 305"; return 1; }
  take_shot split
  # The chart of April (one day of 3:30) and of the buckets, in the text colour, pure red here.
  out=$(probe click "$VIEWER" 1009) || { fail "could not check グラフ"; return 1; }
  note "$out"
  sleep 1
  take_shot chart
  local red
  red=$(convert "$E2E/shots/$CASE-chart.png" -crop "+305+35" +repage -fill black +opaque '#FF0000' -fill white \
    -opaque '#FF0000' -format '%[fx:round(mean*w*h)]' info: 2>>"$LOG")
  note "red pixels in the chart: $red"
  (( ${red:-0} > 2000 )) || { fail "the chart shows no bars ($red red pixels)"; return 1; }
  probe post "$VIEWER" 0x10 0 0 >>"$LOG" || { fail "could not close the viewer"; return 1; }
  probe gone "$VIEWER" 10 || { fail "the viewer did not close"; return 1; }
  wait_ini AVERAGE Splt 5 || return 1
  expect_ini AVERAGE Splt 300 || return 1
  expect_ini AVERAGE Rendo 0 || return 1
  expect_ini AVERAGE Graph 1 || return 1
  alive "$LAST_PID" || { fail "the program ended with the viewer"; return 1; }
}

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
  sleep 3  # Wine takes a moment to paint a megabyte of text
  take_shot
}

# ---- runner --------------------------------------------------------------------------------------

# ---- the settings program ------------------------------------------------------------------------

SETTING_TITLE='Vellumar の設定'
LINE_TITLE='スケジュールの行'

# start_setting: this case's setting.exe, started from a folder that is not the program folder.
start_setting() {
  cp "$SETTING_EXE" "$DIR/setting.exe"
  (cd "$E2E/cwd" && exec wine "$DIR/setting.exe") >>"$LOG" 2>&1 &
  SETTING_PID=$!
  disown "$SETTING_PID" 2>/dev/null
  PIDS+=("$SETTING_PID")
  note "started setting.exe (pid $SETTING_PID)"
}

# The shortcut that "Windows と一緒に起動する" makes, wherever Wine keeps the user's Startup folder.
startup_shortcut() { find "$WINEPREFIX/drive_c/users" -iname 'Vellumar.lnk' -ipath '*startup*' 2>/dev/null | head -1; }

# shot_window NAME RECORD: the window of that probe record as <case>-NAME.png, at its size.
shot_window() {
  local rect l t r b
  rect=$(field 6 "$2")
  IFS=, read -r l t r b <<<"$rect"
  sleep 1  # the page paints itself after it comes to the front
  timeout 15 import -display "$DISPLAY" -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage \
    "$E2E/shots/$CASE-$1.png" >>"$LOG" 2>&1 || note "screenshot $1 failed"
  SHOT_TAKEN=1
}

# show_tab INDEX: the settings window brings that page to the front, as a click on its tab does.
show_tab() { probe tab "$SETTING_TITLE" 14 "$1" >>"$LOG" || { fail "could not choose tab $1"; return 1; }; }

# section_of SECTION: that section of the case's vellumar.ini, header and bytes as they stand.
section_of() {
  awk -v sec="[$1]" 'BEGIN { RS = "\n" } /^\[/ { s = $0; sub(/\r$/, "", s); on = (s == sec) } on' "$DIR/vellumar.ini"
}

# cancel_and_expect_file MD5: the settings window is closed with キャンセル, and vellumar.ini still
# has that checksum.
cancel_and_expect_file() {
  wait_window "$SETTING_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  probe press "$SETTING_TITLE" 2 5 >>"$LOG"
  expect_exit "$SETTING_PID" 20 || return 1
  [ "$(md5sum <"$DIR/vellumar.ini")" = "$1" ] || { fail "the file was changed"; return 1; }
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
  wait_window "$SETTING_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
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
  wait_window "$SETTING_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  show_tab 2 || return 1
  probe click "$SETTING_TITLE" 1309 >>"$LOG"
  press_ok "$SETTING_TITLE" || return 1
  expect_exit "$SETTING_PID" 20 || return 1
  [ -z "$(startup_shortcut)" ] || { rm -f "$shortcut"; fail "the shortcut is still there"; return 1; }
}

# a password set in setting.exe is stored hashed, and vellumar.exe's release dialog takes it.
case_setting_password_release() {
  write_ini '[SETTING]' 'Ver=30600' '[ACTION]' "0${TAB}1${TAB}${TAB}10${TAB}"
  start_setting
  wait_window "$SETTING_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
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
  wait_window "$SETTING_TITLE" "$TIMEOUT" "$LAST_PID" || return 1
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
  wait_window "$SETTING_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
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
  local held="$E2E/logs/setting_held.hold" before i
  before=$(md5sum <"$DIR/vellumar.ini")
  rm -f "$held"
  (probe hold "Z:$DIR/vellumar.ini" 20 >"$held") &
  PIDS+=("$!")
  for i in $(seq 1 100); do grep -q '^held' "$held" 2>/dev/null && break; sleep 0.1; done
  grep -q '^held' "$held" || { fail "the probe could not hold vellumar.ini"; return 1; }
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
  local program=$LAST_PID first_end end width i
  wait_ini AVERAGE BuLog 10 || return 1
  first_end=$(expect_ini_number AVERAGE EndFt) || return 1
  start_setting
  wait_window "$SETTING_TITLE" "$TIMEOUT" "$SETTING_PID" || return 1
  # Past the program's first minute: at least one checkpoint lands among the saves.
  for i in $(seq 1 26); do
    width=$((100 + i))
    probe settext "$SETTING_TITLE" 1103 "$width" >>"$LOG" || { fail "no width field"; return 1; }
    probe post "$SETTING_TITLE" 0x0111 12 0 >>"$LOG"   # 適用
    sleep 3
    [ "$(ini_get SETTING wW)" = "$width" ] || { fail "save $i: wW is "$(ini_get SETTING wW)", not $width"; return 1; }
  done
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

run_case() {
  local name=$1 t0=$SECONDS rc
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
    say "FAIL $name: ${FAIL_REASON:-returned $rc} (log: $LOG)"
  fi
  return $rc
}

# ---- keys and captures: helpers of the key press and screen capture cases --------------------------

# start_key_window FILE SECONDS: the probe's own window, focused, writes each key it receives to FILE
# for SECONDS; returns once the window is up.
start_key_window() {
  local out=$E2E/logs/$CASE-keys.out deadline=$((SECONDS + TIMEOUT))
  : >"$out"
  wine "$PROBE" keys "$(winepath_of "$1")" "$2" >"$out" 2>>"$LOG" &
  KEY_PID=$!
  disown "$KEY_PID" 2>/dev/null
  PIDS+=("$KEY_PID")
  until grep -q '^keys	' "$out"; do
    alive "$KEY_PID" || { fail "the key window did not come up"; return 1; }
    [ $SECONDS -ge "$deadline" ] && { fail "no key window within $TIMEOUT s"; return 1; }
    sleep 0.1
  done
  note "key window: $(cat "$out")"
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

main() {
  local t0=$SECONDS failed=0 acp c jobs
  start_display || return 1
  prepare_prefix || return 1
  acp=$(probe acp) || { say "e2e: the probe does not run under Wine"; return 1; }
  if [ "$(field 2 "$acp")" != 932 ]; then
    say "e2e: Wine's ANSI code page is $(field 2 "$acp"), not 932"
    return 1
  fi
  say "e2e: Wine ready on $DISPLAY after $((SECONDS - t0)) s"
  if [ -n "${E2E_QUEUE:-}" ]; then
    while next_case; do
      run_case "$NEXT_CASE" || failed=$((failed + 1))
    done
    [ $failed -eq 0 ]
    return
  fi
  jobs=${E2E_JOBS:-$(($(nproc 2>/dev/null || echo 2) / 2))}
  [ "$jobs" -lt 2 ] && [ -z "${E2E_JOBS:-}" ] && jobs=2
  [ "$jobs" -gt 8 ] && [ -z "${E2E_JOBS:-}" ] && jobs=8
  [ "$jobs" -gt ${#CASES[@]} ] && jobs=${#CASES[@]}
  if [ "$jobs" -gt 1 ]; then
    say "e2e: ${#CASES[@]} cases on $jobs workers"
    run_workers "$jobs"
    failed=$(grep -c '^FAIL ' "$RUN_LOG")
    # A worker that could not start leaves its share to the others; what none ran is a failure.
    if [ -s "$E2E/queue" ]; then
      say "FAIL not run: $(tr '\n' ' ' <"$E2E/queue")"
      failed=$((failed + $(grep -c . "$E2E/queue")))
    fi
  else
    for c in "${CASES[@]}"; do
      run_case "$c" || failed=$((failed + 1))
    done
  fi
  say "e2e: ${#CASES[@]} cases, $failed failed, $((SECONDS - t0)) s"
  [ $failed -eq 0 ]
}

main
