#!/usr/bin/env bash
# make run: starts vellumar.exe under Wine in run/ (setting.exe and the help page beside it), with a default vellumar.ini on the first run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/win32}
[ $# -gt 0 ] && shift
rundir=$root/run
mkdir -p "$rundir"

cp "$build/vellumar.exe" "$rundir/"
cp "$build/help.html" "$rundir/"
cp "$build/setting.exe" "$rundir/"  # menu command 設定 opens it beside the program
mkdir -p "$rundir/help-images" && cp "$root/dist/help-images/"*.png "$rundir/help-images/"
if [ ! -f "$rundir/vellumar.ini" ]; then
  cp "$root/dist/vellumar.ini" "$rundir/vellumar.ini"
  echo "run: a default vellumar.ini was placed in $rundir"
fi

export WINEPREFIX=${WINEPREFIX:-$root/build/wine-run}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
else
  echo "run: no ja_JP.UTF-8 locale; Japanese text may not show (run 'make run' as root once to set it up)" >&2
fi

pids=()
cleanup() {
  trap - INT TERM EXIT
  # A clean stop, as when Windows shuts down: the period's line is completed.
  if [ -x "$build/probe.exe" ] || [ -f "$build/probe.exe" ]; then
    timeout 15 wine "$build/probe.exe" send NORMAL0 0x0016 1 0 >/dev/null 2>&1 || true
    for _ in $(seq 50); do pgrep -f 'vellumar.exe' >/dev/null || break; sleep 0.1; done
  fi
  wineserver -k 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  echo
  echo "run: stopped"
}
trap cleanup INT TERM EXIT

if [ -z "${DISPLAY:-}" ]; then
  n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  # Own sessions for the screen and the program: Ctrl-C in the terminal reaches only this
  # script, which then ends the program cleanly before it stops the screen.
  setsid Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=":$n"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  shot=$rundir/screen.png
  ( while sleep 5; do import -window root "$shot.tmp.png" 2>/dev/null && mv -f "$shot.tmp.png" "$shot"; done ) &
  pids+=($!)
  echo "run: no DISPLAY, so Vellumar runs on a virtual screen ($DISPLAY)."
  echo "run: look at it in $shot (refreshed every 5 seconds), or start with DISPLAY set to use your own screen."
fi

[ -d "$WINEPREFIX" ] || { echo "run: preparing the Wine prefix (once, may take a minute)"; wineboot -i >/dev/null 2>&1 || true; }
# The fonts a Japanese Windows has, mapped to the IPA fonts here (once per prefix), so that
# both programs show their text as they would there.
if [ ! -f "$WINEPREFIX/vellumar-fonts.reg" ]; then
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"ＭＳ ゴシック"="IPAGothic"' '"ＭＳ Ｐゴシック"="IPAPGothic"' '"MS Gothic"="IPAGothic"' \
    '"MS PGothic"="IPAPGothic"' '"MS UI Gothic"="IPAPGothic"' '' |
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$WINEPREFIX/vellumar-fonts.reg.tmp" &&
    wine regedit /S "$(winepath -w "$WINEPREFIX/vellumar-fonts.reg.tmp" 2>/dev/null)" >/dev/null 2>&1 &&
    mv -f "$WINEPREFIX/vellumar-fonts.reg.tmp" "$WINEPREFIX/vellumar-fonts.reg" ||
    echo "run: the font mapping could not be set; Japanese text may look different" >&2
fi

echo "run: Vellumar is running from $rundir; its log is $rundir/log.txt. Press Ctrl-C to stop."
cd "$rundir"
setsid wine vellumar.exe "$@" &
pids+=($!)
wait "${pids[-1]}" || true
