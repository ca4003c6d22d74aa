#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draw the six tilesets and write their atlases and skin descriptions.

Every picture is drawn with Cairo and Pango: the tile (ivory front with rounded corners), its
visible side, its soft drop shadow, the hint overlay and the 42 face pictures of each skin.
Faces are drawn on transparent frames of the tile's size, so the game lays a face over the
tile front with both centred. Each skin is drawn twice: at full resolution (tile 96 x 120 px)
and at half size for low-memory devices ("_SD"); both atlases describe the same world sizes
because the SD atlas halves its pixels per unit too.

Run with the system Python, which has python3-cairo, python3-gi (Pango) and python3-numpy:

    /usr/bin/python3 tools/art/make_tilesets.py                   # write content/
    /usr/bin/python3 tools/art/make_tilesets.py --contact DIR     # also write contact sheets

Output is deterministic: the same fonts and packages give the same bytes.
"""

import argparse
import io
import json
import math
import os
import sys

import cairo
import gi
import numpy as np

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

SKINS = ["Default", "Farm", "Flower", "Modern", "Poker", "Letters"]

# Geometry of the full-resolution tile, in pixels. Everything is drawn in these units and
# scaled by 0.5 for the SD atlas.
TILE_W, TILE_H = 96, 120
RADIUS = 13
SHADOW_MARGIN = 12
HINT_MARGIN = 8
PIXELS_PER_UNIT = 96  # one world unit is one tile width
PADDING = 2  # transparent pixels between atlas frames

# One palette for every skin.
INK = (0.122, 0.227, 0.373)  # navy
RED = (0.784, 0.196, 0.235)
GREEN = (0.133, 0.545, 0.341)
BLUE = (0.184, 0.427, 0.710)
GOLD = (0.878, 0.647, 0.149)
PURPLE = (0.482, 0.310, 0.627)
TEAL = (0.122, 0.620, 0.604)
ORANGE = (0.878, 0.478, 0.180)
PINK = (0.851, 0.341, 0.541)
BLACK = (0.13, 0.13, 0.16)
WHITE = (1.0, 1.0, 1.0)
IVORY_TOP = (0.992, 0.980, 0.945)
IVORY_BOTTOM = (0.957, 0.929, 0.863)
IVORY_EDGE = (0.835, 0.784, 0.675)
SIDE_TOP = (0.843, 0.745, 0.561)
SIDE_BOTTOM = (0.690, 0.573, 0.392)

SANS = "Noto Sans"
SERIF_CJK = "Noto Serif CJK TC"
EMOJI = "Noto Color Emoji"

# Which fonts were actually used, for the checks at the end.
FONTS_SEEN = set()


# ----------------------------------------------------------------------------- helpers


def rounded_rect(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def font_options():
    opts = cairo.FontOptions()
    opts.set_hint_style(cairo.HINT_STYLE_NONE)
    opts.set_hint_metrics(cairo.HINT_METRICS_OFF)
    opts.set_antialias(cairo.ANTIALIAS_GRAY)
    return opts


def make_layout(ctx, text, family, px, weight=Pango.Weight.BOLD):
    layout = PangoCairo.create_layout(ctx)
    pctx = layout.get_context()
    PangoCairo.context_set_font_options(pctx, font_options())
    layout.context_changed()
    desc = Pango.FontDescription()
    desc.set_family(family)
    desc.set_weight(weight)
    desc.set_absolute_size(px * Pango.SCALE)
    layout.set_font_description(desc)
    layout.set_text(text, -1)
    check_fonts(layout, text, family)
    return layout


def check_fonts(layout, text, family):
    """Fail when Pango drew any part of the text with another font than the one asked for."""
    if layout.get_unknown_glyphs_count():
        raise SystemExit(f"{family!r} has no glyph for part of {text!r}")
    it = layout.get_iter()
    while True:
        run = it.get_run()
        if run is not None:
            got = run.item.analysis.font.describe().get_family()
            if got != family:
                raise SystemExit(f"glyphs of {text!r} came from {got!r}, not {family!r}")
            FONTS_SEEN.add(got)
        if not it.next_run():
            break


def draw_text(ctx, text, family, px, cx, cy, colour, weight=Pango.Weight.BOLD, fit=None):
    """Draw text with its ink box centred on (cx, cy); `fit` (w, h) shrinks it to fit."""
    layout = make_layout(ctx, text, family, px, weight)
    ink, _ = layout.get_extents()
    iw, ih = ink.width / Pango.SCALE, ink.height / Pango.SCALE
    scale = 1.0
    if fit is not None and iw > 0 and ih > 0:
        scale = min(1.0, fit[0] / iw, fit[1] / ih)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(scale, scale)
    ctx.translate(-(ink.x / Pango.SCALE + iw / 2), -(ink.y / Pango.SCALE + ih / 2))
    ctx.set_source_rgb(*colour)
    PangoCairo.show_layout(ctx, layout)
    ctx.restore()


_EMOJI_CACHE = {}


def emoji_image(text):
    """The emoji drawn at the font's bitmap size and cropped to its ink."""
    if text in _EMOJI_CACHE:
        return _EMOJI_CACHE[text]
    size = 240
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surf)
    layout = make_layout(ctx, text, EMOJI, 136, Pango.Weight.NORMAL)
    ctx.move_to(20, 20)
    PangoCairo.show_layout(ctx, layout)
    surf.flush()
    a = np.ndarray((size, size, 4), np.uint8, surf.get_data(), strides=(surf.get_stride(), 4, 1))
    alpha = a[:, :, 3]
    ys, xs = np.nonzero(alpha > 8)
    if len(xs) == 0:
        raise SystemExit(f"emoji {text!r} drew nothing")
    x0, x1, y0, y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
    crop = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(x1 - x0), int(y1 - y0))
    c2 = cairo.Context(crop)
    c2.set_source_surface(surf, -int(x0), -int(y0))
    c2.paint()
    _EMOJI_CACHE[text] = crop
    return crop


def draw_emoji(ctx, text, cx, cy, size):
    """Draw an emoji whose larger side is `size`, centred on (cx, cy)."""
    img = emoji_image(text)
    w, h = img.get_width(), img.get_height()
    k = size / max(w, h)
    ctx.save()
    ctx.translate(cx - w * k / 2, cy - h * k / 2)
    ctx.scale(k, k)
    ctx.set_source_surface(img, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    ctx.restore()


def circle(ctx, cx, cy, r, colour):
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source_rgb(*colour)
    ctx.fill()


def polygon(ctx, pts, colour=None):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    if colour is not None:
        ctx.set_source_rgb(*colour)
        ctx.fill()


def blur_alpha(alpha, radius):
    """Three box blurs approximate a Gaussian; used for the shadow and the hint glow."""
    out = alpha.astype(np.float64)
    r = max(1, int(round(radius)))
    for _ in range(3):
        for axis in (0, 1):
            pad = [(0, 0), (0, 0)]
            pad[axis] = (r, r)
            p = np.pad(out, pad)
            c = np.cumsum(p, axis=axis)
            c = np.concatenate([np.zeros_like(np.take(c, [0], axis=axis)), c], axis=axis)
            n = out.shape[axis]
            hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
            lo = np.take(c, np.arange(0, n), axis=axis)
            out = (hi - lo) / (2 * r + 1)
    return out


def surface_from_alpha(alpha, colour):
    h, w = alpha.shape
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    a = np.ndarray((h, w, 4), np.uint8, surf.get_data(), strides=(surf.get_stride(), 4, 1))
    al = np.clip(np.rint(alpha), 0, 255).astype(np.uint16)
    # premultiplied BGRA
    a[:, :, 0] = (al * int(colour[2] * 255) // 255).astype(np.uint8)
    a[:, :, 1] = (al * int(colour[1] * 255) // 255).astype(np.uint8)
    a[:, :, 2] = (al * int(colour[0] * 255) // 255).astype(np.uint8)
    a[:, :, 3] = al.astype(np.uint8)
    surf.mark_dirty()
    return surf


# ----------------------------------------------------------------------------- tile parts


def draw_tile(ctx):
    grad = cairo.LinearGradient(0, 0, 0, TILE_H)
    grad.add_color_stop_rgb(0, *IVORY_TOP)
    grad.add_color_stop_rgb(1, *IVORY_BOTTOM)
    rounded_rect(ctx, 0.75, 0.75, TILE_W - 1.5, TILE_H - 1.5, RADIUS)
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_line_width(1.5)
    ctx.set_source_rgb(*IVORY_EDGE)
    ctx.stroke()
    # a faint inner highlight along the top edge
    rounded_rect(ctx, 3, 3, TILE_W - 6, TILE_H - 6, RADIUS - 2.5)
    ctx.set_line_width(1.2)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.stroke()


def draw_side(ctx):
    grad = cairo.LinearGradient(0, 0, TILE_W, TILE_H)
    grad.add_color_stop_rgb(0, *SIDE_TOP)
    grad.add_color_stop_rgb(1, *SIDE_BOTTOM)
    rounded_rect(ctx, 0.75, 0.75, TILE_W - 1.5, TILE_H - 1.5, RADIUS)
    ctx.set_source(grad)
    ctx.fill_preserve()
    ctx.set_line_width(1.5)
    ctx.set_source_rgb(0.58, 0.46, 0.30)
    ctx.stroke()


def shadow_surface(scale):
    m = SHADOW_MARGIN * scale
    w, h = int(round((TILE_W + 2 * SHADOW_MARGIN) * scale)), int(round((TILE_H + 2 * SHADOW_MARGIN) * scale))
    mask = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(mask)
    ctx.translate(m, m)
    ctx.scale(scale, scale)
    rounded_rect(ctx, 2, 2, TILE_W - 4, TILE_H - 4, RADIUS)
    ctx.set_source_rgb(0, 0, 0)
    ctx.fill()
    mask.flush()
    a = np.ndarray((h, w, 4), np.uint8, mask.get_data(), strides=(mask.get_stride(), 4, 1))
    alpha = blur_alpha(a[:, :, 3], 3.5 * scale) * 0.42
    return surface_from_alpha(alpha, (0.10, 0.08, 0.05))


def hint_surface(scale):
    m = HINT_MARGIN * scale
    w, h = int(round((TILE_W + 2 * HINT_MARGIN) * scale)), int(round((TILE_H + 2 * HINT_MARGIN) * scale))
    ring = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(ring)
    ctx.translate(m, m)
    ctx.scale(scale, scale)
    rounded_rect(ctx, 0, 0, TILE_W, TILE_H, RADIUS)
    ctx.set_line_width(6)
    ctx.set_source_rgb(0, 0, 0)
    ctx.stroke()
    ring.flush()
    a = np.ndarray((h, w, 4), np.uint8, ring.get_data(), strides=(ring.get_stride(), 4, 1))
    glow = blur_alpha(a[:, :, 3], 2.5 * scale)
    out = surface_from_alpha(np.minimum(255.0, glow * 1.3), (1.0, 0.80, 0.25))
    ctx = cairo.Context(out)
    ctx.translate(m, m)
    ctx.scale(scale, scale)
    rounded_rect(ctx, 2.5, 2.5, TILE_W - 5, TILE_H - 5, RADIUS - 1.5)
    ctx.set_source_rgba(1.0, 0.86, 0.35, 0.16)
    ctx.fill_preserve()
    ctx.set_line_width(3.5)
    ctx.set_source_rgb(1.0, 0.72, 0.10)
    ctx.stroke()
    return out


# ----------------------------------------------------------------------------- Default faces

# Face area below the corner index.
FX0, FX1, FY0, FY1 = 10, 86, 32, 112


def corner_index(ctx, number, letter, colour):
    """Small index in the top-left corner: a number and a suit letter, or a letter alone."""
    if number:
        draw_text(ctx, str(number), SANS, 27, 17, 18, colour)
        draw_text(ctx, letter, SANS, 17, 33, 21, colour)
    else:
        draw_text(ctx, letter, SANS, 26, 19, 18, colour)


DOT_POSITIONS = {
    1: [(0.5, 0.5)],
    2: [(0.5, 0.22), (0.5, 0.78)],
    3: [(0.2, 0.18), (0.5, 0.5), (0.8, 0.82)],
    4: [(0.27, 0.25), (0.73, 0.25), (0.27, 0.75), (0.73, 0.75)],
    5: [(0.23, 0.2), (0.77, 0.2), (0.5, 0.5), (0.23, 0.8), (0.77, 0.8)],
    6: [(0.3, 0.17), (0.7, 0.17), (0.3, 0.5), (0.7, 0.5), (0.3, 0.83), (0.7, 0.83)],
    7: [(0.18, 0.13), (0.5, 0.26), (0.82, 0.39), (0.3, 0.63), (0.7, 0.63), (0.3, 0.88), (0.7, 0.88)],
    8: [(0.3, y) for y in (0.12, 0.37, 0.63, 0.88)] + [(0.7, y) for y in (0.12, 0.37, 0.63, 0.88)],
    9: [(x, y) for y in (0.15, 0.5, 0.85) for x in (0.18, 0.5, 0.82)],
}
DOT_RADIUS = {1: 30, 2: 17, 3: 14, 4: 15, 5: 13, 6: 12.5, 7: 11, 8: 10.5, 9: 11.5}
DOT_COLOURS = {
    1: [RED],
    2: [GREEN, BLUE],
    3: [BLUE, RED, GREEN],
    4: [BLUE, GREEN, GREEN, BLUE],
    5: [BLUE, GREEN, RED, GREEN, BLUE],
    6: [GREEN, GREEN, RED, RED, RED, RED],
    7: [GREEN, GREEN, GREEN, RED, RED, RED, RED],
    8: [BLUE] * 8,
    9: [BLUE, BLUE, BLUE, RED, RED, RED, GREEN, GREEN, GREEN],
}


def face_dots(ctx, n):
    corner_index(ctx, n, "D", INK)
    x0, x1, y0, y1 = FX0 + 2, FX1 - 2, FY0 + 2, FY1 - 2
    for (u, v), col in zip(DOT_POSITIONS[n], DOT_COLOURS[n]):
        cx, cy = x0 + u * (x1 - x0), y0 + v * (y1 - y0)
        r = DOT_RADIUS[n]
        circle(ctx, cx, cy, r, col)
        circle(ctx, cx, cy, r * 0.68, WHITE)
        circle(ctx, cx, cy, r * 0.45, col)
        if n == 1:
            for k in range(8):
                a = k * math.pi / 4
                circle(ctx, cx + math.cos(a) * r * 0.84, cy + math.sin(a) * r * 0.84, r * 0.08, WHITE)
            circle(ctx, cx, cy, r * 0.18, WHITE)


BAMBOO_ROWS = {
    # rows of (count, colours) from top to bottom
    2: [(1, [GREEN]), (1, [BLUE])],
    3: [(1, [GREEN]), (2, [BLUE, BLUE])],
    4: [(2, [BLUE, GREEN]), (2, [GREEN, BLUE])],
    5: [(2, [GREEN, BLUE]), (1, [RED]), (2, [BLUE, GREEN])],
    6: [(3, [GREEN] * 3), (3, [BLUE] * 3)],
    7: [(1, [RED]), (3, [GREEN] * 3), (3, [GREEN] * 3)],
    8: [(4, [GREEN, BLUE, BLUE, GREEN]), (4, [GREEN, BLUE, BLUE, GREEN])],
    9: [(3, [RED, BLUE, GREEN]), (3, [RED, BLUE, GREEN]), (3, [RED, BLUE, GREEN])],
}


def bamboo_stick(ctx, cx, cy, w, h, colour):
    rounded_rect(ctx, cx - w / 2, cy - h / 2, w, h, w / 2.2)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    # nodes: a light band in the middle and darker caps
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.rectangle(cx - w / 2, cy - 1.1, w, 2.2)
    ctx.fill()
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.rectangle(cx - w * 0.12, cy - h / 2 + 2.5, w * 0.24, h - 5)
    ctx.fill()


def face_bamboo(ctx, n):
    corner_index(ctx, n, "B", GREEN)
    x0, x1, y0, y1 = FX0, FX1, FY0, FY1
    if n == 1:
        # a single tall stalk with leaves: the one of bamboo
        cx = (x0 + x1) / 2
        bamboo_stick(ctx, cx, (y0 + y1) / 2 + 4, 14, 78, GREEN)
        for side in (-1, 1):
            ctx.save()
            ctx.translate(cx + side * 8, y0 + 26)
            ctx.rotate(side * -0.7)
            ctx.scale(1, 0.38)
            ctx.arc(side * 13, 0, 14, 0, 2 * math.pi)
            ctx.restore()
            ctx.set_source_rgb(*GREEN)
            ctx.fill()
        circle(ctx, cx, y0 + 13, 5.5, RED)
        return
    rows = BAMBOO_ROWS[n]
    nrows = len(rows)
    row_h = (y1 - y0) / nrows
    stick_h = row_h - 6
    for r, (count, cols) in enumerate(rows):
        cy = y0 + row_h * (r + 0.5)
        spacing = (x1 - x0) / max(count, 3) if count >= 3 else 24
        w = 12 if count < 4 else 11
        for i in range(count):
            cx = (x0 + x1) / 2 + (i - (count - 1) / 2) * spacing
            bamboo_stick(ctx, cx, cy, w, stick_h, cols[i])


NUMERALS = "一二三四五六七八九"


def face_characters(ctx, n):
    corner_index(ctx, n, "C", INK)
    draw_text(ctx, NUMERALS[n - 1], SERIF_CJK, 50, 50, 51, INK, fit=(62, 34))
    draw_text(ctx, "萬", SERIF_CJK, 50, 48, 93, RED, fit=(58, 36))


def face_wind(ctx, k):
    glyph, letter = "東南西北"[k], "ESWN"[k]
    corner_index(ctx, None, letter, INK)
    draw_text(ctx, glyph, SERIF_CJK, 70, TILE_W / 2 + 2, 72, INK, fit=(68, 68))


def face_dragon(ctx, k):
    if k == 0:
        draw_text(ctx, "中", SERIF_CJK, 78, TILE_W / 2, TILE_H / 2, RED, fit=(72, 86))
    elif k == 1:
        draw_text(ctx, "發", SERIF_CJK, 74, TILE_W / 2, TILE_H / 2, GREEN, fit=(72, 86))
    else:
        # the white dragon: an empty double frame
        ctx.set_line_width(5)
        rounded_rect(ctx, 17, 20, TILE_W - 34, TILE_H - 40, 5)
        ctx.set_source_rgb(*BLUE)
        ctx.stroke()
        ctx.set_line_width(2.2)
        rounded_rect(ctx, 25, 28, TILE_W - 50, TILE_H - 56, 3)
        ctx.stroke()


def group_band_top(ctx, colour):
    """The flowers' mark: a coloured arch across the top of the face."""
    ctx.new_path()
    ctx.move_to(12, 36)
    ctx.line_to(12, 20)
    ctx.curve_to(12, 10, 20, 8, 48, 8)
    ctx.curve_to(76, 8, 84, 10, 84, 20)
    ctx.line_to(84, 36)
    ctx.close_path()
    ctx.set_source_rgb(*colour)
    ctx.fill()


def group_band_bottom(ctx, colour):
    """The seasons' mark: a coloured rectangle across the bottom of the face."""
    rounded_rect(ctx, 12, 84, 72, 28, 6)
    ctx.set_source_rgb(*colour)
    ctx.fill()


def face_default_flower(ctx, k):
    glyph, emoji = "梅蘭菊竹"[k], ["🌸", "🌷", "🌼", "🎋"][k]
    group_band_top(ctx, PINK)
    draw_text(ctx, glyph, SERIF_CJK, 24, 48, 22, WHITE, fit=(40, 24))
    draw_emoji(ctx, emoji, 48, 76, 64)


def face_default_season(ctx, k):
    glyph, emoji = "春夏秋冬"[k], ["🌱", "☀️", "🍁", "❄️"][k]
    group_band_bottom(ctx, TEAL)
    draw_text(ctx, glyph, SERIF_CJK, 24, 48, 98, WHITE, fit=(40, 24))
    draw_emoji(ctx, emoji, 48, 46, 64)


def default_faces():
    faces = []
    for n in range(1, 10):
        faces.append(lambda c, n=n: face_dots(c, n))
    for n in range(1, 10):
        faces.append(lambda c, n=n: face_bamboo(c, n))
    for n in range(1, 10):
        faces.append(lambda c, n=n: face_characters(c, n))
    for k in range(4):
        faces.append(lambda c, k=k: face_wind(c, k))
    for k in range(3):
        faces.append(lambda c, k=k: face_dragon(c, k))
    for k in range(4):
        faces.append(lambda c, k=k: face_default_flower(c, k))
    for k in range(4):
        faces.append(lambda c, k=k: face_default_season(c, k))
    return faces


# ----------------------------------------------------------------------------- group marks


def plate(ctx, colour):
    """Round plate behind a picture: the mark of a skin's flowers group."""
    circle(ctx, 48, 60, 40, colour)
    ctx.arc(48, 60, 34, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.75)
    ctx.set_line_width(2.5)
    ctx.set_dash([5, 4])
    ctx.stroke()
    ctx.set_dash([])


def crate(ctx, colour):
    """Square crate behind a picture: the mark of a skin's seasons group."""
    rounded_rect(ctx, 9, 20, 78, 80, 8)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.set_line_width(2.5)
    for y in (30, 90):
        ctx.move_to(13, y)
        ctx.line_to(83, y)
    ctx.stroke()


def tint(colour, k):
    """Lighten a colour towards white by k (0..1)."""
    return tuple(c + (1 - c) * k for c in colour)


# ----------------------------------------------------------------------------- Farm

FARM = ["🐄", "🐖", "🐑", "🐐", "🐎", "🐓", "🐥", "🦆", "🐇", "🐕", "🐈", "🐁", "🦃", "🐝", "🐌",
        "🐸", "🦉", "🦔", "🐞", "🚜", "🌽", "🥚", "🪓", "🧀", "🌾", "🏡", "🧺", "🍯", "🪣", "🌻",
        "🍞", "🪵", "🍄", "🌳"]
FARM_FLOWERS = ["🍎", "🍐", "🍒", "🍇"]  # fruit on a round plate
FARM_SEASONS = ["🥕", "🍅", "🍆", "🥦"]  # vegetables in a crate


def farm_faces():
    faces = [lambda c, e=e: draw_emoji(c, e, 48, 60, 76) for e in FARM]
    for e in FARM_FLOWERS:
        faces.append(lambda c, e=e: (plate(c, tint(PINK, 0.55)), draw_emoji(c, e, 48, 60, 54)))
    for e in FARM_SEASONS:
        faces.append(lambda c, e=e: (crate(c, tint(GREEN, 0.55)), draw_emoji(c, e, 48, 60, 54)))
    return faces


# ----------------------------------------------------------------------------- Flower

FLOWER_KINDS = ["🌷", "🌹", "🌻", "🌸", "🪷", "🪻", "💐", "🌺", "🥀", "🌵", "🍀", "🌿"]
FLOWER_FLOWERS = ["🐝", "🦋", "🐞", "🐛"]  # garden visitors on a round plate
FLOWER_SEASONS = ["🌱", "☀️", "🍂", "❄️"]  # the weather of the year in a crate
COUNT_LAYOUT = {
    1: ([(48, 60)], 72),
    2: ([(32, 38), (64, 84)], 48),
    3: ([(48, 32), (27, 84), (69, 84)], 42),
}


def counted(ctx, draw_one, n):
    pts, size = COUNT_LAYOUT[n]
    for (x, y) in pts:
        draw_one(ctx, x, y, size)


def count_mark(ctx, n, colour):
    """Small pips in the bottom-right corner that repeat the count."""
    for i in range(n):
        circle(ctx, 84 - i * 7, 110, 2.6, colour)


def flower_faces():
    faces = []
    for i in range(34):
        kind, n = FLOWER_KINDS[i // 3], i % 3 + 1
        faces.append(lambda c, k=kind, n=n: counted(c, lambda cc, x, y, s: draw_emoji(cc, k, x, y, s), n))
    for e in FLOWER_FLOWERS:
        faces.append(lambda c, e=e: (plate(c, tint(GOLD, 0.5)), draw_emoji(c, e, 48, 60, 54)))
    for e in FLOWER_SEASONS:
        faces.append(lambda c, e=e: (crate(c, tint(INK, 0.2)), draw_emoji(c, e, 48, 60, 54)))
    return faces


# ----------------------------------------------------------------------------- Modern


def shape_path(ctx, kind, x, y, s):
    """Path of a geometric shape of size s centred on (x, y); returns the fill rule used."""
    r = s / 2
    ctx.new_path()
    if kind == "circle":
        ctx.arc(x, y, r * 0.95, 0, 2 * math.pi)
    elif kind == "square":
        rounded_rect(ctx, x - r * 0.82, y - r * 0.82, r * 1.64, r * 1.64, r * 0.18)
    elif kind == "triangle":
        polygon(ctx, [(x, y - r), (x + r * 0.98, y + r * 0.72), (x - r * 0.98, y + r * 0.72)])
    elif kind == "diamond":
        polygon(ctx, [(x, y - r), (x + r * 0.72, y), (x, y + r), (x - r * 0.72, y)])
    elif kind == "star":
        pts = []
        for k in range(10):
            a = -math.pi / 2 + k * math.pi / 5
            rr = r if k % 2 == 0 else r * 0.44
            pts.append((x + math.cos(a) * rr, y + math.sin(a) * rr + r * 0.08))
        polygon(ctx, pts)
    elif kind == "plus":
        t = r * 0.34
        polygon(ctx, [(x - t, y - r), (x + t, y - r), (x + t, y - t), (x + r, y - t), (x + r, y + t),
                      (x + t, y + t), (x + t, y + r), (x - t, y + r), (x - t, y + t), (x - r, y + t),
                      (x - r, y - t), (x - t, y - t)])
    elif kind == "heart":
        ctx.move_to(x, y + r * 0.9)
        ctx.curve_to(x - r * 1.5, y - r * 0.05, x - r * 0.65, y - r * 1.25, x, y - r * 0.45)
        ctx.curve_to(x + r * 0.65, y - r * 1.25, x + r * 1.5, y - r * 0.05, x, y + r * 0.9)
        ctx.close_path()
    elif kind == "crescent":
        # the outer circle's arc outside the cut-out, then the cut-out's arc back inside it
        cx2, cy2, r1, r2 = x + r * 0.42, y - r * 0.22, r * 0.95, r * 0.72
        d = math.hypot(cx2 - x, cy2 - y)
        base = math.atan2(cy2 - y, cx2 - x)
        a1 = math.acos((d * d + r1 * r1 - r2 * r2) / (2 * d * r1))
        a2 = math.acos((d * d + r2 * r2 - r1 * r1) / (2 * d * r2))
        ctx.arc(x, y, r1, base + a1, base - a1 + 2 * math.pi)
        ctx.arc_negative(cx2, cy2, r2, base + math.pi + a2, base + math.pi - a2)
        ctx.close_path()
    elif kind == "ring":
        ctx.arc(x, y, r * 0.95, 0, 2 * math.pi)
        ctx.new_sub_path()
        ctx.arc(x, y, r * 0.48, 0, 2 * math.pi)
        return cairo.FILL_RULE_EVEN_ODD
    elif kind == "drop":
        ctx.move_to(x, y - r)
        ctx.curve_to(x + r * 0.3, y - r * 0.45, x + r * 0.8, y - r * 0.05, x + r * 0.8, y + r * 0.35)
        ctx.arc(x, y + r * 0.35, r * 0.8, 0, math.pi)
        ctx.curve_to(x - r * 0.8, y - r * 0.05, x - r * 0.3, y - r * 0.45, x, y - r)
        ctx.close_path()
    elif kind == "bowtie":
        polygon(ctx, [(x - r, y - r * 0.8), (x, y - r * 0.1), (x + r, y - r * 0.8), (x + r, y + r * 0.8),
                      (x, y + r * 0.1), (x - r, y + r * 0.8)])
    elif kind == "half":
        ctx.arc(x, y + r * 0.35, r, math.pi, 2 * math.pi)
        ctx.close_path()
    else:
        raise ValueError(kind)
    return cairo.FILL_RULE_WINDING


def shape(ctx, kind, x, y, s, colour):
    rule = shape_path(ctx, kind, x, y, s)
    ctx.set_fill_rule(rule)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


MODERN_SHAPES = [("circle", RED), ("square", BLUE), ("triangle", GREEN), ("diamond", ORANGE),
                 ("star", GOLD), ("plus", TEAL), ("heart", PINK), ("crescent", PURPLE),
                 ("ring", INK), ("drop", BLUE), ("bowtie", RED), ("half", GREEN)]


def rosette(ctx, petals):
    """A flower of white petals on a gold medallion: the flowers group of Modern."""
    circle(ctx, 48, 60, 38, GOLD)
    for k in range(petals):
        a = k * 2 * math.pi / petals - math.pi / 2
        ctx.save()
        ctx.translate(48 + math.cos(a) * 16, 60 + math.sin(a) * 16)
        ctx.rotate(a)
        ctx.scale(1.0, 0.55 if petals <= 5 else 0.42)
        ctx.arc(0, 0, 14, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgb(*WHITE)
        ctx.fill()
    circle(ctx, 48, 60, 8, ORANGE)


def season_icon(ctx, k):
    """A white weather sign in a navy square: the seasons group of Modern."""
    rounded_rect(ctx, 12, 24, 72, 72, 10)
    ctx.set_source_rgb(*INK)
    ctx.fill()
    ctx.set_source_rgb(*WHITE)
    cx, cy = 48, 60
    if k == 0:  # spring: a sprout
        ctx.set_line_width(4)
        ctx.move_to(cx, cy + 24)
        ctx.line_to(cx, cy - 2)
        ctx.stroke()
        for side in (-1, 1):
            ctx.save()
            ctx.translate(cx + side * 11, cy - 8)
            ctx.rotate(side * -0.6)
            ctx.scale(1, 0.5)
            ctx.arc(0, 0, 13, 0, 2 * math.pi)
            ctx.restore()
            ctx.fill()
    elif k == 1:  # summer: a sun
        circle(ctx, cx, cy, 13, WHITE)
        ctx.set_line_width(4)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for j in range(8):
            a = j * math.pi / 4
            ctx.move_to(cx + math.cos(a) * 19, cy + math.sin(a) * 19)
            ctx.line_to(cx + math.cos(a) * 28, cy + math.sin(a) * 28)
        ctx.stroke()
    elif k == 2:  # autumn: a falling leaf
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(-0.7)
        ctx.scale(1, 0.55)
        ctx.arc(0, 0, 26, 0, 2 * math.pi)
        ctx.restore()
        ctx.fill()
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(2.5)
        ctx.move_to(cx - 18, cy + 16)
        ctx.line_to(cx + 17, cy - 15)
        ctx.stroke()
    else:  # winter: a snowflake
        ctx.set_line_width(4)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        for j in range(3):
            a = j * math.pi / 3 + math.pi / 2
            dx, dy = math.cos(a) * 27, math.sin(a) * 27
            ctx.move_to(cx - dx, cy - dy)
            ctx.line_to(cx + dx, cy + dy)
            for sgn in (-1, 1):
                bx, by = cx + sgn * dx * 0.6, cy + sgn * dy * 0.6
                for t in (-0.6, 0.6):
                    b = a + (0 if sgn > 0 else math.pi) + t
                    ctx.move_to(bx, by)
                    ctx.line_to(bx + math.cos(b) * 9, by + math.sin(b) * 9)
        ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)


def modern_faces():
    faces = []
    for i in range(34):
        (kind, col), n = MODERN_SHAPES[i // 3], i % 3 + 1
        sizes = {1: 64, 2: 40, 3: 36}
        pts = COUNT_LAYOUT[n][0]
        faces.append(lambda c, k=kind, col=col, n=n, pts=pts: [shape(c, k, x, y, sizes[n], col) for (x, y) in pts])
    for p in (4, 5, 6, 8):
        faces.append(lambda c, p=p: rosette(c, p))
    for k in range(4):
        faces.append(lambda c, k=k: season_icon(c, k))
    return faces


# ----------------------------------------------------------------------------- Poker

SUITS = [("spade", BLACK), ("heart", RED), ("club", GREEN), ("diamond", BLUE)]  # four-colour deck
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9"]


def suit(ctx, kind, x, y, s, colour):
    r = s / 2
    ctx.new_path()
    if kind == "heart":
        shape_path(ctx, "heart", x, y + r * 0.05, s)
    elif kind == "diamond":
        polygon(ctx, [(x, y - r), (x + r * 0.75, y), (x, y + r), (x - r * 0.75, y)])
    elif kind == "spade":
        ctx.move_to(x, y - r)
        ctx.curve_to(x + r * 0.4, y - r * 0.45, x + r * 1.25, y - r * 0.1, x + r * 0.9, y + r * 0.42)
        ctx.curve_to(x + r * 0.65, y + r * 0.8, x + r * 0.2, y + r * 0.6, x + r * 0.06, y + r * 0.35)
        ctx.line_to(x + r * 0.35, y + r)
        ctx.line_to(x - r * 0.35, y + r)
        ctx.line_to(x - r * 0.06, y + r * 0.35)
        ctx.curve_to(x - r * 0.2, y + r * 0.6, x - r * 0.65, y + r * 0.8, x - r * 0.9, y + r * 0.42)
        ctx.curve_to(x - r * 1.25, y - r * 0.1, x - r * 0.4, y - r * 0.45, x, y - r)
        ctx.close_path()
    elif kind == "club":
        for (dx, dy) in ((0, -0.45), (-0.5, 0.12), (0.5, 0.12)):
            ctx.new_sub_path()
            ctx.arc(x + dx * r, y + dy * r, r * 0.44, 0, 2 * math.pi)
        ctx.new_sub_path()
        polygon(ctx, [(x - r * 0.1, y), (x + r * 0.1, y), (x + r * 0.35, y + r), (x - r * 0.35, y + r)])
    ctx.set_source_rgb(*colour)
    ctx.fill()


def card(ctx, rank, kind, colour):
    draw_text(ctx, rank, SANS, 56, 32, 38, colour, fit=(46, 50))
    suit(ctx, kind, 64, 86, 42, colour)


def court(ctx, letter, kind, colour, band, crown_kind):
    rounded_rect(ctx, 10, 12, 76, 96, 8)
    ctx.set_source_rgb(*band)
    ctx.fill()
    draw_text(ctx, letter, SANS, 48, 32, 40, INK, fit=(40, 44))
    suit(ctx, kind, 67, 38, 22, colour)
    # crown at the right: kings have a pointed crown, queens a round-tipped tiara
    cx, cy = 48, 84
    ctx.set_source_rgb(*INK)
    if crown_kind == "king":
        polygon(ctx, [(cx - 18, cy + 10), (cx - 18, cy - 12), (cx - 9, cy - 2), (cx, cy - 16),
                      (cx + 9, cy - 2), (cx + 18, cy - 12), (cx + 18, cy + 10)], INK)
    else:
        # a tiara: a curved band with five pearls on posts rising towards the middle
        ctx.move_to(cx - 19, cy + 10)
        ctx.curve_to(cx - 17, cy + 1, cx + 17, cy + 1, cx + 19, cy + 10)
        ctx.line_to(cx + 17, cy + 12)
        ctx.curve_to(cx + 12, cy + 7, cx - 12, cy + 7, cx - 17, cy + 12)
        ctx.close_path()
        ctx.fill()
        ctx.set_line_width(3.4)
        for dx, top in ((-15, 1), (-7.5, -6), (0, -10), (7.5, -6), (15, 1)):
            ctx.move_to(cx + dx, cy + 5)
            ctx.line_to(cx + dx, cy + top)
            ctx.stroke()
            circle(ctx, cx + dx, cy + top - 2, 4.2, INK)


def poker_faces():
    faces = []
    for kind, col in SUITS:
        for rank in RANKS:
            faces.append(lambda c, r=rank, k=kind, col=col: card(c, r, k, col))
    faces = faces[:34]
    for kind, col in SUITS:
        faces.append(lambda c, k=kind, col=col: court(c, "K", k, col, tint(GOLD, 0.55), "king"))
    for kind, col in SUITS:
        faces.append(lambda c, k=kind, col=col: court(c, "Q", k, col, tint(PURPLE, 0.65), "queen"))
    return faces


# ----------------------------------------------------------------------------- Letters

LETTERS = [ch for ch in "ABCDEFGHJKLMNPQRSTUVWXYZ"] + [str(d) for d in range(10)]
LETTER_COLOURS = [RED, BLUE, GREEN, PURPLE, ORANGE, TEAL, INK, PINK]


def letters_faces():
    faces = []
    for i, ch in enumerate(LETTERS):
        col = LETTER_COLOURS[i % len(LETTER_COLOURS)]
        faces.append(lambda c, ch=ch, col=col: draw_text(c, ch, SANS, 86, 48, 60, col, fit=(70, 84)))
    for ch in "αβγδ":
        faces.append(lambda c, ch=ch: (plate(c, tint(PINK, 0.55)), draw_text(c, ch, SANS, 66, 48, 60, INK, fit=(54, 58))))
    for ch in ["I", "II", "III", "IV"]:
        faces.append(lambda c, ch=ch: (crate(c, tint(GOLD, 0.5)), draw_text(c, ch, SANS, 56, 48, 60, INK, fit=(66, 56))))
    return faces


FACE_BUILDERS = {
    "Default": default_faces,
    "Farm": farm_faces,
    "Flower": flower_faces,
    "Modern": modern_faces,
    "Poker": poker_faces,
    "Letters": letters_faces,
}

# ----------------------------------------------------------------------------- atlas


def render_frame(w, h, scale, draw):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(round(w * scale)), int(round(h * scale)))
    ctx = cairo.Context(surf)
    ctx.scale(scale, scale)
    draw(ctx)
    surf.flush()
    return surf


def skin_frames(skin, scale):
    frames = []
    faces = FACE_BUILDERS[skin]()
    assert len(faces) == 42, (skin, len(faces))
    for i, f in enumerate(faces):
        frames.append((f"face_{i:02d}", render_frame(TILE_W, TILE_H, scale, f)))
    frames.append(("tile", render_frame(TILE_W, TILE_H, scale, draw_tile)))
    frames.append(("side", render_frame(TILE_W, TILE_H, scale, draw_side)))
    frames.append(("shadow", shadow_surface(scale)))
    frames.append(("hint", hint_surface(scale)))
    return frames


def pack(frames, width):
    """Shelf packing in the given order; returns positions and the atlas height."""
    x = y = PADDING
    shelf = 0
    pos = {}
    for name, surf in frames:
        w, h = surf.get_width(), surf.get_height()
        if x + w + PADDING > width:
            x = PADDING
            y += shelf + PADDING
            shelf = 0
        pos[name] = (x, y, w, h)
        x += w + PADDING
        shelf = max(shelf, h)
    return pos, y + shelf + PADDING


def build_atlas(skin, scale):
    frames = skin_frames(skin, scale)
    width = int(round(1024 * scale))
    pos, height = pack(frames, width)
    atlas = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(atlas)
    for name, surf in frames:
        x, y, _, _ = pos[name]
        ctx.set_source_surface(surf, x, y)
        ctx.paint()
    meta = {
        "pixelsPerUnit": PIXELS_PER_UNIT * scale,
        "frames": {name: {"x": p[0], "y": p[1], "w": p[2], "h": p[3], "pivotX": 0.5, "pivotY": 0.5}
                   for name, p in pos.items()},
    }
    return atlas, meta, dict(frames)


# ----------------------------------------------------------------------------- contact sheets

SIDE_OFFSET = (-5, 6)  # where the contact sheet draws the side, in full-resolution pixels
SHADOW_OFFSET = (3, 5)


def draw_tile_at(ctx, frames, face, x, y, k, tint_mode):
    """Draw one tile (shadow, side, front, face) with its front's top-left at (x, y); k scales
    the frames to the wanted tile width."""

    def put(name, dx, dy):
        s = frames[name]
        ctx.save()
        ctx.translate(x + dx, y + dy)
        ctx.scale(k, k)
        ctx.set_source_surface(s, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()

    tw = frames["tile"].get_width() * k
    u = tw / TILE_W
    sm = (frames["shadow"].get_width() * k - tw) / 2
    put("shadow", SHADOW_OFFSET[0] * u - sm, SHADOW_OFFSET[1] * u - sm)
    put("side", SIDE_OFFSET[0] * u, SIDE_OFFSET[1] * u)
    ctx.push_group()
    put("tile", 0, 0)
    put(face, 0, 0)
    group = ctx.pop_group()
    ctx.set_source(group)
    ctx.paint()
    if tint_mode:
        colour = {"fade": (0.5, 0.5, 0.5), "select": (0.62, 0.80, 1.0)}[tint_mode]
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_MULTIPLY)
        ctx.set_source_rgb(*colour)
        ctx.mask(group)
        ctx.restore()


def contact_sheet(skin, frames, tile_w, out_path, modes):
    k = tile_w / frames["tile"].get_width()
    tw = tile_w
    th = frames["tile"].get_height() * k
    gap = max(6, tw * 0.22)
    cols = 7
    panel_w = cols * (tw + gap) + gap
    panel_h = 6 * (th + gap) + gap
    w = int(math.ceil(panel_w * len(modes)))
    h = int(math.ceil(panel_h))
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.20, 0.36, 0.33)  # a calm green table
    ctx.paint()
    for m, mode in enumerate(modes):
        for i in range(42):
            r, c = divmod(i, cols)
            x = m * panel_w + gap + c * (tw + gap)
            y = gap + r * (th + gap)
            draw_tile_at(ctx, frames, f"face_{i:02d}", round(x), round(y), k, mode)
    surf.write_to_png(out_path)


# ----------------------------------------------------------------------------- main



def write_json(path, data, check, stale):
    """Writes data as indented JSON; with check, only records the path in stale when the file
    differs from what would be written."""
    text = json.dumps(data, indent=2, ensure_ascii=False) + "\n"
    if check:
        if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
            stale.append(path)
    else:
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)

def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--contact", metavar="DIR", help="also write contact sheets to DIR")
    ap.add_argument("--skin", action="append", help="only this skin (repeatable)")
    ap.add_argument("--check", action="store_true", help="write nothing; fail if content/ is out of date")
    args = ap.parse_args()
    stale = []

    def emit_png(surf, path):
        if args.check:
            buf = io.BytesIO()
            surf.write_to_png(buf)
            if not os.path.exists(path) or open(path, "rb").read() != buf.getvalue():
                stale.append(path)
        else:
            surf.write_to_png(path)

    def emit_json(path, data):
        write_json(path, data, args.check, stale)

    atlases = os.path.join(ROOT, "content", "Atlases")
    skins_dir = os.path.join(ROOT, "content", "Skins")
    os.makedirs(atlases, exist_ok=True)
    os.makedirs(skins_dir, exist_ok=True)
    if args.contact:
        os.makedirs(args.contact, exist_ok=True)

    for skin in args.skin or SKINS:
        for suffix, scale in (("", 1.0), ("_SD", 0.5)):
            atlas, meta, frames = build_atlas(skin, scale)
            emit_png(atlas, os.path.join(atlases, f"{skin}{suffix}.png"))
            emit_json(os.path.join(atlases, f"{skin}{suffix}.json"), meta)
            print(f"{skin}{suffix}: {atlas.get_width()} x {atlas.get_height()}")
            if args.contact:
                if suffix == "":
                    contact_sheet(skin, frames, 96, os.path.join(args.contact, f"{skin}_96.png"), [None])
                else:
                    contact_sheet(skin, frames, 36, os.path.join(args.contact, f"{skin}_36.png"),
                                  [None, "fade", "select"])
        emit_json(os.path.join(skins_dir, f"{skin}Skin.json"), {
            "name": skin,
            "atlas": f"Atlases/{skin}",
            "faces": [f"face_{i:02d}" for i in range(42)],
            "tile": "tile",
            "side": "side",
            "shadow": "shadow",
            "hint": "hint",
        })
    print("fonts used:", ", ".join(sorted(FONTS_SEEN)))
    if stale:
        for path in stale:
            print("out of date:", os.path.relpath(path, ROOT), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
