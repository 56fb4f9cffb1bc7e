#!/usr/bin/env python3
"""SIGTERM, SIGINT and SIGHUP end the game the way its close button does, headless and in a window:
one log line, the background call, a save holding the progress so far, and exit status 128 + N.

Headless, the autoplayer has completed a board before the signal, so the save must hold it. In a
window (under Xvfb; skipped without it) the signal comes once the main menu is up.

usage: signal_test.py RUVANTA_BINARY
"""
import os
import plistlib
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xvfb  # noqa: E402
from polling import poll, trace_lines  # noqa: E402

# Generous: a sanitizer build under load. A game that ignores the signal never ends at all.
EXIT_WITHIN = 60
failures = []


def run_case(game, work, mode, sig, env):
    name = "%s %s" % (mode, sig.name)
    saves = os.path.join(work, mode + sig.name)
    trace = os.path.join(saves + ".trace")
    stderr_path = saves + ".stderr"
    args = [game, "--seed", "5", "--mute", "--autoplay", "--writable-dir", saves, "--trace", trace]
    args += ["--headless"] if mode == "headless" else ["--window", "384x512"]
    with open(stderr_path, "w") as err:
        proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=err)
    try:
        if mode == "headless":
            def ready():
                with open(stderr_path) as f:
                    return "autoplay: board 1 done" in f.read()
        else:
            def ready():
                return "scene MainMenu" in trace_lines(trace)
        if not poll(ready, 120):
            failures.append(name + ": the game did not get going")
            return
        proc.send_signal(sig)
        try:
            code = proc.wait(timeout=EXIT_WITHIN)
        except subprocess.TimeoutExpired:
            failures.append(name + ": still running %d s after the signal" % EXIT_WITHIN)
            return
        if code != 128 + sig.value:
            failures.append(name + ": exit status %d, wanted %d" % (code, 128 + sig.value))
            return
        lines = trace_lines(trace)
        said = "log app %s: saving and quitting" % sig.name
        if said not in lines:
            failures.append(name + ": no line '%s'" % said)
            return
        after = lines[lines.index(said):]
        background = after.index("lifecycle background") if "lifecycle background" in after else len(after)
        if after.count("save") != 1 or after[background:].count("save") != 1:
            failures.append(name + ": not one save through the background call: %s" % after[:6])
            return
        with open(os.path.join(saves, "playerdata.plist"), "rb") as f:
            saved = plistlib.load(f)
        if mode == "headless" and saved.get("totalLevelsCompleted", 0) < 1:
            failures.append(name + ": the board completed before the signal is not in the save")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def main():
    game = sys.argv[1]
    quit_signals = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP]
    runs = 0
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        env.pop("DISPLAY", None)
        for sig in quit_signals:
            run_case(game, work, "headless", sig, env)
            runs += 1
        if xvfb.available():
            with xvfb.display() as display:
                for sig in quit_signals:
                    run_case(game, work, "window", sig, dict(env, DISPLAY=display))
                    runs += 1
        else:
            print("window cases skipped: no Xvfb")
    for f in failures:
        print("FAIL:", f)
    print("signals: %d passed, %d failed" % (runs - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
