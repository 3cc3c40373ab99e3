#!/bin/bash
# The builder's questions answered as a person would, through xdotool on the
# private Xvfb. A new function's editor, changed and closed, asks whether
# to save: its Cancel and its close box take the question away and leave
# the editor with its text, and Save now afterwards saves the function and
# closes the editor. Opened again with its documentation beside it, both
# changed, the workbench's close box closes both editors: two questions at
# one place, and two clicks on Save now where they stand answer the one in
# front and then the one before it. File > Close asks: Cancel goes back to
# the project. Escape answers every question as its close box does, with
# the answer that keeps everything as it is: the editor and its text stay,
# File > Close keeps the project, quitting goes back, and the question that
# closes an editor with a change when the project is saved keeps the change.
# Quitting asks: its close box and its Cancel go back, and Save and close
# saves the project with the function and quits.
# Once more in German under twm: the editor's close box pressed twice
# raises the one question that is up, which Escape takes away.
. "$(dirname "$0")/../support/session.sh"

cat > "$tmp/steps.sh" <<'SH'
# The question box once it holds the keyboard.
question() {
  local box
  box=$(window "$QUESTION_TITLE") || return 1
  wait_focus "$box" || return 1
  echo "$box"
}
# Cancel of question $1, its third button: the buttons share the bottom row
# of the box, the third at its right end.
press_cancel() {
  local size
  size=$(xdotool getwindowgeometry "$1" | awk '/Geometry:/ { print $2 }')
  press "$1" $((${size%x*} - 30)) $((${size#*x} - 25))
}
# Window $1 asks when its close box is pressed; the question is answered
# by $2: "cancel" (its Cancel), "close" (its close box) or a key.
ask() {
  local box
  "$WMCLOSE" "$1" || return 1
  box=$(question) || return 1
  case $2 in
    cancel) press_cancel "$box" ;;
    close) "$WMCLOSE" "$box" ;;
    *) xdotool key "$2" ;;
  esac
  wait_gone "$box"
}

# $2 windows named $1 on the screen.
shown() { [ "$(find_windows --onlyvisible --name "^$1\$" | wc -l)" -eq "$2" ]; }
questions_up() { shown "$QUESTION_TITLE" "$1"; }
tallies_up() { shown tally "$1"; }
export -f shown questions_up tallies_up
# A click on Save now, the first button of the bottom row, where question
# $1 stands on the screen: it reaches the question in front there.
click_save_now() {
  local at
  at=$(xdotool getwindowgeometry "$1" | awk '
    /Position:/ { split($2, p, ","); x = p[1]; y = p[2] }
    /Geometry:/ { split($2, g, "x"); print x + 35, y + g[2] - 25 }')
  pointer_to ${at% *} ${at#* } && xdotool click 1
}

# Workbench > Functions in the main window $1: the new function "tally",
# whose editor opens; prints the workbench and the editor.
new_function() {
  local bench editor
  menu_entry "$1" 3 0 || return 1
  bench=$(window "$FUNCTIONS_TITLE") || return 1
  pointer_to --window "$bench" 137 365 && xdotool click 1
  wait_focus "$bench" || return 1
  xdotool type --delay 20 "tally"
  xdotool key Return
  editor=$(window tally) || return 1
  echo "$bench $editor"
}
# Quits from the main window $1 with Save and close, the default button;
# the editor still open with a change asks whether to keep it, and Escape
# keeps it in the saved project.
quit_keeping_the_editors_change() {
  local box
  ask "$1" Return || return 1
  box=$(question) || return 1
  xdotool key Escape
  wait_gone "$box"
}

run() {
  local main bench editor doc box
  main=$(window quon) || return 1
  new_project calc || return 2
  read -r bench editor < <(new_function "$main") && [ -n "$editor" ] || return 3
  wait_focus "$editor" || return 5
  xdotool type --delay 20 "/* kept */"
  # Escape does not discard the change: the editor stays.
  ask "$editor" Escape || return 6
  is_viewable "$editor" || return 6
  ask "$editor" cancel || return 6
  is_viewable "$editor" || return 6
  ask "$editor" close || return 7
  is_viewable "$editor" || return 7
  # Save now, the question's default button.
  ask "$editor" Return || return 8
  wait_gone "$editor" || return 8
  # The function again, and its documentation (Docu, beside Edit below the
  # function list, with the workbench brought over the editor), both
  # changed; the workbench's close box closes both.
  replace_field "$bench" 137 365 tally
  xdotool key Return
  editor=$(window tally) || return 9
  xdotool windowraise "$bench"
  press "$bench" 137 408
  wait_until 20 "the documentation's editor" tallies_up 2 || return 9
  doc=$(find_windows --onlyvisible --name '^tally$' | grep -vx "$editor")
  wait_focus "$editor" || return 9
  xdotool type --delay 20 "/* twice */"
  wait_focus "$doc" || return 9
  xdotool type --delay 20 "counts"
  "$WMCLOSE" "$bench"
  wait_gone "$bench" || return 9
  wait_until 20 "two questions" questions_up 2 || return 9
  box=$(question) || return 9
  click_save_now "$box"
  wait_until 20 "one question left" questions_up 1 || return 9
  box=$(question) || return 9
  click_save_now "$box"
  wait_gone "$box" || return 9
  wait_gone "$editor" && wait_gone "$doc" || return 9
  # File > Close: Escape and Cancel keep the project.
  menu_entry "$main" 0 2 || return 10
  box=$(question) || return 10
  xdotool key Escape
  wait_gone "$box" || return 10
  menu_entry "$main" 0 2 || return 10
  box=$(question) || return 10
  press_cancel "$box"
  wait_gone "$box" || return 10
  # Quitting: the close box, Escape and Cancel go back.
  ask "$main" close || return 11
  ask "$main" Escape || return 11
  is_viewable "$main" || return 11
  ask "$main" cancel || return 12
  # The function's editor again, changed; Save and close quits.
  menu_entry "$main" 3 0 || return 13
  bench=$(window "$FUNCTIONS_TITLE") || return 13
  replace_field "$bench" 137 365 tally
  xdotool key Return
  editor=$(window tally) || return 13
  wait_focus "$editor" || return 13
  xdotool type --delay 20 "/* escaped */"
  quit_keeping_the_editors_change "$main"
}

# In German under twm.
twice() {
  local main bench editor box
  main=$(window quon) || return 1
  new_project rechner || return 2
  read -r bench editor < <(new_function "$main") && [ -n "$editor" ] || return 3
  wait_focus "$editor" || return 4
  xdotool type --delay 20 "/* twice closed */"
  # Two close requests, one question; Escape takes it away.
  "$WMCLOSE" "$editor" || return 5
  box=$(question) || return 5
  "$WMCLOSE" "$editor" || return 5
  xdotool key Escape
  wait_gone "$box" || return 6
  wait_until 20 "no question" questions_up 0 || return 6
  is_viewable "$editor" || return 6
  quit_keeping_the_editors_change "$main"
}
SH

status=0
run_session run || status=$?
test "$status" -eq 0 || fail "status $status"
"$QUON_LOADCHECK" "$tmp/work/calc.prj" calc || fail "project file does not load"
grep -aq "/\* kept \*/" "$tmp/work/calc.prj" || fail "the function's text was not saved"
grep -aq "/\* twice \*/" "$tmp/work/calc.prj" || fail "the function's second change was not saved"
grep -aq "counts" "$tmp/work/calc.prj" || fail "the function's documentation was not saved"
grep -aq "tally" "$tmp/work/calc.prj" || fail "no function tally in the project"
grep -aq "/\* escaped \*/" "$tmp/work/calc.prj" ||
  fail "the change kept by Escape was not saved"

command -v twm >/dev/null || fail "twm is not installed"
: >"$tmp/out"
: >"$tmp/err"
QUON_SESSION_WM=twm QUON_SESSION_LANG=2 run_session twice || status=$?
test "$status" -eq 0 || fail "in German under twm: status $status"
grep -aq "/\* twice closed \*/" "$tmp/work/rechner.prj" ||
  fail "in German under twm: the change kept by Escape was not saved"
echo "ok"
