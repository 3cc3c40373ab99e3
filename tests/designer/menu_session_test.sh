#!/bin/bash
# The menu editors driven as a person would, with the pointer and the
# keyboard through xdotool on the private Xvfb: a dialog gets the menu bar
# File (Open, a toggle, a separator) and Help through Menu > Pulldown menu
# and its submenu editor, and a popup menu of two entries; the live bar
# posts File's pulldown; the project is saved and holds both menus.
. "$(dirname "$0")/../support/session.sh"

cat > "$tmp/steps.sh" <<'SH'
# Types the text into the editor's text field (pointer over it) and Return.
enter() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  xdotool type --delay 20 "$4"
  xdotool key Return
}

first_run() {
  local main box control preview bar sub pop menu
  main=$(window quon) || return 1
  # File > New: the project "calc".
  new_project calc || return 2
  new_dialog Hello || return 3
  control=$(window Control) || return 4
  preview=$(window Hello) || return 4
  # Menu > Pulldown menu: File and Help, then File's submenu.
  menu_entry "$control" 3 0 || return 5
  bar=$(window Mainmenu) || return 5
  enter "$bar" 100 240 "File"
  enter "$bar" 100 240 "Help"
  press "$bar" 60 56
  press "$bar" 320 306
  sub=$(window Submenues) || return 6
  enter "$sub" 100 225 "Open"
  press "$sub" 353 79
  press "$sub" 353 119
  press "$sub" 77 410
  wait_gone "$sub" || return 7
  press "$bar" 64 405
  wait_gone "$bar" || return 8
  # The live bar: File posts its pulldown.
  xdotool windowraise "$preview"
  xdotool mousemove --window "$preview" 20 15 click 1
  menu=$(wait_menu "$preview") || return 9
  xdotool key Escape
  wait_gone "$menu" || return 9
  # Menu > Popup menu with two entries.
  menu_entry "$control" 3 1 || return 10
  pop=$(window Popupmenues) || return 10
  enter "$pop" 100 225 "One"
  enter "$pop" 100 225 "Two"
  press "$pop" 77 410
  wait_gone "$pop" || return 11
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 12
  menu_entry "$main" 0 5
}
SH

status=0
run_session first_run || status=$?
test "$status" -eq 0 || fail "status $status"
prj=$tmp/work/calc.prj
test -f "$prj" || fail "no project file"
"$QUON_LOADCHECK" "$prj" calc || fail "project file does not load"
for text in PulldownMenu Popup_Menubar File Help Open NewToggle One Two; do
  grep -aq "$text" "$prj" || fail "$text is not in the project"
done
grep -aq "_SEP" "$prj" || fail "no separator in the project"
echo "ok"
