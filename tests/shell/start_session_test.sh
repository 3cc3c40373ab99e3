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

start=$(date +%s)
rc=0
run_session never_reached 2>"$tmp/said" || rc=$?
took=$(($(date +%s) - start))
[ $rc -eq 92 ] || { cat "$tmp/said"; fail "the session ended with $rc, not 92"; }
grep -qx "the builder ended with status 0" "$tmp/said" || { cat "$tmp/said"; fail "no word of how the builder ended"; }
grep -q "^    Unable to access $tmp/inst/data/QUON32\$" "$tmp/said" ||
  { cat "$tmp/said"; fail "the builder's last lines are not told"; }
grep -q "the steps ran" "$tmp/err" && fail "the steps ran without a main window"
# Well within the first window's 60 s on a quiet machine.
[ "$took" -lt 30 ] || fail "the end of the builder was told after $took s"
echo ok
