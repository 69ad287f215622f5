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
#                       of the booted prefix (default: two thirds of the processors, 2 to 10; 1 runs
#                       in order)
# Output: PASS/FAIL per case; <build>/e2e/shots/<case>.png; <build>/e2e/logs/<case>.log.
set -uo pipefail

# ---- arguments and paths ---------------------------------------------------------------------------

if [ $# -lt 1 ]; then
  echo "usage: $0 WIN32_BUILD_DIR [CASE...]" >&2
  exit 2
fi
BUILD=$(cd "$1" 2>/dev/null && pwd) || { echo "e2e: no build folder $1" >&2; exit 2; }
shift

# Cases that wait real minutes go first in a parallel run, so no worker starts one at the end
# (slowest first; the run's summary shows the times).
SLOW_CASES=(editor_repeat restriction_poweroff idle_away limit_lock restriction_release release_more limit_logoff
            limit_warning setting_while_running window_setting_dpi editor_input setting_pages)

# Every case lives in a file under cases/, one file per group: it defines its case_NAME functions
# and adds NAME to ALL_CASES. Each case runs in a fresh program folder $DIR holding vellumar.exe and
# returns non-zero at the first failed check (fail gives the reason); the runner kills what it started.
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ALL_CASES=()
# shellcheck source=tests/e2e/lib.sh
source "$HERE/lib.sh"
for f in "$HERE"/cases/*.sh; do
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
# note TEXT: a line of the case's log, after the seconds since the case began (where its time goes).
note() {
  if [ -n "${LOG:-}" ]; then printf '%3d s  %s\n' $((SECONDS - CASE_T0)) "$*" >>"$LOG"; else printf '%s\n' "$*" >>"$RUN_LOG"; fi
}

XVFB_PID=
PIDS=()           # every program started by the current case
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---- the run ---------------------------------------------------------------------------------------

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
  # Most of a case is waiting for the program, so workers can outnumber half the processors.
  jobs=${E2E_JOBS:-$(($(nproc 2>/dev/null || echo 2) * 2 / 3))}
  [ "$jobs" -lt 2 ] && [ -z "${E2E_JOBS:-}" ] && jobs=2
  [ "$jobs" -gt 10 ] && [ -z "${E2E_JOBS:-}" ] && jobs=10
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
  say "e2e: slowest cases (s):"
  sed -nE 's/^(PASS|FAIL) ([^ :]+).*\(([0-9]+) s\)$/\3 \2/p' "$RUN_LOG" | sort -rn | head -10 |
    while read -r sec name; do say "$(printf '  %4d  %s' "$sec" "$name")"; done
  say "e2e: ${#CASES[@]} cases, $failed failed, wall time $((SECONDS - t0)) s"
  [ $failed -eq 0 ]
}

main
