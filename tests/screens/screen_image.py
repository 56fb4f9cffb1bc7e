"""A screenshot's pixels, decoded by SDL2_image (the library the game itself reads PNGs with), and
the board checks that look at them."""
import ctypes
import ctypes.util
import subprocess

_SDL_PIXELFORMAT_RGB24 = 0x17101803


class _Surface(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_uint32), ("format", ctypes.c_void_p), ("w", ctypes.c_int),
                ("h", ctypes.c_int), ("pitch", ctypes.c_int), ("pixels", ctypes.c_void_p)]


def _libs():
    sdl = ctypes.CDLL(ctypes.util.find_library("SDL2-2.0") or "libSDL2-2.0.so.0")
    img = ctypes.CDLL(ctypes.util.find_library("SDL2_image-2.0") or "libSDL2_image-2.0.so.0")
    img.IMG_Load.restype = ctypes.POINTER(_Surface)
    img.IMG_Load.argtypes = [ctypes.c_char_p]
    sdl.SDL_ConvertSurfaceFormat.restype = ctypes.POINTER(_Surface)
    sdl.SDL_ConvertSurfaceFormat.argtypes = [ctypes.POINTER(_Surface), ctypes.c_uint32, ctypes.c_uint32]
    sdl.SDL_FreeSurface.argtypes = [ctypes.POINTER(_Surface)]
    return sdl, img


_SDL, _IMG = _libs()


class Image:
    """RGB pixels, rows top to bottom."""

    def __init__(self, path):
        loaded = _IMG.IMG_Load(path.encode())
        if not loaded:
            raise IOError("cannot read screenshot " + path)
        rgb = _SDL.SDL_ConvertSurfaceFormat(loaded, _SDL_PIXELFORMAT_RGB24, 0)
        _SDL.SDL_FreeSurface(loaded)
        if not rgb:
            raise IOError("cannot convert screenshot " + path)
        s = rgb.contents
        self.width, self.height = s.w, s.h
        raw = ctypes.string_at(s.pixels, s.pitch * s.h)
        self.rows = [raw[y * s.pitch:y * s.pitch + 3 * s.w] for y in range(s.h)]
        _SDL.SDL_FreeSurface(rgb)

    def pixel(self, x, y):
        row = self.rows[y]
        return row[3 * x], row[3 * x + 1], row[3 * x + 2]

    def count_row(self, y, x0, x1, test):
        row = self.rows[y]
        n = 0
        for i in range(3 * x0, 3 * x1, 3):
            if test(row[i], row[i + 1], row[i + 2]):
                n += 1
        return n

    def count(self, test):
        return sum(self.count_row(y, 0, self.width, test) for y in range(self.height))


def luminance(p):
    r, g, b = p
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def _leaf(r, g, b):
    # The vines' leaves: saturated green, far greener than the grey-brown stone and its moss flecks.
    return g >= 70 and g - r >= 28 and g - b >= 40


def board_problems(shot):
    """Every cell of the board clear of foliage; every path symbol readable through the cracks.

    shot.cells maps (col, row) to the cell's centre in screenshot pixels and its half size."""
    problems = []
    img = shot.image
    for (col, row), (cx, cy, half_w, half_h) in sorted(shot.cells.items()):
        if (col, row) == (3, 7):
            continue  # the explorer's own start, below the path: he stands there by design
        # The inner hexagon: 85 % of the tile, where its symbol, coin and face are.
        leaf = total = 0
        for y in range(int(cy - half_h * 0.85), int(cy + half_h * 0.85) + 1):
            if not 0 <= y < img.height:
                problems.append("cell %d,%d runs off the screen" % (col, row))
                break
            dy = abs(y - cy) / (half_h * 0.85)
            reach = half_w * 0.85 * (1 - 0.5 * dy)
            x0, x1 = int(cx - reach), int(cx + reach) + 1
            if x0 < 0 or x1 > img.width:
                problems.append("cell %d,%d runs off the screen" % (col, row))
                break
            leaf += img.count_row(y, x0, x1, _leaf)
            total += x1 - x0
        if total and leaf > total * 0.01:
            problems.append("cell %d,%d is %.1f %% foliage" % (col, row, 100.0 * leaf / total))
    for (col, row), (contrast, kept) in sorted(shot.symbol_readability().items()):
        print("%s: symbol on cell %d,%d: contrast %.2f, face kept %.1f %%" % (shot.name, col, row, contrast, 100 * kept))
        if contrast < 1.5:
            problems.append("symbol on cell %d,%d has contrast %.2f" % (col, row, contrast))
        if kept < 0.95:
            problems.append("cracks cover %.1f %% of the face around the symbol on cell %d,%d" % (100 - 100 * kept, col, row))
    return problems


def _area_means(path, crop, size=(72, 128)):
    """RGB bytes of the crop (w, h, x, y) of a PNG shrunk to `size` by area averages (ImageMagick's
    box filter): what is left of a picture once its fine texture, which the renderer samples a
    little differently at each scale, is averaged away."""
    cmd = ["convert", path]
    if crop:
        cmd += ["-crop", "%dx%d+%d+%d" % crop, "+repage"]
    cmd += ["-filter", "Box", "-resize", "%dx%d!" % size, "-depth", "8", "rgb:-"]
    return subprocess.run(cmd, capture_output=True, check=True).stdout


def bilinear(img, u, v):
    """The image sampled at texel coordinates (u, v), texel centres at whole numbers, clamped."""
    u = min(max(u, 0.0), img.width - 1.0)
    v = min(max(v, 0.0), img.height - 1.0)
    x0, y0 = int(u), int(v)
    x1, y1 = min(x0 + 1, img.width - 1), min(y0 + 1, img.height - 1)
    fx, fy = u - x0, v - y0
    a, b, c, d = img.pixel(x0, y0), img.pixel(x1, y0), img.pixel(x0, y1), img.pixel(x1, y1)
    return [(a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (c[k] * (1 - fx) + d[k] * fx) * fy for k in range(3)]


def letterbox_problems(shot, twin, letterbox):
    """A letterboxed screenshot: the picture between the bars is `twin` (the same screen at the
    shape laid out at this width) scaled, and the bars show `letterbox` covering the whole frame,
    its shape kept, with nothing of the game over it."""
    problems = []
    img, view = shot.image, shot.view
    x0, y0, x1, y1 = view.picture()
    # Drawn at two scales the same screen differs by a 99th percentile of about 25 per channel
    # after the averaging; moved by 3 pixels, by 30 to 110.
    a = _area_means(shot.path, (x1 - x0, y1 - y0, x0, y0))
    b = _area_means(twin.path, None)
    diffs = sorted(max(abs(a[i + k] - b[i + k]) for k in range(3)) for i in range(0, len(a), 3))
    mean, p99 = sum(diffs) / float(len(diffs)), diffs[int(len(diffs) * 0.99)]
    print("%s: picture against %s: mean difference %.1f, 99th percentile %d" % (shot.name, twin.name, mean, p99))
    if mean > 5 or p99 > 30:
        problems.append("the picture between the bars is not %s scaled (mean difference %.1f, 99th percentile %d)"
                        % (twin.name, mean, p99))
    cover = max(img.width / float(letterbox.width), img.height / float(letterbox.height))
    ox = (img.width - letterbox.width * cover) / 2
    oy = (img.height - letterbox.height * cover) / 2
    bad = total = 0
    for y in range(0, img.height, 6):
        for x in range(0, img.width, 6):
            if x0 - 3 <= x <= x1 + 3 and y0 - 3 <= y <= y1 + 3:
                continue
            want = bilinear(letterbox, (x + 0.5 - ox) / cover - 0.5, (y + 0.5 - oy) / cover - 0.5)
            got = img.pixel(x, y)
            total += 1
            if max(abs(got[k] - want[k]) for k in range(3)) > 10:
                bad += 1
    if total == 0 or bad > total * 0.01:
        problems.append("%d of %d pixels of the bars are not the letterbox image" % (bad, total))
    return problems
