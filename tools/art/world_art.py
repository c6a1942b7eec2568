#!/usr/bin/env python3
"""Draws the world-object art: keys, treasures, upgrades, doors, exits, a villager, the
world-map entrances, effect sparkles and the three sky layers. Standard library only (PNG
through zlib). Run from anywhere:

    python3 tools/art/world_art.py [--check]

Writes assets/sprites/world_obj.png with its slicing file world_obj.json (16x16 frames in a
grid, tall frames by rectangle, pivots at the bottom for things that stand on the ground),
and assets/sprites/world_obj_sky_base.png, world_obj_sky_clouds1.png, world_obj_sky_clouds2.png
(128x64, repeating sideways)."""
import math
import os
import random
import sys

import pngart
from pngart import CLEAR, INK, Canvas, hexc

OUT = pngart.SPRITES


# --- small things (16x16) ------------------------------------------------------------------

def key():
    c = Canvas(16, 16)
    gold, light, dark = hexc("f2c94c"), hexc("fff1a8"), hexc("b8862b")
    c.ellipse(5, 6, 3.6, 3.6, gold)
    c.ellipse(5, 6, 1.5, 1.5, CLEAR)
    c.rect(8, 5, 14, 6, gold)
    c.rect(11, 7, 12, 9, gold)
    c.rect(13, 7, 14, 8, gold)
    c.put(3, 4, light)
    c.put(4, 3, light)
    c.rect(8, 6, 14, 6, dark)
    c.outline()
    return c


def chest(opened):
    c = Canvas(16, 16)
    wood, dark, band, gold = hexc("9c5a2b"), hexc("6b3a17"), hexc("c9a227"), hexc("f6e27a")
    c.rect(1, 8, 14, 14, wood)
    c.rect(1, 11, 14, 11, dark)
    if opened:
        c.rect(1, 3, 14, 6, dark)
        c.rect(2, 7, 13, 8, gold)
        c.put(5, 7, (255, 255, 255, 255))
    else:
        c.rect(1, 5, 14, 8, wood)
        c.rect(1, 5, 14, 5, hexc("b87442"))
    c.rect(3, 5 if not opened else 8, 3, 14, band)
    c.rect(12, 5 if not opened else 8, 12, 14, band)
    c.rect(7, 9, 8, 11, gold)
    c.outline()
    return c


def heart():
    c = Canvas(16, 16)
    red, light = hexc("e0344b"), hexc("ff9aa8")
    c.ellipse(5.5, 6, 3.6, 3.4, red)
    c.ellipse(10.5, 6, 3.6, 3.4, red)
    for y in range(6, 15):
        half = (14 - y) * 0.9
        c.rect(8 - half, y, 7 + half, y, red)
    c.rect(7, 13, 8, 13, red)
    c.rect(4, 4, 5, 5, light)
    c.rect(6, 9, 9, 9, (255, 255, 255, 200))
    c.rect(7, 8, 8, 10, (255, 255, 255, 200))
    c.outline()
    return c


def crystal():
    c = Canvas(16, 16)
    blue, light, dark = hexc("3f7be0"), hexc("a9d2ff"), hexc("23489b")
    for y in range(1, 15):
        half = (y - 1) * 0.6 if y < 7 else (14 - y) * 0.75
        c.rect(8 - half, y, 7 + half, y, blue)
    c.line(8, 2, 8, 13, light)
    c.line(5, 7, 10, 7, dark)
    c.put(6, 5, light)
    c.outline()
    return c


def sparkle(phase):
    c = Canvas(16, 16)
    col = (255, 250, 200, 255) if phase == 0 else (200, 235, 255, 255)
    r = 6 if phase == 0 else 4
    c.line(8, 8 - r, 8, 7 + r, col)
    c.line(8 - r, 8, 7 + r, 8, col)
    c.rect(7, 7, 8, 8, (255, 255, 255, 255))
    if phase == 1:
        for d in (3, -3):
            c.put(8 + d, 8 + d, col)
            c.put(8 + d, 8 - d, col)
    return c


def arrow_sign():
    c = Canvas(16, 16)
    post, board, ink = hexc("7a4a22"), hexc("d9a866"), hexc("4a2a10")
    c.rect(7, 8, 8, 15, post)
    c.rect(1, 2, 14, 8, board)
    c.line(3, 5, 11, 5, ink)
    c.line(9, 3, 11, 5, ink)
    c.line(9, 7, 11, 5, ink)
    c.outline()
    return c


def town_icon():
    c = Canvas(16, 16)
    wall, roof, door = hexc("efe2c4"), hexc("c0392b"), hexc("5b3a1e")
    c.rect(2, 8, 13, 14, wall)
    for y in range(2, 9):
        half = (y - 2) * 1.0
        c.rect(8 - half - 0.5, y, 7 + half + 0.5, y, roof)
    c.rect(7, 11, 8, 14, door)
    c.rect(4, 10, 5, 11, hexc("7fb3e6"))
    c.rect(10, 10, 11, 11, hexc("7fb3e6"))
    c.outline()
    return c


def dungeon_icon():
    c = Canvas(16, 16)
    rock, dark, hole = hexc("8a8f99"), hexc("5d616b"), hexc("15111c")
    c.ellipse(8, 11, 7.5, 7, rock)
    c.rect(0, 11, 15, 15, rock)
    c.ellipse(8, 13, 3.6, 4.5, hole)
    c.rect(5, 13, 11, 15, hole)
    c.put(3, 8, dark)
    c.put(12, 7, dark)
    c.put(10, 5, dark)
    c.outline()
    return c


# --- tall things (16x32) -------------------------------------------------------------------

def door(locked):
    c = Canvas(16, 32)
    stone, wood, dark, iron = hexc("8d8f98"), hexc("8b5a2b"), hexc("5a3716"), hexc("3c3f46")
    c.rect(0, 4, 15, 31, stone)
    c.ellipse(8, 8, 8, 6, stone)
    c.rect(2, 9, 13, 31, wood)
    c.ellipse(8, 9.5, 6, 5, wood)
    for x in (5, 10):
        c.rect(x, 6, x, 31, dark)
    c.rect(2, 14, 13, 14, iron)
    c.rect(2, 25, 13, 25, iron)
    if locked:
        c.rect(6, 18, 9, 22, hexc("f2c94c"))
        c.rect(7, 19, 8, 20, INK)
        c.put(7, 21, INK)
    else:
        c.rect(11, 19, 12, 20, hexc("f2c94c"))
    c.outline()
    return c


def villager():
    c = Canvas(16, 32)
    skin, hair, robe, belt = hexc("f1c7a1"), hexc("6b4226"), hexc("3f8f5f"), hexc("c9a227")
    c.ellipse(8, 12, 4, 4.2, skin)
    c.rect(4, 7, 11, 9, hair)
    c.put(4, 10, hair)
    c.put(11, 10, hair)
    c.put(6, 12, INK)
    c.put(9, 12, INK)
    c.rect(7, 14, 8, 14, hexc("b5654a"))
    for y in range(17, 31):
        half = 3 + (y - 17) * 0.28
        c.rect(8 - half, y, 7 + half, y, robe)
    c.rect(4, 22, 11, 22, belt)
    c.rect(5, 31, 6, 31, hexc("4a2a10"))
    c.rect(9, 31, 10, 31, hexc("4a2a10"))
    c.rect(2, 19, 3, 24, skin)
    c.rect(12, 19, 13, 24, skin)
    c.outline()
    return c


def portal():
    """The touch exit: a swirl of light in a stone frame."""
    c = Canvas(16, 32)
    stone, glow, core = hexc("6d6f78"), hexc("7fe0ff"), hexc("e8fbff")
    c.rect(0, 2, 15, 31, stone)
    c.ellipse(8, 17, 6, 13, glow)
    c.ellipse(8, 17, 3, 8, core)
    for i in range(6):
        a = i * math.pi / 3
        c.put(8 + math.cos(a) * 4, 17 + math.sin(a) * 9, hexc("3fb6e0"))
    c.outline()
    return c


# --- sky layers (128x64, repeat sideways) --------------------------------------------------

def sky_base():
    c = Canvas(128, 64)
    top, bottom = (88, 140, 214), (196, 226, 246)
    for y in range(64):
        t = y / 63
        col = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        c.rect(0, y, 127, y, col)
    hill = hexc("8fbf8a")
    for x in range(128):
        h = 50 + 5 * math.sin(x / 128 * 2 * math.pi * 2) + 3 * math.sin(x / 128 * 2 * math.pi * 5 + 1)
        c.rect(x, int(h), x, 63, hill)
    return c


def clouds(seed, count, shade):
    rng = random.Random(seed)
    c = Canvas(128, 64)
    for _ in range(count):
        cx, cy = rng.uniform(0, 128), rng.uniform(6, 34)
        for _ in range(5):
            ox, oy = rng.uniform(-8, 8), rng.uniform(-2, 2)
            rx, ry = rng.uniform(4, 9), rng.uniform(2.5, 4.5)
            for dx in (-128, 0, 128):  # wrap so the layer repeats without a seam
                c.ellipse(cx + ox + dx, cy + oy, rx, ry, shade)
    return c


def main():
    small = [key(), chest(False), chest(True), heart(), crystal(), sparkle(0), sparkle(1),
             arrow_sign(), town_icon(), dungeon_icon()]
    names = ["key", "chest", "chest_open", "hp_upgrade", "mp_upgrade", "sparkle0", "sparkle1",
             "sign", "town", "dungeon"]
    tall = [("door_locked", door(True)), ("door_open", door(False)), ("villager", villager()),
            ("portal", portal())]
    w = 16 * len(small)
    sheet = Canvas(w, 48)
    for i, f in enumerate(small):
        sheet.blit(f, i * 16, 0)
    frames = []
    for i, (name, f) in enumerate(tall):
        sheet.blit(f, i * 16, 16)
        frames.append({"name": name, "rect": [i * 16, 16, 16, 32], "pivot": [0.5, 0.0]})
    pngart.save_png(os.path.join(OUT, "world_obj.png"), sheet)
    meta = {"pivot": [0.5, 0.5], "grid": {"width": 16, "height": 16, "count": len(small)},
            "names": names, "frames": frames}
    pngart.save_json(os.path.join(OUT, "world_obj.json"), meta)
    for name, canvas in (("world_obj_sky_base", sky_base()),
                         ("world_obj_sky_clouds1", clouds(7, 5, (255, 255, 255, 235))),
                         ("world_obj_sky_clouds2", clouds(11, 4, (226, 236, 250, 200)))):
        pngart.save_png(os.path.join(OUT, name + ".png"), canvas)
    return pngart.finish()


if __name__ == "__main__":
    sys.exit(main())
