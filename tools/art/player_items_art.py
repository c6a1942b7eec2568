#!/usr/bin/env python3
"""Draws the hand-item, floating-text and death-effect art: assets/sprites/items*.png and
their slicing files. Standard library only (PNG through zlib). Run from anywhere:

    python3 tools/art/player_items_art.py [--check]

Every picture is drawn from code below, so it can be changed and drawn again."""
import math
import os
import sys

import pngart
from pngart import Canvas

OUT = pngart.SPRITES


INK = (28, 20, 36, 255)
STEEL = (200, 210, 226, 255)
STEEL_D = (120, 132, 156, 255)
GOLD = (236, 188, 60, 255)
GOLD_D = (160, 110, 30, 255)
WOOD = (150, 96, 52, 255)
WOOD_D = (96, 58, 32, 255)
SWOOSH = (255, 255, 255, 150)


def swoosh(c, cx, cy, r0, r1, a0, a1, col):
    for y in range(c.h):
        for x in range(c.w):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            a = math.degrees(math.atan2(cy - (y + 0.5), x + 0.5 - cx))
            if r0 <= d <= r1 and a0 <= a <= a1:
                t = (a - a0) / max(a1 - a0, 1)
                c.put(x, y, (col[0], col[1], col[2], int(col[3] * (0.35 + 0.65 * t))))


# --- blades: 32 x 32 cells, drawn pointing towards +x, pivot at the left middle (the hand)
def sword():
    c = Canvas(32, 32)
    swoosh(c, 2, 16, 10, 15, -70, 70, SWOOSH)
    c.stroke(3, 16, 6, 16, WOOD, 2)
    c.stroke(7, 13, 7, 19, GOLD, 2)
    c.stroke(9, 16, 26, 16, STEEL, 3)
    c.stroke(9, 15, 26, 15, (240, 244, 250, 255))
    c.stroke(27, 16, 29, 16, STEEL_D, 1)
    c.outline(INK, alpha_above=128, skip_own=False)
    return c


def morning_star():
    c = Canvas(32, 32)
    swoosh(c, 2, 14, 12, 16, -80, 20, SWOOSH)  # the arc sweeps low
    c.stroke(3, 16, 10, 17, WOOD, 2)
    c.stroke(10, 17, 18, 22, STEEL_D, 1)  # the chain
    c.disc(21, 23, 4.5, STEEL)
    for a in range(0, 360, 60):
        x = 21 + math.cos(math.radians(a)) * 6
        y = 23 + math.sin(math.radians(a)) * 6
        c.put(x, y, STEEL_D)
    c.disc(20, 22, 1.5, (250, 250, 255, 255))
    c.outline(INK, alpha_above=128, skip_own=False)
    return c


def dragon_claw():
    c = Canvas(32, 32)
    swoosh(c, 2, 16, 16, 22, -40, 40, (255, 190, 120, 140))
    c.stroke(3, 16, 12, 16, (110, 40, 40, 255), 3)
    for dy in (-4, 0, 4):
        c.stroke(12, 16 + dy * 0.4, 30, 16 + dy, (236, 226, 200, 255), 2)
        c.put(30, 16 + dy, INK)
    c.outline(INK, alpha_above=128, skip_own=False)
    return c


def fist():
    c = Canvas(32, 32)
    swoosh(c, 2, 16, 6, 9, -45, 45, (255, 255, 255, 110))
    c.rect(5, 13, 10, 19, (240, 196, 150, 255))
    c.rect(9, 13, 11, 19, (220, 170, 130, 255))
    c.stroke(6, 15, 9, 15, (200, 150, 110, 255))
    c.outline(INK, alpha_above=128, skip_own=False)
    return c


# --- shots: 16 x 16 cells, centred, pointing towards +x
def boomerang():
    c = Canvas(16, 16)
    c.stroke(3, 4, 8, 8, WOOD, 3)
    c.stroke(8, 8, 3, 12, WOOD, 3)
    c.stroke(4, 4, 8, 7, (196, 140, 84, 255))
    c.outline(INK, alpha_above=128, skip_own=False)
    return c


def knife():
    c = Canvas(16, 16)
    c.stroke(2, 8, 5, 8, WOOD_D, 2)
    c.stroke(6, 8, 14, 8, STEEL, 2)
    c.put(14, 7, (250, 250, 255, 255))
    c.outline(INK, alpha_above=128, skip_own=False)
    return c


def ninja_star():
    c = Canvas(16, 16)
    for a in range(0, 360, 90):
        x = 8 + math.cos(math.radians(a + 20)) * 6
        y = 8 + math.sin(math.radians(a + 20)) * 6
        c.stroke(8, 8, x, y, STEEL, 2)
    c.disc(8, 8, 1.5, STEEL_D)
    c.outline(INK, alpha_above=128, skip_own=False)
    return c


def axe():
    c = Canvas(16, 16)
    c.stroke(3, 13, 11, 4, WOOD, 2)
    c.disc(11, 5, 4, STEEL, 0)
    c.disc(8, 3, 2.5, (0, 0, 0, 0))
    c.stroke(13, 3, 14, 7, (250, 250, 255, 255))
    c.outline(INK, alpha_above=128, skip_own=False)
    return c


def orb(core, rim, glow):
    c = Canvas(16, 16)
    c.disc(8, 8, 6.5, glow)
    c.disc(8, 8, 5, rim)
    c.disc(9, 7, 3, core)
    c.disc(10, 6, 1.2, (255, 255, 255, 255))
    for x in range(0, 4):  # a tail behind the orb (towards -x)
        c.put(x, 8, glow)
        c.put(x + 1, 7 if x % 2 else 9, glow)
    return c


def whirlwind():
    c = Canvas(16, 16)
    for i, r in enumerate((6, 5, 4, 3)):
        y = 3 + i * 3
        c.stroke(8 - r, y, 8 + r, y, (214, 244, 236, 230), 2)
    c.stroke(7, 14, 9, 14, (214, 244, 236, 200))
    c.outline((70, 130, 130, 200), alpha_above=128, skip_own=False)
    return c


# --- the quake pulse: 48 x 48, centred
def quake(frame):
    c = Canvas(48, 48)
    r = 8 + frame * 5
    c.disc(24, 24, r, (200, 150, 80, 200 - frame * 30), r - 4)
    c.disc(24, 24, r - 4, (255, 220, 150, 90 - frame * 15), r - 6)
    for a in range(0, 360, 45):
        x = 24 + math.cos(math.radians(a + frame * 10)) * (r - 2)
        y = 24 + math.sin(math.radians(a + frame * 10)) * (r - 2)
        c.rect(int(x), int(y), int(x) + 1, int(y) + 1, (120, 80, 40, 255))
    return c


# --- effects: 16 x 16 cells
def sparkle(col):
    c = Canvas(16, 16)
    c.stroke(8, 2, 8, 14, col)
    c.stroke(2, 8, 14, 8, col)
    c.stroke(5, 5, 11, 11, (col[0], col[1], col[2], 140))
    c.stroke(11, 5, 5, 11, (col[0], col[1], col[2], 140))
    c.disc(8, 8, 2, (255, 255, 255, 255))
    return c


def puff(frame):
    c = Canvas(16, 16)
    r = 3 + frame * 1.5
    shade = 230 - frame * 30
    c.disc(8, 8, r, (shade, shade, shade + 10, 255 - frame * 50))
    c.disc(7, 7, r * 0.5, (255, 255, 255, 200 - frame * 40))
    return c


def skull():
    c = Canvas(16, 16)
    c.disc(8, 7, 5, (236, 232, 220, 255))
    c.rect(5, 10, 11, 13, (236, 232, 220, 255))
    c.rect(5, 6, 6, 8, INK)
    c.rect(10, 6, 11, 8, INK)
    c.put(8, 9, INK)
    for x in (6, 8, 10):
        c.put(x, 13, INK)
    c.outline(INK, alpha_above=128, skip_own=False)
    return c


def potion(liquid, big=False):
    c = Canvas(16, 16)
    r = 5.5 if big else 4.5
    c.disc(8, 10, r, (220, 230, 240, 255))
    c.disc(8, 10.5, r - 1, liquid)
    c.rect(6, 2, 10, 5, (220, 230, 240, 255))
    c.rect(6, 1, 10, 2, WOOD)
    c.put(6, 9, (255, 255, 255, 255))
    c.outline(INK, alpha_above=128, skip_own=False)
    return c


def sheet(name, cell, frames, pivot, extra=None):
    out = pngart.pack([art for _, art in frames], cell[0], cell[1], min(len(frames), 8))
    pngart.save_png(os.path.join(OUT, name + ".png"), out)
    meta = {"pixelsPerUnit": 16, "pivot": pivot,
            "grid": {"width": cell[0], "height": cell[1], "count": len(frames)},
            "names": [fname for fname, _ in frames]}
    if extra:
        meta.update(extra)
    pngart.save_json(os.path.join(OUT, name + ".json"), meta)


def main():
    sheet("items_blades", (32, 32), [
        ("sword", sword()), ("morningstar", morning_star()), ("dragonclaw", dragon_claw()), ("fist", fist()),
    ], [0.0625, 0.5])
    sheet("items_shots", (16, 16), [
        ("boomerang", boomerang()), ("knife", knife()), ("star", ninja_star()), ("axe", axe()),
        ("water", orb((150, 220, 255, 255), (40, 120, 220, 255), (60, 160, 255, 120))),
        ("fire", orb((255, 240, 150, 255), (240, 110, 30, 255), (255, 80, 20, 120))),
        ("wind", whirlwind()),
    ], [0.5, 0.5])
    sheet("items_quake", (48, 48), [("pulse%d" % i, quake(i)) for i in range(4)], [0.5, 0.5])
    sheet("items_fx", (16, 16), [
        ("sparkle_hp", sparkle((120, 170, 255, 255))), ("sparkle_mp", sparkle((120, 255, 150, 255))),
        ("puff0", puff(0)), ("puff1", puff(1)), ("puff2", puff(2)), ("puff3", puff(3)), ("skull", skull()),
        ("potion_hp", potion((220, 40, 60, 255))), ("potion_mp", potion((40, 110, 230, 255))),
        ("potion_hihp", potion((255, 60, 120, 255), True)), ("potion_himp", potion((60, 200, 255, 255), True)),
        ("elixir", potion((250, 210, 60, 255), True)),
    ], [0.5, 0.5])
    return pngart.finish()


if __name__ == "__main__":
    sys.exit(main())
