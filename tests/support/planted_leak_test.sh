#!/bin/bash
# Leak checking reaches GUI code: quon_leak_probe loses a block in an Xt timer
# callback and a compound string; under LeakSanitizer with the project's
# suppressions both are reported, and nothing else is (the toolkit's own
# allocations stay suppressed). The suppressions name X-library functions,
# never whole libraries.
set -euo pipefail
supp=$(dirname "$0")/lsan.supp
fail() { echo "FAIL: $*" >&2; exit 1; }

if grep -Eq '^[[:space:]]*leak:[^#]*\.so' "$supp"; then
  grep -En '^[[:space:]]*leak:[^#]*\.so' "$supp" >&2
  fail "a suppression names a whole library"
fi

status=0
report=$(ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:fast_unwind_on_malloc=0:malloc_context_size=40 \
         LSAN_OPTIONS="suppressions=$supp:print_suppressions=0:exitcode=23" \
         "$QUON_XVFB_HELPER" "$QUON_LEAK_PROBE" 2>&1) || status=$?
echo "$report"
test "$status" -eq 23 || fail "exit status $status, expected the leak report's 23"
grep -q "probe done" <<<"$report" || fail "the probe did not run to its end"

# One block per leak report; each must come from a planted leak.
blocks=$(awk '/^(Direct|Indirect) leak of/ { if (b != "") print b; b = $0; next }
              b != "" && /^$/ { print b; b = ""; next }
              b != "" { b = b " | " $0 }
              END { if (b != "") print b }' <<<"$report")
grep -q "PlantedTimerLeak" <<<"$blocks" || fail "the timer callback's block was not reported"
grep -q "PlantedStringLeak" <<<"$blocks" || fail "the compound string was not reported"
others=$(grep -v "Planted" <<<"$blocks" || true)
test -z "$others" || fail "leaks outside the planted code: $others"
echo "ok"
