#!/usr/bin/env bash
# Makes what a user gets: build/dist/vellumar/ and the same files in build/dist/vellumar-VERSION.zip.
#
# usage: scripts/dist.sh WIN32_BUILD_DIR [DIST_SOURCE_DIR] [OUT_DIR]
# The two programs as the win32 build stripped them, help.html with its pictures in help-images/,
# the settings file to begin with, and readme.txt (Shift-JIS, CR LF, from readme.src.txt). Stops
# with the reason, and leaves no OUT_DIR behind, when a program is missing or still carries debug
# sections, when a program passes its size budget or lacks its manifest, version resource or icon,
# when a picture the help page shows is missing, or when the readme does not convert. Prints each
# program's size against its budget as a table.
# The zip is made anew each time, its entries in a fixed order and dated at the last commit (or
# SOURCE_DATE_EPOCH), so the same files at the same commit give the same zip. Then builds the commit
# twice from clean clones (scripts/repro-check.sh) and stops unless every build gives the same bytes;
# VELLUMAR_DIST_REPRO=0 leaves that out.
set -euo pipefail

VERSION=3.6.0
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:?usage: $0 WIN32_BUILD_DIR [DIST_SOURCE_DIR] [OUT_DIR]}
SRC=${2:-$ROOT/dist}
OUT=${3:-$ROOT/build/dist}
OBJDUMP=${MINGW_OBJDUMP:-i686-w64-mingw32-objdump}
WINDRES=${MINGW_WINDRES:-i686-w64-mingw32-windres}
# Bytes each shipped program may take at most (300 and 350 KB of 1,024 bytes, as Explorer counts).
declare -A BUDGET=([vellumar.exe]=$((300 * 1024)) [setting.exe]=$((350 * 1024)))
folder=$OUT/vellumar
zipfile=$OUT/vellumar-$VERSION.zip

die() { echo "dist: $*" >&2; exit 1; }

# check_resources EXE: the manifest (Common Controls 6, per-monitor DPI, asInvoker), the version
# resource of this version with its Japanese text block, and icon 101 with its 16, 32 and 48 pixel
# images, read back from the program's resource directory.
check_resources() {
  local rc v=${VERSION//./, }
  rc=$("$WINDRES" -J coff -O rc -i "$1" 2>&1) || die "$1: its resources cannot be read ($rc)"
  local manifest
  manifest=$(awk '/^1 24 /,/^END/' <<<"$rc")
  [ -n "$manifest" ] || die "$1 carries no manifest"
  for want in 'Microsoft.Windows.Common-Controls""[^>]*version=""6.0.0.0' 'PerMonitorV2' \
              '<dpiAware[^>]*>true/pm<' 'level=""asInvoker""'; do
    grep -q -- "$want" <<<"$manifest" || die "$1: the manifest lacks $want"
  done
  local version
  version=$(awk '/^1 VERSIONINFO/,/^END/' <<<"$rc")
  grep -q "FILEVERSION $v, 0" <<<"$version" && grep -q 'BLOCK "041103a4"' <<<"$version" &&
    grep -q "VALUE \"ProductVersion\", \"$VERSION\"" <<<"$version" &&
    grep -q 'VALUE "FileDescription", L"' <<<"$version" ||
    die "$1 carries no version resource of $VERSION with a Japanese description"
  local icon
  icon=$(awk '/^101 14 /,/^END/' <<<"$rc")
  for px in '\\020\\020' '\\040\\040' '\\060\\060'; do
    grep -q "^ *\"$px" <<<"$icon" || die "$1: icon 101 lacks its 16, 32 or 48 pixel image"
  done
}

# size_table: each program's bytes against its budget; stops when one passes it.
size_table() {
  local f bytes over=
  printf '%-14s %10s %10s\n' program bytes budget
  for f in vellumar.exe setting.exe; do
    bytes=$(stat -c %s "$BUILD/$f")
    printf '%-14s %10s %10s\n' "$f" "$bytes" "${BUDGET[$f]}"
    [ "$bytes" -le "${BUDGET[$f]}" ] || over="$over $f"
  done
  [ -z "$over" ] || die "over the size budget:$over"
}

rm -rf "$OUT"
trap '[ $? -eq 0 ] || rm -rf "$OUT"' EXIT

for f in vellumar.exe setting.exe help.html; do
  [ -s "$BUILD/$f" ] || die "$BUILD/$f is missing (the win32 build did not make it)"
done
for f in vellumar.exe setting.exe; do
  sections=$("$OBJDUMP" -h "$BUILD/$f" 2>&1) && grep -q 'file format pei-i386' <<<"$sections" ||
    die "$BUILD/$f is not a 32-bit Windows program"
  if awk '$2 ~ /^\.debug/ { found = 1 } END { exit !found }' <<<"$sections"; then
    die "$BUILD/$f still carries debug sections; ship the stripped file"
  fi
  check_resources "$BUILD/$f"
done
size_table

images=$(grep -oE 'help-images/[A-Za-z0-9._-]+\.png' "$SRC/help.src.html" | LC_ALL=C sort -u || true)
missing=
for img in $images; do [ -f "$SRC/$img" ] || missing="$missing $img"; done
[ -z "$missing" ] || die "pictures the help page shows are not in $SRC/help-images/:$missing"

mkdir -p "$folder"
cp "$BUILD/vellumar.exe" "$BUILD/setting.exe" "$BUILD/help.html" "$SRC/vellumar.ini" "$folder/"
{ iconv -f UTF-8 -t CP932 "$SRC/readme.src.txt" | LC_ALL=C awk '{ sub(/\r$/, ""); printf "%s\r\n", $0 }' >"$folder/readme.txt"; } ||
  die "$SRC/readme.src.txt does not convert to Shift-JIS"
pngs=$(cd "$SRC" && ls help-images/*.png 2>/dev/null | LC_ALL=C sort || true)
if [ -n "$pngs" ]; then
  mkdir "$folder/help-images"
  for p in $pngs; do cp "$SRC/$p" "$folder/$p"; done
  chmod 755 "$folder/help-images"
  chmod 644 "$folder"/help-images/*.png
fi
chmod 755 "$folder"/*.exe
chmod 644 "$folder/help.html" "$folder/vellumar.ini" "$folder/readme.txt"

stamp=${SOURCE_DATE_EPOCH:-$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null || date +%s)}
find "$folder" -exec touch -h -d "@$stamp" {} +
rm -f "$zipfile"  # zip adds to an archive that is there
# shellcheck disable=SC2086  # the picture names are words
(cd "$folder" && TZ=UTC0 zip -X -q "$zipfile" vellumar.exe setting.exe help.html vellumar.ini readme.txt \
  ${pngs:+help-images} $pngs)
# The same commit built in another folder gives these same bytes; the check's own clones skip it.
if [ "${VELLUMAR_DIST_REPRO:-1}" != 0 ]; then
  "$ROOT/scripts/repro-check.sh" "$BUILD" "$OUT" || die "the programs or the zip are not reproducible"
fi
echo "$folder"
echo "$zipfile"
