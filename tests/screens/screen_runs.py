"""Runs of the shipped binary, headless, that bring each screen up and take its screenshot.

Where a screen comes after something the game decides (the turn, the chest, a lesson), a first run
writes the trace, and the run that takes the screenshot waits for the time it gave: the seed and
the calendar time are fixed, so both runs are the same play.
"""
import json
import math
import os
import subprocess

from game_scene_play import LESSONS_OFF, SAVE_HEAD
from screen_image import Image

SEED = 5
PANEL_Y = 400  # the idol room's panel centre, design points
PANEL_SIZE = (660, 320)  # "dialogWindow.png"
BAT_NICHE = (530, 1024 - 184)  # design point of the Bat on its ledge, at 768 points across (x0 = 0)
PAUSE_BUTTON = (36, 36)  # the board's pause button, bottom-left
# The Monkey waits in the chest of the first board today (the day of --now 1700000000).
MONKEY_TODAY = ('<key>monkeyTimestamp</key><string>1699920000</string>'
                '<key>monkeyLevel</key><integer>1</integer>')


NARROWEST, WIDEST = 576, 768  # the visible widths the screens are laid out for


class View:
    """The game's view of a window: fixed height, 576 to 768 points across, letterboxed beyond
    (the engine's arithmetic). scale is pixels per point; left and top place the design area."""

    def __init__(self, size):
        w, h = size
        self.size = size
        fit = math.ceil(w / (h / 1024.0) - 1e-4)
        self.visible_width = min(WIDEST, max(NARROWEST, fit))
        self.scale = w / self.visible_width if fit < NARROWEST else h / 1024.0
        self.left = (w - self.visible_width * self.scale) / 2
        self.top = (h - 1024 * self.scale) / 2
        self.letterboxed = self.left > 0.5 or self.top > 0.5

    def to_pixels(self, x, y):
        return self.left + x * self.scale, self.top + (1024 - y) * self.scale

    def picture(self):
        """The design area in pixels: x0, y0, x1, y1."""
        return (int(round(self.left)), int(round(self.top)), int(round(self.left + self.visible_width * self.scale)),
                int(round(self.top + 1024 * self.scale)))


class Shot:
    def __init__(self, name, path, trace, size):
        self.name = name
        self.path = path
        self.image = Image(path)
        self.trace = trace
        self.view = View(size)
        self.scale = self.view.scale
        self.visible_width = self.view.visible_width
        self.scroll_y = None
        self.panel_box = None
        self.cells = {}
        self.path_cells = []
        self.reference = None

    def to_pixels(self, x, y):
        return self.view.to_pixels(x, y)

    def symbol_readability(self):
        """For every path cell: (contrast, kept). The symbol's pixels and the plain face around it
        are told apart on the uncracked board (self.reference); contrast is the face's median
        luminance over the symbol's, now; kept is the share of the plain face in the symbol's box
        that is still lighter than the symbol (a crack drawn across the symbol darkens it). The box is
        the symbol's disc, r = 0.55 of the tile's half height."""
        if self.reference is None:
            return {}
        out = {}
        for cell in self.path_cells:
            cx, cy, hw, hh = self.cells[cell]
            ref = self.reference.image
            r = hh * 0.55  # the engraved symbol's disc, a little over its widest point
            box = [(x, y) for y in range(int(cy - r), int(cy + r) + 1)
                   for x in range(int(cx - r), int(cx + r) + 1) if (x - cx) ** 2 + (y - cy) ** 2 <= r * r]
            ref_lum = sorted(_lum(ref.pixel(x, y)) for x, y in box)
            face = ref_lum[int(len(ref_lum) * 0.8)]
            symbol = [(x, y) for x, y in box if _lum(ref.pixel(x, y)) < face * 0.7]
            plain = [(x, y) for x, y in box if _lum(ref.pixel(x, y)) >= face * 0.85]
            if len(symbol) < 30 or len(plain) < 30:
                continue
            now = self.image
            sym = _median([_lum(now.pixel(x, y)) for x, y in symbol])
            fac = _median([_lum(now.pixel(x, y)) for x, y in plain])
            split = (sym + fac) / 2
            kept = sum(1 for x, y in plain if _lum(now.pixel(x, y)) > split) / len(plain)
            out[cell] = (fac / max(sym, 1.0), kept)
        return out


def _lum(p):
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]


def _median(v):
    v = sorted(v)
    return v[len(v) // 2]


class Runner:
    def __init__(self, binary, work, out, size, probes=None):
        """probes: traces of the runs that only find times (not screenshots), shared by runners
        of shapes laid out at the same width, whose plays are the same."""
        self.binary, self.work, self.out, self.size = binary, work, out, size
        self.tag = "%dx%d" % size
        self.count = 0
        self.probes = probes if probes is not None else {}

    def run(self, name, script, seconds, scene=None, save=None, extra=()):
        """One headless run; returns its trace as (time, text) pairs, and its file prefix."""
        if "screenshot" not in script:
            key = (View(self.size).visible_width, name, script, seconds, scene, save, tuple(extra))
            if key not in self.probes:
                self.probes[key] = self._run(name, script, seconds, scene, save, extra)
            return self.probes[key]
        return self._run(name, script, seconds, scene, save, extra)

    def _run(self, name, script, seconds, scene, save, extra):
        self.count += 1
        base = os.path.join(self.work, "%s_%s_%d" % (name, self.tag, self.count))
        save_dir = base + ".save"
        os.makedirs(save_dir, exist_ok=True)
        if save is not None:
            with open(os.path.join(save_dir, "playerdata.plist"), "w") as f:
                f.write(SAVE_HEAD + save + "</dict></plist>\n")
        with open(base + ".script", "w") as f:
            f.write(script)
        cmd = [self.binary, "--headless", "--mute", "--seed", str(SEED), "--now", "1700000000",
               "--window", self.tag, "--writable-dir", save_dir, "--script", base + ".script",
               "--trace", base + ".trace", "--seconds", str(seconds), *extra]
        if scene:
            cmd += ["--scene", scene]
        subprocess.run(cmd, check=True, timeout=600, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        trace = []
        with open(base + ".trace") as f:
            for line in f:
                t, _, rest = line.rstrip("\n").partition(" ")
                trace.append((float(t), rest))
        return trace, base

    def shoot(self, name, at, seconds=None, **kw):
        """Screenshots at the given times: at = [(time, shot name)]; returns {shot name: Shot}."""
        paths = {n: os.path.join(self.out, "%s@%s.png" % (n, self.tag)) for _, n in at}
        events = [(t, "screenshot " + paths[n]) for t, n in at] + list(kw.pop("then", ()))
        script = "".join("at %.3f\n%s\n" % e for e in sorted(events))
        trace, _ = self.run(name, script, seconds or max(t for t, _ in at) + 0.2, **kw)
        return {n: Shot("%s@%s" % (n, self.tag), paths[n], trace, self.size) for _, n in at}

    # The screens, one group at a time.

    def front_end(self):
        # A tap skips the intro video the menu opens with.
        shots = self.shoot("menu", [(4.0, "menu")], save="", then=[(1.0, "tap 384 512")])
        shots.update(self.shoot("options", [(2.0, "options")], scene="options", save=""))
        # The stone's top edge rises 75 points a second from -190 once the screen runs.
        trace, _ = self.run("credits_probe", "", 0.5, scene="credits", save="")
        start = next(t for t, rest in trace if rest == "scene CreditsScreen")
        wanted = [(1020, "credits_top"), (1300, "credits_middle"), (1590, "credits_end")]
        at = [(start + (y + 190) / 75.0, n) for y, n in wanted]
        credits = self.shoot("credits", at, scene="credits", save="")
        for (t, n) in at:
            frames = round((t - start) * 60)
            credits[n].scroll_y = -190 + 75 * frames / 60.0
        shots.update(credits)
        return shots

    def lessons(self):
        """A fresh save played by the autoplayer reaches each lesson in turn."""
        trace, _ = self.run("lessons_probe", "", 240, scene="game", extra=("--autoplay", "--boards", "6"))
        at = []
        for lesson in ("TutorialSingleClick", "TutorialDoubleClick", "TutorialCoinClick"):
            entered = [t for t, rest in trace if rest == "tutorial " + lesson]
            if entered:
                at.append((entered[0] + 2.5, "lesson_" + lesson))
        return self.shoot("lessons", at, scene="game", extra=("--autoplay", "--boards", "6")), \
            [n for n in ("TutorialSingleClick", "TutorialDoubleClick", "TutorialCoinClick")
             if "lesson_" + n not in dict((b, a) for a, b in at)]

    def cell_centres(self):
        """Where the board's own geometry puts each cell: tap-cell every one during the game's turn
        (the board takes no taps then) and read the touches back."""
        script = "at 0.5\n" + "".join("tap-cell %d %d\nwait 0.05\n" % (c, r) for c in range(7) for r in range(8))
        trace, _ = self.run("cells", script, 4.0, scene="game", save=LESSONS_OFF)
        began = [rest.split() for _, rest in trace if rest.startswith("touch began")]
        cells = {}
        for (c, r), parts in zip([(c, r) for c in range(7) for r in range(8)], began):
            cells[(c, r)] = (float(parts[3]), float(parts[4]))
        return cells

    def board(self, gold_save):
        """A board at crack levels 0, 1 and 2, then the game over; and the new-idol popup, which
        takes the game over's place when the gold buys an idol the player was not told of."""
        centres = self.cell_centres()
        save = LESSONS_OFF + '<key>newIdolShown</key><true/>'
        trace, base = self.run("board_probe", "at 1.0\ndump %s\n" % os.path.join(self.work, "board.json"), 1.2,
                               scene="game", save=save)
        with open(os.path.join(self.work, "board.json")) as f:
            dump = json.load(f)
        path = [tuple(n["tile"]) for n in dump["board"]["path"]]
        wrong = path[1] if path[1] != path[0] else path[2]
        # One wrong tap in each of the player's first three turns; each run adds the next tap.
        taps = []
        turns = []
        for strike in range(4):
            script = "".join("at %.3f\n%s\n" % e for e in taps)
            trace, _ = self.run("board_turns", script, 40, scene="game", save=save)
            if strike == 3:
                break
            waits = [t for t, rest in trace if rest.startswith("state 2 ")]
            turns.append(waits[strike])
            taps.append((waits[strike] + 1.0, "tap-cell %d %d" % wrong))
        over = next(t for t, rest in trace if rest == "event GAME_OVER")
        at = [(turns[i] + 0.9, "board_crack%d" % i) for i in range(3)] + [(over + 4.0, "game_over")]
        shots = self.shoot("board", at, scene="game", save=save, then=taps)
        popup = self.shoot("popup", [(over + 3.0, "popup")], scene="game",
                           save=LESSONS_OFF + gold_save, then=taps)
        shots.update(popup)
        for i in range(3):
            s = shots["board_crack%d" % i]
            s.path_cells = sorted(set(path))
            w_design = s.visible_width
            half_w = 63 * w_design / 760 * s.scale
            half_h = 54 * w_design / 760 * s.scale
            for cell, (x, y) in centres.items():
                px, py = s.to_pixels(x, y)
                s.cells[cell] = (px, py, half_w, half_h)
            s.reference = shots["board_crack0"]
        return shots

    def monkey_notice(self, centres):
        """The new-idol notice of the Monkey found in the first board's chest, once its sign hangs
        in view. The board is played right by taps: each run adds the taps of the next turn of the
        player's, which begins at the next "cue turn"; a double node's two tiles are tapped
        together."""
        save = LESSONS_OFF + MONKEY_TODAY
        dump_path = os.path.join(self.work, "monkey_board.json")
        self.run("monkey_probe", "at 1.0\ndump %s\n" % dump_path, 1.2, scene="game", save=save)
        with open(dump_path) as f:
            path = [[tuple(n["tile"])] + ([tuple(n["second"])] if n["second"] else [])
                    for n in json.load(f)["board"]["path"]]
        taps = []
        for turn in range(1, len(path) + 1):
            script = "".join("at %.3f\n%s\n" % e for e in taps)
            trace, _ = self.run("monkey_turns", script, 60, scene="game", save=save)
            starts = [t for t, rest in trace if rest == "cue turn"]
            if len(starts) < turn:
                raise RuntimeError("turn %d of the Monkey's board never came" % turn)
            for i, node in enumerate(path[:turn]):
                points = " ".join("%.1f %.1f" % centres[cell] for cell in node)
                taps.append((starts[turn - 1] + 0.4 * (i + 1), "tap " + points))
        script = "".join("at %.3f\n%s\n" % e for e in taps)
        trace, _ = self.run("monkey_chest", script, 60, scene="game", save=save)
        if not any(rest == "treasure monkey 0" for _, rest in trace):
            raise RuntimeError("the Monkey was not found in the chest")
        # The notice's swipe sounds when its sign is made above the screen; the sign drops 0.5 s
        # later and hangs from the top 0.5 s after that.
        swipe = next(t for t, rest in trace if rest.endswith("RV_SFX_Generic_Swipe"))
        return self.shoot("popup_monkey", [(swipe + 1.0, "popup_monkey")], scene="game", save=save, then=taps)

    def chest(self):
        save = LESSONS_OFF + '<key>newIdolShown</key><true/>'
        trace, _ = self.run("chest_probe", "", 120, scene="game", save=save,
                            extra=("--autoplay", "--boards", "1"))
        done = next(t for t, rest in trace if rest == "event PATH_COMPLETE")
        return self.shoot("chest", [(done + 4.0, "chest")], scene="game", save=save,
                          extra=("--autoplay", "--boards", "1"))

    def idol_room(self, gold_save):
        x0 = (View(self.size).visible_width - 768) / 2  # the room's niches move with the visible width
        tap = [(1.0, "tap %d %d" % (x0 + BAT_NICHE[0], BAT_NICHE[1]))]
        shots = self.shoot("idols", [(0.9, "idols"), (3.0, "idols_panel")], scene="idols",
                           save=gold_save, then=tap)
        s = shots["idols_panel"]
        scale = min(s.visible_width / 700.0, 1.0)
        cx = s.visible_width / 2
        x0, y0 = s.to_pixels(cx - PANEL_SIZE[0] / 2 * scale, PANEL_Y + PANEL_SIZE[1] / 2 * scale)
        x1, y1 = s.to_pixels(cx + PANEL_SIZE[0] / 2 * scale, PANEL_Y - PANEL_SIZE[1] / 2 * scale)
        s.panel_box = (int(x0), int(y0), int(x1), int(y1))
        return shots

    def pause(self):
        """The board with its pause panel open, from the button in the bottom-left corner."""
        shots = self.shoot("pause", [(2.5, "pause")], scene="game", save=LESSONS_OFF,
                           then=[(1.5, "tap %d %d" % PAUSE_BUTTON)])
        if not any(rest == "pause on" for _, rest in shots["pause"].trace):
            raise RuntimeError("the pause button did not open the pause panel")
        return shots

    def all_screens(self, gold_save):
        shots = self.front_end()
        lessons, missing = self.lessons()
        shots.update(lessons)
        shots.update(self.board(gold_save))
        shots.update(self.monkey_notice(self.cell_centres()))
        shots.update(self.chest())
        shots.update(self.idol_room(gold_save))
        shots.update(self.pause())
        self.missing_lessons = missing
        return list(shots.values())
