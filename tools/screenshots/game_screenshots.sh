#!/usr/bin/env bash
# Writes pictures of a played level for review: a fresh board, a selected tile, a hint and a
# match in flight, on a phone and a tablet, in portrait and landscape, with the Default and the
# Flower tileset (32 PNG files).
#
#   tools/screenshots/game_screenshots.sh OUT_DIR [--level C:L] [--build DIR]
#
# Uses the game built in DIR (build/dev by default); every run has its own data directory, so
# the pictures never depend on a player's progress or settings.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out=""
level="0:0"
build="$root/build/dev"
while [[ $# -gt 0 ]]; do
    case "$1" in
        --level) level="$2"; shift 2 ;;
        --build) build="$2"; shift 2 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) out="$1"; shift ;;
    esac
done
if [[ -z "$out" ]]; then
    echo "usage: $0 OUT_DIR [--level C:L] [--build DIR]" >&2
    exit 2
fi
game="$build/src/app/twinstack"
if [[ ! -x "$game" ]]; then
    echo "$game is not built (cmake --preset dev && cmake --build --preset dev)" >&2
    exit 1
fi
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
for device in phone tablet; do
    for orientation in portrait landscape; do
        for tileset in Default Flower; do
            run="$data/$device-$orientation-$tileset"
            mkdir -p "$run"
            "$game" --headless --device "$device" --orientation "$orientation" \
                --tileset "$tileset" --level "$level" --seed 7 --data-dir "$run" \
                --game-screenshots "$out" 2>/dev/null
        done
    done
done
