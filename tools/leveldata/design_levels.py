#!/usr/bin/env python3
"""Writes Resources/Data/rv_data.xml: the difficulty groups, the curve and the economy.

The curve is set by the table LEVELS below (one row per difficulty); the layouts come from a few
board shapes, each kept mirror-symmetric about the walkway column so a board reads as a temple
floor rather than noise. Deterministic: the same table gives the same file.

    python3 tools/leveldata/design_levels.py > Resources/Data/rv_data.xml
"""
import math
import random

COLS, ROWS = 7, 8
WALKWAY_END = (3, 7)  # always covered by the walkway tile: never a path cell

# Idol prices in id order: Monkey (found, never bought), Bat, Cat, Snake, Eagle, Elephant, Gator,
# Hippo, Peacock, Wolf. About 13 gold a board (chest 40% coin 5, 20% gem 15, plus 8 for a board's
# coins; the first four boards have no coins): the Bat after about 12 boards, the Wolf after about
# 150.
IDOL_COSTS = [0, 130, 1100, 350, 450, 800, 600, 1450, 250, 1950]
TREASURE = [5, 8, 15]  # coin, perfect treasure, gem
# Boards completed in one play after which difficulty k + 1 begins.
CURVE = [2, 4, 6, 9, 12, 16, 20, 25, 30]

# Per difficulty: (path nodes low, high), (double nodes low, high), (coin pieces low, high).
# A new player learns one thing at a time, and the lessons follow: the first boards have neither
# double nodes nor coins (single taps), the next ones double nodes but no coins (the double-tap
# lesson), and coins come from difficulty 2 on (the coin lesson, which ends the tutorials).
LEVELS = [
    ((3, 4), (0, 0), (0, 0)),
    ((4, 5), (1, 1), (0, 0)),
    ((5, 6), (1, 1), (2, 2)),
    ((6, 7), (1, 2), (2, 3)),
    ((7, 8), (2, 2), (2, 3)),
    ((8, 10), (2, 3), (3, 3)),
    ((10, 11), (3, 3), (3, 3)),
    ((11, 13), (3, 4), (3, 3)),
    ((13, 14), (4, 4), (3, 3)),
    ((15, 16), (4, 5), (3, 3)),
]
LAYOUTS_PER_LEVEL = 7


def shape_scores(style, rng):
    """A priority per cell (higher first), equal for mirrored cells."""
    jitter = {}
    for c in range(4):
        for r in range(ROWS):
            jitter[(c, r)] = rng.random() * 0.5
    scores = {}
    for c in range(COLS):
        for r in range(ROWS):
            m = min(c, COLS - 1 - c)  # distance from the left or right edge
            dc = 3 - m                # distance from the walkway column
            j = jitter[(m, r)]
            if style == "diamond":
                s = -(abs(dc) * 1.2 + abs(r - 3.5))
            elif style == "ring":
                s = -abs(math.hypot(dc * 1.1, r - 3.5) - 2.6)
            elif style == "hourglass":
                s = -(abs(dc) - abs(r - 3.5) * 0.8) ** 2 - abs(r - 3.5) * 0.3
            elif style == "twin":
                s = -(abs(dc - 2) * 1.3 + abs(r - 3.5) * 0.7)
            elif style == "cross":
                s = -min(abs(dc) * 2.0 + abs(r - 3.5) * 0.4, abs(r - 3.5) * 2.0 + abs(dc) * 0.5)
            elif style == "arch":
                s = -(abs(r - (1.0 + abs(dc) * 1.3)) + abs(dc) * 0.2)
            else:  # "field": roughly everything, centre first
                s = -(abs(dc) * 0.6 + abs(r - 3.5) * 0.6)
            scores[(c, r)] = s + j
    return scores


STYLES = ["diamond", "ring", "hourglass", "twin", "cross", "arch", "field"]


def pick_cells(style, count, rng):
    scores = shape_scores(style, rng)
    cells = sorted((cell for cell in scores if cell != WALKWAY_END), key=lambda cell: -scores[cell])
    chosen = []
    for cell in cells:
        if len(chosen) >= count:
            break
        if cell in chosen:
            continue
        chosen.append(cell)
        mirror = (COLS - 1 - cell[0], cell[1])
        if mirror not in chosen and mirror != WALKWAY_END:
            chosen.append(mirror)  # may overshoot by one: one more dirt tile keeps the symmetry
    return chosen


def piece_steps(nodes, pieces):
    steps = []
    previous = 1
    for k in range(pieces):
        s = 1 + round((nodes - 1) * (k + 1) / (pieces + 1))
        s = max(s, previous + 1)
        steps.append(s)
        previous = s
    assert steps == sorted(set(steps)) and all(1 < s <= nodes for s in steps), (nodes, pieces, steps)
    return steps + [0] * (3 - pieces)


def level_xml(difficulty, index, rng):
    (n_lo, n_hi), (d_lo, d_hi), (c_lo, c_hi) = LEVELS[difficulty]
    span = LAYOUTS_PER_LEVEL - 1
    nodes = n_lo + round((n_hi - n_lo) * index / span)
    doubles = d_lo + round((d_hi - d_lo) * index / span)
    coins = c_lo + round((c_hi - c_lo) * index / span)
    interactive = nodes + doubles
    filler = 6 + (index % 4) * 2  # dirt around the path makes the board read as a floor
    style = STYLES[(index + difficulty * 3) % len(STYLES)]
    cells = pick_cells(style, interactive + filler + coins, rng)
    # Coin pieces sit on the outermost chosen cells, away from the middle of the path.
    by_edge = sorted(cells, key=lambda cell: (abs(cell[0] - 3), abs(cell[1] - 3.5)), reverse=True)
    coin_cells = set(by_edge[:coins])
    tiles = [[0] * COLS for _ in range(ROWS)]
    pieces = [[0] * COLS for _ in range(ROWS)]
    for (c, r) in cells:
        tiles[r][c] = 1
        if (c, r) in coin_cells:
            pieces[r][c] = 1
    p1, p2, p3 = piece_steps(nodes, coins)
    out = [f'    <LEVEL placed="1" interactive="{interactive}" doubletaps="{doubles}" path="{nodes}" '
           f'perfecttreasures="{coins}" piece1="{p1}" piece2="{p2}" piece3="{p3}">'
           f'<!-- {style}: {nodes} steps, {doubles} double, {coins} coin pieces -->']
    for r in range(ROWS):
        out.append(f'      <ROW>{",".join(map(str, tiles[r]))}</ROW>')
    for r in range(ROWS):
        out.append(f'      <PT>{",".join(map(str, pieces[r]))}</PT>')
    out.append('    </LEVEL>')
    return "\n".join(out)


def main():
    rng = random.Random(20240611)
    n = len(LEVELS)
    assert len(CURVE) == n - 1
    print('<?xml version="1.0" encoding="UTF-8"?>')
    print('<!-- Ruvanta level data. Written by tools/leveldata/design_levels.py; check with')
    print('     ruvanta-levels check. Grids: ROW = stones (1) and holes (0), PT = coin-piece cells,')
    print('     8 rows of 7 columns, row 0 at the top. -->')
    print(f'<RV_DATA DifficultyLevels="{n}" IdolCosts="{",".join(map(str, IDOL_COSTS))}" '
          f'TreasureValue="{",".join(map(str, TREASURE))}" DiffCurve="{",".join(map(str, CURVE))}">')
    for d in range(n):
        print(f'  <DifficultyGroup><!-- difficulty {d} -->')
        for i in range(LAYOUTS_PER_LEVEL):
            print(level_xml(d, i, rng))
        print('  </DifficultyGroup>')
    print('</RV_DATA>')


if __name__ == "__main__":
    main()
