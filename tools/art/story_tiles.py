#!/usr/bin/env python3
"""Draws the story's tile sets and character sprites. Standard library only (PNG via zlib).

    python3 tools/art/story_tiles.py [--check]

Writes, below assets/:
- tiles/story_<theme>.png and .tsx for the side-view themes village, forest, cave, castle,
  snow and mountain. Every theme uses the same sixteen slots (SLOTS below), so one map layout
  reads in any theme; only the palette and the details change.
- tiles/story_world.png and .tsx: the world-map terrain. Each tile carries "terrainType"
  (Water, Grass, Desert, Forest, Snow, SnowForest) and the collider type "LOLWUT" (water,
  mountains and cliffs are "Grid", so the hero cannot walk on them); water is animated.
  Roads, bridges and shores come in one piece per way they join their neighbours (road_ne,
  bridge_ew, shore_sw...), roads also per ground they cross (desertroad_ew...):
  tools/story/story_maps.py picks the piece from the cells around.
- tiles/story_worldicons.png and .tsx: towns, castles, caves and peaks drawn over the terrain.
- sprites/story_people.png and .json: the story's characters and props, 16 x 24, feet at
  the bottom (pivot 0.5, 0).
"""
import math
import os
import sys

import pngart
from pngart import SPRITES, TILES, Canvas, hexc, noise, shade

T = 16

# Slot layout shared by the side-view themes (index = tile id in the .tsx).
SLOTS = [
    "top",        # 0  solid ground with its surface (grass, snow, moss...)
    "fill",       # 1  solid ground below the surface
    "platform",   # 2  thin ledge: collides in its top five pixels only
    "back",       # 3  background wall (drawn behind, never collides)
    "back2",      # 4  background wall, variant (crack, window...)
    "decoA",      # 5  tall thing: trunk, pillar, torch post
    "decoB",      # 6  leafy or hanging thing: leaves, banner, crystal
    "decoC",      # 7  small ground thing: bush, flowers, stalagmite
    "door",       # 8  a doorway
    "brick",      # 9  solid wall, variant
    "roof",       # 10 solid roof or ceiling
    "window",     # 11 lit window or lamp
    "sign",       # 12 sign post
    "far",        # 13 far background (distant hills, deep dark)
    "canopy",     # 14 top of a tall thing (tree crown, pillar capital, battlement)
    "top2",       # 15 solid surface, variant
]

THEMES = {
    "village": dict(surface="#5fae3c", soil="#8a5a34", rock="#7d7f86", back="#a77b4f", wood="#7a4a28",
                    leaf="#3f8f35", accent="#d64b3b", light="#ffd36b", far="#9cc8e8"),
    "forest": dict(surface="#4a8f30", soil="#6b4528", rock="#5d5a52", back="#3b5a2a", wood="#5a3a22",
                   leaf="#2f6f2a", accent="#ff7a2a", light="#ffb347", far="#6a7f5a"),
    "cave": dict(surface="#6f6a80", soil="#4a4558", rock="#5a5568", back="#2c2838", wood="#6a5038",
                 leaf="#55c0d8", accent="#9a6bd8", light="#9ff0ff", far="#1c1a26"),
    "castle": dict(surface="#8a8a94", soil="#66666f", rock="#77777f", back="#4a4652", wood="#6a4228",
                   leaf="#b02a35", accent="#d8b040", light="#ffcc55", far="#35323c"),
    "snow": dict(surface="#f2f6ff", soil="#7a8aa0", rock="#8ea0b8", back="#b8d0e8", wood="#5a4a3a",
                 leaf="#2f5f4a", accent="#8fd8ff", light="#ffffff", far="#d8e8f8"),
    "mountain": dict(surface="#6a5a4a", soil="#4a3a32", rock="#5a4a44", back="#3a2a28", wood="#4a3020",
                     leaf="#8a2a1a", accent="#ff5a1a", light="#ffaa33", far="#2a1a1a"),
}


# ------------------------------------------------------------------ side-view tiles

def textured(c, base, seed, lo=0.82, hi=0.28):
    for y in range(T):
        for x in range(T):
            c.put(x, y, shade(base, lo + hi * noise(x, y, seed)))


def tile_fill(p, theme, variant=0):
    c = Canvas(T, T)
    soil = hexc(p["soil"])
    textured(c, soil, 3 + variant)
    for i in range(4):  # pebbles
        x, y = int(noise(i, variant, 7) * 14) + 1, int(noise(variant, i, 8) * 14) + 1
        c.rect(x, y, x + 1, y, shade(hexc(p["rock"]), 1.1))
    return c


def tile_top(p, theme, variant=0):
    c = tile_fill(p, theme, variant)
    surf = hexc(p["surface"])
    for x in range(T):
        depth = 4 + int(noise(x, variant, 11) * 2.5)
        for y in range(depth):
            c.put(x, y, shade(surf, 0.85 + 0.3 * noise(x, y, 12 + variant)))
        c.put(x, depth, shade(surf, 0.6))
    if theme == "village" or theme == "forest":
        for x in range(0, T, 3):  # grass blades
            c.put(x + variant % 2, 0, shade(surf, 1.25))
    if theme == "snow":
        for x in range(T):
            c.put(x, 0, hexc("#ffffff"))
    if theme == "mountain" and variant:
        for x in range(2, 14, 5):
            c.rect(x, 1, x + 1, 2, hexc(p["accent"]))
    return c


def tile_brick(p, theme, color=None):
    c = Canvas(T, T)
    base = hexc(color or p["rock"])
    mortar = shade(base, 0.55)
    for y in range(T):
        for x in range(T):
            row = y // 4
            if y % 4 == 3 or (x + (4 if row % 2 else 0)) % 8 == 7:
                c.put(x, y, mortar)
            else:
                c.put(x, y, shade(base, 0.85 + 0.25 * noise(x, y, 21)))
    return c


def tile_back(p, theme, variant=0):
    c = Canvas(T, T)
    base = hexc(p["back"])
    if theme in ("village",):  # planks
        for y in range(T):
            for x in range(T):
                edge = x % 8 == 0
                c.put(x, y, shade(base, 0.6 if edge else 0.85 + 0.2 * noise(x // 8, y, 31)))
    elif theme in ("castle", "cave", "mountain"):
        for y in range(T):
            for x in range(T):
                row = y // 8
                m = y % 8 == 7 or (x + (8 if row % 2 else 0)) % 16 == 15
                c.put(x, y, shade(base, 0.6 if m else 0.85 + 0.2 * noise(x, y, 32)))
    else:
        textured(c, base, 33, 0.9, 0.15)
    if variant:
        if theme in ("village", "castle"):
            c.rect(4, 3, 11, 11, shade(base, 0.45))
            c.rect(5, 4, 10, 10, hexc(p["light"]))
            c.rect(7, 4, 8, 10, shade(base, 0.45))
            c.rect(5, 7, 10, 7, shade(base, 0.45))
        else:
            for i in range(7):  # cracks
                c.put(3 + i, 4 + (i * 7) % 5, shade(base, 0.5))
    return c


def tile_far(p, theme):
    c = Canvas(T, T)
    base = hexc(p["far"])
    for y in range(T):
        for x in range(T):
            hill = 8 + 3 * math.sin(x / 3.0)
            c.put(x, y, shade(base, 0.75 if y > hill else 0.95))
    return c


def tile_platform(p, theme):
    c = Canvas(T, T)
    col = hexc(p["wood"]) if theme in ("village", "forest", "castle") else hexc(p["rock"])
    if theme == "snow":
        col = hexc("#a8d8f0")
    c.rect(0, 0, T - 1, 4, col)
    c.rect(0, 0, T - 1, 0, shade(col, 1.3))
    c.rect(0, 4, T - 1, 4, shade(col, 0.55))
    for x in (3, 12):
        c.rect(x, 5, x, 7, shade(col, 0.6))
    return c


def tile_decoA(p, theme):
    c = Canvas(T, T)
    if theme in ("village", "forest", "snow"):
        trunk = hexc(p["wood"]) if theme != "forest" else hexc("#3a2a1e")
        c.rect(5, 0, 10, T - 1, trunk)
        for y in range(0, T, 3):
            c.put(6 + y % 4, y, shade(trunk, 0.6))
        c.rect(5, 0, 5, T - 1, shade(trunk, 0.7))
    elif theme == "mountain":
        c.rect(6, 2, 9, T - 1, hexc("#d8d0c0"))  # a bone pillar
        c.disc(8, 3, 3, hexc("#e8e0d0"))
    else:
        stone = hexc(p["rock"])
        c.rect(4, 0, 11, T - 1, stone)
        c.rect(4, 0, 4, T - 1, shade(stone, 1.25))
        c.rect(11, 0, 11, T - 1, shade(stone, 0.6))
    return c


def tile_canopy(p, theme):
    c = Canvas(T, T)
    if theme in ("village", "forest", "snow"):
        leaf = hexc(p["leaf"])
        if theme == "snow":  # pine
            for y in range(T):
                half = 1 + (y % 8)
                c.rect(8 - half, y, 8 + half - 1, y, shade(leaf, 0.9 + 0.2 * noise(0, y, 5)))
            c.rect(6, 0, 9, 1, hexc("#ffffff"))
        else:
            c.disc(8, 9, 7.5, leaf)
            for i in range(10):
                c.put(int(noise(i, 1, 41) * 14) + 1, int(noise(i, 2, 41) * 12) + 3, shade(leaf, 1.35))
            if theme == "forest":
                for i in range(6):  # embers in the burning wood
                    c.put(int(noise(i, 3, 42) * 14) + 1, int(noise(i, 4, 42) * 10) + 4, hexc(p["accent"]))
    else:
        stone = hexc(p["rock"])
        c.rect(2, 8, 13, T - 1, stone)
        c.rect(2, 8, 13, 9, shade(stone, 1.3))
        if theme == "castle":
            for x in (2, 7, 12):
                c.rect(x, 4, x + 1, 7, stone)
    return c


def tile_decoB(p, theme):
    c = Canvas(T, T)
    acc = hexc(p["leaf"]) if theme in ("village", "forest") else hexc(p["accent"])
    if theme == "castle":  # banner
        c.rect(3, 0, 12, 11, hexc(p["leaf"]))
        c.rect(3, 0, 12, 0, hexc(p["accent"]))
        c.rect(7, 4, 8, 7, hexc(p["accent"]))
        for x in range(3, 13):
            if x % 2:
                c.put(x, 12, hexc(p["leaf"]))
    elif theme in ("cave", "snow"):  # crystal / icicle
        for y in range(12):
            half = max(0, 4 - y // 3)
            c.rect(8 - half, y, 8 + half - 1, y, shade(acc, 0.8 + 0.04 * y))
    elif theme == "mountain":  # lava glow crack
        for x in range(T):
            y = 8 + int(3 * math.sin(x / 2.0))
            c.rect(x, y, x, y + 1, hexc(p["accent"]))
    else:  # hanging leaves
        for x in range(0, T, 2):
            length = 4 + int(noise(x, 0, 51) * 9)
            c.rect(x, 0, x + 1, length - 1, shade(acc, 0.8 + 0.3 * noise(x, 1, 52)))
    return c


def tile_decoC(p, theme):
    c = Canvas(T, T)
    if theme in ("village", "forest"):
        leaf = hexc(p["leaf"])
        c.disc(8, 12, 6, leaf)
        c.disc(5, 11, 3, shade(leaf, 1.2))
        flower = hexc(p["accent"]) if theme == "village" else hexc("#ffdd55")
        for x in (4, 9, 12):
            c.put(x, 9 + x % 3, flower)
    elif theme == "snow":
        c.disc(8, 13, 6, hexc("#ffffff"))
        c.disc(6, 12, 3, hexc("#e8f0ff"))
    elif theme == "mountain":
        c.rect(3, 12, 12, 15, hexc("#d8d0c0"))  # bones
        c.disc(5, 12, 2, hexc("#e8e0d0"))
    else:  # stalagmite / rubble
        rock = hexc(p["rock"])
        for y in range(4, T):
            half = (y - 4) // 2
            c.rect(8 - half, y, 8 + half, y, shade(rock, 0.9 + 0.2 * noise(0, y, 61)))
    return c


def tile_door(p, theme):
    c = Canvas(T, T)
    frame = hexc(p["rock"]) if theme not in ("village",) else hexc(p["wood"])
    c.rect(1, 0, 14, T - 1, shade(frame, 0.7))
    c.rect(3, 2, 12, T - 1, hexc(p["wood"]))
    for x in (5, 8, 11):
        c.rect(x, 2, x, T - 1, shade(hexc(p["wood"]), 0.65))
    c.rect(10, 9, 11, 10, hexc(p["light"]))
    return c


def tile_roof(p, theme):
    c = Canvas(T, T)
    if theme == "village":
        base = hexc(p["accent"])
        for y in range(T):
            for x in range(T):
                scallop = (y % 4 == 3) or ((x + (2 if (y // 4) % 2 else 0)) % 4 == 0 and y % 4 == 2)
                c.put(x, y, shade(base, 0.6 if scallop else 0.9 + 0.15 * noise(x, y, 71)))
        return c
    return tile_brick(p, theme, p["back"] if theme != "snow" else "#6a7a90")


def tile_window(p, theme):
    c = Canvas(T, T)
    light = hexc(p["light"])
    if theme in ("village", "castle"):
        c.rect(7, 0, 8, 5, hexc("#333333"))  # a hanging lamp
        c.rect(5, 6, 10, 11, shade(light, 0.8))
        c.rect(6, 7, 9, 10, light)
    else:  # a torch
        c.rect(7, 7, 8, T - 1, hexc(p["wood"]))
        c.disc(8, 5, 3, hexc("#ff8a2a"))
        c.disc(8, 5, 1.6, light)
    return c


def tile_sign(p, theme):
    c = Canvas(T, T)
    wood = hexc(p["wood"]) if theme != "snow" else hexc("#7a5a3a")
    c.rect(7, 6, 8, T - 1, shade(wood, 0.8))
    c.rect(2, 2, 13, 7, wood)
    c.rect(2, 2, 13, 2, shade(wood, 1.3))
    for x in range(4, 12, 2):
        c.put(x, 5, shade(wood, 0.5))
    return c


def side_tiles(theme):
    p = THEMES[theme]
    return [
        tile_top(p, theme), tile_fill(p, theme), tile_platform(p, theme), tile_back(p, theme),
        tile_back(p, theme, 1), tile_decoA(p, theme), tile_decoB(p, theme), tile_decoC(p, theme),
        tile_door(p, theme), tile_brick(p, theme), tile_roof(p, theme), tile_window(p, theme),
        tile_sign(p, theme), tile_far(p, theme), tile_canopy(p, theme), tile_top(p, theme, 1),
    ]


def write_sheet(name, tiles, columns, tsx_tiles):
    rows = (len(tiles) + columns - 1) // columns
    sheet = pngart.pack(tiles, T, T, columns)
    pngart.save_png(os.path.join(TILES, name + ".png"), sheet)
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<tileset version="1.8" tiledversion="1.8.2" name="{name}" tilewidth="{T}" tileheight="{T}" '
        f'tilecount="{len(tiles)}" columns="{columns}">',
        f' <image source="{name}.png" width="{sheet.w}" height="{sheet.h}"/>',
    ]
    lines += tsx_tiles
    lines.append("</tileset>")
    pngart.save(os.path.join(TILES, name + ".tsx"), "\n".join(lines) + "\n")


def side_tsx():
    # The ledge collides in its top five pixels; everything else on a collision layer is a
    # whole cell. Slot names go into the tile's type so Tiled shows what each one is for.
    out = []
    for i, slot in enumerate(SLOTS):
        if slot == "platform":
            out += [f' <tile id="{i}" type="{slot}">',
                    '  <objectgroup draworder="index" id="2">',
                    f'   <object id="1" x="0" y="0" width="{T}" height="5"/>',
                    '  </objectgroup>', ' </tile>']
        else:
            out.append(f' <tile id="{i}" type="{slot}"/>')
    return out


# ------------------------------------------------------------------ world map

# Sides of a world cell as the bits of a mask: for a road, the neighbours it runs on to; for a
# shore, the neighbours that are water. North is up in the picture and +y in the world.
SIDES = "nesw"


def sides(mask):
    return "".join(side for i, side in enumerate(SIDES) if mask >> i & 1)


def road_kind(mask, ground=""):
    """The road piece joining the sides in mask: "road_ne", "desertroad_ew", "road_spot"..."""
    return ground + "road_" + (sides(mask) or "spot")


def side_mask(letters):
    return sum(1 << SIDES.index(ch) for ch in letters if ch in SIDES)


WORLD = [
    # (name, terrainType, collider); the first twelve keep their ids from before roads joined
    ("water", "Water", "Grid"),
    ("water2", "Water", "Grid"),
    ("grass", "Grass", "None"),
    ("road_ns", "Grass", "None"),
    ("desert", "Desert", "None"),
    ("forest", "Forest", "None"),
    ("snow", "Snow", "None"),
    ("snowforest", "SnowForest", "None"),
    ("mountain", "Grass", "Grid"),
    ("snowpeak", "Snow", "Grid"),
    ("shore_s", "Grass", "None"),
    ("bridge_ns", "Grass", "None"),
]
# Roads join their neighbours whichever way they run; shores put their sand on the water's side.
WORLD += [(road_kind(m), "Grass", "None") for m in range(16) if road_kind(m) != "road_ns"]
WORLD += [("bridge_ew", "Grass", "None")]
WORLD += [("shore_" + sides(m), "Grass", "None") for m in range(1, 16) if sides(m) != "s"]
# Roads through the desert, the snow and the woods keep the ground they cross at their sides.
# They count as "Grass" underfoot like every road.
ROAD_GROUNDS = ("desert", "snow", "forest")
WORLD += [(road_kind(m, g), "Grass", "None") for g in ROAD_GROUNDS for m in range(16)]
WORLD_IDS = {kind: i for i, (kind, _, _) in enumerate(WORLD)}

ROAD = hexc("#c8a870")
SAND = hexc("#e8d8a0")


def road(c, mask):
    """A road six pixels wide through the middle of the cell, with an arm to each side in mask
    reaching the cell's edge, so neighbouring pieces meet whichever way the road turns. Its
    edge against the grass is a shade darker."""
    lo, hi = 5, 10

    def on_road(x, y):
        if not (0 <= x < T and 0 <= y < T):
            return True  # past the cell's edge only an arm reaches, and it goes on there
        inx, iny = lo <= x <= hi, lo <= y <= hi
        return (inx and iny) or (inx and y < lo and mask & 1) or (iny and x > hi and mask & 2) \
            or (inx and y > hi and mask & 4) or (iny and x < lo and mask & 8)

    for y in range(T):
        for x in range(T):
            if on_road(x, y):
                edge = not all(on_road(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                c.put(x, y, shade(ROAD, (0.75 if edge else 0.9) + 0.2 * noise(x, y, 83)))


def world_tile(kind):
    c = Canvas(T, T)
    if kind in ("water", "water2"):
        phase = 0 if kind == "water" else 2
        for y in range(T):
            for x in range(T):
                wave = (x + y * 2 + phase) % 8 == 0 and (y + phase) % 4 == 0
                c.put(x, y, hexc("#8fd0ff") if wave else shade(hexc("#2f6fc0"), 0.9 + 0.15 * noise(x, y, 81)))
    elif kind == "grass" or kind.startswith("shore_"):
        textured(c, hexc("#5fb24a"), 82, 0.85, 0.25)
        mask = side_mask(kind[6:]) if kind != "grass" else 0
        for bit, (x0, y0, x1, y1) in enumerate(((0, 0, T - 1, 2), (13, 0, T - 1, T - 1),
                                                 (0, 13, T - 1, T - 1), (0, 0, 2, T - 1))):
            if mask >> bit & 1:
                c.rect(x0, y0, x1, y1, SAND)
    elif "road_" in kind:
        ground, _, letters = kind.partition("road_")
        if ground == "forest":
            textured(c, hexc("#3f8a35"), 85, 0.8, 0.2)  # the floor between the trees
        else:
            c = world_tile(ground or "grass")
        road(c, 0 if letters == "spot" else side_mask(letters))
    elif kind.startswith("bridge_"):
        for y in range(T):
            for x in range(T):
                c.put(x, y, shade(hexc("#2f6fc0"), 0.95))
        # Planks laid across the way, the gaps between them running across too.
        wood, gap = hexc("#8a5a34"), hexc("#5a3a22")
        if kind == "bridge_ns":
            c.rect(3, 0, 12, T - 1, wood)
            for y in range(0, T, 3):
                c.rect(3, y, 12, y, gap)
        else:
            c.rect(0, 3, T - 1, 12, wood)
            for x in range(0, T, 3):
                c.rect(x, 3, x, 12, gap)
    elif kind == "desert":
        textured(c, hexc("#e0c070"), 84, 0.9, 0.18)
        for x in range(T):
            c.put(x, 5 + int(2 * math.sin(x / 2.5)), hexc("#c8a050"))
    elif kind == "forest":
        textured(c, hexc("#3f8a35"), 85, 0.8, 0.2)
        for cx, cy in ((4, 5), (11, 4), (7, 11), (13, 12)):
            c.disc(cx, cy, 3.2, hexc("#2a6a2a"))
            c.disc(cx - 1, cy - 1, 1.5, hexc("#4aa040"))
    elif kind == "snow":
        textured(c, hexc("#eef4ff"), 86, 0.92, 0.08)
    elif kind == "snowforest":
        textured(c, hexc("#eef4ff"), 86, 0.92, 0.08)
        for cx in (4, 11):
            for y in range(3, 13):
                half = (y - 3) // 3 + 1
                c.rect(cx - half, y, cx + half - 1, y, hexc("#2f5f4a"))
    elif kind in ("mountain", "snowpeak"):
        textured(c, hexc("#5fb24a") if kind == "mountain" else hexc("#eef4ff"), 87, 0.85, 0.2)
        for y in range(2, T):
            half = (y - 2) // 2 + 1
            c.rect(8 - half, y, 8 + half - 1, y, shade(hexc("#8a7a6a"), 0.85 + 0.1 * (y % 3)))
        c.rect(7, 2, 8, 4, hexc("#ffffff"))
    return c


ICONS = ["village", "castle", "cave", "gate", "peak", "town", "harbour", "tower"]


def world_icon(kind):
    c = Canvas(T, T)
    wall, roof, dark = hexc("#e8dcc0"), hexc("#c8453a"), hexc("#2a2030")
    if kind in ("village", "town", "harbour"):
        for ox in ((2, 9) if kind != "village" else (4,)):
            c.rect(ox, 8, ox + 5, 13, wall)
            for y in range(4, 8):
                c.rect(ox + (7 - y) - 3 + 3, y, ox + 6 - (7 - y) + -1, y, roof)
            c.rect(ox + 2, 10, ox + 3, 13, dark)
        if kind == "harbour":
            c.rect(0, 14, T - 1, T - 1, hexc("#2f6fc0"))
    elif kind in ("castle", "tower"):
        stone = hexc("#9a9aa8") if kind == "castle" else hexc("#5a4a5a")
        c.rect(2, 5, 13, 14, stone)
        for x in (2, 6, 10):
            c.rect(x, 3, x + 2, 4, stone)
        c.rect(6, 9, 9, 14, dark)
        c.rect(7, 0, 7, 3, hexc("#6a4228"))
        c.rect(8, 0, 10, 1, roof if kind == "castle" else hexc("#55aa33"))
    elif kind == "cave":
        c.disc(8, 11, 7, hexc("#7a6a5a"))
        c.disc(8, 13, 4, dark)
    elif kind == "gate":
        c.rect(2, 3, 13, 14, hexc("#6a5a4a"))
        c.rect(5, 7, 10, 14, hexc("#3a2a28"))
        c.rect(7, 9, 8, 10, hexc("#ffcc33"))
    elif kind == "peak":
        for y in range(1, 15):
            half = y // 2 + 1
            c.rect(8 - half, y, 8 + half - 1, y, hexc("#5a3a32"))
        c.rect(6, 1, 9, 3, hexc("#ff5a1a"))
    return c


# ------------------------------------------------------------------ people and props

PEOPLE = ["oren", "pip", "mira", "hagen", "tam", "valdric", "bram", "ilse", "elswyth", "ferryman",
          "innkeep", "doll", "altar", "hoard", "falcon", "sign", "keyzeth", "stone"]


def person(hair, skin, coat, legs, hat=None, crown=False, dress=False, small=False, beard=None):
    c = Canvas(16, 24)
    top = 6 if small else 0
    c.rect(5, top + 3, 10, top + 8, hexc(skin))          # head
    c.rect(5, top + 2, 10, top + 3, hexc(hair))          # hair
    c.rect(6, top + 5, 6, top + 5, hexc("#20202a"))      # eyes
    c.rect(9, top + 5, 9, top + 5, hexc("#20202a"))
    if beard:
        c.rect(5, top + 7, 10, top + 9, hexc(beard))
    if hat:
        c.rect(4, top + 1, 11, top + 2, hexc(hat))
        c.rect(6, top - 1 if top else 0, 9, top, hexc(hat))
    if crown:
        c.rect(5, top + 0, 10, top + 1, hexc("#ffd040"))
        for x in (5, 8, 10):
            c.put(x, max(0, top - 1), hexc("#ffd040"))
    body_bottom = 21 if not dress else 24
    c.rect(4, top + 9, 11, body_bottom - 1, hexc(coat))      # body
    c.rect(3, top + 10, 3, top + 15, hexc(skin))         # hands
    c.rect(12, top + 10, 12, top + 15, hexc(skin))
    if not dress:
        c.rect(5, 21, 6, 23, hexc(legs))
        c.rect(9, 21, 10, 23, hexc(legs))
    c.outline(alpha_above=0)
    return c


def prop(kind):
    c = Canvas(16, 24)
    if kind == "doll":
        c.rect(6, 12, 9, 15, hexc("#f0d0b0"))
        c.rect(5, 11, 10, 12, hexc("#d8a040"))
        c.rect(5, 16, 10, 21, hexc("#d05080"))
        c.rect(6, 22, 6, 23, hexc("#f0d0b0"))
        c.rect(9, 22, 9, 23, hexc("#f0d0b0"))
    elif kind == "altar":
        c.rect(1, 14, 14, 23, hexc("#a8b8c8"))
        c.rect(0, 12, 15, 14, hexc("#c8d8e8"))
        c.rect(5, 4, 10, 11, hexc("#8fd8ff", 160))
    elif kind == "hoard":
        for i in range(14):
            x, y = 1 + int(noise(i, 0, 91) * 13), 14 + int(noise(i, 1, 91) * 9)
            c.disc(x, y, 2, hexc("#ffd040"))
        c.rect(4, 16, 11, 23, hexc("#8a5a34"))
        c.rect(4, 16, 11, 17, hexc("#ffd040"))
    elif kind == "falcon":
        c.rect(5, 14, 10, 19, hexc("#8a6a4a"))
        c.rect(2, 15, 4, 16, hexc("#6a4a3a"))
        c.rect(11, 15, 13, 16, hexc("#6a4a3a"))
        c.rect(10, 12, 12, 14, hexc("#8a6a4a"))
        c.put(13, 13, hexc("#ffcc33"))
        c.rect(6, 20, 6, 23, hexc("#ffcc33"))
        c.rect(9, 20, 9, 23, hexc("#ffcc33"))
    elif kind == "sign":
        c.rect(7, 12, 8, 23, hexc("#6a4a2a"))
        c.rect(1, 6, 14, 13, hexc("#9a6a3a"))
        for x in range(3, 13, 2):
            c.put(x, 10, hexc("#3a2a1a"))
    elif kind == "keyzeth":
        c.disc(8, 10, 4, hexc("#8fd8ff"))
        c.disc(8, 10, 2, hexc("#ffffff", 0))
        c.rect(7, 14, 8, 22, hexc("#8fd8ff"))
        c.rect(9, 19, 11, 19, hexc("#8fd8ff"))
        c.rect(9, 22, 10, 22, hexc("#8fd8ff"))
    elif kind == "stone":
        c.rect(3, 8, 12, 23, hexc("#8a8a94"))
        c.rect(5, 12, 10, 12, hexc("#3a3a44"))
        c.rect(5, 16, 10, 16, hexc("#3a3a44"))
    c.outline(alpha_above=0)
    return c


def people():
    looks = {
        "oren": person("#d8d8d8", "#e8c0a0", "#6a5a8a", "#3a3a4a", beard="#e8e8e8"),
        "pip": person("#c87a2a", "#f0c8a8", "#3a8ad8", "#4a3a2a", small=True),
        "mira": person("#8a3a2a", "#f0c8a8", "#3aa870", "#3a3a3a", dress=True),
        "hagen": person("#a8a8a8", "#d8b090", "#7a4a2a", "#3a2a1a", hat="#4a3a2a", beard="#c8c8c8"),
        "tam": person("#4a3a2a", "#e0b898", "#8a8a98", "#4a4a58", hat="#6a6a78"),
        "valdric": person("#5a3a2a", "#e0b898", "#a02a35", "#2a2a3a", crown=True, beard="#5a3a2a"),
        "bram": person("#2a2a2a", "#c89878", "#8a6a3a", "#3a2a1a", beard="#2a2a2a"),
        "ilse": person("#d8c070", "#f0c8a8", "#7a8aa8", "#3a3a4a", hat="#9aa0b0"),
        "elswyth": person("#e8d080", "#f4d0b8", "#6a4ac8", "#2a2a3a", crown=True, dress=True),
        "ferryman": person("#6a6a6a", "#c89878", "#3a5a7a", "#2a2a2a", hat="#2a3a4a"),
        "innkeep": person("#6a3a1a", "#e8c0a0", "#c8a070", "#4a3a2a", dress=True),
    }
    frames = []
    for name in PEOPLE:
        frames.append(looks[name] if name in looks else prop(name))
    pngart.save_png(os.path.join(SPRITES, "story_people.png"), pngart.pack(frames, 16, 24))
    pngart.save_json(os.path.join(SPRITES, "story_people.json"),
                     {"pivot": [0.5, 0.0], "grid": {"width": 16, "height": 24}, "names": PEOPLE})


def main():
    for theme in THEMES:
        write_sheet("story_" + theme, side_tiles(theme), 8, side_tsx())
    world = [world_tile(k) for k, _, _ in WORLD]
    tsx = []
    for i, (kind, terrain, col) in enumerate(WORLD):
        tsx += [f' <tile id="{i}" type="{kind}">', '  <properties>',
                f'   <property name="terrainType" value="{terrain}"/>',
                f'   <property name="LOLWUT" value="{col}"/>', '  </properties>']
        if kind == "water":
            tsx += ['  <animation>', '   <frame tileid="0" duration="600"/>',
                    '   <frame tileid="1" duration="600"/>', '  </animation>']
        tsx.append(' </tile>')
    write_sheet("story_world", world, 16, tsx)
    write_sheet("story_worldicons", [world_icon(k) for k in ICONS], len(ICONS),
                [f' <tile id="{i}" type="{k}"/>' for i, k in enumerate(ICONS)])
    people()
    return pngart.finish()


if __name__ == "__main__":
    sys.exit(main())
