# Wine cases of the program's start: refusals, the first run, one instance, the status text, exit and restart.
# shellcheck shell=bash

ALL_CASES+=(no_settings ver_30500 ver_30700 held_settings first_run second_instance status_text exit_command killed_restart)

# folder_state: names and checksums of everything in the program folder.
folder_state() {
  (cd "$DIR" && find . -mindepth 1 -printf '%y %p\n' | sort &&
     find . -type f -print0 | sort -z | xargs -0 -r md5sum)
}

# expect_folder_unchanged BEFORE: nothing added, removed or altered in the program folder.
expect_folder_unchanged() {
  local now
  now=$(folder_state)
  if [ "$now" != "$1" ]; then
    note "folder before:"; note "$1"; note "folder after:"; note "$now"
    fail "program folder changed: $(diff <(printf '%s\n' "$1") <(printf '%s\n' "$now") | grep '^[<>]' | tr '\n' ' ')"
    return 1
  fi
}

# A refused start: message box, then the process ends after OK and the folder is as before.
refused_start() {
  local text=$1 before
  before=$(folder_state)
  start_program
  expect_msgbox "$CAPTION" "$text" "$LAST_PID" || return 1
  press_ok "$CAPTION" || return 1
  expect_exit "$LAST_PID" 10 || return 1
  expect_folder_unchanged "$before"
}

case_no_settings() {
  refused_start "$TEXT_NOT_SET" || return 1
  [ ! -e "$DIR/log.txt" ] || { fail "log.txt was written"; return 1; }
  [ ! -e "$DIR/vellumar.ini" ] || { fail "vellumar.ini was written"; return 1; }
}

case_ver_30500() {
  write_ini '[SETTING]' 'Ver=30500'
  refused_start "$TEXT_NOT_SET"
}

case_ver_30700() {
  write_ini '[SETTING]' 'Ver=30700'
  refused_start "$TEXT_TOO_NEW"
}

# another program holds vellumar.ini without sharing for longer than the program waits: it says
# so (not that the file is outdated), ends, and the file stays byte for byte.
case_held_settings() {
  write_ini '[SETTING]' 'Ver=30600' '[AVERAGE]' 'Day=7'
  local held="$E2E/logs/held_settings.hold"
  rm -f "$held"
  (probe hold "Z:$DIR/vellumar.ini" 25 >"$held") &
  PIDS+=("$!")
  disown "$!" 2>/dev/null  # no job notice from bash when the case kills it
  poll 20 "hold of vellumar.ini by the probe" grep -q '^held' "$held" || return 1
  refused_start "$TEXT_UNREADABLE"
}

# The first start stores the statistics' beginning: the year and month of its start, and its start
# time, which lies between two readings of the clock taken before the start and after the check.
case_first_run() {
  local start stt next before before_year before_month
  write_ini '[SETTING]' 'Ver=30600'
  clock_read
  before=$CLOCK_STAMP before_year=$CLOCK_YEAR before_month=$CLOCK_MONTH
  start_program
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  expect_status_window || return 1
  wait_ini AVERAGE NxtDayFt 10 || return 1
  take_shot
  start=$(expect_ini_number AVERAGE Start) || return 1
  stt=$(expect_ini_number AVERAGE SttFt) || return 1
  next=$(expect_ini_number AVERAGE NxtDayFt) || return 1
  expect_ini AVERAGE TdyUse 0 || return 1
  expect_ini AVERAGE TdyFrq 1 || return 1
  expect_ini AVERAGE Day 1 || return 1
  clock_read
  (( before <= start && start <= CLOCK_STAMP )) ||
    { fail "Start $start is not the start time (the clock read $before before the start, $CLOCK_STAMP after)"; return 1; }
  # The year and month of the clock before the start; those after it only when a month ended between.
  if ! expect_ini AVERAGE Yar "$before_year" || ! expect_ini AVERAGE Mnt "$before_month"; then
    [ "$CLOCK_MONTH" != "$before_month" ] && expect_ini AVERAGE Yar "$CLOCK_YEAR" && expect_ini AVERAGE Mnt "$CLOCK_MONTH" ||
      return 1
  fi
  [ "$stt" = "$start" ] || { fail "SttFt $stt differs from Start $start"; return 1; }
  (( next > stt )) || { fail "NxtDayFt $next is not after SttFt $stt"; return 1; }
  alive "$LAST_PID" || { fail "program ended"; return 1; }
}

case_second_instance() {
  local first second hwnd
  write_ini '[SETTING]' 'Ver=30600'
  start_program
  first=$LAST_PID
  wait_window NORMAL0 "$TIMEOUT" "$first" || return 1
  hwnd=$(field 2 "$WINDOW")
  start_program
  second=$LAST_PID
  expect_msgbox "$CAPTION" "$TEXT_TWICE" "$second" || return 1
  alive "$first" || { fail "the first instance ended when the second started"; return 1; }
  press_ok "$CAPTION" || return 1
  expect_exit "$second" 10 || return 1
  alive "$first" || { fail "the first instance ended"; return 1; }
  probe wait "$hwnd" 0 >>"$LOG" || { fail "the first instance's window $hwnd is gone"; return 1; }
}

# The status text advances with every second, in layout 0 with the date of the day: that of a
# reading of the clock before the first look, or of one after the second look when a day ended between.
case_status_text() {
  local hwnd first second t0 t1 t2 t3 before after
  write_ini '[SETTING]' 'Ver=30600'
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  hwnd=$(field 2 "$WINDOW")
  before=$(date +%y年%m月%d日)
  t0=$(date +%s%N)
  read_status "$hwnd" || { fail "status text \"$STATUS_TEXT\" is not layout 0"; return 1; }
  t1=$(date +%s%N)
  first=$STATUS_SECONDS
  sleep 3  # the time the count is to count
  t2=$(date +%s%N)
  read_status "$hwnd" || { fail "status text \"$STATUS_TEXT\" is not layout 0"; return 1; }
  t3=$(date +%s%N)
  after=$(date +%y年%m月%d日)
  second=$STATUS_SECONDS
  # Each look falls somewhere within its probe's run: the count moved by the seconds between,
  # give or take the tick under way at each look.
  local least=$(((t2 - t1) / 1000000000 - 1)) most=$(((t3 - t0) / 1000000000 + 1))
  (( second - first >= least && second - first <= most )) ||
    { fail "status text went from $first to $second seconds in $least to $most s"; return 1; }
  [[ $(normalise "$STATUS_TEXT") == "起動  1回目\n今回 "*"\n日付 $before("*")\n時刻 "* ]] ||
    { [ "$after" != "$before" ] && [[ $(normalise "$STATUS_TEXT") == "起動  1回目\n今回 "*"\n日付 $after("*")\n時刻 "* ]]; } ||
    { fail "status text \"$STATUS_TEXT\" does not read as layout 0 of the day ($before)"; return 1; }
}

# Menu command 1011 answered yes ends the line as a manual start ended by the user.
case_exit_command() {
  local hwnd out last
  write_ini '[SETTING]' 'Ver=30600'
  start_program
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  hwnd=$(field 2 "$WINDOW")
  wait_ini AVERAGE BuLog "$TIMEOUT" || return 1  # the start is over with its first checkpoint
  probe post "$hwnd" 0x111 1011 0 >>"$LOG" || { fail "could not post command 1011"; return 1; }
  expect_msgbox 'お知らせ' '終了してよろしいですか？' "$LAST_PID" || return 1
  out=$(probe press 'お知らせ' 6 5) || { fail "could not press Yes"; return 1; }
  note "$out"
  expect_exit "$LAST_PID" 15 || return 1
  last=$(log_text | tail -n 1)
  note "last log line: $last"
  [[ $last =~ ^\ ?[0-9]+:[0-9]{2}:[0-9]{2}\ -\ +[0-9]+:[0-9]{2}:[0-9]{2}\ +[0-9]+:[0-9]{2}:[0-9]{2}\ \ .+\ \ 手動\ /\ 手動$ ]] ||
    { fail "last log line \"$last\" does not end with 手動 / 手動"; return 1; }
  if ini_get AVERAGE BuLog >/dev/null; then fail "the checkpoint outlived the exit"; return 1; fi
}

# log_has_lines N: log.txt has N lines or more, the last one perhaps without its line end yet.
log_has_lines() { [ "$(printf '%s\n' "$(log_text)" | wc -l)" -ge "$1" ]; }

# A killed process leaves its checkpoint; the next start completes the line with 異常.
case_killed_restart() {
  local first lines day
  write_ini '[SETTING]' 'Ver=30600'
  day=$(date +%F)
  start_program -s
  first=$LAST_PID
  wait_window NORMAL0 "$TIMEOUT" "$first" || return 1
  wait_ini AVERAGE BuLog 10 || return 1
  kill_program "$first" || { fail "could not kill the program"; return 1; }
  probe gone NORMAL0 10 >>"$LOG" || { fail "the killed program's window stayed"; return 1; }
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  # The window exists from WM_CREATE on; the start is over once the new period's line has begun.
  poll "$TIMEOUT" "third log line (the new period's start)" log_has_lines 3 || return 1
  lines=$(log_text)
  note "log: $lines"
  [[ $(printf '%s\n' "$lines" | sed -n 2p) =~ \ \ 自動\ /\ 異常$ ]] ||
    { fail "the cut-off line \"$(printf '%s\n' "$lines" | sed -n 2p)\" does not end with 自動 / 異常"; return 1; }
  # A day that ended between the two starts adds its summary and the new day's heading.
  [ "$(printf '%s\n' "$lines" | wc -l)" -eq 3 ] || { [ "$(date +%F)" != "$day" ] && log_has_lines 5; } ||
    { fail "log has not three lines: $lines"; return 1; }
}
