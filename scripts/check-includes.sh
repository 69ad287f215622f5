#!/usr/bin/env bash
# The floors of src/ run one way: a file includes only its own room and the rooms below it.
# Exits non-zero, naming each include that runs upward or sideways, or a Windows header outside
# the rooms that may call Windows. Usage: check-includes.sh [SRC_DIR] (default: the tree's src/).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "${1:-$ROOT/src}"

# Lowest first. Rooms on one line stand side by side: neither includes the other.
FLOORS=(
    "platform"
    "platform/host platform/win32"
    "text"
    "core"
    "settings"
    "log"
    "stats"
    "report"
    "viewer"
    "schedule"
    "restriction"
    "actions"
    "shell editor"
    "shell/win32 editor/win32"
)
# The two backends are the platform's private rooms: only the front ends that run on
# that backend reach into it (the host backend is reached by the simulator and the tests,
# which are outside src/).
declare -A PRIVATE=(
    ["platform/host"]="platform/host"
    ["platform/win32"]="platform/win32 shell/win32 editor/win32"
)
# The only rooms that may include a Windows header.
WINDOWS_ROOMS="platform/win32 shell/win32 editor/win32"

declare -A FLOOR
for i in "${!FLOORS[@]}"; do
    for room in ${FLOORS[$i]}; do FLOOR[$room]=$i; done
done

# The room a folder lies in (the deepest room that holds it), left in ROOM.
room_of() {
    ROOM=$1
    while [[ -n $ROOM && -z ${FLOOR[$ROOM]+x} ]]; do
        [[ $ROOM == */* ]] && ROOM=${ROOM%/*} || ROOM=""
    done
}

faults=0
fault() { echo "check-includes: $1" >&2; faults=$((faults + 1)); }

while IFS= read -r file; do
    room_of "${file%/*}"; from=$ROOM
    if [[ -z $from ]]; then fault "$file: in no room (add its folder to FLOORS)"; continue; fi
    while IFS=: read -r line text; do
        if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            target=${BASH_REMATCH[1]}
            room_of "${target%/*}"; to=$ROOM
            [[ -z $to ]] && { fault "$file:$line: includes $target, which is in no room"; continue; }
            [[ $to == "$from" ]] && continue
            if [[ -n ${PRIVATE[$to]+x} && " ${PRIVATE[$to]} " != *" $from "* ]]; then
                fault "$file:$line: $from reaches into the backend $to ($target)"
            elif (( FLOOR[$to] >= FLOOR[$from] )); then
                fault "$file:$line: $from includes $target from ${to}, which is not below it"
            fi
        elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            header=${BASH_REMATCH[1],,}
            case $header in
                windows.h|commctrl.h|commdlg.h|shellapi.h|shlobj.h|mmsystem.h|bcrypt.h|winuser.h|wingdi.h|winbase.h|objbase.h|shobjidl.h)
                    [[ " $WINDOWS_ROOMS " == *" $from "* ]] || fault "$file:$line: $from includes <$header>; only $WINDOWS_ROOMS may call Windows" ;;
            esac
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

if (( faults > 0 )); then
    echo "check-includes: $faults include(s) against the floors" >&2
    exit 1
fi
echo "check-includes: every include in src/ runs downward"
