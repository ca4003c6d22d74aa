#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draw the application icons from the logo.

Writes content/Icons/<N>.png for N in 16, 22, 24, 32, 48, 64, 128, 256 and 512: square,
transparent pictures of the logo's stack of three tiles with the twin mark on the front one
(tools/art/make_ui.py draws the same stack above the name in the logo). From 48 pixels up the
whole stack is drawn; below, where three tiles would blur into one another, a single tile with
the mark fills the square. The desktop installs them as hicolor icons of the application id,
and the game's window shows the 64-pixel one.

    /usr/bin/python3 tools/art/make_icons.py            # write content/Icons
    /usr/bin/python3 tools/art/make_icons.py --check    # write nothing; fail if out of date

Only Cairo is used (no text, so no font), and the output is deterministic.
"""

import argparse
import io
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui as mu  # noqa: E402

SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]
# The smallest size that shows the whole stack.
STACK_FROM = 48

# The logo's stack (make_ui.f_logo): three 150 x 188 tiles, the front one carrying the mark.
TILE_W, TILE_H = 150, 188
STACK = [(92, 92, False), (212, 62, False), (152, 138, True)]
# The stack's extent with its sides and shadows, in the logo's pixels.
STACK_BOX = (78, 56, 364, 342)


def draw_stack(ctx, size):
    x0, y0, x1, y1 = STACK_BOX
    side = max(x1 - x0, y1 - y0)
    scale = size / side
    ctx.scale(scale, scale)
    ctx.translate(-x0 + (side - (x1 - x0)) / 2, -y0 + (side - (y1 - y0)) / 2)
    for x, y, marked in STACK:
        mu.mini_tile(ctx, x, y, TILE_W, TILE_H, mu.twin_mark if marked else None)


def draw_single(ctx, size):
    # One tile of the logo's proportions, as tall as the square allows with its side and
    # shadow inside; the mark a little larger than on the stack so that it reads at 16 px.
    tile_h = 188
    tile_w = 150
    extent_w = tile_w * 1.12
    extent_h = tile_h * 1.12
    scale = size / max(extent_w, extent_h)
    ctx.scale(scale, scale)
    ctx.translate((max(extent_w, extent_h) - extent_w) / 2 + tile_w * 0.07,
                  (max(extent_w, extent_h) - extent_h) / 2)

    def mark(c, cx, cy, w):
        # The logo's two linked rings, larger and with a heavier line.
        r = w * 0.25
        c.set_line_width(w * 0.13)
        for dx, colour in ((-0.55, mu.mt.RED), (0.55, mu.TEAL)):
            c.arc(cx + r * dx, cy, r, 0, 2 * mu.math.pi)
            c.set_source_rgb(*colour)
            c.stroke()
        c.arc(cx - r * 0.55, cy, r, -0.55, 0.05)
        c.set_source_rgb(*mu.mt.RED)
        c.stroke()

    mu.mini_tile(ctx, 0, 0, tile_w, tile_h, mark)


def icon(size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    (draw_stack if size >= STACK_FROM else draw_single)(ctx, size)
    surface.flush()
    out = io.BytesIO()
    surface.write_to_png(out)
    return out.getvalue()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true",
                    help="write nothing; fail if content/Icons is out of date")
    args = ap.parse_args()
    folder = os.path.join(mu.ROOT, "content", "Icons")
    os.makedirs(folder, exist_ok=True)
    stale = []
    for size in SIZES:
        data = icon(size)
        path = os.path.join(folder, f"{size}.png")
        if args.check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                stale.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
        print(f"Icons/{size}: {len(data)} bytes")
    for path in stale:
        print("out of date:", os.path.relpath(path, mu.ROOT), file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
