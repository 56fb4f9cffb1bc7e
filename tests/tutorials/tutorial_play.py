#!/usr/bin/env python3
"""A fresh save through the real game, headless.

First play: the intro is skipped, Start is pressed, and the first board shows the single-tap
lesson. Checked on the trace: "TUT_OVER" 7.9 s after the lesson entered, only the lesson's own
tile lit meanwhile, the path's first step 3.0 s after "TUT_OVER"; and in the save file: the
single-tap lesson done, the others still due.

Second play: the built-in player plays five boards of the shipped level data. The trace shows
the single, double and coin lessons once each, in that order, each on the first board it fits:
the single lesson on the first board, which has neither pairs nor coins; the double lesson on
the first board with pairs; the coin lesson on the first board with coins, after it. A board
has pairs when two tiles light together in the game's turn, and coins when a piece is taken.
The save then has every lesson done and the tutorials off.

usage: tutorial_play.py RUVANTA_BINARY   (KEEP_PLAY=DIR keeps the runs and adds screenshots taken
3 s and 6 s into the single lesson)
"""
import os
import plistlib
import subprocess
import sys
import tempfile

SLACK = 0.0015  # the trace's three decimals

MENU = "wait 1\ntap 384 512\nwait 1\ntap 384 358\n"


def run(binary, workdir, name, script=None, extra_args=()):
    trace_path = os.path.join(workdir, name + ".trace")
    save = os.path.join(workdir, name + ".save")
    cmd = [binary, "--headless", "--mute", "--seed", "11", "--now", "1700000000", "--writable-dir", save,
           "--trace", trace_path, *extra_args]
    if script is not None:
        script_path = os.path.join(workdir, name + ".script")
        with open(script_path, "w") as f:
            f.write(script)
        cmd += ["--script", script_path]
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


def saved_flags(save):
    with open(os.path.join(save, "playerdata.plist"), "rb") as f:
        return plistlib.load(f)


LESSONS = ["TutorialSingleClick", "TutorialDoubleClick", "TutorialCoinClick"]


def boards_of(lines):
    """Per game scene, in order: the lessons it showed and whether it had pairs and coins."""
    boards = []
    lesson_until = -1.0
    glows_at = {}
    for t, rest in lines:
        if rest == "scene GameLayer":
            boards.append({"lessons": [], "pairs": False, "coins": False})
            glows_at = {}
            continue
        if not boards:
            continue
        board = boards[-1]
        if rest.startswith("tutorial "):
            board["lessons"].append(rest.split(" ", 1)[1])
            lesson_until = float("inf")
        elif rest == "event TUT_OVER":
            lesson_until = t
        elif t <= lesson_until:
            continue  # the lesson's own demonstration board
        elif rest.startswith("glow ") and rest.endswith(" full"):
            glows_at[t] = glows_at.get(t, 0) + 1
            board["pairs"] |= glows_at[t] >= 2
        elif rest == "event COIN_PIECE_GRABBED":
            board["coins"] = True
    return boards


def lessons_in_order(binary, workdir):
    lines, save = run(binary, workdir, "five_boards", extra_args=("--autoplay", "--boards", "5"))
    boards = boards_of(lines)
    expect(len(boards) == 5, "%d game scenes for five boards" % len(boards))
    shown = [lesson for board in boards for lesson in board["lessons"]]
    expect(shown == LESSONS, "lessons shown: %s" % shown)
    where = {lesson: i for i, board in enumerate(boards) for lesson in board["lessons"]}
    expect(where["TutorialSingleClick"] == 0, "the single lesson on the first board")
    expect(not boards[0]["pairs"] and not boards[0]["coins"], "the first board has neither pairs nor coins")
    first_pairs = next((i for i, b in enumerate(boards) if b["pairs"]), None)
    first_coins = next((i for i, b in enumerate(boards) if b["coins"]), None)
    expect(first_pairs is not None and first_coins is not None, "pairs and coins within five boards")
    expect(where["TutorialDoubleClick"] == first_pairs, "the double lesson on the first board with pairs")
    expect(where["TutorialCoinClick"] == first_coins, "the coin lesson on the first board with coins")
    expect(first_pairs < first_coins, "pairs (board %d) before coins (board %d)" % (first_pairs, first_coins))
    expect(not any(b["coins"] for b in boards[:first_pairs + 1]), "no coins up to the first board with pairs")
    saved = saved_flags(save)
    for key in ("showSingleClickTutorial", "showDoubleClickTutorial", "showCoinClickTutorial", "tutorialsActive"):
        expect(saved[key] is False, key + " after the three lessons")
    print("lessons on boards %d, %d, %d" % tuple(where[lesson] + 1 for lesson in LESSONS))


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

        saved = saved_flags(save)
        expect(saved["showSingleClickTutorial"] is False, "single-tap lesson done")
        expect(saved["showDoubleClickTutorial"] and saved["showCoinClickTutorial"], "other lessons due")
        expect(saved["tutorialsActive"] is True, "tutorials still on")

        if keep:
            shots = "".join("at %.3f\nscreenshot %s\n" % (entered + s, os.path.join(keep, "single_%ds.png" % s))
                            for s in (3, 6))
            run(binary, workdir, "shots", MENU + shots + "quit\n")
        print("lesson %.3f, TUT_OVER %.3f, path %.3f" % (entered, over, path))
        lessons_in_order(binary, workdir)
    print("tutorial fresh play: 2 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
