#!/bin/bash
# Runs the fuzz target for a bounded time on the seed corpus.
# Usage: run.sh FUZZER SEED_DIR SECONDS
set -euo pipefail
fuzzer=$1
seeds=$2
seconds=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/quon-fuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
# New inputs go to the first directory; the seeds are only read. The
# target's scratch files go below the work directory too.
TMPDIR="$work" "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=24576 -print_final_stats=1 "$work/corpus" "$seeds"
