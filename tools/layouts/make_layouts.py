#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Builds level layouts from readable descriptions and writes them as layout JSON.

A layout file is one JSON object:

  {"_width": W, "_height": H,
   "_layers": [{"_grid": [{"_raw": [bool x W]} x H], "_bakedTiles": [tile...]}, ...],
   "_actualTiles": N, "_totalTiles": N, "_allowlAllCards": false,
   "_allowedCards": [{"CardDescriptionId": F, "Count": C}, ...],
   "_timeLimit": seconds, "_daily": false}

with tile = {"Coords": {"x": X, "y": Y}, "CardDescriptionId": F, "LayerIndex": L}.

Board geometry: a layer is a grid of cells half a tile wide and half a tile tall; a tile
covers the 2 x 2 cells from its top-left cell, its anchor; x grows right, y grows down;
layer 0 is the bottom. A tile is free when no tile of a higher layer sets any of its four
cells and it is not hemmed in on both its left (cell (x-1,y) or (x-1,y+1) set) and its
right (cell (x+2,y) or (x+2,y+1) set) within its own layer.

Each layer's _bakedTiles lists the layer's tiles in the order their anchors are met when
the rows are scanned top to bottom and each row left to right. The faces come from a
deterministic assignment: the board is played through greedily (every sweep pairs up the
free tiles in list order and removes them), and each removed pair gets the next pair of
mutually accepting faces from _allowedCards. A layout that can be cleared that way is
therefore playable with its authored faces; the game re-deals faces of standard layouts
at every start anyway. Tiles left when the greedy play gets stuck take the remaining
faces in order.

A layer is described either as a list of anchors (x, y) or as ASCII art, one string per
row of cells: a letter or digit marks a tile's anchor cell, '#' the tile's other three
cells and '.' an empty cell. The art must show exactly the cells its anchors cover.

Every layout is checked before it is written, and the written text is parsed and checked
again: each row has W cells and each layer H rows; the set cells of a layer are a union of
non-overlapping 2 x 2 blocks; the baked tiles are the layer's anchors in scan order with
the right layer index; the number of tiles is even and equals _actualTiles and
_totalTiles; the allowed counts add up to it and match the baked faces; every face id is
in the catalogue. The free tiles at the start and whether the greedy play clears the board
are checked against what each description states. Any failure stops the script with an
error naming the layout.

Usage:
  /usr/bin/python3 tools/layouts/make_layouts.py            write tests/fixtures/layouts
  /usr/bin/python3 tools/layouts/make_layouts.py --check    fail if a committed file differs
  /usr/bin/python3 tools/layouts/make_layouts.py --show turtle     print a layout as art
  /usr/bin/python3 tools/layouts/make_layouts.py --validate FILE...  check other layouts

Python 3 standard library only; the output is the same bytes on every run.
"""

import argparse
import json
import sys
from collections import Counter
from pathlib import Path

sys.dont_write_bytecode = True
REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tools" / "faces"))
import make_catalogue  # noqa: E402  (the face catalogue lives beside this tool)

FIXTURE_DIR = REPO / "tests" / "fixtures" / "layouts"
CATALOGUE = make_catalogue.faces()


class LayoutError(Exception):
    pass


# ----------------------------------------------------------------------------------------
# Description helpers


def block(x0, y0, columns, rows):
    """Anchors of a rectangle of columns x rows tiles whose top-left anchor is (x0, y0)."""
    return [(x0 + 2 * i, y0 + 2 * j) for j in range(rows) for i in range(columns)]


def from_art(art):
    """Anchors from ASCII art; checks that the art shows exactly the cells they cover."""
    height = len(art)
    width = len(art[0]) if art else 0
    anchors = []
    for y, row in enumerate(art):
        if len(row) != width:
            raise LayoutError(f"art row {y} has {len(row)} cells, expected {width}")
        for x, ch in enumerate(row):
            if ch.isalnum():
                anchors.append((x, y))
            elif ch not in ".#":
                raise LayoutError(f"art cell ({x},{y}) holds {ch!r}")
    covered = set()
    for x, y in anchors:
        covered |= {(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)}
    for y, row in enumerate(art):
        for x, ch in enumerate(row):
            if (ch != ".") != ((x, y) in covered):
                raise LayoutError(f"art cell ({x},{y}) is {ch!r} but its anchors say otherwise")
    return anchors


def faces(*pairs):
    """Allowed cards from (face id, count) pairs, in the given order."""
    return [{"CardDescriptionId": f, "Count": c} for f, c in pairs]


# ----------------------------------------------------------------------------------------
# The layouts. Each description gives the size in cells, the layers bottom first, the
# allowed faces and the time limit, plus what a hand check says about the board at the
# start: the free tiles as (layer, x, y) or just their number, and whether the greedy
# play-through clears it. The script recomputes both and fails on a mismatch.

LAYOUTS = []


def layout(name, width, height, layers, allowed, time_limit, clearable,
           free=None, free_count=None):
    LAYOUTS.append({
        "name": name, "width": width, "height": height, "layers": layers,
        "allowed": allowed, "time_limit": float(time_limit), "clearable": clearable,
        "free": free, "free_count": free_count,
    })


# turtle: the classic 144-tile pyramid on 30 x 16 cells (87 + 36 + 16 + 4 + 1 tiles).
# Layer 0: eight rows of 12, 8, 10, 12, 12, 10, 8, 12 tiles centred in the 24 cells
# x = 2..25, row r at y = 2r; one extra tile at (0,7) and two at (26,7), (28,7), half a row
# down between rows 3 (y 6-7) and 4 (y 8-9). Layer 1: 6 x 6 tiles from (8,2); layer 2:
# 4 x 4 from (10,4); layer 3: 2 x 2 from (12,6); layer 4: one tile at (13,7), half a tile
# off in both axes, over the centre of the 2 x 2 block. Free at the start by hand: in layer
# 0 the two end tiles of rows 0, 1, 2, 5, 6, 7 (12) plus (0,7) and (28,7); the ends of
# rows 3 and 4 are hemmed in by the extras, and (26,7) sits between (24,6)/(24,8) and
# (28,7). Layers 1 and 2: the two ends of every row (12 + 8), uncovered because each
# block is two tiles narrower than the one below on each side. Layer 3: none, all under
# the top tile. Layer 4: the top tile. 14 + 12 + 8 + 0 + 1 = 35.
TURTLE_ROWS = [12, 8, 10, 12, 12, 10, 8, 12]
layout(
    "turtle", 30, 16,
    [
        [(2 + (12 - n) + 2 * i, 2 * r) for r, n in enumerate(TURTLE_ROWS) for i in range(n)]
        + [(0, 7), (26, 7), (28, 7)],
        block(8, 2, 6, 6),
        block(10, 4, 4, 4),
        block(12, 6, 2, 2),
        [(13, 7)],
    ],
    faces(*[(f, 4) for f in range(34)], *[(f, 1) for f in range(34, 42)]),
    600, clearable=True, free_count=35)

# wide200: 200 tiles on 28 x 20 cells: layer 0 a block of 14 x 10 tiles (140) from (0,0),
# layer 1 a block of 10 x 6 tiles (60) centred from (4,4). Free at the start: the two ends
# of every row of both layers (x = 0, 26 in layer 0 lie outside layer 1's x = 4..23;
# layer 1 is on top): 20 + 12 = 32. Faces 0-31 six tiles each, 32-33 four each = 200.
layout(
    "wide200", 28, 20,
    [block(0, 0, 14, 10), block(4, 4, 10, 6)],
    faces(*[(f, 6) for f in range(32)], (32, 4), (33, 4)),
    900, clearable=True, free_count=32)

# pair_side_by_side: anchors (0,0) and (2,0) in one row of 4 x 2 cells, both face 0. Both
# free: (0,0) has nothing on its left (x = 0), (2,0) nothing on its right (x = W - 2).
layout(
    "pair_side_by_side", 4, 2,
    [["A#B#",
      "####"]],
    faces((0, 2)),
    120, clearable=True, free=[(0, 0, 0), (0, 2, 0)])

# stacked_pair: one tile at (0,0) in layer 0 and one at (0,0) in layer 1, face 0 twice.
# Only the top one is free, now and after any move: the board can never be cleared.
layout(
    "stacked_pair", 2, 2,
    [["A#",
      "##"],
     ["A#",
      "##"]],
    faces((0, 2)),
    120, clearable=False, free=[(1, 0, 0)])

# three_same: four tiles at (0,0), (4,0), (8,0), (12,0) with empty two-cell gaps, so no
# tile has a side neighbour and all four are free; faces 0 x 3 and 1 x 1 (the 0s go to the
# first three tiles, the 1 to the last). Three free tiles share a face: one pair of them
# can go, the third 0 never finds a partner.
layout(
    "three_same", 14, 2,
    [["A#..A#..A#..A#",
      "##..##..##..##"]],
    faces((0, 3), (1, 1)),
    120, clearable=False, free=[(0, 0, 0), (0, 4, 0), (0, 8, 0), (0, 12, 0)])

# half_offset: T = (4,2) with neighbours half a tile off vertically. (2,3) sets cell (3,3)
# beside T's left edge, (6,1) sets cell (6,2) beside its right edge, so T is hemmed in on
# both sides and blocked. (4,0) above and (4,4) below it in the same columns do not count
# as side neighbours. (10,4) far right makes the total even. Every other tile is free:
# (4,0) and (6,1) have nothing on their left / right, (2,3) nothing on its left, (4,4)
# nothing on its right ((6,4), (6,5) are empty), (10,4) has x = W - 2.
layout(
    "half_offset", 12, 6,
    [["....A#......",
      "....##A#....",
      "....T###....",
      "..A###......",
      "..##A#....A#",
      "....##....##"]],
    faces((0, 2), (1, 2), (2, 2)),
    120, clearable=True,
    free=[(0, 4, 0), (0, 6, 1), (0, 2, 3), (0, 4, 4), (0, 10, 4)])

# covered_two_up: T = (4,2) in layer 0 lies under nothing in layer 1 (its only tile, (6,2),
# covers x = 6..7, just beside T's x = 4..5) but under the layer 2 tile at (5,3), whose
# cell (5,3) is in T's footprint: T is covered from two layers up. (5,3) also covers
# (6,2) in layer 1 through cell (6,3). (0,6) in layer 0 makes the total even. Free: (0,6)
# and the top tile (5,3); once they are gone T and (6,2) are free.
layout(
    "covered_two_up", 10, 8,
    [["..........",
      "..........",
      "....T#....",
      "....##....",
      "..........",
      "..........",
      "A#........",
      "##........"],
     ["..........",
      "..........",
      "......A#..",
      "......##..",
      "..........",
      "..........",
      "..........",
      ".........."],
     ["..........",
      "..........",
      "..........",
      ".....A#...",
      ".....##...",
      "..........",
      "..........",
      ".........."]],
    faces((0, 2), (1, 2)),
    120, clearable=True, free=[(0, 0, 6), (2, 5, 3)])

# single_free: a three-step pyramid on 6 x 2 cells with exactly one free tile. Layer 0:
# (0,0), (2,0), (4,0), the middle one walled in; layer 1: (1,0) over the cells of (0,0)
# and (2,0), (3,0) over (2,0) and (4,0); layer 2: (2,0) over both layer 1 tiles. Only the
# top tile is free, so no pair can ever be taken. 6 tiles.
layout(
    "single_free", 6, 2,
    [["A#A#A#",
      "######"],
     [".A#A#.",
      ".####."],
     ["..A#..",
      "..##.."]],
    faces((0, 2), (1, 2), (2, 2)),
    120, clearable=False, free=[(2, 2, 0)])

# empty: 4 x 4 cells, one layer with no set cells, no tiles, nothing allowed.
layout(
    "empty", 4, 4,
    [["....",
      "....",
      "....",
      "...."]],
    faces(),
    60, clearable=True, free=[])


# ----------------------------------------------------------------------------------------
# Geometry


def grid_anchors(grid):
    """The anchors of a layer's tiles derived from its cells, in scan order.

    Within a run of set cells, tiles abut at even offsets from the start of the run, so
    the anchor of a set cell follows from the parity of its distance to the start of its
    horizontal run and of its vertical run.
    """
    anchors = []
    seen = set()
    if not grid:
        return anchors
    columns = len(grid[0])
    for y in range(len(grid)):
        for x in range(columns):
            if not grid[y][x]:
                continue
            top = y
            while top > 0 and grid[top - 1][x]:
                top -= 1
            left = x
            while left > 0 and grid[y][left - 1]:
                left -= 1
            anchor = (x - (x - left) % 2, top + ((y - top) // 2) * 2)
            if anchor not in seen:
                seen.add(anchor)
                anchors.append(anchor)
    return anchors


def footprint(x, y):
    return [(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)]


def free_on_cells(grids, width, layer, x, y):
    """The free rule read from the cell grids of all layers."""
    cells = grids[layer]
    left = x > 0 and (cells[y][x - 1] or cells[y + 1][x - 1])
    right = x < width - 2 and (cells[y][x + 2] or cells[y + 1][x + 2])
    if left and right:
        return False
    for above in grids[layer + 1:]:
        if any(above[cy][cx] for cx, cy in footprint(x, y)):
            return False
    return True


def free_in_list(tile, tiles):
    """The free rule read from a list of (layer, x, y) tiles."""
    layer, x, y = tile
    left = right = False
    for other in tiles:
        if other == tile:
            continue
        ol, ox, oy = other
        if ol == layer and abs(oy - y) <= 1 and abs(ox - x) <= 2:
            if ox < x:
                left = True
            else:
                right = True
            if left and right:
                return False
        elif ol > layer and abs(ox - x) <= 1 and abs(oy - y) <= 1:
            return False
    return True


def face_pairs(allowed):
    """The allowed faces as a list of pairs; within a pair the faces accept each other
    where the counts allow it."""
    pairs = []
    leftovers = []
    for entry in allowed:
        face, count = entry["CardDescriptionId"], entry["Count"]
        pairs += [(face, face)] * (count // 2)
        if count % 2:
            leftovers.append(face)
    while leftovers:
        a = leftovers.pop(0)
        partner = next((i for i, b in enumerate(leftovers)
                        if make_catalogue.accepts(CATALOGUE, a, b)
                        and make_catalogue.accepts(CATALOGUE, b, a)), 0)
        b = leftovers.pop(partner) if leftovers else None
        pairs.append((a, b))
    return pairs


def assign_faces(tiles, allowed):
    """Faces for tiles (a list of (layer, x, y)) by the greedy play-through.

    Returns ({tile: face}, cleared): cleared is true when every tile was removed and every
    removed pair got faces that accept each other, i.e. the authored board can be cleared.
    """
    pairs = face_pairs(allowed)
    flat = [f for pair in pairs for f in pair if f is not None]
    if len(flat) != len(tiles):
        raise LayoutError(f"allowed counts add up to {len(flat)}, the board has {len(tiles)} tiles")
    result = {}
    remaining = list(tiles)
    next_pair = 0
    while remaining:
        free = [t for t in remaining if free_in_list(t, remaining)]
        if len(free) < 2:
            break
        for i in range(0, len(free) - 1, 2):
            result[free[i]], result[free[i + 1]] = pairs[next_pair]
            next_pair += 1
        taken = set(free[: len(free) - len(free) % 2])
        remaining = [t for t in remaining if t not in taken]
    rest = [f for pair in pairs[next_pair:] for f in pair if f is not None]
    for tile, face in zip(remaining, rest):
        result[tile] = face
    matched = all(make_catalogue.accepts(CATALOGUE, a, b) for a, b in pairs[:next_pair])
    return result, not remaining and matched


# ----------------------------------------------------------------------------------------
# Building, checking and writing


def build(desc):
    """The layout document for one description."""
    width, height = desc["width"], desc["height"]
    name = desc["name"]
    grids = []
    tiles = []
    for index, drawn in enumerate(desc["layers"]):
        if drawn and isinstance(drawn[0], str):
            if len(drawn) != height or any(len(row) != width for row in drawn):
                raise LayoutError(f"art of layer {index} is not {width} x {height}")
            anchors = from_art(drawn)
        else:
            anchors = list(drawn)
        grid = [[False] * width for _ in range(height)]
        for x, y in anchors:
            if not (0 <= x <= width - 2 and 0 <= y <= height - 2):
                raise LayoutError(f"tile ({x},{y}) of layer {index} does not fit")
            for cx, cy in footprint(x, y):
                if grid[cy][cx]:
                    raise LayoutError(f"tile ({x},{y}) of layer {index} overlaps another")
                grid[cy][cx] = True
        derived = grid_anchors(grid)
        if sorted(derived, key=lambda a: (a[1], a[0])) != sorted(anchors, key=lambda a: (a[1], a[0])):
            raise LayoutError(f"layer {index} reads back with other anchors")
        grids.append(grid)
        tiles += [(index, x, y) for x, y in derived]

    assigned, cleared = assign_faces(tiles, desc["allowed"])
    if cleared != desc["clearable"]:
        raise LayoutError(f"greedy play {'clears' if cleared else 'does not clear'} "
                          f"the board, the description says otherwise")

    free = [t for t in tiles if free_in_list(t, tiles)]
    on_cells = [t for t in tiles if free_on_cells(grids, width, *t)]
    if free != on_cells:
        raise LayoutError(f"free tiles differ between the list and the cell rule")
    if desc["free"] is not None and sorted(free) != sorted(desc["free"]):
        raise LayoutError(f"free tiles are {free}, the description says {desc['free']}")
    if desc["free_count"] is not None and len(free) != desc["free_count"]:
        raise LayoutError(f"{len(free)} free tiles, the description says {desc['free_count']}")

    layers = []
    for index, grid in enumerate(grids):
        layers.append({
            "_grid": [{"_raw": row} for row in grid],
            "_bakedTiles": [
                {"Coords": {"x": x, "y": y}, "CardDescriptionId": assigned[(index, x, y)],
                 "LayerIndex": index}
                for layer, x, y in tiles if layer == index
            ],
        })
    return {
        "_width": width,
        "_height": height,
        "_layers": layers,
        "_actualTiles": len(tiles),
        "_totalTiles": len(tiles),
        "_allowlAllCards": False,
        "_allowedCards": desc["allowed"],
        "_timeLimit": desc["time_limit"],
        "_daily": False,
    }, {"tiles": len(tiles), "free": len(free), "cleared": cleared}


FIELDS = ["_width", "_height", "_layers", "_actualTiles", "_totalTiles", "_allowlAllCards",
          "_allowedCards", "_timeLimit", "_daily"]


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def has_fields(obj, names, strict):
    """True when obj is a record with the given fields: exactly these, in this order, when
    strict; at least these otherwise."""
    if not isinstance(obj, dict):
        return False
    return list(obj.keys()) == names if strict else all(n in obj for n in names)


def validate(doc, strict=True):
    """Checks a parsed layout document; raises LayoutError with the first problem.

    strict is for what this script writes: exactly the fields above in their order, the
    time limit written as a float, and baked faces that are exactly the allowed faces with
    their counts. Otherwise other fields may follow, the time limit may be an integer and
    a layer's _bakedTiles may be empty.
    """
    if not has_fields(doc, FIELDS, strict):
        raise LayoutError(f"fields must be {FIELDS}")
    width, height = doc["_width"], doc["_height"]
    if not (is_int(width) and is_int(height) and width >= 2 and height >= 2):
        raise LayoutError("_width and _height must be integers of at least 2")
    for flag in ("_allowlAllCards", "_daily"):
        if not isinstance(doc[flag], bool):
            raise LayoutError(f"{flag} must be a bool")
    limit = doc["_timeLimit"]
    if not (isinstance(limit, float) or (not strict and is_int(limit))) or limit <= 0:
        raise LayoutError("_timeLimit must be a positive number of seconds written as a float")
    if not isinstance(doc["_layers"], list) or not doc["_layers"]:
        raise LayoutError("_layers must be a non-empty list")

    baked_faces = Counter()
    total = 0
    for index, layer in enumerate(doc["_layers"]):
        where = f"layer {index}"
        if not has_fields(layer, ["_grid", "_bakedTiles"], strict):
            raise LayoutError(f"{where}: fields must be _grid, _bakedTiles")
        rows = layer["_grid"]
        if not isinstance(rows, list) or len(rows) != height:
            raise LayoutError(f"{where}: _grid must be a list of {height} rows")
        grid = []
        for y, row in enumerate(rows):
            if not has_fields(row, ["_raw"], strict):
                raise LayoutError(f"{where} row {y}: fields must be _raw")
            raw = row["_raw"]
            if not isinstance(raw, list) or len(raw) != width or not all(isinstance(c, bool) for c in raw):
                raise LayoutError(f"{where} row {y}: must be {width} bools")
            grid.append(raw)

        anchors = grid_anchors(grid)
        covered = set()
        for x, y in anchors:
            if x > width - 2 or y > height - 2:
                raise LayoutError(f"{where}: cells near ({x},{y}) are not a whole tile")
            for cx, cy in footprint(x, y):
                if not grid[cy][cx] or (cx, cy) in covered:
                    raise LayoutError(f"{where}: cells near ({x},{y}) are not a union of "
                                      f"non-overlapping 2 x 2 blocks")
                covered.add((cx, cy))
        set_cells = {(x, y) for y in range(height) for x in range(width) if grid[y][x]}
        if covered != set_cells:
            raise LayoutError(f"{where}: set cells are not a union of non-overlapping 2 x 2 blocks")
        total += len(anchors)

        baked = layer["_bakedTiles"]
        if not isinstance(baked, list):
            raise LayoutError(f"{where}: _bakedTiles must be a list")
        if strict or baked:
            coords = []
            for tile in baked:
                if (not has_fields(tile, ["Coords", "CardDescriptionId", "LayerIndex"], strict)
                        or not has_fields(tile["Coords"], ["x", "y"], strict)
                        or not all(is_int(tile["Coords"][k]) for k in ("x", "y"))):
                    raise LayoutError(f"{where}: malformed baked tile {tile}")
                if not is_int(tile["LayerIndex"]) or tile["LayerIndex"] != index:
                    raise LayoutError(f"{where}: baked tile {tile} has another layer index")
                face = tile["CardDescriptionId"]
                if not is_int(face) or not 0 <= face < len(CATALOGUE):
                    raise LayoutError(f"{where}: face id {face} is not in the catalogue")
                coords.append((tile["Coords"]["x"], tile["Coords"]["y"]))
                baked_faces[face] += 1
            if coords != anchors:
                raise LayoutError(f"{where}: baked tiles are not the layer's anchors in scan order")

    if total % 2:
        raise LayoutError(f"{total} tiles: the total must be even")
    if doc["_actualTiles"] != total or doc["_totalTiles"] != total:
        raise LayoutError(f"_actualTiles and _totalTiles must both be {total}")
    allowed = Counter()
    if not isinstance(doc["_allowedCards"], list):
        raise LayoutError("_allowedCards must be a list")
    for entry in doc["_allowedCards"]:
        if not has_fields(entry, ["CardDescriptionId", "Count"], strict):
            raise LayoutError(f"malformed allowed card {entry}")
        face, count = entry["CardDescriptionId"], entry["Count"]
        if not is_int(face) or not 0 <= face < len(CATALOGUE):
            raise LayoutError(f"allowed face id {face} is not in the catalogue")
        if face in allowed:
            raise LayoutError(f"allowed face {face} listed twice")
        if not is_int(count) or count <= 0:
            raise LayoutError(f"allowed face {face} has count {count}")
        allowed[face] = count
    if sum(allowed.values()) != total:
        raise LayoutError(f"allowed counts add up to {sum(allowed.values())}, not {total}")
    if strict and baked_faces != allowed:
        raise LayoutError("baked faces do not match the allowed counts")
    return total


def is_inline(value):
    """Values written on one line: scalars, lists of scalars and small flat records."""
    def scalar(v):
        return not isinstance(v, (list, dict))

    if scalar(value):
        return True
    if isinstance(value, list):
        return all(scalar(v) for v in value)
    return all(scalar(v) or (isinstance(v, list) and all(scalar(i) for i in v))
               or (isinstance(v, dict) and all(scalar(i) for i in v.values()))
               for v in value.values())


def render(value, indent=0):
    """JSON with 2-space indentation; rows of cells, tiles and allowed cards on one line."""
    if is_inline(value):
        return json.dumps(value)
    pad = "  " * (indent + 1)
    if isinstance(value, list):
        items = [pad + render(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + "  " * indent + "]"
    items = [pad + json.dumps(k) + ": " + render(v, indent + 1) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + "  " * indent + "}"


def text_of(doc):
    return render(doc) + "\n"


def show(desc):
    doc, _ = build(desc)
    for index, layer in enumerate(doc["_layers"]):
        marks = {}
        for tile in layer["_bakedTiles"]:
            x, y = tile["Coords"]["x"], tile["Coords"]["y"]
            for cell in footprint(x, y):
                marks[cell] = "#"
            marks[(x, y)] = "A"
        print(f"layer {index}:")
        for y in range(doc["_height"]):
            print("  " + "".join(marks.get((x, y), ".") for x in range(doc["_width"])))


def main(argv):
    parser = argparse.ArgumentParser(description="Build and check layout JSON files.")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a committed file differs")
    parser.add_argument("--out", type=Path, default=FIXTURE_DIR, help="output folder")
    parser.add_argument("--show", metavar="NAME", help="print one layout's layers as art")
    parser.add_argument("--validate", nargs="+", type=Path, metavar="FILE",
                        help="check existing layout files (baked tiles may be empty)")
    args = parser.parse_args(argv)

    if args.validate:
        failed = 0
        for path in args.validate:
            try:
                total = validate(json.loads(path.read_text(encoding="utf-8")), strict=False)
                print(f"ok      {path}: {total} tiles")
            except (LayoutError, ValueError, KeyError, TypeError) as error:
                print(f"FAILED  {path}: {error}", file=sys.stderr)
                failed += 1
        return 1 if failed else 0

    if args.show:
        matches = [d for d in LAYOUTS if d["name"] == args.show]
        if not matches:
            print(f"no layout named {args.show}", file=sys.stderr)
            return 1
        show(matches[0])
        return 0

    outputs = {}
    for desc in LAYOUTS:
        name = desc["name"]
        try:
            doc, info = build(desc)
            validate(doc)
            text = text_of(doc)
            if json.loads(text) != doc:
                raise LayoutError("the written text does not read back as the layout")
            validate(json.loads(text))
        except LayoutError as error:
            print(f"{name}: {error}", file=sys.stderr)
            return 1
        outputs[f"{name}.json"] = (text, doc, info)

    stale = []
    for file_name, (text, doc, info) in outputs.items():
        path = args.out / file_name
        if args.check:
            if not path.is_file() or path.read_text(encoding="utf-8") != text:
                stale.append(file_name)
        else:
            args.out.mkdir(parents=True, exist_ok=True)
            path.write_bytes(text.encode("utf-8"))
        print(f"{file_name:24} {doc['_width']:>2} x {doc['_height']:<2} cells  "
              f"{len(doc['_layers'])} layers  {info['tiles']:>3} tiles  "
              f"{info['free']:>2} free  {'clearable' if info['cleared'] else 'stuck'} as authored")
    if stale:
        print(f"out of date: {stale}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
