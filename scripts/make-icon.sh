#!/usr/bin/env bash
# Draws the program icon res/vellumar.ico (a clock face, 16, 32 and 48 pixels) with ImageMagick.
#
# usage: scripts/make-icon.sh [OUT.ico]
# Every size is drawn from the same figure on a 32-unit grid, eight times larger than it is shown
# and then reduced, so the edges are smoothed alike at each size. The 16-pixel image (the tray's)
# is a bitmap, the larger ones PNG. The same ImageMagick gives the same bytes; the committed icon
# is this script's output.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/res/vellumar.ico}
BLUE='#2A6FB0'
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# bytes_of N...: each N as one byte. le16 N / le32 N: N as 2 or 4 little-endian bytes.
# shellcheck disable=SC2059  # the format is the bytes themselves
bytes_of() { local f; f=$(printf '\\x%02x' "$@"); printf "$f"; }
le16() { bytes_of $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

sizes=(16 32 48)
for size in "${sizes[@]}"; do
  big=$((size * 8))
  u=$(awk -v b="$big" 'BEGIN { printf "%.4f", b / 32 }')  # one grid unit in pixels of the large drawing
  at() { awk -v u="$u" -v v="$1" 'BEGIN { printf "%.2f", u * v }'; }
  c=$(at 16) ring=$(at 3.6) hand=$(at 3.4)
  convert -size "${big}x${big}" xc:none \
    -fill white -stroke "$BLUE" -strokewidth "$ring" -draw "circle $c,$c $c,$(at 2.8)" \
    -fill none -stroke "$BLUE" -strokewidth "$hand" -draw "stroke-linecap round stroke-linejoin round polyline $c,$(at 8.5) $c,$c $(at 20.8),$(at 20.8)" \
    -resize "${size}x${size}" -depth 8 -strip -define png:exclude-chunks=date,time "PNG32:$tmp/$size.png"
  if [ "$size" = 16 ]; then
    # The tray's size as a bitmap, as every Windows reads it; ImageMagick's icon of one image
    # holds it after its 6-byte header and one 16-byte entry.
    convert "$tmp/$size.png" "ICO:$tmp/16.ico"
    tail -c +23 "$tmp/16.ico" >"$tmp/$size.img"
  else
    # Windows Vista and later read PNG images in an icon; at 32 and 48 pixels they take a
    # fifth of the bitmap's bytes.
    cp "$tmp/$size.png" "$tmp/$size.img"
  fi
done

# The icon file: its header, one entry per image, then the images in that order.
{
  printf '\x00\x00\x01\x00'; le16 ${#sizes[@]}
  offset=$((6 + 16 * ${#sizes[@]}))
  for size in "${sizes[@]}"; do
    bytes=$(stat -c %s "$tmp/$size.img")
    bytes_of "$size" "$size" 0 0; le16 1; le16 32; le32 "$bytes"; le32 "$offset"
    offset=$((offset + bytes))
  done
  for size in "${sizes[@]}"; do cat "$tmp/$size.img"; done
} >"$tmp/out.ico"
mv -f "$tmp/out.ico" "$OUT"
