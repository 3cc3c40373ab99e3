#!/bin/bash
# Windows reopen where they were left, without a window manager and under
# the reparenting window manager twm (once more with twm lagging behind, as
# on a busy machine), and opening and closing them changes nothing of the
# project. The installed builder is driven with pointer and keyboard
# through xdotool:
# - a first run makes a project and a dialog; its toolbox is moved aside;
#   in the designer File > Save Project, File > Maindialog, then File >
#   Quit: the builder must quit without asking to save first (Return would
#   answer "Save" and write the project again);
# - a second run opens the project again: the toolbox is where the first
#   run left it; the dialog's Init-procedure editor, opened from the
#   designer's dialog options, moved and closed by the window manager's
#   close box, reopens where it was left three times over;
# - in the first run the Clipboard window, opened from the designer's
#   Options menu, shows whole on the screen beside the Control window, the
#   preview and the toolbox, frames included.
# The arguments name the ways it runs (none, twm, lagging-twm; all three
# where none is named): CTest runs each as an entry of its own.
. "$(dirname "$0")/../support/session.sh"

cat > "$tmp/steps.sh" <<'SH'
# Size and place of a window on the screen, "WxH+X+Y".
place() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }'
}

# Window $1 is no longer at the place $2.
moved() { [ "$(place "$1")" != "$2" ]; }
# Size and place of what holds window $1 on the screen (a window manager's
# frame, or the window itself), "W H X Y".
outer() {
  local w=$1 root parent
  root=$(xwininfo -root | awk '/Window id:/ { print $4; exit }')
  while :; do
    parent=$(xwininfo -children -id "$w" | awk '/Parent window id:/ { print $4; exit }')
    [ "$parent" = "$root" ] && break
    w=$parent
  done
  xwininfo -id "$w" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Border width:/ { b = $3 } /Width:/ { w = $2 } /Height:/ { h = $2 }
    END { print w + 2 * b, h + 2 * b, x - b, y - b }'
}
export -f place moved outer

first_run() {
  local T=$QUON_TMP main control toolbox question clip w
  main=$(window quon) || return 1
  new_project calc || return 2
  new_dialog Hello || return 3
  control=$(window Control) || return 4
  toolbox=$(window Toolbox) || return 5
  # Options > Clipboard: where the Clipboard window shows beside the others.
  menu_entry "$control" 5 1 || return 11
  clip=$(window Clipboard) || return 11
  for w in "$clip" "$control" "$(window Hello)" "$toolbox"; do outer "$w"; done >"$T/beside"
  "$WMCLOSE" "$clip"
  wait_gone "$clip" || return 11
  # The toolbox moved aside, as a person moves it.
  place "$toolbox" >"$T/toolbox0"
  xdotool windowmove "$toolbox" 40 60
  wait_until 20 "the toolbox to move" moved "$toolbox" "$(cat "$T/toolbox0")" || return 5
  place "$toolbox" >"$T/toolbox1"
  # File > Save Project, then File > Maindialog (Undo is insensitive and
  # skipped: Refresh, Generate Project, Save Project, Options, Maindialog).
  menu_entry "$control" 0 2 || return 6
  menu_entry "$control" 0 4 || return 7
  wait_gone "$control" || return 8
  cp "$T/work/calc.prj" "$T/saved.prj"
  # File > Quit, the last entry; the question's first button takes Return.
  menu_keys "$main" Up Return || return 9
  question=$(window Question) || return 10
  wait_focus "$question" || return 10
  xdotool key Return
}

second_run() {
  local T=$QUON_TMP main control toolbox options editor size width height i question
  main=$(window quon) || return 1
  # File > the recent project.
  menu_entry "$main" 0 6 || return 2
  click_thumbnail "$main" || return 3
  control=$(window Control) || return 4
  toolbox=$(window Toolbox) || return 5
  place "$toolbox" >"$T/toolbox2"
  # File > Options: the designer closes, the dialog's options open.
  menu_entry "$control" 0 3 || return 6
  options=$(window DialogOptions) || return 7
  # Init-procedure lies at 2 to 11 and 21 to 25 fortieths of the work area,
  # which ends above the quick-help line.
  size=$(place "$options")
  width=${size%%x*}
  height=${size#*x}
  height=${height%%+*}
  for i in 0 1 2 3; do
    press "$options" $((width * 13 / 80)) $(((height - 40) * 23 / 40))
    editor=$(window Hello) || return 8
    if [ $i = 0 ]; then
      # Opened where editors open first, it is moved away before it closes.
      place "$editor" >"$T/editor0"
      xdotool windowmove "$editor" 300 200
      wait_until 20 "the editor to move" moved "$editor" "$(cat "$T/editor0")" || return 9
    fi
    place "$editor" >"$T/editor$i"
    "$WMCLOSE" "$editor"
    wait_gone "$editor" || return 10
  done
  "$WMCLOSE" "$options"
  wait_gone "$options" || return 11
  menu_keys "$main" Up Return || return 12
  question=$(window Question) || return 13
  wait_focus "$question" || return 13
  xdotool key Return
}
SH

[ $# -gt 0 ] || set -- none twm lagging-twm
for wm in "$@"; do
  case $wm in none | twm | lagging-twm) ;; *) fail "unknown way to run: $wm" ;; esac
  if [ $wm != none ]; then
    command -v twm >/dev/null || fail "twm is not installed"
    export QUON_SESSION_WM=twm
  fi
  [ $wm != lagging-twm ] || export QUON_SESSION_WM_LAG=1
  rm -rf "$tmp/home" "$tmp/work"
  mkdir -p "$tmp/home" "$tmp/work"
  status=0
  run_session first_run || status=$?
  test "$status" -eq 0 || fail "$wm: first run: status $status"
  # The clipboard (the first line) lies on the screen and clear of the others.
  problems=$(awk 'NR == 1 { w = $1; h = $2; x = $3; y = $4
      if (x < 0 || y < 0 || x + w > 1280 || y + h > 1024) print "the clipboard " $0 " leaves the screen"
      next }
    x < $3 + $1 && $3 < x + w && y < $4 + $2 && $4 < y + h { print "the clipboard " w " " h " " x " " y " covers " $0 }' "$tmp/beside")
  test -z "$problems" || fail "$wm: $problems"
  cmp -s "$tmp/saved.prj" "$tmp/work/calc.prj" ||
    fail "$wm: the project counted as changed after the designer closed:" \
      "$(diff <("$QUON_DUMP" "$tmp/saved.prj") <("$QUON_DUMP" "$tmp/work/calc.prj"))"

  status=0
  run_session second_run || status=$?
  test "$status" -eq 0 || fail "$wm: second run: status $status"
  test "$(cat "$tmp/toolbox2")" = "$(cat "$tmp/toolbox1")" ||
    fail "$wm: toolbox at $(cat "$tmp/toolbox2") after reopening, left at $(cat "$tmp/toolbox1")"
  for i in 1 2 3; do
    test "$(cat "$tmp/editor$i")" = "$(cat "$tmp/editor0")" ||
      fail "$wm: editor at $(cat "$tmp/editor$i") when reopened $i times, left at $(cat "$tmp/editor0")"
  done
done
echo "ok"
