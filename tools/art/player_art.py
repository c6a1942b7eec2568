#!/usr/bin/env python3
"""Draws the heroes and the world-map tiles (PNG, standard library only):

  assets/sprites/nessa.png, corwin.png   16 x 24 frames in a row, with their slicing .json:
      idle, walk0..walk3, jump, attack1a, attack1b, attack2a, attack2b
      Unflipped frames face -x (the controller flips the sprite when the hero turns to +x).
  assets/tiles/worldTerrain.png          16 x 16 world-map terrain tiles: water (two frames),
      grass, desert, forest, snow, snowy forest, a road and a town marker.
  assets/tiles/worldSide.png             16 x 16 side-view tiles: grass-topped earth, earth,
      stone, a wooden platform, and background bushes.
  assets/sprites/worldGroundStrip.png    one column of battle ground (grass over earth), 2 units
      deep, that the battle arena stretches across its width.

  python3 tools/art/player_art.py [--check]
--check only compares what would be drawn with the committed files (exit 1 on a difference)."""
import json
import os
import random
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "sprites")
TILES = os.path.join(ROOT, "assets", "tiles")

W, H = 16, 24
FRAMES = ["idle", "walk0", "walk1", "walk2", "walk3", "jump", "attack1a", "attack1b", "attack2a", "attack2b"]


def png_bytes(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def hexc(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


CLEAR = (0, 0, 0, 0)

# Each hero: palette and the parts that make them look like themselves.
NESSA = {
    "outline": hexc("#2a1712"),
    "skin": hexc("#f2c79b"), "skinShade": hexc("#d59a73"),
    "hair": hexc("#c8502a"), "hairLight": hexc("#e8793e"), "hairShade": hexc("#8e3119"),
    "tunic": hexc("#3f8f4a"), "tunicLight": hexc("#63b25f"), "tunicShade": hexc("#2a6136"),
    "belt": hexc("#7a4a22"), "buckle": hexc("#e9c25a"),
    "legs": hexc("#5b3d2c"), "boots": hexc("#3b2417"), "bootsLight": hexc("#6a4530"),
    "eye": hexc("#22324a"),
    "cape": None, "armour": None,
}
CORWIN = {
    "outline": hexc("#121626"),
    "skin": hexc("#e0ac82"), "skinShade": hexc("#b98060"),
    "hair": hexc("#3a2a22"), "hairLight": hexc("#5a4232"), "hairShade": hexc("#241912"),
    "tunic": hexc("#2f54a8"), "tunicLight": hexc("#4a77cc"), "tunicShade": hexc("#213a78"),
    "belt": hexc("#4a3320"), "buckle": hexc("#d8d8e0"),
    "legs": hexc("#3a3f52"), "boots": hexc("#2a2a34"), "bootsLight": hexc("#54566a"),
    "eye": hexc("#1a1a1a"),
    "cape": (hexc("#a82c2c"), hexc("#6e1a1e")),
    "armour": (hexc("#b9c0cc"), hexc("#e8ecf2"), hexc("#7d8596")),
}

# Poses: body bob (rows down), legs (x offset, lift) for the near and the far leg, and the
# near and far arm ("down", "back", "forward", "up", "raised", "windup").
POSES = {
    "idle": dict(bob=0, near=(0, 0), far=(0, 0), armNear="down", armFar="down"),
    "walk0": dict(bob=0, near=(-2, 0), far=(2, 0), armNear="back", armFar="forward"),
    "walk1": dict(bob=1, near=(-1, 1), far=(1, 0), armNear="down", armFar="down"),
    "walk2": dict(bob=0, near=(2, 0), far=(-2, 0), armNear="forward", armFar="back"),
    "walk3": dict(bob=1, near=(1, 0), far=(-1, 1), armNear="down", armFar="down"),
    "jump": dict(bob=-1, near=(-2, 2), far=(1, 3), armNear="forward", armFar="raised"),
    "attack1a": dict(bob=0, near=(-1, 0), far=(2, 0), armNear="windup", armFar="down"),
    "attack1b": dict(bob=1, near=(-3, 0), far=(2, 0), armNear="forward", armFar="back"),
    "attack2a": dict(bob=0, near=(-1, 0), far=(2, 0), armNear="down", armFar="raised"),
    "attack2b": dict(bob=1, near=(-3, 0), far=(2, 0), armNear="back", armFar="forward"),
}


class Grid:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[CLEAR] * w for _ in range(h)]

    def set(self, x, y, c):
        if c is not None and 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.set(xx, yy, c)

    def outline(self, c):
        solid = [[p[3] > 0 for p in row] for row in self.px]
        for y in range(self.h):
            for x in range(self.w):
                if solid[y][x]:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < self.w and 0 <= ny < self.h and solid[ny][nx]:
                        self.px[y][x] = c
                        break


def arm(g, p, x, top, kind, sleeve, shade, far):
    """An arm from the shoulder at (x, top): two pixels wide, hand in skin colour."""
    skin = p["skinShade"] if far else p["skin"]
    if kind == "down":
        g.rect(x, top, 2, 4, sleeve)
        g.rect(x, top, 1, 4, shade)
        g.rect(x, top + 4, 2, 1, skin)
    elif kind == "back":
        g.rect(x + 1, top, 2, 3, sleeve)
        g.rect(x + 2, top + 3, 2, 1, skin)
    elif kind == "forward":
        g.rect(x - 3, top + 1, 4, 2, sleeve)
        g.rect(x - 3, top + 1, 4, 1, shade)
        g.rect(x - 5, top + 1, 2, 2, skin)
    elif kind == "up":
        g.rect(x - 1, top - 3, 2, 4, sleeve)
        g.rect(x - 1, top - 4, 2, 1, skin)
    elif kind == "raised":
        g.rect(x, top - 3, 2, 4, sleeve)
        g.rect(x + 1, top - 5, 2, 2, skin)
    elif kind == "windup":
        # Drawn back over the shoulder, clear of the face.
        g.rect(x + 2, top - 1, 2, 3, sleeve)
        g.rect(x + 3, top - 2, 2, 1, sleeve)
        g.rect(x + 4, top - 4, 2, 2, skin)


def leg(g, p, x, dx, lift, far):
    pants = p["legs"] if not far else p["tunicShade"] if p["cape"] is None else p["outline"]
    if far:
        pants = tuple(max(0, int(c * 0.75)) if i < 3 else c for i, c in enumerate(p["legs"]))
    top = 17
    length = 5 - lift
    g.rect(x + dx, top, 2, length, pants)
    # Boots point the way the hero faces (-x).
    g.rect(x + dx - 1, top + length - 1 if lift else 21, 3, 2 if not lift else 2, p["boots"])
    if not far:
        g.set(x + dx, (top + length - 1 if lift else 21), p["bootsLight"])


def hero(p, pose):
    g = Grid(W, H)
    b = pose["bob"]
    # Far side first: cape, far arm, far leg.
    if p["cape"]:
        main, dark = p["cape"]
        g.rect(9, 10 + b, 3, 9, main)
        g.rect(11, 12 + b, 1, 8, dark)
        g.rect(10, 18 + b, 2, 1, dark)
    arm(g, p, 9, 10 + b, pose["armFar"], p["tunicShade"], p["tunicShade"], True)
    leg(g, p, 8, pose["far"][0], pose["far"][1], True)
    leg(g, p, 6, pose["near"][0], pose["near"][1], False)
    # Body.
    g.rect(5, 10 + b, 6, 6, p["tunic"])
    g.rect(5, 10 + b, 6, 1, p["tunicLight"])
    g.rect(10, 11 + b, 1, 5, p["tunicShade"])
    if p["armour"]:
        plate, shine, edge = p["armour"]
        g.rect(5, 11 + b, 5, 3, plate)
        g.set(6, 11 + b, shine)
        g.set(7, 11 + b, shine)
        g.rect(5, 13 + b, 5, 1, edge)
    if p["cape"] is None:
        # Nessa's tunic flares into a short skirt.
        g.rect(4, 15 + b, 8, 2, p["tunic"])
        g.rect(4, 16 + b, 8, 1, p["tunicShade"])
    g.rect(5, 15 + b, 6, 1, p["belt"])
    g.set(6, 15 + b, p["buckle"])
    # Head, facing -x.
    g.rect(7, 9 + b, 2, 1, p["skinShade"])
    g.rect(4, 3 + b, 7, 6, p["skin"])
    g.rect(9, 3 + b, 2, 6, p["skinShade"])
    g.set(5, 6 + b, p["eye"])
    g.set(5, 5 + b, p["hairShade"])  # brow
    g.set(4, 8 + b, p["skinShade"])
    # Hair.
    g.rect(4, 2 + b, 7, 2, p["hair"])
    g.rect(5, 1 + b, 5, 1, p["hair"])
    g.rect(6, 1 + b, 3, 1, p["hairLight"])
    g.rect(8, 3 + b, 3, 4, p["hair"])
    g.set(4, 4 + b, p["hair"])
    g.set(7, 2 + b, p["hairLight"])
    if p["cape"] is None:
        # Nessa: a long ponytail swinging behind.
        g.rect(11, 3 + b, 2, 3, p["hair"])
        g.rect(12, 5 + b, 2, 4, p["hair"])
        g.rect(13, 8 + b, 1, 2, p["hairShade"])
        g.set(11, 3 + b, p["hairLight"])
        g.set(10, 3 + b, p["buckle"])  # hair tie
        g.rect(10, 7 + b, 1, 2, p["hairShade"])
    else:
        # Corwin: short hair with a silver circlet.
        g.rect(10, 3 + b, 1, 3, p["hairShade"])
        g.rect(4, 3 + b, 6, 1, hexc("#d9a93e"))
        g.set(5, 3 + b, hexc("#c0392b"))  # the circlet's stone
        g.set(4, 8 + b, p["hairShade"])  # beard line
        g.set(5, 8 + b, p["hairShade"])
    # Near arm last.
    arm(g, p, 6, 10 + b, pose["armNear"], p["tunic"], p["tunicShade"], False)
    g.outline(p["outline"])
    return g


def sheet(p):
    img = [[CLEAR] * (W * len(FRAMES)) for _ in range(H)]
    for i, name in enumerate(FRAMES):
        g = hero(p, POSES[name])
        for y in range(H):
            for x in range(W):
                img[y][i * W + x] = g.px[y][x]
    return png_bytes(W * len(FRAMES), H, img)


def slicing():
    return json.dumps({"pivot": [0.5, 0.0], "grid": {"width": W, "height": H}, "names": FRAMES}, indent=2) + "\n"


# ---------------------------------------------------------------- tiles

def noise_tile(seed, base, spots, density):
    rnd = random.Random(seed)
    g = Grid(16, 16)
    g.rect(0, 0, 16, 16, base)
    for y in range(16):
        for x in range(16):
            if rnd.random() < density:
                g.set(x, y, rnd.choice(spots))
    return g


def water(frame):
    g = Grid(16, 16)
    g.rect(0, 0, 16, 16, hexc("#2d66b3"))
    for y in range(0, 16, 4):
        off = (y // 4 * 5 + frame * 3) % 16
        for i in range(4):
            g.set((off + i) % 16, y + 1, hexc("#6aa6e6"))
        g.set((off + 8) % 16, y + 3, hexc("#24529a"))
    return g


def tree(g, x, y, leaf, leafLight, snow=False):
    g.rect(x - 2, y - 5, 5, 4, leaf)
    g.rect(x - 1, y - 7, 3, 2, leaf)
    g.set(x, y - 8, leaf)
    g.set(x - 1, y - 6, leafLight)
    g.set(x - 2, y - 4, leafLight)
    if snow:
        g.rect(x - 1, y - 8, 3, 1, hexc("#ffffff"))
        g.rect(x - 2, y - 5, 2, 1, hexc("#ffffff"))
    g.rect(x, y - 1, 1, 2, hexc("#5a3a22"))


def terrain_tiles():
    grass = noise_tile(1, hexc("#5da548"), [hexc("#4d9140"), hexc("#73bd58"), hexc("#4d9140")], 0.18)
    desert = noise_tile(2, hexc("#e3c27a"), [hexc("#d4ad62"), hexc("#efd69a")], 0.15)
    forest = noise_tile(3, hexc("#3f7f38"), [hexc("#356d30")], 0.1)
    for (x, y) in ((4, 9), (11, 7), (7, 15), (14, 15)):
        tree(forest, x, y, hexc("#1f5a2a"), hexc("#2f7a38"))
    snow = noise_tile(4, hexc("#e9f0f7"), [hexc("#d3deea"), hexc("#ffffff")], 0.15)
    snowforest = noise_tile(5, hexc("#e1e9f2"), [hexc("#cfdae6")], 0.1)
    for (x, y) in ((4, 9), (11, 7), (7, 15), (14, 15)):
        tree(snowforest, x, y, hexc("#2a5a48"), hexc("#3a7460"), snow=True)
    road = noise_tile(6, hexc("#5da548"), [hexc("#4d9140")], 0.12)
    road.rect(0, 6, 16, 4, hexc("#b99566"))
    road.rect(0, 6, 16, 1, hexc("#9a784e"))
    road.rect(0, 9, 16, 1, hexc("#9a784e"))
    town = noise_tile(7, hexc("#5da548"), [hexc("#4d9140")], 0.12)
    town.rect(3, 7, 10, 7, hexc("#d9c4a0"))
    town.rect(2, 4, 12, 3, hexc("#b0413a"))
    town.rect(4, 2, 8, 2, hexc("#b0413a"))
    town.rect(7, 10, 2, 4, hexc("#5a3a22"))
    town.set(4, 9, hexc("#6aa6e6"))
    town.set(11, 9, hexc("#6aa6e6"))
    town.outline(hexc("#2a1712"))
    return [water(0), water(1), grass, desert, forest, snow, snowforest, road, town]


def side_tiles():
    earth = noise_tile(11, hexc("#8a5a36"), [hexc("#74492a"), hexc("#9c6a42")], 0.2)
    top = noise_tile(12, hexc("#8a5a36"), [hexc("#74492a"), hexc("#9c6a42")], 0.2)
    top.rect(0, 0, 16, 5, hexc("#5da548"))
    top.rect(0, 0, 16, 1, hexc("#86cc66"))
    for x in range(0, 16, 3):
        top.set(x, 5, hexc("#4d9140"))
        top.set(x + 1, 6, hexc("#4d9140"))
    stone = noise_tile(13, hexc("#7d7f88"), [hexc("#6a6c74"), hexc("#92949c")], 0.2)
    stone.rect(0, 7, 16, 1, hexc("#55575e"))
    stone.rect(7, 0, 1, 7, hexc("#55575e"))
    stone.rect(3, 8, 1, 8, hexc("#55575e"))
    stone.rect(12, 8, 1, 8, hexc("#55575e"))
    plank = Grid(16, 16)
    plank.rect(0, 0, 16, 5, hexc("#a8743e"))
    plank.rect(0, 0, 16, 1, hexc("#c99258"))
    plank.rect(0, 4, 16, 1, hexc("#6e4522"))
    plank.set(3, 2, hexc("#6e4522"))
    plank.set(12, 2, hexc("#6e4522"))
    bush = Grid(16, 16)
    bush.rect(2, 9, 12, 7, hexc("#3f7f38"))
    bush.rect(4, 6, 8, 3, hexc("#3f7f38"))
    bush.rect(5, 7, 3, 2, hexc("#5da548"))
    bush.rect(9, 10, 3, 2, hexc("#5da548"))
    bush.outline(hexc("#1f3f22"))
    return [top, earth, stone, plank, bush]


def ground_strip():
    """One column of battle ground, 2 units deep, stretched sideways by the arena: every column
    the same, so stretching keeps it crisp."""
    rows = [hexc("#86cc66")] * 2 + [hexc("#5da548")] * 6 + [hexc("#4d9140")] * 2
    earth, dark = hexc("#8a5a36"), hexc("#74492a")
    for y in range(22):
        rows.append(dark if y in (3, 4, 11, 17) else earth)
    return png_bytes(1, len(rows), [[c] for c in rows])


def tile_sheet(tiles):
    img = [[CLEAR] * (16 * len(tiles)) for _ in range(16)]
    for i, t in enumerate(tiles):
        for y in range(16):
            for x in range(16):
                img[y][i * 16 + x] = t.px[y][x]
    return png_bytes(16 * len(tiles), 16, img)


def outputs():
    return {
        os.path.join(SPRITES, "nessa.png"): sheet(NESSA),
        os.path.join(SPRITES, "nessa.json"): slicing().encode(),
        os.path.join(SPRITES, "corwin.png"): sheet(CORWIN),
        os.path.join(SPRITES, "corwin.json"): slicing().encode(),
        os.path.join(TILES, "worldTerrain.png"): tile_sheet(terrain_tiles()),
        os.path.join(TILES, "worldSide.png"): tile_sheet(side_tiles()),
        os.path.join(SPRITES, "worldGroundStrip.png"): ground_strip(),
        os.path.join(SPRITES, "worldGroundStrip.json"): (json.dumps({"frames": [{"name": "strip", "rect": [0, 0, 1, 32], "pivot": [0.5, 1.0]}]}) + "\n").encode(),
    }


def main():
    check = "--check" in sys.argv[1:]
    bad = False
    for path, data in outputs().items():
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print(f"{os.path.relpath(path, ROOT)} differs from what tools/art/player_art.py draws")
                bad = True
        else:
            with open(path, "wb") as f:
                f.write(data)
            print("wrote", os.path.relpath(path, ROOT))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
