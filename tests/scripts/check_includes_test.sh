#!/usr/bin/env bash
# The include check passes on the tree and fails on each kind of wrong include.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
CHECK=$ROOT/scripts/check-includes.sh
"$CHECK" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# Each row: the file, the include line it gets, and what the check must say.
while IFS='|' read -r file line expect; do
    rm -rf "$work/src"
    mkdir -p "$work/src"
    cp -r "$ROOT/src/." "$work/src/"
    printf '%s\n' "$line" >>"$work/src/$file"
    if out=$("$CHECK" "$work/src" 2>&1); then
        echo "FAIL: $file with '$line' passed the check"; failures=$((failures + 1))
    elif [[ $out != *"$expect"* ]]; then
        echo "FAIL: $file with '$line': expected '$expect' in: $out"; failures=$((failures + 1))
    fi
done <<'ROWS'
platform/platform.h|#include "settings/settings.h"|platform includes settings/settings.h
settings/settings.cpp|#include "log/logwriter.h"|settings includes log/logwriter.h
schedule/schedule.cpp|#include "restriction/restriction.h"|schedule includes restriction/restriction.h
shell/tick.cpp|#include "editor/form.h"|which is not below it
editor/form.cpp|#include "shell/shell.h"|which is not below it
log/archive.cpp|#include "platform/host/host_files.h"|reaches into the backend platform/host
shell/tick.cpp|#include "platform/win32/win.h"|reaches into the backend platform/win32
viewer/chart.cpp|#include <windows.h>|only platform/win32 shell/win32 editor/win32 may call Windows
ROWS
[[ $failures == 0 ]] && echo "check-includes: every wrong include was caught"
exit "$failures"
