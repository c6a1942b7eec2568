#!/usr/bin/env python3
"""Draws the UI art: the inline icon sheet "Emoticans.fw" (six faces: eyes up, right, down and
left, surprised, smiling) and the panel, button and bar pictures of menus and the HUD.

    python3 tools/art/ui_art.py [--check]  writes assets/sprites/Emoticans.fw.* and ui*.png

Standard library only: PNG files are written with zlib.
"""
import os
import sys

import pngart
from pngart import SPRITES, Canvas


# --- the faces: 16 x 16 each, one row of six

SKIN = (255, 214, 92, 255)
SHADE = (222, 160, 52, 255)
OUTLINE = (92, 52, 20, 255)
EYE = (40, 24, 16, 255)
WHITE = (255, 255, 255, 255)
MOUTH = (150, 60, 40, 255)
CHEEK = (246, 140, 96, 255)


def face(img, ox):
    for y in range(16):
        for x in range(16):
            dx, dy = x - 7.5, y - 7.5
            d = (dx * dx + dy * dy) ** 0.5
            if d <= 7.6:
                c = SKIN if d < 6.6 else OUTLINE
                if d < 6.6 and dx + dy > 6:  # lower-right shade
                    c = SHADE
                img.put(ox + x, y, c)
    # a shine on the head and rosy cheeks
    img.put(ox + 4, 2, WHITE)
    img.put(ox + 5, 2, WHITE)
    img.put(ox + 3, 9, CHEEK)
    img.put(ox + 12, 9, CHEEK)


def eyes(img, ox, look):
    """Two 3 x 3 eye whites with a pupil shifted by `look` (x right, y down)."""
    lx, ly = look
    for ex in (5, 10):
        for y in (5, 6, 7):
            for x in (ex - 1, ex, ex + 1):
                img.put(ox + x, y, WHITE)
        img.put(ox + ex + lx, 6 + ly, EYE)


def smile(img, ox, wide=False):
    pts = [(5, 10), (6, 11), (7, 11), (8, 11), (9, 11), (10, 10)]
    if wide:
        pts += [(6, 10), (7, 10), (8, 10), (9, 10), (7, 12), (8, 12)]
    for x, y in pts:
        img.put(ox + x, y, MOUTH)


def open_mouth(img, ox):
    for x, y in [(7, 10), (8, 10), (6, 11), (9, 11), (6, 12), (9, 12), (7, 13), (8, 13)]:
        img.put(ox + x, y, MOUTH)
    for x, y in [(7, 11), (8, 11), (7, 12), (8, 12)]:
        img.put(ox + x, y, EYE)


def emoticons():
    w, h = 16 * 6, 16
    img = Canvas(w, h)
    looks = [(0, -1), (1, 0), (0, 1), (-1, 0)]  # up, right, down, left (#AU #AR #AD #AL)
    for i, look in enumerate(looks):
        ox = i * 16
        face(img, ox)
        eyes(img, ox, look)
        smile(img, ox)
    # #SO: surprised, round eyes and an open mouth
    ox = 4 * 16
    face(img, ox)
    eyes(img, ox, (0, 0))
    for ex in (5, 10):  # raised brows
        for x in (ex - 1, ex, ex + 1):
            img.put(ox + x, 3, OUTLINE)
    open_mouth(img, ox)
    # #SM: a big smile with closed, happy eyes
    ox = 5 * 16
    face(img, ox)
    for ex in (5, 10):  # closed, happy eyes
        img.put(ox + ex - 1, 6, EYE)
        img.put(ox + ex, 5, EYE)
        img.put(ox + ex + 1, 6, EYE)
    smile(img, ox, wide=True)
    pngart.save_png(os.path.join(SPRITES, "Emoticans.fw.png"), img)
    sheet = {
        "pixelsPerUnit": 16,
        "grid": {"width": 16, "height": 16, "count": 6},
        "names": ["lookUp", "lookRight", "lookDown", "lookLeft", "surprised", "smile"],
    }
    pngart.save_json(os.path.join(SPRITES, "Emoticans.fw.json"), sheet)


# --- menu pictures, drawn for nine-slicing (a 4-pixel border)

def box(w, h, border, fill, light, dark, corner_cut=True):
    img = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            edge = min(x, y, w - 1 - x, h - 1 - y)
            if corner_cut and ((x in (0, w - 1)) and (y in (0, h - 1))):
                continue
            if edge == 0:
                c = border
            elif edge == 1:
                c = light if (x < w / 2 and y < h / 2) or y == 1 or x == 1 else dark
            else:
                c = fill
            img.px[y][x] = c
    return img


def ui_pictures():
    panel = box(16, 16, (20, 16, 36, 255), (38, 34, 72, 235), (96, 88, 160, 255), (24, 20, 48, 255))
    pngart.save_png(os.path.join(SPRITES, "ui_panel.png"), panel)
    button = box(16, 16, (24, 20, 30, 255), (236, 232, 244, 255), (255, 255, 255, 255), (160, 156, 176, 255))
    pngart.save_png(os.path.join(SPRITES, "ui_button.png"), button)
    frame = box(16, 8, (20, 16, 24, 255), (48, 44, 56, 255), (90, 84, 100, 255), (30, 26, 36, 255))
    pngart.save_png(os.path.join(SPRITES, "ui_bar_frame.png"), frame)
    fill = Canvas(16, 8, (255, 255, 255, 255))
    for x in range(16):
        fill.px[0][x] = (255, 255, 255, 255)
        fill.px[1][x] = (255, 255, 255, 255)
        for y in range(5, 8):
            fill.px[y][x] = (200, 200, 200, 255)
    pngart.save_png(os.path.join(SPRITES, "ui_bar_fill.png"), fill)


def main():
    emoticons()
    ui_pictures()
    return pngart.finish()


if __name__ == "__main__":
    sys.exit(main())
