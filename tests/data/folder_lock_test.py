#!/usr/bin/env python3
"""One game per save folder: a second game on a locked folder says so in one line and exits 3,
touching nothing (not the save, not the first game's write in flight); once the folder is free the
next game starts and clears the leftovers."""
import fcntl
import os
import subprocess
import sys
import tempfile
import time

game = sys.argv[1]
FOLDER_IN_USE = 3


def expect(cond, what):
    if not cond:
        print("FAIL:", what)
        sys.exit(1)


def launch(writable, trace, seconds):
    return [game, "--headless", "--seed", "3", "--writable-dir", writable, "--trace", trace, "--seconds", str(seconds)]


with tempfile.TemporaryDirectory() as w, tempfile.TemporaryDirectory() as traces:
    save = os.path.join(w, "playerdata.plist")
    r = subprocess.run(launch(w, os.path.join(traces, "first.txt"), 0.5), capture_output=True, text=True, timeout=120)
    expect(r.returncode == 0 and os.path.exists(save), f"a first run makes the save: {r.returncode} {r.stderr[-500:]}")
    with open(save, "rb") as f:
        before = f.read()
    # A write of the running game, in flight.
    inflight = os.path.join(w, ".playerdata.plist.tmp.Ab12Cd")

    def write_in_flight():
        with open(inflight, "w") as f:
            f.write("half a save")

    def second_game_refused(holder):
        r = subprocess.run(launch(w, os.path.join(traces, "second.txt"), 0.5), capture_output=True, text=True,
                           timeout=120)
        expect(r.returncode == FOLDER_IN_USE, f"{holder}: exit {r.returncode}, {r.stderr[-500:]}")
        lines = [l for l in r.stderr.splitlines() if l.strip() and not l.startswith("D/main")]
        expect(len(lines) == 1 and "another game is running on the save folder" in lines[0] and w in lines[0],
               f"{holder}: one line naming the folder: {lines}")
        with open(save, "rb") as f:
            expect(f.read() == before, f"{holder}: the save is untouched")
        expect(os.path.exists(inflight), f"{holder}: the write in flight is left alone")

    # The lock as any other holder takes it.
    with open(os.path.join(w, ".lock"), "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        write_in_flight()
        second_game_refused("folder locked")

    # A real first game, running until killed.
    first_trace = os.path.join(traces, "running.txt")
    first = subprocess.Popen(launch(w, first_trace, 100000), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        give_up = time.monotonic() + 60
        while time.monotonic() < give_up:
            if os.path.exists(first_trace) and "scene MainMenu" in open(first_trace).read():
                break
            expect(first.poll() is None, "the first game keeps running")
            time.sleep(0.05)
        expect("scene MainMenu" in open(first_trace).read(), "the first game reached the menu")
        with open(save, "rb") as f:
            before = f.read()
        write_in_flight()  # the first game read its save and cleared the folder already
        second_game_refused("a game running")
        expect(first.poll() is None, "the first game is untouched")
    finally:
        first.kill()
        first.wait()

    # Free again: the next game starts and removes what a killed write left.
    r = subprocess.run(launch(w, os.path.join(traces, "third.txt"), 0.5), capture_output=True, text=True, timeout=120)
    expect(r.returncode == 0, f"the folder is free once the first game is gone: {r.returncode} {r.stderr[-500:]}")
    expect(not os.path.exists(inflight), "leftovers removed under the lock")
print("ok")
