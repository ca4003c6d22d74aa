#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Bakes every level layout with a run of seeds and reports how many attempts the baker needed.

Runs `twinstack-tool bake --layout FILE --seed N` for seeds 1..SEEDS on every layout JSON
under the given folders (default content/Levels), reads the "attempts" and "solved" fields
of its output and writes a report: the distribution of attempts over all bakes, the share
that needed at most three attempts, and every layout with a bake that needed more or failed.

Usage:
  /usr/bin/python3 tools/layouts/bake_levels.py --tool build/release/tools/twinstack-tool \
      [--seeds 20] [--jobs 4] [--report build/levels_bake_report.txt] [FOLDER...]

The exit code is 1 when a bake was not solved or when the share of bakes that needed at most
three attempts is not above 99%.
"""

import argparse
import json
import subprocess
import sys
from collections import Counter
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]


def bake(tool, layout, seed):
    out = subprocess.run([str(tool), "bake", "--layout", str(layout), "--seed", str(seed)],
                         capture_output=True, text=True, check=False)
    if out.returncode != 0:
        return layout, seed, None, False, out.stderr.strip()
    result = json.loads(out.stdout)
    return layout, seed, result["attempts"], bool(result["solved"]), ""


def main(argv):
    parser = argparse.ArgumentParser(description="Bake every level with several seeds.")
    parser.add_argument("--tool", type=Path, required=True, help="the twinstack-tool binary")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--report", type=Path, default=REPO / "build" / "levels_bake_report.txt")
    parser.add_argument("folders", nargs="*", type=Path, default=[REPO / "content" / "Levels"])
    args = parser.parse_args(argv)

    layouts = sorted(p for folder in args.folders for p in folder.rglob("*.json"))
    jobs = [(layout, seed) for layout in layouts for seed in range(1, args.seeds + 1)]
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda job: bake(args.tool, *job), jobs))

    attempts = Counter()
    per_layout = {}
    failures = []
    for layout, seed, count, solved, error in results:
        per_layout.setdefault(layout, []).append(count)
        if count is None or not solved:
            failures.append(f"{layout.relative_to(REPO)} seed {seed}: "
                            f"{error or 'not solved'} (attempts {count})")
        else:
            attempts[count] += 1
    total = len(results)
    within = sum(n for a, n in attempts.items() if a <= 3)
    share = within / total if total else 1.0

    lines = [f"Bake report: {len(layouts)} layouts x {args.seeds} seeds = {total} bakes",
             "", "attempts  bakes   share"]
    for a in sorted(attempts):
        lines.append(f"{a:>8}  {attempts[a]:>5}  {attempts[a] / total:6.2%}")
    lines += ["", f"at most 3 attempts: {within} of {total} ({share:.2%})",
              f"unsolved or failed: {len(failures)}", ""]
    lines.append("layouts with a bake of more than 3 attempts (attempts per seed):")
    hard = [(layout, counts) for layout, counts in per_layout.items()
            if any(c is None or c > 3 for c in counts)]
    for layout, counts in hard:
        lines.append(f"  {layout.relative_to(REPO)}: {counts}")
    if not hard:
        lines.append("  none")
    lines += ["", "mean attempts per folder:"]
    folders = {}
    for layout, counts in per_layout.items():
        folders.setdefault(layout.parent.parent.name, []).extend(c or 0 for c in counts)
    for folder, counts in sorted(folders.items()):
        lines.append(f"  {folder:12} {sum(counts) / len(counts):.3f} (max {max(counts)})")
    lines += failures
    text = "\n".join(lines) + "\n"
    args.report.parent.mkdir(parents=True, exist_ok=True)
    args.report.write_text(text, encoding="utf-8")
    print(text, end="")
    return 1 if failures or share <= 0.99 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
