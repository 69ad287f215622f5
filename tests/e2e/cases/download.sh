# Wine cases of what the download holds: the manifest's themed controls, and the shipped settings file.
# shellcheck shell=bash

DOWNLOAD_THEME_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager'
DOWNLOAD_DIST=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../dist" && pwd)

# download_strip_manifest EXE COPY: COPY is EXE with its manifest hidden from the loader: the
# resource directory's entry of type 24 (RT_MANIFEST) gets the type 0x7FFF, which nothing reads.
# The type stays the directory's last, so the entries are still sorted as the loader expects.
download_strip_manifest() {
  cp "$1" "$2"
  local off count i at id
  off=$(i686-w64-mingw32-objdump -h "$2" | awk '$2 == ".rsrc" { print $6 }')
  [ -n "$off" ] || return 1
  off=$((16#$off))
  count=$(($(od -An -tu2 -j $((off + 12)) -N2 "$2") + $(od -An -tu2 -j $((off + 14)) -N2 "$2")))
  for ((i = 0; i < count; i++)); do
    at=$((off + 16 + 8 * i))
    id=$(od -An -tu4 -j "$at" -N4 "$2" | tr -d ' ')
    if [ "$id" = 24 ]; then
      printf '\xff\x7f' | dd of="$2" bs=1 seek="$at" conv=notrunc status=none
      return 0
    fi
  done
  return 1
}

# download_theme_on: Wine's light theme on, as a booted prefix has it already; prints the
# ThemeActive value it found, for download_theme_back.
download_theme_on() {
  local was
  was=$(wine reg query "$DOWNLOAD_THEME_KEY" /v ThemeActive 2>>"$LOG" | tr -d '\r' | awk '$1 == "ThemeActive" { print $3 }')
  printf '%s\n' "${was:-none}"
  [ "$was" = 1 ] && return 0
  { wine reg add "$DOWNLOAD_THEME_KEY" /v DllName /t REG_SZ /d 'C:\windows\resources\themes\light\light.msstyles' /f &&
      wine reg add "$DOWNLOAD_THEME_KEY" /v ThemeActive /t REG_SZ /d 1 /f; } >>"$LOG" 2>&1
}

# download_theme_back WAS: ThemeActive as download_theme_on found it, for the cases after this one.
download_theme_back() {
  case $1 in
    1) ;;
    none) wine reg delete "$DOWNLOAD_THEME_KEY" /v ThemeActive /f >>"$LOG" 2>&1 ;;
    *) wine reg add "$DOWNLOAD_THEME_KEY" /v ThemeActive /t REG_SZ /d "$1" /f >>"$LOG" 2>&1 ;;
  esac
}

# download_setting_shot NAME: setting.exe as SETTING_EXE names it, its window kept as
# <case>-NAME.png; the program is closed with キャンセル.
download_setting_shot() {
  start_setting
  wait_setting "$SETTING_PID" || return 1
  shot_window "$1" "$WINDOW"
  probe press "$SETTING_TITLE" 2 5 >>"$LOG"
  expect_exit "$SETTING_PID" 20
}

# With a theme on, setting.exe with its manifest draws its controls through Common Controls 6 and
# so in the theme; the same program with the manifest hidden draws them as before. The two windows
# are the same size and differ below the title bar, where the controls are.
case_download_themed() {
  write_ini '[SETTING]' 'Ver=30600'
  local plain=$E2E/logs/$CASE-plain.exe own=$SETTING_EXE rc=0
  download_strip_manifest "$own" "$plain" || { fail "no manifest in the resource directory of $own"; return 1; }
  cmp -s "$own" "$plain" && { fail "the copy is the program itself"; return 1; }
  local was
  was=$(download_theme_on) || { download_theme_back "$was"; fail "could not turn the theme on"; return 1; }
  note "ThemeActive was $was"
  download_setting_shot manifest || rc=1
  if [ $rc = 0 ]; then
    SETTING_EXE=$plain
    download_setting_shot plain || rc=1
    SETTING_EXE=$own
  fi
  download_theme_back "$was" || note "could not set ThemeActive back to $was"
  [ $rc = 0 ] || return 1
  local a=$E2E/shots/$CASE-manifest.png b=$E2E/shots/$CASE-plain.png size_a size_b h
  size_a=$(identify -format '%wx%h' "$a") && size_b=$(identify -format '%wx%h' "$b") ||
    { fail "no screenshots to compare"; return 1; }
  [ "$size_a" = "$size_b" ] || { fail "the windows differ in size: $size_a and $size_b"; return 1; }
  h=${size_a#*x}
  local differ crop="${size_a%x*}x$((h - 40))+0+40"
  # Below the title bar only: the frame is the theme's in both programs.
  convert "$a" -crop "$crop" +repage "$E2E/logs/$CASE-a.png" && convert "$b" -crop "$crop" +repage "$E2E/logs/$CASE-b.png" ||
    { fail "could not crop the screenshots"; return 1; }
  differ=$(compare -metric AE -fuzz 5% "$E2E/logs/$CASE-a.png" "$E2E/logs/$CASE-b.png" \
             "$E2E/shots/$CASE-difference.png" 2>&1 >/dev/null)
  differ=${differ%% *}
  note "pixels that differ below the title bar: $differ"
  [[ $differ =~ ^[0-9]+$ ]] || { fail "compare said \"$differ\""; return 1; }
  ((differ > 2000)) || { fail "only $differ pixels differ: the controls look the same with and without the manifest"; return 1; }
}
ALL_CASES+=(download_themed)

# The settings file of the download: vellumar.exe starts on it without a box, setting.exe shows
# its schedule empty and its window size, and neither writes the file on its own.
case_download_default_ini() {
  cp "$DOWNLOAD_DIST/vellumar.ini" "$DIR/vellumar.ini" || { fail "no shipped vellumar.ini"; return 1; }
  local before
  before=$(md5sum <"$DIR/vellumar.ini")
  start_setting
  wait_setting "$SETTING_PID" || return 1
  [ "$(field 4 "$(probe text "$SETTING_TITLE" 1103)")" = 230 ] || { fail "the width field does not show 230"; return 1; }
  show_tab 3 || return 1
  local entries
  entries=$(probe items "$SETTING_TITLE" 1401)
  note "schedule list: $entries"
  [ -z "$(printf '%s\n' "$entries" | grep '^entry')" ] || { fail "the schedule lists lines: $entries"; return 1; }
  shot_window schedule "$WINDOW"
  cancel_and_expect_file "$before" || return 1
  start_program
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  local cap
  for cap in "$CAPTION" 'メッセージ'; do
    if probe msgbox "$cap" 2 >/dev/null 2>&1; then fail "a box \"$cap\" came up at the start"; return 1; fi
  done
  take_shot
}
ALL_CASES+=(download_default_ini)

# The program's own exception helpers (which keep libstdc++'s message formatting out of the
# programs): each library error they throw reaches a catch of std::exception with the library's text.
case_download_throw_helpers() {
  local out
  out=$(cd "$E2E/cwd" && wine "$BUILD/throw_check.exe" 2>>"$LOG" | tr -d '\r')
  note "throw_check: $out"
  local want="caught length: basic_string::_M_replace_aux
caught range: vector::_M_range_check: __n (which is %zu) >= this->size() (which is %zu)
caught argument: stoi
caught reserve: vector::reserve"
  [ "$out" = "$want" ] || { fail "throw_check printed \"$out\""; return 1; }
}
ALL_CASES+=(download_throw_helpers)
