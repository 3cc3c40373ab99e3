#!/bin/bash
# A builder that ends at its start (here: its installation has no
# data/QUON32) ends the wait for its main window at once, not when the
# wait's time is out: the session says that the builder ended, with its
# status and the last lines it printed.
. "$(dirname "$0")/../support/session.sh"
rm "$tmp/inst/data/QUON32"

cat > "$tmp/steps.sh" <<'SH'
never_reached() { echo "the steps ran" >>"$T/err"; }
SH

rc=0
run_session never_reached 2>"$tmp/said" || rc=$?
[ $rc -eq 92 ] || { cat "$tmp/said"; fail "the session ended with $rc, not 92"; }
grep -qx "the builder ended with status 0" "$tmp/said" || { cat "$tmp/said"; fail "no word of how the builder ended"; }
grep -q "^    Unable to access $tmp/inst/data/QUON32\$" "$tmp/said" ||
  { cat "$tmp/said"; fail "the builder's last lines are not told"; }
grep -q "the steps ran" "$tmp/err" && fail "the steps ran without a main window"
# The wait ended with the builder, before its time could be out: the first
# window's 60 s at the wait factor, which no load makes shorter in real time.
line=$(grep "^gave up waiting for a window named '^quon\$' after [0-9.]* s: process [0-9]* has ended" \
  "$tmp/err") || fail "the wait did not end with the builder"
took=$(sed -E 's/.* after ([0-9]+)\.[0-9]+ s: .*/\1/' <<<"$line")
awk -v took="$took" -v f="${QUON_WAIT_FACTOR:-1}" 'BEGIN { f += 0; if (f < 1) f = 1; exit !(took < 60 * f) }' ||
  fail "the end of the builder was told after $took s, when the wait's time was out"
echo ok
