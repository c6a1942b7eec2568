#!/usr/bin/env python3
"""Draws the story's tile sets and character sprites. Standard library only (PNG via zlib).

    python3 tools/art/story_tiles.py [--check]

Writes, below assets/:
- tiles/story_<theme>.png and .tsx for the side-view themes (THEMES below: one per place, the
  burning woods and the woods healed apart). Every theme uses the same slots (SLOTS below), so
  one map layout reads in any theme; only the palette and the details change.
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
    "floor",      # 16 a wall's top walked on indoors: carpet, planks, flagstones
    "water",      # 17 still water, drawn only (a ford, a flooded street)
    "boatL",      # 18 the stern half of a moored boat
    "boatR",      # 19 its bow half
]

# Each place its own palette; the drawing below adds each one's details (charred trunks,
# banners and carpets, timber and torches, quays and boats, ruins and seaweed...).
THEMES = {
    "village": dict(surface="#5fae3c", soil="#8a5a34", rock="#7d7f86", back="#a77b4f", wood="#7a4a28",
                    leaf="#3f8f35", accent="#d64b3b", light="#ffd36b", far="#9cc8e8"),
    # The burning woods: ash on the grass, charred trunks and crowns with embers in them.
    "forest": dict(surface="#6a5e50", soil="#4a3426", rock="#4a4642", back="#2a2420", wood="#231a15",
                   leaf="#2e2826", accent="#ff6a1a", light="#ffb347", far="#5a2a1a"),
    # The same woods once the fire is out.
    "woods": dict(surface="#4a8f30", soil="#6b4528", rock="#5d5a52", back="#3b5a2a", wood="#5a3a22",
                  leaf="#2f6f2a", accent="#ffdd55", light="#ffb347", far="#6a7f5a"),
    "temple": dict(surface="#c8b27a", soil="#9a8456", rock="#a8905e", back="#5e5038", wood="#6a5038",
                   leaf="#3fc0a8", accent="#3fc0a8", light="#aaffee", far="#2a2418"),
    "cave": dict(surface="#6f6a80", soil="#4a4558", rock="#5a5568", back="#2c2838", wood="#6a5038",
                 leaf="#55c0d8", accent="#9a6bd8", light="#9ff0ff", far="#1c1a26"),
    "castle": dict(surface="#d8d0c0", soil="#a89e8e", rock="#b8b0a0", back="#7a6e62", wood="#6a4228",
                   leaf="#b02a35", accent="#e8c050", light="#ffdd77", far="#3a3440"),
    "goblin": dict(surface="#5a4a3a", soil="#3a3230", rock="#4a4444", back="#2a2626", wood="#6a4a2a",
                   leaf="#5a6a2a", accent="#c8d040", light="#ff9a2a", far="#1a1616"),
    "snow": dict(surface="#f2f6ff", soil="#7a8aa0", rock="#8ea0b8", back="#b8d0e8", wood="#5a4a3a",
                 leaf="#2f5f4a", accent="#8fd8ff", light="#ffffff", far="#d8e8f8"),
    "ice": dict(surface="#dff4ff", soil="#5a8abc", rock="#8ac0e8", back="#3a6a9a", wood="#5a4a3a",
                leaf="#2f5f4a", accent="#bff0ff", light="#e8ffff", far="#2a4a6a"),
    "mountain": dict(surface="#f4f8ff", soil="#5e6068", rock="#7a7c86", back="#4a4c58", wood="#4a3a30",
                     leaf="#2f4a48", accent="#a8d8ff", light="#ffffff", far="#8ab0d8"),
    "river": dict(surface="#9a9486", soil="#6a5a48", rock="#8a8478", back="#e0d0b0", wood="#6a4a2e",
                  leaf="#4a7a3a", accent="#4a6a8a", light="#ffd88a", far="#6a9ab8"),
    "harbour": dict(surface="#4e6e5e", soil="#3e4a4a", rock="#6a7a78", back="#5a6a6a", wood="#4a3a2e",
                    leaf="#3a6a4a", accent="#6a8a8a", light="#c8e8d8", far="#3a5a6a"),
    "desert": dict(surface="#e8c878", soil="#c89a58", rock="#c8885a", back="#a87048", wood="#7a5a3a",
                   leaf="#4a8a3a", accent="#e86a3a", light="#fff0b0", far="#e8b878"),
}

TREES = ("village", "forest", "woods", "snow", "mountain")   # trunks and crowns
STONE_HALLS = ("castle", "cave", "temple", "goblin", "ice", "harbour")


# ------------------------------------------------------------------ side-view tiles

def textured(c, base, seed, lo=0.82, hi=0.28):
    for y in range(T):
        for x in range(T):
            c.put(x, y, shade(base, lo + hi * noise(x, y, seed)))


def cobbles(c, base, seed, size=5):
    """Rounded stones with dark joints: quays, flagstones, worn floors."""
    for y in range(T):
        for x in range(T):
            row = y // size
            joint = y % size == size - 1 or (x + (size // 2 if row % 2 else 0)) % (size + 1) == size
            c.put(x, y, shade(base, 0.6 if joint else 0.85 + 0.25 * noise(x // 3, y // 3, seed)))


def tile_fill(p, theme, variant=0):
    c = Canvas(T, T)
    soil = hexc(p["soil"])
    if theme in ("mountain", "goblin"):   # rock strata
        for y in range(T):
            for x in range(T):
                band = (y + int(2 * math.sin((x + 7 * variant) / 3.0))) % 6 == 0
                c.put(x, y, shade(soil, 0.7 if band else 0.85 + 0.25 * noise(x, y, 3 + variant)))
    elif theme in ("temple", "castle"):
        cobbles(c, soil, 4 + variant, 8)
    else:
        textured(c, soil, 3 + variant)
    for i in range(4):  # pebbles
        x, y = int(noise(i, variant, 7) * 14) + 1, int(noise(variant, i, 8) * 14) + 1
        c.rect(x, y, x + 1, y, shade(hexc(p["rock"]), 1.1))
    return c


def tile_top(p, theme, variant=0):
    c = tile_fill(p, theme, variant)
    surf = hexc(p["surface"])
    if theme in ("river",):   # a stone quay with its timber edge
        cobbles(c, surf, 13 + variant)
        c.rect(0, 0, T - 1, 1, shade(hexc(p["wood"]), 1.1))
        c.rect(0, 2, T - 1, 2, shade(hexc(p["wood"]), 0.6))
        if variant:
            c.rect(6, 3, 9, 6, shade(hexc(p["rock"]), 0.5))  # a mooring ring
            c.rect(7, 4, 8, 5, shade(surf, 0.9))
        return c
    for x in range(T):
        depth = 4 + int(noise(x, variant, 11) * 2.5)
        for y in range(depth):
            c.put(x, y, shade(surf, 0.85 + 0.3 * noise(x, y, 12 + variant)))
        c.put(x, depth, shade(surf, 0.6))
    if theme in ("village", "woods"):
        for x in range(0, T, 3):  # grass blades
            c.put(x + variant % 2, 0, shade(surf, 1.25))
    if theme == "forest":   # ash, stubble burnt black, a few embers still glowing
        for x in range(0, T, 3):
            c.put(x + variant % 2, 0, hexc("#1a1410"))
        for i in range(2 + variant):
            c.put(int(noise(i, variant, 14) * 15), 1 + int(noise(variant, i, 15) * 3), hexc(p["accent"]))
    if theme in ("snow", "mountain", "ice"):
        for x in range(T):
            c.put(x, 0, hexc("#ffffff"))
    if theme == "harbour":   # seaweed and puddles on the wet stones
        for x in range(1, T, 4):
            c.rect(x, 0, x, 1 + int(noise(x, variant, 16) * 3), hexc(p["leaf"]))
        if variant:
            c.rect(4, 1, 10, 2, hexc("#7ab0c0"))
    if theme == "desert":
        for x in range(T):
            c.put(x, 2 + int(1.5 * math.sin((x + variant * 5) / 2.5)), shade(surf, 0.8))
    if theme == "temple":   # a carved border on the worn floor
        for x in range(1, T, 4):
            c.rect(x, 2, x + 1, 3, hexc(p["accent"]))
    if theme == "goblin":   # trampled mud and straw
        for x in range(0, T, 5):
            c.put(x + variant, 1, hexc("#c8a850"))
    return c


def tile_brick(p, theme, color=None):
    c = Canvas(T, T)
    base = hexc(color or p["rock"])
    mortar = shade(base, 0.55)
    if theme == "goblin" and color is None:   # rough blocks, no two alike
        for y in range(T):
            for x in range(T):
                row = y // 5
                m = y % 5 == 4 or (x + row * 5) % 7 == 6
                c.put(x, y, mortar if m else shade(base, 0.75 + 0.35 * noise(x // 2, y // 2, 22)))
        return c
    for y in range(T):
        for x in range(T):
            row = y // 4
            if y % 4 == 3 or (x + (4 if row % 2 else 0)) % 8 == 7:
                c.put(x, y, mortar)
            else:
                c.put(x, y, shade(base, 0.85 + 0.25 * noise(x, y, 21)))
    if theme == "harbour" and color is None:   # salt and weed in the joints
        for x in range(0, T, 3):
            c.put(x, 3 + 4 * (x % 3), hexc(p["leaf"]))
    return c


def tile_back(p, theme, variant=0):
    c = Canvas(T, T)
    base = hexc(p["back"])
    if theme == "village":  # log planks
        for y in range(T):
            for x in range(T):
                edge = x % 8 == 0
                c.put(x, y, shade(base, 0.6 if edge else 0.85 + 0.2 * noise(x // 8, y, 31)))
    elif theme == "river":  # plaster between dark timbers
        textured(c, base, 34, 0.92, 0.1)
        beam = hexc("#4a3020")
        c.rect(0, 0, 1, T - 1, beam)
        c.rect(0, 14, T - 1, 15, beam)
        if not variant:
            c.line(2, 13, 13, 2, beam)
            c.line(3, 13, 14, 2, beam)
    elif theme == "goblin":  # rough dark stone, soot-streaked
        for y in range(T):
            for x in range(T):
                row = y // 8
                m = y % 8 == 7 or (x + (8 if row % 2 else 0)) % 16 == 15
                c.put(x, y, shade(base, 0.6 if m else 0.8 + 0.3 * noise(x, y, 35)))
        for x in (4, 11):
            c.rect(x, 0, x, 4 + int(noise(x, 0, 38) * 6), shade(base, 0.5))
    elif theme == "temple":  # carved blocks with glyphs
        for y in range(T):
            for x in range(T):
                m = y % 8 == 7 or x % 8 == 7
                c.put(x, y, shade(base, 0.6 if m else 0.85 + 0.2 * noise(x, y, 36)))
        glyph = shade(hexc(p["accent"]), 0.7)
        c.rect(2, 2, 4, 2, glyph)
        c.rect(3, 3, 3, 4, glyph)
        c.rect(10, 10, 12, 10, glyph)
        c.rect(10, 11, 10, 12, glyph)
    elif theme == "cave":  # bare rock in lumps
        for y in range(T):
            for x in range(T):
                lump = noise(x // 4 + (y // 5) * 3, y // 5, 39)
                edge = noise(x // 2, y // 2, 40) > 0.86
                c.put(x, y, shade(base, 0.55 if edge else 0.75 + 0.35 * lump))
    elif theme in ("castle", "mountain", "ice", "harbour", "desert"):
        for y in range(T):
            for x in range(T):
                row = y // 8
                m = y % 8 == 7 or (x + (8 if row % 2 else 0)) % 16 == 15
                c.put(x, y, shade(base, 0.6 if m else 0.85 + 0.2 * noise(x, y, 32)))
        if theme == "harbour":   # the high-water line
            for x in range(T):
                c.put(x, 12 + int(noise(x, 0, 37) * 2), shade(hexc(p["leaf"]), 0.9))
        if theme == "ice":
            for i in range(5):
                c.line(2 + i * 3, 0, 1 + i * 3, 6, shade(hexc(p["accent"]), 0.8))
    else:
        textured(c, base, 33, 0.9, 0.15)
    if variant:
        if theme in ("village", "castle", "river", "harbour"):
            frame = shade(base, 0.45) if theme != "river" else hexc("#4a3020")
            c.rect(4, 3, 11, 11, frame)
            glass = hexc(p["light"]) if theme != "harbour" else hexc("#1a2a2a")  # Ismere's stand dark
            c.rect(5, 4, 10, 10, glass)
            c.rect(7, 4, 8, 10, frame)
            c.rect(5, 7, 10, 7, frame)
            if theme == "harbour":
                c.line(5, 4, 10, 10, shade(base, 0.8))   # broken panes
        elif theme == "goblin":  # an arrow slit with firelight
            c.rect(7, 3, 8, 12, hexc("#120c0a"))
            c.rect(6, 6, 9, 7, hexc("#120c0a"))
            c.put(7, 10, hexc(p["light"]))
        elif theme == "temple":  # an eye of Zeth
            c.disc(8, 8, 4, shade(base, 0.5))
            c.disc(8, 8, 2, hexc(p["accent"]))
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
    col = hexc(p["wood"]) if theme in ("village", "woods", "castle", "goblin", "river", "harbour") else hexc(p["rock"])
    if theme in ("snow", "ice"):
        col = hexc("#a8d8f0")
    if theme == "forest":
        col = hexc("#3a2a20")   # scorched planks
    c.rect(0, 0, T - 1, 4, col)
    c.rect(0, 0, T - 1, 0, shade(col, 1.3))
    c.rect(0, 4, T - 1, 4, shade(col, 0.55))
    if theme in ("river", "harbour", "goblin"):   # planks laid across, posts under a pier
        for x in range(3, T, 4):
            c.rect(x, 0, x, 4, shade(col, 0.6))
        for x in (2, 12):
            c.rect(x, 5, x + 1, T - 1, shade(col, 0.7))
        return c
    for x in (3, 12):
        c.rect(x, 5, x, 7, shade(col, 0.6))
    if theme == "forest":
        c.put(5, 1, hexc(p["accent"]))
        c.put(11, 2, hexc(p["accent"]))
    return c


def trunk(c, color, knots):
    c.rect(5, 0, 10, T - 1, color)
    for y in range(0, T, 3):
        c.put(6 + y % 4, y, shade(color, knots))
    c.rect(5, 0, 5, T - 1, shade(color, 0.7))


def tile_decoA(p, theme):
    c = Canvas(T, T)
    if theme in ("village", "woods", "snow"):
        trunk(c, hexc(p["wood"]), 0.6)
    elif theme == "forest":   # charred, glowing in its cracks
        trunk(c, hexc(p["wood"]), 1.8)
        for y in (3, 9, 13):
            c.rect(7, y, 8, y, hexc(p["accent"]))
    elif theme == "mountain":   # a spire of bare rock
        rock = hexc(p["rock"])
        for y in range(T):
            half = 3 + int(2 * noise(0, y // 3, 44))
            c.rect(8 - half, y, 7 + half, y, shade(rock, 0.85 + 0.2 * noise(1, y, 45)))
            c.put(8 - half, y, shade(rock, 1.25))
            c.put(7 + half, y, shade(rock, 0.6))
    elif theme == "river":   # a mooring post with rope
        c.rect(6, 0, 9, T - 1, hexc(p["wood"]))
        c.rect(6, 0, 6, T - 1, shade(hexc(p["wood"]), 1.3))
        c.rect(5, 4, 10, 5, hexc("#c8b080"))
    elif theme == "harbour":   # a broken column, weed up its foot
        stone = hexc(p["rock"])
        c.rect(4, 3, 11, T - 1, stone)
        c.rect(4, 3, 4, T - 1, shade(stone, 1.25))
        c.rect(11, 3, 11, T - 1, shade(stone, 0.6))
        c.tri([(4, 3), (11, 3), (11, 0)], (0, 0, 0, 0))
        for x in range(4, 12, 2):
            c.rect(x, 10 + x % 3, x, T - 1, hexc(p["leaf"]))
    elif theme == "desert":   # a cactus
        green = hexc(p["leaf"])
        c.rect(6, 0, 9, T - 1, green)
        c.rect(2, 5, 3, 9, green)
        c.rect(2, 9, 6, 10, green)
        c.rect(12, 3, 13, 7, green)
        c.rect(9, 7, 13, 8, green)
        for y in range(1, T, 3):
            c.put(7, y, shade(green, 1.4))
    elif theme == "goblin":   # a rough timber post
        wood = hexc(p["wood"])
        c.rect(5, 0, 10, T - 1, wood)
        for y in range(0, T, 4):
            c.rect(5, y, 10, y, shade(wood, 0.7))
        c.rect(4, 6, 11, 7, hexc("#3a3a3a"))   # an iron band
    elif theme == "temple":   # a fluted column
        stone = hexc(p["rock"])
        c.rect(4, 0, 11, T - 1, stone)
        for x in (5, 8, 10):
            c.rect(x, 0, x, T - 1, shade(stone, 0.75))
        c.rect(4, 0, 4, T - 1, shade(stone, 1.2))
    else:
        stone = hexc(p["rock"])
        c.rect(4, 0, 11, T - 1, stone)
        c.rect(4, 0, 4, T - 1, shade(stone, 1.25))
        c.rect(11, 0, 11, T - 1, shade(stone, 0.6))
    return c


def tile_canopy(p, theme):
    c = Canvas(T, T)
    if theme == "mountain":  # the spire's snowy top
        rock = hexc(p["rock"])
        c.tri([(3, T), (13, T), (8, 3)], rock)
        c.tri([(5, 9), (11, 9), (8, 3)], hexc("#ffffff"))
        c.rect(3, 13, 12, 13, hexc("#ffffff"))
    elif theme in ("village", "forest", "woods", "snow"):
        leaf = hexc(p["leaf"])
        if theme == "snow":  # pine
            for y in range(T):
                half = 1 + (y % 8)
                c.rect(8 - half, y, 8 + half - 1, y, shade(leaf, 0.9 + 0.2 * noise(0, y, 5)))
            c.rect(6, 0, 9, 1, hexc("#ffffff"))
            c.rect(2, 8, 13, 8, hexc("#ffffff"))
        elif theme == "forest":   # a crown burnt to bare black branches, embers in them
            branch = hexc(p["wood"])
            for x0, y0, x1, y1 in ((8, 15, 8, 6), (8, 10, 3, 5), (8, 9, 13, 4), (8, 7, 6, 2), (8, 7, 11, 1)):
                c.stroke(x0, y0, x1, y1, branch, 2)
            c.disc(8, 8, 5, shade(leaf, 0.9))
            for i in range(6):
                c.put(int(noise(i, 3, 42) * 12) + 2, int(noise(i, 4, 42) * 10) + 2, hexc(p["accent"]))
        else:
            c.disc(8, 9, 7.5, leaf)
            for i in range(10):
                c.put(int(noise(i, 1, 41) * 14) + 1, int(noise(i, 2, 41) * 12) + 3, shade(leaf, 1.35))
            if theme == "woods":   # new green leaves
                for i in range(5):
                    c.put(int(noise(i, 5, 43) * 12) + 2, int(noise(i, 6, 43) * 10) + 4, hexc("#8ad05a"))
    elif theme == "river":   # a gull on the post's top
        c.rect(6, 10, 9, T - 1, hexc(p["wood"]))
        c.rect(5, 6, 10, 8, hexc("#f0f0f0"))
        c.rect(10, 5, 11, 6, hexc("#f0f0f0"))
        c.put(12, 6, hexc("#e8a030"))
        c.rect(3, 5, 5, 6, hexc("#a0a0a8"))
    elif theme == "desert":   # a cactus flower
        c.rect(6, 8, 9, T - 1, hexc(p["leaf"]))
        c.disc(8, 7, 2.5, hexc(p["accent"]))
    else:
        stone = hexc(p["rock"])
        c.rect(2, 8, 13, T - 1, stone)
        c.rect(2, 8, 13, 9, shade(stone, 1.3))
        if theme == "castle":
            for x in (2, 7, 12):
                c.rect(x, 4, x + 1, 7, stone)
        if theme == "temple":   # a capital carved with the key of Zeth
            c.rect(6, 11, 9, 12, hexc(p["accent"]))
        if theme == "harbour":   # broken off, weed hanging down
            c.rect(9, 8, 13, 10, (0, 0, 0, 0))
            c.rect(4, 12, 4, T - 1, hexc(p["leaf"]))
    return c


def tile_decoB(p, theme):
    c = Canvas(T, T)
    acc = hexc(p["leaf"]) if theme in ("village", "woods") else hexc(p["accent"])
    if theme == "castle":  # King Valdric's banner: red, gold trim, a gold crown
        red, gold = hexc(p["leaf"]), hexc(p["accent"])
        c.rect(2, 0, 13, 0, hexc(p["wood"]))
        c.rect(3, 1, 12, 12, red)
        c.rect(3, 1, 3, 12, gold)
        c.rect(12, 1, 12, 12, gold)
        c.rect(5, 5, 10, 7, gold)
        for x in (5, 8, 10):
            c.put(x, 4, gold)
        for x in range(3, 13):
            if x % 2:
                c.rect(x, 13, x, 14, red)
    elif theme == "goblin":  # a tattered hide with a daubed skull
        hide = hexc(p["leaf"])
        c.rect(2, 0, 13, 0, hexc(p["wood"]))
        for x in range(3, 13):
            c.rect(x, 1, x, 8 + int(noise(x, 0, 53) * 6), shade(hide, 0.85 + 0.2 * noise(x, 1, 54)))
        c.disc(8, 6, 2.5, hexc("#e8e0c8"))
        c.put(7, 6, hexc("#1a1410"))
        c.put(9, 6, hexc("#1a1410"))
    elif theme in ("cave", "snow", "ice"):  # crystal / icicle
        for y in range(12):
            half = max(0, 4 - y // 3)
            c.rect(8 - half, y, 8 + half - 1, y, shade(acc, 0.8 + 0.04 * y))
    elif theme == "mountain":  # a wisp of cloud passing below the summit
        c.ellipse(8, 9, 7, 3, hexc("#ffffff", 200))
        c.ellipse(5, 8, 4, 2.5, hexc("#ffffff", 230))
        c.ellipse(11, 10, 4, 2, hexc("#e0ecff", 200))
    elif theme == "temple":  # vines hanging over carved stone
        for x in range(1, T, 3):
            length = 5 + int(noise(x, 0, 55) * 9)
            c.rect(x, 0, x, length - 1, hexc("#4a8a3a"))
            c.put(x + 1, length // 2, hexc("#6ab04a"))
        c.disc(8, 3, 2, hexc(p["accent"]))
    elif theme == "river":  # nets hung out to dry
        rope = hexc("#c8b080")
        c.rect(0, 0, T - 1, 0, rope)
        for x in range(0, T, 3):
            c.line(x, 0, x + 2, 10, rope)
            c.line(x + 2, 0, x, 10, rope)
    elif theme == "harbour":  # seaweed hanging from the stones
        for x in range(0, T, 2):
            length = 4 + int(noise(x, 0, 56) * 10)
            c.rect(x, 0, x, length - 1, shade(hexc(p["leaf"]), 0.8 + 0.3 * noise(x, 1, 57)))
    elif theme == "forest":  # smoke curling up from the charred wood
        for i in range(5):
            c.disc(4 + i * 2 + int(2 * math.sin(i)), 13 - i * 3, 2.5 + i * 0.4, hexc("#4a4040", 150 - i * 20))
    elif theme == "desert":  # a bleached skull on a stake
        c.rect(7, 6, 8, T - 1, hexc(p["wood"]))
        c.disc(8, 4, 3, hexc("#f0e8d8"))
        c.put(7, 4, hexc("#3a2a1a"))
        c.put(9, 4, hexc("#3a2a1a"))
    else:  # hanging leaves
        for x in range(0, T, 2):
            length = 4 + int(noise(x, 0, 51) * 9)
            c.rect(x, 0, x + 1, length - 1, shade(acc, 0.8 + 0.3 * noise(x, 1, 52)))
    return c


def tile_decoC(p, theme):
    c = Canvas(T, T)
    if theme in ("village", "woods"):
        leaf = hexc(p["leaf"])
        c.disc(8, 12, 6, leaf)
        c.disc(5, 11, 3, shade(leaf, 1.2))
        flower = hexc(p["accent"])
        for x in (4, 9, 12):
            c.put(x, 9 + x % 3, flower)
    elif theme == "forest":  # a burnt stump, still glowing
        c.rect(4, 10, 11, T - 1, hexc(p["wood"]))
        c.rect(3, 14, 12, T - 1, hexc(p["wood"]))
        c.rect(5, 10, 10, 10, hexc(p["accent"]))
        c.put(7, 12, hexc(p["light"]))
    elif theme in ("snow", "mountain"):
        c.disc(8, 13, 6, hexc("#ffffff"))
        c.disc(6, 12, 3, hexc("#e8f0ff"))
        if theme == "mountain":
            c.rect(9, 9, 13, T - 1, hexc(p["rock"]))
            c.rect(9, 9, 13, 9, hexc("#ffffff"))
    elif theme == "river":  # barrels and a crate on the quay
        wood = hexc(p["wood"])
        c.rect(1, 7, 6, T - 1, wood)
        c.rect(1, 9, 6, 9, hexc("#3a3a3a"))
        c.rect(1, 13, 6, 13, hexc("#3a3a3a"))
        c.rect(8, 9, 14, T - 1, shade(wood, 1.3))
        c.line(8, 9, 14, T - 1, shade(wood, 0.8))
    elif theme == "harbour":  # rubble, shells, a crab
        rock = hexc(p["rock"])
        c.rect(2, 11, 8, T - 1, rock)
        c.rect(6, 8, 12, T - 1, shade(rock, 0.8))
        c.put(4, 10, hexc("#e8d8c8"))
        c.rect(11, 13, 13, 14, hexc("#d0502a"))
    elif theme == "goblin":  # a pile of bones and a broken crate
        c.rect(2, 12, 9, 14, hexc(p["wood"]))
        c.line(2, 12, 9, 14, hexc("#2a1a10"))
        c.rect(9, 13, 14, 14, hexc("#e8e0c8"))
        c.disc(13, 12, 1.5, hexc("#e8e0c8"))
    elif theme == "desert":  # a dry bush
        for i in range(6):
            c.line(8, T - 1, 2 + i * 2, 9 + (i % 2) * 2, hexc("#9a7a4a"))
    elif theme == "temple":  # an urn
        c.disc(8, 11, 4, hexc("#b0703a"))
        c.rect(6, 5, 9, 7, hexc("#b0703a"))
        c.rect(4, 11, 11, 11, hexc(p["accent"]))
    else:  # stalagmite / rubble
        rock = hexc(p["rock"])
        for y in range(4, T):
            half = (y - 4) // 2
            c.rect(8 - half, y, 8 + half, y, shade(rock, 0.9 + 0.2 * noise(0, y, 61)))
    return c


def tile_door(p, theme):
    c = Canvas(T, T)
    frame = hexc(p["rock"]) if theme not in ("village", "river") else hexc(p["wood"])
    c.rect(1, 0, 14, T - 1, shade(frame, 0.7))
    c.rect(3, 2, 12, T - 1, hexc(p["wood"]))
    for x in (5, 8, 11):
        c.rect(x, 2, x, T - 1, shade(hexc(p["wood"]), 0.65))
    c.rect(10, 9, 11, 10, hexc(p["light"]))
    return c


def tile_roof(p, theme):
    c = Canvas(T, T)
    if theme in ("village", "river", "harbour"):
        # Halvik's red tiles, Morrow's blue slate, Ismere's slate fallen in
        base = hexc(p["accent"])
        for y in range(T):
            for x in range(T):
                scallop = (y % 4 == 3) or ((x + (2 if (y // 4) % 2 else 0)) % 4 == 0 and y % 4 == 2)
                c.put(x, y, shade(base, 0.6 if scallop else 0.9 + 0.15 * noise(x, y, 71)))
        if theme == "harbour":   # holes to the rafters
            for cx, cy in ((5, 6), (12, 11)):
                c.disc(cx, cy, 2.5, hexc("#1a2020"))
                c.rect(cx - 3, cy, cx + 3, cy, hexc(p["wood"]))
        return c
    return tile_brick(p, theme, p["back"] if theme not in ("snow",) else "#6a7a90")


def tile_window(p, theme):
    c = Canvas(T, T)
    light = hexc(p["light"])
    if theme in ("village", "castle", "river"):
        c.rect(7, 0, 8, 5, hexc("#333333"))  # a hanging lamp
        c.rect(5, 6, 10, 11, shade(light, 0.8))
        c.rect(6, 7, 9, 10, light)
    elif theme == "harbour":  # a lamp gone green with salt, burning low
        c.rect(7, 0, 8, 5, hexc("#3a5a4a"))
        c.rect(5, 6, 10, 11, hexc("#3a5a4a"))
        c.rect(6, 7, 9, 10, shade(light, 0.7))
    else:  # a torch
        c.rect(7, 7, 8, T - 1, hexc(p["wood"]))
        flame = hexc("#ff8a2a") if theme not in ("temple", "ice") else hexc(p["accent"])
        c.disc(8, 5, 3, flame)
        c.disc(8, 5, 1.6, light)
    return c


def tile_sign(p, theme):
    c = Canvas(T, T)
    wood = hexc(p["wood"]) if theme not in ("snow", "forest") else hexc("#7a5a3a")
    c.rect(7, 6, 8, T - 1, shade(wood, 0.8))
    c.rect(2, 2, 13, 7, wood)
    c.rect(2, 2, 13, 2, shade(wood, 1.3))
    for x in range(4, 12, 2):
        c.put(x, 5, shade(wood, 0.5))
    return c


def tile_floor(p, theme):
    """The top of a wall walked on indoors."""
    c = tile_brick(p, theme)
    if theme == "castle":  # a red carpet with gold edges over the flagstones
        red, gold = hexc(p["leaf"]), hexc(p["accent"])
        c.rect(0, 0, T - 1, 4, red)
        c.rect(0, 1, T - 1, 1, gold)
        for x in range(1, T, 4):
            c.put(x, 3, shade(red, 1.3))
        c.rect(0, 5, T - 1, 5, shade(red, 0.5))
    elif theme in ("goblin", "river"):  # rough planks
        wood = hexc(p["wood"])
        c.rect(0, 0, T - 1, 3, wood)
        for x in range(0, T, 5):
            c.rect(x, 0, x, 3, shade(wood, 0.55))
        c.rect(0, 4, T - 1, 4, shade(wood, 0.5))
    elif theme == "harbour":  # slick with water and weed
        c.rect(0, 0, T - 1, 1, hexc("#7ab0c0"))
        for x in range(2, T, 5):
            c.rect(x, 0, x + 1, 2, hexc(p["leaf"]))
    elif theme == "temple":
        c = tile_top(p, theme)
    else:
        c.rect(0, 0, T - 1, 0, shade(hexc(p["rock"]), 1.3))
    return c


def tile_water(p, theme):
    c = Canvas(T, T)
    deep = hexc("#2f5f8a") if theme not in ("harbour",) else hexc("#2a4a48")
    for y in range(T):
        for x in range(T):
            wave = y < 2 and (x + y * 3) % 6 < 3
            c.put(x, y, hexc("#8fc8e8", 220) if wave else shade(deep, 0.85 + 0.3 * y / T)[:3] + (200,))
    return c


def tile_boat(p, theme, bow):
    """A rowing boat moored in the water, in two halves."""
    c = Canvas(T, T)
    hull, rim = hexc("#6a3a22"), hexc("#c8a060")
    for y in range(6, 13):
        inset = (y - 6) // 2
        x0, x1 = (0, T - 1 - inset * 2) if bow else (inset * 2, T - 1)
        c.rect(x0, y, x1, y, hull if y > 6 else rim)
    c.rect(0, 9, T - 1, 9, shade(hull, 0.7))
    if not bow:
        c.rect(10, 0, 10, 6, hexc("#8a6a4a"))   # an oar
        c.rect(9, 12, 11, 14, hexc("#8a6a4a"))
    return c


def side_tiles(theme):
    p = THEMES[theme]
    return [
        tile_top(p, theme), tile_fill(p, theme), tile_platform(p, theme), tile_back(p, theme),
        tile_back(p, theme, 1), tile_decoA(p, theme), tile_decoB(p, theme), tile_decoC(p, theme),
        tile_door(p, theme), tile_brick(p, theme), tile_roof(p, theme), tile_window(p, theme),
        tile_sign(p, theme), tile_far(p, theme), tile_canopy(p, theme), tile_top(p, theme, 1),
        tile_floor(p, theme), tile_water(p, theme), tile_boat(p, theme, False), tile_boat(p, theme, True),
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
          "innkeep", "doll", "altar", "hoard", "falcon", "sign", "keyzeth", "stone", "armourer", "lud"]


def person(hair, skin, coat, legs, hat=None, crown=False, dress=False, small=False, beard=None, apron=None,
           buttons=None):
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
    if apron:
        c.rect(5, top + 11, 10, body_bottom - 1, hexc(apron))
        c.rect(5, top + 11, 10, top + 11, shade(hexc(apron), 0.6))
    if buttons:
        for y in range(top + 11, body_bottom - 1, 3):
            c.put(7, y, hexc(buttons))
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
        # Castle Valdric's armourer: an iron cap, a leather apron over mail.
        "armourer": person("#3a2a1a", "#c89070", "#6a6a78", "#2a2a2a", hat="#9a9aa8", beard="#3a2a1a",
                           apron="#7a4a2a"),
        # Lud, Morrow's trader: a sailor's cap and a blue coat with brass buttons.
        "lud": person("#b8b0a0", "#e0b090", "#2a4a7a", "#3a3a3a", hat="#1a2a4a", beard="#b8b0a0",
                      buttons="#e8c050"),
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
