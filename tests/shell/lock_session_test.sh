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
# A lock file in the project folder.
has_lock() { ls -A "$QUON_TMP/work" | grep -q '\.lock$'; }
export -f has_lock
# File > Open in window $1 with the path $2 typed into the box: the
# locked box, answered.
open_locked() {
  local box
  open_project "$1" "$2" || return 1
  box=$(window "Fehler:") || return 2
  answer "$box" Return
}
two_builders() {
  local T=$QUON_TMP main box
  main=$(window quon) || return 1
  # File > New with the long name, the info dialog closed, File > Save.
  new_project "$LONG_NAME" || return 2
  menu_entry "$main" 0 3 || return 4
  wait_file "$T/work/$LONG_NAME.prj" || return 4
  wait_until 20 "the project's lock" --file "$T/work/$LONG_NAME.prj" has_lock || return 5
  ln "$T/work/$LONG_NAME.prj" "$T/work/link.prj" || return 6
  # The second builder.
  second_builder || return 7
  open_locked "$SECOND" "$T/work/link.prj" || { kill $SECOND_PID; return 8; }
  open_locked "$SECOND" "$T/work/$LONG_NAME.prj" || { kill $SECOND_PID; return 9; }
  # It leaves without a project.
  second_builder_quits || return 10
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
