#!/bin/bash
# The session tests' window lookups beside a program that makes and destroys
# windows as fast as the server takes them: every lookup of the window that
# stays finds it, and prints that window only; a wait that finds nothing
# says what it looked for and lists the windows the screen showed; a wait
# whose condition hangs ends when its time is out, and says its condition
# still ran. The test server repeats no key.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
XWAIT="$(cd "$(dirname "$0")" && pwd)/xwait.sh"
export XWAIT

cat >"$tmp/lookups.sh" <<'SH'
set -u
. "$XWAIT"
"$QUON_WINDOWCHURN" stays &
churn=$!
trap 'kill $churn 2>/dev/null' EXIT
stays=$(wait_window '^stays$') || exit 3
# A lookup that lists the windows and then asks each for its title misses
# the window that stays in nearly every look beside the churn, so a few
# dozen looks show it; each look waits on a server the churn keeps busy.
lookups=${LOOKUPS:-40} missed=0 wrong=0
for ((i = 0; i < lookups; i++)); do
  if (( i % 5 )); then
    got=$(visible_window '^stays$') || got=
  else
    got=$(wait_window '^stays$' 10) || got=
  fi
  [ -n "$got" ] || missed=$((missed + 1))
  [ -z "$got" ] || [ "$got" = "$stays" ] || wrong=$((wrong + 1))
done
echo "$lookups lookups of the window that stays: $missed found nothing, $wrong another window"
[ "$missed" -eq 0 ] && [ "$wrong" -eq 0 ] || exit 4
# Every churning window is seen or not, never half: a lookup by name lists
# only windows titled so.
for ((i = 0; i < 5; i++)); do
  for w in $(find_windows --onlyvisible --name '^churn$'); do
    [ "$w" != "$stays" ] || exit 5
  done
done
# A lookup that finds nothing says which window it looked for and what the
# screen held.
XWAIT_LOG=$QUON_TMP/log
if wait_window '^absent$' 1 >/dev/null; then exit 6; fi
grep -Eq "^timed out after 1 s of the wait clock \([0-9.]+ s, factor [0-9.]+\) waiting for a window named '\^absent\\\$': its condition (ran [0-9]+ times and found nothing|'s only run)" "$XWAIT_LOG" ||
  exit 7
grep -qx "on the screen:" "$XWAIT_LOG" || exit 7
grep -q "\"stays\" 60x40" "$XWAIT_LOG" || exit 8
# The list holds only windows that are mapped.
xdotool windowunmap --sync "$stays"
XWAIT_LOG=$QUON_TMP/log2 wait_window '^absent$' 1 >/dev/null && exit 6
grep -qx "on the screen:" "$QUON_TMP/log2" || exit 7
! grep -q '"stays"' "$QUON_TMP/log2" || exit 8
# A wait beside the churn ends at the deadline its test's time limit leaves,
# however busy the display keeps it: here a limit of 6 s in a process of
# its own leaves 5 s to a wait of 600 s.
rc=0
env -u QUON_TEST_LIMIT timeout 120 bash -c \
  'QUON_TEST_LIMIT=6 "$QUON_XWAIT" 600 --what "the deadline" --log "$1" false' deadline \
  "$QUON_TMP/deadline" || rc=$?
# Beside the churn the condition runs again and again: a run may still go
# on at the deadline (3).
[ "$rc" -eq 1 ] || [ "$rc" -eq 3 ] || exit 14
grep -q "; out early at the deadline the test's time limit leaves) waiting for the deadline:" \
  "$QUON_TMP/deadline" || exit 14
# A wait whose condition hangs ends as a timeout when its time is out, the
# condition is stopped with what it started, and the wait says so.
rc=0
timeout 120 "$QUON_XWAIT" 1 bash -c '. "$XWAIT"; sleep 600 & process_token $! >"$1"; wait' hangs \
  "$QUON_TMP/pid" || rc=$?
[ "$rc" -eq 3 ] || exit 9
wait_exit "$(cat "$QUON_TMP/pid")" || exit 10
hangs() { sleep 600; }
export -f hangs
if XWAIT_LOG=$XWAIT_LOG timeout 120 bash -c '. "$XWAIT"; wait_until 1 "a condition that hangs" hangs'; then
  exit 12
fi
grep -q "waiting for a condition that hangs: its condition's only run still went on and was stopped\$" \
  "$XWAIT_LOG" || exit 13
# xwininfo asked about window 0 (no keyboard focus) or no window names none
# instead of waiting for a click.
for args in "-id 0" "-id 0x0" "-id ''" "-tree"; do
  rc=0
  timeout 60 bash -c "xwininfo $args" >/dev/null 2>&1 || rc=$?
  [ "$rc" -eq 1 ] || exit 11
done
# The server repeats no key: a press and its release that a busy machine
# pulls apart type one key, not many.
xset q | grep -q 'auto repeat: *off' || exit 14
SH

# Leaks of the lookup tools are checked where every session test runs them;
# here the leak check at the end of each of the lookups
# would only double the time they take in a sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0
QUON_TMP=$tmp "$QUON_XVFB_HELPER" bash "$tmp/lookups.sh" || status=$?
if [ $status -ne 0 ]; then
  echo "FAIL: window lookups (step $status)"
  cat "$tmp/log" "$tmp/deadline" 2>/dev/null || true
  exit 1
fi
echo ok
