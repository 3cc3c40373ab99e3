#!/bin/bash
# Two installed builders driven as a person would: the first makes a
# project whose file name is 255 bytes long and saves it; a hard link to
# the file is made beside it. The second builder tries the project by the
# link and by its own long name: both times the locked box, and it quits
# without a project. The two names still lead to one file, and no lock
# file is left once both have quit.
. "$(dirname "$0")/../support/session.sh"
long=$(printf 'p%.0s' $(seq 251))
export LONG_NAME=$long

cat > "$tmp/steps.sh" <<'SH'
# The visible main windows (class Quon, 567 x 420), one per line.
main_windows() {
  local w
  for w in $(xdotool search --onlyvisible --class '^Quon$' 2>/dev/null); do
    xdotool getwindowgeometry "$w" 2>/dev/null | grep -q 'Geometry: 567x420' && echo "$w"
  done
  return 0
}
# The main window that is not in the list $1.
new_main_window() {
  local w
  for w in $(main_windows); do
    case " $1 " in *" $w "*) ;; *) echo "$w"; return 0 ;; esac
  done
  return 1
}
# A lock file in the project folder.
has_lock() { ls -A "$QUON_TMP/work" | grep -q '\.lock$'; }
export -f main_windows new_main_window has_lock
# Answers the box with a key; the box is gone before the next step.
answer() {
  wait_focus "$1" || return 1
  xdotool key "$2"
  wait_gone "$1"
}
# File > Open in window $1 with the path $2 typed into the box: the
# locked box, answered.
open_locked() {
  local box
  menu_entry "$1" 0 1 || return 1
  box=$(window LoadProject) || return 1
  wait_focus "$box" || return 1
  xdotool key End
  xdotool key --delay 2 --repeat 300 BackSpace
  xdotool type --delay 10 "$2"
  answer "$box" Return || return 1
  box=$(window "Fehler:") || return 2
  answer "$box" Return
}
two_builders() {
  local T=$QUON_TMP main box others second pid2
  main=$(window quon) || return 1
  # File > New with the long name, the info dialog closed, File > Save.
  menu_entry "$main" 0 0 || return 2
  box=$(window CreateProject) || return 2
  wait_focus "$box" || return 2
  xdotool key End
  xdotool type --delay 10 "$LONG_NAME"
  answer "$box" Return || return 2
  box=$(window "Project Info") || return 3
  "$WMCLOSE" "$box"
  wait_gone "$box" || return 3
  menu_entry "$main" 0 3 || return 4
  wait_file "$T/work/$LONG_NAME.prj" || return 4
  wait_until 20 "the project's lock" --file "$T/work/$LONG_NAME.prj" has_lock || return 5
  ln "$T/work/$LONG_NAME.prj" "$T/work/link.prj" || return 6
  # The second builder.
  others=$(main_windows | tr '\n' ' ')
  HOME=$T/home QUON=$T/inst "$T/inst/bin/quon" -xrm '*Language: 1' >>"$T/out2" 2>>"$T/err2" &
  pid2=$!
  wait_until 30 "a second main window" new_main_window "$others" >/dev/null || { kill $pid2; return 7; }
  second=$(new_main_window "$others")
  open_locked "$second" "$T/work/link.prj" || { kill $pid2; return 8; }
  open_locked "$second" "$T/work/$LONG_NAME.prj" || { kill $pid2; return 9; }
  # It leaves without a project.
  "$WMCLOSE" "$second"
  box=$(window Question) || { kill $pid2; return 10; }
  answer "$box" Return || { kill $pid2; return 10; }
  wait_exit $pid2 || { kill $pid2; return 11; }
  wait $pid2 || return 12
  has_lock || { echo "the second builder took the lock" >>"$T/err"; return 13; }
  # The first builder quits; its project is as saved.
  "$WMCLOSE" "$main"
  box=$(window Question) || return 14
  wait_focus "$box" || return 14
  xdotool key Return
}
SH

touch "$tmp/out2" "$tmp/err2"
status=0
run_session two_builders || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- second builder"; cat "$tmp/out2" "$tmp/err2"
  fail "status $status"
fi
test "$tmp/work/$long.prj" -ef "$tmp/work/link.prj" || fail "the names lead to two files"
"$QUON_LOADCHECK" "$tmp/work/$long.prj" "$long" || fail "the project does not load"
locks=$(ls -A "$tmp/work" | grep '\.lock$' || true)
test -z "$locks" || fail "lock files left after quit: $locks"
echo "ok"
