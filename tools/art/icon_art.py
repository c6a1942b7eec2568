#!/usr/bin/env python3
"""Draws the game's desktop icon into packaging/icons/ (halvik-SIZE.png for the hicolor theme
sizes): a sword behind a red shield on a dusk sky.   python3 tools/art/icon_art.py [--check]
The 64-pixel drawing is enlarged pixel for pixel to 128 and 256 and averaged down to 48, 32
and 16, so small icons stay legible instead of dropping pixels."""
import os
import sys

import pngart
from pngart import ROOT, Canvas, hexc, mix

OUT = os.path.join(ROOT, "packaging", "icons")
INK = hexc("100c18")


def inside_rounded(x, y, n, r):
    cx = min(max(x + 0.5, r), n - r)
    cy = min(max(y + 0.5, r), n - r)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def draw():
    n = 64
    c = Canvas(n, n)
    top, bottom = hexc("26305e"), hexc("6a3a5e")
    for y in range(n):
        for x in range(n):
            if inside_rounded(x, y, n, 12):
                c.put(x, y, INK if not inside_rounded(x, y, n, 12) or x < 2 or y < 2 or x > n - 3 or y > n - 3
                      else mix(top, bottom, y / n))
    # hills of the world map under the sky
    c.tri(((2, 62), (22, 40), (44, 62)), hexc("2c3e38"))
    c.tri(((26, 62), (48, 44), (62, 62)), hexc("22302c"))
    c.disc(15, 15, 5, hexc("f4e6b8"))
    # the sword, behind the shield: blade from the bottom left to the top right
    c.stroke(14, 50, 50, 14, hexc("8890a8"), width=5)
    c.stroke(15, 49, 50, 14, hexc("dfe6f0"), width=2)
    c.stroke(8, 44, 20, 56, hexc("e8b848"), width=3)   # crossguard
    c.stroke(6, 58, 11, 53, hexc("6a4428"), width=3)   # grip
    c.disc(5, 59, 2.5, hexc("e8b848"))
    # the shield: a kite of red with a gold rim and a white chevron
    rim, red, dark = hexc("e8b848"), hexc("b83434"), hexc("7a2028")
    c.rect(24, 22, 48, 38, rim)
    c.tri(((24, 38), (49, 38), (36.5, 56)), rim)
    c.rect(26, 24, 46, 38, red)
    c.tri(((26, 38), (47, 38), (36.5, 53)), red)
    c.rect(37, 24, 46, 38, dark)
    c.tri(((36.5, 38), (47, 38), (36.5, 53)), dark)
    c.stroke(28, 34, 36.5, 28, hexc("f0ece0"), width=2)
    c.stroke(36.5, 28, 45, 34, hexc("f0ece0"), width=2)
    c.outline(INK)
    return c


def scaled(src, size):
    """Whole multiples enlarge pixel for pixel; smaller sizes average the covered pixels."""
    k = size / src.w
    out = Canvas(size, size)
    if k >= 1:
        for y in range(size):
            for x in range(size):
                out.px[y][x] = src.px[int(y / k)][int(x / k)]
        return out
    f = 3 if size == 48 else 1  # 48 from 64: average over a three-times enlargement
    big = scaled(src, src.w * f) if f > 1 else src
    step = big.w // size
    for y in range(size):
        for x in range(size):
            cells = [big.px[y * step + j][x * step + i] for j in range(step) for i in range(step)]
            a = sum(p[3] for p in cells)
            if a == 0:
                out.px[y][x] = (0, 0, 0, 0)
                continue
            rgb = tuple(int(sum(p[k] * p[3] for p in cells) / a + 0.5) for k in range(3))
            out.px[y][x] = rgb + (int(a / len(cells) + 0.5),)
    return out


def main():
    icon = draw()
    for size in (16, 32, 48, 64, 128, 256):
        pngart.save_png(os.path.join(OUT, f"halvik-{size}.png"), scaled(icon, size))
    return pngart.finish()


if __name__ == "__main__":
    sys.exit(main())
