#!/bin/bash
# The installed builder driven as a person would, with the pointer and the
# keyboard through xdotool on the private Xvfb: create a project and close
# it without saving when asked, create it again, save it, close it (nothing
# left to save: nothing asks), quit; start again, reopen the project from the File menu's
# recent list, save again, quit without a question to save, add a dialog and
# quit saving it. The project file and its
# ".BAK" are on disk and both load. A third run types absolute paths into
# the file boxes, closes the language chooser through the window manager,
# and lets a second builder try the project the first one holds; no lock
# file is left once both have quit.
. "$(dirname "$0")/../support/session.sh"
mkdir -p "$tmp/other"

cat > "$tmp/steps.sh" <<'SH'
# File menu entry n (0 = the first): a click posts the menu with its first
# entry highlighted, the arrow keys and Return choose; the menu is gone
# again before the next step.
file_entry() {
  xdotool mousemove --window "$MAIN" 20 15 click 1
  local menu keys=() i
  menu=$(wait_menu "$MAIN") || return 1
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  xdotool key "${keys[@]}" Return
  wait_gone "$menu"
}
# The middle button of the bottom row of box $1 pressed (Close of File >
# Close: Escape would keep the project).
press_middle() {
  local size
  wait_focus "$1" || return 1
  size=$(xdotool getwindowgeometry "$1" | awk '/Geometry:/ { print $2 }')
  press "$1" $((${size%x*} / 2)) $((${size#*x} - 25))
  wait_gone "$1"
}
no_file() { [ ! -e "$1" ]; }
# The conditions above run in the shell that quon_xwait starts.
export -f no_file
# Options > Language from the keyboard: the File menu posted, four menus
# to the right, Return.
language_chooser() {
  menu_keys "$MAIN" Right Right Right Right Return || return 1
  wait_window "^Language dialog\$"
}
# Entries of the File menu: New 0, Open 1, Close 2, Save 3, Save as 4,
# Save and quit 5, then the recent projects, then Quit.
first_run() {
  MAIN=$(main_window) || return 1
  local box
  # Closed before it was ever saved, the new project asks: its middle
  # button closes it without saving.
  new_project calc || return 2
  file_entry 2 || return 4
  box=$(window Question) || return 4
  press_middle "$box" || return 4
  [ ! -e "$QUON_TMP/work/calc.prj" ] || return 4
  new_project calc || return 2
  file_entry 3 || return 3
  wait_file "$QUON_TMP/work/calc.prj" || return 3
  # Right after its save it has nothing to save: Close asks nothing.
  file_entry 2 || return 4
  file_entry 6 || return 5
  box=$(window Question) || return 5
  wait_focus "$box" || return 5
  xdotool key Return
}
# Paths typed into the boxes start with '/': they are taken as they stand.
# The language chooser closed by the window manager leaves the main window
# usable. A second builder finds the project locked.
third_run() {
  local T=$QUON_TMP box
  MAIN=$(main_window) || return 1
  # New, with a path outside the box's directory.
  file_entry 0 || return 2
  box=$(window "$CREATE_TITLE") || return 2
  type_path "$box" "$T/other/typed" || return 3
  # The new project's info dialog comes up; the window manager closes it.
  box=$(window "$INFO_TITLE") || return 3
  "$WMCLOSE" "$box"
  wait_gone "$box" || return 3
  # Options > Language, closed as a window manager closes it.
  box=$(language_chooser) || return 4
  "$WMCLOSE" "$box"
  wait_gone "$box" || return 5
  # The menus work again: Save writes the new project where it was named,
  # and locks it.
  file_entry 3 || return 6
  wait_file "$T/other/typed.prj" || return 6
  wait_file "$T/other/typed.prj.lock" || return 7
  # Open, with a path outside the box's start directory.
  file_entry 1 || return 8
  box=$(window "Attention") || return 8
  answer "$box" Return || return 8
  box=$(window "$LOAD_TITLE") || return 9
  type_path "$box" "$T/work/calc.prj" || return 9
  wait_file "$T/work/calc.prj.lock" || return 10
  wait_until 20 "the lock of the project left" --file "$T/other/typed.prj.lock" no_file "$T/other/typed.prj.lock" || return 11
  # A second builder opens the same project: the locked box.
  second_builder || return 12
  MAIN=$SECOND
  file_entry 1 || { kill_process "$SECOND_TOKEN"; return 13; }
  box=$(window "$LOAD_TITLE") || { kill_process "$SECOND_TOKEN"; return 13; }
  type_path "$box" "$T/work/calc.prj" || { kill_process "$SECOND_TOKEN"; return 13; }
  box=$(window "Error") || { kill_process "$SECOND_TOKEN"; return 14; }
  answer "$box" Return || { kill_process "$SECOND_TOKEN"; return 15; }
  # It leaves without a project; the first builder's lock stays.
  second_builder_quits || return 16
  [ -e "$T/work/calc.prj.lock" ] || { echo "the second builder took the lock" >>"$T/err"; return 19; }
  # The first builder quits; the project is as its file holds it.
  MAIN=$(main_window) || return 20
  file_entry 7 || return 21
  box=$(window Question) || return 21
  wait_focus "$box" || return 21
  xdotool key Return
}
# Quit offers saving only while the project differs from its file: right
# after Save its box has Quit and Cancel (Escape cancels, the builder runs
# on); after a new dialog it has Save, Quit and Cancel (Return saves).
second_run() {
  MAIN=$(main_window) || return 1
  file_entry 6 || return 2
  file_entry 3 || return 3
  wait_file "$QUON_TMP/work/calc.prj.BAK" || return 3
  file_entry 7 || return 4
  local box control
  box=$(window Question) || return 4
  answer "$box" Escape || return 4
  new_dialog Hello || return 5
  control=$(window Control) || return 5
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 5
  file_entry 7 || return 6
  box=$(window Question) || return 6
  wait_focus "$box" || return 6
  xdotool key Return
}
SH


status=0
run_session first_run || status=$?
test "$status" -eq 0 || fail "first run: status $status"
test -f "$tmp/work/calc.prj" || fail "no project file"
test ! -e "$tmp/work/calc.prj.BAK" || fail "a backup after one save"
grep -q "$tmp/work/calc.prj" "$tmp/home/.quonrc" || fail "project not in the recent list"
grep -q "$tmp/work/" "$tmp/home/.quonrc" || fail "no LoadPrjDir"

status=0
run_session second_run || status=$?
test "$status" -eq 0 || fail "second run: status $status"
test -f "$tmp/work/calc.prj" || fail "project file gone"
test -f "$tmp/work/calc.prj.BAK" || fail "no backup"
"$QUON_LOADCHECK" "$tmp/work/calc.prj" calc || fail "project file does not load"
grep -aq Hello "$tmp/work/calc.prj" || fail "the new dialog was not saved on quitting"
"$QUON_LOADCHECK" "$tmp/work/calc.prj.BAK" calc || fail "backup does not load"
touch "$tmp/out2" "$tmp/err2"
status=0
run_session third_run || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- second builder"; cat "$tmp/out2" "$tmp/err2"
  fail "third run: status $status"
fi
test -f "$tmp/other/typed.prj" || fail "the typed path was not taken as it stands"
"$QUON_LOADCHECK" "$tmp/other/typed.prj" typed || fail "typed project does not load"
locks=$(ls -a "$tmp/work" "$tmp/other" | grep '\.lock$' || true)
test -z "$locks" || fail "lock files left after quit: $locks"
echo "ok"
