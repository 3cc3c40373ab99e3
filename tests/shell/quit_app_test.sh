#!/bin/bash
# The installed builder as a separate process on the private Xvfb, with a
# fresh HOME: it shows its main window (class Quon, 567 x 420), leaves on the
# window manager's close message, once its question is answered, with status
# 0 and writes the defaults file
# (with the recent-projects list it read). Also the installation check.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$QUON_BUILD_DIR" --prefix "$tmp/inst" >/dev/null
export QUON_TMP=$tmp
export XWAIT="$(cd "$(dirname "$0")/../support" && pwd)/xwait.sh"


# Runs the builder and closes it on the same display; fails when the builder
# does not end within 30 seconds.
cat > "$tmp/session.sh" <<'SH'
set -u
. "$XWAIT"
HOME=$QUON_TMP/home QUON=$QUON_TMP/inst "$QUON_TMP/inst/bin/quon" "$@" \
  >"$QUON_TMP/out" 2>"$QUON_TMP/err" &
pid=$!
builder=$(process_token $pid)
# The main window: class Quon, visible, of the size QUON_SIZE ("W H",
# default 567 x 420).
main_window() {
  local w size=${QUON_SIZE:-567 420}
  for w in $(find_windows --onlyvisible --class '^Quon$'); do
    xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: ${size/ /x}\$" &&
      { echo "$w"; return 0; }
  done
  return 1
}
# The help browser's shell exists and is not mapped.
help_shell_unmapped() {
  local w
  for w in $(find_windows --name '^HTML Viewer$'); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsUnMapped' && return 0
  done
  return 1
}
no_intro() { ! visible_window '^Welcome$' >/dev/null; }
export -f main_window help_shell_unmapped no_intro
WAIT_PROGRAMS=$builder
rc=0
w=$(wait_until first "the main window" main_window) || rc=$?
if [ $rc -eq 4 ]; then
  program_ended $pid "the builder" "$QUON_TMP/out" "$QUON_TMP/err" >&2
  exit 92
fi
[ $rc -eq 0 ] || { kill_process "$builder"; exit 90; }
# The help browser's shell exists, unmapped; the intro goes once the main
# window is drawn.
wait_until 10 "an unmapped help browser shell" help_shell_unmapped || { kill_process "$builder"; exit 90; }
wait_until 20 "the intro to go" no_intro || { kill_process "$builder"; exit 90; }
# Closed the way a window manager closes it.
"$QUON_WMCLOSE" "$w" || { kill_process "$builder"; exit 90; }
# The close asks "Do you really want to quit?"; its default button quits.
box=$(wait_window '^(Question|Frage)$') || { kill_process "$builder"; exit 92; }
wait_focus "$box" || { kill_process "$builder"; exit 93; }
xdotool key Return
if ! wait_exit "$builder" 30; then describe_process "$builder" >&2; kill_process "$builder"; exit 91; fi
wait $pid
SH

fail() {
  { echo "FAIL: $*"; echo "--- stdout"; cat "$tmp/out" || true; echo "--- stderr"; cat "$tmp/err" || true; } >&2
  exit 1
}

# The defaults file's head: format byte 4 and the magic 0xFF00FF00 (little
# endian), then 500 slots of 32 bytes; answers the file's size.
check_layout() {
  local f=$1
  test -f "$f" || fail "no $f"
  test "$(od -An -tx1 -N5 "$f" | tr -d ' \n')" = "0400ff00ff" || fail "head of $f"
  local size
  size=$(stat -c %s "$f")
  test "$size" -ge 16005 || fail "$f is $size bytes"
  echo "$size"
}

# 1. A fresh HOME.
mkdir "$tmp/home"
status=0
"$QUON_XVFB_HELPER" bash "$tmp/session.sh" || status=$?
test "$status" -eq 0 || fail "exit status $status"
grep -qx "Quon Version: Quon V 3.0 Release 2.0" "$tmp/out" || fail "version line"
grep -qx "LINUX  Version." "$tmp/out" || fail "LINUX line"
# The installed application defaults file is found: no warning about it.
grep -q "resource file 'Quon'" "$tmp/err" && fail "AppExist warning with the installed defaults file"
size=$(check_layout "$tmp/home/.quonrc")
test "$size" -eq 16005 || fail "fresh table has $size bytes"

# 2. A recent-projects list in the defaults survives the run.
rm -rf "$tmp/home"; mkdir "$tmp/home"
python3 - "$tmp/home/.quonrc" <<'PY'
import struct, sys
slots = [(b"DefPrjAnz", struct.pack("<i", 1)), (b"DefPrj0", b"/work/alpha.prj\0")]
head = bytes([4]) + struct.pack("<I", 0xFF00FF00)
area = b"".join(n.ljust(24, b"\0") + struct.pack("<i", len(v)) + bytes(4) for n, v in slots)
area += bytes(32 * (500 - len(slots)))
open(sys.argv[1], "wb").write(head + area + b"".join(v for _, v in slots))
PY
status=0
"$QUON_XVFB_HELPER" bash "$tmp/session.sh" || status=$?
test "$status" -eq 0 || fail "exit status $status with a recent list"
check_layout "$tmp/home/.quonrc" >/dev/null
grep -q "/work/alpha.prj" "$tmp/home/.quonrc" || fail "recent project lost"
grep -q "DefPrjAnz" "$tmp/home/.quonrc" || fail "recent count lost"

# 3. Resources from the command line: SizeValue out of range falls back to
# 14 with a warning; 10 leaves the nominal 405 x 300; English, no warning
# about the resource file.
status=0
"$QUON_XVFB_HELPER" bash "$tmp/session.sh" -xrm "*SizeValue: 51" -xrm "*AppExist: True" ||
  status=$?
test "$status" -eq 0 || fail "SizeValue 51: exit status $status"
grep -q "Wrong or undefined Ressource-Variable: SizeValue (Default: 14)" "$tmp/err" ||
  fail "SizeValue warning"
grep -q "resource file 'Quon'" "$tmp/err" && fail "AppExist warning although set"
status=0
QUON_SIZE="405 300" "$QUON_XVFB_HELPER" bash "$tmp/session.sh" -xrm "*SizeValue: 10" ||
  status=$?
test "$status" -eq 0 || fail "SizeValue 10: exit status $status"
grep -q "SizeValue" "$tmp/err" && fail "SizeValue 10 warned"

# 4. An installation without data/QUON32: the hint, status 0, no window.
mkdir -p "$tmp/empty/data"
status=0
out=$(env -u DISPLAY QUON="$tmp/empty" "$tmp/inst/bin/quon" 2>&1) || status=$?
test "$status" -eq 0 || fail "missing QUON32: status $status"
grep -q "Unable to access $tmp/empty/data/QUON32" <<<"$out" || fail "missing QUON32: $out"
grep -q "export QUON pathname" <<<"$out" || fail "hint: $out"

# 5. QUON unset: the warning, then the default directory is checked.
if [ ! -e /usr/lib/X11/quon/data/QUON32 ]; then
  status=0
  out=$(env -u DISPLAY -u QUON "$tmp/inst/bin/quon" 2>&1) || status=$?
  test "$status" -eq 0 || fail "QUON unset: status $status"
  grep -q "Environment variable QUON not set" <<<"$out" || fail "QUON unset: $out"
  grep -q "Unable to access /usr/lib/X11/quon/data/QUON32" <<<"$out" || fail "default: $out"
elif [ "${CI:-}" = true ]; then
  fail "QUON unset: an installation in the default directory hides the case"
fi
echo "ok"
