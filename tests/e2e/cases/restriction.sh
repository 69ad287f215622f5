# Wine cases of the usage restriction with its release password, and the password hash's test vectors.
# shellcheck shell=bash

ALL_CASES+=(crypto_vectors restriction_release restriction_poweroff)

# the program's own key derivation (bcrypt under Wine) against the published vectors, and how
# long one password check takes at the stored count.
case_crypto_vectors() {
  local out
  out=$(cd "$E2E/cwd" && wine "$BUILD/crypto_check.exe" 100000 2>>"$LOG") || { fail "crypto_check: $out"; return 1; }
  note "$out"
  printf '%s\n' "$out" | grep -q '^check	100000	' || { fail "no timing line"; return 1; }
}

# a day limit already used up warns at the first tick; the release dialog takes a wrong and then
# the right password (the hashed form in Pass, checked by the program's bcrypt calls); the
# power-off never comes.
case_restriction_release() {
  restricted_ini "Pass=$PASS_HASHED"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_warning || return 1
  enter_password "not it" || return 1
  expect_msgbox "$CAPTION" 'パスワードが違いますぜ。' "$LAST_PID" || return 1
  press_ok "$CAPTION"
  enter_password "vellumar-pass" || return 1
  choose_release_now || return 1
  expect_msgbox "$CAPTION" '解除しやしたぜ。' "$LAST_PID" || return 1
  take_shot released
  press_ok "$CAPTION"
  outlive_forced_end || return 1
  local last
  last=$(iconv -f CP932 -t UTF-8 "$DIR/log.txt" | tr -d '\r' | tail -1)
  note "last line: $last"
  [[ $last == *"自動-解除 / 手動" ]] || { fail "the last line \"$last\" does not carry -解除"; return 1; }
  if grep -aq 'vellumar-pass\|not it' "$DIR"/*; then fail "a typed password was written to a file"; return 1; fi
}

# a one-minute period limit warns a minute into the period (the one case that waits for a period
# limit: the others use a day limit in force at once); left alone, it ends the Wine session 59
# seconds after its warning; the line ends with 制限.
case_restriction_poweroff() {
  write_ini '[SETTING]' 'Ver=30600' "Pass=$PASS_HASHED" '[ACTION]' "0${TAB}1${TAB}${TAB}10${TAB}"
  start_program -s
  wait_window NORMAL0 "$TIMEOUT" "$LAST_PID" || return 1
  wait_warning "$TEXT_LIMIT_MINUTE" || return 1
  read_status NORMAL0
  [ "${STATUS_SECONDS:-0}" -ge 60 ] || { fail "the period limit of a minute warned at $STATUS_SECONDS s of the period"; return 1; }
  expect_exit "$LAST_PID" 90 || return 1
  take_shot
  local last
  last=$(iconv -f CP932 -t UTF-8 "$DIR/log.txt" | tr -d '\r' | tail -1)
  note "last line: $last"
  [[ $last == *"自動 / 制限" ]] || { fail "the last line \"$last\" does not end with 制限"; return 1; }
}
