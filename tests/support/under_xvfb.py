#!/usr/bin/env python3
"""Runs a command on a private Xvfb display and exits with its status (77, skipped, without Xvfb).

    under_xvfb.py PROGRAM [ARGS...]
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xvfb  # noqa: E402


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if not xvfb.available():
        print("Xvfb not found: skipped")
        return 77
    with xvfb.display("1280x1024x24") as name:
        env = dict(os.environ, DISPLAY=name)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        return subprocess.run(sys.argv[1:], env=env).returncode


if __name__ == "__main__":
    sys.exit(main())
