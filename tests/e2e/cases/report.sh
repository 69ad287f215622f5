# Wine cases of the daily report and the month's archive.
# shellcheck shell=bash

ALL_CASES+=(daily_report month_archive)

# report_ini YEAR MONTH: statistics of three days whose last day ended an hour ago and whose
# statistics day is over, in the log of that month; the next start writes the report. The time
# stamps are those of the last clock_read.
report_ini() {
  local now=$CLOCK_STAMP boundary
  boundary=$((now - 60))
  write_ini '[SETTING]' 'Ver=30600' '[AVERAGE]' "Start=$((now - 3 * 86400))" "Yar=$1" "Mnt=$2" \
    "NxtDayFt=$boundary" "SttFt=$((boundary - 7200))" "EndFt=$((boundary - 3600))" 'TdyUse=1800' 'TdyFrq=1' \
    'Day=3' 'Use=12000' 'Frq=4' 'Fst=90000' 'Lst=210000'
}

report_text() { iconv -f CP932 -t UTF-8 "$DIR/$1" | tr -d '\r'; }

# The first start of a new statistics day writes average.txt: Shift-JIS, every section, ending in CR.
# The day closed is one of the month of the clock; should a month end between that reading and the
# start, the start rightly archives the month instead, and the case is set up once more.
case_daily_report() {
  clock_read
  local month=$CLOCK_YM
  daily_report_run && return 0
  clock_read
  [ "$CLOCK_YM" != "$month" ] || return 1
  note "a month ended during the case: once more in the new month"
  kill_all_programs
  probe gone NORMAL0 10 >>"$LOG"
  find "$DIR" -mindepth 1 ! -name vellumar.exe -delete
  daily_report_run
}

daily_report_run() {
  report_ini "$CLOCK_YEAR" "$CLOCK_MONTH"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_file average.txt 20 || return 1
  wait_ini_value AVERAGE Day 4 20 || return 1  # the start is over: the day closed is counted
  local text
  text=$(report_text average.txt) || { fail "average.txt is not Shift-JIS"; return 1; }
  note "average.txt:"; note "$text"
  [ "$(printf '%s\n' "$text" | head -1)" = '■計測期間' ] || { fail "average.txt does not begin with ■計測期間"; return 1; }
  # Day 3 and Use 12,000 with the closed day's 5,400: the widths of the use line count Shift-JIS bytes.
  printf '%s\n' "$text" | grep -qE '^日数  │         3 +[0-9]+\.[0-9]│     3 +[0-9]+\.[0-9]$' ||
    { fail "no days line of 3 used days"; return 1; }
  local line
  line=$(printf '%s\n' "$text" | grep '^時間  │')
  [ "$(printf '%s' "$line" | iconv -f UTF-8 -t CP932 | wc -c)" -eq 38 ] || { fail "the use line \"$line\" is not 38 bytes"; return 1; }
  [[ $line =~ ^時間\ \ │\ {6}4:50 ]] || { fail "the use line \"$line\" does not show 4:50"; return 1; }
  printf '%s\n' "$text" | grep -qx '  日数    │データ集計中' || { fail "no per-month row waiting for a closed month"; return 1; }
  printf '%s\n' "$text" | grep -q '^23    │' || { fail "no hour table"; return 1; }
  [ "$(tail -c1 "$DIR/average.txt" | od -An -tx1 | tr -d ' ')" = 0d ] || { fail "average.txt does not end with CR"; return 1; }
}

# The first start in a new month archives the report and the log under the old month's name; the
# new month is that of a clock reading before the start, or of one after when a month ended between.
case_month_archive() {
  local year month old
  clock_read
  year=$CLOCK_YEAR month=$CLOCK_MONTH
  if [ "$month" -eq 1 ]; then old="$((year - 1)) 12"; else old="$year $((month - 1))"; fi
  # shellcheck disable=SC2086
  report_ini $old
  local name
  name=$(printf '%02d%02d' $((${old% *} - 2000)) "${old#* }")
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_file "avr_$name.txt" 20 || return 1
  wait_ini AVERAGE DayM 10 || return 1
  [ -f "$DIR/log_$name.txt" ] || { fail "no log_$name.txt"; return 1; }
  [ -f "$DIR/average.txt" ] && { fail "average.txt is still there"; return 1; }
  local text
  text=$(report_text "avr_$name.txt") || { fail "avr_$name.txt is not Shift-JIS"; return 1; }
  printf '%s\n' "$text" | grep -q '^今月  │.* 23:59:59 (' || { fail "the archived report does not run to the month's end"; return 1; }
  if ! expect_ini AVERAGE Mnt "$month" || ! expect_ini AVERAGE Yar "$year"; then
    clock_read
    [ "$CLOCK_MONTH" != "$month" ] && expect_ini AVERAGE Mnt "$CLOCK_MONTH" && expect_ini AVERAGE Yar "$CLOCK_YEAR" ||
      return 1
  fi
}
