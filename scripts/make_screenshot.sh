#!/bin/bash
# Takes the picture docs/quon.png: the builder on a private Xvfb, in English,
# with the example project docs/address.prj open and its dialog in the
# designer (main window, the designed dialog, the designer's Control window
# and its toolbox). Builds nothing: it runs an installed tree or installs a
# build directory into a scratch prefix first.
#
#   scripts/make_screenshot.sh [INSTALL_OR_BUILD_DIR] [OUTPUT.png]
#
# The directory defaults to $QUON, else ./install, else ./build. Needs Xvfb,
# xdotool, xwininfo, xwd, xsetroot and ImageMagick's convert.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
from=${1:-${QUON:-}}
if [ -z "$from" ]; then
  if [ -x "$src/install/bin/quon" ]; then from=$src/install; else from=$src/build; fi
fi
out=${2:-$src/docs/quon.png}
for tool in Xvfb xdotool xwininfo xwd xsetroot convert; do
  command -v "$tool" >/dev/null || { echo "make_screenshot: $tool is missing" >&2; exit 1; }
done

tmp=$(mktemp -d)
xvfb_pid=
quon_pid=
cleanup() {
  [ -n "$quon_pid" ] && kill "$quon_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

if [ -x "$from/bin/quon" ]; then
  inst=$(cd "$from" && pwd)
elif [ -f "$from/CMakeCache.txt" ]; then
  cmake --install "$from" --prefix "$tmp/inst" >/dev/null
  inst=$tmp/inst
else
  echo "make_screenshot: $from is neither an installed Quon nor a build directory" >&2
  exit 1
fi
mkdir -p "$tmp/home" "$tmp/work"
cp "$src/docs/address.prj" "$tmp/work/address.prj"

# A screen larger than the picture, cut to the windows at the end; the
# server keeps its root colour when a client goes (-noreset).
numfile=$tmp/display
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$numfile" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$numfile" ] && break
  sleep 0.1
done
[ -s "$numfile" ] || { echo "make_screenshot: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$numfile")"
xsetroot -solid '#52708c'

# until_ok SECONDS WHAT COMMAND...: polls the command until it succeeds.
until_ok() {
  local seconds=$1 what=$2 i
  shift 2
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  echo "make_screenshot: timed out waiting for $what (the screen is in $out.failed.png)" >&2
  xwd -root -silent | convert xwd:- "png:$out.failed.png" || true
  exit 1
}
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 | grep .; }
window() {
  until_ok 30 "the window '$1'" visible "$1" >/dev/null
  visible "$1"
}
focused() {
  xdotool windowfocus "$1" 2>/dev/null
  [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]
}
menu_posted() {
  local w
  w=$(xdotool getwindowfocus -f 2>/dev/null) || return 1
  [ -n "$w" ] && [ "$w" != "$1" ] &&
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes'
}
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
# The screen no longer changes: two pictures in a row are the same.
last=
settled() {
  local now
  now=$(xwd -root -silent | md5sum)
  [ "$now" = "$last" ] && return 0
  last=$now
  return 1
}

cd "$tmp/work"
HOME=$tmp/home QUON=$inst "$inst/bin/quon" -xrm '*Language: 1' >"$tmp/out" 2>&1 &
quon_pid=$!

# File > Open: the example project.
main=$(window '^quon$')
xdotool mousemove --window "$main" 20 15 click 1
until_ok 20 "the File menu" menu_posted "$main"
xdotool key Down Return
box=$(window '^LoadProject$')
until_ok 20 "the focus on the open box" focused "$box"
xdotool key End
xdotool key --delay 2 --repeat 200 BackSpace
xdotool type --delay 10 "$tmp/work/address.prj"
xdotool key Return
until_ok 20 "the open box to close" gone "$box"
until_ok 20 "the project's lock" test -e "$tmp/work/address.prj.lock"

# Button 1 on the dialog's thumbnail, the first one at the top left of the
# "Dialogs" area, opens the designer.
xdotool mousemove --window "$main" 40 170 click 1
control=$(window '^Control$')
preview=$(window '^Address$')
toolbox=$(window '^Toolbox$')

# geometry WINDOW: sets x, y, w and h.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  x=$X y=$Y w=$WIDTH h=$HEIGHT
}
# Side by side with a margin: the main window, the designer's Control window
# with the designed dialog where the designer shows it (over the Control
# window's middle) and the toolbox.
margin=10
geometry "$preview"
px=$x py=$y
geometry "$control"
cx=$x cy=$y
geometry "$main"
xdotool windowmove "$main" $margin $margin
left=$((margin + w + 2 * margin))
bottom=$((margin + h))
xdotool windowmove "$control" $left $margin
xdotool windowmove "$preview" $((left + px - cx)) $((margin + py - cy))
geometry "$control"
toolx=$((left + w + 2 * margin))
bottom=$((margin + h > bottom ? margin + h : bottom))
geometry "$toolbox"
xdotool windowmove "$toolbox" $toolx $margin
right=$((toolx + w))
bottom=$((margin + h > bottom ? margin + h : bottom))
xdotool windowraise "$preview"
# The pointer rests off the windows, so no quick help shows.
xdotool mousemove 1590 990
until_ok 30 "the screen to settle" settled
mkdir -p "$(dirname "$out")"
xwd -root -silent |
  convert xwd:- -crop "$((right + margin))x$((bottom + margin))+0+0" +repage -strip "png:$out"
echo "make_screenshot: wrote $out ($(stat -c %s "$out") bytes)"
