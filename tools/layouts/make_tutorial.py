#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes the guided tutorial board, content/Tutorial/Tutorial.json.

The file is a level layout in the encoding of make_layouts.py (its checks and its JSON
writer are used here), with faces authored in _bakedTiles (the tutorial plays them as they
are, without a bake) and one more field at the end:

  "_tutorialTileIndexes": [i0, i1, i2, i3, ...]

the positions, in the tutorial controller's list of tile views, of the tiles to mark, two
per guided move. That list holds the views in creation order (layer 0's baked tiles in
order, then layer 1's) and loses the two views of each removed pair, so each pair of
positions is counted in the list as it is after the previous guided pairs have gone. The
script computes them from the tiles; they are not typed by hand.

The board, 12 x 6 cells, 20 tiles, two layers (letters name the tiles in the steps below):

  layer 0               layer 1 (on top)
    a  .  .  .  .  b      .  .  .  .  .  .
    c  d  e  f  g  h      T  .  .  .  .  U
    i  .  .  .  .  j      .  .  .  .  .  .

Layer 0 is three rows of six tiles (row y = 0, 2, 4; x = 0, 2, ..., 10; the dots above are
the inner tiles of the outer rows, named only where the steps need them). Layer 1 holds two
tiles, T on the left end and U on the right end of the middle row, each lying exactly on c
and h. At the start the free tiles are T, U and the four corners a, b, i, j: the corners
have an open outer side; c and h are covered, every other tile is hemmed in on both sides.

The four steps, with the texts TUTORIAL_STEP_0 ... 3 they go with:

  step 0  "Tap the two marked tiles to remove them as a pair."
          marked: T and U, the two top tiles (a red dragon each).
  step 1  "Well done! A tile is free when nothing lies on it and its left or right side
          is open."
          marked: c and h, just uncovered by T and U, each with its outer side open.
  step 2  "Only free tiles can be matched. Find the next marked pair."
          marked: d and g, free now that c and h have gone from beside them.
  step 3  "Stuck? Hint, Undo and Reshuffle are always there. Now clear the board!"
          marked: a (a corner, free from the start) and e, the middle row's next tile,
          freed by d's removal.

After the fourth pair the index list is used up and the step screen closes (there is no
fifth text); the player clears the remaining twelve tiles alone.

The faces are chosen so that the tutorial cannot go astray and cannot get stuck; the script
checks both before writing:

  - at every guided step the marked pair is the only pair of free tiles whose faces match,
    so the player cannot remove anything else and the marks always fall on the intended
    tiles (they are positions in the shrinking list, so a different removal would shift
    them);
  - every order of play from the start clears the board: no reachable position, by any
    sequence of legal moves, is left without a free matching pair (all reachable positions
    are searched).

Each face of the board appears on exactly one pair, so no two faces of different pairs are
alike; the faces are from the suits, winds and dragons (no flowers or seasons, whose
any-with-any matching the steps do not explain).

Usage:
  /usr/bin/python3 tools/layouts/make_tutorial.py           write content/Tutorial/Tutorial.json
  /usr/bin/python3 tools/layouts/make_tutorial.py --check   write nothing; fail if out of date
  /usr/bin/python3 tools/layouts/make_tutorial.py --show    print the board with its faces

Python 3 standard library only; the output is the same bytes on every run.
"""

import argparse
import functools
import json
import sys
from pathlib import Path

sys.dont_write_bytecode = True
HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import make_layouts as ml  # noqa: E402  (geometry, checks and JSON layout of the encoding)

REPO = HERE.parents[1]
OUT_FILE = REPO / "content" / "Tutorial" / "Tutorial.json"
LANGUAGE_DIR = REPO / "content" / "Localization"

WIDTH, HEIGHT = 12, 6
# Generous: the tutorial gives no stars, and the clock never ends a game.
TIME_LIMIT = 300.0

# Face ids (content/Bones/Default): dots 0-8, bamboo 9-17, characters 18-26, winds 27-30,
# dragons 31-33.
RED_DRAGON, WHITE_DRAGON = 31, 33
EAST, WEST, NORTH = 27, 29, 30
DOTS_1, DOTS_5, BAMBOO_2, BAMBOO_7, CHARACTERS_4 = 0, 4, 10, 15, 21

# The board: per layer, rows of (anchor x, face id) keyed by the anchor row y.
LAYER_0 = {
    0: [(0, NORTH), (2, EAST), (4, BAMBOO_7), (6, DOTS_5), (8, WHITE_DRAGON), (10, BAMBOO_7)],
    2: [(0, DOTS_1), (2, BAMBOO_2), (4, NORTH), (6, DOTS_5), (8, BAMBOO_2), (10, DOTS_1)],
    4: [(0, EAST), (2, CHARACTERS_4), (4, WEST), (6, WEST), (8, CHARACTERS_4), (10, WHITE_DRAGON)],
}
LAYER_1 = {
    2: [(0, RED_DRAGON), (10, RED_DRAGON)],
}
LAYERS = [LAYER_0, LAYER_1]

# The guided pairs as (layer, x, y), in the order the steps lead through them.
GUIDED = [
    ((1, 0, 2), (1, 10, 2)),  # step 0: T and U, the top tiles
    ((0, 0, 2), (0, 10, 2)),  # step 1: c and h, uncovered, outer side open
    ((0, 2, 2), (0, 8, 2)),   # step 2: d and g, sides opened by c and h
    ((0, 0, 0), (0, 4, 2)),   # step 3: a, a corner, and e, opened by d
]
STEP_TERMS = [f"TUTORIAL_STEP_{i}" for i in range(len(GUIDED))]


class TutorialError(Exception):
    pass


def tiles_and_faces():
    """The tiles as (layer, x, y) in creation order, and {tile: face}."""
    tiles, faces = [], {}
    for index, layer in enumerate(LAYERS):
        for y in sorted(layer):
            for x, face in sorted(layer[y]):
                tile = (index, x, y)
                tiles.append(tile)
                faces[tile] = face
    return tiles, faces


def accepts(a, b):
    return (ml.make_catalogue.accepts(ml.CATALOGUE, a, b)
            and ml.make_catalogue.accepts(ml.CATALOGUE, b, a))


def free_tiles(remaining):
    return [t for t in remaining if ml.free_in_list(t, remaining)]


def matching_pairs(remaining, faces):
    free = free_tiles(remaining)
    return [(a, b) for i, a in enumerate(free) for b in free[i + 1:] if accepts(faces[a], faces[b])]


def marked_indexes(tiles):
    """Positions to mark, read against the list after the previous guided pairs left it."""
    current = list(tiles)
    indexes = []
    for pair in GUIDED:
        for tile in pair:
            if tile not in current:
                raise TutorialError(f"guided tile {tile} is not on the board")
            indexes.append(current.index(tile))
        current = [t for t in current if t not in pair]
    return indexes


def check_guided(tiles, faces):
    """Each guided pair is free, matches, and is the only free matching pair of its step."""
    remaining = list(tiles)
    for step, pair in enumerate(GUIDED):
        pairs = matching_pairs(remaining, faces)
        wanted = tuple(sorted(pair, key=remaining.index))
        if pairs != [wanted]:
            raise TutorialError(f"step {step}: the free matching pairs are {pairs}, "
                                f"only the marked pair {wanted} should be")
        remaining = [t for t in remaining if t not in pair]


def check_never_stuck(tiles, faces):
    """Every sequence of legal moves from the start ends with an empty board."""
    position = {tile: bit for bit, tile in enumerate(tiles)}

    @functools.lru_cache(maxsize=None)
    def clears(state):
        remaining = [t for t in tiles if state >> position[t] & 1]
        if not remaining:
            return True
        moves = matching_pairs(remaining, faces)
        if not moves:
            raise TutorialError(f"stuck with {remaining} left")
        return all(clears(state & ~(1 << position[a]) & ~(1 << position[b])) for a, b in moves)

    clears((1 << len(tiles)) - 1)
    return clears.cache_info().currsize


def check_step_texts():
    """Every language has a text for each step this board guides, and none for a further one
    (the step screen shows consecutive texts from step 0 and closes at the first missing one)."""
    files = sorted(LANGUAGE_DIR.glob("*.json"))
    if not files:
        raise TutorialError(f"no language files in {LANGUAGE_DIR}")
    for path in files:
        terms = json.loads(path.read_text(encoding="utf-8"))["terms"]
        for term in STEP_TERMS:
            if not terms.get(term):
                raise TutorialError(f"{path.name} has no text for {term}")
        extra = f"TUTORIAL_STEP_{len(STEP_TERMS)}"
        if terms.get(extra):
            raise TutorialError(f"{path.name} has a text for {extra}, the board guides "
                                f"only {len(STEP_TERMS)} steps")


def build():
    tiles, faces = tiles_and_faces()
    check_step_texts()
    check_guided(tiles, faces)
    positions = check_never_stuck(tiles, faces)

    counts = {}
    for tile in tiles:
        counts[faces[tile]] = counts.get(faces[tile], 0) + 1
    if any(count != 2 for count in counts.values()):
        raise TutorialError(f"every face should be on exactly one pair: {counts}")

    grids = []
    for index in range(len(LAYERS)):
        grid = [[False] * WIDTH for _ in range(HEIGHT)]
        for layer, x, y in tiles:
            if layer == index:
                for cx, cy in ml.footprint(x, y):
                    if grid[cy][cx]:
                        raise TutorialError(f"tile ({x},{y}) of layer {index} overlaps another")
                    grid[cy][cx] = True
        grids.append(grid)
        if ml.grid_anchors(grid) != [(x, y) for layer, x, y in tiles if layer == index]:
            raise TutorialError(f"layer {index}: tiles are not in the scan order of the grid")
    if free_tiles(tiles) != [t for t in tiles if ml.free_on_cells(grids, WIDTH, *t)]:
        raise TutorialError("free tiles differ between the list and the cell rule")

    doc = {
        "_width": WIDTH,
        "_height": HEIGHT,
        "_layers": [
            {
                "_grid": [{"_raw": row} for row in grid],
                "_bakedTiles": [
                    {"Coords": {"x": x, "y": y}, "CardDescriptionId": faces[(layer, x, y)],
                     "LayerIndex": layer}
                    for layer, x, y in tiles if layer == index
                ],
            }
            for index, grid in enumerate(grids)
        ],
        "_actualTiles": len(tiles),
        "_totalTiles": len(tiles),
        "_allowlAllCards": False,
        "_allowedCards": ml.faces(*sorted(counts.items())),
        "_timeLimit": TIME_LIMIT,
        "_daily": False,
    }
    # The layout proper passes the same checks as every written layout.
    ml.validate(doc)
    doc["_tutorialTileIndexes"] = marked_indexes(tiles)
    return doc, tiles, faces, positions


def show(tiles, faces, indexes):
    names = {f["Id"]: f["Name"] for f in ml.CATALOGUE}
    for index in range(len(LAYERS)):
        print(f"layer {index}:")
        for y in range(0, HEIGHT, 2):
            row = [t for t in tiles if t[0] == index and t[2] == y]
            cells = {x: names[faces[(index, x, y)]] for _, x, _ in row}
            print("  " + " ".join(f"{cells.get(x, '.'):>14}" for x in range(0, WIDTH, 2)))
    for step, pair in enumerate(GUIDED):
        print(f"step {step}: {pair[0]} + {pair[1]}  "
              f"({names[faces[pair[0]]]}), positions {indexes[2 * step]}, {indexes[2 * step + 1]}")


def main(argv):
    parser = argparse.ArgumentParser(description="Write the tutorial board.")
    parser.add_argument("--check", action="store_true", help="write nothing; fail if out of date")
    parser.add_argument("--show", action="store_true", help="print the board with its faces")
    args = parser.parse_args(argv)

    try:
        doc, tiles, faces, positions = build()
        text = ml.text_of(doc)
        read_back = json.loads(text)
        if read_back != doc:
            raise TutorialError("the written text does not read back as the layout")
        indexes = read_back.pop("_tutorialTileIndexes")
        ml.validate(read_back)
        if len(indexes) % 2 or len(indexes) < 2:
            raise TutorialError("the index list must hold an even number of entries, at least two")
    except (TutorialError, ml.LayoutError) as error:
        print(f"Tutorial: {error}", file=sys.stderr)
        return 1

    if args.show:
        show(tiles, faces, doc["_tutorialTileIndexes"])
        return 0
    if args.check:
        if not OUT_FILE.is_file() or OUT_FILE.read_text(encoding="utf-8") != text:
            print(f"out of date: {OUT_FILE.relative_to(REPO)}", file=sys.stderr)
            return 1
    else:
        OUT_FILE.parent.mkdir(parents=True, exist_ok=True)
        OUT_FILE.write_bytes(text.encode("utf-8"))
    print(f"Tutorial.json  {WIDTH} x {HEIGHT} cells  {len(LAYERS)} layers  {len(tiles)} tiles  "
          f"{len(free_tiles(tiles))} free  marks {doc['_tutorialTileIndexes']}  "
          f"never stuck ({positions} positions searched)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
