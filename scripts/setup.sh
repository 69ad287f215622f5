#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, only what is missing.
# Safe to run again and again; does nothing when everything is present.
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

pkgs=(cmake make g++ clang libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev libssl-dev
      g++-mingw-w64-i686-posix wine wine32:i386 xvfb xauth
      fonts-ipafont-gothic fonts-wine imagemagick locales zip)
for p in "${pkgs[@]}"; do
  have_pkg "$p" || need+=("$p")
done
# The end-to-end tests run Wine under ja_JP.UTF-8 so that it uses code page 932.
have_ja_locale() { locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; }
need_locale=0
have_ja_locale || need_locale=1
[ ${#need[@]} -eq 0 ] && [ "$need_locale" -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  [ ${#need[@]} -gt 0 ] && echo "setup: missing packages: ${need[*]}" >&2
  [ "$need_locale" -eq 1 ] && echo "setup: missing locale: ja_JP.UTF-8" >&2
  echo "setup: run 'make test' or 'make run' as root once, or install them with apt-get" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ ${#need[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

if ! have_ja_locale; then
  if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null; then
    sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ja_JP\.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
  else
    localedef -i ja_JP -c -f UTF-8 -A /usr/share/locale/locale.alias ja_JP.UTF-8
  fi
fi
