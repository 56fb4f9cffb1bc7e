#!/usr/bin/env python3
"""F11 under a real window manager (openbox in Xvfb): a 540 x 960 window goes full screen and back,
and after each step the picture and the taps stay in step.

Full screen, the design the screen was laid out for (576 x 1024 points for a 540 x 960 window)
is shown whole and centred, the bars beside it showing the letterbox image (the game's
letterbox.png, stretched over the screen) and none of the picture's art; a click on a point of
the picture reaches the game as that point. Back in the window, the picture fills the window again and clicks map as
they did before F11.

usage: fullscreen_test.py RUVANTA_BINARY   (exit 77 = skipped: no Xvfb, openbox, xdotool or import)
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screens"))
import screen_image  # noqa: E402
import xvfb  # noqa: E402
from polling import fail, trace_lines, wait_for  # noqa: E402

SKIP = 77
SCREEN_W, SCREEN_H = 1280, 1024
WIN_W, WIN_H = 540, 960
# A fixed-height view of a 540 x 960 window: 1024 points high, 540 / (960 / 1024) = 576 wide.
DESIGN_W, DESIGN_H = 576.0, 1024.0


class Grab:
    """The pixels of the game's window (its client area, without the frame), grabbed with
    ImageMagick's import as raw RGB."""

    def __init__(self, env, work, window, width, height):
        path = os.path.join(work, "window.rgb")
        subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:" + path], env=env, check=True)
        with open(path, "rb") as f:
            self.data = f.read()
        self.width = width
        if len(self.data) != width * height * 3:
            fail("a grab of %d bytes from a %d x %d window" % (len(self.data), width, height))

    def dark(self, x, y):
        i = (y * self.width + x) * 3
        return max(self.data[i:i + 3]) < 12

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.data[i], self.data[i + 1], self.data[i + 2]

    def letterbox_span(self, y, letterbox, height):
        """First and last column, in the band of rows around y, that is not the letterbox image
        stretched over the whole screen with its shape kept, as the game draws it in the bars (a
        band, since the mortar between the bricks is as dark as the letterbox)."""
        cover = max(self.width / float(letterbox.width), height / float(letterbox.height))
        ox, oy = (self.width - letterbox.width * cover) / 2, (height - letterbox.height * cover) / 2

        def differs(x, row):
            want = screen_image.bilinear(letterbox, (x + 0.5 - ox) / cover - 0.5, (row + 0.5 - oy) / cover - 0.5)
            return max(abs(a - b) for a, b in zip(self.pixel(x, row), want)) > 10

        other = [x for x in range(self.width) if any(differs(x, row) for row in range(y - 12, y + 13, 4))]
        return (other[0], other[-1]) if other else None

    def lit_span(self, y):
        """First and last column with a pixel that is not black in the band of rows around y (a
        band, since the mortar between the bricks is black)."""
        lit = [x for x in range(self.width) if not all(self.dark(x, row) for row in range(y - 12, y + 13, 4))]
        return (lit[0], lit[-1]) if lit else None


def main():
    game = sys.argv[1]
    if xvfb.missing(("Xvfb", "openbox", "xdotool", "import")):
        print("skipped: needs Xvfb, openbox, xdotool and ImageMagick's import")
        return SKIP
    with tempfile.TemporaryDirectory() as work, xvfb.display("%dx%dx24" % (SCREEN_W, SCREEN_H)) as display:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        trace = os.path.join(work, "trace.txt")
        wm = game_proc = None
        try:
            wm = xvfb.openbox(env)
            game_proc = subprocess.Popen([game, "--seed", "3", "--mute", "--window", "%dx%d" % (WIN_W, WIN_H),
                                          "--scene", "options", "--writable-dir", os.path.join(work, "save"),
                                          "--trace", trace], env=env, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)

            def lines():
                return trace_lines(trace)

            def touches():
                return [tuple(float(v) for v in l.split()[3:5]) for l in lines() if l.startswith("touch began")]

            def xdo(*args):
                return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, check=True).stdout

            def size(window):
                out = xdo("getwindowgeometry", "--shell", str(window))
                values = dict(l.split("=", 1) for l in out.split())
                return int(values["WIDTH"]), int(values["HEIGHT"])

            def click_maps(x, y, expected, what):
                """Clicks pixel (x, y) of the window; the touch must reach the game at `expected` design
                points."""
                before = len(touches())
                xdo("mousemove", "--window", str(window), str(x), str(y), "click", "1")
                got = wait_for(lambda: touches()[before:], 10, "the click of " + what)[0]
                if abs(got[0] - expected[0]) > 1.5 or abs(got[1] - expected[1]) > 1.5:
                    fail("%s: a click at pixel (%d, %d) reached the game at %s, not %s" % (what, x, y, got, expected))

            wait_for(lambda: "scene OptionsMenu" in lines(), 30, "the options")
            window = int(wait_for(lambda: xdo("search", "--name", "Ruvanta").split(), 10, "the window")[0])
            wait_for(lambda: size(window) == (WIN_W, WIN_H), 10, "the 540 x 960 window")
            time.sleep(0.5)
            scale = WIN_H / DESIGN_H
            click_maps(100, 200, (100 / scale, DESIGN_H - 200 / scale), "the window")

            # Full screen: the 576 x 1024 design at scale 1, centred, bars beside it.
            xdo("windowactivate", "--sync", str(window))
            xdo("key", "--window", str(window), "F11")
            wait_for(lambda: size(window) == (SCREEN_W, SCREEN_H), 10, "full screen")
            time.sleep(0.5)
            left = (SCREEN_W - int(DESIGN_W)) // 2
            shot = Grab(env, work, window, SCREEN_W, SCREEN_H)
            letterbox = screen_image.Image(os.path.join(os.path.dirname(game), "Resources", "SD", "letterbox.png"))
            for y in (100, 512, 900):
                span = shot.letterbox_span(y, letterbox, SCREEN_H)
                if not span or abs(span[0] - left) > 2 or abs(span[1] - (left + int(DESIGN_W) - 1)) > 2:
                    fail("full screen row %d shows the picture over %s, not centred over [%d, %d] between the "
                         "letterbox's bars" % (y, span, left, left + int(DESIGN_W) - 1))
            click_maps(left + 100, 1024 - 300, (100, 300), "full screen")
            click_maps(SCREEN_W // 2, SCREEN_H // 2, (DESIGN_W / 2, DESIGN_H / 2), "the full screen's centre")

            # And back: the window as it was, the picture filling it again.
            xdo("key", "--window", str(window), "F11")
            wait_for(lambda: size(window) == (WIN_W, WIN_H), 10, "the window again")
            time.sleep(0.5)
            shot = Grab(env, work, window, WIN_W, WIN_H)
            for y in (100, 480, 900):
                span = shot.lit_span(y)
                if not span or span[0] > 1 or span[1] < WIN_W - 2:
                    fail("back in the window, row %d is drawn over %s, not all of [0, %d]" % (y, span, WIN_W - 1))
            click_maps(100, 200, (100 / scale, DESIGN_H - 200 / scale), "the window again")
            click_maps(WIN_W // 2, WIN_H // 2, (DESIGN_W / 2, DESIGN_H / 2), "the window's centre")
        finally:
            xvfb.end(game_proc, wm)
    print("fullscreen: 1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
