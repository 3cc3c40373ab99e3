#!/bin/bash
# The installed builder driven as a person would, with the pointer and the
# keyboard through xdotool on the private Xvfb: create a project and a
# dialog, switch on "Edit by create" in the designer's options, pick the
# push button from the Widgets menu, drag it into the dialog's form, name it
# "okButton" in the attribute dialog, close the designer, save and quit.
# A second run reopens the project from the recent list and the designer
# from the dialog's thumbnail: the button's window is where it was placed.
. "$(dirname "$0")/../support/session.sh"

cat > "$tmp/steps.sh" <<'SH'
first_run() {
  local T=$QUON_TMP main box control preview attr
  main=$(window quon) || return 1
  # File > New: the project "calc".
  new_project calc || return 2
  # Dialog > Create: the title, Return to the ID (made from the title),
  # Return to Ok, which the space bar presses.
  new_dialog Hello || return 3
  control=$(window Control) || return 4
  preview=$(window Hello) || return 4
  # Options > Edit by create (the sixth entry), then Widgets > Push Button.
  menu_entry "$control" 5 5 || return 5
  menu_entry "$control" 1 1 || return 6
  # Drag the button's rectangle in the dialog's form; the preview is
  # brought to the front first, as a click on it would.
  xdotool windowraise "$preview"
  drag "$preview" 60 60 180 100
  # The attribute dialog opens at the release: the ID, then Ok.
  attr=$(window Widget_Attribute) || return 7
  wait_focus "$attr" || return 7
  xdotool key End
  xdotool key --delay 2 --repeat 40 BackSpace
  xdotool type --delay 20 "okButton"
  xdotool mousemove --window "$attr" 95 566 click 1
  wait_gone "$attr" || return 8
  wait_until 20 "the button in the preview" widget_geometry Hello >"$T/placed" || return 9
  # The designer closes as the window manager closes it; File > Save and
  # quit.
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 10
  menu_entry "$main" 0 5
}

second_run() {
  local main control
  main=$(window quon) || return 1
  # File > the recent project.
  menu_entry "$main" 0 6 || return 2
  click_thumbnail "$main" || return 3
  control=$(window Control) || return 4
  wait_until 20 "the button in the preview" widget_geometry Hello >"$QUON_TMP/reopened" ||
    return 5
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 6
  menu_entry "$main" 0 5
}
SH


status=0
run_session first_run || status=$?
test "$status" -eq 0 || fail "first run: status $status"
test -f "$tmp/work/calc.prj" || fail "no project file"
"$QUON_LOADCHECK" "$tmp/work/calc.prj" calc || fail "project file does not load"
grep -aq okButton "$tmp/work/calc.prj" || fail "the button's ID is not in the project"
placed=$(cat "$tmp/placed")
# The rectangle dragged from (60,60) to (180,100).
[[ $placed =~ ^120x([0-9]+)\+60\+60$ ]] || fail "button placed at $placed"
height=${BASH_REMATCH[1]}
((height >= 30 && height <= 40)) || fail "button placed at $placed"

status=0
run_session second_run || status=$?
test "$status" -eq 0 || fail "second run: status $status"
reopened=$(cat "$tmp/reopened")
test "$reopened" = "$placed" || fail "button at $reopened after reopening, placed at $placed"
echo "ok"
