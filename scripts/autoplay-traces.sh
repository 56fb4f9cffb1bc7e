#!/usr/bin/env bash
# Records the headless autoplay traces of seeds 1-5 (a faultless player and one that misses one
# tap in five, so strikes, game overs and Replay are in them) into OUTDIR, one file per run, or
# compares them with the traces of an earlier run:
#   scripts/autoplay-traces.sh BUILD OUTDIR             record
#   scripts/autoplay-traces.sh BUILD OUTDIR REFDIR      record, then diff against REFDIR (exit 1 if any differ)
#   scripts/autoplay-traces.sh --ignore REGEX BUILD OUTDIR REFDIR
#                                                      the same, leaving out of both sides the lines
#                                                      that match the extended regular expression
# A change meant to leave the game's behaviour alone records REFDIR before it and compares after;
# one that only adds to the trace (new kinds of line, a new sound) names what it adds with
# --ignore, e.g. --ignore ' (cue [a-z]+|sound oneshot event:/SFX/HUD/RV_SFX_Button_Press)$'.
# Every run has a fixed seed and calendar time and a fresh save folder, so the traces depend on
# the code alone.
set -euo pipefail
ignore=""
if [ "${1:-}" = "--ignore" ]; then
  if [ $# -lt 2 ]; then
    echo "usage: $0 [--ignore REGEX] BUILD OUTDIR [REFDIR]" >&2
    exit 2
  fi
  ignore="$2"
  shift 2
fi
if [ $# -lt 2 ]; then
  echo "usage: $0 [--ignore REGEX] BUILD OUTDIR [REFDIR]" >&2
  exit 2
fi
build="$1"
out="$2"
ref="${3:-}"
game="$build/ruvanta"
if [ ! -x "$game" ]; then
  echo "autoplay-traces: $game is not built" >&2
  exit 2
fi
mkdir -p "$out"
saves="$(mktemp -d)"
trap 'rm -rf "$saves"' EXIT
for seed in 1 2 3 4 5; do
  for acc in 1.0 0.8; do
    name="seed${seed}-acc${acc}"
    rm -rf "${saves:?}/$name"
    "$game" --headless --mute --seed "$seed" --now 1700000000 --autoplay="$acc" --boards 6 \
      --seconds 1800 --writable-dir "$saves/$name" --trace "$out/$name.trace" 2>/dev/null >/dev/null
  done
done
echo "autoplay-traces: $(ls "$out"/*.trace | wc -l) traces in $out"
if [ -n "$ref" ] && [ -z "$ignore" ]; then
  if diff -rq "$ref" "$out"; then
    echo "autoplay-traces: identical to $ref"
  else
    echo "autoplay-traces: traces differ from $ref (diff -u the files above)" >&2
    exit 1
  fi
elif [ -n "$ref" ]; then
  differ=0
  for trace in "$out"/*.trace; do
    name="$(basename "$trace")"
    if [ ! -f "$ref/$name" ]; then
      echo "autoplay-traces: $name is not in $ref" >&2
      differ=1
    elif ! diff -q <(grep -Ev -- "$ignore" "$ref/$name" || true) <(grep -Ev -- "$ignore" "$trace" || true) >/dev/null; then
      echo "autoplay-traces: $name differs from $ref/$name, lines matching the regex left out" >&2
      differ=1
    fi
  done
  if [ "$differ" -ne 0 ]; then
    exit 1
  fi
  echo "autoplay-traces: identical to $ref but for the lines matching $ignore"
fi
