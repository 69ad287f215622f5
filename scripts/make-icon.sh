#!/usr/bin/env bash
# Draws the program icon res/vellumar.ico (a clock face, 16, 32 and 48 pixels) with ImageMagick.
#
# usage: scripts/make-icon.sh [OUT.ico]
# Every size is drawn from the same figure on a 32-unit grid, eight times larger than it is shown
# and then reduced, so the edges are smoothed alike at each size. The same ImageMagick gives the
# same bytes; the committed icon is this script's output (the tray shows its 16-pixel image).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-$ROOT/res/vellumar.ico}
BLUE='#2A6FB0'
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

frames=()
for size in 16 32 48; do
  big=$((size * 8))
  u=$(awk -v b="$big" 'BEGIN { printf "%.4f", b / 32 }')  # one grid unit in pixels of the large drawing
  at() { awk -v u="$u" -v v="$1" 'BEGIN { printf "%.2f", u * v }'; }
  c=$(at 16) ring=$(at 3.6) hand=$(at 3.4)
  convert -size "${big}x${big}" xc:none \
    -fill white -stroke "$BLUE" -strokewidth "$ring" -draw "circle $c,$c $c,$(at 2.8)" \
    -fill none -stroke "$BLUE" -strokewidth "$hand" -draw "stroke-linecap round stroke-linejoin round polyline $c,$(at 8.5) $c,$c $(at 20.8),$(at 20.8)" \
    -resize "${size}x${size}" -depth 8 "PNG32:$tmp/$size.png"
  frames+=("$tmp/$size.png")
done
convert "${frames[@]}" "$tmp/out.ico"
mv -f "$tmp/out.ico" "$OUT"
