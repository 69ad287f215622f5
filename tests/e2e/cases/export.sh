# Wine cases of the viewer's CSV save, another Vellumar folder opened read-only, and the programs chart.
# shellcheck shell=bash

ALL_CASES+=(export_csv export_folder)

# export_button ID TEXT: the viewer's button ID is there, visible, and reads TEXT.
export_button() {
  local rec
  rec=$(probe list | awk -F'\t' -v v="$VIEWER" -v id="$1" '$1 == "control" && $2 == v && $4 == id')
  note "button $1: $rec"
  [ "$(field 5 "$rec")" = Button ] && [ "$(field 6 "$rec")" = "$2" ] && [ "$(field 7 "$rec")" = 1 ] ||
    { fail "no visible button \"$2\" ($rec)"; return 1; }
}

# export_press ID: the button's click as the viewer hears it, posted so a modal box it opens does not hold us.
export_press() { probe post "$VIEWER" 0x111 "$1" 0 >>"$LOG" || { fail "could not press button $1"; return 1; }; }

# export_expect_bytes FILE TEXT: FILE holds TEXT (UTF-8, LF) as Shift-JIS with CR LF, byte for byte.
export_expect_bytes() {
  local want got
  want=$(printf '%s\n' "$2" | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 | od -An -tx1 | tr -d ' \n')
  got=$(od -An -tx1 <"$1" | tr -d ' \n')
  [ "$want" = "$got" ] || { fail "$(basename "$1") holds $(iconv -f CP932 -t UTF-8 <"$1" | od -c | head -20)"; return 1; }
}

# The two buttons; an archived month saved as CSV, its bytes checked; its programs drawn beside the day chart.
case_export_csv() {
  write_ini '[SETTING]' 'Ver=30600' 'cTxt=255' '[AVERAGE]' 'Graph=1'
  sjis_at "$DIR/log_2404.txt" $'30 火\n23:30:00 -  0:30:00   1:00:00  花子  手動 / 手動\n 1:00:00 -  1:20:00   0:20:00  花子\n2  /  1:20:00'
  sjis_at "$DIR/app_2404.txt" $'30 火\n 1:00:00  chrome.exe\n 0:20:00  excel.exe'
  start_program -s
  open_viewer || return 1
  export_button 1011 'CSV保存' || return 1
  export_button 1012 'フォルダ…' || return 1
  take_shot buttons
  probe pick "$VIEWER" 1001 1 >>"$LOG" || { fail "could not choose April"; return 1; }
  # The programs' bars, pure red, in the right third of the chart panel.
  local rect l t r b
  rect=$(field 4 "$(probe rect "$VIEWER" 1010)")
  IFS=, read -r l t r b <<<"$rect"
  note "chart panel $rect"
  shot_until chart "$TIMEOUT" "programs' bars in the chart" \
    red_pixels_over chart "$(((r - l) / 3))x$((b - t))+$((l + (r - l) * 2 / 3))+$((t + 40))" 300 ||
    { fail "no programs' bars in the chart ($RED_PIXELS red pixels)"; return 1; }
  export_press 1011 || return 1
  expect_msgbox "$CAPTION" 'log_2404.csv と day_2404.csv をVellumarのフォルダに保存しやしたぜ。' "$LAST_PID" || return 1
  press_ok "$CAPTION"
  export_expect_bytes "$DIR/log_2404.csv" $'日付,開始,終了,秒,時間,開始の種類,終了の種類,ユーザー\n2024/04/30,23:30:00,24:30:00,3600,1:00:00,手動,手動,花子\n2024/05/01,1:00:00,1:20:00,1200,0:20:00,自動,自動,花子' || return 1
  export_expect_bytes "$DIR/day_2404.csv" $'日付,回数,秒,時間\n2024/04/30,2,4800,1:20:00' || return 1
  ls "$DIR" | grep -q '\.tmp$' && { fail "a temporary file was left: $(ls "$DIR")"; return 1; }
  alive "$LAST_PID" || { fail "the program ended"; return 1; }
}

# Another PC's folder picked in the folder dialog: its months and pane, its CSV in our folder, not a byte written there.
case_export_folder() {
  write_ini '[SETTING]' 'Ver=30600'
  local other=$DIR/pc2
  mkdir -p "$other"
  sjis_at "$other/log_2403.txt" $'4  月\n 9:00:00 - 10:00:00   1:00:00  太郎\n1  /  1:00:00'
  sjis_at "$other/log.txt" $'1  月\n 9:00:00 - '
  sjis_at "$other/average.txt" '別のPCの平均'
  local before
  before=$(cd "$other" && stat -c "%n %Y %s" . ./* && md5sum ./*)
  start_program -s
  open_viewer || return 1
  # A folder that is no Vellumar folder first: refused with the reason.
  mkdir -p "$DIR/empty"
  export_press 1012 || return 1
  export_pick_folder "$(winepath_of "$DIR/empty")" || return 1
  expect_msgbox "$CAPTION" 'そのフォルダにはVellumarのログ（log.txt か log_YYMM.txt）がありませんぜ。\r\nVellumarのフォルダを選んでくだせえ。' "$LAST_PID" || return 1
  press_ok "$CAPTION"
  export_press 1012 || return 1
  export_pick_folder "$(winepath_of "$other")" || return 1
  local items
  poll "$TIMEOUT" "other folder named in the viewer" export_folder_named || true
  items=$(probe items "$VIEWER" 1001 | cut -f4 | tr '\n' '|')
  note "log list: $items"
  [ "$items" = '現在|24年 03月|' ] || { fail "the log list holds $items"; return 1; }
  [[ $(normalise "$(field 4 "$(probe text "$VIEWER" 1004)")") == '1  月\n 9:00:00 - ' ]] || { fail "the pane is not the other log"; return 1; }
  [ -z "$(field 4 "$(probe text "$VIEWER" 1003)")" ] || { fail "the other folder's report was read"; return 1; }
  [[ $(field 4 "$(probe text "$VIEWER" 1013)") == '読むだけ: Z:'*'\pc2' ]] || { fail "the folder is not named"; return 1; }
  probe pick "$VIEWER" 1001 1 >>"$LOG" || { fail "could not choose March"; return 1; }
  poll "$TIMEOUT" "March's log in the pane" export_pane_holds '太郎' || return 1
  wait_painted "$(field 6 "$(probe wait "$VIEWER" 0 | grep -m1 '^window')")" "$TIMEOUT" || return 1
  take_shot other
  export_press 1011 || return 1
  expect_msgbox "$CAPTION" 'log_2403.csv と day_2403.csv をVellumarのフォルダに保存しやしたぜ。' "$LAST_PID" || return 1
  press_ok "$CAPTION"
  export_expect_bytes "$DIR/day_2403.csv" $'日付,回数,秒,時間\n2024/03/04,1,3600,1:00:00' || return 1
  probe post "$VIEWER" 0x10 0 0 >>"$LOG"
  probe gone "$VIEWER" 10 || { fail "the viewer did not close"; return 1; }
  [ "$(cd "$other" && stat -c "%n %Y %s" . ./* && md5sum ./*)" = "$before" ] || { fail "the other folder changed: $(ls -l "$other")"; return 1; }
}

# export_folder_named: the viewer names the folder it reads from, as it does once it has turned to it.
export_folder_named() { [[ $(field 4 "$(probe text "$VIEWER" 1013)") == '読むだけ: Z:'*'\pc2' ]]; }

# export_pane_holds TEXT: the viewer's log pane holds TEXT.
export_pane_holds() { [[ $(pane_text 1004) == *"$1"* ]]; }

# export_pick_folder WINPATH: the folder dialog is up; WINPATH is typed into its field and OK pressed.
export_pick_folder() {
  local dlg title edit
  wait_window '#32770' "$TIMEOUT" "$LAST_PID" || return 1
  dlg=$(field 2 "$WINDOW")
  title=$(field 4 "$WINDOW")
  # The dialog fills its tree and its field after it appears: wait for the field.
  local deadline=$((SECONDS + TIMEOUT))
  until edit=$(probe list | awk -F'\t' -v d="$dlg" '$1 == "control" && $2 == d && $5 == "Edit" && $7 == 1 {print $4; exit}') &&
    [ -n "$edit" ]; do
    [ $SECONDS -ge "$deadline" ] && break
    sleep 0.3
  done
  take_shot picker
  note "picker $dlg, field $edit: $(probe list | awk -F'\t' -v d="$dlg" '$2 == d' | tr '\t' ' ')"
  [ -n "$edit" ] || { fail "the folder dialog has no field to type in"; return 1; }
  probe settext "$dlg" "$edit" "$1" >>"$LOG" || { fail "could not type the folder"; return 1; }
  probe press "$title" 1 5 >>"$LOG" || { fail "could not press OK in the folder dialog"; return 1; }
  probe gone "$dlg" 10 >>"$LOG" || { fail "the folder dialog stayed"; return 1; }
}
