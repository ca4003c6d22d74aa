#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes the game scene's screenshots for the phone and the tablet profile: in portrait and in
# landscape, with the Default and the Farm tiles, a fresh board, a selected tile, a hint, a
# match in flight, the pair on the stash panel, the pause dialog and the win screen (56 PNG
# files). The level and the seed are fixed, so the pictures are the same
# on every run. The runs keep their settings and logs in a folder of their own, never in the
# player's.
#
#   tools/screenshots/game_shots.sh [OUT_DIR] [BUILD_DIR]
#
# OUT_DIR defaults to build/screenshots/game, BUILD_DIR to build/dev (the `dev` preset).
# LEVEL (C:L, default 0:0) and SEED (default 1) in the environment choose another deal.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/screenshots/game}
build=${2:-$root/build/dev}
game=$build/src/app/twinstack
level=${LEVEL:-0:0}
seed=${SEED:-1}

if [ ! -x "$game" ]; then
    echo "game_shots.sh: no $game; build first (cmake --build --preset dev)" >&2
    exit 1
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT INT TERM

mkdir -p "$out"
for device in phone tablet; do
    mkdir -p "$data/$device"
    "$game" --headless --device "$device" --level "$level" --seed "$seed" \
        --data-dir "$data/$device" --game-screenshots "$out"
done
