#!/usr/bin/env python3
"""The front end through the real game, headless: the intro is skipped with a tap, Options, the
music slider dragged to 0, Credits, back to the menu, Start, a board; the save file then holds
musicVol 0."""
import os
import plistlib
import subprocess
import sys
import tempfile

game = sys.argv[1]

# Design points, origin bottom left (768 x 1024).
SCRIPT = """
wait 1
tap 384 512
wait 1
tap 384 194
wait 3.5
down 7 384 798
move 7 300 798
move 7 0 798
up 7 0 798
wait 0.5
tap 384 399
wait 2.5
tap 600 900
wait 3
tap 384 358
wait 5
dump {dump}
quit
"""


def expect(cond, what):
    if not cond:
        print("FAIL:", what)
        sys.exit(1)


with tempfile.TemporaryDirectory() as work:
    script = os.path.join(work, "flow.txt")
    dump = os.path.join(work, "dump.json")
    trace = os.path.join(work, "trace.txt")
    with open(script, "w") as f:
        f.write(SCRIPT.format(dump=dump))
    save = os.path.join(work, "save")  # a dump may not go into the save folder
    r = subprocess.run([game, "--headless", "--seed", "5", "--writable-dir", save, "--script", script,
                        "--trace", trace], capture_output=True, text=True, timeout=300)
    expect(r.returncode == 0, f"exit {r.returncode}: {r.stderr[-2000:]}")
    with open(trace) as t:
        events = [l.split(" ", 2) for l in t.read().splitlines()]
    scenes = [e[2] for e in events if len(e) > 2 and e[1] == "scene"]
    expect(scenes == ["TalveskLogoPage", "MainMenu", "OptionsMenu", "CreditsScreen", "MainMenu", "GameLayer"],
           f"scenes {scenes}")
    titles = [e for e in events if len(e) > 2 and e[1] == "sound" and "Main Title Loop" in e[2]]
    expect(len(titles) == 2, f"title music started once per menu visit: {titles}")
    with open(os.path.join(save, "playerdata.plist"), "rb") as f:
        saved = plistlib.load(f)
    expect(saved["musicVol"] == 0, f"musicVol saved {saved['musicVol']}")
    expect(saved["sfxVol"] == 50, f"sfxVol saved {saved['sfxVol']}")
    expect(os.path.exists(dump), "dump written on the board")
print("frontend flow: 1 passed, 0 failed")
