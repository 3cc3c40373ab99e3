#!/bin/bash
# The installed builder driven through xdotool on the private Xvfb, in
# English: open the project "calc" (one dialog with a documented push
# button), rename the program to "calc2" and choose C++ under Options >
# Sourcecode options (the name notice comes), write the resource file with
# "Create link" into $XAPPLRESDIR, write it again through the overwrite
# question, generate the HTML documentation as pages with index and
# contents, generate the source (C++: the options chosen hold at the first
# generation), save and quit.
. "$(dirname "$0")/../support/session.sh"
cp "$(dirname "$0")/session_calc.prj" "$tmp/work/calc.prj"
mkdir -p "$tmp/appres"
export XAPPLRESDIR=$tmp/appres

cat > "$tmp/steps.sh" <<'SH'
# The screen position of the first window inside $1 whose geometry
# relative to its parent matches the pattern $2 ("WxH+X+Y").
inner_at() {
  xwininfo -id "$1" -tree 2>/dev/null |
    awk -v pat="$2" '{ for (i = 1; i < NF; i++) if ($i ~ "^" pat "$" && $(i + 1) ~ /^\+-?[0-9]+\+-?[0-9]+$/) {
           split($(i + 1), a, "+"); print a[2] + 5, a[3] + 5; exit 0 } }' | grep .
}
# The same for the first such window that is shown (the other pages of a
# tabbed dialog are hidden).
shown_at() {
  xwininfo -id "$1" -tree 2>/dev/null |
    awk -v pat="$2" '{ for (i = 1; i < NF; i++) if ($i ~ "^" pat "$" && $(i + 1) ~ /^\+-?[0-9]+\+-?[0-9]+$/) {
           split($(i + 1), a, "+"); print $1, a[2] + 5, a[3] + 5 } }' |
    { while read -r id x y; do is_viewable "$id" && { echo "$x $y"; exit 0; }; done; exit 1; }
}
not_old() { ! grep -qx old "$1"; }
export -f inner_at shown_at not_old

session() {
  local T=$QUON_TMP main box notice at
  main=$(window quon) || return 1
  # File > Open the project.
  open_project "$main" "$T/work/calc.prj" || return 2
  wait_file "$T/work/calc.prj.lock" || return 2
  # Options > Sourcecode options: the program name becomes calc2.
  menu_entry "$main" 4 1 || return 3
  box=$(window "Sourcecode options") || return 3
  at=$(wait_until 20 "the program-name field" inner_at "$box" '176x[0-9]+[+]20[+]92') || return 3
  xdotool mousemove $at click 1
  xdotool key End
  xdotool key --delay 2 --repeat 20 BackSpace
  xdotool type --delay 20 "calc2"
  # The Language tab, then C++ (the third toggle of its radio box).
  at=$(inner_at "$box" '109x25[+]120[+]15') || return 3
  xdotool mousemove $at click 1
  at=$(wait_until 20 "the language page" shown_at "$box" '[0-9]+x[0-9]+[+]3[+]59') || return 3
  xdotool mousemove $at click 1
  # OK: the first of the box's buttons along its bottom edge.
  xdotool mousemove --window "$box" 60 322 click 1
  notice=$(window Information) || return 4
  wait_gone "$box" || return 4
  wait_focus "$notice" || return 4
  xdotool key Return
  wait_gone "$notice" || return 4
  # Generate > Resource file with "Create link" (set for the project since
  # its start); then again: the question, answered with OK.
  menu_entry "$main" 2 5 || return 5
  box=$(window "Generate resource file") || return 5
  xdotool mousemove --window "$box" 70 252 click 1
  wait_gone "$box" || return 5
  wait_file "$T/work/Calc" || return 5
  wait_file "$T/appres/Calc" || return 5
  echo old >"$T/work/Calc"
  menu_entry "$main" 2 5 || return 6
  box=$(window "Generate resource file") || return 6
  xdotool mousemove --window "$box" 70 252 click 1
  notice=$(window WARNING) || return 6
  wait_focus "$notice" || return 6
  xdotool key Return
  wait_until 20 "the resource file rewritten" not_old "$T/work/Calc" || return 6
  # Generate > HTML documentation: Generate.
  menu_entry "$main" 2 6 || return 7
  box=$(window "HTML Documentation") || return 7
  xdotool mousemove --window "$box" 80 284 click 1
  wait_gone "$box" || return 7
  wait_file "$T/work/calc2_Index.html" || return 7
  # Generate > Source: the options chosen stay at the first generation. The
  # progress window shows while the source is written and goes at the end.
  menu_entry "$main" 2 1 || return 8
  wait_file "$T/work/calc2.cc" || return 8
  wait_no_window '^Work in progress\.\.\.$' 30 || return 8
  # File > Save and quit.
  menu_entry "$main" 0 5
}
SH

status=0
run_session session || status=$?
test "$status" -eq 0 || fail "session: status $status"
w=$tmp/work
grep -q '^#include "Calc.init"$' "$w/Calc" || fail "resource file: $(cat "$w/Calc")"
test -L "$tmp/appres/Calc" || fail "no link in XAPPLRESDIR"
test "$(readlink "$tmp/appres/Calc")" = "$w//Calc" || fail "link to $(readlink "$tmp/appres/Calc")"
grep -qxF '<title>calc2 online help - created with Quon 3.0</title>' "$w/calc2.html" || fail "project page: $(cat "$w/calc2.html")"
grep -qxF '<h1><a NAME="Contents">Table of contents</a></h1>' "$w/calc2.html" || fail "no contents: $(cat "$w/calc2.html")"
grep -qxF '<li><a href="Main.html#OK button">OK button</a>' "$w/calc2.html" || fail "no contents entry: $(cat "$w/calc2.html")"
test "$(head -1 "$w/Main.html")" = '<h2><a NAME="Calculator dialog">Calculator dialog</a></h2>' || fail "dialog page: $(cat "$w/Main.html")"
grep -qxF '<li><a href="Main.html#OK button">OK button</a>' "$w/calc2_Index.html" || fail "index: $(cat "$w/calc2_Index.html")"
test ! -e "$w/calc2.c" || fail "C source instead of C++"
"$QUON_LOADCHECK" "$w/calc.prj" calc2 || fail "the saved project does not load with its new name"
echo "ok"
