#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Builds the game's level collections and writes them to content/.

Writes the classic collection (chapter index -1) and the arcade chapters 0-9, 24 levels
each, as layout JSON in the encoding of make_layouts.py, one file per level at
content/{Path}/Levels/NN.json, plus one chapter description per chapter in content/Infos/.
The chapter's Path is "Levels/Classic" or "Levels/Chapter_NN".

Shapes come from two sources: the motifs drawn in motifs.txt (one character per tile) and
the geometric figures generated below (rings, diamonds, crosses, triangles...). A motif or
figure gives the bottom layer; the layers above it are grown by a short program of stacking
steps, one letter per layer:

  E  erode: a tile stays where the tiles left, right, above and below it all exist
  B  brick: a tile half a tile right and down over every full 2 x 2 block of tiles
  R  ridge: a tile half a tile right over every pair of side-by-side tiles
  V  column: a tile half a tile down over every pair of tiles one above the other

so "BE" means layer 1 bricks over layer 0 and layer 2 is layer 1 eroded. The classic
layouts are listed by name in classic.txt as "NAME SHAPE STEPS TILES". Every arcade slot
has a target tile count and a range of layer counts that grow with the chapter and the
level; the script picks, for each slot in turn, the shape and stacking program closest
above the target that no earlier level used, avoiding a motif used earlier in the same
chapter and the kind (animal, letter, figure...) of the previous level. Extra tiles are
then taken off the top, mirror pairs first, until the count is exactly the target.

Allowed faces: full groups of four where the count allows it (a suit face four times, or
the four flowers, or the four seasons, each of these once), one face twice when the count
is not a multiple of four, and beyond 144 tiles two more of the suit faces in turn. The
faces are drawn in a shuffled order seeded by the level's name, so boards differ in look.
`_bakedTiles` is empty: the game deals the faces at every start of a standard level.

Time limit (seconds, the three-star bound): 20 + pairs x (per-pair time of the chapter's
difficulty + 0.5 per layer above the first), rounded up to a multiple of 5. The per-pair
time is 4.5 (Easy), 5 (Medium), 5.5 (Hard) or 6 (Master) seconds.

Usage:
  /usr/bin/python3 tools/layouts/make_levels.py           write content/Levels, content/Infos
  /usr/bin/python3 tools/layouts/make_levels.py --check   write nothing, fail if out of date
  /usr/bin/python3 tools/layouts/make_levels.py --show Levels/Chapter_03 7   print as art

Python 3 standard library only; the output is the same bytes on every run.
"""

import argparse
import json
import math
import random
import sys
import zlib
from pathlib import Path

sys.dont_write_bytecode = True
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_layouts as ml  # noqa: E402  (geometry, checks and JSON layout of the encoding)

REPO = HERE.parents[1]
CONTENT = REPO / "content"
INDEX_FILE = HERE / "levels_index.txt"

DIFFICULTY = {"Easy": 0, "Medium": 1, "Hard": 2, "Master": 3}
PAIR_SECONDS = {"Easy": 4.5, "Medium": 5.0, "Hard": 5.5, "Master": 6.0}
LEVELS_PER_CHAPTER = 24

# Arcade chapters: (difficulty, tiles of the first level, tiles of the last, layers min, max).
CHAPTERS = [
    ("Easy", 16, 40, 1, 1),
    ("Easy", 32, 60, 1, 2),
    ("Medium", 48, 76, 2, 2),
    ("Medium", 64, 92, 2, 3),
    ("Medium", 80, 104, 2, 3),
    ("Hard", 92, 116, 3, 3),
    ("Hard", 104, 124, 3, 4),
    ("Hard", 116, 136, 3, 4),
    ("Master", 128, 144, 4, 5),
    ("Master", 144, 144, 4, 5),
]
CLASSIC_DIFFICULTY = "Hard"
# Stars to reach a chapter: two per level of the chapters before it (a win without hint
# or undo earns at least two).
STARS_PER_EARLIER_LEVEL = 2

STEP_PROGRAMS = {
    1: [""],
    2: ["E", "B", "R", "V"],
    3: ["EE", "BB", "EB", "BE", "RR", "BR", "RB", "VV", "ER"],
    4: ["EEE", "BBB", "EBE", "BEB", "BBE", "EBB", "BRB", "RRR", "BEE"],
    5: ["EEEE", "BBBB", "BEBE", "EBEB", "BBBE", "BBEE", "EBBB", "BEEE"],
}


class LevelError(Exception):
    pass


# ----------------------------------------------------------------------------------------
# Shapes: sets of (column, row) tile positions


def parse_motifs(text):
    """Motifs of motifs.txt: {name: (kind, set of tiles)}."""
    motifs = {}
    name = kind = None
    rows = []

    def finish():
        if name is None:
            return
        if name in motifs:
            raise LevelError(f"motif {name} drawn twice")
        tiles = {(i, j) for j, row in enumerate(rows) for i, ch in enumerate(row) if ch == "X"}
        if not tiles:
            raise LevelError(f"motif {name} has no tiles")
        motifs[name] = (kind, tiles)

    for number, line in enumerate(text.splitlines(), 1):
        line = line.rstrip()
        if line.startswith("#"):
            continue
        if line.startswith("motif "):
            finish()
            parts = line.split()
            if len(parts) != 3:
                raise LevelError(f"motifs.txt line {number}: expected 'motif NAME KIND'")
            name, kind, rows = parts[1], parts[2], []
        elif not line:
            finish()
            name = None
        else:
            if name is None or set(line) - set("X."):
                raise LevelError(f"motifs.txt line {number}: unexpected {line!r}")
            rows.append(line)
    finish()
    return motifs


def figure(name):
    """A generated geometric figure from its name, e.g. "ring7t2"; None if unknown."""
    def disc(r, cx, cy):
        return {(i, j) for i in range(int(2 * cx) + 1) for j in range(int(2 * cy) + 1)
                if (i - cx) ** 2 + (j - cy) ** 2 <= r * r + r * 0.8}

    kind, _, rest = name.partition("_")
    p = [int(v) for v in rest.split("x")] if rest else []
    if kind == "rect":
        w, h = p
        return {(i, j) for i in range(w) for j in range(h)}
    if kind == "diamond":
        (r,) = p
        return {(i, j) for i in range(2 * r + 1) for j in range(2 * r + 1)
                if abs(i - r) + abs(j - r) <= r}
    if kind == "rhombus":  # a diamond twice as wide as tall
        (r,) = p
        return {(i, j) for i in range(4 * r + 1) for j in range(2 * r + 1)
                if abs(i - 2 * r) / 2 + abs(j - r) <= r}
    if kind == "disc":
        (r,) = p
        return disc(r, r, r)
    if kind == "oval":
        rx, ry = p
        return {(i, j) for i in range(2 * rx + 1) for j in range(2 * ry + 1)
                if ((i - rx) / (rx + 0.5)) ** 2 + ((j - ry) / (ry + 0.5)) ** 2 <= 1.0}
    if kind == "ring":
        r, t = p
        return disc(r, r, r) - {(i + t, j + t) for i, j in disc(r - t, r - t, r - t)}
    if kind == "cross":
        a, w = p
        n = 2 * a + w
        return {(i, j) for i in range(n) for j in range(n)
                if a <= i < a + w or a <= j < a + w}
    if kind == "saltire":
        (n,) = p
        return {(i, j) for i in range(n) for j in range(n)
                if abs(i - j) <= 1 or abs(i - (n - 1 - j)) <= 1}
    if kind == "hexagon":
        w, h = p
        half = h // 2
        return {(i, j) for j in range(h) for i in range(w + 2 * half)
                if abs(j - half) <= i <= w + 2 * half - 1 - abs(j - half)}
    if kind == "triangle":
        (n,) = p
        return {(i, j) for j in range(n) for i in range(2 * n - 1) if abs(i - (n - 1)) <= j}
    if kind == "hourglass":
        (n,) = p
        return {(i, j) for j in range(2 * n - 1) for i in range(2 * n - 1)
                if abs(i - (n - 1)) <= abs(j - (n - 1))}
    if kind == "bowtie":
        (n,) = p
        return {(j, i) for j, i in figure(f"hourglass_{n}")}
    if kind == "octagon":
        w, c = p
        return {(i, j) for i in range(w) for j in range(w)
                if min(i, w - 1 - i) + min(j, w - 1 - j) >= c}
    if kind == "frame":
        w, h, t = p
        return {(i, j) for i in range(w) for j in range(h)
                if i < t or j < t or i >= w - t or j >= h - t}
    if kind == "chevron":
        n, t = p
        return {(i, j) for j in range(n + t) for i in range(2 * n + 1)
                if 0 <= j - abs(i - n) < t}
    if kind == "stairs":
        n, s = p
        return {(i, j) for j in range(n) for i in range((j + 1) * s)}
    if kind == "pyramid":  # stepped pyramid: each row one tile shorter per side
        n, s = p
        return {(i, j) for j in range(n) for i in range(2 * n * s)
                if (n - 1 - j) * s <= i < 2 * n * s - (n - 1 - j) * s}
    if kind == "checker":
        w, h = p
        return {(i, j) for i in range(w) for j in range(h) if (i + j) % 2 == 0}
    if kind == "stripes":
        w, h = p
        return {(i, j) for i in range(w) for j in range(h) if j % 2 == 0 or i in (0, w - 1)}
    if kind == "windows":
        n, b = p  # n x n blocks of b x b tiles with one-tile gaps
        step = b + 1
        return {(i, j) for i in range(n * step - 1) for j in range(n * step - 1)
                if i % step < b and j % step < b}
    if kind == "zigzag":
        n, h = p
        return {(i, j) for i in range(n) for j in range(h)
                if abs((i % (2 * (h - 1))) - (h - 1)) in (h - 1 - j, h - j)}
    if kind == "plus":  # a ring of four blocks round a centre block
        (b,) = p
        return {(i, j) for i in range(3 * b) for j in range(3 * b)
                if (i // b, j // b) in {(1, 0), (0, 1), (1, 1), (2, 1), (1, 2)}}
    if kind == "corners":  # four blocks at the corners joined by a frame line
        w, b = p
        return {(i, j) for i in range(w) for j in range(w)
                if (min(i, w - 1 - i) < b and min(j, w - 1 - j) < b)
                or i in (b, w - 1 - b) and b <= j <= w - 1 - b
                or j in (b, w - 1 - b) and b <= i <= w - 1 - b}
    if kind == "arrow":
        n, t = p
        head = {(i, j) for j in range(2 * n - 1) for i in range(n) if i <= n - 1 - abs(j - (n - 1))}
        shaft = {(i, j) for i in range(n, n + 2 * n) for j in range(n - 1 - t // 2, n - 1 - t // 2 + t)}
        return head | shaft
    if kind == "wave":
        n, h = p
        return {(i, j) for i in range(n) for j in range(h)
                if abs(j - (h - 1) / 2 - round((h - 1) / 2 * math.sin(i * math.pi / 3))) <= 0.5}
    return None


FIGURES = (
    [f"rect_{w}x{h}" for w, h in [(4, 4), (6, 3), (6, 4), (8, 3), (5, 5), (8, 4), (6, 6), (8, 5),
                                  (10, 4), (7, 7), (8, 6), (10, 5), (12, 4), (9, 7), (12, 6)]]
    + [f"diamond_{r}" for r in range(2, 7)]
    + [f"rhombus_{r}" for r in range(2, 5)]
    + [f"disc_{r}" for r in range(2, 6)]
    + [f"oval_{rx}x{ry}" for rx, ry in [(4, 2), (5, 3), (6, 3), (6, 4), (7, 4), (7, 5)]]
    + [f"ring_{r}x{t}" for r, t in [(3, 1), (4, 1), (4, 2), (5, 1), (5, 2), (6, 2), (6, 3)]]
    + [f"cross_{a}x{w}" for a, w in [(2, 1), (2, 2), (3, 1), (3, 2), (3, 3), (4, 2), (4, 3)]]
    + [f"saltire_{n}" for n in (7, 9, 11)]
    + [f"hexagon_{w}x{h}" for w, h in [(3, 5), (4, 5), (5, 7), (6, 7), (4, 9), (7, 9)]]
    + [f"triangle_{n}" for n in range(3, 9)]
    + [f"hourglass_{n}" for n in range(3, 7)]
    + [f"bowtie_{n}" for n in range(3, 7)]
    + [f"octagon_{w}x{c}" for w, c in [(5, 1), (6, 2), (7, 2), (8, 2), (8, 3), (9, 3), (10, 3)]]
    + [f"frame_{w}x{h}x{t}" for w, h, t in [(6, 5, 1), (8, 6, 1), (8, 6, 2), (10, 7, 2),
                                            (12, 8, 2), (12, 8, 3), (10, 10, 3)]]
    + [f"chevron_{n}x{t}" for n, t in [(3, 2), (4, 2), (5, 2), (5, 3), (6, 3), (7, 3)]]
    + [f"stairs_{n}x{s}" for n, s in [(4, 1), (5, 1), (4, 2), (6, 1), (5, 2), (6, 2)]]
    + [f"pyramid_{n}x{s}" for n, s in [(3, 1), (4, 1), (5, 1), (3, 2), (4, 2), (6, 1)]]
    + [f"checker_{w}x{h}" for w, h in [(5, 5), (7, 5), (7, 7), (9, 7), (11, 7), (9, 9)]]
    + [f"stripes_{w}x{h}" for w, h in [(6, 5), (8, 5), (8, 7), (10, 7), (12, 7)]]
    + [f"windows_{n}x{b}" for n, b in [(2, 2), (3, 1), (2, 3), (3, 2), (4, 1)]]
    + [f"zigzag_{n}x{h}" for n, h in [(9, 3), (13, 3), (11, 4), (13, 4)]]
    + [f"plus_{b}" for b in (2, 3, 4)]
    + [f"corners_{w}x{b}" for w, b in [(7, 2), (9, 2), (10, 3), (12, 3)]]
    + [f"arrow_{n}x{t}" for n, t in [(3, 1), (4, 2), (5, 3)]]
    + [f"wave_{n}x{h}" for n, h in [(12, 3), (13, 5)]]
)


def scaled(tiles, sx, sy):
    return {(i * sx + a, j * sy + b) for i, j in tiles for a in range(sx) for b in range(sy)}


def mirrored(tiles):
    right = max(i for i, _ in tiles)
    return {(right - i, j) for i, j in tiles}


def stack(tiles, steps):
    """Layers of anchors (cells) grown from a tile set by a stacking program."""
    layers = [{(2 * i, 2 * j) for i, j in tiles}]
    for step in steps:
        below = layers[-1]
        if step == "E":
            up = {(x, y) for x, y in below
                  if {(x - 2, y), (x + 2, y), (x, y - 2), (x, y + 2)} <= below}
        elif step == "B":
            up = {(x + 1, y + 1) for x, y in below
                  if {(x + 2, y), (x, y + 2), (x + 2, y + 2)} <= below}
        elif step == "R":
            up = {(x + 1, y) for x, y in below if (x + 2, y) in below}
        elif step == "V":
            up = {(x, y + 1) for x, y in below if (x, y + 2) in below}
        else:
            raise LevelError(f"unknown stacking step {step!r}")
        if not up:
            break
        layers.append(up)
    return layers


def normalised(layers):
    """Layers moved so that the set cells start at column 0 and row 0, with the size."""
    every = [a for layer in layers for a in layer]
    x0 = min(x for x, _ in every)
    y0 = min(y for _, y in every)
    moved = [{(x - x0, y - y0) for x, y in layer} for layer in layers if layer]
    width = max(x for layer in moved for x, _ in layer) + 2
    height = max(y for layer in moved for _, y in layer) + 2
    return moved, width, height


def trim(layers, width, target):
    """Takes tiles off the top until target remain: mirror pairs from the outside in."""
    layers = [set(layer) for layer in layers]
    count = sum(len(layer) for layer in layers)
    centre = (width - 2) / 2
    rows = [y for layer in layers for _, y in layer]
    middle = (min(rows) + max(rows)) / 2

    def uncovered(index):
        above = [a for layer in layers[index + 1:] for a in layer]
        return sorted(((x, y) for x, y in layers[index]
                       if not any(abs(ax - x) <= 1 and abs(ay - y) <= 1 for ax, ay in above)),
                      key=lambda a: (-abs(a[0] - centre) - abs(a[1] - middle), a))

    while count > target:
        index = max(i for i, layer in enumerate(layers) if layer)
        candidates = uncovered(index)
        if (count - target) % 2:
            axis = [a for a in candidates if a[0] == centre]
            victim = axis[0] if axis else candidates[0]
            layers[index].discard(victim)
            count -= 1
            continue
        x, y = candidates[0]
        twin = (width - 2 - x, y)
        layers[index].discard((x, y))
        count -= 1
        if twin != (x, y) and twin in layers[index]:
            layers[index].discard(twin)
            count -= 1
    return [layer for layer in layers if layer]


# ----------------------------------------------------------------------------------------
# Levels


def allowed_faces(tiles, name):
    """Allowed cards for a board of `tiles` tiles (even), in a shuffled order."""
    rng = random.Random(zlib.crc32(name.encode("utf-8")))
    suits = list(range(34))
    rng.shuffle(suits)
    groups = [("suit", f) for f in suits] + [("flowers", None), ("seasons", None)]
    head = groups[:30]
    tail = groups[30:]
    rng.shuffle(tail)
    groups = head + tail  # the bonus groups come late, but not always in the same place
    counts = {}
    remaining = tiles
    used = 0
    for kind, face in groups:
        if remaining < 4:
            break
        if kind == "suit":
            counts[face] = 4
        else:
            first = 34 if kind == "flowers" else 38
            for f in range(first, first + 4):
                counts[f] = 1
        remaining -= 4
        used += 1
    if remaining == 2:
        spare = next((f for k, f in groups if k == "suit" and f not in counts), None)
        if spare is not None:
            counts[spare] = 2
        else:
            first = 34 if 34 not in counts else 38
            counts[first] = counts[first + 1] = 1
        remaining = 0
    turn = 0
    while remaining > 0:  # beyond 144 tiles: two more of a suit face in turn
        counts[suits[turn % 34]] += 2
        remaining -= 2
        turn += 1
    if sum(counts.values()) != tiles:
        raise LevelError(f"{name}: faces add up to {sum(counts.values())}, not {tiles}")
    order = [f for k, f in groups if k == "suit"] + list(range(34, 42))
    return [{"CardDescriptionId": f, "Count": counts[f]} for f in order if f in counts]


def time_limit(tiles, layers, difficulty):
    per_pair = PAIR_SECONDS[difficulty] + 0.5 * (layers - 1)
    return float(5 * math.ceil((20 + tiles / 2 * per_pair) / 5))


def document(layers, width, height, allowed, limit):
    grids = []
    for layer in layers:
        grid = [[False] * width for _ in range(height)]
        for x, y in layer:
            for cx, cy in ml.footprint(x, y):
                if grid[cy][cx]:
                    raise LevelError(f"tile ({x},{y}) overlaps another")
                grid[cy][cx] = True
        grids.append(grid)
    return {
        "_width": width,
        "_height": height,
        "_layers": [{"_grid": [{"_raw": row} for row in grid], "_bakedTiles": []} for grid in grids],
        "_actualTiles": sum(len(layer) for layer in layers),
        "_totalTiles": sum(len(layer) for layer in layers),
        "_allowlAllCards": False,
        "_allowedCards": allowed,
        "_timeLimit": limit,
        "_daily": False,
    }


def free_tiles(layers):
    tiles = [(i, x, y) for i, layer in enumerate(layers) for x, y in layer]
    return sum(1 for t in tiles if ml.free_in_list(t, tiles))


def signature(layers):
    return tuple(tuple(sorted(layer)) for layer in layers)


class Candidate:
    def __init__(self, shape, kind, tiles, steps):
        self.shape = shape
        self.kind = kind
        self.steps = steps
        layers, self.width, self.height = normalised(stack(tiles, steps))
        self.layers = layers
        self.count = sum(len(layer) for layer in layers)


def candidates(motifs):
    shapes = []
    for name, (kind, tiles) in motifs.items():
        shapes.append((name, kind, tiles))
        if mirrored(tiles) != tiles:
            shapes.append((name + "-flip", kind, mirrored(tiles)))
        if kind in ("letter", "digit"):
            shapes.append((name + "-wide", kind, scaled(tiles, 2, 1)))
            shapes.append((name + "-big", kind, scaled(tiles, 2, 2)))
        elif kind in ("figure", "object", "animal"):
            shapes.append((name + "-wide", kind, scaled(tiles, 2, 1)))
    for name in FIGURES:
        shapes.append((name, "geometry", figure(name)))
    result = []
    for shape, kind, tiles in shapes:
        for layer_count, programs in STEP_PROGRAMS.items():
            for steps in programs:
                c = Candidate(shape, kind, tiles, steps)
                if len(c.layers) != layer_count:
                    continue  # the program ran out of tiles: a shorter one covers it
                if c.width > 34 or c.height > 24:
                    continue
                result.append(c)
    return result


def base_motif(shape):
    return shape.split("-")[0]


def pick(pool, used, slot, target, layer_range, chapter_motifs, previous_kind):
    """The best unused candidate for a slot, trimmed to the target; None if there is none."""
    low, high = layer_range
    slack = max(4, round(0.15 * target))
    best = None
    for c in pool:
        if not low <= len(c.layers) <= high or not target <= c.count <= target + slack:
            continue
        motif = base_motif(c.shape)
        score = (c.count - target) / max(1, slack)
        score += 3.0 * (motif in chapter_motifs)
        score += 1.0 * (c.kind == previous_kind)
        score += 0.5 * used["motif"].get(motif, 0)
        score += 0.3 * used["steps"].get(c.steps, 0) / 10
        # Erosion stacks tiles straight on top of each other; on solid shapes that buries
        # pairs under each other more often, so the baker needs more re-deals.
        score += 0.4 * c.steps.count("E") + 0.6 * c.steps.startswith("E")
        score += (zlib.crc32(f"{slot}/{c.shape}/{c.steps}".encode()) % 1000) / 1500
        if best is not None and score >= best[0]:
            continue
        layers = trim(c.layers, c.width, target)
        if not low <= len(layers) <= high:
            continue
        layers, width, height = normalised(layers)
        if signature(layers) in used["signatures"]:
            continue
        if free_tiles(layers) < min(6, target // 2):
            continue
        best = (score, c, layers, width, height)
    return best


def plan():
    """Every level: (chapter path, level index, name, layers, width, height, difficulty)."""
    motifs = parse_motifs((HERE / "motifs.txt").read_text(encoding="utf-8"))
    pool = candidates(motifs)
    by_name = {}
    for c in pool:
        by_name.setdefault((c.shape, c.steps), c)
    used = {"signatures": set(), "motif": {}, "steps": {}}
    levels = []

    def take(path, index, name, layers, width, height, difficulty, c):
        used["signatures"].add(signature(layers))
        motif = base_motif(c.shape) if c else name
        used["motif"][motif] = used["motif"].get(motif, 0) + 1
        if c:
            used["steps"][c.steps] = used["steps"].get(c.steps, 0) + 1
        levels.append((path, index, name, layers, width, height, difficulty))

    # The classic collection, as listed in classic.txt.
    classic = "Levels/Classic"
    lines = [ln.split() for ln in (HERE / "classic.txt").read_text(encoding="utf-8").splitlines()
             if ln.strip() and not ln.startswith("#")]
    for index, parts in enumerate(lines):
        if len(parts) != 4:
            raise LevelError(f"classic.txt: expected NAME SHAPE STEPS TILES, got {parts}")
        title, shape, steps, target = parts[0], parts[1], parts[2].strip("-"), int(parts[3])
        if shape == "turtle":  # the traditional turtle, exactly as in the test fixtures
            turtle = next(d for d in ml.LAYOUTS if d["name"] == "turtle")
            layers, width, height = normalised([set(layer) for layer in turtle["layers"]])
            c = None
        else:
            c = by_name.get((shape, steps))
            if c is None:
                tiles = figure(shape)
                if tiles is None:
                    raise LevelError(f"classic {title}: no shape {shape} with steps {steps!r}")
                c = Candidate(shape, "geometry", tiles, steps)
            if c.count < target:
                raise LevelError(f"classic {title}: {shape} {steps} has {c.count} tiles, "
                                 f"fewer than {target}")
            layers, width, height = normalised(trim(c.layers, c.width, target))
        if signature(layers) in used["signatures"]:
            raise LevelError(f"classic {title}: the same board as an earlier level")
        take(classic, index, title, layers, width, height, CLASSIC_DIFFICULTY, c)

    # The arcade chapters.
    for chapter, (difficulty, first, last, low, high) in enumerate(CHAPTERS):
        path = f"Levels/Chapter_{chapter:02}"
        chapter_motifs = set()
        previous_kind = None
        for index in range(LEVELS_PER_CHAPTER):
            target = first + (last - first) * index / (LEVELS_PER_CHAPTER - 1)
            target = 2 * round(target / 2)
            best = pick(pool, used, f"{chapter}/{index}", target, (low, high),
                        chapter_motifs, previous_kind)
            if best is None:
                raise LevelError(f"{path}/{index:02}: no unused shape of {target} tiles "
                                 f"in {low}-{high} layers")
            _, c, layers, width, height = best
            chapter_motifs.add(base_motif(c.shape))
            previous_kind = c.kind
            name = c.shape + (f" {c.steps}" if c.steps else "")
            take(path, index, name, layers, width, height, difficulty, c)
    return levels


def chapter_infos(levels):
    infos = []
    counts = {}
    for path, *_ in levels:
        counts[path] = counts.get(path, 0) + 1
    infos.append(("Classic", {"Path": "Levels/Classic", "Index": -1, "SaveIndex": -1,
                              "LevelsCount": counts["Levels/Classic"], "RequiredStars": 0,
                              "Difficulty": DIFFICULTY[CLASSIC_DIFFICULTY]}))
    earlier = 0
    for chapter, (difficulty, *_) in enumerate(CHAPTERS):
        path = f"Levels/Chapter_{chapter:02}"
        infos.append((f"Chapter_{chapter:02}",
                      {"Path": path, "Index": chapter, "SaveIndex": chapter,
                       "LevelsCount": counts[path],
                       "RequiredStars": STARS_PER_EARLIER_LEVEL * earlier,
                       "Difficulty": DIFFICULTY[difficulty]}))
        earlier += counts[path]
    return infos


def outputs():
    """{relative path: text} of every file this script writes, and the index text."""
    files = {}
    index_lines = ["# Generated by make_levels.py: every level with its shape and numbers.",
                   "# path                        shape (stacking steps)        "
                   "cells    layers tiles free time"]
    for path, index, name, layers, width, height, difficulty in plan_cache:
        tiles = sum(len(layer) for layer in layers)
        limit = time_limit(tiles, len(layers), difficulty)
        doc = document(layers, width, height, allowed_faces(tiles, f"{path}/{index:02}"), limit)
        ml.validate(doc, strict=False)
        if list(doc) != ml.FIELDS or not isinstance(doc["_timeLimit"], float):
            raise LevelError(f"{path}/{index:02}: fields out of order")
        text = ml.text_of(doc)
        if json.loads(text) != doc:
            raise LevelError(f"{path}/{index:02}: the text does not read back as the layout")
        ml.validate(json.loads(text), strict=False)
        free = free_tiles(layers)
        files[f"{path}/Levels/{index:02}.json"] = text
        index_lines.append(f"{path}/Levels/{index:02}  {name:28}  {width:>2} x {height:<2}  "
                           f"{len(layers):>3}  {tiles:>5}  {free:>3}  {int(limit):>4}")
    for file_name, info in chapter_infos(plan_cache):
        files[f"Infos/{file_name}.json"] = json.dumps(info, indent=2) + "\n"
    return files, "\n".join(index_lines) + "\n"


plan_cache = []


def show(path, index):
    for p, i, name, layers, width, height, _ in plan():
        if p == path and i == index:
            print(f"{p}/Levels/{i:02}: {name}")
            for n, layer in enumerate(layers):
                marks = {}
                for x, y in layer:
                    for cell in ml.footprint(x, y):
                        marks[cell] = "#"
                    marks[(x, y)] = "A"
                print(f"layer {n}:")
                for y in range(height):
                    print("  " + "".join(marks.get((x, y), ".") for x in range(width)))
            return 0
    print(f"no level {path} {index}", file=sys.stderr)
    return 1


def main(argv):
    parser = argparse.ArgumentParser(description="Build the level collections.")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a committed file differs")
    parser.add_argument("--show", nargs=2, metavar=("PATH", "INDEX"),
                        help="print one level's layers as art")
    args = parser.parse_args(argv)
    try:
        if args.show:
            return show(args.show[0], int(args.show[1]))
        plan_cache[:] = plan()
        files, index_text = outputs()
    except (LevelError, ml.LayoutError) as error:
        print(f"make_levels: {error}", file=sys.stderr)
        return 1
    expected = {CONTENT / rel: text for rel, text in files.items()}
    expected[INDEX_FILE] = index_text
    owned = set((CONTENT / "Levels").rglob("*.json")) | set((CONTENT / "Infos").glob("*.json"))
    stale = [p for p, text in expected.items()
             if not p.is_file() or p.read_text(encoding="utf-8") != text]
    extra = sorted(owned - set(expected))
    if args.check:
        for p in stale + extra:
            print(f"out of date: {p.relative_to(REPO)}", file=sys.stderr)
        return 1 if stale or extra else 0
    for p in extra:
        p.unlink()
    for p, text in expected.items():
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_bytes(text.encode("utf-8"))
    print(f"wrote {len(files)} files ({len(stale)} changed, {len(extra)} removed)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
