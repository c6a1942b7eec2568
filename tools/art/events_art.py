#!/usr/bin/env python3
"""Draws the event runner's pictures into assets/sprites/ (PNG, standard library only):
the message box panel, the choice button, the sword-and-shield battle transition and the
"Game-Over" picture.   python3 tools/art/events_art.py [--check]
--check only compares what would be drawn with the committed files (exit 1 on a difference)."""
import math
import os
import sys

import pngart
from pngart import SPRITES, Canvas


def mix(a, b, t):
    """Rounded, and fades alpha too (pngart.mix truncates and is always opaque)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def panel(w, h, fill_top, fill_bottom, border, highlight):
    """A rounded panel: dark outline, light border, vertical gradient fill."""
    img = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            corner = (x in (0, w - 1)) and (y in (0, h - 1))
            if corner:
                continue
            edge = x == 0 or y == 0 or x == w - 1 or y == h - 1
            inner = x in (1, w - 2) or y in (1, h - 2)
            if edge:
                img.px[y][x] = (16, 12, 24, 255)
            elif inner:
                img.px[y][x] = border
            elif y == 2:
                img.px[y][x] = highlight
            else:
                img.px[y][x] = mix(fill_top, fill_bottom, y / (h - 1))
    return img


def message_box():
    return panel(300, 50, (34, 38, 74, 236), (18, 20, 44, 236), (222, 186, 96, 255), (70, 78, 130, 236))


def choice_button():
    return panel(100, 14, (250, 240, 214, 255), (214, 196, 160, 255), (120, 86, 44, 255), (255, 252, 240, 255))


def inside_polygon(px, py, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def sword_shield(size=128):
    """A round battle emblem: crossed sword over a heater shield on a red burst."""
    img = Canvas(size, size)
    c = size / 2
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            r = math.hypot(dx, dy) / c
            if r > 1:
                continue
            ang = math.atan2(dy, dx)
            ray = 0.5 + 0.5 * math.cos(ang * 12)
            base = mix((150, 20, 24, 255), (250, 120, 40, 255), ray * (1 - r) * 0.9)
            if r > 0.93:
                base = (30, 10, 12, 255)
            img.px[y][x] = base
    # shield
    s = size
    shield = [(0.30 * s, 0.26 * s), (0.70 * s, 0.26 * s), (0.70 * s, 0.52 * s), (0.50 * s, 0.80 * s), (0.30 * s, 0.52 * s)]
    inner = [(0.34 * s, 0.30 * s), (0.66 * s, 0.30 * s), (0.66 * s, 0.51 * s), (0.50 * s, 0.74 * s), (0.34 * s, 0.51 * s)]
    for y in range(size):
        for x in range(size):
            if inside_polygon(x + 0.5, y + 0.5, shield):
                img.px[y][x] = (40, 30, 20, 255)
                if inside_polygon(x + 0.5, y + 0.5, inner):
                    left = x < 0.5 * s
                    img.px[y][x] = (40, 70, 160, 255) if left else (230, 200, 90, 255)
    # sword: a diagonal blade from bottom-left to top-right with a cross guard
    def stroke(x0, y0, x1, y1, width, colour):
        for y in range(size):
            for x in range(size):
                px, py = x + 0.5, y + 0.5
                vx, vy = x1 - x0, y1 - y0
                t = max(0.0, min(1.0, ((px - x0) * vx + (py - y0) * vy) / (vx * vx + vy * vy)))
                d = math.hypot(px - (x0 + vx * t), py - (y0 + vy * t))
                if d <= width:
                    img.px[y][x] = colour
    stroke(0.22 * s, 0.80 * s, 0.80 * s, 0.20 * s, 0.040 * s, (30, 30, 40, 255))
    stroke(0.24 * s, 0.78 * s, 0.78 * s, 0.22 * s, 0.022 * s, (228, 232, 240, 255))
    stroke(0.27 * s, 0.64 * s, 0.37 * s, 0.74 * s, 0.030 * s, (120, 80, 30, 255))
    stroke(0.18 * s, 0.84 * s, 0.26 * s, 0.76 * s, 0.030 * s, (90, 50, 20, 255))
    return img


FONT = {
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    " ": ["00000"] * 7,
}


def game_over(w=320, h=180):
    img = Canvas(w, h)
    for y in range(h):
        t = y / (h - 1)
        for x in range(w):
            v = 1 - abs(x - w / 2) / (w / 2)
            img.px[y][x] = mix((8, 4, 10, 255), (60, 6, 14, 255), (1 - abs(t - 0.5) * 2) * (0.4 + 0.6 * v))
    text = "GAME OVER"
    scale = 5
    tw = len(text) * 6 * scale - scale
    ox, oy = (w - tw) // 2, (h - 7 * scale) // 2
    for i, ch in enumerate(text):
        rows = FONT[ch]
        for ry, row in enumerate(rows):
            for rx, bit in enumerate(row):
                if bit != "1":
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        x = ox + (i * 6 + rx) * scale + sx
                        y = oy + ry * scale + sy
                        if 0 <= x + 2 < w and 0 <= y + 2 < h:
                            img.px[y + 2][x + 2] = (0, 0, 0, 255)
                        img.px[y][x] = mix((255, 220, 120, 255), (200, 40, 30, 255), (ry * scale + sy) / (7 * scale))
    return img


def stage_room(w=320, h=180):
    """The event test room: a stone wall with a window band over a wooden floor."""
    img = Canvas(w, h)
    floor = int(h * 0.72)
    for y in range(h):
        for x in range(w):
            if y >= floor:
                plank = (x // 40 + (y - floor) // 8) % 2
                base = (112, 74, 42, 255) if plank else (100, 64, 36, 255)
                if (y - floor) % 8 == 0 or (x + (y - floor) // 8 * 20) % 40 == 0:
                    base = (70, 44, 26, 255)
                img.px[y][x] = base
            else:
                row = y // 12
                off = 12 if row % 2 else 0
                mortar = y % 12 == 0 or (x + off) % 24 == 0
                shade = ((x * 7 + y * 13) // 24) % 3
                stone = [(92, 96, 112, 255), (84, 88, 104, 255), (98, 100, 118, 255)][shade]
                img.px[y][x] = (58, 60, 72, 255) if mortar else stone
                if 40 <= y < 80 and (60 <= x < 110 or 210 <= x < 260):
                    img.px[y][x] = mix((120, 170, 230, 255), (200, 230, 255, 255), (y - 40) / 40)
                    if x in (85, 235) or y == 60:
                        img.px[y][x] = (60, 44, 30, 255)
    return img


def sage(w=16, h=24):
    """A robed figure facing right, for the event test room."""
    art = [
        "......hhhh......",
        ".....hhhhhh.....",
        "....hhsssshh....",
        "....hssesssh....",
        "....hsssssss....",
        ".....sssss......",
        "......bbb.......",
        ".....rrrrrr.....",
        "....rrrrrrrr....",
        "...rrryrrrrrr...",
        "...rrryrrrrsr...",
        "...rrryrrrrsr...",
        "...rrryrrrrr....",
        "...rrryrrrrr....",
        "...rrrrrrrrr....",
        "...rrrrrrrrr....",
        "..rrrrrrrrrrr...",
        "..rrrrrrrrrrr...",
        "..rrrrrrrrrrr...",
        "..rrrrrrrrrrr...",
        "..rrrrrrrrrrr...",
        "...kk.....kk....",
        "..kkk.....kkk...",
        "................",
    ]
    colours = {"h": (220, 220, 228, 255), "s": (236, 190, 150, 255), "e": (30, 20, 30, 255),
               "b": (220, 220, 228, 255), "r": (70, 60, 150, 255), "y": (230, 200, 80, 255), "k": (50, 36, 30, 255)}
    img = Canvas(w, h)
    img.pattern(0, 0, art, colours)
    return img


PICTURES = {
    "event_stage_room.png": stage_room,
    "event_sage.png": sage,
    "event_box.png": message_box,
    "event_choice.png": choice_button,
    "event_swordshield.png": sword_shield,
    "Game-Over.png": game_over,
}


def main():
    for name, draw in PICTURES.items():
        pngart.save_png(os.path.join(SPRITES, name), draw())
    return pngart.finish()


if __name__ == "__main__":
    sys.exit(main())
