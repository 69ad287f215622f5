#!/usr/bin/env bash
# Makes the help page's pictures dist/help-images/setting-*.png from the Wine run of the settings pages.
#
# usage: scripts/help-images.sh WIN32_BUILD_DIR
# Runs the end-to-end case setting_pages (which leaves a picture of each page and of the schedule
# line editor) in the build's Wine prefix, with Wine's Marlett font in the prefix's Fonts folder so
# that the title bar's buttons show their symbols instead of the letters "0 1 r", and copies the
# pictures over those in dist/help-images/. Look at each of them before committing them.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:?usage: $0 WIN32_BUILD_DIR}" && pwd)
MARLETT=/usr/share/wine/fonts/marlett.ttf   # Debian's fonts-wine (scripts/setup.sh installs it)
PAGES=(display log start schedule edit restriction preview)
prefix=$BUILD/e2e/prefix
shots=$BUILD/e2e/shots

die() { echo "help-images: $*" >&2; exit 1; }
[ -f "$MARLETT" ] || die "no $MARLETT (apt-get install fonts-wine)"

# A prefix of the suite's own making first (booted by its quickest case), then the font in it.
if [ ! -f "$prefix/system.reg" ]; then
  E2E_JOBS=1 "$ROOT/tests/e2e/run.sh" "$BUILD" no_settings >/dev/null || die "the Wine prefix did not boot"
fi
mkdir -p "$prefix/drive_c/windows/Fonts"
cp "$MARLETT" "$prefix/drive_c/windows/Fonts/marlett.ttf"

for p in "${PAGES[@]}"; do rm -f "$shots/setting_pages-$p.png"; done
E2E_KEEP_PREFIX=1 E2E_JOBS=1 "$ROOT/tests/e2e/run.sh" "$BUILD" setting_pages || die "the case setting_pages failed"
for p in "${PAGES[@]}"; do
  [ -s "$shots/setting_pages-$p.png" ] || die "the run left no picture of $p"
done
for p in "${PAGES[@]}"; do
  cp "$shots/setting_pages-$p.png" "$ROOT/dist/help-images/setting-$p.png"
  echo "$ROOT/dist/help-images/setting-$p.png"
done
