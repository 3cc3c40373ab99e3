#!/bin/bash
# The installed builder driven as a person would, with the pointer and the
# keyboard through xdotool on the private Xvfb: the calculator project
# (function "add", the callback "equalsCb" calling it) is opened; from
# Workbench > Functions the project-wide search replaces "add" by "plus":
# Replace in the first text, Replace all in the next, which carries on to
# the end; each text is saved; Save and quit. The project file holds only
# "plus". A second run types "  2nd func" and Return into the workbench's
# function field: the editor of "_2ndfunc" opens with the function
# template, and the saved project has the function.
. "$(dirname "$0")/../support/session.sh"
cp "$QUON_SOURCE_DIR/tests/golden/calculator/project.prj" "$tmp/work/calc.prj"

cat > "$tmp/steps.sh" <<'SH'
workbench() {
  menu_entry "$1" 3 0 || return 1
  window Functions
}

first_run() {
  local main bench dialog box second
  main=$(window quon) || return 1
  open_project "$main" "$QUON_TMP/work/calc.prj" || return 2
  bench=$(workbench "$main") || return 3
  # Search: the dialog takes the focus in its search field.
  xdotool mousemove --window "$bench" 70 465 click 1
  dialog=$(window "Search & Replace") || return 4
  wait_focus "$dialog" || return 4
  xdotool type --delay 20 "add"
  xdotool mousemove --window "$dialog" 370 75 click 1
  xdotool type --delay 20 "plus"
  xdotool mousemove --window "$dialog" 75 244 click 1
  # The first text that holds it: Replace (the box's default button).
  box=$(window Replace) || return 5
  wait_focus "$box" || return 5
  xdotool key Return
  wait_gone "$box" || return 5
  # The next text: Replace all carries on to the end.
  second=$(window Replace) || return 6
  # Its buttons are gadgets: Replace all is the right one of the bottom
  # row of the fixed 369 x 131 box.
  wait_focus "$second" || return 6
  xdotool mousemove --window "$second" 300 105 click 1
  wait_gone "$second" || return 6
  wait_window "^Search & Replace\$" >/dev/null || return 7
  "$WMCLOSE" "$dialog"
  wait_gone "$dialog" || return 7
  menu_entry "$main" 0 5
}

second_run() {
  local main bench editor
  main=$(window quon) || return 1
  open_project "$main" "$QUON_TMP/work/calc.prj" || return 2
  bench=$(workbench "$main") || return 3
  xdotool mousemove --window "$bench" 137 365 click 1
  wait_focus "$bench" || return 4
  xdotool type --delay 20 "  2nd func"
  xdotool key Return
  editor=$(window _2ndfunc) || return 5
  "$WMCLOSE" "$editor"
  wait_gone "$editor" || return 6
  menu_entry "$main" 0 5
}
SH

status=0
run_session first_run || status=$?
test "$status" -eq 0 || fail "first run: status $status"
prj=$tmp/work/calc.prj
"$QUON_LOADCHECK" "$prj" calc || fail "project file does not load"
grep -aq "int plus(int a, int b)" "$prj" || fail "the function was not renamed"
grep -aq 'plus(1, 2)' "$prj" || fail "the callback does not call plus"
! grep -aq 'add(' "$prj" || fail "an add( is left"

status=0
run_session second_run || status=$?
test "$status" -eq 0 || fail "second run: status $status"
grep -aq "_2ndfunc(void)" "$prj" || fail "no _2ndfunc in the project"
echo "ok"
