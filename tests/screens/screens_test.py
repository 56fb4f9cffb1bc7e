#!/usr/bin/env python3
"""Screenshots of every screen at seven shapes, made by the shipped binary headless: the two the
screens are laid out for (a 3:4 tablet, 768 x 1024, and a 9:16 phone, 540 x 960) and five beyond
them (9:21 and 9:19.5 phones, 4:3, 16:9 and 21:9 windows), which the game letterboxes. Checked:

- letterboxed: the picture between the bars is the screen at the shape laid out at its width (the
  9:16 or the 3:4 shot, scaled), and the bars show the letterbox image and nothing of the game;

- no placeholder: no missing asset in the trace and no magenta placeholder pixels;
- the credits: every line of the credits file shown once, in order, where it was laid out, with
  clear space between lines, across the top, middle and end of the scroll;
- the idol room's panel: its text stays inside the panel;
- the board at crack levels 0, 1 and 2: every cell clear of the vines' foliage, and the path
  symbols still readable through the cracks;
- the new-idol notice in both its kinds (an idol newly affordable, at a game over; the Monkey
  found in a chest): its sign in view, with its three lines of words whole.

usage: screens_test.py RUVANTA_BINARY RESOURCES_SD   (SCREENS_KEEP=DIR keeps the screenshots there)
"""
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import screen_image  # noqa: E402
from screen_runs import Runner  # noqa: E402

# Laid out as they are first (each letterboxed shape is compared with the one at its width).
SIZES = [(768, 1024), (540, 960), (450, 1050), (432, 936), (1024, 768), (1280, 720), (1680, 720)]
NOTICE_GOLD = '<key>numberOfCoinsCollected</key><integer>5000</integer><key>maxGoldEarned</key><integer>400</integer>'


class Failures:
    def __init__(self):
        self.items = []

    def expect(self, ok, message):
        if not ok:
            self.items.append(message)
            print("FAIL: " + message)
        return ok


def check_no_placeholder(fail, shot, trace):
    missing = [rest for _, rest in trace if rest.startswith("log ") and "missing" in rest]
    fail.expect(not missing, "%s: missing assets %s" % (shot.name, missing[:3]))
    magenta = shot.image.count(lambda r, g, b: r == 255 and g == 0 and b == 255)
    fail.expect(magenta < 16, "%s: %d placeholder pixels" % (shot.name, magenta))


def credits_file(sd):
    lines = []
    with open(os.path.join(sd, "credits.txt"), encoding="utf-8") as f:
        for row in f:
            m = re.match(r"^(\d+) (\d+) (.*)$", row.rstrip("\n"))
            if m:
                lines.append((int(m.group(1)), int(m.group(2)), m.group(3)))
    return lines


def text_bands(shot, x0, x1):
    """Rows of the screenshot holding the credits' letters (light fill inside a dark outline; the
    floating orbs are light without the outline), grouped into bands."""
    img = shot.image
    rows = []
    for y in range(img.height):
        fill = img.count_row(y, x0, x1, lambda r, g, b: r >= 235 and g >= 195 and b <= 235 and r - b >= 20)
        ink = img.count_row(y, x0, x1, lambda r, g, b: r < 70 and g < 50 and b < 40)
        rows.append(fill >= 6 and ink >= 6)
    bands, start = [], None
    for y, on in enumerate(rows + [False]):
        if on and start is None:
            start = y
        elif not on and start is not None:
            bands.append((start, y))
            start = None
    return bands


def check_credits(fail, shots, lines, size):
    """Each shot's text bands, in stone pixels, must each sit inside one laid-out line, and every
    line lying wholly on screen in a shot must show up in it."""
    seen = set()
    for shot in shots:
        view = shot.view
        scale = view.scale
        scroll = shot.scroll_y
        stone_left = view.visible_width / 2 - 450  # in the layer, before the visible origin
        x0 = int(view.left + (stone_left + 200) * scale)
        x1 = int(view.left + (stone_left + 700) * scale)
        top_cover = 64  # the lintel and its line
        bottom = view.top + 1024 * scale
        for b0, b1 in text_bands(shot, max(0, x0), min(size[0], x1)):
            # screen row -> design y (origin bottom) -> stone pixel from the stone's top
            d0, d1 = (b0 - view.top) / scale, (b1 - view.top) / scale
            s0 = scroll - (1024 - d0)
            s1 = scroll - (1024 - d1)
            if d0 < top_cover or b1 >= bottom - 1:
                continue  # cut by the lintel's edge or the screen's
            hits = [i for i, (t, b, _) in enumerate(lines) if s0 >= t - 6 and s1 <= b + 6]
            fail.expect(len(hits) == 1, "%s: text at stone %d-%d is not one credits line" % (shot.name, s0, s1))
            seen.update(hits)
        for i, (t, b, text) in enumerate(lines):
            y_top = 1024 - (scroll - t)  # design y of the line's top
            y_bottom = 1024 - (scroll - b)
            if y_top <= 1024 - top_cover - 4 and y_bottom >= 4:
                fail.expect(i in seen, "%s: credits line %r (stone %d-%d) not seen" % (shot.name, text, t, b))
    fail.expect(seen == set(range(len(lines))), "%s: credits lines never shown: %s" % (
        size, [lines[i][2] for i in range(len(lines)) if i not in seen]))


def check_panel_text(fail, shot, panel_box):
    """The idol panel's white letters stay inside its gold frame: none in the strips from a little
    outside the panel to 12 frame pixels inside the frame's inner edge (36 of the panel's 660)."""
    x0, y0, x1, y1 = panel_box
    img = shot.image
    inset = int((36 + 12) * (x1 - x0) / 660.0)
    strips = list(range(max(0, x0 - 24), x0 + inset)) + list(range(x1 - inset, min(img.width, x1 + 24)))
    outside = 0
    for y in range(y0, y1):
        for x in strips:
            r, g, b = img.pixel(x, y)
            if r >= 235 and g >= 235 and b >= 225:
                outside += 1
    fail.expect(outside < 10, "%s: %d letter pixels on or beyond the panel's frame" % (shot.name, outside))


def check_notice_sign(fail, shot):
    """The new-idol notice's sign hangs in view with its message whole. The sign hangs from the
    top edge, 495 x 288 design points: a stone frame, a gold rim 232 points either side of its
    middle, a dark face inside. Its gold letters must form the message's three lines on the face,
    and none may reach the stone outside the rim. (The Monkey's longest line, at the size the
    notice writes it, runs onto the rim.)"""
    img = shot.image
    view = shot.view
    cx = view.left + view.visible_width / 2.0 * view.scale

    def cols(half):
        return max(int(cx - half * view.scale), 0), min(int(cx + half * view.scale), img.width)

    gold = lambda r, g, b: r >= 200 and g >= 150 and b <= 140 and r - b >= 100  # noqa: E731
    # The rows between the rim's corner studs.
    rows = range(int(view.top + 36 * view.scale), int(view.top + 222 * view.scale))
    fx0, fx1 = cols(226)
    counts = [img.count_row(y, fx0, fx1, gold) for y in rows]
    fail.expect(sum(counts) > 400, "%s: %d letter pixels on the sign" % (shot.name, sum(counts)))
    lines, inside = 0, False
    for n in counts + [0]:
        if n >= 3 and not inside:
            lines += 1
        inside = n >= 3
    fail.expect(lines == 3, "%s: %d lines of words on the sign, not 3" % (shot.name, lines))
    sx0, sx1 = cols(247)
    rx0, rx1 = cols(236)
    pic = view.picture()
    fail.expect(sx0 > pic[0] and sx1 < pic[2], "%s: the sign is cut by the picture's sides" % shot.name)
    beyond = sum(img.count_row(y, sx0, rx0, gold) + img.count_row(y, rx1, sx1, gold) for y in rows)
    fail.expect(beyond == 0, "%s: %d letter pixels beyond the sign's rim" % (shot.name, beyond))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    binary, sd = sys.argv[1], sys.argv[2]
    keep = os.environ.get("SCREENS_KEEP")
    fail = Failures()
    lines = credits_file(sd)
    fail.expect(len(lines) > 10, "credits.txt holds %d lines" % len(lines))
    with tempfile.TemporaryDirectory() as work:
        out = keep or work
        os.makedirs(out, exist_ok=True)
        letterbox = screen_image.Image(os.path.join(sd, "letterbox.png"))
        probes = {}
        at_width = {}  # the shots of the shape laid out at each width, by screen
        for size in SIZES:
            runner = Runner(binary, work, out, size, probes)
            shots = runner.all_screens(NOTICE_GOLD)
            view = shots[0].view
            if not view.letterboxed:
                at_width.setdefault(view.visible_width, {s.name.split("@")[0]: s for s in shots})
            else:
                for shot in shots:
                    twin = at_width[view.visible_width][shot.name.split("@")[0]]
                    for problem in screen_image.letterbox_problems(shot, twin, letterbox):
                        fail.expect(False, "%s: %s" % (shot.name, problem))
            fail.expect(not runner.missing_lessons, "%s: lessons never reached: %s" % (size, runner.missing_lessons))
            for shot in shots:
                fail.expect(shot.image.width == size[0] and shot.image.height == size[1],
                            "%s: %dx%d" % (shot.name, shot.image.width, shot.image.height))
                check_no_placeholder(fail, shot, shot.trace)
            by_name = {s.name.split("@")[0]: s for s in shots}
            check_credits(fail, [by_name[n] for n in ("credits_top", "credits_middle", "credits_end")], lines, size)
            panel = by_name["idols_panel"]
            check_panel_text(fail, panel, panel.panel_box)
            for notice in ("popup", "popup_monkey"):
                check_notice_sign(fail, by_name[notice])
            for level in range(3):
                board = by_name["board_crack%d" % level]
                for problem in screen_image.board_problems(board):
                    fail.expect(False, "%s: %s" % (board.name, problem))
        print("%d screenshots in %s" % (len(SIZES) * len(shots), out))
    if fail.items:
        print("screens: %d failed" % len(fail.items))
        return 1
    print("screens: all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
