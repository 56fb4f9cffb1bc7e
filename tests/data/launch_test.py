#!/usr/bin/env python3
"""Headless launch end to end: the logo page, the first save file, a second run, background and
foreground, the state dump."""
import json
import os
import plistlib
import subprocess
import sys
import tempfile

game = sys.argv[1]
NOW = 1710072000  # 2024-03-10 12:00 UTC
DAY_START = 1710028800


def expect(cond, what):
    if not cond:
        print("FAIL:", what)
        sys.exit(1)


def run(writable, script, seconds, *extra):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script)
    trace = os.path.join(writable, "trace.txt")
    r = subprocess.run([game, "--headless", "--seed", "7", "--now", str(NOW), "--writable-dir", writable,
                        "--script", f.name, "--trace", trace, "--seconds", str(seconds), *extra],
                       capture_output=True, text=True, timeout=120)
    os.unlink(f.name)
    expect(r.returncode == 0, f"exit {r.returncode}: {r.stderr[-2000:]}")
    with open(trace) as t:
        lines = [l.split(" ", 2) for l in t.read().splitlines()]
    return r, [(float(l[0]), l[1], l[2] if len(l) > 2 else "") for l in lines]


def first(events, kind, detail=None):
    for t, k, d in events:
        if k == kind and (detail is None or d == detail):
            return t
    return None


with tempfile.TemporaryDirectory() as w, tempfile.TemporaryDirectory() as out:
    save = os.path.join(w, "playerdata.plist")
    r, ev = run(w, "wait 0.5\n", 0.5)
    expect("D/main: " in r.stderr, "the entry point logs one line under \"main\"")
    expect(ev[0][1] == "log" and ev[0][2].startswith("main "), f"the trace has that line first: {ev[:2]}")
    bad = subprocess.run([game, "--headless", "--writable-dir", w, "--trace", os.path.join(w, "no", "such", "t")],
                         capture_output=True, text=True, timeout=60)
    expect(bad.returncode == 2 and "cannot create trace file" in bad.stderr, f"a trace file that cannot be made: "
           f"exit {bad.returncode}, {bad.stderr[-300:]}")
    # A script from an endless source is refused at the size limit, before anything starts.
    endless = subprocess.run([game, "--headless", "--writable-dir", w, "--script", "/dev/zero"],
                             capture_output=True, text=True, timeout=60)
    expect(endless.returncode == 2 and "/dev/zero: line 1: the script is longer than" in endless.stderr,
           f"--script /dev/zero: exit {endless.returncode}, {endless.stderr[-300:]}")
    expect(first(ev, "scene", "TalveskLogoPage") == 0.0, f"logo page first: {ev[:5]}")
    menu = first(ev, "scene", "MainMenu")
    expect(menu is not None and menu >= 0.25, f"main menu no earlier than 0.25 s: {menu}")
    expect(first(ev, "save") <= first(ev, "load") <= menu, "created from defaults, then loaded, then the menu")
    expect(not any(k == "log" and d.startswith("LevelLoader") for _, k, d in ev), "the shipped levels load clean")
    with open(save, "rb") as f:
        d = plistlib.load(f)
    expect(len(d) == 41, f"41 keys, got {len(d)}")
    expect(d["musicVol"] == 50 and d["sfxVol"] == 50 and d["numberOfCoinsCollected"] == 0, str(d))
    expect(all(d[k] is True for k in ("tutorialsActive", "showSingleClickTutorial", "showDoubleClickTutorial",
                                        "showCoinClickTutorial")), "tutorials on")
    expect(not any(v for k, v in d.items() if k.startswith("idol")), "no idol flags")
    expect(6 <= d["monkeyLevel"] <= 12 and d["monkeyTimestamp"] == str(DAY_START), "Monkey drawn for --now's day")
    with open(save, "rb") as f:
        before = f.read()

    # A second run reads the file and does not write it until something saves.
    dump = os.path.join(out, "state.json")
    _, ev = run(w, f"at 0.3\ndump {dump}\nbackground\nwait 0.1\nforeground\nwait 0.1\n", 0.6)
    saves = [t for t, k, _ in ev if k == "save"]
    expect(first(ev, "load") is not None and (not saves or saves[0] > first(ev, "load")), "loaded before any save")
    with open(save, "rb") as f:
        expect(f.read() == before, "unchanged by a run that changed nothing")
    order = [(k, d) for _, k, d in ev if k in ("lifecycle", "save", "load")]
    expect(order[:5] == [("load", ""), ("lifecycle", "background"), ("save", ""), ("lifecycle", "foreground"),
                         ("load", "")], f"background saves, foreground reloads: {order}")
    with open(dump) as f:
        state = json.load(f)
    stats = state["stats"]
    expect(state["scene"] == "MainMenu" and stats["musicVol"] == 50 and stats["numDiffLevels"] >= 8, str(state)[:300])
    expect(state["gameState"] is None and state["board"] is None and state["inputLocked"] is False, "no game yet")
    expect(len(stats["idols"]) == 10 and stats["idols"][1]["cost"] > 0 and len(stats["diffCurve"]) ==
           stats["numDiffLevels"] - 1, "idols and curve from the level data")

    # Sent to the background while the logo page still waits (the save file not read yet): the
    # player's progress stays; nothing is written until it has been read.
    with open(save, "rb") as f:
        d = plistlib.load(f)
    d["numberOfCoinsCollected"] = 777
    with open(save, "wb") as f:
        plistlib.dump(d, f)
    _, ev = run(w, "at 0.1\nbackground\nwait 0.2\nforeground\nwait 0.5\n", 0.8)
    order = [(k, d) for _, k, d in ev if k in ("lifecycle", "save", "load")]
    expect(order[:3] == [("lifecycle", "background"), ("lifecycle", "foreground"), ("load", "")],
           f"no save before the file was read: {order}")
    with open(save, "rb") as f:
        expect(plistlib.load(f)["numberOfCoinsCollected"] == 777, "gold kept through an early background")

    # A new player's window minimised and brought back before the logo page has read anything:
    # the first save still holds the defaults, not the zeros of a file that was not there.
    with tempfile.TemporaryDirectory() as fresh:
        _, ev = run(fresh, "at 0.05\nbackground\nat 0.1\nforeground\nwait 0.5\n", 0.6)
        order = [(k, d) for _, k, d in ev if k in ("lifecycle", "save", "load")]
        expect(order[:4] == [("lifecycle", "background"), ("lifecycle", "foreground"), ("save", ""), ("load", "")],
               f"an early foreground reads nothing; the logo page writes and reads: {order}")
        with open(os.path.join(fresh, "playerdata.plist"), "rb") as f:
            d = plistlib.load(f)
        expect(d["musicVol"] == 50 and d["sfxVol"] == 50 and d["tutorialsActive"] is True and
               d["showSingleClickTutorial"] is True, f"defaults through an early background: {d}")

    # Neither a dump nor a screenshot goes into the save folder: the player's file stays whole.
    with open(save, "rb") as f:
        before = f.read()
    _, ev = run(w, f"at 0.3\ndump {save}\nscreenshot {os.path.join(w, 'shot.png')}\n"
                   f"dump {os.path.join(w, 'sub', '..', 'state.json')}\n", 0.4)
    refused = [d for _, k, d in ev if k == "log" and "refused: it is in the save folder" in d]
    expect(len(refused) == 3, f"three refusals, one line each: {refused}")
    expect(not os.path.exists(os.path.join(w, "shot.png")) and not os.path.exists(os.path.join(w, "state.json")),
           "nothing written")
    with open(save, "rb") as f:
        expect(f.read() == before, "the save is the game's own, not a dump")

    # --scene picks the first screen after the logo page.
    _, ev = run(w, "wait 0.4\n", 0.4, "--scene", "game")
    expect(first(ev, "scene", "GameLayer") is not None and first(ev, "scene", "GameLayer") >= 0.25, "game first")
    for name, layer in (("idols", "IdolRoom"), ("options", "OptionsMenu"), ("credits", "CreditsScreen")):
        _, ev = run(w, "wait 0.4\n", 0.4, "--scene", name)
        expect(first(ev, "scene", layer) is not None, f"--scene {name}: {layer}")

    # A save file that does not parse is kept aside, never overwritten unseen.
    with open(save, "wb") as f:
        f.write(b"<?xml version='1.0'?><plist><dict><key>musicVol</key>")
    _, ev = run(w, "wait 0.4\n", 0.4)
    expect(os.path.exists(save + ".bad"), "moved aside")
    expect(any(k == "log" and "does not parse" in d for _, k, d in ev), "and logged")
    with open(save, "rb") as f:
        expect(plistlib.load(f)["musicVol"] == 50, "defaults written in its place")
print("ok")
