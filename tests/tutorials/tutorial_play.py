#!/usr/bin/env python3
"""A fresh save through the real game, headless: the intro is skipped, Start is pressed, and the
first board shows the single-tap lesson. Checked on the trace: "TUT_OVER" 7.9 s after the lesson
entered, only the lesson's own tile lit meanwhile, the path's first step 3.0 s after "TUT_OVER";
and in the save file: the single-tap lesson done, the others still due.

usage: tutorial_play.py RUVANTA_BINARY   (KEEP_PLAY=DIR keeps the run and adds screenshots taken
3 s and 6 s into the lesson)
"""
import os
import plistlib
import subprocess
import sys
import tempfile

SLACK = 0.0015  # the trace's three decimals

MENU = "wait 1\ntap 384 512\nwait 1\ntap 384 358\n"


def run(binary, workdir, name, script):
    script_path = os.path.join(workdir, name + ".script")
    trace_path = os.path.join(workdir, name + ".trace")
    with open(script_path, "w") as f:
        f.write(script)
    save = os.path.join(workdir, name + ".save")
    cmd = [binary, "--headless", "--mute", "--seed", "11", "--now", "1700000000", "--writable-dir", save,
           "--script", script_path, "--trace", trace_path]
    subprocess.run(cmd, check=True, timeout=200, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lines = []
    with open(trace_path) as f:
        for line in f:
            t, _, rest = line.rstrip("\n").partition(" ")
            lines.append((float(t), rest))
    return lines, save


def first(lines, prefix, after=-1.0):
    for t, rest in lines:
        if t > after and rest.startswith(prefix):
            return t
    raise AssertionError("no '%s' after %.3f" % (prefix, after))


def expect(cond, what):
    if not cond:
        raise AssertionError(what)


def main():
    binary = sys.argv[1]
    keep = os.environ.get("KEEP_PLAY")
    with tempfile.TemporaryDirectory() as tmp:
        workdir = keep or tmp
        os.makedirs(workdir, exist_ok=True)
        lines, save = run(binary, workdir, "fresh", MENU + "wait 18\nquit\n")

        entered = first(lines, "tutorial TutorialSingleClick")
        expect(first(lines, "scene GameLayer") <= entered, "the lesson is shown on the game scene")
        over = first(lines, "event TUT_OVER")
        expect(abs(over - entered - 7.9) <= SLACK, "TUT_OVER %.3f s after the lesson" % (over - entered))
        during = [rest for t, rest in lines if entered <= t < over and rest.startswith("glow ")]
        expect(during == ["glow 2 1 full"], "glows during the lesson: %s" % during)
        path = first(lines, "glow ", after=over)
        expect(abs(path - over - 3.0) <= SLACK, "path %.3f s after TUT_OVER" % (path - over))
        for other in ("tutorial TutorialDoubleClick", "tutorial TutorialCoinClick"):
            expect(not any(rest.startswith(other) for _, rest in lines), other + " on the first board")

        with open(os.path.join(save, "playerdata.plist"), "rb") as f:
            saved = plistlib.load(f)
        expect(saved["showSingleClickTutorial"] is False, "single-tap lesson done")
        expect(saved["showDoubleClickTutorial"] and saved["showCoinClickTutorial"], "other lessons due")
        expect(saved["tutorialsActive"] is True, "tutorials still on")

        if keep:
            shots = "".join("at %.3f\nscreenshot %s\n" % (entered + s, os.path.join(keep, "single_%ds.png" % s))
                            for s in (3, 6))
            run(binary, workdir, "shots", MENU + shots + "quit\n")
        print("lesson %.3f, TUT_OVER %.3f, path %.3f" % (entered, over, path))
    print("tutorial fresh play: 1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
