#!/bin/bash
# The HTML editor driven as a person would, through xdotool on the private
# Xvfb: a project "calc" with the dialog "Hello"; button 2 on the dialog's
# thumbnail opens its options, "Online help" the editor. A header and a body
# typed, a word selected, Fontstyle > Bold, File > Save & Quit; the options
# close with Ok and the project is saved: its file holds the bold word.
. "$(dirname "$0")/../support/session.sh"

cat > "$tmp/steps.sh" <<'SH'
# Clicks window $1 at $2 and $3 thousandths of its width and height (the
# dialog options place their buttons on a grid of their size).
click_at() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  xdotool mousemove --window "$1" $((WIDTH * $2 / 1000)) $((HEIGHT * $3 / 1000)) click 1
}
run() {
  local T=$QUON_TMP main box control options editor
  main=$(window quon) || return 1
  # File > New: the project "calc".
  new_project calc || return 2
  new_dialog Hello || return 3
  control=$(window Control) || return 4
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 4
  # Button 2 on the thumbnail: the dialog's options; "Online help".
  click_thumbnail "$main" 2 || return 5
  options=$(window DialogOptions) || return 5
  click_at "$options" 161 653
  editor=$(window "HTML Editor") || return 6
  # The header field, then the body.
  xdotool mousemove --window "$editor" 170 57 click 1
  xdotool type --delay 20 "Greeting"
  xdotool mousemove --window "$editor" 300 150 click 1
  xdotool type --delay 20 "say word now"
  xdotool key Home Right Right Right Right shift+Right shift+Right shift+Right shift+Right
  menu_entry "$editor" 2 0 || return 7
  menu_entry "$editor" 0 3 || return 8
  wait_gone "$editor" || return 8
  # The options' Ok opens the designer again; closed, File > Save and quit.
  click_at "$options" 171 863
  control=$(window Control) || return 9
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 9
  menu_entry "$main" 0 5
}
SH

run_session run || fail "session"
test -f "$tmp/work/calc.prj" || fail "no project file"
grep -aq "say <b>word</b> now" "$tmp/work/calc.prj" || fail "the body is not in the project"
grep -aq "Greeting" "$tmp/work/calc.prj" || fail "the header is not in the project"
echo ok
