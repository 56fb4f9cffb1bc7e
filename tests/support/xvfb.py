"""A private X display for the windowed tests: Xvfb on a free display number, gone afterwards.

    with xvfb.display() as name:   # ":N"; raises RuntimeError when Xvfb does not start
        ... DISPLAY=name ...
    xvfb.wm_is_running(name)       # a window manager has announced itself there
    wm = xvfb.openbox(env)          # openbox on env's DISPLAY, once it has announced itself
    xvfb.missing(tools)            # the first of these programs not on PATH, or None
    xvfb.end(*procs)               # kills and reaps those still running (None ignored)
"""
import contextlib
import ctypes
import os
import shutil
import subprocess
import time


def available():
    return shutil.which("Xvfb") is not None


def missing(tools):
    return next((t for t in tools if not shutil.which(t)), None)


def end(*procs):
    for proc in procs:
        if proc and proc.poll() is None:
            proc.kill()
            proc.wait()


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


def wm_is_running(display_name):
    """Whether a window manager has announced itself on the root window (_NET_SUPPORTING_WM_CHECK)."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                       ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                       ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display_name.encode())
    if not dpy:
        return False
    try:
        atom = x11.XInternAtom(dpy, b"_NET_SUPPORTING_WM_CHECK", 0)
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, left, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        x11.XGetWindowProperty(dpy, x11.XDefaultRootWindow(dpy), atom, 0, 1, 0, 0, ctypes.byref(kind),
                               ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(left), ctypes.byref(data))
        if data:
            x11.XFree(data)
        return count.value > 0
    finally:
        x11.XCloseDisplay(dpy)


def openbox(env, seconds=15):
    """openbox on env["DISPLAY"], returned once it manages windows; the caller kills it."""
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.monotonic() + seconds
    while not wm_is_running(env["DISPLAY"]):
        if time.monotonic() > end or wm.poll() is not None:
            wm.kill()
            raise RuntimeError("openbox did not start")
        time.sleep(0.05)
    return wm
