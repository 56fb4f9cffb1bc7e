"""Waiting on a running game from a test script: the check is polled, the test fails with one line
naming what never came.

    value = polling.wait_for(lambda: ..., 10, "the window")   # the first truthy value
    value = polling.poll(lambda: ..., 10)                      # the same, or None: the caller fails
    "scene MainMenu" in polling.trace_lines(path)              # the --trace file so far, times cut
"""
import sys
import time


def fail(what):
    print("FAIL:", what)
    sys.exit(1)


def poll(pred, seconds):
    """The first truthy value of pred within seconds, or None."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = pred()
        if value:
            return value
        time.sleep(0.05)
    return None


def wait_for(pred, seconds, what):
    value = poll(pred, seconds)
    if not value:
        fail("timed out waiting for " + what)
    return value


def trace_lines(path):
    """The lines of a --trace file written so far, without their times ([] before it exists)."""
    try:
        with open(path) as f:
            return [l.rstrip("\n").split(" ", 1)[1] for l in f if " " in l]
    except FileNotFoundError:
        return []
