# Set-up of the session tests that drive the installed builder on the
# private Xvfb through xdotool (sourced by the test script). Installs the
# build into a scratch directory ($tmp, removed on exit) with a fresh HOME
# and working directory, and defines:
#   run_session STEPS  runs the builder once on a private Xvfb and plays the
#                      shell function STEPS (from "$tmp/steps.sh") against
#                      it; the builder must end by itself afterwards. The
#                      steps can use window TITLE and menu_entry WINDOW
#                      RIGHT DOWN (a menu entry chosen from the keyboard).
#   fail TEXT          reports the failure with the builder's output.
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
touch "$tmp/out" "$tmp/err"

cat > "$tmp/session.sh" <<'SH'
# One run of the builder; $1 names the steps to play (a shell function).
set -u
T=$QUON_TMP
. "$XWAIT"
# The visible window with that title.
window() { wait_window "^$1\$"; }
# Raises window $1 (without a window manager another window may cover its
# menu bar), posts the menu bar from the first cascade, walks right
# $2 menus and down $3 entries, and chooses; the menu is gone afterwards.
menu_entry() {
  xdotool windowraise "$1"
  xdotool mousemove --window "$1" 20 15 click 1
  local menu keys=() i
  menu=$(wait_menu "$1") || return 1
  for ((i = 0; i < $2; i++)); do keys+=(Right); done
  for ((i = 0; i < $3; i++)); do keys+=(Down); done
  xdotool key "${keys[@]}" Return
  wait_gone "$menu"
}
. "$T/steps.sh"
cd "$T/work"
HOME=$T/home QUON=$T/inst "$T/inst/bin/quon" -xrm '*Language: 1' >>"$T/out" 2>>"$T/err" &
pid=$!
status=0
"$1" || status=$?
if [ $status -ne 0 ]; then
  echo "step failed: $1 ($status)" >>"$T/err"
  kill $pid 2>/dev/null
  exit 90
fi
if ! wait_exit $pid 30; then
  echo "builder still running after $1" >>"$T/err"
  kill $pid
  exit 91
fi
wait $pid
SH

run_session() { "$QUON_XVFB_HELPER" bash "$tmp/session.sh" "$1"; }

fail() {
  { echo "FAIL: $*"; echo "--- stdout"; cat "$tmp/out" || true; echo "--- stderr"; cat "$tmp/err" || true; } >&2
  exit 1
}
