#!/bin/bash
# Golden cases: run.sh NAME COMMAND [ARGS...] runs, for every case directory
# tests/golden/<case>/, the command on a scratch copy of the case with the
# project file as its last argument ("COMMAND ARGS... project.prj", in the
# copy's directory), and compares what it prints on standard output with
# <case>/expected.NAME. Every case needs that file. With
# QUON_GOLDEN_UPDATE=1 the outputs are written there instead.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: run.sh name command [args...]" >&2; exit 2; }
name=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failed=0
cases=0
for dir in "$here"/*/; do
  case_name=$(basename "$dir")
  [ -f "$dir/project.prj" ] || { echo "FAIL $case_name: no project.prj"; failed=1; continue; }
  cases=$((cases + 1))
  expected=$dir/expected.$name
  work=$tmp/$case_name
  cp -r "$dir" "$work"
  status=0
  (cd "$work" && "$@" project.prj) >"$tmp/$case_name.out" 2>"$tmp/$case_name.err" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL $case_name: status $status"
    cat "$tmp/$case_name.err"
    failed=1
  elif [ "${QUON_GOLDEN_UPDATE:-0}" = 1 ]; then
    cp "$tmp/$case_name.out" "$expected"
    echo "wrote $expected"
  elif [ ! -f "$expected" ]; then
    echo "FAIL $case_name: no expected.$name"
    failed=1
  elif ! diff -u "$expected" "$tmp/$case_name.out"; then
    echo "FAIL $case_name: output differs from expected.$name"
    failed=1
  else
    echo "ok $case_name"
  fi
done
[ "$cases" -gt 0 ] || { echo "FAIL: no golden cases"; exit 1; }
exit $failed
