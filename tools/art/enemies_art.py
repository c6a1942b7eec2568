#!/usr/bin/env python3
"""Draws the enemy, enemy-shot, obstacle and water art: assets/sprites/enemy_*.png with their
slicing files. Standard library only (PNG through zlib). Run from anywhere:

    python3 tools/art/enemies_art.py [--check]

Each sheet is a row of frames drawn from code below; every shape gets a dark outline so the
monsters read against any background. Monsters face left (the game flips them to face right);
shots face right, the way a shot with scale (+1, 1, 1) flies."""
import math
import os
import sys

import pngart
from pngart import hexc

OUT = pngart.SPRITES


class Canvas(pngart.Canvas):
    def eye(self, x, y, look=-1, big=False):
        white = (250, 250, 250, 255)
        self.rect(x, y, x + (2 if big else 1), y + (2 if big else 1), white)
        self.put(x + (0 if look < 0 else (2 if big else 1)), y + (1 if big else 1), (20, 20, 30, 255))


def sheet(name, frames, fw, fh, names=None, pivot=(0.5, 0.5)):
    pngart.save_png(os.path.join(OUT, name + ".png"), pngart.pack(frames, fw, fh))
    meta = {"pivot": list(pivot), "grid": {"width": fw, "height": fh}}
    if names:
        meta["names"] = names
    pngart.save_json(os.path.join(OUT, name + ".json"), meta)


# --- walkers ---------------------------------------------------------------------------

def fuzzy(squash):
    c = Canvas(16, 16)
    body, light, dark = hexc("9b5de5"), hexc("c39bf7"), hexc("6a2fb0")
    ry = 5 if squash else 6
    cy = 10.5 if squash else 9.5
    rx = 7 if squash else 6
    c.ellipse(8, cy, rx, ry, body)
    for a in range(0, 360, 30):  # tufts of fur
        r = math.radians(a)
        c.put(8 + math.cos(r) * (rx + 0.6), cy + math.sin(r) * (ry + 0.6), dark)
    c.ellipse(6.5, cy - 2, 2.5, 1.5, light)
    c.eye(4, int(cy) - 2, big=True)
    c.eye(8, int(cy) - 2, big=True)
    c.rect(6, int(cy) + 2, 8, int(cy) + 2, hexc("3a0f5c"))
    c.outline()
    return c


def spiker(step):
    c = Canvas(16, 16)
    shell, rim, spike = hexc("6c757d"), hexc("adb5bd"), hexc("e9ecef")
    c.ellipse(8, 10, 6.5, 4.5, shell)
    for i, x in enumerate(range(3, 14, 3)):
        c.tri(((x - 1.5, 7), (x + 1.5, 7), (x, 2 + (i % 2))), spike)
    c.rect(2, 11, 13, 11, rim)
    feet = hexc("f4a261")
    off = 1 if step else 0
    c.rect(3 + off, 13, 4 + off, 14, feet)
    c.rect(10 - off, 13, 11 - off, 14, feet)
    c.eye(3, 9)
    c.outline()
    return c


def scorpion(frame):
    c = Canvas(16, 16)
    body, light = hexc("d97706"), hexc("fbbf24")
    c.ellipse(9, 12, 5, 2.5, body)
    # the tail arches over the back, its sting over the head when attacking
    tip = (4, 3) if frame == 2 else (6, 2)
    pts = [(13, 11), (14.5, 8), (13, 4.5), (10, 2.5), tip]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        c.line(x0, y0, x1, y1, body)
        c.line(x0, y0 + 1, x1, y1 + 1, body)
    c.put(tip[0] - 1, tip[1] + 1, hexc("7f1d1d"))
    # claws
    cl = 0 if frame == 0 else 1
    c.ellipse(3, 11 - cl, 2, 1.5, light)
    c.rect(1, 9 - cl, 2, 9 - cl, light)
    legs = hexc("92400e")
    for x in (6, 9, 12):
        c.line(x, 13, x - 1 + (frame % 2), 15, legs)
    c.put(5, 11, (20, 20, 30, 255))
    c.outline()
    return c


def goblin(frame):
    c = Canvas(16, 16)
    skin, tunic, belt = hexc("5fa83a"), hexc("8d5524"), hexc("3b2614")
    c.ellipse(8, 5, 3.5, 3.2, skin)
    c.tri(((4.5, 4), (4.5, 6), (1.5, 3)), skin)      # ears
    c.tri(((11.5, 4), (11.5, 6), (14.5, 3)), skin)
    c.rect(5, 8, 10, 12, tunic)
    c.rect(5, 10, 10, 10, belt)
    leg = 1 if frame == 1 else 0
    c.rect(5 + leg, 13, 6 + leg, 15, skin)
    c.rect(9 - leg, 13, 10 - leg, 15, skin)
    if frame == 2:  # throwing: arm raised with a spark of fire
        c.rect(3, 4, 4, 8, skin)
        c.disc(3.5, 2.5, 1.6, hexc("ff7b00"))
    else:
        c.rect(3, 8, 4, 11, skin)
    c.rect(11, 8, 12, 11, skin)
    c.put(6, 4, hexc("ffd60a"))
    c.put(9, 4, hexc("ffd60a"))
    c.rect(6, 6, 9, 6, hexc("2d5016"))
    c.outline()
    return c


def note(squash):
    c = Canvas(16, 16)
    ink, shine = hexc("1d1d3b"), hexc("5a5aa8")
    cy = 12 if squash else 11
    c.ellipse(6, cy, 4.5 if squash else 4, 2.5 if squash else 3, ink)
    c.rect(9, 2 if not squash else 3, 10, cy, ink)
    c.tri(((10, 2 if not squash else 3), (10, 6), (14, 6)), ink)
    c.put(4, cy - 1, shine)
    c.eye(4, cy - 1)
    c.eye(7, cy - 1)
    c.outline(hexc("f8f9fa"))
    return c


# --- flyers ----------------------------------------------------------------------------

def ghost(frame):
    c = Canvas(16, 16)
    sheet_c, shade = hexc("eef2ff", 235), hexc("b8c0ff", 235)
    c.ellipse(8, 7, 5.5, 5.5, sheet_c)
    c.rect(3, 7, 13, 12, sheet_c)
    for i, x in enumerate(range(3, 14, 2)):  # the wavy hem
        if (i + frame) % 2:
            c.rect(x, 13, x, 13, sheet_c)
    c.rect(11, 5, 12, 11, shade)
    c.rect(5, 5, 6, 7, hexc("1e1b4b"))
    c.rect(9, 5, 10, 7, hexc("1e1b4b"))
    if frame == 2:
        c.ellipse(8, 10, 1.8, 1.5, hexc("7c3aed"))
    c.outline(hexc("312e81"))
    return c


def jellyfish(frame):
    c = Canvas(16, 16)
    bell, rim, ten = hexc("f472b6", 230), hexc("fbcfe8", 240), hexc("db2777", 220)
    c.ellipse(8, 6, 6, 4.5, bell)
    c.rect(2, 6, 14, 7, bell)
    c.rect(2, 8, 14, 8, rim)
    for i, x in enumerate((3, 6, 9, 12)):
        sway = (1 if (i + frame) % 2 else -1) if frame < 2 else 0
        c.line(x, 9, x + sway, 12, ten)
        c.line(x + sway, 12, x, 15, ten)
    c.eye(5, 5)
    c.eye(9, 5)
    if frame == 2:  # discharging
        for x, y in ((1, 3), (14, 4), (0, 10), (15, 11)):
            c.put(x, y, hexc("fde047"))
    c.outline(hexc("500724"))
    return c


def wasp(frame):
    c = Canvas(16, 16)
    yel, blk, wing = hexc("facc15"), hexc("1c1917"), hexc("e0f2fe", 190)
    c.ellipse(9.5, 9, 4.5, 3, yel)
    for x in (9, 12):
        c.rect(x, 6, x, 12, blk)
    c.disc(4, 8, 2.6, yel)
    c.tri(((13.5, 9), (13.5, 11), (16, 10.5)), blk)  # sting
    if frame == 0:
        c.ellipse(8, 4, 2.5, 3, wing)
        c.ellipse(11, 4, 2, 2.5, wing)
    else:
        c.ellipse(8, 6, 3, 1.5, wing)
        c.ellipse(11, 6, 2.5, 1.5, wing)
    c.put(3, 7, hexc("dc2626"))
    c.line(2, 6, 1, 3, blk)
    c.outline()
    return c


# --- bosses and story enemies -----------------------------------------------------------

def shark(frame):
    c = Canvas(32, 24)
    top, belly, fin = hexc("457b9d"), hexc("e8f1f2"), hexc("1d3557")
    c.ellipse(15, 13, 12, 6, top)
    c.ellipse(14, 15.5, 10, 3.2, belly)
    c.tri(((14, 8), (20, 8), (19, 1)), fin)                       # dorsal fin
    c.tri(((26, 13), (31, 7 + frame * 2), (31, 19 - frame * 2)), fin)  # tail beats
    c.tri(((14, 17), (19, 17), (17, 22)), fin)                     # pectoral fin
    for x in range(5, 13, 2):                                      # teeth
        c.put(x, 15, (255, 255, 255, 255))
        c.put(x + 1, 16, (255, 255, 255, 255))
    c.rect(4, 15, 13, 15, hexc("7f1d1d"))
    for x in range(5, 13, 2):
        c.put(x, 15, (255, 255, 255, 255))
    c.rect(7, 10, 8, 11, (255, 255, 255, 255))
    c.put(7, 11, hexc("b91c1c"))
    for x in (18, 20, 22):
        c.line(x, 11, x - 1, 14, fin)
    c.outline()
    return c


def forcefield(frame):
    c = Canvas(40, 40)
    for y in range(40):
        for x in range(40):
            d = math.hypot(x + 0.5 - 20, y + 0.5 - 20)
            if 16 <= d <= 19.5:
                a = 200 if d >= 18.5 else 120
                ang = math.atan2(y - 20, x - 20) + frame * 0.5
                g = 150 + int(60 * math.sin(ang * 6))
                c.put(x, y, (120, g, 60, a))
            elif d < 16:
                c.put(x, y, (150, 200, 90, 40))
    return c


def dragon(frame):
    c = Canvas(32, 32)
    red, belly, wing, horn = hexc("c1121f"), hexc("fdf0d5"), hexc("780000"), hexc("f4d35e")
    c.ellipse(17, 18, 8, 6, red)
    c.ellipse(16, 20, 5, 3.5, belly)
    c.ellipse(8, 11, 5, 4, red)                      # head, facing left
    c.rect(2, 11, 7, 14, red)                        # snout
    c.tri(((9, 8), (11, 8), (12, 3)), horn)
    c.tri(((6, 8), (8, 8), (7, 4)), horn)
    c.rect(7, 9, 8, 10, horn)
    c.put(7, 10, (20, 20, 20, 255))
    c.put(3, 12, (20, 20, 20, 255))
    if frame == 2:  # breathing fire
        c.ellipse(1, 14, 2, 1.5, hexc("ff9f1c"))
        c.rect(2, 14, 7, 14, hexc("ffbf69"))
    if frame == 1:  # wings down
        c.tri(((15, 15), (27, 15), (30, 27)), wing)
        c.tri(((17, 15), (25, 15), (22, 28)), wing)
    else:           # wings up
        c.tri(((15, 15), (27, 14), (29, 2)), wing)
        c.tri(((17, 15), (25, 14), (21, 3)), wing)
    c.tri(((24, 20), (31, 24), (25, 23)), red)       # tail
    c.rect(12, 24, 13, 28, red)
    c.rect(19, 24, 20, 28, red)
    c.outline()
    return c


def flame(frame):
    c = Canvas(16, 16)
    outer, mid, core = hexc("e85d04"), hexc("faa307"), hexc("ffea00")
    sway = (0, 1, -1)[frame]
    c.ellipse(8, 11, 5, 4, outer)
    c.tri(((3.5, 11), (12.5, 11), (8 + sway * 2, 1)), outer)
    c.ellipse(8, 12, 3.2, 2.8, mid)
    c.tri(((5, 12), (11, 12), (8 - sway, 4)), mid)
    c.ellipse(8, 13, 1.6, 1.6, core)
    c.put(6, 10, (40, 10, 0, 255))
    c.put(9, 10, (40, 10, 0, 255))
    c.outline(hexc("6a040f"))
    return c


# --- shots -----------------------------------------------------------------------------

def shot_fireball(hue):
    c = Canvas(8, 8)
    outer, inner = {"orange": (hexc("f77f00"), hexc("fcbf49")),
                    "violet": (hexc("7b2cbf"), hexc("e0aaff")),
                    "teal": (hexc("0f766e"), hexc("5eead4")),
                    "red": (hexc("9d0208"), hexc("ffba08"))}[hue]
    c.ellipse(4, 4, 3.5, 3, outer)
    c.rect(0, 3, 1, 4, outer)  # trailing to the left: shots are drawn flying right (scale +1)
    c.disc(4.5, 4, 1.8, inner)
    return c


def shot_sting():
    c = Canvas(8, 8)
    c.disc(4, 4, 2.6, hexc("84cc16"))
    c.disc(3.3, 3.3, 1, hexc("ecfccb"))
    c.outline(hexc("365314"))
    return c


def shot_bolt():
    c = Canvas(8, 8)
    y = hexc("fde047")
    pts = [(0, 4), (2, 2), (4, 5), (6, 2), (7, 4)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        c.line(x0, y0, x1, y1, y)
    c.outline(hexc("a16207"))
    return c


# --- level furniture -------------------------------------------------------------------

def obstacle(kind):
    c = Canvas(16, 16)
    if kind == "crate":     # breaks on weapons, squashes flat
        wood, dark = hexc("b07d48"), hexc("6f4518")
        c.rect(0, 0, 15, 15, wood)
        c.rect(0, 0, 15, 1, dark); c.rect(0, 14, 15, 15, dark)
        c.rect(0, 0, 1, 15, dark); c.rect(14, 0, 15, 15, dark)
        c.line(2, 2, 13, 13, dark); c.line(2, 13, 13, 2, dark)
    elif kind == "ice":     # melts under fire, fades away
        ice, shine = hexc("a5d8ff", 220), hexc("e7f5ff", 240)
        c.rect(0, 0, 15, 15, ice)
        c.line(2, 3, 6, 3, shine); c.line(2, 4, 4, 4, shine)
        c.line(9, 11, 13, 8, hexc("74c0fc", 230))
        c.rect(0, 0, 15, 0, hexc("4dabf7")); c.rect(0, 15, 15, 15, hexc("4dabf7"))
        c.rect(0, 0, 0, 15, hexc("4dabf7")); c.rect(15, 0, 15, 15, hexc("4dabf7"))
    else:                   # boulder: earth breaks it, it crumbles to a point
        c.ellipse(8, 8.5, 7.5, 7, hexc("8d8d8d"))
        c.ellipse(6, 6, 3, 2, hexc("b5b5b5"))
        c.line(8, 9, 12, 13, hexc("5c5c5c")); c.line(9, 5, 11, 8, hexc("5c5c5c"))
        c.outline(hexc("3a3a3a"))
    return c


def water(frame):
    c = Canvas(64, 32)
    for y in range(32):
        for x in range(64):
            a = 150 if y > 1 else 210
            blue = (40 + y * 2, 110 + y, 200, a)
            c.put(x, y, blue)
    for x in range(64):  # the rippled top
        if (x // 4 + frame) % 2 == 0:
            c.put(x, 0, (220, 240, 255, 230))
        c.put(x, 1, (150, 200, 250, 220))
    return c


def splash(frame):
    c = Canvas(16, 16)
    drop = (200, 230, 255, 230)
    spread = frame * 2
    for i, dx in enumerate((-3, -1, 1, 3)):
        x = 8 + dx * (1 + frame * 0.6)
        y = 12 - (4 - abs(dx)) * (1 + frame) + spread
        c.disc(x, y, 1.2 if frame < 2 else 0.8, drop)
    c.rect(3, 14, 12, 15, (160, 210, 250, 180))
    return c


def main():
    sheet("enemy_fuzzy", [fuzzy(False), fuzzy(True)], 16, 16, ["idle", "hop"])
    sheet("enemy_spiker", [spiker(0), spiker(1)], 16, 16, ["walk0", "walk1"])
    sheet("enemy_scorpion", [scorpion(0), scorpion(1), scorpion(2)], 16, 16, ["walk0", "walk1", "sting"])
    sheet("enemy_goblin", [goblin(0), goblin(1), goblin(2)], 16, 16, ["walk0", "walk1", "throw"])
    sheet("enemy_note", [note(False), note(True)], 16, 16, ["up", "squash"])
    sheet("enemy_ghost", [ghost(0), ghost(1), ghost(2)], 16, 16, ["float0", "float1", "attack"])
    sheet("enemy_jellyfish", [jellyfish(0), jellyfish(1), jellyfish(2)], 16, 16, ["swim0", "swim1", "zap"])
    sheet("enemy_wasp", [wasp(0), wasp(1)], 16, 16, ["wings0", "wings1"])
    sheet("enemy_shark", [shark(0), shark(1)], 32, 24, ["swim0", "swim1"])
    sheet("enemy_forcefield", [forcefield(0), forcefield(1)], 40, 40, ["field0", "field1"])
    sheet("enemy_dragon", [dragon(0), dragon(1), dragon(2)], 32, 32, ["wingsUp", "wingsDown", "breath"])
    sheet("enemy_flame", [flame(0), flame(1), flame(2)], 16, 16, ["flicker0", "flicker1", "flicker2"])
    sheet("enemy_shots", [shot_fireball("orange"), shot_fireball("violet"), shot_fireball("teal"),
                          shot_fireball("red"), shot_sting(), shot_bolt()], 8, 8,
          ["fireball", "ghostfire", "sharkfire", "dragonfire", "sting", "bolt"])
    sheet("enemy_obstacles", [obstacle("crate"), obstacle("ice"), obstacle("boulder")], 16, 16,
          ["crate", "ice", "boulder"])
    sheet("enemy_water", [water(0), water(1)], 64, 32, ["ripple0", "ripple1"])
    sheet("enemy_splash", [splash(0), splash(1), splash(2)], 16, 16, ["splash0", "splash1", "splash2"],
          pivot=(0.5, 0.0))
    return pngart.finish()


if __name__ == "__main__":
    sys.exit(main())
