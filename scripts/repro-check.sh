#!/usr/bin/env bash
# Builds the checked-out commit from two clean clones in folders of different lengths and fails unless both ship the same bytes.
#
# usage: scripts/repro-check.sh [WIN32_BUILD_DIR DIST_OUT_DIR]
# Each clone is configured with the win32 preset, builds vellumar.exe, setting.exe and the help
# page, and makes its download with scripts/dist.sh; the two programs and the zip must be the same
# bytes in both. The two builds run at once, sharing JOBS (all cores unless set), so a tool that
# stamps the wall clock may stamp both alike: each build is given another SOURCE_DATE_EPOCH (a
# tool that honours it must not leave it in the programs), and the working tree's own build and
# download, made at another time, must be the same bytes too when given and when the working tree
# is the commit (no file changed or added). Prints the time it took.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OWN_BUILD=${1:-}
OWN_OUT=${2:-}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
each=$(((JOBS + 1) / 2))
commit=$(git -C "$ROOT" rev-parse HEAD)
started=$SECONDS

die() { echo "repro: $*" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vellumar-repro.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
short=$tmp/a
long=$tmp/a-second-checkout-in-a-longer-folder

# build_clone DIR EPOCH: clone, build (at SOURCE_DATE_EPOCH=EPOCH) and make the download at DIR;
# what the tools say goes to DIR.log.
build_clone() {
  {
    git clone -q "$ROOT" "$1" && git -C "$1" checkout -q --detach "$commit" && cd "$1" &&
      SOURCE_DATE_EPOCH=$2 cmake --preset win32 &&
      SOURCE_DATE_EPOCH=$2 cmake --build --preset win32 -j"$each" --target vellumar setting help_page &&
      VELLUMAR_DIST_REPRO=0 scripts/dist.sh "$1/build/win32" "$1/dist" "$1/build/dist"
  } >"$1.log" 2>&1
}

build_clone "$short" 1000000000 & short_pid=$!
build_clone "$long" 1500000000 & long_pid=$!
failed=
wait "$short_pid" || failed="$failed $short"
wait "$long_pid" || failed="$failed $long"
for dir in $failed; do
  tail -n 30 "$dir.log" >&2
  die "the clean build of $commit in $dir failed (its last lines above)"
done

shipped=(vellumar/vellumar.exe vellumar/setting.exe)
zip=$(cd "$short/build/dist" && ls vellumar-*.zip)
differ=
for f in "${shipped[@]}" "$zip"; do
  cmp -s "$short/build/dist/$f" "$long/build/dist/$f" || differ="$differ $f"
done
[ -z "$differ" ] || die "two clean builds of $commit differ in:$differ"

if [ -n "$OWN_BUILD" ] && [ -z "$(git -C "$ROOT" status --porcelain)" ]; then
  differ=
  for f in vellumar.exe setting.exe; do
    cmp -s "$short/build/dist/vellumar/$f" "$OWN_BUILD/$f" || differ="$differ $f"
  done
  cmp -s "$short/build/dist/$zip" "$OWN_OUT/$zip" || differ="$differ $zip"
  [ -z "$differ" ] || die "$OWN_BUILD (at $commit, nothing changed) differs from a clean build in:$differ"
fi
echo "repro: two clean builds of ${commit:0:12} give the same bytes ($((SECONDS - started)) s)"
