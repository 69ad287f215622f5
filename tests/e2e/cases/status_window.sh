# Wine cases of the status window's layouts and look, the tray icon, the menu and the help page.
# shellcheck shell=bash

ALL_CASES+=(window_layout0 window_layout3 window_layout6 window_translucent window_right_bottom tray_only menu_entries help_page)

# window_case PATTERN EXPECTED_RECT INI_LINE...: the window is shown where and as large as the settings
# say, its text matches PATTERN (a bash regex over the probe's escaped text); screenshots kept.
window_case() {
  local pattern=$1 rect=$2 hwnd
  shift 2
  write_ini '[SETTING]' 'Ver=30600' "$@"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  expect_status_window || return 1
  hwnd=$(field 2 "$WINDOW")
  # The window exists from WM_CREATE on; the start shows it a moment later.
  wait_visible "$hwnd" 10 || return 1
  [ "$(field 6 "$WINDOW")" = "$rect" ] || { fail "the window stands at $(field 6 "$WINDOW"), expected $rect"; return 1; }
  poll "$TIMEOUT" "status text like $pattern" status_matches "$hwnd" "$pattern" ||
    { fail "status text \"$WINDOW_STATUS\" does not match $pattern"; return 1; }
  wait_painted "$rect" "$TIMEOUT" || return 1
  take_shot
  take_window_shot "$rect"
  WINDOW_EXSTYLE=$(field 9 "$WINDOW")
}

# status_matches HWND PATTERN: the status text (in WINDOW_STATUS) matches PATTERN.
status_matches() {
  WINDOW_STATUS=$(field 4 "$(probe text "$1" 1000 | grep -m1 '^text	')")
  note "status text: $WINDOW_STATUS"
  [[ $WINDOW_STATUS =~ $2 ]]
}

# wait_visible HWND SECONDS: the window is shown; $WINDOW is its fresh record.
wait_visible() {
  local deadline=$((SECONDS + $2)) out
  while :; do
    out=$(probe wait "$1" 0) || { fail "the window $1 is gone"; return 1; }
    WINDOW=$(printf '%s\n' "$out" | grep -m1 '^window	')
    [ "$(field 5 "$WINDOW")" = 1 ] && return 0
    [ $SECONDS -ge "$deadline" ] && { fail "the status window stays hidden"; return 1; }
    sleep 0.2
  done
}

# Layout 0 on a window large enough for its five lines.
case_window_layout0() {
  window_case '^起動  1回目\\r\\n今回  0時間00分[0-9]{2}秒\\r\\n合計  0時間00分[0-9]{2}秒\\r\\n日付 [0-9]{2}年[0-9]{2}月[0-9]{2}日\(.+\)\\r\\n時刻 +[0-9]+時[0-9]{2}分[0-9]{2}秒$' \
    0,0,230,92 wDsp=0 wW=230 wH=92
}

# Layout 3: the three short counters, one a line, in the default size.
case_window_layout3() {
  window_case '^ 1\\r\\n 0:00\\r\\n 0:00$' 0,0,128,62 wDsp=3
}

# Layout 6: counters, day and time on one line.
case_window_layout6() {
  window_case '^ 1/ 0:00/ 0:00/ ?[0-9]+,.+/ ?[0-9]+:[0-9]{2}$' 0,0,240,24 wDsp=6 wW=240 wH=24
}

# wInv 1: the window is layered (half opaque).
case_window_translucent() {
  window_case '^ 1\\r\\n 0:00\\r\\n 0:00$' 0,0,128,62 wDsp=3 wInv=1 || return 1
  (( WINDOW_EXSTYLE & 0x80000 )) || { fail "the window is not layered (exstyle $WINDOW_EXSTYLE)"; return 1; }
}

# 右 and 下: the window sits in the far corner of the work area.
case_window_right_bottom() {
  local area r b
  area=$(probe workarea) || { fail "no work area"; return 1; }
  IFS=, read -r _ _ r b <<<"$(field 2 "$area")"
  note "work area: $(field 2 "$area")"
  window_case '^ 1\\r\\n 0:00\\r\\n 0:00$' "$((r - 128)),$((b - 62)),$r,$b" wDsp=3 wX=右 wY=下
}

# wTsk 1: no window on screen, an icon in the tray whose tip is the status text.
case_tray_only() {
  local hwnd out
  write_ini '[SETTING]' 'Ver=30600' wTsk=1
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  hwnd=$(field 2 "$WINDOW")
  # The start is over with its first checkpoint: the window would have been shown by then.
  wait_ini AVERAGE BuLog "$TIMEOUT" || return 1
  poll "$TIMEOUT" "icon of the program in the tray" probe tray "$hwnd" 0 >/dev/null
  out=$(probe wait "$hwnd" 0) || { fail "the window is gone"; return 1; }
  [ "$(field 5 "$out")" = 0 ] || { fail "the status window is shown in tray mode 1"; return 1; }
  out=$(probe tray "$hwnd" 0) || { fail "the shell holds no icon of the program ($out)"; return 1; }
  note "$out"
  take_shot
}

# expect_menu_open SECONDS: a pop-up menu is on screen.
expect_menu_open() {
  probe menu "$1" >>"$LOG" 2>&1 || true  # the entries of another process's menu are not readable under Wine
  probe wait '#32768' "$1" >>"$LOG" || { fail "no menu on screen"; return 1; }
}

# menu_key CHAR: the key of an entry pressed in the open menu.
menu_key() { probe post '#32768' 0x102 "$(printf '0x%X' "'$1")" 0 >>"$LOG"; }

# A right click opens the menu the settings ask for: with 終了, タスクトレイ, 設定 and ログ/平均 removed
# their keys do nothing; バージョン(&V) and 現在状況(&J) work and show their boxes.
case_menu_entries() {
  local hwnd v
  write_ini '[SETTING]' 'Ver=30600' wTsk=0 mKhn=1 mStt=1 mEnd=0 mSet=0 mLog=0
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  hwnd=$(field 2 "$WINDOW")
  probe post "$hwnd" 0x204 2 0x00140032 >>"$LOG" || { fail "could not right-click"; return 1; }
  expect_menu_open 5 || return 1
  take_shot menu
  # The menu takes its keys in the order posted: that バージョン answers the last shows that the
  # keys of the removed entries before it left the menu open.
  for k in e t s v; do
    menu_key "$k" || { fail "the key $k closed the menu: its entry should be gone"; return 1; }
  done
  v='PCを使った時間、アニキがしっかり見張ってますぜ。\r\n\r\nver. 3.6.0\r\n\r\nVellumar 開発チーム  https://www.vellumar.jp/'
  expect_msgbox 'バージョン' "$v" "$LAST_PID" || return 1
  if probe msgbox 'お知らせ' 0 >>"$LOG" 2>&1; then fail "終了 was still in the menu"; return 1; fi
  press_ok 'バージョン' || return 1
  probe post "$hwnd" 0x204 2 0x00140032 >>"$LOG" || { fail "could not right-click"; return 1; }
  expect_menu_open 5 || return 1
  menu_key j
  wait_msgbox '現在状況' "$TIMEOUT" "$LAST_PID" || return 1
  [[ $MSG_TEXT =~ ^起動\ \ 1回目 ]] || { fail "the status box says \"$MSG_TEXT\""; return 1; }
  press_ok '現在状況' || return 1
}

# The help page shipped beside the program: Shift-JIS that says so, and the program's own page.
case_help_page() {
  local page=$BUILD/help.html text
  [ -s "$page" ] || { fail "no help.html in $BUILD"; return 1; }
  text=$(iconv -f CP932 -t UTF-8 "$page") || { fail "help.html is not Shift-JIS"; return 1; }
  grep -qi '<meta charset="Shift_JIS">' <<<"$text" || { fail "help.html declares no Shift_JIS charset"; return 1; }
  grep -q 'vellumar.exe" -s' <<<"$text" || { fail "help.html does not tell how to start automatically"; return 1; }
  if LC_ALL=C grep -q $'\xef\xbb\xbf' "$page"; then fail "help.html holds UTF-8 bytes"; return 1; fi
  SHOT_TAKEN=1  # nothing on screen to keep
}
