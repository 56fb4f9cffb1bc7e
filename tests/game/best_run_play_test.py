#!/usr/bin/env python3
"""The best run through the real game, headless: the built-in player plays four boards from the
main menu (a player missing a tap in five, so there are game overs and Replays), once with no
settings file, once with one whose best is never beaten, once with a damaged one. The play is the
same, line for line, in all three (the settings file's own "settings" lines aside); the first
keeps its best in the settings file, the third sets the damaged file aside first; and a second
launch in the first one's folder starts with that best.

usage: best_run_play_test.py RUVANTA_BINARY
"""
import json
import os
import plistlib
import subprocess
import sys
import tempfile

SETTINGS = "settings.plist"
UNBEATABLE = {"bestBoards": 1000, "bestGold": 1000000}


def run(binary, folder, extra, trace):
    cmd = [binary, "--headless", "--mute", "--seed", "6", "--now", "1700000000", "--writable-dir", folder,
           "--trace", trace, *extra]
    subprocess.run(cmd, check=True, timeout=600, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(trace) as f:
        return [line.rstrip("\n") for line in f]


def play(binary, work, name, settings_bytes=None):
    folder = os.path.join(work, name)
    os.makedirs(folder)
    if settings_bytes is not None:
        with open(os.path.join(folder, SETTINGS), "wb") as f:
            f.write(settings_bytes)
    lines = run(binary, folder, ["--autoplay=0.8", "--boards", "4", "--seconds", "900"],
                os.path.join(work, name + ".trace"))
    return folder, lines


def without_settings(lines):
    """The trace without the settings file's own lines: its load and saves, and the log lines of
    a damaged one set aside."""
    return [line for line in lines if " settings " not in line and SETTINGS not in line]


def main():
    binary = sys.argv[1]
    failures = []

    def expect(ok, what):
        if not ok:
            failures.append(what)
            print("FAIL: " + what)

    with tempfile.TemporaryDirectory() as work:
        absent_folder, absent = play(binary, work, "absent")
        _, unbeaten = play(binary, work, "unbeaten", plistlib.dumps(UNBEATABLE))
        damaged_folder, damaged = play(binary, work, "damaged", b"<plist><dict><key>bestBoards</key><int")

        expect(any(" event GAME_OVER" in line for line in absent), "the play had a game over")
        expect(without_settings(absent) == without_settings(unbeaten),
               "a best never beaten changed the play")
        expect(without_settings(absent) == without_settings(damaged), "a damaged settings file changed the play")
        expect(not any(" settings save" in line for line in unbeaten), "a best never beaten was written")

        with open(os.path.join(absent_folder, SETTINGS), "rb") as f:
            kept = plistlib.load(f)
        # The most boards of one play: Replay starts each play from nothing.
        plays, boards = [], 0
        for line in absent:
            if " event PATH_COMPLETE" in line:
                boards += 1
            if " event GAME_OVER" in line:
                plays.append(boards)
                boards = 0
        plays.append(boards)
        expect(kept.get("bestBoards") == max(plays), "best boards %s, plays %s" % (kept.get("bestBoards"), plays))
        expect(kept.get("bestGold", 0) > 0, "best gold %s" % kept.get("bestGold"))
        expect(os.path.exists(os.path.join(damaged_folder, SETTINGS + ".bad")), "the damaged file was not set aside")
        with open(os.path.join(damaged_folder, SETTINGS), "rb") as f:
            expect(plistlib.load(f).get("bestBoards") == kept.get("bestBoards"), "the damaged folder's best")

        # A new launch in the first folder: the menu has that best.
        dump = os.path.join(work, "menu.json")
        script = os.path.join(work, "menu.script")
        with open(script, "w") as f:
            f.write("at 1\ndump %s\nquit\n" % dump)
        run(binary, absent_folder, ["--script", script], os.path.join(work, "relaunch.trace"))
        with open(dump) as f:
            settings = json.load(f)["stats"]["settings"]
        expect(settings["bestBoards"] == kept["bestBoards"] and settings["bestGold"] == kept["bestGold"],
               "after a restart: %s" % settings)

    if failures:
        print("best run play: %d failed" % len(failures))
        return 1
    print("best run play: all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
