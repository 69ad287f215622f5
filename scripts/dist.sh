#!/usr/bin/env bash
# Makes what a user gets: build/dist/vellumar/ and the same files in build/dist/vellumar-VERSION.zip.
#
# usage: scripts/dist.sh WIN32_BUILD_DIR [DIST_SOURCE_DIR] [OUT_DIR]
# The two programs as the win32 build stripped them, help.html with its pictures in help-images/,
# the settings file to begin with, and readme.txt (Shift-JIS, CR LF, from readme.src.txt). Stops
# with the reason, and leaves no OUT_DIR behind, when a program is missing or still carries debug
# sections, when a picture the help page shows is missing, or when the readme does not convert.
# The zip is made anew each time, its entries in a fixed order and dated at the last commit (or
# SOURCE_DATE_EPOCH), so the same files at the same commit give the same zip.
set -euo pipefail

VERSION=3.6.0
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:?usage: $0 WIN32_BUILD_DIR [DIST_SOURCE_DIR] [OUT_DIR]}
SRC=${2:-$ROOT/dist}
OUT=${3:-$ROOT/build/dist}
OBJDUMP=${MINGW_OBJDUMP:-i686-w64-mingw32-objdump}
folder=$OUT/vellumar
zipfile=$OUT/vellumar-$VERSION.zip

die() { echo "dist: $*" >&2; exit 1; }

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
done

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
echo "$folder"
echo "$zipfile"
