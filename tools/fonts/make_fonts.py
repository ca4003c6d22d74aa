#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes the game's UI font: Noto Sans Regular and Bold, cut down to the characters used.

Source: the Noto Sans TrueType files of the Debian package fonts-noto-core
(/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf and NotoSans-Bold.ttf; another folder
can be given with --source). Output: content/Fonts/NotoSans-Regular.ttf,
content/Fonts/NotoSans-Bold.ttf and the licence text content/Fonts/OFL.txt.

Characters kept (only those the source font has; the rest of each range is skipped):

  U+0020-007E   Basic Latin (printable)
  U+00A0-00FF   Latin-1 Supplement
  U+0100-017F   Latin Extended-A
  U+0370-03FF   Greek and Coptic
  U+0400-04FF   Cyrillic
  U+2000-206F   General Punctuation (dashes, quotes, ellipsis, bullet, spaces...)
  a few symbols  euro, rouble, numero, trade mark, minus, arrows (SYMBOLS below)

plus every character of every string in content/Localization/*.json, so a text added there
in a new script still gets its glyphs (the tool fails if the source font lacks one).

The cut drops hinting (the game draws at many sizes and scales the result anyway), keeps
the kerning and the standard layout features, and keeps the whole name table, whose
copyright and licence records travel with the font. The fonts' names are unchanged: the
Noto fonts declare no Reserved Font Name, so a modified version may keep them. The
subsetter does not touch the head table's timestamps, so the output depends only on the
source files and the character list: the same bytes on every run.

OFL.txt is the SIL Open Font License 1.1 with the Noto copyright line. The licence text
is taken from the Debian package's copyright file
(/usr/share/doc/fonts-noto-core/copyright), where it is stored one phrase per line; the
tool joins each paragraph and wraps it at 76 columns.

Usage:
  /usr/bin/python3 tools/fonts/make_fonts.py           write content/Fonts
  /usr/bin/python3 tools/fonts/make_fonts.py --check   write nothing; fail when a character
                                                       of a language file is missing from
                                                       either committed font, or a
                                                       committed file is out of date

Needs fontTools (Debian package python3-fonttools, 4.38 here) besides the standard library.
"""

import argparse
import io
import json
import sys
import textwrap
from pathlib import Path

sys.dont_write_bytecode = True
REPO = Path(__file__).resolve().parents[2]
OUT_DIR = REPO / "content" / "Fonts"
LOCALIZATION_DIR = REPO / "content" / "Localization"
DEFAULT_SOURCE = Path("/usr/share/fonts/truetype/noto")
LICENCE_SOURCE = Path("/usr/share/doc/fonts-noto-core/copyright")
STYLES = ["Regular", "Bold"]

RANGES = [
    (0x0020, 0x007E),
    (0x00A0, 0x00FF),
    (0x0100, 0x017F),
    (0x0370, 0x03FF),
    (0x0400, 0x04FF),
    (0x2000, 0x206F),
]
# euro, rouble, numero sign, trade mark, minus, the four arrows, replacement character
SYMBOLS = [0x20AC, 0x20BD, 0x2116, 0x2122, 0x2212, 0x2190, 0x2191, 0x2192, 0x2193, 0xFFFD]

LICENCE_HEAD = """Copyright 2010, 2012-2020 Google Inc.; 2015-2020 Google LLC
(the Noto Project Authors, https://github.com/googlefonts/noto-fonts).

This Font Software is licensed under the SIL Open Font License, Version 1.1.
This license is copied below, and is also available with a FAQ at:
http://scripts.sil.org/OFL

The files NotoSans-Regular.ttf and NotoSans-Bold.ttf in this folder are
Modified Versions of Noto Sans 2.004 (Debian package fonts-noto-core
20201225): they hold a subset of its glyphs and no hinting instructions.
Noto declares no Reserved Font Name.

-----------------------------------------------------------
SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007
-----------------------------------------------------------

"""


def fail(message):
    print(f"make_fonts: {message}", file=sys.stderr)
    sys.exit(1)


def import_fonttools():
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
    except ImportError:
        fail("fontTools is missing (Debian package python3-fonttools)")
    return subset, TTFont


def language_characters():
    """{character: [language files using it]} over every string of every language file."""
    used = {}

    def walk(value, name):
        if isinstance(value, str):
            for ch in value:
                if ch.isprintable():
                    used.setdefault(ch, set()).add(name)
        elif isinstance(value, dict):
            for item in value.values():
                walk(item, name)
        elif isinstance(value, list):
            for item in value:
                walk(item, name)

    files = sorted(LOCALIZATION_DIR.glob("*.json"))
    if not files:
        fail(f"no language files in {LOCALIZATION_DIR}")
    for path in files:
        walk(json.loads(path.read_text(encoding="utf-8")), path.name)
    return {ch: sorted(names) for ch, names in used.items()}


def wanted_codepoints(cmap, used):
    """The code points to keep: the ranges and symbols the font has, and every used one."""
    wanted = {cp for lo, hi in RANGES for cp in range(lo, hi + 1) if cp in cmap}
    wanted |= {cp for cp in SYMBOLS if cp in cmap}
    missing = sorted(ch for ch in used if ord(ch) not in cmap)
    if missing:
        fail("the source font has no glyph for " +
             ", ".join(f"U+{ord(ch):04X} {ch!r} ({', '.join(used[ch])})" for ch in missing))
    return sorted(wanted | {ord(ch) for ch in used})


def cut(subset, TTFont, source, codepoints):
    options = subset.Options()
    options.hinting = False
    options.desubroutinize = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.recalc_timestamp = False
    options.drop_tables += ["DSIG"]
    font = TTFont(str(source), recalcTimestamp=False)
    subsetter = subset.Subsetter(options=options)
    subsetter.populate(unicodes=codepoints)
    subsetter.subset(font)
    buffer = io.BytesIO()
    font.save(buffer)
    return buffer.getvalue()


def licence_text():
    """The OFL 1.1 from the Debian copyright file, one paragraph per block."""
    if not LICENCE_SOURCE.is_file():
        fail(f"{LICENCE_SOURCE} not found (package fonts-noto-core)")
    lines = LICENCE_SOURCE.read_text(encoding="utf-8").splitlines()
    # the stand-alone licence paragraph, not a file paragraph's "License:" field
    starts = [i for i, line in enumerate(lines[:-1])
              if line == "License: OFL-1.1" and lines[i + 1].strip() == "PREAMBLE"]
    if not starts:
        fail(f"no OFL-1.1 licence paragraph in {LICENCE_SOURCE}")
    start = starts[0]
    body = []
    for line in lines[start + 1:]:
        if not line.startswith(" "):
            break
        body.append(line[1:])
    paragraphs = []
    current = []
    for line in body + ["."]:
        if line == ".":
            if current:
                paragraphs.append(" ".join(part.strip() for part in current))
            current = []
        else:
            current.append(line)
    if not paragraphs or paragraphs[0] != "PREAMBLE" or "DISCLAIMER" not in paragraphs:
        fail(f"the OFL text in {LICENCE_SOURCE} is not in the expected form")
    wrapped = [textwrap.fill(p, width=76, break_long_words=False, break_on_hyphens=False)
               for p in paragraphs]
    return LICENCE_HEAD + "\n\n".join(wrapped) + "\n"


def check_committed(TTFont, used):
    """Every used character is mapped in both committed fonts."""
    problems = []
    for style in STYLES:
        path = OUT_DIR / f"NotoSans-{style}.ttf"
        if not path.is_file():
            problems.append(f"{path.name} is missing")
            continue
        cmap = TTFont(str(path))["cmap"].getBestCmap()
        for ch in sorted(used):
            if ord(ch) not in cmap:
                problems.append(f"{path.name} lacks U+{ord(ch):04X} {ch!r} "
                                f"(used in {', '.join(used[ch])})")
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description="Cut the UI font to the characters used.")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a used character is missing or a file is stale")
    parser.add_argument("--source", type=Path, default=DEFAULT_SOURCE,
                        help="folder holding NotoSans-Regular.ttf and NotoSans-Bold.ttf")
    args = parser.parse_args(argv)

    subset, TTFont = import_fonttools()
    used = language_characters()

    if args.check:
        problems = check_committed(TTFont, used)
        if problems:
            for problem in problems:
                print(problem, file=sys.stderr)
            return 1
        print(f"ok: {len(used)} characters of the language files are in both fonts")

    outputs = {}
    for style in STYLES:
        source = args.source / f"NotoSans-{style}.ttf"
        if not source.is_file():
            if args.check:
                print(f"{source} not found: the fonts' coverage was checked, "
                      f"not whether they are up to date")
                return 0
            fail(f"{source} not found (package fonts-noto-core)")
        cmap = TTFont(str(source))["cmap"].getBestCmap()
        codepoints = wanted_codepoints(cmap, used)
        outputs[f"NotoSans-{style}.ttf"] = (cut(subset, TTFont, source, codepoints), len(codepoints))
    outputs["OFL.txt"] = (licence_text().encode("utf-8"), None)

    stale = []
    for name, (data, count) in outputs.items():
        path = OUT_DIR / name
        if args.check:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(name)
        else:
            OUT_DIR.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
        detail = f"{count} characters, " if count else ""
        print(f"{name:24} {detail}{len(data)} bytes")
    if stale:
        print(f"out of date: {stale}", file=sys.stderr)
        return 1
    if not args.check:
        problems = check_committed(TTFont, used)
        if problems:
            for problem in problems:
                print(problem, file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
