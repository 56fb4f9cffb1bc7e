#!/usr/bin/env python3
"""Every screen's art is there the first frame it shows, through the real game headless: the
menu, a board (lost to three wrong taps), home, the idol room, the options and the credits are
shot on the frame they become the running scene and a little later. No shot may hold the
placeholder's magenta, and the trace no missing frame, missing image or placeholder line."""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screens"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import screen_image  # noqa: E402
from game_scene_play import LESSONS_OFF, SAVE_HEAD  # noqa: E402

game = sys.argv[1]
failures = 0


def expect(cond, what):
    global failures
    if not cond:
        print("FAIL:", what)
        failures += 1


def magenta_pixels(path):
    return screen_image.Image(path).count(lambda r, g, b: r == 255 and g == 0 and b == 255)


def run(work, name, args, script):
    path = os.path.join(work, name + ".txt")
    with open(path, "w") as f:
        f.write(script.format(dir=work))
    trace = os.path.join(work, name + ".trace")
    # The pictures go beside the save folder: never into it.
    save = os.path.join(work, "save")
    r = subprocess.run([game, "--headless", "--mute", "--writable-dir", save, "--script", path, "--trace", trace] + args,
                       capture_output=True, text=True, timeout=300)
    expect(r.returncode == 0, f"{name}: exit {r.returncode}: {r.stderr[-1500:]}")
    lines = open(trace).read().splitlines()
    words = ("missing", "not found", "placeholder", "refused", "cannot decode", "cannot open")
    bad = [l for l in lines if " log " in l and any(w in l for w in words)]
    expect(not bad, f"{name}: art missing: {bad[:5]}")
    return [l.split(" ", 2) for l in lines]


# With --seed 3 the first board's path starts at cell (4, 3): (3, 4) is a path tile out of turn.
FLOW = """
wait 1
tap 384 512
at 1.3
screenshot {dir}/menu.png
at 3
tap 384 358
at 5.3
screenshot {dir}/board-first.png
at 9
tap-cell 3 4
at 13
tap-cell 3 4
at 17
tap-cell 3 4
at 23
tap 40 40
at 23.1
screenshot {dir}/menu-again.png
at 28
tap 384 277
at 30.3
screenshot {dir}/idols-first.png
at 32
screenshot {dir}/idols.png
quit
"""
ALONE = """
at 0.3
screenshot {dir}/%s-first.png
at 2
screenshot {dir}/%s.png
quit
"""

with tempfile.TemporaryDirectory() as work:
    # A returning player: the lessons are off, so the board is the game's own.
    os.makedirs(os.path.join(work, "save"))
    with open(os.path.join(work, "save", "playerdata.plist"), "w") as f:
        f.write(SAVE_HEAD + LESSONS_OFF + "</dict></plist>\n")
    events = run(work, "flow", ["--seed", "3"], FLOW)
    scenes = [e[2] for e in events if len(e) > 2 and e[1] == "scene"]
    expect(scenes == ["TalveskLogoPage", "MainMenu", "GameLayer", "MainMenu", "IdolRoom"], f"scenes {scenes}")
    for screen in ("options", "credits"):
        run(work, screen, ["--scene", screen], ALONE % (screen, screen))
    shots = sorted(f for f in os.listdir(work) if f.endswith(".png"))
    expect(len(shots) == 9, f"screenshots {shots}")
    for shot in shots:
        expect(magenta_pixels(os.path.join(work, shot)) < 16, f"{shot} shows the placeholder")

print(f"screens art: {'0 failed' if failures == 0 else str(failures) + ' failed'}")
sys.exit(1 if failures else 0)
