#!/usr/bin/env python3
"""The game in a real window under Xvfb: the window carries the class its desktop entry names and
the game's icon, Escape on the options goes back to the main menu, and the window's close button
(the WM_DELETE_WINDOW message a window manager sends) saves and quits.

usage: window_test.py RUVANTA_BINARY WINDOW_CLASS ICON_PNG   (exit 77 = skipped: no Xvfb or xdotool here)
"""
import ctypes
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import xvfb  # noqa: E402
from polling import fail, trace_lines, wait_for  # noqa: E402

SKIP = 77


def xlib():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                       ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    return x11


def window_property(display_name, window, name):
    """The property's items: bytes for 8-bit data, a list of ints for 32-bit data (None if unset)."""
    x11 = xlib()
    dpy = x11.XOpenDisplay(display_name.encode())
    if not dpy:
        fail("cannot open " + display_name)
    kind, fmt, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    x11.XGetWindowProperty(dpy, window, x11.XInternAtom(dpy, name.encode(), 0), 0, 1 << 24, 0, 0, ctypes.byref(kind),
                           ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
    value = None
    if data.value:
        if fmt.value == 8:
            value = ctypes.string_at(data.value, count.value)
        elif fmt.value == 32:  # Xlib hands 32-bit items over as longs
            value = list((ctypes.c_ulong * count.value).from_address(data.value))
        x11.XFree(data)
    x11.XCloseDisplay(dpy)
    return value


def check_identity(display, window, window_class, icon_png):
    """The class a desktop matches to the game's entry, and the icon drawn from the game's art."""
    classes = (window_property(display, window, "WM_CLASS") or b"").split(b"\0")[:2]
    if classes != [window_class.encode()] * 2:
        fail("WM_CLASS is %s, not %s twice" % (classes, window_class))
    icon = window_property(display, window, "_NET_WM_ICON")
    if not icon or len(icon) < 2:
        fail("the window has no icon (_NET_WM_ICON)")
    width, height = icon[0], icon[1]
    expected = subprocess.run(["convert", icon_png, "-depth", "8", "RGBA:-"], capture_output=True, check=True).stdout
    if width * height * 4 != len(expected) or len(icon) != 2 + width * height:
        fail("the window icon is %d x %d, the game's icon holds %d pixels" % (width, height, len(expected) // 4))
    for i, argb in enumerate(icon[2:]):
        r, g, b, a = expected[4 * i:4 * i + 4]
        got = ((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, (argb >> 24) & 255)
        if got[3] != a or (a == 255 and got != (r, g, b, a)):
            fail("window icon pixel %d is %s, the game's icon has %s" % (i, got, (r, g, b, a)))


def send_close(display_name, window):
    """What a window manager does when the close button is pressed."""
    x11 = xlib()

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]

    dpy = x11.XOpenDisplay(display_name.encode())
    if not dpy:
        fail("cannot open " + display_name)
    ev = ClientMessage()
    ev.type = 33  # ClientMessage
    ev.send_event = 1
    ev.display = dpy
    ev.window = window
    ev.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    ev.format = 32
    ev.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    ev.data[1] = 0  # CurrentTime
    x11.XSendEvent(dpy, window, 0, 0, ctypes.byref(ev))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


def main():
    game, window_class, icon_png = sys.argv[1:4]
    if not xvfb.available() or not shutil.which("xdotool"):
        print("skipped: needs Xvfb and xdotool")
        return SKIP
    with tempfile.TemporaryDirectory() as work, xvfb.display() as display:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        trace = os.path.join(work, "trace.txt")
        saves = os.path.join(work, "save")
        game_proc = None
        try:
            game_proc = subprocess.Popen([game, "--seed", "3", "--mute", "--window", "384x512", "--scene", "options",
                                          "--writable-dir", saves, "--trace", trace], env=env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

            def lines():
                return trace_lines(trace)

            wait_for(lambda: "scene OptionsMenu" in lines(), 30, "the options")
            found = subprocess.run(["xdotool", "search", "--name", "Ruvanta"], env=env, capture_output=True,
                                   text=True).stdout.split()
            if not found:
                fail("no window named Ruvanta")
            window = int(found[0])
            check_identity(display, window, window_class, icon_png)
            time.sleep(0.5)  # the options take the back key once they have fully arrived
            subprocess.run(["xdotool", "mousemove", "--window", str(window), "100", "100"], env=env, check=True)
            subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
            wait_for(lambda: "scene MainMenu" in lines(), 15, "the main menu after Escape")
            if "event BACK_PRESSED" not in lines():
                fail("Escape sent no BACK_PRESSED")

            saved_before = lines().count("save")
            send_close(display, window)
            try:
                code = game_proc.wait(timeout=15)
            except subprocess.TimeoutExpired:
                fail("the close button did not end the game")
            if code != 0:
                fail("exit status %d after the close button" % code)
            after = lines()
            if after.count("save") != saved_before + 1 or "lifecycle background" not in after:
                fail("closing did not save once through the background call: %s" % after[-6:])
            with open(os.path.join(saves, "playerdata.plist"), "rb") as f:
                plistlib.load(f)
        finally:
            xvfb.end(game_proc)
    print("window: class, icon, Escape and close: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
