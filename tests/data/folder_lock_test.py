#!/usr/bin/env python3
"""One game per save folder: a second game on a locked folder says so in one line and exits 3,
touching nothing (not the save, not the first game's write in flight); once the folder is free the
next game starts and clears the leftovers. A running game whose lock stops guarding the folder
(the lock file deleted, the folder deleted) and a second game takes it over: the first one writes
nothing more there and says so in one line."""
import fcntl
import os
import plistlib
import shutil
import signal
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


def start_game(writable, trace):
    """A game that runs until it is signalled, once it shows the main menu; its stderr is kept."""
    err = open(trace + ".stderr", "w+")
    running = subprocess.Popen(launch(writable, trace, 100000), stdout=subprocess.DEVNULL, stderr=err)
    give_up = time.monotonic() + 60
    while time.monotonic() < give_up:
        if os.path.exists(trace) and "scene MainMenu" in open(trace).read():
            return running
        expect(running.poll() is None, f"the game keeps running: {open(trace + '.stderr').read()[-500:]}")
        time.sleep(0.05)
    expect(False, "the game reached the menu")


def set_boards(save, boards):
    d = {}
    if os.path.exists(save):
        with open(save, "rb") as f:
            d = plistlib.load(f)
    d["totalLevelsCompleted"] = boards
    with open(save, "wb") as f:
        plistlib.dump(d, f)


def stop(running, trace):
    """SIGTERM: the game saves and quits. Returns its exit status and its log lines."""
    running.send_signal(signal.SIGTERM)
    status = running.wait(timeout=60)
    with open(trace + ".stderr") as f:
        return status, [l for l in f.read().splitlines() if l.strip() and not l.startswith(("D/main", "ALSA", "W/rv_audio"))]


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
    first = start_game(w, first_trace)
    try:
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
    # Under a running game its lock file is deleted, or the whole folder, and a second game
    # makes them again and runs: the first game's quit must not write its older progress over
    # the second game's (the board count would go backwards).
    for case, hurt in (("lock file deleted", lambda: os.unlink(os.path.join(w, ".lock"))),
                       ("folder deleted", lambda: shutil.rmtree(w))):
        a_trace, b_trace = os.path.join(traces, "a.txt"), os.path.join(traces, "b.txt")
        for t in (a_trace, b_trace):
            if os.path.exists(t):
                os.unlink(t)
        set_boards(save, 100)
        a = start_game(w, a_trace)
        b = None
        try:
            hurt()
            b = start_game(w, b_trace)
            set_boards(save, 91)  # what the second game has saved meanwhile
            with open(save, "rb") as f:
                theirs = f.read()
            status, lines = stop(a, a_trace)
            expect(status == 128 + signal.SIGTERM, f"{case}: the first game quits as asked: {status} {lines}")
            took_over = [l for l in lines if "another game took over the save folder" in l]
            expect(len(took_over) == 1 and w in took_over[0], f"{case}: one line says why nothing is saved: {lines}")
            with open(save, "rb") as f:
                expect(f.read() == theirs, f"{case}: the second game's save is untouched")
            expect(b.poll() is None, f"{case}: the second game plays on")
        finally:
            for running in (a, b):
                if running and running.poll() is None:
                    running.kill()
                    running.wait()
print("ok")
