#!/bin/bash
# The help browser driven as a person would, through xdotool on the private
# Xvfb: Help > Contents maps the browser with the page's title and icon
# name; button 3 on the page, "Add Bookmark", OK keeps a bookmark. The next
# run finds it in the popup: chosen over another page it shows the contents
# page again; the first entry of Help > Tutorial shows its installed page.
# The builder's own working directory never follows the pages.
. "$(dirname "$0")/../support/session.sh"

cat > "$tmp/steps.sh" <<'SH'
# Help menu entry n of the main window: the menu bar posted from File, one
# step left wraps to Help; the Down keys are typed once Help holds the
# keyboard (typed at once with the Left, a busy builder read some of them
# before it showed Help, and another entry was chosen).
help_entry() {
  local keys=(Left) i
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  menu_keys "$MAIN" "${keys[@]}" Return
}
# An entry of the bookmark popup, posted with button 3 on the page and
# clicked at height Y of the menu: "Add Bookmark" at 12, "Edit Bookmark"
# at 34, the first bookmark (below the separator) at 55.
popup_entry() {
  xdotool windowraise "$1"
  xdotool mousemove --window "$1" 300 400 click 3
  local menu
  menu=$(wait_menu "$1") || return 1
  # A click that comes while the menu is still taking the pointer is lost;
  # the menu then stays, and the entry is clicked again.
  local attempt
  for attempt in 1 2 3; do
    xdotool mousemove --window "$menu" 40 "$2" click 1
    wait_gone "$menu" 4 2>/dev/null && return 0
  done
  wait_gone "$menu"
}
# Closed the way a window manager closes it; the question's default quits.
quit_builder() {
  local box
  "$WMCLOSE" "$MAIN" || return 1
  box=$(wait_window '^(Frage|Question)$') || return 1
  wait_focus "$box" || return 1
  xdotool key Return
}
first_run() {
  MAIN=$(main_window) || return 1
  # The browser exists unmapped from the start.
  local hidden
  hidden=$(find_windows --first --name '^HTML Viewer$')
  [ -n "$hidden" ] || return 2
  xprop -id "$hidden" WM_ICON_NAME | grep -q '"Quon help"' || return 2
  help_entry 4 || return 3
  B=$(wait_window '^Quon manual - contents$') || return 4
  xprop -id "$B" WM_ICON_NAME | grep -q '"Quon manual - contents"' || return 4
  popup_entry "$B" 12 || return 5
  local box
  box=$(wait_window '^Add Bookmark$') || return 6
  wait_focus "$box" || return 6
  xdotool key Return
  wait_gone "$box" || return 6
  quit_builder
}
second_run() {
  MAIN=$(main_window) || return 1
  help_entry 3 || return 2
  B=$(wait_window '^Quon - the main window$') || return 3
  popup_entry "$B" 55 || return 4
  wait_window '^Quon manual - contents$' >/dev/null || return 5
  # Help > Tutorial > its first entry: the installed introduction.
  menu_keys "$MAIN" Left Down Down cascade Return || return 6
  wait_window '^Introduction to Quon$' >/dev/null || return 7
  quit_builder
}
SH

run_session first_run || fail "first run"
grep -aq "BOOKMARK_NAME_0" "$tmp/home/.quonrc" || fail "no bookmark stored"
grep -aq "Quon manual - contents" "$tmp/home/.quonrc" || fail "bookmark without its name"
grep -aq "$tmp/inst/data/html/HandbuchTOC.doc.html" "$tmp/home/.quonrc" || fail "bookmark without its file"
run_session second_run || fail "second run"
echo ok
