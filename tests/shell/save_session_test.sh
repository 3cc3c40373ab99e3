#!/bin/bash
# The installed builder started with a file-size limit below the size of its
# project (`ulimit -f 8`, as on a disk that is full): File > Save shows
# "Unable to save project!" and the builder goes on with the project; it
# quits through the window manager's close (without saving) with status 0. The project file is
# as it was, without a backup or a new file beside it; the defaults file,
# also too large to be written, is not left cut short.
. "$(dirname "$0")/../support/session.sh"
cp "$QUON_SOURCE_DIR/tests/golden/calculator/project.prj" "$tmp/work/calc.prj"
cp "$tmp/work/calc.prj" "$tmp/calc.orig"
test "$(stat -c %s "$tmp/calc.orig")" -gt 8192 || fail "the project fits under the limit"

cat > "$tmp/steps.sh" <<'SH'
# File menu entry n (0 = the first) from the keyboard.
file_entry() { menu_entry "$MAIN" 0 "$1"; }
full_disk_run() {
  local box size
  MAIN=$(window quon) || return 1
  # File > Open, the project typed into the box.
  open_project "$MAIN" "$T/work/calc.prj" || return 2
  wait_file "$T/work/calc.prj.lock" || return 3
  # File > Save: the file cannot be written.
  file_entry 3 || return 4
  box=$(window "Error:?") || return 5
  answer "$box" Return || return 6
  # The builder is still there and leaves as asked. Its question offers
  # saving (the copy it compares with the file cannot be written either);
  # its Quit button, the middle one of the bottom row, quits.
  "$WMCLOSE" "$MAIN"
  box=$(window Question) || return 7
  wait_focus "$box" || return 7
  size=$(xdotool getwindowgeometry "$box" | awk '/Geometry:/ { print $2 }')
  press "$box" $((${size%x*} / 2)) $((${size#*x} - 25))
  wait_gone "$box"
}
SH

status=0
QUON_SESSION_FSIZE=8 run_session full_disk_run || status=$?
test "$status" -eq 0 || fail "the run under the file-size limit: status $status"
cmp -s "$tmp/work/calc.prj" "$tmp/calc.orig" || fail "the project file changed"
left=$(cd "$tmp/work" && ls -A | grep -v '^calc\.prj$' || true)
test -z "$left" || fail "files left beside the project: $left"
grep -q "Can't access" "$tmp/err" || fail "no warning about the defaults file"
test ! -e "$tmp/home/.quonrc" || fail "a defaults file was written past the limit"
echo "ok"
