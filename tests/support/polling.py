"""Waiting on a running game from a test script: the check is polled, the test fails with one line
naming what never came.

    value = polling.wait_for(lambda: ..., 10, "the window")   # the first truthy value
"""
import sys
import time


def fail(what):
    print("FAIL:", what)
    sys.exit(1)


def wait_for(pred, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = pred()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)
