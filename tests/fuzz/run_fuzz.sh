#!/usr/bin/env bash
# Builds every libFuzzer target of tests/fuzz in BUILD (configured with -DRUVANTA_FUZZ=ON and
# clang) and runs each for SECONDS with its seed corpus, JOBS targets at a time. Inputs that
# libFuzzer finds go to BUILD/fuzz-corpus/NAME (kept between runs, the seeds stay untouched);
# a crash, leak or hang leaves its input in BUILD/fuzz-artifacts/ and fails the run.
#   usage: tests/fuzz/run_fuzz.sh BUILD [SECONDS=60] [JOBS=nproc]
set -euo pipefail
build=${1:?usage: run_fuzz.sh BUILD [SECONDS] [JOBS]}
seconds=${2:-60}
jobs=${3:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)

targets=()
for src in "$here"/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"
run_one() {
    local name=$1 seeds="$here/corpus/${1%_fuzz}"
    local work="$build/fuzz-corpus/${1%_fuzz}" log="$build/fuzz-logs/$1.log"
    mkdir -p "$work"
    # -timeout: one input taking longer is a hang; -rss_limit_mb: a runaway allocation is a fault.
    if ASAN_OPTIONS=detect_leaks=1 "$build/tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$name-" \
        "$work" "$seeds" >"$log" 2>&1; then
        local runs
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
        echo "fuzz $name: ok, $runs inputs in ${seconds}s"
    else
        echo "fuzz $name: FAILED (log $log)"
        grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5
        return 1
    fi
}
export -f run_one
export build seconds here
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
