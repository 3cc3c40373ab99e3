#!/bin/bash
# The installed builder driven through xdotool on the private Xvfb: three
# push buttons placed in a dialog's static form are selected with a band
# and given one left edge and one width (Left, Same width); File >
# Undo puts them back. One button goes into the clipboard and is pasted into
# a second form, where it comes first with a new ID. The project is saved;
# a second run reopens it: geometry and IDs are as left.
. "$(dirname "$0")/../support/session.sh"

cat > "$tmp/steps.sh" <<'SH'
# Geometries ("WxH+X+Y") of the deepest windows inside the preview Hello,
# sorted; fails unless there are $1 of them.
deepest() {
  local w
  w=$(visible_window '^Hello$') || return 1
  xwininfo -id "$w" -tree 2>/dev/null |
    awk -v want="$1" '/\(has no name\)/ && match($0, /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+/) {
           depth = index($0, "0x"); g = substr($0, RSTART, RLENGTH)
           if (depth > best) { best = depth; n = 0 }
           if (depth == best) list[++n] = g }
         END { if (n != want) exit 1; for (i = 1; i <= n; i++) print list[i] }' | sort
}
# The geometries differ from those in file $2 ($1 windows).
moved_from() { [ "$(deepest "$1")" != "$(cat "$2")" ]; }
same_as() { [ "$(deepest "$1")" = "$(cat "$2")" ]; }
export -f deepest moved_from same_as

first_run() {
  local T=$QUON_TMP main box control preview align clip i
  main=$(window quon) || return 1
  # File > New: the project "calc".
  new_project calc || return 2
  new_dialog Hello || return 3
  control=$(window Control) || return 4
  preview=$(window Hello) || return 4
  xdotool windowraise "$preview"
  # Three push buttons of different widths at different places.
  local rects=("20 20 80 50" "120 80 200 110" "40 140 90 170")
  for ((i = 0; i < 3; i++)); do
    menu_entry "$control" 1 1 || return 5
    xdotool windowraise "$preview"
    drag "$preview" ${rects[$i]}
    wait_until 20 "button $((i + 1))" deepest $((i + 1)) >/dev/null || return 5
  done
  deepest 3 >"$T/placed"
  # Modify > Select: a band over the three; Left and Same width, Ok.
  menu_entry "$control" 4 3 || return 6
  xdotool windowraise "$preview"
  drag "$preview" 10 10 220 190
  align=$(window Alignment) || return 6
  xdotool mousemove --window "$align" 371 78 click 1
  xdotool mousemove --window "$align" 465 78 click 1
  xdotool mousemove --window "$align" 90 168 click 1
  wait_gone "$align" || return 6
  wait_until 20 "the aligned buttons" moved_from 3 "$T/placed" || return 7
  deepest 3 >"$T/aligned"
  # File > Undo.
  menu_entry "$control" 0 0 || return 8
  wait_until 20 "the buttons back in place" same_as 3 "$T/placed" || return 8
  deepest 3 >"$T/undone"
  # The undo rebuilt the preview.
  preview=$(window Hello) || return 8
  # A second static form (Containers > the first entry).
  menu_entry "$control" 2 0 || return 9
  xdotool windowraise "$preview"
  drag "$preview" 230 20 380 180
  # Modify > Copy to Clipboard on the first button; the clipboard opens.
  menu_entry "$control" 4 4 || return 10
  xdotool windowraise "$preview"
  xdotool mousemove --window "$preview" 50 35 click 1
  clip=$(window Clipboard) || return 10
  xdotool windowmove "$clip" 700 0
  wait_until 20 "the clipboard aside" clipboard_aside "$clip" || return 10
  # Select the line, Copy, then a click on the second form's free area.
  xdotool mousemove --window "$clip" 60 70 click 1
  xdotool mousemove --window "$clip" 65 355 click 1
  xdotool windowraise "$preview"
  xdotool mousemove --window "$preview" 300 120
  xdotool mousemove --window "$preview" 302 122
  xdotool click 1
  wait_until 20 "the pasted button" deepest 1 >/dev/null || return 11
  preview=$(window Hello) || return 11
  all_windows >"$T/left"
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 12
  menu_entry "$main" 0 5
}
second_run() {
  local main control
  main=$(window quon) || return 1
  # File > the recent project, then Dialog > Edit on the one dialog.
  menu_entry "$main" 0 6 || return 2
  click_thumbnail "$main" || return 3
  control=$(window Control) || return 4
  wait_until 20 "the pasted button" deepest 1 >/dev/null || return 5
  all_windows >"$QUON_TMP/reopened"
  "$WMCLOSE" "$control"
  wait_gone "$control" || return 6
  menu_entry "$main" 0 5
}
# Every window geometry inside the preview with its depth, in tree order.
all_windows() {
  local w
  w=$(visible_window '^Hello$') || return 1
  xwininfo -id "$w" -tree 2>/dev/null |
    awk '/\(has no name\)/ && match($0, /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+/) {
           print index($0, "0x"), substr($0, RSTART, RLENGTH) }'
}
export -f all_windows
clipboard_aside() { xwininfo -id "$1" 2>/dev/null | grep -q 'Absolute upper-left X:  700'; }
export -f clipboard_aside
SH

status=0
run_session first_run || status=$?
test "$status" -eq 0 || fail "first run: status $status"
placed=$(cat "$tmp/placed")
aligned=$(cat "$tmp/aligned")
# One x and one width after the alignment.
test "$(awk -F'[x+]' '{print $1 "+" $3}' "$tmp/aligned" | sort -u | wc -l)" -eq 1 ||
  fail "aligned: $aligned"
test "$(cat "$tmp/undone")" = "$placed" || fail "undone: $(cat "$tmp/undone"), placed: $placed"
test "$aligned" != "$placed" || fail "nothing aligned: $aligned"
"$QUON_LOADCHECK" "$tmp/work/calc.prj" calc || fail "project file does not load"
# The paste is the second form's first widget, under a new ID.
"$QUON_BUILD_DIR/tests/quon_dump" "$tmp/work/calc.prj" >"$tmp/dump" || fail "no dump"
grep -A3 'container with frame' "$tmp/dump" | grep -m1 '^ *widget' | grep -q '"calc_Hello_pushButton' ||
  fail "paste not first in the second form: $(cat "$tmp/dump")"
test "$(grep -c '^ *widget' "$tmp/dump")" -eq 4 || fail "widgets: $(cat "$tmp/dump")"

status=0
run_session second_run || status=$?
test "$status" -eq 0 || fail "second run: status $status"
# The same windows (their stacking order may differ) and the same records.
test "$(sort "$tmp/reopened")" = "$(sort "$tmp/left")" ||
  fail "reopened: $(cat "$tmp/reopened"); left: $(cat "$tmp/left")"
"$QUON_BUILD_DIR/tests/quon_dump" "$tmp/work/calc.prj" >"$tmp/dump2" || fail "no dump"
test "$(grep -E '^ *(widget|self|frame)' "$tmp/dump2")" = "$(grep -E '^ *(widget|self|frame)' "$tmp/dump")" ||
  fail "records after reopening: $(cat "$tmp/dump2")"
echo "ok"
