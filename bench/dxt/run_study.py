#!/usr/bin/env python3
"""Runs texture_study's rss and draw modes for each texture path, alternated (so a change in the
machine's load hits every path alike), each in a fresh process under Xvfb, and prints every run
and the medians.   usage: run_study.py BUILD [ROUNDS] [SECONDS]"""
import os
import re
import statistics
import subprocess
import sys

PATHS = ["rgba8", "dxt-ours", "dxt-mesa"]


def run(build, args):
    bench = os.path.join(build, "bench", "texture", "texture_study")
    art = os.path.join(build, "Resources", "SD")
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", bench] + args[:2] + [art] + args[2:]
    out = subprocess.run(cmd, capture_output=True, text=True, check=True).stdout.strip()
    print(out, flush=True)
    return [float(x) for x in re.findall(r"-?\d+\.\d+", out)]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    seconds = sys.argv[3] if len(sys.argv) > 3 else "5"
    rss = {p: [] for p in PATHS}
    draw = {p: [] for p in PATHS}
    for _ in range(rounds):
        for p in PATHS:
            rss[p].append(run(build, ["rss", p]))
            draw[p].append(run(build, ["draw", p, seconds]))
    print("\nmedians of %d runs" % rounds)
    for p in PATHS:
        r = [statistics.median(col) for col in zip(*rss[p])]
        d = [statistics.median(col) for col in zip(*draw[p])]
        print(f"{p:9s} rss before {r[0]:.1f}, after upload {r[1]:.1f}, after frames {r[2]:.1f}, peak {r[3]:.1f} MiB "
              f"(device {r[4]:.1f}); frame {d[0]:.2f} ms, CPU {d[3]:.2f} ms a frame, 60 fps {d[5]:.2f} cores")


if __name__ == "__main__":
    main()
