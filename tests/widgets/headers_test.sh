#!/bin/bash
# Every installed header of the libraries compiles on its own, without a
# warning, as C89, C99 and C++; each resource name they define passes for
# the toolkit's String in C++.
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$QUON_BUILD_DIR" --prefix "$tmp/quon" >/dev/null
inc=$tmp/quon/include
headers=$(cd "$inc" && find . -name '*.h' | sed 's|^\./||' | sort)
test -n "$headers"
failed=0
for h in $headers; do
  printf '#include <%s>\nint quon_header_check;\n' "$h" >"$tmp/one.c"
  for compile in "gcc -std=c89" "gcc -std=c99" "g++ -xc++ -std=c++17"; do
    if ! $compile -Wall -Wextra -Werror -fsyntax-only -I"$inc" "$tmp/one.c" 2>"$tmp/err"; then
      echo "FAIL $h ($compile):"
      head -20 "$tmp/err"
      failed=1
    fi
  done
  names=$(sed -nE 's/^#define +([A-Za-z_][A-Za-z_0-9]*) +(\(\(char \*\) *)?"[^"]*".*$/\1/p' "$inc/$h")
  if [ -n "$names" ]; then
    {
      printf '#include <%s>\nString quon_names[] = {\n' "$h"
      for n in $names; do printf '  %s,\n' "$n"; done
      printf '  0};\n'
    } >"$tmp/names.cc"
    if ! g++ -std=c++17 -Wall -Wextra -Werror -fsyntax-only -I"$inc" "$tmp/names.cc" 2>"$tmp/err"; then
      echo "FAIL $h: resource names in C++:"
      head -20 "$tmp/err"
      failed=1
    fi
  fi
done
exit $failed
