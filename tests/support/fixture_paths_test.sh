#!/bin/bash
# No file of the tree that tests or examples load (projects, pictures,
# scenes, tables and the fuzzers' seeds) names a folder of the machine it
# was made on: such a path means nothing on another machine, and a test
# that read it would pass or fail by where it runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
found=$(find tests docs data -type f \
          ! -name '*.cpp' ! -name '*.h' ! -name '*.c' ! -name '*.sh' ! -name '*.py' \
          ! -name '*.md' ! -name '*.txt' -print0 |
        xargs -0 grep -laE '/(work|home|root)/|/tmp/[^/*[:space:][:cntrl:]]+/' || true)
if [ -n "$found" ]; then
  echo "FAIL: files that name a folder of the machine they were made on:"
  for f in $found; do
    echo "  $f: $(grep -aoE '/(work|home|root)/[^[:space:][:cntrl:]]{0,40}|/tmp/[^/*[:space:][:cntrl:]]+/' "$f" | sort -u | head -3 | tr '\n' ' ')"
  done
  exit 1
fi
echo ok
