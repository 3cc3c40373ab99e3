#!/bin/bash
# What a person reads in the builder's boxes is in the builder's language,
# driven as a person would through xdotool on the private Xvfb: a file that
# is no project opens an error box titled as error boxes are in that
# language, the picker of Dialog > Edit is titled as its menu entry, and
# Generate > Makefile asks before it touches an existing Makefile in a box
# titled as warnings are. A project closed right after it was saved, and
# again right after it was opened, closes without asking whether to save
# it: File > Open then opens its file box at once, as nothing is open. A
# project whose file was removed after it was opened exists nowhere else:
# Close and Quit (the main window's close box) ask whether to save it, and
# Save writes it again. Once in English, once in German under twm: the
# arguments name the runs (english, german-twm; both where none is named),
# and CTest runs each as an entry of its own.
. "$(dirname "$0")/../support/session.sh"
printf 'no project at all\n' >"$tmp/work/junk.prj"

cat > "$tmp/steps.sh" <<'SH'
# File > Open in window $1 finds no project to replace: its file box comes
# at once; the box is closed again.
open_box_at_once() {
  local box
  menu_entry "$1" 0 1 || return 1
  box=$(window "$LOAD_TITLE") || return 1
  answer "$box" Escape
}
run() {
  local main box control T=$QUON_TMP
  main=$(window quon) || return 1
  # A file that is no project: the error box.
  open_project "$main" "$T/work/junk.prj" || return 2
  box=$(window "$ERROR_TITLE") || return 2
  answer "$box" Return || return 2
  new_project calc || return 3
  new_dialog Hello || return 4
  control=$(window Control) || return 4
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 4
  # Dialog > Edit: the picker, closed by its close box.
  menu_entry "$main" 1 1 || return 5
  box=$(window "$EDIT_TITLE") || return 5
  "$WMCLOSE" "$box"
  wait_gone "$box" || return 5
  # Generate > Makefile writes the Makefile; the second time it asks.
  menu_entry "$main" 2 2 || return 6
  wait_file "$T/work/Makefile" || return 6
  menu_entry "$main" 2 2 || return 7
  box=$(window "$WARNING_TITLE") || return 7
  answer "$box" Escape || return 7
  # Saved, then closed: nothing to save, nothing asks.
  menu_entry "$main" 0 3 || return 8
  wait_file "$T/work/calc.prj" || return 8
  menu_entry "$main" 0 2 || return 9
  open_box_at_once "$main" || return 9
  # Opened, then closed at once: nothing asks either.
  open_project "$main" "$T/work/calc.prj" || return 10
  wait_until 20 "the project's thumbnail" thumbnail_centre "$main" >/dev/null || return 10
  menu_entry "$main" 0 2 || return 11
  open_box_at_once "$main" || return 11
  # Quitting without a project asks whether to quit; Escape cancels.
  "$WMCLOSE" "$main"
  box=$(window "$QUESTION_TITLE") || return 12
  answer "$box" Escape || return 12
  # Opened, its file removed: the project exists nowhere else, so Close
  # asks whether to save it, and Save writes it again.
  open_project "$main" "$T/work/calc.prj" || return 13
  wait_until 20 "the project's thumbnail" thumbnail_centre "$main" >/dev/null || return 13
  rm "$T/work/calc.prj"
  menu_entry "$main" 0 2 || return 14
  box=$(window "$QUESTION_TITLE") || return 14
  answer "$box" Return || return 14
  wait_file "$T/work/calc.prj" || return 14
  open_box_at_once "$main" || return 14
  # The same through the close box: Quit asks whether to save (Return),
  # saves and ends.
  open_project "$main" "$T/work/calc.prj" || return 15
  wait_until 20 "the project's thumbnail" thumbnail_centre "$main" >/dev/null || return 15
  rm "$T/work/calc.prj"
  "$WMCLOSE" "$main"
  box=$(window "$QUESTION_TITLE") || return 16
  answer "$box" Return
}
SH

# The project removed before Quit was saved again on the way out.
saved_again() { "$QUON_LOADCHECK" "$tmp/work/calc.prj" calc; }

[ $# -gt 0 ] || set -- english german-twm
for way in "$@"; do
  rm -f "$tmp/work/calc.prj" "$tmp/work/calc.prj.BAK" "$tmp/work/Makefile"
  : >"$tmp/out"
  : >"$tmp/err"
  status=0
  case $way in
    english)
      run_session run || status=$?
      test "$status" -eq 0 || fail "in English: status $status"
      saved_again || fail "in English: Quit did not save the project whose file was removed" ;;
    german-twm)
      command -v twm >/dev/null || fail "twm is not installed"
      QUON_SESSION_WM=twm QUON_SESSION_LANG=2 run_session run || status=$?
      test "$status" -eq 0 || fail "in German under twm: status $status"
      saved_again || fail "in German: Quit did not save the project whose file was removed" ;;
    *) fail "unknown run: $way" ;;
  esac
done
echo "ok"
