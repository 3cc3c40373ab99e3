#!/bin/bash
# The installed builder driven through xdotool on the private Xvfb: the
# calculator project is opened; in the editor of its function "add",
# File > Print writes an ASCII listing with line numbers only into a file,
# then a PostScript listing goes to the printer (a stand-in lpr first on
# the PATH keeps a copy), which Ghostscript renders. Workbench > Browser
# shows the project graph; TopDown lays it out anew and Print writes the
# picture as an XPM file in the project directory.
. "$(dirname "$0")/../support/session.sh"
cp "$QUON_SOURCE_DIR/tests/golden/calculator/project.prj" "$tmp/work/calc.prj"
mkdir -p "$tmp/bin"
cat > "$tmp/bin/lpr" <<'SH'
#!/bin/sh
eval last=\${$#}
cp "$last" "$QUON_TMP/printed.ps"
echo "$@" > "$QUON_TMP/lpr.args"
SH
chmod +x "$tmp/bin/lpr"
export PATH="$tmp/bin:$PATH" LOGNAME=tester

cat > "$tmp/steps.sh" <<'SH'
open_project() {
  local box
  menu_entry "$1" 0 1 || return 1
  box=$(window LoadProject) || return 1
  wait_focus "$box" || return 1
  xdotool key End
  xdotool key --delay 2 --repeat 200 BackSpace
  xdotool type --delay 20 "$QUON_TMP/work/calc.prj"
  xdotool key Return
  wait_gone "$box"
}

print_and_browse() {
  local main bench editor dialog browser picture
  main=$(window quon) || return 1
  open_project "$main" || return 2
  menu_entry "$main" 3 0 || return 3
  bench=$(window Functions) || return 3
  xdotool mousemove --window "$bench" 137 365 click 1
  wait_focus "$bench" || return 4
  xdotool type --delay 20 "add"
  xdotool key Return
  editor=$(window add) || return 5
  # ASCII with line numbers, only into a file.
  menu_entry "$editor" 0 1 || return 6
  dialog=$(window Print) || return 6
  xdotool mousemove --window "$dialog" 265 75 click 1
  xdotool mousemove --window "$dialog" 265 139 click 1
  xdotool mousemove --window "$dialog" 30 197 click 1
  xdotool mousemove --window "$dialog" 200 225 click 1
  xdotool key End
  xdotool key --delay 2 --repeat 200 BackSpace
  xdotool type --delay 20 "$QUON_TMP/listing.txt"
  xdotool mousemove --window "$dialog" 58 285 click 1
  wait_gone "$dialog" || return 7
  wait_file "$QUON_TMP/listing.txt" || return 7
  # PostScript to the printer with the dialog's defaults.
  menu_entry "$editor" 0 1 || return 8
  dialog=$(window Print) || return 8
  xdotool mousemove --window "$dialog" 58 285 click 1
  wait_gone "$dialog" || return 9
  wait_file "$QUON_TMP/lpr.args" || return 9
  "$WMCLOSE" "$editor"
  wait_gone "$editor" || return 10
  "$WMCLOSE" "$bench"
  wait_gone "$bench" || return 10
  # The object browser: TopDown, then Print into the default file.
  menu_entry "$main" 3 1 || return 11
  browser=$(window ObjectBrowser) || return 11
  xdotool mousemove --window "$browser" 56 177 click 1
  xdotool mousemove --window "$browser" 348 532 click 1
  picture=$(window Print) || return 12
  xdotool mousemove --window "$picture" 72 189 click 1
  wait_gone "$picture" || return 12
  wait_file "$QUON_TMP/work/calc.pix" || return 13
  xdotool mousemove --window "$browser" 74 532 click 1
  wait_gone "$browser" || return 14
  menu_entry "$main" 0 5
}
SH

status=0
run_session print_and_browse || status=$?
test "$status" -eq 0 || fail "status $status"
head -3 "$tmp/listing.txt" | grep -q "^File: add from tester$" || fail "no File: line"
grep -q "^1 int add(int a, int b)" "$tmp/listing.txt" || fail "the lines are not numbered"
grep -q "quonprint" "$tmp/lpr.args" || fail "lpr got no print file: $(cat "$tmp/lpr.args")"
head -1 "$tmp/printed.ps" | grep -q '^%!PS-Adobe-3.0$' || fail "the printer got no PostScript"
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$tmp/printed.ps" >"$tmp/gs.out" 2>&1 ||
  fail "Ghostscript: $(cat "$tmp/gs.out")"
xpmtoppm "$tmp/work/calc.pix" >/dev/null 2>&1 || fail "the picture is no XPM file"
echo "ok"
