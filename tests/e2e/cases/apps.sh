# Wine case of the time per program: two copies of the probe take the foreground in turn, and app.txt names both.
# shellcheck shell=bash

# apps_window NAME SECONDS: a copy of the probe named NAME, in the program folder, holds a focused
# window of its own for SECONDS; returns once the window is up (its process id in APPS_PID).
apps_window() {
  cp "$PROBE" "$DIR/$1" || { fail "could not copy the probe to $1"; return 1; }
  start_key_window "$DIR/$1.keys" "$2" "$DIR/$1" || return 1
  APPS_PID=$KEY_PID
}

# apps_wait_gone PID: the probe's window closed and its process ended.
apps_wait_gone() {
  local deadline=$((SECONDS + TIMEOUT))
  while alive "$1"; do
    [ $SECONDS -ge "$deadline" ] && { fail "the probe window $1 stayed"; return 1; }
    sleep 0.2
  done
}

# apps_seconds NAME: the seconds app.txt gives NAME ("h:mm:ss  NAME"), empty when it has no line;
# summed over the day blocks, as a case that runs past midnight gets two.
apps_seconds() {
  iconv -f CP932 -t UTF-8 "$DIR/app.txt" | tr -d '\r' |
    awk -v name="$1" '$2 == name { split($1, t, ":"); s += t[1] * 3600 + t[2] * 60 + t[3]; n++ } END { if (n) print s }'
}

# App=1: appa.exe holds the foreground for 8 s, then appb.exe for 5 s; after the exit app.txt has
# one block with both, each with about the time it held the foreground, and no window title or path.
case_apps_foreground() {
  write_ini '[SETTING]' 'Ver=30600' 'App=1'
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  apps_window appa.exe 8 || return 1
  apps_wait_gone "$APPS_PID" || return 1
  apps_window appb.exe 5 || return 1
  take_shot foreground
  apps_wait_gone "$APPS_PID" || return 1
  exit_by_menu || return 1
  wait_file app.txt 10 || return 1
  note "app.txt: $(iconv -f CP932 -t UTF-8 "$DIR/app.txt")"
  local a b heading
  a=$(apps_seconds appa.exe)
  b=$(apps_seconds appb.exe)
  heading=$(iconv -f CP932 -t UTF-8 "$DIR/app.txt" | head -1 | tr -d '\r')
  [[ $heading =~ ^[0-9]{1,2}\ +[日月火水木金土]$ ]] || { fail "app.txt begins with '$heading', no day heading"; return 1; }
  [ -n "$a" ] && [ "$a" -ge 5 ] && [ "$a" -le 10 ] || { fail "appa.exe has '$a' s, not about 8"; return 1; }
  [ -n "$b" ] && [ "$b" -ge 3 ] && [ "$b" -le 7 ] || { fail "appb.exe has '$b' s, not about 5"; return 1; }
  if grep -aq -e 'probe keys' -e '\\' "$DIR/app.txt"; then
    fail "app.txt holds a window title or a path"
    return 1
  fi
}

# setting.exe: the box 前面のプログラムごとの使用時間 on 起動と終了 stores App=1, and off again App=0.
case_apps_setting() {
  write_ini '[SETTING]' 'Ver=30600'
  local turn
  for turn in 1 0; do
    start_setting
    wait_setting "$SETTING_PID" || return 1
    show_tab 2 || return 1
    probe click "$SETTING_TITLE" 1311 >>"$LOG" || { fail "no App box"; return 1; }
    [ "$turn" = 1 ] && shot_window start "$WINDOW"
    probe press "$SETTING_TITLE" 1 5 >>"$LOG"
    expect_exit "$SETTING_PID" 20 || return 1
    expect_ini SETTING App "$turn" || return 1
  done
}
ALL_CASES+=(apps_foreground apps_setting)
