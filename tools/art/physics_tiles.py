#!/usr/bin/env python3
"""Draws the physics test scene's tile sheet: assets/tiles/physicsTiles.png.

Four 16 x 16 tiles in a row: grass-topped ground, stone, and two frames of water.
Standard library only; the PNG is written by hand with zlib.
Usage: tools/art/physics_tiles.py [--check] [output.png]
"""
import sys
from pathlib import Path

import pngart
from pngart import shade

TILE = 16


def noise(x, y, seed):
    # A hash of its own, not pngart.noise: another one would redraw the whole sheet.
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n >> 24) / 255.0


def ground(x, y):
    if y < 3 or (y == 3 and noise(x, 0, 1) > 0.5):
        return shade((86, 170, 60, 255), 0.85 + 0.3 * noise(x, y, 2))
    return shade((128, 86, 52, 255), 0.8 + 0.35 * noise(x, y, 3))


def stone(x, y):
    mortar = y % 8 == 7 or (x + (4 if (y // 8) % 2 else 0)) % 8 == 7
    if mortar:
        return (70, 70, 78, 255)
    return shade((140, 140, 150, 255), 0.85 + 0.25 * noise(x, y, 4))


def water(frame):
    def px(x, y):
        crest = (x + frame * 4) % 8 in (0, 1) and y == 1
        if crest:
            return (210, 235, 255, 230)
        return shade((50, 110, 200, 200), 0.85 + 0.2 * noise(x, y + frame, 5))
    return px


def main():
    paths = [a for a in sys.argv[1:] if not a.startswith("--")]
    out = Path(paths[0]) if paths else Path(pngart.TILES) / "physicsTiles.png"
    painters = [ground, stone, water(0), water(1)]
    rows = []
    for y in range(TILE):
        row = []
        for paint in painters:
            row.extend(paint(x, y) for x in range(TILE))
        rows.append(row)
    pngart.save(str(out), pngart.png_bytes(rows))
    return pngart.finish()


if __name__ == "__main__":
    sys.exit(main())
