#!/usr/bin/env python3
"""Draws the render test art: sprites, a sky in three layers and a tileset with animated water.

Everything is drawn here from code, pixel by pixel, so the pictures can be rebuilt and changed
without an image editor:  python3 tools/art/render_art.py [--check]  (writes into assets/ and
the render tests' fixtures).
"""
import math
import os
import random
import sys

import pngart
from pngart import ROOT, SPRITES, TILES, Canvas, hexc

FIXTURES = os.path.join(ROOT, "tests", "platform", "render", "fixtures")


# --- sprites ---------------------------------------------------------------------------------

OUTLINE = hexc("1b1526")


def hero_frame(step):
    """A small adventurer, 16x16, facing right; step 0..3 moves the legs."""
    c = Canvas(16, 16)
    pal = {
        "h": hexc("6b3d2a"), "H": hexc("8e5a3c"),          # hair
        "s": hexc("f2c6a0"), "S": hexc("d9a27c"),          # skin
        "e": hexc("1b1526"),                               # eye
        "t": hexc("3f7fbf"), "T": hexc("2c5a8c"),          # tunic
        "b": hexc("7a4a26"),                               # belt
        "l": hexc("4a3a5a"), "L": hexc("33283f"),          # legs
        "f": hexc("3a2418"),                               # boots
    }
    head = [
        "....hhhh....",
        "...hHHHhh...",
        "...hsssSh...",
        "...sssesS...",
        "...ssssS....",
        "....SSS.....",
    ]
    body = [
        "...TtttT....",
        "..TtttttT...",
        "..sTtttTs...",
        "...bbbbb....",
        "...TtttT....",
    ]
    c.pattern(2, 1, head, pal)
    c.pattern(2, 7, body, pal)
    legs = {
        0: ["...ll.ll....", "...ll.ll....", "...ff.ff...."],
        1: ["...ll..ll...", "..ll....ll..", "..ff....ff.."],
        2: ["....lll.....", "....ll.l....", "....ff.f...."],
        3: ["..ll...ll...", "..ll....ll..", ".ff.....ff.."],
    }[step]
    c.pattern(2, 12, legs, {"l": pal["l"], "f": pal["f"]})
    c.outline(OUTLINE, alpha_above=0, skip_own=False)
    return c


def slime_frame(squash):
    c = Canvas(16, 16)
    body, light, dark = hexc("58c05a"), hexc("9be37a"), hexc("2f7d3c")
    top = 6 + squash
    for y in range(top, 15):
        t = (y - top) / max(1, 14 - top)
        half = int(3 + 4.5 * math.sqrt(max(0.0, min(1.0, t * 1.4))))
        for x in range(8 - half, 8 + half):
            col = dark if y >= 13 or x == 8 - half else body
            c.put(x, y, col)
    c.put(5, top + 2, light)
    c.put(6, top + 1, light)
    c.put(6, top + 2, light)
    c.put(6, top + 4, OUTLINE)
    c.put(9, top + 4, OUTLINE)
    c.outline(OUTLINE, alpha_above=0, skip_own=False)
    return c


def crate():
    c = Canvas(16, 16)
    wood, light, dark = hexc("b07a3f"), hexc("d29c5a"), hexc("7a4e24")
    c.box(1, 1, 14, 14, wood)
    for i in range(1, 15):
        c.put(i, 1, light)
        c.put(1, i, light)
        c.put(i, 14, dark)
        c.put(14, i, dark)
    for i in range(2, 14):
        c.put(i, i, dark)
        c.put(i + 1 if i < 13 else i, i, light)
    c.outline(OUTLINE, alpha_above=0, skip_own=False)
    return c


def spark():
    c = Canvas(8, 8)
    for y in range(8):
        for x in range(8):
            d = math.hypot(x - 3.5, y - 3.5) / 4.0
            a = max(0.0, 1.0 - d)
            c.put(x, y, (255, 255, 255, int(255 * a * a)))
    return c


def sky_base():
    c = Canvas(128, 64)
    top, bottom = hexc("2b4a8a"), hexc("9fc7e8")
    for y in range(64):
        t = y / 63.0
        col = tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)) + (255,)
        for x in range(128):
            c.put(x, y, col)
    # Distant hills that repeat seamlessly across the width.
    for x in range(128):
        h = 10 + 4 * math.sin(x / 128 * 2 * math.pi * 2) + 2 * math.sin(x / 128 * 2 * math.pi * 5)
        for y in range(int(64 - h), 64):
            c.put(x, y, hexc("5d7fa6"))
    return c


def clouds(seed, alpha, count, y_range):
    rnd = random.Random(seed)
    c = Canvas(128, 64)
    for _ in range(count):
        cx, cy = rnd.randrange(128), rnd.randrange(*y_range)
        for _ in range(6):
            ox, oy, r = rnd.randrange(-8, 9), rnd.randrange(-2, 3), rnd.randrange(3, 6)
            for y in range(cy + oy - r, cy + oy + r + 1):
                for x in range(cx + ox - r * 2, cx + ox + r * 2 + 1):
                    if ((x - cx - ox) / 2.0) ** 2 + (y - cy - oy) ** 2 <= r * r:
                        shade = 255 if y < cy + oy else 225
                        c.blend(x % 128, y, (shade, shade, 255, alpha))
    return c


# --- tiles -----------------------------------------------------------------------------------

def tile_grass(rnd):
    t = Canvas(16, 16)
    dirt, dirt2, grass, grass2 = hexc("8a5a34"), hexc("6e4426"), hexc("5fae3c"), hexc("3f8a2c")
    t.box(0, 0, 16, 16, dirt)
    for _ in range(10):
        t.put(rnd.randrange(16), rnd.randrange(6, 16), dirt2)
    for x in range(16):
        depth = 4 + (1 if (x * 7) % 5 == 0 else 0)
        for y in range(depth):
            t.put(x, y, grass if y < depth - 1 else grass2)
        t.put(x, 0, hexc("8fd45a"))
    return t


def tile_dirt(rnd):
    t = Canvas(16, 16)
    t.box(0, 0, 16, 16, hexc("8a5a34"))
    for _ in range(14):
        t.put(rnd.randrange(16), rnd.randrange(16), hexc("6e4426"))
    for _ in range(4):
        t.put(rnd.randrange(16), rnd.randrange(16), hexc("a8744a"))
    return t


def tile_stone(rnd):
    t = Canvas(16, 16)
    base, light, dark = hexc("7d7f8c"), hexc("a3a6b3"), hexc("545664")
    t.box(0, 0, 16, 16, base)
    for y0, offset in ((0, 0), (8, 4)):
        for x in range(16):
            t.put(x, y0, dark)
        for x0 in range(offset, 16 + offset, 8):
            for y in range(y0, y0 + 8):
                t.put(x0 % 16, y, dark)
            t.put((x0 + 1) % 16, y0 + 1, light)
            t.put((x0 + 2) % 16, y0 + 1, light)
    return t


def tile_brick(rnd):
    t = Canvas(16, 16)
    t.box(0, 0, 16, 16, hexc("a4473a"))
    mortar = hexc("d8c8b0")
    for y in (0, 4, 8, 12):
        for x in range(16):
            t.put(x, y, mortar)
        for x in (range(0, 16, 8) if y % 8 == 0 else range(4, 16, 8)):
            for yy in range(y, y + 4):
                t.put(x, yy, mortar)
    return t


def tile_water(frame):
    t = Canvas(16, 16)
    deep, mid, foam = hexc("2a5ea8"), hexc("3d7fd0"), hexc("bfe3ff")
    t.box(0, 0, 16, 16, deep)
    for y in range(16):
        for x in range(16):
            v = math.sin((x + frame * 4) / 16 * 2 * math.pi) + math.sin((y * 2 + x - frame * 4) / 16 * 2 * math.pi)
            if v > 0.9:
                t.put(x, y, mid)
    for x in range(16):
        if int(2 + 1.5 * math.sin((x + frame * 4) / 16 * 2 * math.pi)) == 2:
            t.put(x, 1, foam)
        t.put(x, 0, mid)
    return t


def tile_flower(rnd):
    t = Canvas(16, 16)
    stem, petal, centre = hexc("3f8a2c"), hexc("f06aa0"), hexc("ffe066")
    for y in range(9, 16):
        t.put(7, y, stem)
    t.put(6, 12, stem)
    t.put(5, 11, stem)
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        t.put(7 + dx, 7 + dy, petal)
    t.put(7, 7, centre)
    t.outline(OUTLINE, alpha_above=0, skip_own=False)
    return t


def tile_cloud_block(rnd):
    t = Canvas(16, 16)
    t.box(0, 0, 16, 16, hexc("e8d8a8"))
    for i in range(16):
        t.put(i, 0, hexc("fff4cf"))
        t.put(0, i, hexc("fff4cf"))
        t.put(i, 15, hexc("a8905c"))
        t.put(15, i, hexc("a8905c"))
    t.box(6, 4, 4, 8, hexc("a8905c"))
    t.box(7, 5, 2, 6, hexc("fff4cf"))
    return t


def main():
    sheet = Canvas(64, 16)
    for i in range(4):
        sheet.blit(hero_frame(i), i * 16, 0)
    pngart.save_png(os.path.join(SPRITES, "renderHero.png"), sheet)
    pngart.save(os.path.join(SPRITES, "renderHero.json"),
               '{\n  "pivot": [0.5, 0.0],\n  "grid": {"width": 16, "height": 16},\n'
               '  "names": ["walk0", "walk1", "walk2", "walk3"]\n}\n')

    slime = Canvas(32, 16)
    slime.blit(slime_frame(0), 0, 0)
    slime.blit(slime_frame(2), 16, 0)
    pngart.save_png(os.path.join(SPRITES, "renderSlime.png"), slime)
    pngart.save(os.path.join(SPRITES, "renderSlime.json"),
               '{\n  "pivot": [0.5, 0.0],\n  "grid": {"width": 16, "height": 16},\n  "names": ["idle", "squash"]\n}\n')

    pngart.save_png(os.path.join(SPRITES, "renderCrate.png"), crate())
    pngart.save_png(os.path.join(SPRITES, "renderSpark.png"), spark())
    pngart.save_png(os.path.join(SPRITES, "renderSkyBase.png"), sky_base())
    pngart.save_png(os.path.join(SPRITES, "renderSkyClouds1.png"), clouds(7, 200, 5, (8, 28)))
    pngart.save_png(os.path.join(SPRITES, "renderSkyClouds2.png"), clouds(11, 140, 7, (4, 40)))

    # Tileset: 8 columns x 2 rows. Row 0: grass, dirt, stone, brick, flower, block, -, -;
    # row 1: water frames 0..3.
    rnd = random.Random(3)
    tiles = Canvas(128, 32)
    for i, draw in enumerate((tile_grass, tile_dirt, tile_stone, tile_brick, tile_flower, tile_cloud_block)):
        tiles.blit(draw(rnd), i * 16, 0)
    for f in range(4):
        tiles.blit(tile_water(f), f * 16, 16)
    pngart.save_png(os.path.join(TILES, "renderTiles.png"), tiles)


def fixtures():
    """Plain pictures whose every pixel the render tests can predict."""
    red, green, blue, white, yellow = hexc("ff0000"), hexc("00ff00"), hexc("0000ff"), hexc("ffffff"), hexc("ffff00")
    quads = Canvas(16, 16)
    quads.box(0, 0, 8, 8, red)
    quads.box(8, 0, 8, 8, green)
    quads.box(0, 8, 8, 8, blue)
    quads.box(8, 8, 8, 8, white)
    pngart.save_png(os.path.join(FIXTURES, "sprites", "quads.png"), quads)
    strip = Canvas(48, 16)
    for i, c in enumerate((red, green, blue)):
        strip.box(i * 16, 0, 16, 16, c)
    pngart.save_png(os.path.join(FIXTURES, "sprites", "strip.png"), strip)
    pngart.save_png(os.path.join(FIXTURES, "sprites", "bad.png"), strip)
    tiles = Canvas(64, 16)
    for i, c in enumerate((red, green, blue, yellow)):
        tiles.box(i * 16, 0, 16, 16, c)
    pngart.save_png(os.path.join(FIXTURES, "tiles", "solid.png"), tiles)


if __name__ == "__main__":
    main()
    fixtures()
    sys.exit(pngart.finish())
