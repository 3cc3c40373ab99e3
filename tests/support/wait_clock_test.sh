#!/bin/bash
# The tests' wait clock, through quon_xwait on a condition that never
# holds: QUON_WAIT_FACTOR multiplies a wait's time (anything but a number of
# at least 1 counts as 1); while the machine has more runnable tasks than
# processors the clock runs at their share, never slower than a quarter; a
# wait whose time is out says whether its condition's last run ended and
# found nothing or still went on and was stopped; a change the wait has no
# event for is seen too; a wait on a program ends once it has ended; no
# wait goes past the deadline of its CTest entry; a process that ended is
# gone though its id went to another. The machine's load is read from a file the test writes
# (QUON_WAIT_LOADAVG), on one processor.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset DISPLAY
export QUON_WAIT_LOADAVG=$tmp/loadavg
quiet='0.50 0.40 0.30 1/300 4242'

# run_wait LOADAVG FACTOR SECONDS COMMAND...: quon_xwait on one processor;
# prints its answer, the real time it took in tenths of a second and the
# line it wrote.
run_wait() {
  local rc=0 start end
  printf '%s\n' "$1" >"$QUON_WAIT_LOADAVG"
  start=$(date +%s%N)
  QUON_WAIT_FACTOR=$2 taskset -c 0 "$QUON_XWAIT" "$3" "${@:4}" 2>"$tmp/said" || rc=$?
  end=$(date +%s%N)
  echo "$rc $(((end - start) / 100000000)) $(cat "$tmp/said")"
}
failed=0
check() {
  local what=$1 got=$2 pattern=$3
  if [[ ! $got =~ $pattern ]]; then
    echo "FAIL: $what: got '$got'"
    failed=1
  fi
}
at_least() {
  local what=$1 got=$2 tenths=$3 took
  took=$(cut -d' ' -f2 <<<"$got")
  if [ "$took" -lt "$tenths" ]; then
    echo "FAIL: $what: took $took tenths of a second, less than $tenths"
    failed=1
  fi
}

# A quiet machine and no factor: one second, in which the condition ran and
# found nothing.
# (The answer is 1, or 3 where a busy machine still ran the condition when
# the time was out: the load file says quiet, the processor is not.)
got=$(run_wait "$quiet" '' 1 false)
check "no factor" "$got" "^[13] [0-9]+ timed out after 1 s of the wait clock \([0-9.]+ s, factor 1\) waiting for the condition: its condition ran ([0-9]+ times|once) and found nothing"
at_least "no factor" "$got" 10
# The factor multiplies the time.
got=$(run_wait "$quiet" 3 1 false)
check "factor 3" "$got" "^[13] [0-9]+ .*\([0-9.]+ s, factor 3\)"
at_least "factor 3" "$got" 30
got=$(run_wait "$quiet" 1.5 2 false)
check "factor 1.5" "$got" "factor 1.5\)"
at_least "factor 1.5" "$got" 30
# What is not a number of at least 1 counts as 1.
for factor in abc 0.5 0 -2 3x ''; do
  check "factor '$factor'" "$(run_wait "$quiet" "$factor" 0 false)" "factor 1\)"
done
# Two runnable tasks a processor over the last minute: the clock runs at
# half speed. Seven runnable now (six besides the one that looks), though
# the minute's load is low: at a sixth, which is below the slowest the clock
# runs, so at a quarter. A hundred: still a quarter, the wait ends.
got=$(run_wait '2.00 1.00 0.50 1/300 4242' 1 1 false)
at_least "load 2 on one processor" "$got" 20
got=$(run_wait '0.10 0.10 0.10 7/300 4242' 1 1 false)
at_least "seven runnable on one processor" "$got" 40
got=$(run_wait '100.00 100.00 100.00 101/300 4242' 1 1 false)
at_least "load 100 on one processor" "$got" 40
took=$(cut -d' ' -f2 <<<"$got")
[ "$took" -lt 300 ] || { echo "FAIL: a wait of one second at load 100 took $took tenths"; failed=1; }
# A condition that still runs when the time is out is stopped, and said so.
got=$(run_wait "$quiet" '' 1 sleep 600)
check "a condition that hangs" "$got" "^3 [0-9]+ .*its condition's only run still went on and was stopped$"
# A change that makes no event the wait watches (here: there is no display
# and no file or process to watch) is seen all the same: the condition runs
# again after a quiet second. Its first run makes the file it looks for.
got=$(run_wait "$quiet" '' 20 bash -c '[ -e "$1" ] || { : >"$1"; false; }' look "$tmp/made")
check "a change that makes no event" "$got" "^0 "
# A condition that holds at once ends the wait at once, whatever the load.
got=$(run_wait '100.00 100.00 100.00 101/300 4242' 3 5 true)
check "a condition that holds" "$got" "^0 "
# A wait on a program's window or file ends as soon as the program has
# ended and the condition finds nothing: at once, not when its time is out,
# and says so; the shell that started the program tells its status and last
# lines. Where the condition holds it is no failure; while one of two
# programs still runs the wait goes on.
cat >"$tmp/program.sh" <<'SH'
. "$XWAIT"
bash -c 'echo "the last line"; exit 7' >"$1/printed" 2>&1 &
pid=$!
token=$(process_token $pid)
rc=0
XWAIT_LOG=$1/said wait_until first "its window" --program "$token" false || rc=$?
[ $rc -eq 4 ] || exit 3
grep -q "^gave up waiting for its window after [0-9.]* s: process $pid has ended" "$1/said" || exit 4
program_ended $pid "the program" "$1/printed" >"$1/told"
grep -qx "the program ended with status 7" "$1/told" || exit 5
grep -qx "    the last line" "$1/told" || exit 6
# Killed by a signal.
bash -c 'kill -ABRT $$' 2>/dev/null &
pid=$!
WAIT_PROGRAMS=$(process_token $pid)
XWAIT_LOG=/dev/null wait_until first "its window" false && exit 7
program_ended $pid "the program" >"$1/told"
grep -qx "the program ended, killed by signal 6 (SIGABRT)" "$1/told" || exit 8
# What the program made before it ended is found.
bash -c ': >"$1/made"' made "$1" &
pid=$!
WAIT_PROGRAMS=$(process_token $pid)
XWAIT_LOG=/dev/null wait_until first "its file" test -e "$1/made" || exit 9
wait $pid
# One of two programs still runs: the wait runs out its time.
sleep 600 &
running=$!
bash -c 'exit 0' &
pid=$!
WAIT_PROGRAMS="$(process_token $running) $(process_token $pid)"
rc=0
XWAIT_LOG=/dev/null wait_until 1 "its window" false || rc=$?
kill $running
[ $rc -eq 1 ] || exit 10
SH
start=$(date +%s)
rc=0
XWAIT="$(cd "$(dirname "$0")" && pwd)/xwait.sh" bash "$tmp/program.sh" "$tmp" || rc=$?
[ $rc -eq 0 ] || { echo "FAIL: a wait on a program that has ended (step $rc)"; cat "$tmp/said" "$tmp/told" 2>/dev/null; failed=1; }
took=$(($(date +%s) - start))
# A wait that ran out its time instead would alone take the first window's
# 60 s at the factor, which no load makes shorter in real time.
awk -v took="$took" -v f="${QUON_WAIT_FACTOR:-1}" 'BEGIN { f += 0; if (f < 1) f = 1; exit !(took < 60 * f) }' ||
  { echo "FAIL: the waits on programs that had ended took $took s"; failed=1; }
# No wait goes on past the deadline a CTest entry's time limit
# (QUON_TEST_LIMIT) leaves: a sixth of the limit before it, counted from
# the start of the entry's first process, the oldest ancestor started with
# the limit. Here that process starts four seconds before the wait, with a
# limit of 12 s: the wait of 60 s is out 10 s after that start. (The shell
# between the test and it, which has no limit, runs a further command, so
# that it does not become that process.)
rc=0
start=$(date +%s%N)
env -u QUON_TEST_LIMIT bash -c \
  'QUON_TEST_LIMIT=12 bash -c "sleep 4; exec \"\$0\" 60 false" "$0"; exit $?' "$QUON_XWAIT" \
  2>"$tmp/said" || rc=$?
took=$((($(date +%s%N) - start) / 100000000))
check "the deadline of the entry" "$rc $(cat "$tmp/said")" "^[13] timed out after 60 s .*; out early at the deadline the test's time limit leaves\)"
if [ "$took" -lt 95 ] || [ "$took" -gt 200 ]; then
  echo "FAIL: the wait past the entry's deadline took $took tenths of a second, not about 100"
  failed=1
fi
# A process that has ended is gone though a new process got its id at once
# (ids are few, and a busy machine hands a freed one out again within a
# second): waits name a process by its id and start (process_token). In a
# process-id namespace of its own the new process is given the old id.
cat >"$tmp/reuse.sh" <<'SH'
. "$XWAIT"
sleep 600 &
old=$!
token=$(process_token $old)
# Starts are told apart to the clock tick: the new process starts a tick
# later at least, as it would after a builder's life.
now=$(cut -d' ' -f1 /proc/uptime)
while [ "$(cut -d' ' -f1 /proc/uptime)" = "$now" ]; do :; done
kill $old
wait $old
echo $((old - 1)) >/proc/sys/kernel/ns_last_pid
sleep 600 &
new=$!
[ "$new" = "$old" ] || exit 3
process_gone "$token" || exit 4
wait_exit "$token" 5 2>/dev/null || exit 5
# By its id alone the process seems to run on.
if XWAIT_LOG=/dev/null wait_exit "$old" 1; then exit 6; fi
describe_process "$token" | grep -qx "  process $token has ended" || exit 7
kill_process "$token"
kill -0 $new || exit 8
kill $new
SH
# A namespace of its own, and its last id, are root's to make and set.
if [ "$(id -u)" -eq 0 ]; then
  rc=0
  XWAIT="$(cd "$(dirname "$0")" && pwd)/xwait.sh" unshare --pid --fork --mount-proc bash "$tmp/reuse.sh" || rc=$?
  [ $rc -eq 0 ] || { echo "FAIL: a process whose id was given to another (step $rc)"; failed=1; }
else
  echo "not root: the process whose id is given to another is not tried"
fi
[ $failed -eq 0 ] && echo ok
