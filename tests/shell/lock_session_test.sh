#!/bin/bash
# Two installed builders driven as a person would: the first makes a
# project whose file name is 255 bytes long and saves it; a hard link to
# the file is made beside it. The second builder tries the project by the
# link and by its own long name: both times the locked box, and it quits
# without a project. The two names still lead to one file.
# Then a project shared with another user through an ACL (on the sticky
# folder and the file): the first builder opens and saves it, and the other
# user's builder is refused it although it may not write the first one's
# lock file. Once the first has quit, the other user opens and saves it:
# the backup is rewritten and stays the owner's. A project cut short
# beside its whole backup offers the backup, which Return opens as the
# project: Save writes the project file whole and leaves the backup as it
# is. No lock file is left once both have quit.
. "$(dirname "$0")/../support/session.sh"
long=$(printf 'p%.0s' $(seq 251))
export LONG_NAME=$long
# Another user's builder needs root to start it as that user.
if [ "$(id -u)" -eq 0 ]; then
  export OTHER_USER=65534
  golden=$QUON_SOURCE_DIR/tests/golden/calculator/project.prj
  chmod 755 "$tmp"
  chmod +t "$tmp/work"
  setfacl -m "u:$OTHER_USER:rwx" "$tmp/work" || fail "setfacl is missing (Debian package acl)"
  cp "$golden" "$tmp/work/shared.prj"
  setfacl -m "u:$OTHER_USER:rw" "$tmp/work/shared.prj"
else
  export OTHER_USER=
  echo "not run as root: the part with another user's builder is left out"
fi

cat > "$tmp/steps.sh" <<'SH'
# A lock file in the project folder.
has_lock() { ls -A "$QUON_TMP/work" | grep -q '\.lock$'; }
export -f has_lock
# File > Open in window $1 with the path $2 typed into the box: the
# locked box, answered.
open_locked() {
  local box
  open_project "$1" "$2" || return 1
  box=$(window "Error") || return 2
  answer "$box" Return
}
# File > Open in window $1, whose builder has a project: its question
# answered with Return, then the path $2 typed into the box.
open_over() {
  local box
  menu_entry "$1" 0 1 || return 1
  box=$(window "Attention") || return 1
  answer "$box" Return || return 1
  box=$(window "$LOAD_TITLE") || return 1
  type_path "$box" "$2"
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
  open_locked "$SECOND" "$T/work/link.prj" || { kill_process "$SECOND_TOKEN"; return 8; }
  open_locked "$SECOND" "$T/work/$LONG_NAME.prj" || { kill_process "$SECOND_TOKEN"; return 9; }
  # It leaves without a project.
  second_builder_quits || return 10
  has_lock || { echo "the second builder took the lock" >>"$T/err"; return 13; }
  if [ -z "$OTHER_USER" ]; then
    "$WMCLOSE" "$main"
    box=$(window Question) || return 14
    answer "$box" Return
    return
  fi

  # The shared project, opened and saved by the first builder; the other
  # user's builder is refused it.
  open_over "$main" "$T/work/shared.prj" || return 14
  wait_file "$T/work/shared.prj.lock" || return 15
  menu_entry "$main" 0 3 || return 15
  wait_file "$T/work/shared.prj.BAK" || return 15
  cp "$T/work/shared.prj" "$T/saved.prj"
  # A project cut short beside its whole backup, as this builder saves it
  # (the other user may write both).
  cp "$T/saved.prj" "$T/work/cut.prj.BAK"
  setfacl -m "u:$OTHER_USER:rw" "$T/work/cut.prj.BAK"
  head -c "$(($(stat -c %s "$T/saved.prj") / 2))" "$T/saved.prj" >"$T/work/cut.prj"
  setfacl -m "u:$OTHER_USER:rw" "$T/work/cut.prj"
  second_builder "$OTHER_USER" || return 16
  open_locked "$SECOND" "$T/work/shared.prj" || { kill_process "$SECOND_TOKEN"; return 17; }
  # The first builder quits.
  "$WMCLOSE" "$main"
  box=$(window Question) || { kill_process "$SECOND_TOKEN"; return 18; }
  answer "$box" Return || { kill_process "$SECOND_TOKEN"; return 18; }
  wait_exit "$BUILDER" || { kill_process "$SECOND_TOKEN"; return 18; }
  # The other user opens the project and saves it: the backup is the
  # first builder's save.
  open_project "$SECOND" "$T/work/shared.prj" || { kill_process "$SECOND_TOKEN"; return 19; }
  wait_file "$T/work/shared.prj.lock" || { kill_process "$SECOND_TOKEN"; return 19; }
  menu_entry "$SECOND" 0 3 || { kill_process "$SECOND_TOKEN"; return 20; }
  wait_until 20 "the backup of the other user's save" --file "$T/work/shared.prj.BAK" \
    cmp -s "$T/saved.prj" "$T/work/shared.prj.BAK" || { kill_process "$SECOND_TOKEN"; return 21; }
  # The project cut short: Return to the box opens its backup as the
  # project, which Save writes whole again.
  open_over "$SECOND" "$T/work/cut.prj" || { kill_process "$SECOND_TOKEN"; return 22; }
  box=$(window Error) || { kill_process "$SECOND_TOKEN"; return 23; }
  answer "$box" Return || { kill_process "$SECOND_TOKEN"; return 23; }
  wait_file "$T/work/cut.prj.lock" || { kill_process "$SECOND_TOKEN"; return 24; }
  menu_entry "$SECOND" 0 3 || { kill_process "$SECOND_TOKEN"; return 25; }
  wait_until 20 "the project cut short saved whole" --file "$T/work/cut.prj" \
    "$QUON_LOADCHECK" "$T/work/cut.prj" calc || { kill_process "$SECOND_TOKEN"; return 26; }
  second_builder_quits || return 27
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
if [ -n "$OTHER_USER" ]; then
  "$QUON_LOADCHECK" "$tmp/work/shared.prj" calc || fail "the shared project does not load"
  test "$(stat -c %u "$tmp/work/shared.prj")" -eq 0 || fail "the shared project changed its owner"
  test "$(stat -c %u "$tmp/work/shared.prj.BAK")" -eq 0 || fail "the backup became the other user's"
  cmp -s "$tmp/saved.prj" "$tmp/work/shared.prj.BAK" || fail "the backup is not the previous save"
  "$QUON_LOADCHECK" "$tmp/work/cut.prj" calc || fail "the project cut short was not saved whole"
  cmp -s "$tmp/saved.prj" "$tmp/work/cut.prj.BAK" || fail "the backup of the project cut short changed"
  test ! -e "$tmp/work/cut.prj.BAK.BAK" || fail "the backup was saved as a project of its own"
fi
locks=$(ls -A "$tmp/work" | grep '\.lock$' || true)
test -z "$locks" || fail "lock files left after quit: $locks"
echo "ok"
