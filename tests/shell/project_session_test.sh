#!/bin/bash
# The installed builder driven as a person would, with the pointer and the
# keyboard through xdotool on the private Xvfb: create a project, save it, close it without
# saving again, quit; start again, reopen the project from the File menu's
# recent list, save again and quit without saving. The project file and its
# ".BAK" are on disk and both load.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
command -v xdotool >/dev/null || { echo "xdotool missing"; exit 1; }
cmake --install "$QUON_BUILD_DIR" --prefix "$tmp/inst" >/dev/null
mkdir -p "$tmp/home" "$tmp/work"
export QUON_TMP=$tmp
export XWAIT="$(cd "$(dirname "$0")/../support" && pwd)/xwait.sh"
export XWAIT_LOG=$tmp/err

cat > "$tmp/session.sh" <<'SH'
# One run of the builder; $1 names the steps to play (a shell function).
set -u
T=$QUON_TMP
. "$XWAIT"
. "$T/steps.sh"
cd "$T/work"
HOME=$T/home QUON=$T/inst "$T/inst/bin/quon" -xrm '*Language: 1' >>"$T/out" 2>>"$T/err" &
pid=$!
status=0
"$1" || status=$?
if [ $status -ne 0 ]; then
  echo "step failed: $1 ($status)" >>"$T/err"
  kill $pid 2>/dev/null
  exit 90
fi
if ! wait_exit $pid 30; then
  echo "builder still running after $1" >>"$T/err"
  kill $pid
  exit 91
fi
wait $pid
SH

cat > "$tmp/steps.sh" <<'SH'
# The visible window with that title.
window() { wait_window "^$1\$"; }
# The main window: class Quon, 567 x 420.
is_main_window() {
  local w
  for w in $(xdotool search --onlyvisible --class '^Quon$' 2>/dev/null); do
    xdotool getwindowgeometry "$w" | grep -q 'Geometry: 567x420' && return 0
  done
  return 1
}
main_window() {
  wait_until 30 "the main window" is_main_window || return 1
  local w
  for w in $(xdotool search --onlyvisible --class '^Quon$' 2>/dev/null); do
    if xdotool getwindowgeometry "$w" | grep -q 'Geometry: 567x420'; then
      echo "$w"
      return 0
    fi
  done
}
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
# Answers the box with a key; the box is gone before the next step.
answer() {
  wait_focus "$1" || return 1
  xdotool key "$2"
  wait_gone "$1"
}
# Entries of the File menu: New 0, Open 1, Close 2, Save 3, Save as 4,
# Save and quit 5, then the recent projects, then Quit.
first_run() {
  MAIN=$(main_window) || return 1
  file_entry 0 || return 1
  local box
  box=$(window CreateProject) || return 2
  wait_focus "$box" || return 2
  xdotool key End
  xdotool type --delay 20 "calc"
  answer "$box" Return || return 2
  file_entry 3 || return 3
  wait_file "$QUON_TMP/work/calc.prj" || return 3
  file_entry 2 || return 4
  box=$(window Question) || return 4
  answer "$box" Escape || return 4
  file_entry 6 || return 5
  box=$(window Question) || return 5
  wait_focus "$box" || return 5
  xdotool key Return
}
second_run() {
  MAIN=$(main_window) || return 1
  file_entry 6 || return 2
  file_entry 3 || return 3
  wait_file "$QUON_TMP/work/calc.prj.BAK" || return 3
  file_entry 7 || return 5
  local box
  box=$(window Question) || return 5
  wait_focus "$box" || return 5
  xdotool key Escape
}
SH

fail() {
  { echo "FAIL: $*"; echo "--- stdout"; cat "$tmp/out" || true; echo "--- stderr"; cat "$tmp/err" || true; } >&2
  exit 1
}
touch "$tmp/out" "$tmp/err"

status=0
"$QUON_XVFB_HELPER" bash "$tmp/session.sh" first_run || status=$?
test "$status" -eq 0 || fail "first run: status $status"
test -f "$tmp/work/calc.prj" || fail "no project file"
test ! -e "$tmp/work/calc.prj.BAK" || fail "a backup after one save"
grep -q "$tmp/work/calc.prj" "$tmp/home/.quonrc" || fail "project not in the recent list"
grep -q "$tmp/work/" "$tmp/home/.quonrc" || fail "no LoadPrjDir"

status=0
"$QUON_XVFB_HELPER" bash "$tmp/session.sh" second_run || status=$?
test "$status" -eq 0 || fail "second run: status $status"
test -f "$tmp/work/calc.prj" || fail "project file gone"
test -f "$tmp/work/calc.prj.BAK" || fail "no backup"
"$QUON_LOADCHECK" "$tmp/work/calc.prj" calc || fail "project file does not load"
"$QUON_LOADCHECK" "$tmp/work/calc.prj.BAK" calc || fail "backup does not load"
echo "ok"
