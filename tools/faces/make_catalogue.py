#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes the face catalogue "Bones/Default": one JSON record per face.

Each record is {"Id": n, "EqualCards": [ids], "Name": "..."}; the game reads Id and
EqualCards (face A accepts face B when B's Id is in A's EqualCards) and ignores Name,
which is there for tools and people. The files are named 00.json ... 41.json so that
loading the folder in name order yields the record with Id i at position i.

  ids  0- 8  dots 1-9            each accepts only itself
  ids  9-17  bamboo 1-9          each accepts only itself
  ids 18-26  characters 1-9      each accepts only itself
  ids 27-30  winds east, south, west, north
  ids 31-33  dragons red, green, white
  ids 34-37  flowers             each accepts all four flowers
  ids 38-41  seasons             each accepts all four seasons

Usage:
  /usr/bin/python3 tools/faces/make_catalogue.py          write content/Bones/Default
  /usr/bin/python3 tools/faces/make_catalogue.py --check  fail if the files differ

Python 3 standard library only; the output is the same bytes on every run.
"""

import argparse
import json
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
OUT_DIR = REPO / "content" / "Bones" / "Default"

SUITS = ["dots", "bamboo", "characters"]
WINDS = ["east", "south", "west", "north"]
DRAGONS = ["red", "green", "white"]
FLOWERS = ["plum", "orchid", "chrysanthemum", "bamboo"]
SEASONS = ["spring", "summer", "autumn", "winter"]

FACE_COUNT = 42


def faces():
    """The catalogue as a list of dicts; element i has Id i."""
    names = []
    for suit in SUITS:
        names += [f"{suit}_{rank}" for rank in range(1, 10)]
    names += [f"wind_{w}" for w in WINDS]
    names += [f"dragon_{d}" for d in DRAGONS]
    first_flower = len(names)
    names += [f"flower_{f}" for f in FLOWERS]
    first_season = len(names)
    names += [f"season_{s}" for s in SEASONS]

    flowers = list(range(first_flower, first_flower + 4))
    seasons = list(range(first_season, first_season + 4))
    records = []
    for face_id, name in enumerate(names):
        if face_id in flowers:
            equal = flowers
        elif face_id in seasons:
            equal = seasons
        else:
            equal = [face_id]
        records.append({"Id": face_id, "EqualCards": list(equal), "Name": name})
    return records


def accepts(catalogue, a, b):
    """True when face a accepts face b."""
    return b in catalogue[a]["EqualCards"]


def check(records):
    """The catalogue's own rules; raises ValueError on the first one broken."""
    if len(records) != FACE_COUNT:
        raise ValueError(f"expected {FACE_COUNT} faces, got {len(records)}")
    names = set()
    for position, record in enumerate(records):
        if record["Id"] != position:
            raise ValueError(f"face at position {position} has Id {record['Id']}")
        if record["Name"] in names:
            raise ValueError(f"face name {record['Name']} used twice")
        names.add(record["Name"])
        equal = record["EqualCards"]
        if len(set(equal)) != len(equal):
            raise ValueError(f"face {position} lists an id twice")
        if position not in equal:
            raise ValueError(f"face {position} does not accept itself")
        for other in equal:
            if not 0 <= other < len(records):
                raise ValueError(f"face {position} names unknown face {other}")
            if position not in records[other]["EqualCards"]:
                raise ValueError(f"faces {position} and {other}: acceptance is not symmetric")


def render(record):
    return (
        "{\n"
        f'  "Id": {json.dumps(record["Id"])},\n'
        f'  "EqualCards": {json.dumps(record["EqualCards"])},\n'
        f'  "Name": {json.dumps(record["Name"])}\n'
        "}\n"
    )


def shown(path):
    """A path as printed: relative to the repository when it lies inside it."""
    try:
        return str(path.resolve().relative_to(REPO))
    except ValueError:
        return str(path)


def main(argv):
    parser = argparse.ArgumentParser(description="Write the face catalogue Bones/Default.")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a committed file differs")
    parser.add_argument("--out", type=Path, default=OUT_DIR, help="output folder")
    args = parser.parse_args(argv)

    records = faces()
    check(records)
    outputs = {f"{r['Id']:02d}.json": render(r) for r in records}
    # Round trip: what is written must read back as the records themselves.
    for name, text in outputs.items():
        if json.loads(text) != records[int(name[:2])]:
            raise ValueError(f"{name} does not read back as written")

    stale = []
    if args.check:
        for name, text in outputs.items():
            path = args.out / name
            if not path.is_file() or path.read_text(encoding="utf-8") != text:
                stale.append(name)
        extra = sorted(p.name for p in args.out.glob("*.json") if p.name not in outputs)
        if stale or extra:
            print(f"catalogue out of date: differs {stale}, unexpected {extra}", file=sys.stderr)
            return 1
        print(f"catalogue up to date: {len(outputs)} faces")
        return 0

    args.out.mkdir(parents=True, exist_ok=True)
    for name, text in outputs.items():
        (args.out / name).write_bytes(text.encode("utf-8"))
    print(f"wrote {len(outputs)} faces to {shown(args.out)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
