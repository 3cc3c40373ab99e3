#!/bin/bash
# The table editor driven as a person would, through xdotool on the private
# Xvfb: a project "calc" with the dialog "Hello"; with "Edit by create" on,
# Widgets > Public Domain > Table widget is dragged into the dialog's form
# and its attribute dialog opens. Rows and columns are typed (6 and 4), the
# "Table editor" button opens the "Tabellen Editor", three cells are typed
# (the last one left while still being typed), File > Accept, OK, and the
# project is saved: its file holds the table's size and the three cells.
. "$(dirname "$0")/../support/session.sh"

cat > "$tmp/steps.sh" <<'SH'
run() {
  local main box control preview attr editor
  new_project calc || return 1
  main=$(window quon) || return 1
  # Dialog > Create: the title, Return to the ID, Return to Ok.
  new_dialog Hello || return 2
  control=$(window Control) || return 3
  preview=$(window Hello) || return 3
  # Options > Edit by create; Widgets > Public Domain (the twelfth entry)
  # > Table widget (its seventh).
  menu_entry "$control" 5 5 || return 4
  menu_keys "$control" Right Down Down Down Down Down Down Down Down Down Down Down \
    cascade Down Down Down Down Down Down Return || return 4
  xdotool windowraise "$preview"
  drag "$preview" 60 60 300 250
  # The attribute dialog: rows and columns, then "Table editor".
  attr=$(window Widget_Attribute) || return 5
  replace_field "$attr" 540 178 6
  replace_field "$attr" 540 209 4
  press "$attr" 402 133
  editor=$(window "Tabellen Editor") || return 6
  # The first cell; Return goes down a row, Tab right a column.
  press "$editor" 19 44
  xdotool type --delay 20 "North"
  xdotool key Return
  xdotool type --delay 20 "South"
  xdotool key Tab
  xdotool type --delay 20 "East"
  # File > Accept, then the attribute dialog's OK.
  menu_entry "$editor" 0 0 || return 7
  wait_gone "$editor" || return 7
  press "$attr" 95 566
  wait_gone "$attr" || return 8
  # The designer closes as the window manager closes it; File > Save and
  # quit.
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 9
  menu_entry "$main" 0 5
}
SH

status=0
run_session run || status=$?
test "$status" -eq 0 || fail "status $status"
prj=$tmp/work/calc.prj
test -f "$prj" || fail "no project file"
"$QUON_DUMP" "$prj" >"$tmp/dump" || fail "project file does not load"
grep -A4 '^    widget 29 ' "$tmp/dump" >"$tmp/table" || fail "no table in the project"
grep -q '^      table 6 x 4 ' "$tmp/table" || fail "the table's size: $(sed -n 2p "$tmp/table")"
cat >"$tmp/expected" <<'TXT'
        cell 1,1 "North"
        cell 2,1 "South"
        cell 2,2 "East"
TXT
tail -n +3 "$tmp/table" | diff "$tmp/expected" - >&2 || fail "the table's cells differ"
echo ok
