#!/bin/bash
# The installed builder driven as a person would, with the pointer and the
# keyboard through xdotool on the private Xvfb: a project whose push button
# shows the picture file "pic.xpm", where a FIFO stands in the picture's
# place. File > Open, then the dialog's thumbnail: the designer shows the
# dialog with its button (the builder does not wait on the FIFO), and the
# menus still open: File > Quit ends the builder.
. "$(dirname "$0")/../support/session.sh"
cp "$(dirname "$0")/pushpicture.prj" "$tmp/work/calc.prj"
mkfifo "$tmp/work/pic.xpm"

cat > "$tmp/steps.sh" <<'SH'
# The dialog's thumbnail in window $1 (the main window): the child of the
# size that a 300 x 200 dialog at scale 4 gives (83 x 58); prints its
# centre on the screen.
thumbnail_at() {
  xwininfo -id "$1" -tree 2>/dev/null |
    awk '/ 83x58\+-?[0-9]+\+-?[0-9]+  \+-?[0-9]+\+-?[0-9]+/ {
           match($0, /  \+-?[0-9]+\+-?[0-9]+/); split(substr($0, RSTART + 3, RLENGTH - 3), a, "+")
           print a[1] + 41, a[2] + 29; exit 0 }' | grep .
}
export -f thumbnail_at

session() {
  local T=$QUON_TMP main box control centre
  main=$(window quon) || return 1
  # File > Open the project.
  open_project "$main" "$T/work/calc.prj" || return 2
  wait_file "$T/work/calc.prj.lock" || return 2
  # The dialog's thumbnail opens the designer, which shows the button.
  centre=$(wait_until 20 "the dialog's thumbnail" thumbnail_at "$main") || return 3
  xdotool mousemove $centre click 1
  control=$(window Control) || return 4
  wait_until 20 "the button in the preview" widget_geometry Calculator >/dev/null || return 5
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 6
  # File > Quit (no recent project is listed yet), and Return to the
  # question.
  menu_entry "$main" 0 6 || return 7
  box=$(window Question) || return 7
  wait_focus "$box" || return 7
  xdotool key Return
}
SH

status=0
run_session session || status=$?
test "$status" -eq 0 || fail "session: status $status"
echo "ok"
