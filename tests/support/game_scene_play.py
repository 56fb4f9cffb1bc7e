"""Running the shipped binary headless in the game scene and reading its trace back.

Shared by the end-to-end plays of the board and of the chest: each writes a save with the tap
lessons off (they hold the path until they end), a script, and gets the trace as (time, text)
pairs.
"""
import os
import subprocess

SAVE_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
"""
LESSONS_OFF = """<key>tutorialsActive</key><false/><key>showSingleClickTutorial</key><false/>
<key>showDoubleClickTutorial</key><false/><key>showCoinClickTutorial</key><false/>
"""


def play(binary, workdir, name, script, seed, seconds, extra_keys="", extra_args=(), timeout=300):
    save_dir = os.path.join(workdir, name + ".save")
    os.makedirs(save_dir, exist_ok=True)
    with open(os.path.join(save_dir, "playerdata.plist"), "w") as f:
        f.write(SAVE_HEAD + extra_keys + LESSONS_OFF + "</dict></plist>\n")
    script_path = os.path.join(workdir, name + ".script")
    trace_path = os.path.join(workdir, name + ".trace")
    with open(script_path, "w") as f:
        f.write(script)
    cmd = [binary, "--headless", "--mute", "--seed", str(seed), "--now", "1700000000", *extra_args,
           "--writable-dir", save_dir, "--scene", "game",
           "--script", script_path, "--trace", trace_path, "--seconds", str(seconds)]
    subprocess.run(cmd, check=True, timeout=timeout, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lines = []
    with open(trace_path) as f:
        for line in f:
            t, _, rest = line.rstrip("\n").partition(" ")
            lines.append((float(t), rest))
    return lines
