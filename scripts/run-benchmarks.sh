#!/usr/bin/env bash
# Runs every benchmark program built in BUILD (BUILD/bench/*/*_bench), one after the other so
# they do not compete for the cores, printing Google Benchmark's table for each and keeping the
# JSON in BUILD/bench-results/NAME.json. docs/performance.md says which figure comes from where.
#   usage: scripts/run-benchmarks.sh BUILD [FILTER]   (FILTER: a --benchmark_filter regex)
set -euo pipefail
build=${1:?usage: run-benchmarks.sh BUILD [FILTER]}
filter=${2:-.}
out="$build/bench-results"
mkdir -p "$out"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
status=0
found=0
for exe in "$build"/bench/*/*_bench; do
    [ -x "$exe" ] || continue
    found=1
    name=$(basename "$exe")
    echo "== $name"
    if ! "$exe" --benchmark_filter="$filter" --benchmark_out="$out/$name.json" --benchmark_out_format=json; then
        echo "$name: FAILED"
        status=1
    fi
done
if [ "$found" -eq 0 ]; then
    echo "no benchmark programs in $build/bench (build the 'benchmarks' target first)"
    exit 1
fi
exit $status
