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

cat > "$tmp/session.sh" <<'SH'
# One run of the builder; $1 names the steps to play (a shell function).
set -u
T=$QUON_TMP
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
for _ in $(seq 100); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
  echo "builder still running after $1" >>"$T/err"
  kill $pid
  exit 91
fi
wait $pid
SH

cat > "$tmp/steps.sh" <<'SH'
# The visible window with that title; waits at most 10 seconds.
window() {
  local w
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    sleep 0.1
  done
  echo "no window '$1'" >>"$QUON_TMP/err"
  return 1
}
# The main window: class Quon, 567 x 420.
main_window() {
  local w
  for _ in $(seq 150); do
    for w in $(xdotool search --onlyvisible --class '^Quon$' 2>/dev/null); do
      if xdotool getwindowgeometry "$w" | grep -q 'Geometry: 567x420'; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.1
  done
  echo "no main window" >>"$QUON_TMP/err"
  return 1
}
focus() { timeout 10 xdotool windowfocus --sync "$1" || true; sleep 0.2; }
# File menu entry n (0 = the first): a click posts the menu with its first
# entry highlighted, the arrow keys and Return choose.
file_entry() {
  xdotool mousemove --window "$MAIN" 20 15 click 1
  sleep 0.4
  local i
  for ((i = 0; i < $1; i++)); do xdotool key Down; sleep 0.05; done
  xdotool key Return
  sleep 0.4
}
wait_file() {
  for _ in $(seq 100); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  echo "no file $1" >>"$QUON_TMP/err"
  return 1
}
# Entries of the File menu: New 0, Open 1, Close 2, Save 3, Save as 4,
# Save and quit 5, then the recent projects, then Quit.
first_run() {
  MAIN=$(main_window) || return 1
  file_entry 0
  local box
  box=$(window CreateProject) || return 2
  focus "$box"
  xdotool key End
  xdotool type --delay 20 "calc"
  xdotool key Return
  sleep 0.5
  file_entry 3
  wait_file "$QUON_TMP/work/calc.prj" || return 3
  file_entry 2
  box=$(window Question) || return 4
  focus "$box"
  xdotool key Escape
  sleep 0.5
  file_entry 6
  box=$(window Question) || return 5
  focus "$box"
  xdotool key Return
}
second_run() {
  MAIN=$(main_window) || return 1
  file_entry 6
  sleep 0.5
  file_entry 3
  wait_file "$QUON_TMP/work/calc.prj.BAK" || return 3
  file_entry 7
  local box
  box=$(window Question) || return 5
  focus "$box"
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
