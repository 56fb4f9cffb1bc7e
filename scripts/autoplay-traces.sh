#!/usr/bin/env bash
# Records the headless autoplay traces of seeds 1-5 (a faultless player and one that misses one
# tap in five, so strikes, game overs and Replay are in them) into OUTDIR, one file per run, or
# compares them with the traces of an earlier run:
#   scripts/autoplay-traces.sh BUILD OUTDIR             record
#   scripts/autoplay-traces.sh BUILD OUTDIR REFDIR      record, then diff against REFDIR (exit 1 if any differ)
# A change meant to leave the game's behaviour alone records REFDIR before it and compares after.
# Every run has a fixed seed and calendar time and a fresh save folder, so the traces depend on
# the code alone.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD OUTDIR [REFDIR]" >&2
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
if [ -n "$ref" ]; then
  if diff -rq "$ref" "$out"; then
    echo "autoplay-traces: identical to $ref"
  else
    echo "autoplay-traces: traces differ from $ref (diff -u the files above)" >&2
    exit 1
  fi
fi
