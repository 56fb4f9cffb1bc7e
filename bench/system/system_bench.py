#!/usr/bin/env python3
"""Whole-process figures of the built game, each against its goal (docs/performance.md):

  launch   headless launch to the main menu against decode_reference (a program that only reads
           and decodes the same images with the same number of threads), on every core the
           process may use and pinned to two (taskset -c 0,1); median of RUNS wall-clock runs
  memory   peak resident size (VmHWM) of a scripted play in a real window under Xvfb: menu, a
           board lost to three wrong taps, home, the idol room, back to the menu (play.script)
  idle     CPU of the idle main menu in a window over 10 s (game process, all its threads,
           GL driver threads included)

usage: system_bench.py BUILD [launch|memory|idle ...]
"""
import contextlib
import os
import plistlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "support"))
import xvfb  # noqa: E402

RUNS = 9
# What the logo page and the main menu draw: the launch's one decode batch.
LAUNCH_IMAGES = ["blackFill.png", "Talvesk.png", "mainMenuPlantLeft.png", "mainMenuPlantRight_Vine.png",
                 "menuRays_0.png", "menuRays_1.png", "menuRays_2.png", "door.png",
                 "menu_collapsed_BG.png", "menu_collapsed_FG.png", "title_MG_00.png", "title_MG_01.png",
                 "focus_corner.png", "rv_font.png"]


def wall(cmd, env=None):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
    return time.perf_counter() - start


def quiet_save(folder, game):
    """A save with the lessons off, as a returning player has."""
    subprocess.run([game, "--headless", "--mute", "--writable-dir", folder, "--seconds", "0.5"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    path = os.path.join(folder, "playerdata.plist")
    with open(path, "rb") as f:
        data = plistlib.load(f)
    for key in ("tutorialsActive", "showSingleClickTutorial", "showDoubleClickTutorial", "showCoinClickTutorial"):
        data[key] = False
    with open(path, "wb") as f:
        plistlib.dump(data, f)


def launch(build):
    game = os.path.join(build, "ruvanta")
    ref = os.path.join(build, "bench", "launch", "decode_reference")
    images = [os.path.join(build, "Resources", "SD", n) for n in LAUNCH_IMAGES]
    folder = tempfile.mkdtemp(prefix="ruvanta-sysbench-")
    try:
        quiet_save(folder, game)
        for label, pin in (("all %d cores" % len(os.sched_getaffinity(0)), []), ("2 cores", ["taskset", "-c", "0,1"])):
            workers = len(os.sched_getaffinity(0)) if not pin else 2
            # Alternated, so a change in the machine's load hits both alike.
            gs, rs = [], []
            for _ in range(RUNS):
                gs.append(wall(pin + [game, "--headless", "--mute", "--seed", "1", "--writable-dir", folder,
                                      "--seconds", "0.27"]))
                rs.append(wall(pin + [ref, str(workers)] + images))
            g, r = statistics.median(gs), statistics.median(rs)
            print(f"launch, {label}: game {g * 1000:.0f} ms, decode-only reference ({workers} threads) "
                  f"{r * 1000:.0f} ms, ratio {g / r:.2f} (goal <= 1.5)")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


@contextlib.contextmanager
def display_env():
    with xvfb.display("1280x1024x24") as name:
        env = dict(os.environ, DISPLAY=name)
        env.pop("WAYLAND_DISPLAY", None)
        yield env


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def memory(build):
    game = os.path.join(build, "ruvanta")
    folder = tempfile.mkdtemp(prefix="ruvanta-sysbench-")
    try:
        quiet_save(folder, game)
        with display_env() as env:
            proc = subprocess.Popen([game, "--mute", "--seed", "3", "--writable-dir", folder,
                                     "--script", os.path.join(HERE, "play.script"), "--trace", folder + "/trace"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            peak = 0
            while proc.poll() is None:
                try:
                    with open(f"/proc/{proc.pid}/status") as f:
                        for line in f:
                            if line.startswith("VmHWM:"):
                                peak = max(peak, int(line.split()[1]))
                except OSError:
                    pass
                time.sleep(0.2)
        scenes = [l.split()[2] for l in open(folder + "/trace") if l.split()[1:2] == ["scene"]]
        print(f"memory, windowed play ({' > '.join(scenes)}): peak resident {peak / 1024:.0f} MiB (goal < 150 MB)")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def idle(build):
    game = os.path.join(build, "ruvanta")
    folder = tempfile.mkdtemp(prefix="ruvanta-sysbench-")
    try:
        quiet_save(folder, game)
        script = os.path.join(folder, "skip-intro")
        with open(script, "w") as f:
            f.write("wait 1\ntap 384 512\n")
        with display_env() as env:
            proc = subprocess.Popen([game, "--mute", "--seed", "1", "--writable-dir", folder, "--script", script,
                                     "--seconds", "30"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            time.sleep(6)
            c0, t0 = cpu_seconds(proc.pid), time.perf_counter()
            time.sleep(10)
            c1, t1 = cpu_seconds(proc.pid), time.perf_counter()
            proc.terminate()
            proc.wait()
        print(f"idle main menu, window: {(c1 - c0) / (t1 - t0):.2f} cores over {t1 - t0:.1f} s (goal <= 1.5)")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = sys.argv[1]
    which = sys.argv[2:] or ["launch", "memory", "idle"]
    print(f"{len(os.sched_getaffinity(0))} cores available, {os.cpu_count()} in the machine")
    for name in which:
        {"launch": launch, "memory": memory, "idle": idle}[name](build)
    return 0


if __name__ == "__main__":
    sys.exit(main())
