"""A display that is named but cannot be reached: the game says so and exits 1, instead of running
in a window nobody sees (SDL would fall back to a driver without a display).

usage: unreachable_display_test.py RUVANTA_BINARY
"""
import os
import subprocess
import sys
import tempfile


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, DISPLAY=":987654", SDL_AUDIODRIVER="dummy")
        for name in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        run = subprocess.run([game, "--mute", "--seconds", "2", "--writable-dir", work], env=env,
                             capture_output=True, text=True, timeout=60)
        if run.returncode != 1 or "no display could be reached" not in run.stderr:
            print("exit %d, stderr:\n%s" % (run.returncode, run.stderr))
            return 1
    print("unreachable display: 1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
