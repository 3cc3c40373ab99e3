# Condition waits for the session tests that drive a program on the private
# Xvfb through xdotool (sourced). Each wait runs its condition through
# quon_xwait ($QUON_XWAIT), which evaluates it again when a top-level
# window, a watched file's directory or a watched process changes, when
# something is drawn in a watched window, and after a quiet second, until it
# holds or its time is out; then it says what it waited for, how often the
# condition ran and found nothing, and whether its last run still went on,
# and lists the screen. No test waits a fixed time. A wait's time is
# counted on the tests' wait clock (waitclock.h): QUON_WAIT_FACTOR
# multiplies it, and it runs slower while the machine has more runnable
# tasks than processors. Messages go to $XWAIT_LOG (default standard error).

# wait_until SECONDS WHAT [--file PATH] [--pid TOKEN] [--program TOKEN]...
# [--damage WINDOW] COMMAND...: COMMAND (a command or one of the functions
# below) succeeds; --damage looks again whenever something is drawn in the
# window. SECONDS "first" is the time for a program's first window, the
# longest wait. The programs whose windows and files are waited for are the
# processes named by --program, or else those of WAIT_PROGRAMS (tokens,
# separated by blanks): once all of them have ended, the wait ends with
# status 4 as soon as COMMAND finds nothing, as nothing more can come. A
# wait that fails answers 1 (4 where the programs had ended).
wait_until() {
  local seconds=$1 what=$2 log=${XWAIT_LOG:-/dev/stderr} rc=0 token
  shift 2
  local watch=() programs=()
  while [[ ${1:-} == --file || ${1:-} == --pid || ${1:-} == --program || ${1:-} == --damage ]]; do
    if [ "$1" = --program ]; then programs+=("$1" "$2"); else watch+=("$1" "$2"); fi
    shift 2
  done
  if [ ${#programs[@]} -eq 0 ]; then
    for token in ${WAIT_PROGRAMS:-}; do programs+=(--program "$token"); done
  fi
  "${QUON_XWAIT:?QUON_XWAIT names the quon_xwait tool}" "$seconds" --what "$what" --log "$log" \
    "${watch[@]}" "${programs[@]}" bash -c '"$@"' wait_until "$@" || rc=$?
  [ $rc -ne 0 ] || return 0
  { echo "on the screen:"; describe_screen; } >>"$log"
  [ $rc -eq 4 ] && return 4
  return 1
}

# xwininfo given no window, or window 0 (what `xdotool getwindowfocus -f`
# prints while no window has the keyboard focus), asks for a click and grabs
# the pointer until one comes, which in a test is never. Here such an id
# names no window: it answers 1 at once.
xwininfo() {
  local prev= a chosen=
  for a in "$@"; do
    case $prev in
      -id) [[ $a =~ ^(0[xX])?0*$ ]] && return 1; chosen=1 ;;
      -name) chosen=1 ;;
    esac
    [ "$a" = -root ] && chosen=1
    prev=$a
  done
  [ -n "$chosen" ] || return 1
  command xwininfo "$@"
}

# What a wait that timed out saw: the window with the keyboard focus and
# every mapped top-level window (id, name, geometry).
describe_screen() {
  echo "  keyboard focus on $(xdotool getwindowfocus -f 2>/dev/null || echo '(none)')"
  local w
  for w in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
    xwininfo -id "$w" 2>/dev/null | awk -v id="$w ($((w)))" '
      /xwininfo: Window id:/ { sub(/.*xwininfo: Window id: [^ ]+ /, ""); name = $0 }
      /Width:/ { width = $2 } /Height:/ { height = $2 }
      /Map State:/ { state = $3 }
      /Override Redirect State:/ { over = $4 }
      END { if (state != "IsUnMapped")
              printf "  %s %s %sx%s%s\n", id, name, width, height,
                     over == "yes" ? " override-redirect" : "" }'
  done
}

# find_windows [--onlyvisible] [--first] [--name PATTERN] [--class PATTERN]:
# the windows whose title or class matches (an extended regular expression,
# case ignored, as xdotool search takes it), one id a line, in the order
# xdotool search lists them; fails when none. Every lookup of the tests goes
# through quon_xfind, which holds the server while it walks the window tree:
# a box that another client destroys meanwhile can neither end the lookup
# empty-handed nor be half seen.
find_windows() { "${QUON_XFIND:?QUON_XFIND names the quon_xfind tool}" "$@"; }

# The first visible window whose name matches the pattern; fails when none.
visible_window() { find_windows --onlyvisible --first --name "$1"; }

# wait_window PATTERN [SECONDS]: prints the visible window named so, as the
# look that found it saw it.
wait_window() {
  wait_until "${2:-20}" "a window named '$1'" visible_window "$1"
}

# wait_first_window PATTERN: the same for the first window of a program that
# has just been started.
wait_first_window() { wait_window "$1" first; }

# No visible window's name matches the pattern.
no_visible_window() { ! visible_window "$1" >/dev/null; }

# wait_no_window PATTERN [SECONDS]: no visible window is named so (a window
# that comes and goes may do both between two looks: wait for its end, never
# for it to be seen).
wait_no_window() {
  wait_until "${2:-20}" "no window named '$1'" no_visible_window "$1"
}

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
is_gone() { ! is_viewable "$1"; }

# wait_gone WINDOW [SECONDS]: the window is unmapped or destroyed.
wait_gone() { wait_until "${2:-20}" "window $1 to go" is_gone "$1"; }

focus_on() {
  xdotool windowfocus "$1" 2>/dev/null
  [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]
}

# wait_focus WINDOW: the keyboard focus is on the window, so that keys typed
# next reach it.
wait_focus() { wait_until 20 "the keyboard focus on window $1" focus_on "$1"; }

# The window with the focus is a popup menu (override-redirect) other than
# $1, and it is mapped: prints it.
menu_has_focus() {
  local w
  w=$(xdotool getwindowfocus -f 2>/dev/null) || return 1
  [ -n "$w" ] && [ "$w" != "$1" ] &&
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
    is_viewable "$w" && echo "$w"
}

# wait_menu WINDOW: prints the menu posted from the window once it holds the
# keyboard and is on the screen (keys typed before would go elsewhere, or
# reach a menu that the toolkit does not yet know to be shown).
wait_menu() {
  wait_until 20 "a menu posted from window $1" menu_has_focus "$1"
}

# A window's size, place and map state in one word ("WxH+X+Y/state").
window_shape() {
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } /Map State:/ { s = $3 }
    END { print w "x" h "+" x "+" y "/" s }'
}

# Another menu than window $1 of shape $2 holds the keyboard: another popup
# window, or window $1 shown with another shape (the menus of one menu bar
# share a window, which moves and takes the size of the menu shown). Prints
# the menu.
menu_moved() {
  local w now
  w=$(xdotool getwindowfocus -f 2>/dev/null) || return 1
  [ -n "$w" ] && xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' ||
    return 1
  if [ "$w" != "$1" ]; then
    is_viewable "$w" && echo "$w"
    return
  fi
  now=$(window_shape "$w")
  [ "$now" != "$2" ] && [[ $now == */IsViewable ]] && echo "$w"
}

# wait_menu_moved WINDOW SHAPE: prints the menu that holds the keyboard once
# it is another than the one shown as SHAPE in WINDOW.
wait_menu_moved() {
  wait_until 20 "another menu than window $1 ($2)" menu_moved "$1" "$2"
}

# wait_file PATH: the file exists.
wait_file() { wait_until 20 "the file $1" --file "$1" test -e "$1"; }

# A process is named by a token "PID@START": its id and the time it started
# (in clock ticks since boot). Ids are few (as few as pid_max, 32768 on
# many machines) and a busy machine hands a freed one to a new process
# within a second, so a process named by its id alone may seem to run on
# long after it ended.

# The fields of /proc/PID/stat after the process's name; fails where the
# process is gone.
stat_fields() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  echo "${stat##*) }"
}

# process_token PID prints the token of a process that runs now: take it
# right after starting the process.
process_token() {
  local fields
  fields=$(stat_fields "$1") || { echo "$1@gone"; return 0; }
  set -- "$1" $fields
  echo "$1@${21}"
}

# The state of the process the token names ("gone" where it has ended,
# also where it has ended and not yet been reaped, or where another process
# has its id now), and its /proc/PID/stat fields after the name.
process_state() {
  local id=${1%@*} start stat
  start=${1#*@}
  [ "$start" != "$1" ] || start=
  stat=$(stat_fields "$id") || { echo gone; return 0; }
  set -- $stat
  if [[ $1 == [ZX] ]] || { [ -n "$start" ] && [ "$start" != "${20}" ]; }; then
    echo gone
  else
    echo "$stat"
  fi
}

# process_gone TOKEN: the process has ended (a bare PID is taken as it is).
process_gone() { [ "$(process_state "$1")" = gone ]; }

# kill_process TOKEN: SIGTERM to the process, if it still runs.
kill_process() { process_gone "$1" || kill "${1%@*}" 2>/dev/null || true; }

# What a process that should have ended is doing: its state, what it waits
# in, the time it has had, and, where gdb is at hand, its threads' stacks.
describe_process() {
  local id=${1%@*} state
  state=$(process_state "$1")
  [ "$state" != gone ] || { echo "  process $1 has ended"; return 0; }
  set -- "$1" $state
  echo "  process $1: state $2, waiting in $(cat "/proc/$id/wchan" 2>/dev/null || echo '?'), user time $((${13} / $(getconf CLK_TCK))) s, system time $((${14} / $(getconf CLK_TCK))) s, $(ls "/proc/$id/task" 2>/dev/null | wc -l) threads"
  for t in /proc/"$id"/task/*/; do
    echo "  thread $(basename "$t"): $(awk '{print $3}' "$t/stat" 2>/dev/null) in $(cat "$t/wchan" 2>/dev/null)"
  done
  command -v gdb >/dev/null && timeout 60 gdb -batch -nx -p "$id" -ex 'thread apply all bt 12' 2>/dev/null |
    grep -E '^(Thread|#)' | sed 's/^/  /'
  return 0
}

# program_ended PID WHAT FILE...: tells how the program PID (a child of
# this shell) ended, with the last lines of each of its output files.
program_ended() {
  local pid=$1 what=$2 status=0 file
  shift 2
  wait "$pid" 2>/dev/null || status=$?
  if [ $status -gt 128 ] && [ $status -lt 160 ]; then
    echo "$what ended, killed by signal $((status - 128)) (SIG$(kill -l $((status - 128))))"
  else
    echo "$what ended with status $status"
  fi
  for file in "$@"; do
    if [ -s "$file" ]; then
      echo "  its last lines in $(basename "$file"):"
      tail -n 15 "$file" | sed 's/^/    /'
    fi
  done
}

# wait_exit TOKEN [SECONDS]: the process has ended.
wait_exit() { wait_until "${2:-30}" "process $1 to end" --pid "$1" process_gone "$1"; }

# The conditions run in the shell quon_xwait starts.
export -f xwininfo find_windows visible_window no_visible_window is_viewable is_gone focus_on menu_has_focus window_shape menu_moved stat_fields process_state process_gone
