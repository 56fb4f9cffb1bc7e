#!/usr/bin/env python3
"""The browser build's packs hold what each screen opens: the desktop game, headless, is run on an
asset root holding only the packs a screen needs (the main menu on the start pack alone, each
later screen on start, common and its own), through what that screen does, and no file, frame
or sound may be missing, and no screenshot may show the placeholder. A picture added to a screen
without its list, or a file the menu opens that the plan leaves for later, fails here instead of
in a player's browser.

The one miss allowed: the logo page reads every sheet's frame list, and a sheet whose picture is
in a pack the screen does not need finds it missing. In the browser that sheet waits for its
picture (engine/scene/SpriteFrameCache.h); a frame of it drawn here shows the placeholder, which
the screenshots catch.

usage: packs_test.py RUVANTA_BINARY RUVANTA_SCREENS_BINARY RESOURCES_DIR
"""
import os
import plistlib
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "screens"))
import publish  # noqa: E402
from screen_image import Image  # noqa: E402

SHEET_MISS = re.compile(r"sheet \S+: image (\S+) missing; its frames show a placeholder$")
FILE_MISS = re.compile(r"file not found: (\S+)$")

# What each screen does in its run (with a best run on record): the main menu plays its intro and
# scenery, a board is played to its chest and a second one begun, the idol room opens a panel, the
# credits scroll.
RUNS = {
    "menu": ([], "at 1\nshot intro\nat 2\ntap 384 512\nat 8\nshot menu\nquit\n"),
    "game": (["--scene", "game", "--autoplay", "--boards", "2"], "at 9\nshot board\nat 30\nshot chest\n"),
    "idols": (["--scene", "idols"], "at 3\nshot room\ntap 384 768\nwait 1\nshot panel\nquit\n"),
    "options": (["--scene", "options"], "at 3\nshot options\nquit\n"),
    "credits": (["--scene", "credits"], "at 6\nshot top\nat 12\nshot middle\nquit\n"),
}
MISSING = ("file not found", "missing sprite frame", "missing; its frames show a placeholder", "plays silence",
           "cannot open", "rejected")


def main():
    game, screens_tool, resources = sys.argv[1:4]
    with tempfile.TemporaryDirectory(prefix="ruvanta-packs-") as work:
        listing = os.path.join(work, "screens.tsv")
        with open(listing, "w") as f:
            subprocess.run([screens_tool], stdout=f, check=True)
        files = publish.asset_files(resources)
        packs, needs = publish.plan_packs(files, publish.read_screens(listing), resources)
        placed = [f for members in packs.values() for f in members]
        failures = []
        if sorted(placed) != sorted(files):
            failures.append("the packs do not hold every asset exactly once")
        for screen, (options, script) in RUNS.items():
            root = os.path.join(work, screen)
            for pack in needs[screen]:
                for rel in packs[pack]:
                    os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
                    os.symlink(os.path.join(os.path.abspath(resources), rel), os.path.join(root, rel))
            have = {os.path.basename(f) for p in needs[screen] for f in packs[p]}
            trace = os.path.join(work, screen + ".trace")
            writable = os.path.join(work, screen + ".save")
            os.makedirs(writable)
            # A best run to show: the main menu writes it over Start in its bitmap font.
            with open(os.path.join(writable, "settings.plist"), "wb") as f:
                plistlib.dump({"bestBoards": 12, "bestGold": 340}, f)
            cmd = [game, "--headless", "--mute", "--seed", "3", "--now", "1700000000", "--assets", root,
                   "--writable-dir", writable, "--trace", trace, "--seconds", "200"]
            shots = []
            if script:
                def shot(m):
                    shots.append(os.path.join(work, "%s-%s.png" % (screen, m.group(1))))
                    return "screenshot " + shots[-1]
                script_path = os.path.join(work, screen + ".script")
                with open(script_path, "w") as f:
                    f.write(re.sub(r"shot (\w+)", shot, script))
                cmd += ["--script", script_path]
            subprocess.run(cmd + options, check=True, timeout=300, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(trace) as f:
                lines = f.read().splitlines()
            # The logo page's sheet misses for pictures of packs this screen does not need.
            later = set()
            for l in lines:
                m = SHEET_MISS.search(l)
                if m and m.group(1) not in have:
                    later.add(m.group(1))
            def allowed(line):
                m = SHEET_MISS.search(line) or FILE_MISS.search(line)
                return bool(m) and m.group(1) in later
            missing = [l for l in lines if " log " in l and any(m in l for m in MISSING) and not allowed(l)]
            for path in shots:
                magenta = Image(path).count(lambda r, g, b: r == 255 and g == 0 and b == 255)
                if magenta >= 16:
                    missing.append("%s: %d placeholder pixels" % (os.path.basename(path), magenta))
            scenes = [l.split(" ", 2)[2] for l in lines if l.split(" ")[1:2] == ["scene"]]
            print("%s on %s: %d trace lines, screens %s, %d missing" % (screen, "+".join(needs[screen]), len(lines),
                                                                       ", ".join(scenes), len(missing)))
            for l in missing[:5]:
                print("  " + l)
            if missing:
                failures.append("%s: %d files missing from its packs" % (screen, len(missing)))
        for f in failures:
            print("FAIL: " + f)
        print("packs: " + ("all screens find their files" if not failures else "%d failed" % len(failures)))
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
