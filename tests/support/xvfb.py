"""A private X display for the windowed tests: Xvfb on a free display number, gone afterwards.

    with xvfb.display() as name:   # ":N"; raises RuntimeError when Xvfb does not start
        ... DISPLAY=name ...
"""
import contextlib
import os
import shutil
import subprocess


def available():
    return shutil.which("Xvfb") is not None


@contextlib.contextmanager
def display(screen="1024x1280x24"):
    # Xvfb picks a free display and writes its number to the pipe.
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    try:
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        yield ":" + number.decode().strip()
    finally:
        proc.kill()
        proc.wait()
