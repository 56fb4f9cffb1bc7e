#!/usr/bin/env bash
# Builds every libFuzzer target of tests/fuzz in BUILD (configured with -DRUVANTA_FUZZ=ON and
# clang) and runs each for SECONDS with its seed corpus, JOBS targets at a time. Inputs that
# libFuzzer finds go to BUILD/fuzz-corpus/NAME (kept between runs, the seeds stay untouched);
# a crash, leak, hang or any AddressSanitizer / UBSan report leaves its input in
# BUILD/fuzz-artifacts/ and fails the run. First the gate checks itself: a canary target with a
# deliberate fault of each kind must fail, or no run can be trusted to.
#   usage: tests/fuzz/run_fuzz.sh BUILD [SECONDS=60] [JOBS=nproc]
set -euo pipefail
build=${1:?usage: run_fuzz.sh BUILD [SECONDS] [JOBS]}
seconds=${2:-60}
jobs=${3:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)

targets=()
for src in "$here"/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$build" -j"$jobs" --target "${targets[@]}" fuzz_gate_canary

mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"
# The sanitizers stop at the first report (the build makes none recoverable; halt_on_error says
# so again for anything linked in), and a report the process survives all the same still fails
# the run through the log.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# run_one NAME SEEDS WORK ARTIFACTS SECONDS
run_one() {
    local name=$1 seeds=$2 work=$3 artifacts=$4 time=$5 log="$build/fuzz-logs/$1.log"
    mkdir -p "$work" "$artifacts"
    # -timeout: one input taking longer is a hang; -rss_limit_mb: a runaway allocation is a fault.
    # -max_len: a parser's cost grows with its input, and libFuzzer would otherwise mutate inputs
    # as long as the longest it has kept (a 32 kB font seed made one target ten times slower);
    # the parsers' own size limits are their unit tests' business.
    if "$build/tests/fuzz/$name" -max_total_time="$time" -timeout=10 -max_len=4096 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
        "$work" "$seeds" >"$log" 2>&1 &&
        ! grep -qE 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer' "$log"; then
        local runs
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
        echo "fuzz $name: ok, $runs inputs in ${time}s"
    else
        echo "fuzz $name: FAILED (log $log)"
        grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" | head -5
        return 1
    fi
}
export -f run_one
export build seconds here

for fault in overflow heap leak; do
    gate="$build/fuzz-gate/$fault"
    rm -rf "$gate"
    mkdir -p "$gate/seeds"
    printf '%s' "$fault" >"$gate/seeds/input"
    if run_one fuzz_gate_canary "$gate/seeds" "$gate/corpus" "$gate/artifacts" 5 >/dev/null; then
        echo "fuzz gate: a run with a $fault report passed; the gate cannot fail (log $build/fuzz-logs/fuzz_gate_canary.log)"
        exit 1
    fi
done
echo "fuzz gate: overflow, heap and leak reports each fail a run"

printf '%s\n' "${targets[@]}" |
    xargs -P "$jobs" -I{} bash -c 'n={}; run_one "$n" "$here/corpus/${n%_fuzz}" "$build/fuzz-corpus/${n%_fuzz}" \
        "$build/fuzz-artifacts" "$seconds"'
