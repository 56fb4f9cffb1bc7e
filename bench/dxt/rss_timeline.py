#!/usr/bin/env python3
"""Resident size over a scripted windowed play (bench/system/play.script, seed 3) under Xvfb,
sampled every 20 ms: where the peak falls, and the level each screen settles at. The texture
path is whatever the environment selects for the game binary.
    usage: rss_timeline.py BUILD [LABEL]"""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "system"))
import system_bench  # noqa: E402


def main():
    build = sys.argv[1]
    label = sys.argv[2] if len(sys.argv) > 2 else os.environ.get("RV_TEXTURE_DXT", "rgba8")
    game = os.path.join(build, "ruvanta")
    folder = tempfile.mkdtemp(prefix="ruvanta-rss-")
    system_bench.quiet_save(folder, game)
    samples, hwm = [], []
    with system_bench.display_env() as env:
        start = time.perf_counter()
        proc = subprocess.Popen([game, "--mute", "--seed", "3", "--writable-dir", folder, "--script",
                                 os.path.join(HERE, "..", "system", "play.script")],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        while proc.poll() is None:
            try:
                with open(f"/proc/{proc.pid}/status") as f:
                    fields = {l.split(":")[0]: l.split()[1] for l in f if l.startswith(("VmRSS:", "VmHWM:"))}
                samples.append((time.perf_counter() - start, int(fields["VmRSS"]) / 1024))
                hwm.append((time.perf_counter() - start, int(fields["VmHWM"]) / 1024))
            except (OSError, KeyError, ValueError):
                pass
            time.sleep(0.02)
    t, peak = max(samples, key=lambda s: s[1])
    print(f"{label}: peak {peak:.0f} MiB at {t:.2f} s (VmHWM last seen {hwm[-1][1]:.0f} at {hwm[-1][0]:.2f} s, "
          f"first above {peak + 2:.0f} at {next((f'{s:.2f} s' for s, h in hwm if h > peak + 2), 'never')});", end="")
    # The level at each whole second: the screens' steady sizes and the transients between.
    for second in range(0, int(samples[-1][0]) + 1, 2):
        near = [r for (s, r) in samples if second <= s < second + 2]
        if near:
            print(f" {second}s:{max(near):.0f}", end="")
    print()


if __name__ == "__main__":
    main()
