#!/usr/bin/env python3
"""Draws the skies behind the story's outdoor areas and battle areas. Standard library only.

    python3 tools/art/backdrops_art.py [--check]

Writes assets/sprites/sky_<place>_<layer>.png, 160 x 80 each (nine screen pixels per art
pixel at 720 lines), repeating sideways without a seam. They are drawn 90 high and lose their
top ten rows: at eight times or less the renderer would keep a screen-sized enlarged copy of
each layer (several MB apiece), at nine it draws them scaled. A place has two of the SkyLayers
template's layers, set per map object (SkyRenderer.layers): "base" is opaque and stands still
(the sky and the far land), "1" is drawn over it and drifts (clouds, smoke, snow, rain: one
drifting layer, as the sky is composed again whenever a layer moves).
tools/story/story_maps.py names each area's layers (SKIES there).
"""
import math
import os
import random
import sys

import pngart
from pngart import SPRITES, Canvas, hexc, mix, shade

W, H = 160, 90
CROP = 10  # rows cut off the top of every layer


def gradient(stops):
    """An opaque sky from colour stops [(y, "#rrggbb"), ...], top to bottom."""
    c = Canvas(W, H)
    for y in range(H):
        for (y0, a), (y1, b) in zip(stops, stops[1:]):
            if y0 <= y <= y1:
                col = mix(hexc(a), hexc(b), (y - y0) / max(1, y1 - y0))
                c.rect(0, y, W - 1, y, col)
                break
    return c


def wave(x, parts):
    """A height that repeats every W pixels: parts are (amplitude, cycles across W, phase)."""
    return sum(a * math.sin(2 * math.pi * n * x / W + ph) for a, n, ph in parts)


def ridge(c, base_y, parts, color, top=None):
    """Land from a wavy line down to the bottom; `top` colours its crest (snow, light)."""
    for x in range(W):
        y0 = int(base_y + wave(x, parts))
        c.rect(x, y0, x, H - 1, color)
        if top:
            c.rect(x, y0, x, y0 + 1, top)


def peaks(c, base_y, tips, color, snow=None):
    """Sharp mountains: tips are (x, height); each a triangle, wrapped at the edges."""
    for tx, th in tips:
        for dx in range(-th * 2, th * 2 + 1):
            x = (tx + dx) % W
            y0 = base_y - th + abs(dx) // 2
            c.rect(x, y0, x, H - 1, color)
            if snow and y0 < base_y - th + th // 3:
                c.rect(x, y0, x, y0 + 1 + (th // 3 - abs(dx) // 2) // 2, snow)


def blobs(seed, count, y_range, size, color, puffs=5):
    """A clear layer of clouds (or smoke) in puffs, wrapped so the layer repeats."""
    rng = random.Random(seed)
    c = Canvas(W, H)
    for _ in range(count):
        cx, cy = rng.uniform(0, W), rng.uniform(*y_range)
        for _ in range(puffs):
            ox, oy = rng.uniform(-size * 1.5, size * 1.5), rng.uniform(-size / 3, size / 3)
            rx, ry = rng.uniform(size * 0.6, size * 1.2), rng.uniform(size * 0.3, size * 0.55)
            for dx in (-W, 0, W):
                c.ellipse(cx + ox + dx, cy + oy, rx, ry, color)
    return c


def over(a, b):
    """Layer b painted over a (both kept in a): several things drifting together as one layer,
    so the sky is composed again only as often as one layer moves."""
    for y in range(H):
        for x in range(W):
            p = b.px[y][x]
            if p[3]:
                a.blend(x, y, p)
    return a


def specks(seed, count, color, y_range=(0, H), length=1, slant=0):
    """Dots or short streaks scattered over a clear layer: snow, ash, embers, rain."""
    rng = random.Random(seed)
    c = Canvas(W, H)
    for _ in range(count):
        x, y = rng.randrange(W), rng.randrange(*y_range)
        for i in range(length):
            c.put((x + i * slant) % W, y + i, color)
    return c


def house_row(c, base_y, seed, wall, roof, light=None, every=14):
    """A far row of houses with pitched roofs (and lit windows)."""
    rng = random.Random(seed)
    x = 0
    while x < W:
        w, h = rng.randint(6, 10), rng.randint(5, 9)
        for dx in range(w):
            c.rect((x + dx) % W, base_y - h, (x + dx) % W, base_y, wall)
        for dy in range(w // 2 + 1):
            c.rect((x + dy) % W, base_y - h - dy, (x + w - 1 - dy) % W if x + w - 1 - dy < W else W - 1, base_y - h - dy, roof)
        if light and rng.random() < 0.7:
            c.put((x + w // 2) % W, base_y - h // 2, light)
        x += w + rng.randint(1, every - 6)


# ------------------------------------------------------------------ places

def burning_woods():
    """Smoke over the burning woods: a dark orange sky, the glow of the fire on the horizon,
    charred trunks against it; smoke drifting over it with ash and embers in it."""
    c = gradient([(0, "#2a1410"), (40, "#7a2e14"), (70, "#d8601a"), (89, "#ff9a3a")])
    ridge(c, 66, [(3, 2, 0), (2, 5, 1)], hexc("#3a1a12"))
    rng = random.Random(5)
    for _ in range(22):   # dead trees on the hill
        x, h = rng.randrange(W), rng.randint(10, 22)
        y0 = 66 + int(wave(x, [(3, 2, 0), (2, 5, 1)]))
        c.rect(x, y0 - h, x, y0, hexc("#1a0c08"))
        c.line(x, y0 - h + 4, x + rng.choice((-3, 3)), y0 - h, hexc("#1a0c08"))
    ridge(c, 78, [(2, 3, 2), (1.5, 7, 0)], hexc("#1e0e0a"))
    smoke = blobs(21, 9, (10, 55), 9, hexc("#3a2a26", 170))
    near = blobs(22, 6, (4, 40), 12, hexc("#1e1614", 140))
    # Ash and embers only where the smoke is: the clear rows below cost nothing to draw.
    for x, y, col in specks_list(23, 45, hexc("#ff8a2a")) + specks_list(24, 30, hexc("#9a9088")):
        near.put(x, 4 + y % 52, col)
    return [c, over(smoke, near)]


def specks_list(seed, count, color):
    rng = random.Random(seed)
    return [(rng.randrange(W), rng.randrange(H), color) for _ in range(count)]


def green_woods():
    """The woods at peace: a soft sky over two rows of round treetops."""
    c = gradient([(0, "#6aa8e0"), (60, "#c8e4f0"), (89, "#e0f0e8")])
    ridge(c, 56, [(4, 2, 0), (2, 6, 1)], hexc("#8ab0a0"))
    for row, (y, r, col) in enumerate(((64, 6, "#4a8a50"), (74, 7, "#2f6a35"))):
        rng = random.Random(30 + row)
        for x in range(0, W, r + 2):
            yy = y + rng.randint(-2, 2)
            for dx in (-W, 0, W):
                c.disc(x + dx, yy, r, hexc(col))
        c.rect(0, y, W - 1, H - 1, hexc(col))
    clouds = blobs(31, 5, (6, 30), 7, hexc("#ffffff", 230))
    return [c, clouds]


def frozen_land():
    """The Frozen Land: a pale, overcast sky, white ranges, snow drifting over them."""
    c = gradient([(0, "#9aaec8"), (50, "#d0dcea"), (89, "#eef2f8")])
    peaks(c, 62, [(10, 20), (45, 26), (80, 18), (118, 28), (150, 16)], hexc("#a8b8d0"), hexc("#ffffff"))
    ridge(c, 70, [(3, 3, 0), (2, 8, 2)], hexc("#dfe8f4"))
    c.rect(0, 80, W - 1, H - 1, hexc("#f4f8ff"))
    for x in range(0, W, 9):   # a far line of pines
        for y in range(8):
            c.rect(x - y // 3, 72 + y, x + y // 3, 72 + y, hexc("#6a8aa0"))
    snow = over(specks(41, 90, hexc("#ffffff"), y_range=(CROP, 58)),
                specks(42, 45, hexc("#ffffff", 200), (CROP, 56), length=2))
    return [c, snow]


def mountain():
    """High on Tazor's mountain: a deep, cold sky, other summits standing out of a sea of
    cloud below, thin streaks of wind-blown cloud drifting past."""
    c = gradient([(0, "#1a2450"), (35, "#3a5a9a"), (70, "#9ac0e8"), (89, "#c8e0f4")])
    for x, y, col in specks_list(50, 30, hexc("#e8f0ff")):   # the last stars up high
        c.put(x, y % 26, col)
    peaks(c, 70, [(20, 30), (70, 22), (105, 36), (140, 18)], hexc("#5a6a8a"), hexc("#f4f8ff"))
    ridge(c, 74, [(2, 4, 0), (1.5, 9, 1)], hexc("#e8f0fa"), hexc("#ffffff"))
    wisps = Canvas(W, H)
    rng = random.Random(51)
    for _ in range(9):
        x, y, n = rng.randrange(W), rng.randrange(20, 60), rng.randint(12, 30)
        for i in range(n):
            wisps.put((x + i) % W, y, hexc("#ffffff", 150))
            if i % 3:
                wisps.put((x + i + 2) % W, y + 1, hexc("#e0ecff", 110))
    over(c, blobs(52, 10, (78, 88), 8, hexc("#f4f8ff", 240)))   # the sea of cloud lies still
    return [c, wisps]


def river_town():
    """Morrow: a warm afternoon over the river, the far bank's timbered houses and a mill,
    boats under sail on the water."""
    c = gradient([(0, "#5a8ad0"), (45, "#a8c8e0"), (62, "#f0d8a8")])
    c.rect(0, 62, W - 1, H - 1, hexc("#f0d8a8"))
    ridge(c, 58, [(3, 2, 1), (2, 5, 0)], hexc("#8aa878"))
    house_row(c, 66, 61, hexc("#d8c8a8"), hexc("#4a6a8a"), hexc("#ffd88a"))
    c.rect(0, 67, W - 1, 67, hexc("#6a5a40"))    # the far quay
    for y in range(68, H):   # the river, lighter towards us, with glints
        col = mix(hexc("#3a6a9a"), hexc("#6a9ac0"), (y - 68) / (H - 68))
        c.rect(0, y, W - 1, y, col)
    for i in range(30):
        x, y = (i * 29) % W, 70 + (i * 7) % 19
        c.rect(x, y, x + 2, y, hexc("#c8e0f0"))
    for bx, by in ((20, 76), (75, 82), (128, 73)):   # boats with a sail each
        c.rect(bx - 5, by, bx + 5, by + 2, hexc("#5a3a22"))
        c.rect(bx - 4, by + 3, bx + 4, by + 3, hexc("#3a2a1a"))
        c.rect(bx, by - 10, bx, by - 1, hexc("#3a2a1a"))
        for y in range(9):
            c.rect(bx + 1, by - 10 + y, bx + 1 + y // 2, by - 10 + y, hexc("#f0e8d0"))
    clouds = blobs(62, 5, (6, 34), 8, hexc("#fff8ee", 225))
    return [c, clouds]


def drowned_harbour():
    """Ismere: a grey-green storm sky over the sea, the drowned town's towers and a broken
    lighthouse standing in the water, storm clouds and rain driving over them."""
    c = gradient([(0, "#2a3434"), (40, "#5a6e6a"), (66, "#8aa09a")])
    c.rect(0, 66, W - 1, H - 1, hexc("#8aa09a"))
    ruins = hexc("#3a4a4a")
    rng = random.Random(71)
    x = 0
    while x < W:   # roofless walls and towers standing in the sea
        w, h = rng.randint(4, 9), rng.randint(6, 18)
        c.rect(x, 68 - h, x + w - 1, 70, ruins)
        for bx in range(x, x + w, 2):   # broken tops
            c.rect(bx, 68 - h, bx, 68 - h + rng.randint(0, 3), hexc("#8aa09a"))
        if h > 10:
            c.rect(x + w // 2, 68 - h + 4, x + w // 2, 68 - h + 6, hexc("#1a2424"))
        x += w + rng.randint(3, 14)
    c.rect(100, 34, 106, 70, hexc("#4a5656"))   # the lighthouse, its top gone
    c.tri([(100, 34), (106, 34), (106, 29)], hexc("#4a5656"))
    c.rect(102, 40, 103, 42, hexc("#1a2424"))
    for y in range(68, H):
        col = mix(hexc("#3a5252"), hexc("#1e3232"), (y - 68) / (H - 68))
        c.rect(0, y, W - 1, y, col)
    for x, y, col in specks_list(74, 36, hexc("#6a8a86")):   # whitecaps
        c.rect(x, 70 + y % 19, x + 3, 70 + y % 19, col)
    storm = blobs(72, 8, (2, 30), 11, hexc("#1e2626", 200))
    rain = specks(73, 80, hexc("#b8d0d0", 150), (CROP, 54), length=4)
    return [c, over(storm, rain)]


def desert():
    """The east desert: a hot sky going white at the horizon, mesas and dunes."""
    c = gradient([(0, "#3a8ad0"), (50, "#a8d0e8"), (70, "#f8f0d0")])
    c.rect(0, 70, W - 1, H - 1, hexc("#f8f0d0"))
    for mx, mw, mh in ((15, 22, 16), (70, 14, 22), (120, 30, 12)):   # flat-topped mesas
        c.rect(mx, 70 - mh, mx + mw, 72, hexc("#c8805a"))
        c.rect(mx - 2, 70 - mh // 2, mx + mw + 2, 72, hexc("#b8704a"))
        c.rect(mx, 70 - mh, mx + mw, 70 - mh, hexc("#e8a070"))
    ridge(c, 74, [(3, 2, 0.5), (2, 5, 2)], hexc("#e8c080"), hexc("#f8e0a8"))
    ridge(c, 82, [(2, 3, 1), (1.5, 7, 0)], hexc("#d8a868"), hexc("#f0d098"))
    c.disc(130, 18, 7, hexc("#fffbe8"))
    haze = blobs(81, 3, (20, 40), 10, hexc("#ffffff", 110), puffs=3)
    return [c, haze]


PLACES = {  # place: (drawing, number of layers it draws)
    "burning": (burning_woods, 2),
    "woods": (green_woods, 2),
    "frozen": (frozen_land, 2),
    "mountain": (mountain, 2),
    "river": (river_town, 2),
    "harbour": (drowned_harbour, 2),
    "desert": (desert, 2),
}
LAYERS = ["base", "1", "2"]


def names(place):
    """The sprite names of a place's layers, base first."""
    return [f"sky_{place}_{LAYERS[i]}" for i in range(PLACES[place][1])]


def main():
    for place, (draw, count) in PLACES.items():
        layers = draw()
        assert len(layers) == count, place
        for name, layer in zip(names(place), layers):
            out = Canvas(W, H - CROP)
            out.px = layer.px[CROP:]
            pngart.save_png(os.path.join(SPRITES, name + ".png"), out)
    return pngart.finish()


if __name__ == "__main__":
    sys.exit(main())
