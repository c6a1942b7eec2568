#!/usr/bin/env python3
"""Draws the menu and HUD art: the HUD icon sheet (heart, magic star, experience spark, coin,
key), the title screen's backdrop (dusk over the hills of Halvik with the castle), the glow
ring behind the on-screen controls and the test shop's keeper.

    python3 tools/art/menus_art.py [--check]   writes assets/sprites/menu_*.png and their .json

Standard library only: PNG files are written with zlib.
"""
import math
import os
import random
import sys

import pngart
from pngart import SPRITES, Canvas, mix


# --- HUD icons, 16 x 16 each in one row

INK = (40, 24, 40, 255)
ICONS = {
    "heart": ([
        "................",
        "................",
        "...kkk....kkk...",
        "..krrrk..krrrk..",
        ".krrwrrkkrrrrrk.",
        ".krwrrrrrrrrrrk.",
        ".krrrrrrrrrrrrk.",
        ".krrrrrrrrrrrdk.",
        "..krrrrrrrrrdk..",
        "...krrrrrrrdk...",
        "....krrrrrdk....",
        ".....krrrdk.....",
        "......krdk......",
        ".......kk.......",
        "................",
        "................"], {"k": INK, "r": (226, 52, 60, 255), "d": (160, 28, 44, 255), "w": (255, 190, 190, 255)}),
    "magic": ([
        "................",
        ".......kk.......",
        "......kbbk......",
        "......kbbk......",
        ".....kbwbbk.....",
        "kkkkkkbwbbkkkkkk",
        "kbbbbbbbbbbbbbbk",
        ".kbbbbbbbbbbbbk.",
        "..kbbbbbbbbbbk..",
        "...kbbbbbbbbk...",
        "...kbbbbbbbbk...",
        "..kbbbkkkkbbbk..",
        "..kbbk....kbbk..",
        ".kbk........kbk.",
        ".kk..........kk.",
        "................"], {"k": INK, "b": (72, 124, 236, 255), "w": (200, 224, 255, 255)}),
    "xp": ([
        "................",
        ".......kk.......",
        ".......kgk......",
        "......kggk......",
        "......kgwgk.....",
        ".kkkkkgwwggkkkk.",
        "..kgggwwwwgggk..",
        "...kggwwwwggk...",
        "...kgggwwgggk...",
        "..kgggggggggk...",
        "..kggkkkkggggk..",
        ".kggk....kkggk..",
        ".kgk.......kgk..",
        ".kk.........kk..",
        "................",
        "................"], {"k": INK, "g": (120, 210, 90, 255), "w": (220, 255, 200, 255)}),
    "coin": ([
        "................",
        "................",
        ".....kkkkkk.....",
        "....kyyyyyyk....",
        "...kyywwyyyok...",
        "..kyywyyyyyyok..",
        "..kywyykkyyyok..",
        "..kyyyykyyyyok..",
        "..kyyyykyyyyok..",
        "..kyyyykyyyyok..",
        "..kyyykkkyyyok..",
        "...kyyyyyyyok...",
        "....kooooook....",
        ".....kkkkkk.....",
        "................",
        "................"], {"k": INK, "y": (250, 206, 64, 255), "o": (200, 140, 30, 255), "w": (255, 248, 200, 255)}),
    "key": ([
        "................",
        "................",
        "................",
        "...kkkk.........",
        "..kyyyyk........",
        ".kyykkyyk.......",
        ".kyk..kykkkkkkk.",
        ".kyk..kyyyyyyyyk",
        ".kyykkyykkkykkyk",
        "..kyyyyk..kyk.kk",
        "...kkkk....k....",
        "................",
        "................",
        "................",
        "................",
        "................"], {"k": INK, "y": (250, 206, 64, 255)}),
}


def icons():
    names = list(ICONS)
    img = Canvas(16 * len(names), 16)
    for i, n in enumerate(names):
        rows, pal = ICONS[n]
        img.pattern(16 * i, 0, rows, pal)
    pngart.save_png(os.path.join(SPRITES, "menu_icons.png"), img)
    meta = {"pixelsPerUnit": 16, "pivot": [0.5, 0.5], "grid": {"width": 16, "height": 16, "count": len(names)},
            "names": names}
    pngart.save_json(os.path.join(SPRITES, "menu_icons.json"), meta)


# --- the title backdrop, 320 x 180 (shown four times as large)

def backdrop():
    w, h = 320, 180
    rnd = random.Random(7)
    img = Canvas(w, h)
    top, mid, low = (28, 22, 60), (120, 60, 110), (250, 150, 90)
    for y in range(h):
        t = y / (h * 0.62)
        c = mix(top, mid, min(t, 1) * 1.0) if t < 1 else mix(mid, low, min((t - 1) * 3, 1))
        if t < 1 and t > 0.55:
            c = mix(mid, low, (t - 0.55) / 0.45)
        # a little dithering keeps the bands soft
        for x in range(w):
            d = 6 if (x + y) % 2 and rnd.random() < 0.25 else 0
            img.px[y][x] = (max(0, c[0] - d), max(0, c[1] - d), max(0, c[2] - d), 255)
    for _ in range(70):
        x, y = rnd.randrange(w), rnd.randrange(int(h * 0.4))
        img.put(x, y, (255, 250, 220, 255) if rnd.random() < 0.3 else (200, 190, 230, 255))
    # the setting sun
    cx, cy, r = 232, 104, 18
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img.put(x, y, (255, 214, 130, 255) if (y - cy) % 6 else (250, 180, 110, 255))

    def ridge(base, amp, freq, phase, color):
        for x in range(w):
            top_y = int(base - amp * (0.6 * math.sin(x * freq + phase) + 0.4 * math.sin(x * freq * 2.7 + phase * 1.9)))
            for y in range(max(0, top_y), h):
                img.px[y][x] = color

    ridge(128, 16, 0.021, 1.0, (86, 50, 96, 255))
    # the castle on the far ridge
    def rect(x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                img.put(x, y, c)
    castle = (58, 34, 72, 255)
    rect(84, 92, 132, 126, castle)
    for tx, ty, tw in ((80, 78, 12), (126, 74, 12), (102, 66, 14)):
        rect(tx, ty, tx + tw, 126, castle)
        for i in range(0, tw, 4):
            rect(tx + i, ty - 3, tx + i + 2, ty, castle)
    for wx, wy in ((85, 86), (130, 82), (107, 74), (96, 104), (116, 104)):
        rect(wx, wy, wx + 2, wy + 4, (255, 204, 110, 255))
    ridge(146, 12, 0.034, 2.4, (60, 36, 70, 255))
    ridge(164, 8, 0.05, 0.3, (36, 22, 44, 255))
    # pines on the near hill
    for px in range(6, w, 23):
        base = 160 - int(8 * math.sin(px * 0.05 + 0.3))
        hgt = 14 + rnd.randrange(8)
        for j in range(hgt):
            half = max(1, (hgt - j) // 3)
            for x in range(px - half, px + half + 1):
                img.put(x, base - j, (24, 16, 30, 255))
    pngart.save_png(os.path.join(SPRITES, "menu_title_backdrop.png"), img)


# --- glow ring behind an on-screen control, 32 x 32, white (tinted by the animation)

def ring():
    n = 32
    img = Canvas(n, n)
    c = (n - 1) / 2
    for y in range(n):
        for x in range(n):
            d = math.hypot(x - c, y - c)
            if 12.5 <= d <= 15.5:
                a = int(255 * (1 - abs(d - 14) / 1.6))
                img.px[y][x] = (255, 255, 255, max(0, min(255, a)))
            elif d < 12.5:
                img.px[y][x] = (255, 255, 255, 60)
    pngart.save_png(os.path.join(SPRITES, "menu_control_ring.png"), img)


# --- the shopkeeper of the test shop, 16 x 24, feet at the bottom

KEEPER = [
    "................",
    ".....kkkkkk.....",
    "....kggggggk....",
    "...kggggggggk...",
    "..kkkkkkkkkkkk..",
    "....kssssssk....",
    "....ksksskssk...",
    "....kssssssk....",
    "....kssmmssk....",
    ".....kssssk.....",
    "....kbbbbbbk....",
    "...kbwbbbbwbk...",
    "..kbbwwwwwwbbk..",
    "..ksbwaaaawbsk..",
    "..ksbwaaaawbsk..",
    "...kbwaaaawbk...",
    "...kbwwwwwwbk...",
    "...kbbbbbbbbk...",
    "...kbbbbbbbbk...",
    "....kbbkkbbk....",
    "....kbbkkbbk....",
    "....kddkkddk....",
    "...kdddkkdddk...",
    "...kkkk..kkkk..."]


def keeper():
    img = Canvas(16, 24)
    img.pattern(0, 0, KEEPER, {"k": INK, "g": (90, 150, 70, 255), "s": (240, 196, 150, 255), "m": (170, 90, 80, 255),
                               "b": (120, 70, 150, 255), "w": (236, 226, 200, 255), "a": (200, 170, 110, 255),
                               "d": (80, 50, 40, 255)})
    pngart.save_png(os.path.join(SPRITES, "menu_shopkeeper.png"), img)
    pngart.save_json(os.path.join(SPRITES, "menu_shopkeeper.json"),
                     {"pixelsPerUnit": 16, "pivot": [0.5, 0], "frames": [{"name": "idle", "rect": [0, 0, 16, 24]}]})


if __name__ == "__main__":
    keeper()
    icons()
    backdrop()
    ring()
    sys.exit(pngart.finish())
