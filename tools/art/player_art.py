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
      deep, that the battle arena stretches across its width; worldGroundStripDesert.png (sand)
      and worldGroundStripSnow.png (snow over frozen soil) for the desert and snow battles.

  python3 tools/art/player_art.py [--check]
--check only compares what would be drawn with the committed files (exit 1 on a difference)."""
import json
import os
import random
import sys

import pngart
from pngart import SPRITES, TILES, Canvas, hexc

W, H = 16, 24
FRAMES = ["idle", "walk0", "walk1", "walk2", "walk3", "jump", "attack1a", "attack1b", "attack2a", "attack2b"]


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


def arm(g, p, x, top, kind, sleeve, shade, far):
    """An arm from the shoulder at (x, top): two pixels wide, hand in skin colour."""
    skin = p["skinShade"] if far else p["skin"]
    if kind == "down":
        g.box(x, top, 2, 4, sleeve)
        g.box(x, top, 1, 4, shade)
        g.box(x, top + 4, 2, 1, skin)
    elif kind == "back":
        g.box(x + 1, top, 2, 3, sleeve)
        g.box(x + 2, top + 3, 2, 1, skin)
    elif kind == "forward":
        g.box(x - 3, top + 1, 4, 2, sleeve)
        g.box(x - 3, top + 1, 4, 1, shade)
        g.box(x - 5, top + 1, 2, 2, skin)
    elif kind == "up":
        g.box(x - 1, top - 3, 2, 4, sleeve)
        g.box(x - 1, top - 4, 2, 1, skin)
    elif kind == "raised":
        g.box(x, top - 3, 2, 4, sleeve)
        g.box(x + 1, top - 5, 2, 2, skin)
    elif kind == "windup":
        # Drawn back over the shoulder, clear of the face.
        g.box(x + 2, top - 1, 2, 3, sleeve)
        g.box(x + 3, top - 2, 2, 1, sleeve)
        g.box(x + 4, top - 4, 2, 2, skin)


def leg(g, p, x, dx, lift, far):
    pants = p["legs"] if not far else p["tunicShade"] if p["cape"] is None else p["outline"]
    if far:
        pants = tuple(max(0, int(c * 0.75)) if i < 3 else c for i, c in enumerate(p["legs"]))
    top = 17
    length = 5 - lift
    g.box(x + dx, top, 2, length, pants)
    # Boots point the way the hero faces (-x).
    g.box(x + dx - 1, top + length - 1 if lift else 21, 3, 2 if not lift else 2, p["boots"])
    if not far:
        g.put(x + dx, (top + length - 1 if lift else 21), p["bootsLight"])


def hero(p, pose):
    g = Canvas(W, H)
    b = pose["bob"]
    # Far side first: cape, far arm, far leg.
    if p["cape"]:
        main, dark = p["cape"]
        g.box(9, 10 + b, 3, 9, main)
        g.box(11, 12 + b, 1, 8, dark)
        g.box(10, 18 + b, 2, 1, dark)
    arm(g, p, 9, 10 + b, pose["armFar"], p["tunicShade"], p["tunicShade"], True)
    leg(g, p, 8, pose["far"][0], pose["far"][1], True)
    leg(g, p, 6, pose["near"][0], pose["near"][1], False)
    # Body.
    g.box(5, 10 + b, 6, 6, p["tunic"])
    g.box(5, 10 + b, 6, 1, p["tunicLight"])
    g.box(10, 11 + b, 1, 5, p["tunicShade"])
    if p["armour"]:
        plate, shine, edge = p["armour"]
        g.box(5, 11 + b, 5, 3, plate)
        g.put(6, 11 + b, shine)
        g.put(7, 11 + b, shine)
        g.box(5, 13 + b, 5, 1, edge)
    if p["cape"] is None:
        # Nessa's tunic flares into a short skirt.
        g.box(4, 15 + b, 8, 2, p["tunic"])
        g.box(4, 16 + b, 8, 1, p["tunicShade"])
    g.box(5, 15 + b, 6, 1, p["belt"])
    g.put(6, 15 + b, p["buckle"])
    # Head, facing -x.
    g.box(7, 9 + b, 2, 1, p["skinShade"])
    g.box(4, 3 + b, 7, 6, p["skin"])
    g.box(9, 3 + b, 2, 6, p["skinShade"])
    g.put(5, 6 + b, p["eye"])
    g.put(5, 5 + b, p["hairShade"])  # brow
    g.put(4, 8 + b, p["skinShade"])
    # Hair.
    g.box(4, 2 + b, 7, 2, p["hair"])
    g.box(5, 1 + b, 5, 1, p["hair"])
    g.box(6, 1 + b, 3, 1, p["hairLight"])
    g.box(8, 3 + b, 3, 4, p["hair"])
    g.put(4, 4 + b, p["hair"])
    g.put(7, 2 + b, p["hairLight"])
    if p["cape"] is None:
        # Nessa: a long ponytail swinging behind.
        g.box(11, 3 + b, 2, 3, p["hair"])
        g.box(12, 5 + b, 2, 4, p["hair"])
        g.box(13, 8 + b, 1, 2, p["hairShade"])
        g.put(11, 3 + b, p["hairLight"])
        g.put(10, 3 + b, p["buckle"])  # hair tie
        g.box(10, 7 + b, 1, 2, p["hairShade"])
    else:
        # Corwin: short hair with a silver circlet.
        g.box(10, 3 + b, 1, 3, p["hairShade"])
        g.box(4, 3 + b, 6, 1, hexc("#d9a93e"))
        g.put(5, 3 + b, hexc("#c0392b"))  # the circlet's stone
        g.put(4, 8 + b, p["hairShade"])  # beard line
        g.put(5, 8 + b, p["hairShade"])
    # Near arm last.
    arm(g, p, 6, 10 + b, pose["armNear"], p["tunic"], p["tunicShade"], False)
    g.outline(p["outline"], alpha_above=0, skip_own=False)
    return g


def sheet(p):
    return pngart.png_bytes(pngart.pack([hero(p, POSES[name]) for name in FRAMES], W, H).px)


def slicing():
    return json.dumps({"pivot": [0.5, 0.0], "grid": {"width": W, "height": H}, "names": FRAMES}, indent=2) + "\n"


# ---------------------------------------------------------------- tiles

def noise_tile(seed, base, spots, density):
    rnd = random.Random(seed)
    g = Canvas(16, 16)
    g.box(0, 0, 16, 16, base)
    for y in range(16):
        for x in range(16):
            if rnd.random() < density:
                g.put(x, y, rnd.choice(spots))
    return g


def water(frame):
    g = Canvas(16, 16)
    g.box(0, 0, 16, 16, hexc("#2d66b3"))
    for y in range(0, 16, 4):
        off = (y // 4 * 5 + frame * 3) % 16
        for i in range(4):
            g.put((off + i) % 16, y + 1, hexc("#6aa6e6"))
        g.put((off + 8) % 16, y + 3, hexc("#24529a"))
    return g


def tree(g, x, y, leaf, leafLight, snow=False):
    g.box(x - 2, y - 5, 5, 4, leaf)
    g.box(x - 1, y - 7, 3, 2, leaf)
    g.put(x, y - 8, leaf)
    g.put(x - 1, y - 6, leafLight)
    g.put(x - 2, y - 4, leafLight)
    if snow:
        g.box(x - 1, y - 8, 3, 1, hexc("#ffffff"))
        g.box(x - 2, y - 5, 2, 1, hexc("#ffffff"))
    g.box(x, y - 1, 1, 2, hexc("#5a3a22"))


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
    road.box(0, 6, 16, 4, hexc("#b99566"))
    road.box(0, 6, 16, 1, hexc("#9a784e"))
    road.box(0, 9, 16, 1, hexc("#9a784e"))
    town = noise_tile(7, hexc("#5da548"), [hexc("#4d9140")], 0.12)
    town.box(3, 7, 10, 7, hexc("#d9c4a0"))
    town.box(2, 4, 12, 3, hexc("#b0413a"))
    town.box(4, 2, 8, 2, hexc("#b0413a"))
    town.box(7, 10, 2, 4, hexc("#5a3a22"))
    town.put(4, 9, hexc("#6aa6e6"))
    town.put(11, 9, hexc("#6aa6e6"))
    town.outline(hexc("#2a1712"), alpha_above=0, skip_own=False)
    return [water(0), water(1), grass, desert, forest, snow, snowforest, road, town]


def side_tiles():
    earth = noise_tile(11, hexc("#8a5a36"), [hexc("#74492a"), hexc("#9c6a42")], 0.2)
    top = noise_tile(12, hexc("#8a5a36"), [hexc("#74492a"), hexc("#9c6a42")], 0.2)
    top.box(0, 0, 16, 5, hexc("#5da548"))
    top.box(0, 0, 16, 1, hexc("#86cc66"))
    for x in range(0, 16, 3):
        top.put(x, 5, hexc("#4d9140"))
        top.put(x + 1, 6, hexc("#4d9140"))
    stone = noise_tile(13, hexc("#7d7f88"), [hexc("#6a6c74"), hexc("#92949c")], 0.2)
    stone.box(0, 7, 16, 1, hexc("#55575e"))
    stone.box(7, 0, 1, 7, hexc("#55575e"))
    stone.box(3, 8, 1, 8, hexc("#55575e"))
    stone.box(12, 8, 1, 8, hexc("#55575e"))
    plank = Canvas(16, 16)
    plank.box(0, 0, 16, 5, hexc("#a8743e"))
    plank.box(0, 0, 16, 1, hexc("#c99258"))
    plank.box(0, 4, 16, 1, hexc("#6e4522"))
    plank.put(3, 2, hexc("#6e4522"))
    plank.put(12, 2, hexc("#6e4522"))
    bush = Canvas(16, 16)
    bush.box(2, 9, 12, 7, hexc("#3f7f38"))
    bush.box(4, 6, 8, 3, hexc("#3f7f38"))
    bush.box(5, 7, 3, 2, hexc("#5da548"))
    bush.box(9, 10, 3, 2, hexc("#5da548"))
    bush.outline(hexc("#1f3f22"), alpha_above=0, skip_own=False)
    return [top, earth, stone, plank, bush]


# Battle ground strips: (surface highlight, surface, surface shadow, below, its bands).
GROUND_STRIPS = {
    "worldGroundStrip": ("#86cc66", "#5da548", "#4d9140", "#8a5a36", "#74492a"),  # grass over earth
    "worldGroundStripDesert": ("#f4e0a4", "#e0c070", "#c8a050", "#d4ad62", "#b8904e"),  # sand over sand
    "worldGroundStripSnow": ("#ffffff", "#eef4ff", "#c8d8ea", "#7a8aa0", "#66768c"),  # snow over frozen soil
}


def ground_strip(name):
    """One column of battle ground, 2 units deep, stretched sideways by the arena: every column
    the same, so stretching keeps it crisp."""
    light, surface, shadow, below, band = (hexc(c) for c in GROUND_STRIPS[name])
    rows = [light] * 2 + [surface] * 6 + [shadow] * 2
    for y in range(22):
        rows.append(band if y in (3, 4, 11, 17) else below)
    return pngart.png_bytes([[c] for c in rows])


def tile_sheet(tiles):
    return pngart.png_bytes(pngart.pack(tiles, 16, 16).px)


def outputs():
    out = {
        os.path.join(SPRITES, "nessa.png"): sheet(NESSA),
        os.path.join(SPRITES, "nessa.json"): slicing().encode(),
        os.path.join(SPRITES, "corwin.png"): sheet(CORWIN),
        os.path.join(SPRITES, "corwin.json"): slicing().encode(),
        os.path.join(TILES, "worldTerrain.png"): tile_sheet(terrain_tiles()),
        os.path.join(TILES, "worldSide.png"): tile_sheet(side_tiles()),
    }
    strip = (json.dumps({"frames": [{"name": "strip", "rect": [0, 0, 1, 32], "pivot": [0.5, 1.0]}]}) + "\n").encode()
    for name in GROUND_STRIPS:
        out[os.path.join(SPRITES, name + ".png")] = ground_strip(name)
        out[os.path.join(SPRITES, name + ".json")] = strip
    return out


def main():
    for path, data in outputs().items():
        pngart.save(path, data)
    return pngart.finish()


if __name__ == "__main__":
    sys.exit(main())
