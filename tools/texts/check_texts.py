#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the game's texts: the language files, the term list and the consent models.

    /usr/bin/python3 tools/texts/check_texts.py          # check, print problems, exit 1 on any
    /usr/bin/python3 tools/texts/check_texts.py --stats  # also print the term count per language

Language files (content/Localization/<code>.json, {"code", "name", "terms"}):
- each parses as JSON without duplicate keys; "code" equals the file name, "name" is set;
- every language has exactly the terms English has (none missing, none extra);
- no text is empty or only white space;
- every text has the same placeholders as its English text: composite ones ("{0}", "{1}",
  "{0:00}", "{0:D2}" ...) and label parameters ("{[NAME]}"), compared as multisets so the
  order may change with the language; a stray brace that is neither a placeholder nor an
  escaped "{{" / "}}" is an error;
- every text fits the maximum length of its kind, as listed in tools/texts/terms.md
  (placeholders count as four characters, roughly a short number or a time).

Term list (tools/texts/terms.md): lists exactly the English terms, each with a known kind.

Tutorial steps: the game shows "TUTORIAL_STEP_0", "_1", ... up to the first missing or empty
one, so the step terms must be numbered without gaps.

Consent models (content/Models/<English language name>.json): an object with exactly the
six texts Title, Description, AdsTitle, AdsDescription, Agree, Details, none empty; an
"English" model exists (it is the fallback).

Chapter titles: when content/Infos holds chapter descriptions with an "Index", every chapter
index from 0 up has its "CHAPTER_{0:00}" term.
"""

import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LOCALIZATION = ROOT / "content" / "Localization"
MODELS = ROOT / "content" / "Models"
INFOS = ROOT / "content" / "Infos"
TERMS_MD = Path(__file__).resolve().parent / "terms.md"

MODEL_FIELDS = ("Title", "Description", "AdsTitle", "AdsDescription", "Agree", "Details")
PLACEHOLDER_WIDTH = 4

# "{{" and "}}" are literal braces; "{[NAME]}" a label parameter; "{n}" / "{n:format}" composite.
TOKEN = re.compile(r"\{\{|\}\}|\{\[([A-Za-z0-9_]+)\]\}|\{(\d+)(?::([^{}]*))?\}|[{}]")


class Problems:
    def __init__(self):
        self.items = []

    def add(self, where, message):
        self.items.append(f"{where}: {message}")


def load_json(path, problems):
    """Parses a JSON file, reporting duplicate keys (which a plain load would silently drop)."""

    def no_duplicates(pairs):
        seen = {}
        for key, value in pairs:
            if key in seen:
                problems.add(path.relative_to(ROOT), f'duplicate key "{key}"')
            seen[key] = value
        return seen

    try:
        return json.loads(path.read_text(encoding="utf-8"), object_pairs_hook=no_duplicates)
    except (UnicodeDecodeError, json.JSONDecodeError) as error:
        problems.add(path.relative_to(ROOT), f"not valid JSON ({error})")
        return None


def placeholders(text):
    """Returns (sorted placeholders, stray braces, length with placeholders counted as a width)."""
    found, stray, length, last = [], [], 0, 0
    for match in TOKEN.finditer(text):
        length += match.start() - last
        last = match.end()
        token = match.group(0)
        if token in ("{{", "}}"):
            length += 1
        elif token in ("{", "}"):
            stray.append(match.start())
            length += 1
        else:
            found.append(token)
            length += PLACEHOLDER_WIDTH
    length += len(text) - last
    return sorted(found), stray, length


def read_terms_md(problems):
    """Reads the kinds with their maximum lengths and the term rows from terms.md."""
    limits, kinds = {}, {}
    if not TERMS_MD.is_file():
        problems.add(TERMS_MD.relative_to(ROOT), "missing")
        return limits, kinds
    for number, line in enumerate(TERMS_MD.read_text(encoding="utf-8").splitlines(), 1):
        limit = re.fullmatch(r"\|\s*kind `([a-z]+)`\s*\|\s*(\d+)\s*\|.*", line)
        if limit:
            limits[limit.group(1)] = int(limit.group(2))
            continue
        term = re.fullmatch(r"\|\s*`([A-Z][A-Z0-9_]*)`\s*\|\s*([a-z]+)\s*\|.*", line)
        if term:
            key = term.group(1)
            if key in kinds:
                problems.add(f"terms.md:{number}", f"{key} is listed twice")
            kinds[key] = term.group(2)
    return limits, kinds


def check_languages(problems, limits, kinds):
    files = sorted(LOCALIZATION.glob("*.json"))
    languages = {}
    for path in files:
        where = path.relative_to(ROOT)
        doc = load_json(path, problems)
        if doc is None:
            continue
        if not isinstance(doc, dict):
            problems.add(where, "not a JSON object")
            continue
        for field in ("code", "name"):
            if not isinstance(doc.get(field), str) or not doc.get(field):
                problems.add(where, f'"{field}" is missing or not a non-empty string')
        if doc.get("code") != path.stem:
            problems.add(where, f'code "{doc.get("code")}" does not match the file name')
        terms = doc.get("terms")
        if not isinstance(terms, dict):
            problems.add(where, '"terms" is missing or not an object')
            continue
        for key, text in terms.items():
            if not isinstance(text, str):
                problems.add(where, f"{key}: not a string")
        languages[path.stem] = {k: v for k, v in terms.items() if isinstance(v, str)}

    english = languages.get("en")
    if english is None:
        problems.add(LOCALIZATION.relative_to(ROOT), "no readable en.json")
        return languages

    for key in english:
        if key not in kinds:
            problems.add("terms.md", f"{key} (in en.json) is not listed")
        elif kinds[key] not in limits:
            problems.add("terms.md", f'{key} has the unknown kind "{kinds[key]}"')
    for key in kinds:
        if key not in english:
            problems.add("terms.md", f"{key} is listed but en.json does not have it")

    for code, terms in languages.items():
        where = f"{code}.json"
        for key in english:
            if key not in terms:
                problems.add(where, f"{key} is missing")
        for key in terms:
            if key not in english:
                problems.add(where, f"{key} is not an English term")
        for key, text in terms.items():
            if not text.strip():
                problems.add(where, f"{key} is empty")
                continue
            found, stray, length = placeholders(text)
            if stray:
                problems.add(where, f"{key}: stray brace at {', '.join(map(str, stray))}")
            if key in english:
                expected = placeholders(english[key])[0]
                if found != expected:
                    problems.add(where, f"{key}: placeholders {found} differ from English {expected}")
            limit = limits.get(kinds.get(key, ""))
            if limit is not None and length > limit:
                problems.add(where, f"{key}: {length} characters, more than {limit} for {kinds[key]}")

    steps = sorted(int(k.rsplit("_", 1)[1]) for k in english if re.fullmatch(r"TUTORIAL_STEP_\d+", k))
    if steps != list(range(len(steps))):
        problems.add("en.json", f"tutorial steps {steps} are not numbered 0, 1, 2 ... without gaps")
    return languages


def check_models(problems):
    files = sorted(MODELS.glob("*.json"))
    if not (MODELS / "English.json").is_file():
        problems.add(MODELS.relative_to(ROOT), "no English.json (the fallback model)")
    for path in files:
        where = path.relative_to(ROOT)
        doc = load_json(path, problems)
        if doc is None:
            continue
        if not isinstance(doc, dict):
            problems.add(where, "not a JSON object")
            continue
        for field in MODEL_FIELDS:
            value = doc.get(field)
            if not isinstance(value, str) or not value.strip():
                problems.add(where, f'"{field}" is missing or empty')
        for field in doc:
            if field not in MODEL_FIELDS:
                problems.add(where, f'unknown field "{field}"')
    return len(files)


def check_chapters(problems, languages):
    english = languages.get("en")
    if english is None or not INFOS.is_dir():
        return
    for path in sorted(INFOS.glob("*.json")):
        doc = load_json(path, problems)
        index = doc.get("Index") if isinstance(doc, dict) else None
        if isinstance(index, int) and index >= 0 and f"CHAPTER_{index:02d}" not in english:
            problems.add(path.relative_to(ROOT), f"chapter {index} has no CHAPTER_{index:02d} term")


def main(argv):
    problems = Problems()
    limits, kinds = read_terms_md(problems)
    languages = check_languages(problems, limits, kinds)
    models = check_models(problems)
    check_chapters(problems, languages)
    if "--stats" in argv:
        for code in sorted(languages, key=lambda c: (c != "en", c)):
            print(f"{code}: {len(languages[code])} terms")
        print(f"consent models: {models}")
    for item in problems.items:
        print(item, file=sys.stderr)
    if problems.items:
        print(f"{len(problems.items)} problem(s)", file=sys.stderr)
        return 1
    print(f"texts OK: {len(languages)} languages, {len(languages.get('en', {}))} terms, {models} consent models")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
