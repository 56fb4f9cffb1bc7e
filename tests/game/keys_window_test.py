#!/usr/bin/env python3
"""The game in a real window under Xvfb, played by real key presses (xdotool): Return skips the
intro and presses Start, where the focus waits; on the board the cursor stands on the path's first
tile, and Return taps it: the right tile, with its own sound. A save with the lessons switched off
keeps the wait for the player's turn to the path's first showing.

usage: keys_window_test.py RUVANTA_BINARY   (exit 77 = skipped: no Xvfb or xdotool here)
KEEP_SHOTS=DIR keeps screenshots of the menu's focus and the board's cursor (ImageMagick's import).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xvfb  # noqa: E402
from polling import fail, trace_lines, wait_for  # noqa: E402

SKIP = 77
NO_LESSONS = """<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>tutorialsActive</key><false/><key>musicVol</key><integer>50</integer></dict></plist>
"""


def main():
    game = sys.argv[1]
    if not xvfb.available() or not shutil.which("xdotool"):
        print("skipped: needs Xvfb and xdotool")
        return SKIP
    shots = os.environ.get("KEEP_SHOTS")
    with tempfile.TemporaryDirectory() as work, xvfb.display() as display:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        trace = os.path.join(work, "trace.txt")
        saves = os.path.join(work, "save")
        os.makedirs(saves)
        with open(os.path.join(saves, "playerdata.plist"), "w") as f:
            f.write(NO_LESSONS)
        game_proc = subprocess.Popen([game, "--seed", "3", "--mute", "--window", "384x512", "--writable-dir", saves,
                                      "--trace", trace], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def lines():
            return trace_lines(trace)

        def key(name):
            subprocess.run(["xdotool", "key", name], env=env, check=True)

        window = []

        def shoot(name):
            if shots and shutil.which("import") and window:
                os.makedirs(shots, exist_ok=True)
                subprocess.run(["import", "-window", window[0], os.path.join(shots, name)], env=env, check=False)

        try:
            wait_for(lambda: "scene MainMenu" in lines(), 30, "the main menu")
            found = wait_for(lambda: subprocess.run(["xdotool", "search", "--name", "Ruvanta"], env=env,
                                                    capture_output=True, text=True).stdout.split(), 10, "the window")
            window.append(found[0])
            subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=env, check=False)
            key("Return")
            wait_for(lambda: "focus MainMenu Start" in lines(), 15, "the focus on Start once the intro gives way")
            if "key press Return" not in lines():
                fail("the window's Return did not reach the game as the key Return: %s" % lines()[-5:])
            time.sleep(1.0)
            shoot("keys-window-menu.png")
            key("Return")
            wait_for(lambda: "scene GameLayer" in lines(), 20, "a board after Return on Start")
            wait_for(lambda: any(l.startswith("cursor ") for l in lines()), 10, "the board's cursor")
            wait_for(lambda: "state 2 AWAIT_TAP" in lines() or "state 3 AWAIT_FIRST_OF_PAIR" in lines(), 20,
                     "the player's turn")
            time.sleep(0.3)
            shoot("keys-window-board.png")
            before = len(lines())
            key("Return")

            def tapped():
                after = lines()[before:]
                if "event TILE_SELECTED" not in after:
                    return None
                return after
            after = wait_for(tapped, 10, "a tile tapped by Return")
            wait_for(lambda: any(l.startswith("sound oneshot event:/SFX/Symbol Appear/") for l in lines()[before:]), 10,
                     "the right tile's own sound")
            if not any(l.startswith("touch began 2000 ") for l in after):
                fail("the tap did not come from the cursor: %s" % after[:6])
            if any("RV_SFX_Block_Crack" in l for l in lines()[before:]):
                fail("the tile under the cursor was wrong")
        finally:
            xvfb.end(game_proc)
    print("keys window: 1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
