#!/bin/bash
# quon_dump on files that are not project files: status 1, nothing on
# standard output, and a message that names the file and the reason.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
printf 'not a project\n' >"$tmp/text.prj"
head -c 200 "$(dirname "$0")/../golden/calculator/project.prj" >"$tmp/cut.prj"
for file in text.prj cut.prj missing.prj; do
  status=0
  "$QUON_DUMP" "$tmp/$file" >"$tmp/out" 2>"$tmp/err" || status=$?
  test "$status" -eq 1 || fail "$file: status $status"
  test ! -s "$tmp/out" || fail "$file: output $(cat "$tmp/out")"
  grep -q "quon_dump: $tmp/$file: cannot load the project (status" "$tmp/err" ||
    fail "$file: message $(cat "$tmp/err")"
done
grep -q "cannot be opened" "$tmp/err" || fail "missing file: $(cat "$tmp/err")"
"$QUON_DUMP" 2>/dev/null && fail "no argument accepted"
echo ok
