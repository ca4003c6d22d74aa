#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draw the interface kit, the nine backgrounds and their previews.

Writes content/UI/Kit.png + Kit.json (and Kit_SD at half size), content/Backgrounds/<Style>.png
(one per background style, and <Style>_SD at half size) and content/Backgrounds/Previews.png +
.json. Everything is drawn with Cairo and Pango in the palette of the tile art
(tools/art/make_tilesets.py, whose helpers are reused here). Icons come from the Material Icons
font, text from Noto Sans.

Atlases use the tile atlases' format; nine-slice frames (panels, buttons, bars, cells) also
carry "border": [left, top, right, bottom] in pixels of that atlas.

    /usr/bin/python3 tools/art/make_ui.py                  # write content/
    /usr/bin/python3 tools/art/make_ui.py --check          # write nothing; fail if out of date
    /usr/bin/python3 tools/art/make_ui.py --contact DIR    # also write review sheets to DIR

Output is deterministic: the same fonts and packages give the same bytes.
"""

import argparse
import io
import json
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_tilesets as mt  # noqa: E402
from make_tilesets import Pango, PangoCairo, rounded_rect  # noqa: E402

ROOT = mt.ROOT
ICONS = "Material Icons"
SANS = mt.SANS

# The backgrounds, in the order of BackgroundStyle.
STYLES = ["Red", "Green", "Pink", "Blue", "Golden", "Orange", "Gray", "Violet", "Yellow"]
BG_SIZE = 1600  # square: a centred crop gives both portrait and landscape screens (1.2x on 1080p)

INK = mt.INK
IVORY_TOP, IVORY_BOTTOM, IVORY_EDGE = mt.IVORY_TOP, mt.IVORY_BOTTOM, mt.IVORY_EDGE
TEAL = mt.TEAL
GOLD = mt.GOLD
WHITE = mt.WHITE


def mix(a, b, k):
    return tuple(a[i] + (b[i] - a[i]) * k for i in range(3))


def darker(c, k):
    return mix(c, (0, 0, 0), k)


def lighter(c, k):
    return mix(c, (1, 1, 1), k)


# ----------------------------------------------------------------------------- text and icons


def icon_glyph(ctx, name, px, cx, cy, colour, alpha=1.0):
    """Draw the Material icon `name` (a ligature) of size px centred on (cx, cy)."""
    layout = mt.make_layout(ctx, name, ICONS, px, Pango.Weight.NORMAL)
    runs = layout.get_line(0).runs
    if len(runs) != 1 or runs[0].glyphs.num_glyphs != 1:
        raise SystemExit(f"{ICONS!r} has no single glyph for {name!r}")
    _, logical = layout.get_extents()
    ctx.save()
    ctx.translate(cx - logical.width / Pango.SCALE / 2, cy - logical.height / Pango.SCALE / 2)
    ctx.set_source_rgba(*colour, alpha)
    PangoCairo.show_layout(ctx, layout)
    ctx.restore()


def text(ctx, s, px, cx, cy, colour, fit=None, weight=Pango.Weight.BOLD):
    mt.draw_text(ctx, s, SANS, px, cx, cy, colour, weight, fit)


def text_path(ctx, s, px, cx, cy, fit=None):
    """Add the outline of the text, centred on its ink box, to the current path."""
    layout = mt.make_layout(ctx, s, SANS, px, Pango.Weight.BOLD)
    ink, _ = layout.get_extents()
    iw, ih = ink.width / Pango.SCALE, ink.height / Pango.SCALE
    k = 1.0 if fit is None else min(1.0, fit[0] / iw, fit[1] / ih)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(k, k)
    ctx.translate(-(ink.x / Pango.SCALE + iw / 2), -(ink.y / Pango.SCALE + ih / 2))
    ctx.move_to(0, 0)
    PangoCairo.layout_path(ctx, layout)
    ctx.restore()


# ----------------------------------------------------------------------------- shapes


def vgrad(y0, y1, top, bottom, alpha=1.0):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *top, alpha)
    g.add_color_stop_rgba(1, *bottom, alpha)
    return g


def soft_shadow(ctx, x, y, w, h, r, spread, alpha):
    """A cheap soft shadow: stacked rounded rectangles of falling opacity."""
    steps = max(2, int(spread))
    for i in range(steps, 0, -1):
        g = spread * i / steps
        rounded_rect(ctx, x - g, y - g, w + 2 * g, h + 2 * g, r + g)
        ctx.set_source_rgba(0.05, 0.08, 0.15, alpha / steps * (1 - (i - 1) / steps) * 1.6)
        ctx.fill()


def star_path(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        (ctx.move_to if i == 0 else ctx.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.close_path()


def rounded_star(ctx, cx, cy, r_out, r_in, round_px):
    """A five-pointed star with softened points (stroke with round joins over a fill)."""
    star_path(ctx, cx, cy, r_out - round_px, r_in - round_px * 0.4)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(round_px * 2)


def panel_body(ctx, x, y, w, h, r, top, bottom, edge, highlight=0.6):
    rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source(vgrad(y, y + h, top, bottom))
    ctx.fill_preserve()
    ctx.set_line_width(1.5)
    ctx.set_source_rgb(*edge)
    ctx.stroke()
    if highlight:
        rounded_rect(ctx, x + 2.5, y + 2.5, w - 5, h - 5, r - 2.5)
        ctx.set_line_width(1.2)
        ctx.set_source_rgba(1, 1, 1, highlight)
        ctx.stroke()


# ----------------------------------------------------------------------------- kit frames

PRIMARY = (TEAL, darker(TEAL, 0.25))
SECONDARY = (IVORY_TOP, IVORY_BOTTOM)
ROUND = (mix(mt.BLUE, INK, 0.2), INK)


def f_panel(ctx):
    soft_shadow(ctx, 10, 12, 108, 108, 28, 8, 0.35)
    panel_body(ctx, 10, 8, 108, 108, 28, IVORY_TOP, IVORY_BOTTOM, IVORY_EDGE)


def f_panel_inner(ctx):
    rounded_rect(ctx, 1, 1, 62, 62, 16)
    ctx.set_source(vgrad(0, 64, darker(IVORY_BOTTOM, 0.06), IVORY_BOTTOM))
    ctx.fill_preserve()
    ctx.set_line_width(1.2)
    ctx.set_source_rgba(*IVORY_EDGE, 0.9)
    ctx.stroke()


def button(colours, edge, pressed):
    def draw(ctx):
        top, bottom = colours
        dy = 4 if pressed else 0
        # the button's thickness below it
        rounded_rect(ctx, 4, 10, 120, 80, 30)
        ctx.set_source_rgba(0.05, 0.08, 0.15, 0.28)
        ctx.fill()
        rounded_rect(ctx, 4, 8, 120, 80, 30)
        ctx.set_source_rgb(*darker(bottom, 0.3))
        ctx.fill()
        if pressed:
            top, bottom = darker(top, 0.08), darker(bottom, 0.08)
        panel_body(ctx, 4, 2 + dy, 120, 80 - dy, 30, top, bottom, edge, 0.45)
    return draw


def round_button(colours, edge):
    def draw(ctx):
        top, bottom = colours
        ctx.arc(56, 62, 50, 0, 2 * math.pi)
        ctx.set_source_rgba(0.05, 0.08, 0.15, 0.3)
        ctx.fill()
        ctx.arc(56, 59, 50, 0, 2 * math.pi)
        ctx.set_source_rgb(*darker(bottom, 0.3))
        ctx.fill()
        ctx.arc(56, 54, 50, 0, 2 * math.pi)
        ctx.set_source(vgrad(4, 104, top, bottom))
        ctx.fill_preserve()
        ctx.set_line_width(1.5)
        ctx.set_source_rgb(*edge)
        ctx.stroke()
        ctx.arc(56, 54, 47, math.pi * 1.1, math.pi * 1.9)
        ctx.set_line_width(1.5)
        ctx.set_source_rgba(1, 1, 1, 0.45)
        ctx.stroke()
    return draw


ICON_NAMES = [
    ("pause", "pause"), ("reshuffle", "shuffle"), ("hint", "lightbulb"), ("undo", "undo"),
    ("settings", "settings"), ("back", "arrow_back"), ("cross", "close"), ("play", "play_arrow"),
    ("star_on", "star"), ("star_off", "star_border"), ("lock", "lock"),
    ("calendar", "calendar_today"), ("music", "music_note"), ("sound", "volume_up"),
    ("check", "check"), ("previous", "chevron_left"), ("next", "chevron_right"),
    ("share", "share"), ("info", "info"), ("replay", "replay"),
    ("stats", "bar_chart"), ("streak", "local_fire_department"),
]


def icon(glyph):
    return lambda ctx: icon_glyph(ctx, glyph, 64, 32, 32, WHITE)


def f_topbar(ctx):
    # square top edge (it meets the screen edge), rounded bottom corners
    ctx.move_to(0, 0)
    ctx.line_to(128, 0)
    ctx.line_to(128, 96)
    ctx.arc(100, 96, 28, 0, math.pi / 2)
    ctx.arc(28, 96, 28, math.pi / 2, math.pi)
    ctx.close_path()
    ctx.set_source(vgrad(0, 124, mix(INK, mt.BLUE, 0.25), INK, 0.88))
    ctx.fill()


def f_tabbar(ctx):
    ctx.move_to(0, 128)
    ctx.line_to(0, 28)
    ctx.arc(28, 28, 28, math.pi, 1.5 * math.pi)
    ctx.arc(100, 28, 28, 1.5 * math.pi, 2 * math.pi)
    ctx.line_to(128, 128)
    ctx.close_path()
    ctx.set_source(vgrad(0, 128, mix(INK, mt.BLUE, 0.25), INK, 0.88))
    ctx.fill()


def f_tab_selected(ctx):
    rounded_rect(ctx, 2, 2, 92, 68, 24)
    ctx.set_source_rgba(1, 1, 1, 0.16)
    ctx.fill_preserve()
    ctx.set_line_width(1.5)
    ctx.set_source_rgba(1, 1, 1, 0.3)
    ctx.stroke()


def f_timebar_track(ctx):
    rounded_rect(ctx, 1, 1, 62, 26, 13)
    ctx.set_source_rgba(0.03, 0.06, 0.14, 0.45)
    ctx.fill()
    rounded_rect(ctx, 1.5, 1.5, 61, 25, 12.5)
    ctx.set_line_width(1.5)
    ctx.set_source_rgba(1, 1, 1, 0.22)
    ctx.stroke()


def f_timebar_fill(ctx):
    rounded_rect(ctx, 4, 4, 56, 20, 10)
    ctx.set_source(vgrad(4, 24, lighter(GOLD, 0.35), mt.ORANGE))
    ctx.fill()
    rounded_rect(ctx, 8, 6, 48, 6, 3)
    ctx.set_source_rgba(1, 1, 1, 0.4)
    ctx.fill()


def f_timebar_handle(ctx):
    ctx.arc(24, 25, 19, 0, 2 * math.pi)
    ctx.set_source_rgba(0.05, 0.08, 0.15, 0.3)
    ctx.fill()
    ctx.arc(24, 23, 19, 0, 2 * math.pi)
    ctx.set_source(vgrad(4, 42, IVORY_TOP, IVORY_BOTTOM))
    ctx.fill_preserve()
    ctx.set_line_width(4)
    ctx.set_source_rgb(*GOLD)
    ctx.stroke()
    ctx.arc(24, 23, 6, 0, 2 * math.pi)
    ctx.set_source_rgb(*mt.ORANGE)
    ctx.fill()


def f_stash(ctx):
    rounded_rect(ctx, 2, 2, 124, 124, 26)
    ctx.set_source(vgrad(0, 128, (0.03, 0.06, 0.14), (0.03, 0.06, 0.14), 0.32))
    ctx.fill()
    rounded_rect(ctx, 2.75, 2.75, 122.5, 122.5, 25)
    ctx.set_line_width(1.5)
    ctx.set_source_rgba(1, 1, 1, 0.28)
    ctx.stroke()
    # inner shadow along the top edge
    rounded_rect(ctx, 4, 4, 120, 40, 24)
    g = cairo.LinearGradient(0, 4, 0, 22)
    g.add_color_stop_rgba(0, 0, 0, 0, 0.18)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.set_source(g)
    ctx.fill()


def f_spinner(ctx):
    n = 12
    for i in range(n):
        a = -math.pi / 2 + i * 2 * math.pi / n
        k = (i + 1) / n
        ctx.arc(64 + 46 * math.cos(a), 64 + 46 * math.sin(a), 5 + 5 * k, 0, 2 * math.pi)
        ctx.set_source_rgba(*WHITE, 0.15 + 0.85 * k)
        ctx.fill()


def mini_tile(ctx, x, y, w, h, face=None):
    """A small ivory tile with its side and shadow, for the logo and previews."""
    r = w * 0.14
    d = w * 0.07
    rounded_rect(ctx, x - d + w * 0.04, y + d + h * 0.05, w, h, r)
    ctx.set_source_rgba(0.03, 0.06, 0.14, 0.3)
    ctx.fill()
    rounded_rect(ctx, x - d, y + d, w, h, r)
    ctx.set_source(vgrad(y, y + h, mt.SIDE_TOP, mt.SIDE_BOTTOM))
    ctx.fill()
    rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source(vgrad(y, y + h, IVORY_TOP, IVORY_BOTTOM))
    ctx.fill_preserve()
    ctx.set_line_width(max(0.8, w * 0.015))
    ctx.set_source_rgb(*IVORY_EDGE)
    ctx.stroke()
    if face:
        face(ctx, x + w / 2, y + h / 2, w)


def twin_mark(ctx, cx, cy, w):
    """Two linked rings, the game's sign: a pair that belongs together."""
    r = w * 0.2
    ctx.set_line_width(w * 0.075)
    ctx.arc(cx - r * 0.55, cy, r, 0, 2 * math.pi)
    ctx.set_source_rgb(*mt.RED)
    ctx.stroke()
    ctx.arc(cx + r * 0.55, cy, r, 0, 2 * math.pi)
    ctx.set_source_rgb(*TEAL)
    ctx.stroke()
    # pass the red ring over the teal one at the top crossing
    ctx.arc(cx - r * 0.55, cy, r, -0.55, 0.05)
    ctx.set_source_rgb(*mt.RED)
    ctx.stroke()


def f_logo(ctx):
    # portrait: a stack of three tiles above the name
    tw, th = 150, 188
    mini_tile(ctx, 92, 92, tw, th)
    mini_tile(ctx, 212, 62, tw, th)
    mini_tile(ctx, 152, 138, tw, th, twin_mark)
    text_path(ctx, "Twinstack", 104, 240, 447, fit=(440, 120))
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(10)
    ctx.set_source_rgba(0.03, 0.06, 0.14, 0.35)
    ctx.stroke_preserve()
    ctx.fill()
    text_path(ctx, "Twinstack", 104, 240, 440, fit=(440, 120))
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(10)
    ctx.set_source_rgb(*INK)
    ctx.stroke_preserve()
    ctx.set_source(vgrad(395, 485, WHITE, IVORY_BOTTOM))
    ctx.fill()
    text(ctx, "MAHJONG SOLITAIRE", 30, 240, 524, lighter(GOLD, 0.2), fit=(400, 40))


def badge(ctx, colour, size, r):
    soft_shadow(ctx, 6, 8, size - 12, size - 12, r, 4, 0.3)
    panel_body(ctx, 6, 5, size - 12, size - 12, r, lighter(colour, 0.12), darker(colour, 0.18),
               darker(colour, 0.35), 0.4)


CHAPTERS = [
    ("local_florist", mt.PINK), ("eco", mt.GREEN), ("waves", mt.BLUE), ("terrain", mt.ORANGE),
    ("wb_sunny", GOLD), ("ac_unit", TEAL), ("pets", mix(mt.ORANGE, mt.RED, 0.5)),
    ("sailing", mix(mt.BLUE, INK, 0.3)), ("castle", mt.PURPLE), ("rocket_launch", mt.RED),
]


def chapter(glyph, colour):
    def draw(ctx):
        badge(ctx, colour, 128, 30)
        icon_glyph(ctx, glyph, 72, 64, 63, WHITE)
    return draw


def chapter_classic(ctx):
    badge(ctx, INK, 128, 30)

    def dot(c, cx, cy, w):
        ctx.arc(cx, cy, w * 0.22, 0, 2 * math.pi)
        ctx.set_source_rgb(*mt.RED)
        ctx.fill()
        ctx.arc(cx, cy, w * 0.1, 0, 2 * math.pi)
        ctx.set_source_rgb(*IVORY_TOP)
        ctx.fill()
    mini_tile(ctx, 34, 28, 48, 60)
    mini_tile(ctx, 50, 40, 48, 60, dot)


DIFFICULTIES = [("Easy", mt.GREEN, 1), ("Medium", GOLD, 2), ("Hard", mt.ORANGE, 3),
                ("Master", mt.RED, 4)]


def difficulty(colour, n):
    def draw(ctx):
        ctx.arc(48, 51, 42, 0, 2 * math.pi)
        ctx.set_source_rgba(0.05, 0.08, 0.15, 0.3)
        ctx.fill()
        ctx.arc(48, 48, 42, 0, 2 * math.pi)
        ctx.set_source(vgrad(6, 90, lighter(colour, 0.12), darker(colour, 0.2)))
        ctx.fill_preserve()
        ctx.set_line_width(1.5)
        ctx.set_source_rgb(*darker(colour, 0.35))
        ctx.stroke()
        # four rising bars; n of them lit
        for i in range(4):
            h = 14 + i * 9
            x = 24 + i * 13
            rounded_rect(ctx, x, 68 - h, 9, h, 3)
            ctx.set_source_rgba(*WHITE, 1.0 if i < n else 0.3)
            ctx.fill()
    return draw


LANGUAGES = [("en", "EN"), ("de", "DE"), ("fr", "FR"), ("es", "ES"), ("it", "IT"),
             ("pt-br", "PT"), ("ru", "RU")]


def language(code, label):
    def draw(ctx):
        ctx.arc(48, 51, 42, 0, 2 * math.pi)
        ctx.set_source_rgba(0.05, 0.08, 0.15, 0.3)
        ctx.fill()
        ctx.arc(48, 48, 42, 0, 2 * math.pi)
        ctx.set_source(vgrad(6, 90, IVORY_TOP, IVORY_BOTTOM))
        ctx.fill_preserve()
        ctx.set_line_width(3)
        ctx.set_source_rgb(*INK)
        ctx.stroke()
        if code == "pt-br":
            text(ctx, label, 34, 48, 42, INK, fit=(56, 30))
            text(ctx, "BR", 17, 48, 68, TEAL, fit=(40, 16))
        else:
            text(ctx, label, 36, 48, 48, INK, fit=(60, 32))
    return draw


TILESET_FACES = {"Default": 31, "Farm": 4, "Flower": 34, "Modern": 34, "Poker": 36,
                 "Letters": 0}


def load_atlas_frames(skin):
    path = os.path.join(ROOT, "content", "Atlases", f"{skin}.png")
    meta = json.load(open(os.path.join(ROOT, "content", "Atlases", f"{skin}.json")))
    img = cairo.ImageSurface.create_from_png(path)
    out = {}
    for name, f in meta["frames"].items():
        s = cairo.ImageSurface(cairo.FORMAT_ARGB32, f["w"], f["h"])
        c = cairo.Context(s)
        c.set_source_surface(img, -f["x"], -f["y"])
        c.paint()
        out[name] = s
    return out


def tileset(skin):
    def draw(ctx):
        frames = load_atlas_frames(skin)
        mt.draw_tile_at(ctx, frames, f"face_{TILESET_FACES[skin]:02d}", 16, 4, 1.0, None)
    return draw


def f_cal_cell(ctx):
    rounded_rect(ctx, 2, 4, 76, 76, 18)
    ctx.set_source_rgba(0.05, 0.08, 0.15, 0.18)
    ctx.fill()
    panel_body(ctx, 2, 2, 76, 76, 18, IVORY_TOP, IVORY_BOTTOM, IVORY_EDGE, 0.5)


def f_cal_cell_disabled(ctx):
    rounded_rect(ctx, 2, 2, 76, 76, 18)
    ctx.set_source_rgba(*IVORY_BOTTOM, 0.35)
    ctx.fill()


def f_cal_won(ctx):
    ctx.arc(28, 30, 24, 0, 2 * math.pi)
    ctx.set_source_rgba(0.05, 0.08, 0.15, 0.25)
    ctx.fill()
    ctx.arc(28, 28, 24, 0, 2 * math.pi)
    ctx.set_source(vgrad(4, 52, lighter(GOLD, 0.2), darker(GOLD, 0.15)))
    ctx.fill()
    icon_glyph(ctx, "check", 36, 28, 28, WHITE)


def f_cal_selection(ctx):
    rounded_rect(ctx, 3, 3, 74, 74, 18)
    ctx.set_line_width(5)
    ctx.set_source_rgb(*TEAL)
    ctx.stroke()


def win_star(on):
    def draw(ctx):
        cx, cy = 80, 82
        rounded_star(ctx, cx, cy + 5, 72, 32, 8)
        ctx.set_source_rgba(0.05, 0.08, 0.15, 0.3)
        ctx.fill_preserve()
        ctx.stroke()
        if on:
            top, bottom, edge = lighter(GOLD, 0.45), mix(GOLD, mt.ORANGE, 0.5), darker(GOLD, 0.35)
        else:
            top, bottom, edge = (0.80, 0.80, 0.82), (0.62, 0.63, 0.67), (0.48, 0.49, 0.53)
        rounded_star(ctx, cx, cy, 72, 32, 8)
        g = vgrad(8, 150, top, bottom)
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.stroke_preserve()
        ctx.new_path()
        rounded_star(ctx, cx, cy, 72, 32, 8)
        ctx.set_line_width(18)
        ctx.set_source_rgb(*edge)
        ctx.stroke()
        rounded_star(ctx, cx, cy, 64, 28, 6)
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.stroke()
        # a glint on the upper left
        star_path(ctx, cx, cy, 44, 19)
        ctx.clip()
        ctx.rectangle(0, 0, 160, cy - 6)
        ctx.set_source_rgba(1, 1, 1, 0.28 if on else 0.18)
        ctx.fill()
        ctx.reset_clip()
    return draw


def f_win_glow(ctx):
    c = 192
    n = 16
    for i in range(n):
        a0 = i * 2 * math.pi / n
        ctx.move_to(c, c)
        ctx.arc(c, c, c, a0 - 0.09, a0 + 0.09)
        ctx.close_path()
    g = cairo.RadialGradient(c, c, 0, c, c, c)
    g.add_color_stop_rgba(0, 1, 0.97, 0.85, 0.55)
    g.add_color_stop_rgba(0.5, 1, 0.93, 0.7, 0.25)
    g.add_color_stop_rgba(1, 1, 0.9, 0.6, 0)
    ctx.set_source(g)
    ctx.fill()
    g = cairo.RadialGradient(c, c, 0, c, c, c * 0.7)
    g.add_color_stop_rgba(0, 1, 0.98, 0.9, 0.7)
    g.add_color_stop_rgba(1, 1, 0.95, 0.8, 0)
    ctx.set_source(g)
    ctx.paint()


def f_win_caption(ctx):
    # a ribbon with folded tails; the caption's text is laid over it by the game
    red, dark = mt.RED, darker(mt.RED, 0.35)
    for sx in (1, -1):
        ctx.save()
        if sx < 0:
            ctx.translate(512, 0)
            ctx.scale(-1, 1)
        polygon = [(4, 36), (96, 36), (96, 116), (4, 116), (34, 76)]
        mt.polygon(ctx, polygon, darker(red, 0.15))
        mt.polygon(ctx, [(64, 100), (96, 116), (96, 100)], dark)
        ctx.restore()
    rounded_rect(ctx, 64, 12, 384, 88, 10)
    ctx.set_source(vgrad(12, 100, lighter(red, 0.12), darker(red, 0.1)))
    ctx.fill()
    ctx.rectangle(64, 20, 384, 2)
    ctx.rectangle(64, 90, 384, 2)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()


def f_particle_dot(ctx):
    g = cairo.RadialGradient(16, 16, 0, 16, 16, 16)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.35, 1, 1, 1, 0.85)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.paint()


def f_particle_glow(ctx):
    g = cairo.RadialGradient(32, 32, 0, 32, 32, 32)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.8)
    g.add_color_stop_rgba(0.25, 1, 1, 1, 0.4)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.paint()


def f_particle_spark(ctx):
    # a streak along +x, for the firework's trails
    ctx.save()
    ctx.translate(32, 8)
    ctx.scale(32, 6)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    g = cairo.LinearGradient(0, 0, 64, 0)
    g.add_color_stop_rgba(0, 1, 1, 1, 0)
    g.add_color_stop_rgba(0.8, 1, 1, 1, 0.9)
    g.add_color_stop_rgba(1, 1, 1, 1, 1)
    ctx.set_source(g)
    ctx.fill()


def f_particle_star(ctx):
    rounded_star(ctx, 20, 21, 18, 8, 2.5)
    ctx.set_source_rgb(*WHITE)
    ctx.fill_preserve()
    ctx.stroke()


def f_level_frame(ctx):
    rounded_rect(ctx, 3, 3, 90, 90, 20)
    ctx.set_line_width(6)
    ctx.set_source_rgb(*IVORY_TOP)
    ctx.stroke()
    rounded_rect(ctx, 0.75, 0.75, 94.5, 94.5, 22)
    ctx.set_line_width(1.5)
    ctx.set_source_rgb(*IVORY_EDGE)
    ctx.stroke()
    rounded_rect(ctx, 6.75, 6.75, 82.5, 82.5, 16)
    ctx.set_source_rgba(*IVORY_EDGE, 0.9)
    ctx.stroke()


def f_level_lock_overlay(ctx):
    rounded_rect(ctx, 0, 0, 96, 96, 20)
    ctx.set_source_rgba(0.03, 0.06, 0.14, 0.55)
    ctx.fill()


def f_level_lock(ctx):
    ctx.arc(36, 38, 32, 0, 2 * math.pi)
    ctx.set_source_rgba(0.05, 0.08, 0.15, 0.3)
    ctx.fill()
    ctx.arc(36, 36, 32, 0, 2 * math.pi)
    ctx.set_source(vgrad(4, 68, IVORY_TOP, IVORY_BOTTOM))
    ctx.fill()
    icon_glyph(ctx, "lock", 40, 36, 35, INK)


def kit_frames():
    """(name, width, height, draw, border or None) in full-resolution pixels."""
    f = [
        ("panel", 128, 128, f_panel, [44, 44, 44, 44]),
        ("panel_inner", 64, 64, f_panel_inner, [20, 20, 20, 20]),
        ("button_primary", 128, 96, button(PRIMARY, darker(TEAL, 0.4), False), [40, 36, 40, 44]),
        ("button_primary_pressed", 128, 96, button(PRIMARY, darker(TEAL, 0.4), True),
         [40, 36, 40, 44]),
        ("button_secondary", 128, 96, button(SECONDARY, IVORY_EDGE, False), [40, 36, 40, 44]),
        ("button_secondary_pressed", 128, 96, button(SECONDARY, IVORY_EDGE, True),
         [40, 36, 40, 44]),
        ("button_round", 112, 112, round_button(ROUND, darker(INK, 0.3)), None),
        ("button_round_secondary", 112, 112, round_button(SECONDARY, IVORY_EDGE), None),
    ]
    f += [(f"icon_{n}", 64, 64, icon(g), None) for n, g in ICON_NAMES]
    f += [
        ("topbar", 128, 128, f_topbar, [32, 8, 32, 36]),
        ("tabbar", 128, 128, f_tabbar, [32, 32, 32, 8]),
        ("tab_selected", 96, 72, f_tab_selected, [28, 28, 28, 28]),
        ("timebar_track", 64, 28, f_timebar_track, [14, 12, 14, 12]),
        ("timebar_fill", 64, 28, f_timebar_fill, [14, 12, 14, 12]),
        ("timebar_handle", 48, 48, f_timebar_handle, None),
        ("stash_panel", 128, 128, f_stash, [32, 32, 32, 32]),
        ("spinner", 128, 128, f_spinner, None),
        ("logo", 480, 560, f_logo, None),
    ]
    f += [(f"chapter_{i:02d}", 128, 128, chapter(g, c), None) for i, (g, c) in enumerate(CHAPTERS)]
    f += [("chapter_classic", 128, 128, chapter_classic, None)]
    f += [(f"difficulty_{n}", 96, 96, difficulty(c, k), None) for n, c, k in DIFFICULTIES]
    f += [(f"language_{code}", 96, 96, language(code, lab), None) for code, lab in LANGUAGES]
    f += [(f"tileset_{s}", 128, 136, tileset(s), None) for s in mt.SKINS]
    f += [
        ("calendar_cell", 80, 84, f_cal_cell, [24, 24, 24, 28]),
        ("calendar_cell_disabled", 80, 80, f_cal_cell_disabled, [24, 24, 24, 24]),
        ("calendar_won", 56, 56, f_cal_won, None),
        ("calendar_selection", 80, 80, f_cal_selection, [24, 24, 24, 24]),
        ("win_star_on", 160, 168, win_star(True), None),
        ("win_star_off", 160, 168, win_star(False), None),
        ("win_glow", 384, 384, f_win_glow, None),
        ("win_caption", 512, 128, f_win_caption, [112, 40, 112, 40]),
        ("particle_dot", 32, 32, f_particle_dot, None),
        ("particle_glow", 64, 64, f_particle_glow, None),
        ("particle_spark", 64, 16, f_particle_spark, None),
        ("particle_star", 40, 40, f_particle_star, None),
        ("level_frame", 96, 96, f_level_frame, [28, 28, 28, 28]),
        ("level_lock_overlay", 96, 96, f_level_lock_overlay, [24, 24, 24, 24]),
        ("level_lock", 72, 72, f_level_lock, None),
    ]
    return f


def build_kit(scale):
    specs = kit_frames()
    frames = [(name, mt.render_frame(w, h, scale, draw)) for name, w, h, draw, _ in specs]
    borders = {name: b for name, _, _, _, b in specs}
    order = sorted(frames, key=lambda nf: (-nf[1].get_height(), nf[0]))
    width = int(round(1024 * scale))
    pos, height = mt.pack(order, width)
    atlas = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(atlas)
    for name, surf in order:
        x, y, _, _ = pos[name]
        ctx.set_source_surface(surf, x, y)
        ctx.paint()
    out = {}
    for name, _ in frames:
        p = pos[name]
        rec = {"x": p[0], "y": p[1], "w": p[2], "h": p[3], "pivotX": 0.5, "pivotY": 0.5}
        if borders[name]:
            rec["border"] = [int(round(v * scale)) for v in borders[name]]
        out[name] = rec
    meta = {"pixelsPerUnit": mt.PIXELS_PER_UNIT * scale}
    if scale != 1.0:
        # The game reads the full-size art's pixels of a reduced kit's frames from it.
        meta["scale"] = scale
    meta["frames"] = out
    return atlas, meta, dict(frames), borders


# ----------------------------------------------------------------------------- backgrounds

# (top colour, bottom colour, pattern) per style: muted, deep enough for ivory tiles to stand out
BACKGROUNDS = {
    "Red": ((0.62, 0.25, 0.25), (0.36, 0.12, 0.15), "waves"),
    "Green": ((0.22, 0.45, 0.39), (0.10, 0.26, 0.24), "lattice"),
    "Pink": ((0.70, 0.38, 0.50), (0.42, 0.18, 0.31), "dots"),
    "Blue": ((0.22, 0.39, 0.60), (0.10, 0.19, 0.36), "waves"),
    "Golden": ((0.70, 0.49, 0.18), (0.42, 0.26, 0.08), "lattice"),
    "Orange": ((0.76, 0.42, 0.20), (0.48, 0.21, 0.10), "dots"),
    "Gray": ((0.42, 0.45, 0.49), (0.20, 0.22, 0.26), "waves"),
    "Violet": ((0.43, 0.31, 0.60), (0.22, 0.14, 0.36), "lattice"),
    "Yellow": ((0.84, 0.70, 0.25), (0.60, 0.44, 0.10), "dots"),
}


def draw_background(ctx, style, size):
    top, bottom, pattern = BACKGROUNDS[style]
    ctx.set_source(vgrad(0, size, top, bottom))
    ctx.paint()
    # a soft light from the upper middle
    g = cairo.RadialGradient(size / 2, size * 0.38, 0, size / 2, size * 0.38, size * 0.75)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.14)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.paint()
    ctx.set_source_rgba(1, 1, 1, 0.05)
    step = 96
    n = size // step
    if pattern == "waves":
        # overlapping arcs in rows (a classic wave pattern)
        step = 120
        n = size // step
        ctx.set_line_width(4)
        for row in range(2 * n + 2):
            y = row * step / 2
            off = (row % 2) * step / 2
            for col in range(-1, n + 2):
                x = col * step + off
                for r in (56, 34):
                    ctx.new_sub_path()
                    ctx.arc(x, y, r, math.pi, 2 * math.pi)
                ctx.stroke()
    elif pattern == "lattice":
        ctx.set_line_width(3)
        for col in range(-n, 2 * n + 1):
            ctx.move_to(col * step, 0)
            ctx.line_to(col * step + size, size)
            ctx.move_to(col * step, 0)
            ctx.line_to(col * step - size, size)
        ctx.stroke()
        for row in range(n + 1):
            for col in range(n + 1):
                x = col * step + (step / 2 if row % 2 else 0)
                ctx.arc(x, row * step + step / 2 * 0, 6, 0, 2 * math.pi)
                ctx.fill()
    else:
        for row in range(2 * n + 1):
            for col in range(n + 2):
                x = col * step + (step / 2 if row % 2 else 0)
                ctx.arc(x, row * step / 2, 9, 0, 2 * math.pi)
                ctx.fill()
    # a gentle vignette keeps the edges quiet on every aspect ratio
    g = cairo.RadialGradient(size / 2, size / 2, size * 0.3, size / 2, size / 2, size * 0.75)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(1, 0, 0, 0, 0.22)
    ctx.set_source(g)
    ctx.paint()


def build_background(style, scale=1.0):
    size = round(BG_SIZE * scale)
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, size, size)
    ctx = cairo.Context(surf)
    ctx.scale(scale, scale)  # the same picture, drawn at fewer pixels
    draw_background(ctx, style, BG_SIZE)
    surf.flush()
    return surf


PREVIEW_W, PREVIEW_H = 144, 224


def preview_frame(bg):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, PREVIEW_W, PREVIEW_H)
    ctx = cairo.Context(surf)
    inner_w, inner_h = PREVIEW_W - 8, PREVIEW_H - 8
    rounded_rect(ctx, 4, 4, inner_w, inner_h, 16)
    ctx.save()
    ctx.clip()
    # the centred portrait crop of the square background
    k = inner_h / BG_SIZE
    ctx.translate(4 + inner_w / 2 - BG_SIZE * k / 2, 4)
    ctx.scale(k, k)
    ctx.set_source_surface(bg, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_GOOD)
    ctx.paint()
    ctx.restore()
    # two tiles to show the contrast
    mini_tile(ctx, 42, 82, 30, 38)
    mini_tile(ctx, 76, 96, 30, 38)
    rounded_rect(ctx, 4, 4, inner_w, inner_h, 16)
    ctx.set_line_width(4)
    ctx.set_source_rgb(*IVORY_TOP)
    ctx.stroke()
    surf.flush()
    return surf


# ----------------------------------------------------------------------------- review sheet


def nine_slice(ctx, surf, border, x, y, w, h):
    """Draw a nine-slice frame stretched to w x h, as the game would."""
    sw, sh = surf.get_width(), surf.get_height()
    l, t, r, b = border
    xs = [(0, l, 0, l), (l, sw - r, l, w - r), (sw - r, sw, w - r, w)]
    ys = [(0, t, 0, t), (t, sh - b, t, h - b), (sh - b, sh, h - b, h)]
    for sx0, sx1, dx0, dx1 in xs:
        for sy0, sy1, dy0, dy1 in ys:
            if sx1 <= sx0 or sy1 <= sy0 or dx1 <= dx0 or dy1 <= dy0:
                continue
            ctx.save()
            ctx.rectangle(x + dx0, y + dy0, dx1 - dx0, dy1 - dy0)
            ctx.clip()
            ctx.translate(x + dx0, y + dy0)
            ctx.scale((dx1 - dx0) / (sx1 - sx0), (dy1 - dy0) / (sy1 - sy0))
            ctx.set_source_surface(surf, -sx0, -sy0)
            ctx.get_source().set_filter(cairo.FILTER_GOOD)
            ctx.paint()
            ctx.restore()


def contact_kit(frames, borders, out_path, bg, scale):
    w, h = 1800, 2800
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, w, h)
    ctx = cairo.Context(surf)
    ctx.set_source_surface(bg, 0, 0)
    ctx.get_source().set_extend(cairo.EXTEND_REFLECT)
    ctx.paint()
    x, y, shelf = 20, 20, 0
    for name, s in frames.items():
        fw, fh = s.get_width(), s.get_height()
        if x + fw + 20 > w:
            x, y, shelf = 20, y + shelf + 40, 0
        ctx.set_source_surface(s, x, y)
        ctx.paint()
        text(ctx, name, 13 if scale == 1 else 11, x + fw / 2, y + fh + 14, WHITE,
             fit=(max(fw, 60) + 10, 16), weight=Pango.Weight.NORMAL)
        x += max(fw, 110) + 20
        shelf = max(shelf, fh)
    # nine-slices stretched, to check the borders
    y += shelf + 60
    x = 20
    for name, b in borders.items():
        if not b:
            continue
        s = frames[name]
        bb = [int(round(v * scale)) for v in b]
        tw, th = int(s.get_width() * 2.6), int(s.get_height() * 1.3)
        if x + tw + 20 > w:
            x, y = 20, y + shelf + 40
            shelf = 0
        nine_slice(ctx, s, bb, x, y, tw, th)
        if name.startswith("button"):
            icon_glyph(ctx, "play_arrow", 40 * scale, x + tw / 2, y + th * 0.42, WHITE
                       if "primary" in name else INK)
        if name == "timebar_track":
            fill_border = [int(round(v * scale)) for v in (14, 12, 14, 12)]
            nine_slice(ctx, frames["timebar_fill"], fill_border, x, y,
                       int(tw * 0.6), th)
            hs = frames["timebar_handle"]
            ctx.set_source_surface(hs, x + int(tw * 0.6) - hs.get_width() / 2,
                                   y + th / 2 - hs.get_height() / 2)
            ctx.paint()
        if name == "win_caption":
            text(ctx, "Well done!", 44 * scale, x + tw / 2, y + th * 0.42, WHITE)
        x += tw + 30
        shelf = max(shelf, th)
    # icons on round buttons, as the HUD shows them
    y += shelf + 50
    x = 20
    for n, _ in ICON_NAMES:
        rb = frames["button_round"]
        ctx.set_source_surface(rb, x, y)
        ctx.paint()
        ic = frames[f"icon_{n}"]
        ctx.set_source_surface(ic, x + rb.get_width() / 2 - ic.get_width() / 2,
                               y + rb.get_height() * 0.48 - ic.get_height() / 2)
        ctx.paint()
        x += rb.get_width() + 16
        if x + rb.get_width() > w:
            x, y = 20, y + rb.get_height() + 16
    surf.write_to_png(out_path)


def contact_backgrounds(bgs, previews, out_path):
    tiles = load_atlas_frames("Default")
    cols = 3
    cw, ch = 560, 560
    w = cols * (cw + 20) + 20
    h = 3 * (ch + 20) + 20 + 260
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, w, h)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.9, 0.9, 0.9)
    ctx.paint()
    for i, style in enumerate(STYLES):
        r, c = divmod(i, cols)
        x0, y0 = 20 + c * (cw + 20), 20 + r * (ch + 20)
        # a landscape crop (16:9) above a portrait crop (9:16), both shrunk
        for (vw, vh, vx, vy) in ((320, 180, x0, y0), (180, 320, x0 + 340, y0)):
            k = max(vw, vh) / BG_SIZE
            ctx.save()
            ctx.rectangle(vx, vy, vw, vh)
            ctx.clip()
            ctx.translate(vx + vw / 2 - BG_SIZE * k / 2, vy + vh / 2 - BG_SIZE * k / 2)
            ctx.scale(k, k)
            ctx.set_source_surface(bgs[style], 0, 0)
            ctx.paint()
            ctx.restore()
            for j in range(4):
                mt.draw_tile_at(ctx, tiles, f"face_{j * 9:02d}", vx + vw / 2 - 56 + (j % 2) * 46,
                                vy + vh / 2 - 50 + (j // 2) * 56, 0.42, None)
        text(ctx, style, 22, x0 + 160, y0 + 220, INK)
        # a full-resolution piece of the pattern
        ctx.save()
        ctx.rectangle(x0, y0 + 250, 320, 300)
        ctx.clip()
        ctx.set_source_surface(bgs[style], x0 - BG_SIZE / 2, y0 + 250 - BG_SIZE / 2)
        ctx.paint()
        ctx.restore()
        mt.draw_tile_at(ctx, tiles, "face_31", x0 + 110, y0 + 330, 1.0, None)
    x = 20
    for style in STYLES:
        ctx.set_source_surface(previews[style], x, h - 250)
        ctx.paint()
        x += PREVIEW_W + 16
    surf.write_to_png(out_path)


# ----------------------------------------------------------------------------- main


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--contact", metavar="DIR", help="also write review sheets to DIR")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; fail if content/ is out of date")
    args = ap.parse_args()
    stale = []

    def emit_png(surf, path):
        buf = io.BytesIO()
        surf.write_to_png(buf)
        data = buf.getvalue()
        if args.check:
            if not os.path.exists(path) or open(path, "rb").read() != data:
                stale.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
        return len(data)

    def emit_json(path, data):
        mt.write_json(path, data, args.check, stale)

    ui = os.path.join(ROOT, "content", "UI")
    bgdir = os.path.join(ROOT, "content", "Backgrounds")
    os.makedirs(ui, exist_ok=True)
    os.makedirs(bgdir, exist_ok=True)
    if args.contact:
        os.makedirs(args.contact, exist_ok=True)

    bgs, previews = {}, {}
    for style in STYLES:
        bgs[style] = build_background(style)
        n = emit_png(bgs[style], os.path.join(bgdir, f"{style}.png"))
        print(f"Backgrounds/{style}: {BG_SIZE} x {BG_SIZE}, {n // 1024} KiB")
        if n >= 600_000:
            raise SystemExit(f"background {style} is {n} bytes, over 600 KB")
        previews[style] = preview_frame(bgs[style])
        # Low-memory devices load the half-size picture.
        small = build_background(style, 0.5)
        n = emit_png(small, os.path.join(bgdir, f"{style}_SD.png"))
        print(f"Backgrounds/{style}_SD: {small.get_width()} x {small.get_height()}, "
              f"{n // 1024} KiB")
    order = [(f"background_{s}", previews[s]) for s in STYLES]
    sheet_w = 5 * (PREVIEW_W + mt.PADDING) + mt.PADDING
    pos, height = mt.pack(order, sheet_w)
    sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, sheet_w, height)
    ctx = cairo.Context(sheet)
    for name, s in order:
        ctx.set_source_surface(s, pos[name][0], pos[name][1])
        ctx.paint()
    emit_png(sheet, os.path.join(bgdir, "Previews.png"))
    emit_json(os.path.join(bgdir, "Previews.json"), {
        "pixelsPerUnit": mt.PIXELS_PER_UNIT,
        "frames": {name: {"x": p[0], "y": p[1], "w": p[2], "h": p[3], "pivotX": 0.5, "pivotY": 0.5}
                   for name, p in pos.items()},
    })
    print(f"Backgrounds/Previews: {sheet.get_width()} x {sheet.get_height()}")

    for suffix, scale in (("", 1.0), ("_SD", 0.5)):
        atlas, meta, frames, borders = build_kit(scale)
        emit_png(atlas, os.path.join(ui, f"Kit{suffix}.png"))
        emit_json(os.path.join(ui, f"Kit{suffix}.json"), meta)
        print(f"UI/Kit{suffix}: {atlas.get_width()} x {atlas.get_height()}, {len(frames)} frames")
        if args.contact:
            contact_kit(frames, borders, os.path.join(args.contact, f"Kit{suffix}.png"),
                        bgs["Green"], scale)
            atlas.write_to_png(os.path.join(args.contact, f"Kit{suffix}_atlas.png"))
    if args.contact:
        contact_backgrounds(bgs, previews, os.path.join(args.contact, "Backgrounds.png"))
    print("fonts used:", ", ".join(sorted(mt.FONTS_SEEN)))
    if stale:
        for path in stale:
            print("out of date:", os.path.relpath(path, ROOT), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
