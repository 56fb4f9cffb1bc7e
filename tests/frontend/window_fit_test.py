#!/usr/bin/env python3
"""The window the game opens by itself fits the screen's usable area, frame and panels counted:
on a 1024 x 768 screen under openbox, with a 40-pixel panel along the bottom, the 768 x 1024
window (too tall) is shrunk, its shape kept, until its title bar lies below the top and its
bottom edge above the panel (at most a frame's height short of the usable height); its picture
fills it, and a click maps to the design point it shows.

usage: window_fit_test.py RUVANTA_BINARY   (exit 77 = skipped: no Xvfb, openbox, xdotool or xprop)
"""
import ctypes
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xvfb  # noqa: E402
from polling import fail, poll, trace_lines, wait_for  # noqa: E402

SKIP = 77
SCREEN_W, SCREEN_H = 1024, 768
PANEL = 40


class Panel:
    """A dock window along the bottom of the screen that reserves PANEL pixels (a strut), as a
    desktop's task bar does; openbox leaves it out of the usable area."""

    def __init__(self, display_name):
        x = self.x11 = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                      ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = x.XOpenDisplay(display_name.encode())
        if not self.dpy:
            fail("cannot open the display " + display_name)
        root = x.XDefaultRootWindow(self.dpy)
        win = x.XCreateSimpleWindow(self.dpy, root, 0, SCREEN_H - PANEL, SCREEN_W, PANEL, 0, 0, 0x303030)
        atom = lambda name: x.XInternAtom(self.dpy, name, 0)  # noqa: E731
        cardinal, xa_atom = 6, 4
        dock = (ctypes.c_long * 1)(atom(b"_NET_WM_WINDOW_TYPE_DOCK"))
        x.XChangeProperty(self.dpy, win, atom(b"_NET_WM_WINDOW_TYPE"), xa_atom, 32, 0, dock, 1)
        # left, right, top, bottom, then the start and end of each along its edge
        strut = (ctypes.c_long * 12)(0, 0, 0, PANEL, 0, 0, 0, 0, 0, 0, 0, SCREEN_W - 1)
        x.XChangeProperty(self.dpy, win, atom(b"_NET_WM_STRUT_PARTIAL"), cardinal, 32, 0, strut, 12)
        x.XChangeProperty(self.dpy, win, atom(b"_NET_WM_STRUT"), cardinal, 32, 0, strut, 4)
        x.XMapWindow(self.dpy, win)
        x.XFlush(self.dpy)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


def main():
    game = sys.argv[1]
    if xvfb.missing(("Xvfb", "openbox", "xdotool", "xprop")):
        print("skipped: needs Xvfb, openbox, xdotool and xprop")
        return SKIP
    with tempfile.TemporaryDirectory() as work, xvfb.display("%dx%dx24" % (SCREEN_W, SCREEN_H)) as display:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        trace = os.path.join(work, "trace.txt")
        wm = game_proc = panel = None
        try:
            # Mapped before openbox starts, which then takes it in with the windows already there.
            panel = Panel(display)
            wm = xvfb.openbox(env)

            def run(*args):
                return subprocess.run(list(args), env=env, capture_output=True, text=True).stdout

            def work_area():
                out = run("xprop", "-root", "_NET_WORKAREA")
                return [int(v) for v in out.split("=")[1].split(",")[:4]] if "=" in out else None

            wait_for(lambda: work_area() == [0, 0, SCREEN_W, SCREEN_H - PANEL], 10, "openbox to leave out the panel")
            game_proc = subprocess.Popen([game, "--seed", "3", "--mute", "--scene", "options",
                                          "--writable-dir", os.path.join(work, "save"), "--trace", trace],
                                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            wait_for(lambda: "scene OptionsMenu" in trace_lines(trace), 30, "the options")
            window = int(wait_for(lambda: run("xdotool", "search", "--name", "Ruvanta").split(), 10, "the window")[0])

            def frame():
                """The window's client area and its frame, (x, y, w, h) each, in screen pixels."""
                geo = dict(l.split("=", 1) for l in run("xdotool", "getwindowgeometry", "--shell", str(window)).split())
                ext = run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
                if "=" not in ext:
                    return None
                left, right, top, bottom = (int(v) for v in ext.split("=")[1].split(","))
                x, y, w, h = (int(geo[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
                return (x, y, w, h), (x - left, y - top, w + left + right, h + top + bottom), top

            def fits():
                f = frame()
                if not f:
                    return None
                (_, _, w, h), (fx, fy, fw, fh), top = f
                inside = fx >= 0 and fy >= 0 and fx + fw <= SCREEN_W and fy + fh <= SCREEN_H - PANEL
                return f if inside and h < 1024 and top > 0 else None

            got = poll(fits, 10)
            if not got:
                fail("the window never fitted the usable area %d x %d: client and frame %s"
                     % (SCREEN_W, SCREEN_H - PANEL, frame()))
            (x, y, w, h), (fx, fy, fw, fh), top = got
            if abs(w / h - 768 / 1024) > 0.01:
                fail("the fitted window is %d x %d, not the game's 3:4" % (w, h))
            if fh < SCREEN_H - PANEL - (fh - h) - 4:
                fail("the fitted window (frame %d high) wastes the usable height %d" % (fh, SCREEN_H - PANEL))
            # The picture fills the window: its centre shows the design's centre.
            began = lambda: [l for l in trace_lines(trace) if l.startswith("touch began")]  # noqa: E731
            run("xdotool", "mousemove", "--window", str(window), str(w // 2), str(h // 2), "click", "1")
            touch = wait_for(began, 10, "the click")[0].split()
            if abs(float(touch[3]) - 384) > 2 or abs(float(touch[4]) - 512) > 2:
                fail("a click at the window's centre reached the game at %s, not (384, 512)" % touch[3:5])
            print("window fit: %d x %d at (%d, %d), title bar %d, inside the usable %d x %d"
                  % (w, h, x, y, top, SCREEN_W, SCREEN_H - PANEL))
        finally:
            xvfb.end(game_proc, wm)
            if panel:
                panel.close()
    print("window fit: 1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
