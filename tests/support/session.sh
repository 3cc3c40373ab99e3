# Set-up of the session tests that drive the installed builder on the
# private Xvfb through xdotool (sourced by the test script). Installs the
# build into a scratch directory ($tmp, removed on exit) with a fresh HOME
# and working directory, and defines:
#   run_session STEPS  runs the builder once on a private Xvfb and plays the
#                      shell function STEPS (from "$tmp/steps.sh") against
#                      it; the builder must end by itself afterwards. The
#                      steps can use window TITLE, menu_entry WINDOW RIGHT
#                      DOWN (a menu entry chosen from the keyboard),
#                      menu_keys WINDOW KEYS... (the key "cascade" opens a
#                      submenu), press WINDOW X Y, drag WINDOW X1 Y1 X2 Y2,
#                      pointer_to MOUSEMOVE-ARGS (the pointer moved and the
#                      window manager done with it, before a click),
#                      replace_field WINDOW X Y TEXT, answer BOX KEY,
#                      type_path BOX PATH, new_project NAME, open_project
#                      WINDOW PATH, thumbnail_centre WINDOW, click_thumbnail
#                      WINDOW, widget_geometry TITLE, main_windows, main_window and
#                      second_builder [UID] (a second builder beside the
#                      first, that user's when given).
#   fail TEXT          reports the failure with the builder's output.
# A step that fails, or a builder that does not end, leaves a picture of the
# screen (xwd) in the build tree's Testing/Temporary, named in the output.
# With QUON_SESSION_WM=twm the builder runs under the reparenting window
# manager twm (windows placed where they ask to be), and the steps start once
# it has framed the main window; QUON_SESSION_WM_LAG=1 adds that twm is
# stopped and let go on in turns (up to 0.3 s each), as on a busy machine
# where the window manager is the last to handle what happened.
# QUON_SESSION_FSIZE=N starts the builder with the file-size limit
# `ulimit -f N`. QUON_SESSION_LANG=2 starts it in German (1, English, when
# unset).
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
command -v xdotool >/dev/null || { echo "xdotool missing"; exit 1; }
cmake --install "$QUON_BUILD_DIR" --prefix "$tmp/inst" >/dev/null
mkdir -p "$tmp/home" "$tmp/work"
export QUON_TMP=$tmp
export XWAIT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/xwait.sh"
export XWAIT_LOG=$tmp/err
# Sends the window manager's close request (WM_DELETE_WINDOW) to a window.
export WMCLOSE=${QUON_WMCLOSE:?the close-request tool}
# Returns once the window manager has handled all it was given before.
export WMSYNC=${QUON_WMSYNC:?the round trip tool of the window manager}
touch "$tmp/out" "$tmp/err"

cat > "$tmp/session.sh" <<'SH'
# One run of the builder; $1 names the steps to play (a shell function).
set -u
T=$QUON_TMP
. "$XWAIT"
# The visible window with that title.
window() { wait_window "^$1\$"; }
# Titles in the builder's language: the project boxes (File > Open, File >
# New and the new project's information), the message boxes, the dialog
# picker and the functions window.
if [ "${QUON_SESSION_LANG:-1}" = 2 ]; then
  LOAD_TITLE='Projekt laden' CREATE_TITLE='Neues Projekt' INFO_TITLE=Projektinfo
  QUESTION_TITLE=Frage ERROR_TITLE=Fehler WARNING_TITLE=Warnung EDIT_TITLE=Editieren
  FUNCTIONS_TITLE=Funktionen
else
  LOAD_TITLE='Load project' CREATE_TITLE='New project' INFO_TITLE='Project info'
  QUESTION_TITLE=Question ERROR_TITLE=Error WARNING_TITLE=Warning EDIT_TITLE=Edit
  FUNCTIONS_TITLE=Functions
fi
export QUESTION_TITLE
# Raises window $1 (without a window manager another window may cover its
# menu bar), posts the menu bar from the first cascade and types the keys
# that follow (the last one chooses); the menu is gone afterwards. Left and
# Right move to another menu (the next or previous one of the menu bar, or
# into and out of a submenu; the key "cascade" is Right on an entry that
# opens a submenu): the keys after them are typed once that menu is shown
# and holds the keyboard (typed earlier, a busy builder would read them
# before it knows the menu to be shown, and lose them).
menu_keys() {
  local window=$1 menu held shape key keys=()
  shift
  xdotool windowraise "$window"
  pointer_to --window "$window" 20 15 || return 1
  xdotool click 1
  menu=$(wait_menu "$window") || return 1
  held=$menu
  for key in "$@"; do
    if [ "$key" = cascade ] || [ "$key" = Right ] || [ "$key" = Left ]; then
      [ "$key" = cascade ] && key=Right
      [ ${#keys[@]} -eq 0 ] || xdotool key "${keys[@]}"
      shape=$(window_shape "$held")
      xdotool key "$key"
      keys=()
      held=$(wait_menu_moved "$held" "$shape") || return 1
    else
      keys+=("$key")
    fi
  done
  [ ${#keys[@]} -eq 0 ] || xdotool key "${keys[@]}"
  wait_gone "$held" && wait_gone "$menu"
}
# The pointer moved (the arguments of `xdotool mousemove`), and under a
# window manager, the manager done with all it was given: it has raised
# the windows it was asked to and given the keyboard to the window under
# the pointer (twm does so as it handles the pointer's move; after a
# click, it would take the keyboard from the menu the click posted, or
# from the field it put the cursor into).
pointer_to() {
  xdotool mousemove "$@"
  [ -z "${QUON_SESSION_WM:-}" ] ||
    wait_until 20 "the window manager to handle what it was given" "$WMSYNC"
}
# The menu bar of window $1 walked right $2 menus and down $3 entries.
menu_entry() {
  local keys=() i
  for ((i = 0; i < $2; i++)); do keys+=(Right); done
  for ((i = 0; i < $3; i++)); do keys+=(Down); done
  menu_keys "$1" "${keys[@]}" Return
}
# Button 1 clicked in window $1 at $2, $3 (pixels from its corner).
press() { pointer_to --window "$1" "$2" "$3" && xdotool click 1; }
# Draws a rectangle with button 1 in window $1 from ($2,$3) to ($4,$5).
drag() {
  pointer_to --window "$1" "$2" "$3" || return 1
  xdotool mousedown 1
  xdotool mousemove --window "$1" $((($2 + $4) / 2)) $((($3 + $5) / 2))
  xdotool mousemove --window "$1" "$4" "$5"
  xdotool mouseup 1
}
# Answers the box with a key; the box is gone before the next step.
answer() {
  wait_focus "$1" || return 1
  xdotool key "$2"
  wait_gone "$1"
}
# The text field of window $1 at $2, $3 emptied from its end and given the
# text $4.
replace_field() {
  press "$1" "$2" "$3"
  xdotool key End
  xdotool key --delay 2 --repeat 200 BackSpace
  xdotool type --delay 20 "$4"
}
# Replaces the selection field's text of the file box $1 (emptied from its
# end) by the path $2 and confirms; the box is gone before the next step.
type_path() {
  wait_focus "$1" || return 1
  xdotool key End
  xdotool key --delay 2 --repeat 300 BackSpace
  xdotool type --delay 20 "$2"
  answer "$1" Return
}
# File > Open in window $1 with the path $2 typed into the box.
open_project() {
  local box
  menu_entry "$1" 0 1 || return 1
  box=$(window "$LOAD_TITLE") || return 1
  type_path "$box" "$2"
}
# File > New in the main window: the project $1; the new project's info
# dialog is closed as a window manager closes it.
new_project() {
  local main box
  main=$(window quon) || return 1
  menu_entry "$main" 0 0 || return 1
  box=$(window "$CREATE_TITLE") || return 1
  wait_focus "$box" || return 1
  xdotool key End
  xdotool type --delay 20 "$1"
  xdotool key Return
  wait_gone "$box" || return 1
  box=$(window "$INFO_TITLE") || return 1
  "$WMCLOSE" "$box"
  wait_gone "$box"
}
# Dialog > Create in the main window: the title $1, Return to the ID (made
# from the title), Return to Ok, which the space bar presses.
new_dialog() {
  local main box
  main=$(window quon) || return 1
  menu_entry "$main" 1 0 || return 1
  box=$(window DialogOptions) || return 1
  wait_focus "$box" || return 1
  xdotool type --delay 20 "$1"
  xdotool key Return Return space
}
# The first dialog thumbnail in window $1 (the main window): the first
# square child of three-digit size; prints its centre on the screen.
thumbnail_centre() {
  xwininfo -id "$1" -tree 2>/dev/null | awk '
    { if (match($0, /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+  \+-?[0-9]+\+-?[0-9]+/)) {
        split(substr($0, RSTART, RLENGTH), f, /[x+ ]+/)
        if (f[1] == f[2] && f[1] >= 100) { print f[5] + f[1] / 2, f[6] + f[2] / 2; exit 0 }
      } }' | grep .
}
# The dialog's thumbnail in window $1 (the main window) clicked with
# button $2 (1 when not given), once it is shown.
click_thumbnail() {
  local centre
  centre=$(wait_until 20 "the dialog's thumbnail" thumbnail_centre "$1") || return 1
  pointer_to $centre && xdotool click "${2:-1}"
}
# The geometry of the one widget window inside the preview titled $1
# ("WxH+X+Y" relative to the dialog's form), once the preview shows it.
widget_geometry() {
  local w
  w=$(visible_window "^$1\$") || return 1
  xwininfo -id "$w" -tree 2>/dev/null |
    awk '/\(has no name\)/ && match($0, /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+/) {
           depth = index($0, "0x"); if (depth > best) { best = depth; g = substr($0, RSTART, RLENGTH) } }
         END { if (best < 12) exit 1; print g }'
}
# The visible main windows (class Quon, 567 x 420), one per line.
main_windows() {
  local w
  for w in $(find_windows --onlyvisible --class '^Quon$'); do
    xdotool getwindowgeometry "$w" 2>/dev/null | grep -q 'Geometry: 567x420' && echo "$w"
  done
  return 0
}
# The first visible main window; fails when there is none.
first_main_window() { main_windows | head -n 1 | grep .; }
# main_window: prints the main window once it is shown.
main_window() { wait_until first "the main window" first_main_window; }
# The main window that is not in the list $1.
new_main_window() {
  local w
  for w in $(main_windows); do
    case " $1 " in *" $w "*) ;; *) echo "$w"; return 0 ;; esac
  done
  return 1
}
# Starts a second builder beside the first (its output in out2 and err2):
# SECOND_TOKEN names its process (process_token), SECOND is its main
# window once that is shown (without one the builder is killed). Given a
# user id $1 (the test runs as root), it is that user's builder, with a
# home of its own.
second_builder() {
  local others home=$T/home as=()
  if [ -n "${1:-}" ]; then
    home=$T/home-$1
    mkdir -p "$home" && chown "$1" "$home" || return 1
    as=(setpriv --reuid="$1" --regid="$1" --clear-groups)
  fi
  others=$(main_windows | tr '\n' ' ')
  HOME=$home QUON=$T/inst "${as[@]}" "$T/inst/bin/quon" -xrm '*Language: 1' >>"$T/out2" 2>>"$T/err2" &
  SECOND_PID=$!
  SECOND_TOKEN=$(process_token $SECOND_PID)
  local rc=0
  SECOND=$(wait_until first "a second main window" --program "$SECOND_TOKEN" \
    new_main_window "$others") || rc=$?
  if [ $rc -eq 4 ]; then
    program_ended $SECOND_PID "the second builder" "$T/out2" "$T/err2" >&2
    return 1
  elif [ $rc -ne 0 ]; then
    kill_process "$SECOND_TOKEN"
    return 1
  fi
  # The waits of the steps end once neither builder runs.
  WAIT_PROGRAMS="$BUILDER $SECOND_TOKEN"
}
# The second builder leaves as the window manager closes it, Return to its
# question: it ends with status 0 (it is killed when it does not end).
second_builder_quits() {
  local box
  "$WMCLOSE" "$SECOND"
  if ! { box=$(window Question) && answer "$box" Return && wait_exit "$SECOND_TOKEN"; }; then
    { echo "the second builder did not end:"; describe_process "$SECOND_TOKEN"; } >>"$T/err"
    kill_process "$SECOND_TOKEN"
    return 1
  fi
  wait $SECOND_PID
}
# The window manager's frame around window $1: its parent is not the root.
framed() {
  local root parent
  root=$(xwininfo -root | awk '/Window id:/ { print $4; exit }')
  parent=$(xwininfo -children -id "$1" 2>/dev/null | awk '/Parent window id:/ { print $4; exit }')
  [ -n "$parent" ] && [ "$parent" != "$root" ]
}
export -f framed thumbnail_centre widget_geometry main_windows first_main_window new_main_window
. "$T/steps.sh"
cd "$T/work"
wm=
if [ "${QUON_SESSION_WM:-}" = twm ]; then
  printf '%s\n' 'UsePPosition "on"' RandomPlacement NoGrabServer >"$T/twmrc"
  twm -f "$T/twmrc" >>"$T/wm.log" 2>&1 &
  wm=$!
  trap 'kill "$wm" 2>/dev/null' EXIT
  if [ -n "${QUON_SESSION_WM_LAG:-}" ]; then
    ( while kill -STOP "$wm" 2>/dev/null; do
        sleep "0.$((RANDOM % 4))"
        kill -CONT "$wm" 2>/dev/null || break
        sleep "0.$((RANDOM % 3))"
      done ) &
    lag=$!
    trap 'kill "$lag" 2>/dev/null; kill -CONT "$wm" 2>/dev/null; kill "$wm" 2>/dev/null' EXIT
  fi
fi
# QUON_SESSION_FSIZE (in KiB) limits the size of the files the builder
# writes, as a full disk would.
(
  [ -z "${QUON_SESSION_FSIZE:-}" ] || ulimit -f "$QUON_SESSION_FSIZE"
  HOME=$T/home QUON=$T/inst exec "$T/inst/bin/quon" -xrm "*Language: ${QUON_SESSION_LANG:-1}"
) >>"$T/out" 2>>"$T/err" &
pid=$!
BUILDER=$(process_token $pid)
# What stands on the screen when steps $1 failed, kept in the build tree (a
# box's text is read from the picture).
screen_shot() {
  local shot="$QUON_BUILD_DIR/Testing/Temporary/session-$1-$$.xwd"
  mkdir -p "${shot%/*}" && xwd -root -silent -out "$shot" 2>/dev/null &&
    echo "the screen at the failure: $shot" >>"$T/err"
}
# A wait of the steps ends as soon as no builder runs: nothing it waits for
# can come then.
WAIT_PROGRAMS=$BUILDER
status=0
# The steps start once the builder shows its main window (the first window
# of a program just started is given the longest time), under twm once twm
# has framed it.
main=$(wait_first_window '^quon$') || status=$?
if [ $status -eq 0 ] && [ -n "$wm" ]; then
  wait_until 20 "twm's frame around the main window" framed "$main" || status=$?
fi
[ $status -ne 0 ] || "$1" || status=$?
if [ $status -ne 0 ]; then
  echo "step failed: $1 ($status)" >>"$T/err"
  screen_shot "$1"
  if process_gone "$BUILDER"; then
    program_ended $pid "the builder" "$T/out" "$T/err" >&2
    exit 92
  fi
  kill_process "$BUILDER"
  exit 90
fi
if ! wait_exit "$BUILDER" 30; then
  { echo "builder still running after $1:"; describe_process "$BUILDER"; } >>"$T/err"
  screen_shot "$1"
  kill_process "$BUILDER"
  exit 91
fi
wait $pid
SH

run_session() { "$QUON_XVFB_HELPER" bash "$tmp/session.sh" "$1"; }

fail() {
  { echo "FAIL: $*"; echo "--- stdout"; cat "$tmp/out" || true; echo "--- stderr"; cat "$tmp/err" || true; } >&2
  exit 1
}
