#!/usr/bin/env python3
"""Writes the story's areas as Tiled 1.8 maps into assets/scenes/ (and checks them).

    python3 tools/story/story_maps.py

Each side-view area is drawn below as rows of characters, top row first, inside a solid
frame that the writer adds (a wall column on each side). The maps it writes are ordinary
Tiled maps: open and edit them in Tiled afterwards; re-running this script overwrites them.

Tile characters (every theme has the same slots, tools/art/story_tiles.py):
  #  ground (its surface drawn automatically where nothing solid lies above)
  X  ground with the variant surface    B  brick wall     R  roof / ceiling
  -  thin ledge (stand on it, jump through from below)
  |  trunk / pillar   T  tree crown / capital   *  leaves / banner / crystal
  "  bush / stalagmite   D  doorway   L  lamp / torch   W  lit window   H  house wall
  !  sign   F  far background   ~  still water (drawn only)   < >  a moored boat   .  nothing
Anything else marks an object from the area's legend (lower-case letters, digits for the
arrival points "0" to "9": where a hero stands on arriving through an exit).

Layers: "Back" (the theme's background wall behind everything, indoor areas only),
"Deco" (decoration), "Ground" (collision, camera bounds), "Objects" (prefabs).
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "art"))
sys.path.insert(0, os.path.dirname(__file__))
import story_events  # noqa: E402
import story_tiles  # noqa: E402
from story_events import CHECK, report_check, write_file  # noqa: E402  (--check: compare, write nothing)


ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENES = os.path.join(ROOT, "assets", "scenes")
PREFABS = os.path.join(ROOT, "assets", "prefabs")
AUDIO = os.path.join(ROOT, "assets", "Audio")
T = 16

SLOT = {"#": 0, "X": 15, "-": 2, "B": 9, "R": 10, "|": 5, "T": 14, "*": 6, '"': 7, "D": 8, "L": 11,
        "W": 4, "H": 3, "!": 12, "F": 13, "~": 17, "<": 18, ">": 19}
FLOOR = 16  # the slot of a wall's top that is walked on (carpet, planks): tools/art/story_tiles.py
SOLID = {"#", "X", "B", "R", "-"}

# Prefab names of the other folders' templates. Look here first when a template is renamed.
PF = {
    "root": "BoilerRoot",
    "exit": "ExitDoor",
    "locked": "ExitDoorLocked",
    "toworld": "ExitReturnToWorldMap",
    "town": "ExitTown",
    "dungeon": "ExitDungeon",
    "key": "PickupKey",
    "chest": "PickupTreasure",
    "hp": "PickupHPUpgrade",
    "mp": "PickupMPUpgrade",
    "npc": "NPCVillager",
    "shop": "ShopKeeper",
    "spawner": "WorldEnemySpawner",
    "encounter": "EncounterRegion",
    "sky": "SkyLayers",
    "arena": "BattleArena",
    "ground": "BattleGround",
    "battle": "BattleGrassSetup",
    "embers": "EffectEmbers",
}

# The sky layers (tools/art/backdrops_art.py) of the outdoor areas, as (place, from story,
# until story); an area not listed keeps the SkyLayers template's own (Halvik's blue sky).
SKIES = {
    "HalvikForest": [("burning", 0, 2), ("woods", 2, None)],
    "FrozenLand1": [("frozen", 0, None)],
    "DragonMountain1": [("mountain", 0, None)],
    "DragonMountain2": [("mountain", 0, None)],
    "Morrow": [("river", 0, None)],
    "Ismere1": [("harbour", 0, None)],
    "BattleForest": [("woods", 0, None)],
    "BattleSnow": [("frozen", 0, None)],
    "BattleDesert": [("desert", 0, None)],
}


# Each place's theme (tools/audio/music.json; assets/story/STORY.md lists them). An area
# whose settings name no music (None) gets its place's theme when its map is written.
PLACE_MUSIC = {
    "Halvik_House1": "Music_Village", "Halvik": "Music_Village",
    "HalvikForest": "Music_BurningWoods",
    "HalvikTemple1": "Music_Caves", "HalvikTemple2": "Music_Caves", "HalvikTemple3": "Music_Caves",
    "MorrowCave1": "Music_Caves", "MorrowCave2": "Music_Caves",
    "CastleValdric1": "Music_CastleValdric",
    "GoblinCastle1": "Music_GoblinCastle", "GoblinCastle2": "Music_GoblinCastle", "GoblinCastle3": "Music_GoblinCastle",
    "FrozenLand1": "Music_FrozenLand", "FrozenLand2": "Music_FrozenLand",
    "DragonMountain1": "Music_Mountain", "DragonMountain2": "Music_Mountain",
    "Morrow": "Music_Morrow",
    "Ismere1": "Music_Harbour", "Ismere2": "Music_Harbour",
}
# The theme an area plays once its place has healed (the woods after the fire): a StoryMusic
# object on its map from the story value that heals it.
HEALED_MUSIC = {"HalvikForest": "Music_Village"}
MUSIC_TOWN = MUSIC_DUNGEON = None
MUSIC_WORLD = "Audio/Music_WorldMap"
MUSIC_BATTLE = "Audio/Music_Battle"


def place_music(name, settings_):
    if settings_.get("SceneVars.sceneMusic") is None:
        settings_["SceneVars.sceneMusic"] = "Audio/" + PLACE_MUSIC[name]
    path = os.path.join(AUDIO, settings_["SceneVars.sceneMusic"][len("Audio/"):] + ".ogg")
    if not os.path.exists(path):
        raise SystemExit(f"error: {name} plays {settings_['SceneVars.sceneMusic']}, but there is no {path}")


# ------------------------------------------------------------------ object helpers

def ev(name):
    return "events/" + name


def obj(kind, anchor="center", w=None, h=None, props=None, name=None, dx=0.0, dy=0.0):
    return dict(type=PF.get(kind, kind), anchor=anchor, w=w, h=h, props=props or {}, name=name, dx=dx, dy=dy)


def enemy(kind, **props):
    return obj("Enemies/" + kind, props={k.replace("__", "."): v for k, v in props.items()})


def exit_to(scene, arrival, text, lock=-1, trans="Fade"):
    # Resolved to a position once every map's arrival points are known. Doors stand on the floor.
    return obj("locked" if lock >= 0 else "exit", anchor="feet",
               props={"TeleportRegion.areaText": text, "TeleportRegion.lockID": lock,
                      "TeleportRegion.myevent": ("@", scene, arrival, trans)})


def to_world(pos_name):
    x, y = story_events.POS[pos_name]
    return obj("toworld", anchor="feet", props={"ReturnToWorldMap.position": json.dumps([x, y, 0]),
                                                "ReturnToWorldMap.useSavePos": False})


def door_to_world(pos_name, text):
    """A door out to the world map that the boss's screen lock holds shut (ReturnToWorldMap
    ignores the lock, so it is no use behind a boss)."""
    x, y = story_events.POS[pos_name]
    return obj("exit", anchor="feet", props={
        "TeleportRegion.areaText": text,
        "TeleportRegion.myevent": json.dumps({"sceneToMoveTo": "WorldMap", "positionToMoveTo": [x, y, 0], "trans": "Fade"})})


def key(i):
    return obj("key", props={"KeyPickup.keyID": i})


def chest(i, item, count=1):
    return obj("chest", props={"TreasurePickup.treasureID": i, "TreasurePickup.itemID": item,
                               "TreasurePickup.itemCount": count})


def upgrade(i, hp=True):
    return obj("hp" if hp else "mp", props={"HPMPUpgrade.upgradeID": i, "HPMPUpgrade.upgradeHP": hp})


def speaker_of(event):
    """The first one other than the heroes and the narrator who speaks in an event: the name a
    character is registered under, so the dialogue box and the camera find who speaks."""
    for entry in story_events.events().get(event, []):
        if isinstance(entry, tuple) and entry[0] == "DialogueString":
            who = dict(entry[1])["characterName"].replace("\\c[2]", "").replace("\\c[0]", "")
            if who and who not in (story_events.N, story_events.C):
                return who
    return None


def npc(sprite, event=None, nessa=None, corwin=None, actor=None, hidden=False, w=None, h=None, silence=8):
    named = actor
    actor = actor or (speaker_of(event) if event else None)
    props = {"NPC.timeBeforeNextDialogue": silence}
    if event:
        props["NPC.dialogue"] = ev(event)
    if nessa:
        props["NPC.nessaDialogue"] = ev(nessa)
    if corwin:
        props["NPC.corwinDialogue"] = ev(corwin)
    if sprite:
        props["SpriteRenderer.sprite"] = "story_people:" + sprite
    if w:
        props["BoxCollider2D.size"] = json.dumps([w, h])
        props["BoxCollider2D.offset"] = json.dumps([0, h / 2])
    if actor:
        props["Actor.actorName"] = actor
        props["Actor.activeOnStart"] = not hidden
    return obj("npc", anchor="feet", props=props, name=named)


def info(event, w=2, h=3):
    """A sign that speaks once walked past: a stretch of ground with something to say."""
    return npc("sign", event, w=w, h=h, silence=30)


def shop(wares, sprite=None):
    """A shopkeeper on a counter; sprite: one of story_people's (the template draws Mira)."""
    props = {"ShopKeep.itemsToBuy": json.dumps([{"itemID": i, "itemCount": c, "price": p} for i, c, p in wares])}
    if sprite:
        props["SpriteRenderer.sprite"] = "story_people:" + sprite
    return obj("shop", anchor="counter", props=props)


def water(hot=False):
    return obj("Enemies/WaterHot" if hot else "Enemies/Water", anchor="pool")


def obstacle(kind):
    return obj("Enemies/Obstacle" + kind)


def spawner(pool, lo=6, hi=12):
    return obj("spawner", props={"SpawnEnemy.enemyID": pool, "SpawnEnemy.minTimer": lo, "SpawnEnemy.maxTimer": hi})


# Hit points of the early areas, where the heroes start at level 0 (a sword hit does 2).
EARLY_HP = {"SpikerEnemy": 6, "GhostEnemy": 8, "MusicalNoteEnemy": 6, "Goblin": 12, "ScorpionEnemy": 10}


def early(kind):
    return enemy(kind, EnemyHealth__maxHealth=EARLY_HP[kind]) if kind in EARLY_HP else enemy(kind)


def flame():
    return enemy("FlameEnemy", FlameEnemy__onStoryComplete=ev("HalvikForest_FireOut"))


def dragon(var, actor, hp=None):
    props = {"DragonBoss.varName": var, "Actor.actorName": actor}
    if hp:
        props["EnemyHealth.maxHealth"] = hp
    o = obj("Enemies/DragonBoss", props=props, name=actor)
    return o


# ------------------------------------------------------------------ areas

AREAS = {}


class Grid:
    """An area drawn in cells, y up from the bottom row (0), x from the left inside the frame."""

    def __init__(self, w, h, indoor):
        self.w, self.h, self.indoor = w, h, indoor
        self.cells = [["."] * w for _ in range(h)]   # cells[y][x]
        self.objects, self.arrivals = [], {}
        self.overlay = {}                             # (x, y): tile drawn in front of the cell's own

    def fill(self, x0, y0, x1, y1, ch):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if 0 <= x < self.w and 0 <= y < self.h:
                    self.cells[y][x] = ch
        return self

    def put(self, x, y, text):
        for i, ch in enumerate(text):
            if ch != " ":
                self.cells[y][x + i] = ch
        return self

    def posts(self, xs, y0, y1, ch="|"):
        """Upright decoration (timber posts, columns) in the empty cells of columns xs from y0
        to y1: never over anything already drawn, so the area's geometry stays as it is."""
        for x in xs:
            for y in range(y0, y1 + 1):
                if self.cells[y][x] == ".":
                    self.cells[y][x] = ch
        return self

    def ledge(self, x, y, n):
        return self.fill(x, y, x + n - 1, y, "-")

    def tree(self, x, y, height=4):
        self.fill(x, y, x, y + height - 1, "|")
        self.put(x - 1, y + height, "TTT")
        self.put(x, y + height + 1, "T")
        return self

    def pillar(self, x, y, height=4):
        self.fill(x, y, x, y + height - 1, "|")
        self.put(x, y + height, "T")
        return self

    def house(self, x, y, w, walls=3, windows=(), door=None, lamps=()):
        self.fill(x, y, x + w - 1, y + walls - 1, "H")
        for wx in windows:
            self.put(x + wx, y + walls - 1, "W")
        for lx in lamps:
            self.overlay[(x + lx, y + 1)] = "L"
        if door is not None:
            self.fill(x + door, y, x + door, y + 1, "D")
        self.fill(x - 1, y + walls, x + w, y + walls, "R")
        self.fill(x, y + walls + 1, x + w - 1, y + walls + 1, "R")
        return self

    def at(self, x, y, piece):
        self.objects.append((piece, x, y))
        return self

    def arrive(self, key, x, y):
        self.arrivals[key] = (x, y)
        return self


def area(name, theme, g, settings_, healed=None):
    """healed: (theme, story) for an area whose look changes with the story: from that story
    value on its decoration and ground are drawn in the other theme (the woods after the fire)."""
    AREAS[name] = dict(theme=theme, grid=g, indoor=g.indoor, settings=settings_, healed=healed)


def settings(music_path, opening=None, nessa=None, corwin=None, keys="", pools=None, no_weapons=False):
    s = {"SceneVars.boilerplateConstant": PF["root"], "SceneVars.sceneMusic": music_path,
         "SceneVars.keyNameVar": keys}
    if opening:
        s["SceneVars.dialogueOnMain"] = ev(opening)
    if nessa:
        s["SceneVars.dialogueOnMainNessa"] = ev(nessa)
    if corwin:
        s["SceneVars.dialogueOnMainCorwin"] = ev(corwin)
    if pools:
        s["SceneVars.enemyPoolPrefabs"] = json.dumps(["Enemies/" + p for p in pools])
    if no_weapons:
        s["SceneVars.noWeapons"] = True
    return s


def sign(event):
    return npc("sign", event)


# Nessa's house. A new game puts her at the origin; the opening event wakes her by her bed.
g = Grid(18, 7, True)
g.fill(0, 0, 17, 0, "B").fill(0, 6, 17, 6, "B")
g.put(2, 4, "W").put(10, 4, "W").put(3, 3, "L").put(11, 3, "L")
g.arrive("1", 3, 1).at(8, 1, npc("oren", "Halvik_House1_Oren")).at(17, 1, exit_to("Halvik", "1", "Halvik"))
area("Halvik_House1", "village", g, settings(MUSIC_TOWN, nessa="Halvik_House1_Opening"))

# Halvik: the village. West gate to the world map, the house, Mira's shop, the well, Pip, the
# road east into the woods.
g = Grid(72, 12, False)
g.fill(0, 0, 71, 2, "#")
g.house(7, 3, 9, windows=(2, 6)).house(27, 3, 11, windows=(3, 8), lamps=(2, 8))
g.ledge(2, 5, 4).ledge(41, 5, 4).put(47, 3, "!").tree(54, 3).tree(62, 3, 5).tree(68, 3)
g.put(20, 3, '"').put(50, 3, '"')
g.arrive("4", 2, 3).at(0, 3, to_world("World_halvik"))
g.at(4, 3, npc("tam", "Halvik_Tam")).at(1, 3, info("Halvik_WestRoad", w=1))   # the road opens at story 3
g.at(11, 3, exit_to("Halvik_House1", "1", "Nessa's house")).arrive("1", 13, 3)
g.at(11, 8, chest(0, "1", 2))
g.ledge(20, 5, 5).put(19, 3, "!").at(22, 6, shop([("1", 1, 15), ("2", 1, 20), ("5", 3, 15)]))
g.at(44, 3, npc("hagen", "Halvik_Hagen")).at(48, 3, info("Halvik_Well"))
g.arrive("2", 53, 3).at(58, 3, npc("pip", "Halvik_Pip"))
g.arrive("3", 66, 3).at(71, 3, exit_to("HalvikForest", "1", "Halvik woods"))
area("Halvik", "village", g, settings(MUSIC_TOWN))

# The burning woods: four story flames, fuzzies and wasps, a pond, the temple door at the end.
g = Grid(92, 14, False)
g.fill(0, 0, 91, 2, "#")
g.fill(42, 1, 44, 2, ".")                        # a pit, three deep
g.fill(57, 1, 60, 2, ".").at(57, 1, water())      # the pond
g.at(56, 3, info("HalvikForest_Pond"))
for x in (4, 14, 26, 38, 74, 80):
    g.tree(x, 3, 4)
g.put(8, 3, "!").at(8, 3, sign("Story_Sign_Forest"))
g.ledge(19, 5, 4).ledge(33, 5, 3).ledge(47, 5, 3).ledge(51, 7, 4).ledge(56, 9, 7).ledge(75, 5, 3)
g.fill(65, 3, 69, 4, "#")                       # a rise before the temple
g.fill(84, 3, 91, 4, "#")
g.at(11, 3, flame()).at(30, 3, flame()).at(52, 3, flame()).at(78, 3, flame())
for x in (4, 14, 26, 38, 74, 80):
    g.put(x, 9, "*").put(x + 1, 10, "*")         # smoke over the burning crowns
g.at(20, 6, enemy("FuzzyEnemy")).at(53, 3, enemy("FuzzyEnemy")).at(33, 10, enemy("WaspEnemy"))
g.at(66, 9, enemy("WaspEnemy"))
g.at(59, 10, upgrade(0, True)).at(76, 6, chest(1, "2", 1))
g.arrive("1", 2, 3).at(0, 3, exit_to("Halvik", "3", "Halvik"))
g.at(91, 5, exit_to("HalvikTemple1", "1", "Temple of Zeth")).arrive("2", 88, 5)
for x in (8, 28, 50, 70, 86):
    g.at(x, 3, obj("embers", anchor="feet", props={"ShowForStory.until": 2}))   # the embers die with the fire
g.at(1, 5, obj("StoryMusic", props={"MusicForStory.from": 2, "MusicForStory.music": "Audio/" + HEALED_MUSIC["HalvikForest"]}))
area("HalvikForest", "forest", g, settings(MUSIC_DUNGEON, nessa="HalvikForest_Opening"), healed=("woods", 2))

# Zeth's temple, first hall: the Quake chest, the boulder that only earth breaks, the first key,
# the first locked door.
g = Grid(62, 10, True)
g.fill(0, 0, 61, 1, "#").fill(0, 8, 61, 9, "R")
g.fill(14, 4, 14, 7, "B")                        # the boulder's doorway: the boulder fills 2..3
for x in (7, 17, 41, 54):
    g.put(x, 5, "L")
for x in (2, 9, 19, 29, 39, 50):
    g.put(x, 7, "*")
g.ledge(22, 4, 5).ledge(36, 4, 4).ledge(48, 4, 5).fill(37, 2, 41, 2, "#")
g.arrive("1", 1, 2).at(0, 2, exit_to("HalvikForest", "2", "Halvik woods"))
g.at(7, 2, chest(2, "f", 1)).at(11, 2, info("HalvikTemple1_Boulder"))
g.at(14, 2, obstacle("Boulder")).at(14, 3, obstacle("Boulder"))
g.at(19, 3, early("MusicalNoteEnemy")).at(27, 2, early("SpikerEnemy")).at(52, 2, early("SpikerEnemy"))
g.at(44, 6, early("GhostEnemy")).at(45, 2, key(0))
g.arrive("2", 58, 2).at(61, 2, exit_to("HalvikTemple2", "1", "Inner temple", lock=0))
area("HalvikTemple1", "temple", g, settings(MUSIC_DUNGEON, opening="HalvikTemple1_Opening", keys="%keys_HalvikTemple"))

# The inner temple: the second key behind ledges, an MP upgrade up high, the Elixer.
g = Grid(54, 11, True)
g.fill(0, 0, 53, 1, "#").fill(0, 10, 53, 10, "R")
for x in (6, 17, 38):
    g.put(x, 6, "L")
for x in (4, 14, 25, 35, 46):
    g.put(x, 9, "*")
g.ledge(10, 4, 3).ledge(15, 5, 5).ledge(30, 4, 3).ledge(35, 5, 5).ledge(42, 7, 7)
g.arrive("1", 1, 2).at(0, 2, exit_to("HalvikTemple1", "2", "Temple of Zeth"))
g.at(7, 2, early("SpikerEnemy")).at(23, 3, early("FuzzyEnemy")).at(29, 6, early("GhostEnemy"))
g.at(43, 3, early("MusicalNoteEnemy")).at(44, 2, early("SpikerEnemy"))
g.at(25, 2, chest(3, "8", 1)).at(37, 2, key(1)).at(46, 8, upgrade(1, False))
g.arrive("2", 50, 2).at(53, 2, exit_to("HalvikTemple3", "1", "Shrine of Zeth", lock=1))
area("HalvikTemple2", "temple", g, settings(MUSIC_DUNGEON, keys="%keys_HalvikTemple"))

# The shrine: Pip's doll and the carving of the Key of Zeth.
g = Grid(21, 7, True)
g.fill(0, 0, 20, 0, "#").fill(0, 6, 20, 6, "R")
g.pillar(7, 1, 3).pillar(13, 1, 3).put(2, 4, "L").put(18, 4, "L").put(3, 5, "*").put(17, 5, "*")
g.arrive("1", 2, 1).at(0, 1, exit_to("HalvikTemple2", "2", "Temple of Zeth"))
g.at(10, 1, npc("doll", "HalvikTemple2_Shrine", w=3, h=3)).at(15, 1, npc("stone", "Story_Sign_Temple"))
area("HalvikTemple3", "temple", g, settings(MUSIC_DUNGEON, keys="%keys_HalvikTemple"))

# Castle Valdric's hall. Chapter 2 puts Corwin at the origin; the opening event brings him to
# the hall ("1") before the king.
g = Grid(44, 9, True)
g.fill(0, 0, 43, 1, "B").fill(0, 8, 43, 8, "B")
for x in (2, 8, 14, 23, 30, 37):
    g.put(x, 6, "W").put(x, 5, "L")
for x in (4, 11, 18, 26, 33, 40):
    g.put(x, 7, "*")
g.ledge(16, 4, 4).ledge(35, 4, 3)
g.posts((6, 21, 28, 42), 2, 6).posts((6, 21, 28, 42), 7, 7, "T")   # columns along the hall
g.arrive("2", 1, 2).at(0, 2, to_world("World_castle"))
g.at(3, 2, npc("ilse", "CastleValdric1_Ilse")).at(9, 2, npc("bram", "CastleValdric1_Bram"))
g.at(11, 2, sign("Story_Sign_Valdric")).arrive("1", 14, 2)
g.at(20, 2, npc("valdric", "CastleValdric1_Opening", actor="Valdric", hidden=True))
g.at(37, 5, shop([("1", 1, 15), ("2", 1, 20), ("5", 3, 15), ("3", 1, 60)], sprite="armourer"))
g.at(31, 2, chest(4, "a", 1))
area("CastleValdric1", "castle", g, settings(MUSIC_TOWN, corwin="CastleValdric1_Opening"))

# The Goblin's Castle, first hall: crates, goblins and a goblin spawner, the Fireball.
g = Grid(64, 9, True)
g.fill(0, 0, 63, 1, "#").fill(0, 8, 63, 8, "B")
for x in (6, 16, 27, 38, 49):
    g.put(x, 5, "L")
for x in (3, 12, 22, 32, 43, 54):
    g.put(x, 7, "*")
g.fill(29, 2, 29, 3, "B").fill(45, 2, 45, 3, "B")
g.ledge(11, 3, 3).ledge(16, 5, 4).ledge(37, 4, 4).ledge(51, 3, 2).ledge(55, 5, 7)
g.posts((9, 20, 31, 41, 52, 61), 2, 7)           # rough timber holding up the roof
g.arrive("1", 1, 2).at(0, 2, to_world("World_goblin")).at(4, 2, sign("Story_Sign_Goblin"))
g.at(9, 2, obstacle("Crate")).at(17, 2, obstacle("Crate")).at(56, 2, obstacle("Crate")).at(58, 2, obstacle("Crate"))
g.at(12, 2, early("Goblin")).at(25, 2, early("ScorpionEnemy")).at(34, 2, early("SpikerEnemy"))
g.at(44, 5, early("Goblin")).at(52, 3, spawner(0, 8, 14))
g.at(18, 6, chest(5, "b", 1)).at(57, 2, key(3))
g.arrive("2", 61, 2).at(63, 2, exit_to("GoblinCastle2", "1", "Goblin keep", lock=2))
area("GoblinCastle1", "goblin", g, settings(MUSIC_DUNGEON, opening="GoblinCastle1_Opening", keys="%keys_Goblin",
                                            pools=["Goblin"]))

# The keep: the Morning Star, an HP upgrade over the crates, the second key.
g = Grid(58, 9, True)
g.fill(0, 0, 57, 1, "#").fill(0, 8, 57, 8, "B")
for x in (6, 16, 35, 45):
    g.put(x, 5, "L")
for x in (4, 15, 27, 39, 49):
    g.put(x, 7, "*")
g.ledge(22, 3, 2).ledge(24, 5, 5).ledge(37, 4, 3).ledge(44, 3, 5)
g.posts((10, 21, 31, 42, 52), 2, 7)
g.arrive("1", 1, 2).at(0, 2, exit_to("GoblinCastle1", "2", "Goblin's Castle"))
g.at(6, 2, obstacle("Crate")).at(19, 2, obstacle("Crate")).at(20, 2, obstacle("Crate")).at(21, 2, obstacle("Crate"))
g.at(10, 3, early("Goblin")).at(13, 2, early("ScorpionEnemy")).at(29, 2, early("Goblin"))
g.at(34, 3, early("ScorpionEnemy")).at(38, 2, early("SpikerEnemy")).at(52, 2, early("Goblin"))
g.at(26, 6, upgrade(2, True)).at(46, 2, chest(6, "B", 1)).at(57, 2, key(4))
g.arrive("2", 54, 2).at(57, 2, exit_to("GoblinCastle3", "1", "War room", lock=3))
area("GoblinCastle2", "goblin", g, settings(MUSIC_DUNGEON, keys="%keys_Goblin"))

# The war room: one guard and Tazor's orders.
g = Grid(22, 7, True)
g.fill(0, 0, 21, 0, "B").fill(0, 6, 21, 6, "B")
g.put(2, 4, "W").put(10, 4, "L").put(18, 4, "W").put(3, 5, "*").put(10, 5, "*").put(18, 5, "*")
g.posts((6, 14), 1, 5)
g.arrive("1", 2, 1).at(0, 1, exit_to("GoblinCastle2", "2", "Goblin keep"))
g.at(11, 2, early("Goblin")).at(15, 1, npc("sign", "GoblinCastle2_Orders", w=3, h=3))
area("GoblinCastle3", "goblin", g, settings(MUSIC_DUNGEON, keys="%keys_Goblin"))

# The Frozen Land: ice walls that only fire melts, an icy pool with jellyfish, the way on.
g = Grid(76, 11, False)
g.fill(0, 0, 75, 2, "#")
g.fill(27, 1, 34, 2, ".").at(27, 1, water()).at(31, 1, water()).at(25, 3, info("FrozenLand1_Water"))
for x in (6, 18, 48, 70):
    g.tree(x, 3, 3)
g.put(3, 3, "!").at(3, 3, sign("Story_Sign_Frozen"))
g.ledge(52, 4, 3).ledge(56, 6, 5).fill(64, 3, 66, 3, "#")
for x in (23, 62):
    for y in range(3, 7):
        g.at(x, y, obstacle("Ice"))
g.at(9, 3, chest(7, "b", 1)).at(14, 3, chest(13, "2", 2)).at(12, 4, enemy("MusicalNoteEnemy")).at(31, 6, enemy("JellyfishEnemy"))
g.at(50, 6, enemy("GhostEnemy")).at(67, 4, enemy("MusicalNoteEnemy")).at(58, 7, upgrade(3, False))
g.arrive("1", 1, 3).at(0, 3, to_world("World_frozen"))
g.arrive("2", 72, 3).at(75, 3, exit_to("FrozenLand2", "1", "Frozen altar"))
area("FrozenLand1", "snow", g, settings(MUSIC_DUNGEON, opening="FrozenLand1_Opening", keys="%keys_HalvikTemple"))

# The ice cave and its altar: the Key of Zeth, the Fire Burst.
g = Grid(50, 10, True)
g.fill(0, 0, 49, 1, "#").fill(0, 9, 49, 9, "R")
for x in (8, 38):
    g.put(x, 5, "L")
for x in (3, 10, 18, 27, 35, 43):
    g.put(x, 8, "*")
g.ledge(15, 4, 4).ledge(29, 4, 4).ledge(38, 3, 3).ledge(42, 5, 4)
g.arrive("1", 1, 2).at(0, 2, exit_to("FrozenLand1", "2", "Frozen Land"))
for x in (7, 33):
    for y in range(2, 6):
        g.at(x, y, obstacle("Ice"))
g.at(12, 4, enemy("JellyfishEnemy")).at(25, 2, enemy("MusicalNoteEnemy")).at(26, 7, enemy("GhostEnemy"))
g.at(44, 6, chest(11, "d", 1)).at(45, 2, npc("altar", "FrozenLand2_Altar", w=3, h=3)).at(45, 3, key(5))
area("FrozenLand2", "ice", g, settings(MUSIC_DUNGEON, keys="%keys_HalvikTemple"))

# Tazor's mountain: boiling springs in the pits, the climb to the summit.
g = Grid(74, 12, False)
g.fill(0, 0, 73, 2, "#")
g.fill(10, 1, 13, 2, ".").at(10, 1, water(hot=True))
g.fill(30, 1, 33, 2, ".").at(30, 1, water(hot=True))
g.fill(46, 1, 48, 2, ".")
for x in (12, 26, 38, 60):
    g.put(x, 6, "*")
g.ledge(24, 5, 5).ledge(52, 5, 3).ledge(56, 7, 4).ledge(64, 9, 4).put(67, 3, "L")
g.pillar(4, 3, 2).pillar(21, 3, 1).pillar(62, 3, 3)   # spires of bare rock on the way up
g.at(8, 4, enemy("FuzzyEnemy")).at(18, 3, enemy("ScorpionEnemy")).at(34, 8, enemy("WaspEnemy"))
g.at(42, 4, enemy("FuzzyEnemy")).at(68, 3, enemy("ScorpionEnemy"))
g.at(40, 3, chest(8, "3", 1)).at(65, 10, upgrade(4, True))
g.arrive("1", 1, 3).at(0, 3, to_world("World_gate"))
g.arrive("2", 70, 3).at(73, 3, exit_to("DragonMountain2", "1", "Summit"))
area("DragonMountain1", "mountain", g, settings(MUSIC_DUNGEON, opening="DragonMountain1_Opening"))

# The summit: Tazor flies his column between 2 and 9 units up; his hoard lies behind him.
g = Grid(34, 13, False)
g.fill(0, 0, 33, 0, "#")
for x in (6, 17, 28):
    g.put(x, 9, "*")
g.ledge(8, 3, 3).ledge(14, 5, 3)
g.arrive("1", 2, 1).at(0, 1, exit_to("DragonMountain1", "2", "Dragon Mountain"))
g.at(24, 5, dragon("%dragon1_Tazor", "Tazor", hp=110)).at(30, 1, npc("hoard", "DragonMountain2_Hoard", w=3, h=3))
area("DragonMountain2", "mountain", g, settings(MUSIC_DUNGEON, opening="DragonMountain2_Opening"))

# Morrow, the river town: the inn with the king, Lud's shop, the ferryman, the cave road east.
g = Grid(74, 11, False)
g.fill(0, 0, 73, 2, "#").fill(21, 2, 30, 2, ".").ledge(25, 3, 4)
g.house(8, 3, 12, windows=(2, 8), door=6, lamps=(3, 10)).house(36, 3, 12, windows=(2, 6, 9), door=5, lamps=(3, 10))
g.pillar(62, 3, 2).pillar(56, 3, 1).put(67, 3, "!")   # mooring posts, a gull on each
g.fill(21, 2, 30, 2, "~").put(29, 2, "<>")                # the ford and a boat moored in it
for x in (5, 33, 49, 70):
    g.put(x, 3, '"')                                        # barrels and crates on the quay
g.arrive("1", 2, 3).at(0, 3, to_world("World_morrow"))
g.at(6, 3, npc("ferryman", "Morrow_Ferryman"))
g.ledge(51, 5, 5).at(53, 6, shop([("3", 1, 60), ("4", 1, 60), ("6", 3, 30),
                                                               ("1", 1, 15), ("8", 1, 120)], sprite="lud"))
g.at(27, 4, chest(12, "2", 2))
g.at(43, 3, npc("valdric", "Morrow_Valdric")).at(45, 3, npc("innkeep", "Morrow_Innkeep"))
g.at(67, 3, sign("Story_Sign_Morrow"))
g.arrive("2", 69, 3).at(73, 3, exit_to("MorrowCave1", "1", "Cave road"))
area("Morrow", "river", g, settings(MUSIC_TOWN))

# The cave road: ghosts, spikers, a nest of wasps, the key to the deep tunnel.
g = Grid(65, 9, True)
g.fill(0, 0, 64, 1, "#").fill(0, 8, 64, 8, "R")
for x in (7, 17, 28, 40, 50):
    g.put(x, 5, "L")
for x in (3, 13, 24, 35, 44, 55):
    g.put(x, 7, "*")
g.ledge(15, 4, 5).ledge(34, 4, 5).ledge(51, 3, 5).ledge(55, 5, 5)
g.arrive("1", 1, 2).at(0, 2, exit_to("Morrow", "2", "Morrow"))
g.at(8, 4, enemy("GhostEnemy")).at(11, 2, enemy("SpikerEnemy")).at(30, 5, spawner(0, 6, 12))
g.at(40, 2, enemy("SpikerEnemy")).at(45, 4, enemy("GhostEnemy"))
g.at(20, 2, chest(10, "7", 3)).at(57, 6, upgrade(5, True)).at(58, 2, key(6))
g.arrive("2", 61, 2).at(64, 2, exit_to("MorrowCave2", "1", "Deep tunnel", lock=4))
area("MorrowCave1", "cave", g, settings(MUSIC_DUNGEON, opening="MorrowCave1_Opening", keys="%keys_MorrowCave",
                                        pools=["WaspEnemy"]))

# The deep tunnel: the wounded Tazor; beyond him the way out to the southern shore.
g = Grid(38, 13, True)
g.fill(0, 0, 37, 0, "#").fill(0, 12, 37, 12, "R")
for x in (7, 30):
    g.put(x, 6, "L")
for x in (3, 13, 24, 34):
    g.put(x, 10, "*")
g.arrive("1", 2, 1).at(0, 1, exit_to("MorrowCave1", "2", "Cave road"))
g.at(24, 5, dragon("%dragon2_Tazor", "Tazor", hp=80)).at(31, 1, npc("doll", "MorrowCave2_Ribbon", w=3, h=3))
g.arrive("2", 35, 1).at(37, 1, door_to_world("World_cave", "Southern shore"))
area("MorrowCave2", "cave", g, settings(MUSIC_DUNGEON, opening="MorrowCave2_Opening", keys="%keys_MorrowCave"))

# Ismere, the drowned harbour: flooded streets, the harbour master's key, the sea gate.
g = Grid(74, 12, False)
g.fill(0, 0, 73, 2, "#")
g.fill(18, 1, 29, 2, ".").at(18, 1, water()).at(22, 1, water()).at(26, 1, water())
g.fill(36, 1, 47, 2, ".").at(36, 1, water()).at(40, 1, water()).at(44, 1, water())
g.house(7, 3, 9, windows=(2, 6), lamps=(3,)).house(50, 3, 9, windows=(2, 6), lamps=(4,))
g.posts((24, 27, 40, 43), 1, 4)                  # the piers stand on posts in the flood
g.posts((20, 46), 1, 2).posts((20, 46), 3, 3, "T")  # the stumps of drowned columns
g.ledge(24, 5, 4).ledge(40, 5, 4).ledge(55, 8, 4).ledge(60, 5, 2).ledge(64, 7, 3)
g.put(3, 3, "!").at(3, 3, sign("Story_Sign_Ismere"))
g.at(22, 5, enemy("JellyfishEnemy")).at(42, 4, enemy("JellyfishEnemy")).at(33, 8, enemy("WaspEnemy"))
g.at(62, 3, enemy("Goblin")).at(32, 3, chest(9, "f", 1)).at(56, 9, key(7)).at(65, 8, upgrade(6, False))
g.arrive("1", 1, 3).at(0, 3, to_world("World_ismere"))
g.arrive("2", 69, 3).at(73, 3, exit_to("Ismere2", "1", "Sea gate", lock=5))
area("Ismere1", "harbour", g, settings(MUSIC_TOWN, opening="Ismere1_Opening", keys="%keys_Ismere"))

# The sea keep: the beast of the deep, and the queen.
g = Grid(40, 12, True)
g.fill(0, 0, 39, 0, "B").fill(0, 11, 39, 11, "B")
for x in (6, 16, 26, 36):
    g.put(x, 7, "W")
for x in (3, 13, 23, 33):
    g.put(x, 9, "*")
g.ledge(9, 3, 3).ledge(30, 3, 3)
g.arrive("1", 2, 1).at(0, 1, exit_to("Ismere1", "2", "Ismere"))
g.at(22, 4, obj("Enemies/SharkEnemy", props={"Actor.actorName": "Beast", "EnemyHealth.maxHealth": 90}, name="Beast"))
g.at(35, 1, npc("elswyth", "Ismere2_Queen"))
area("Ismere2", "harbour", g, settings(MUSIC_DUNGEON, opening="Ismere2_Opening", keys="%keys_Ismere"))

# ------------------------------------------------------------------ writing side-view maps

def parse(name, a):
    g = a["grid"]
    frame = "B" if a["indoor"] else "#"
    # The side-view camera shows about 20 x 11.25 units: pad short areas above so the view
    # never looks past the map (solid rock indoors, open sky outdoors).
    while g.h < 12:
        g.cells.append(["R" if a["theme"] == "cave" else "B"] * g.w if a["indoor"] else ["."] * g.w)
        g.h += 1
    width, h = g.w + 2, g.h
    tiles = [[None] * width for _ in range(h)]
    for y in range(h):
        r = h - 1 - y
        row = [frame] + g.cells[y] + [frame]
        for c, ch in enumerate(row):
            if ch == ".":
                continue
            if ch not in SLOT:
                raise SystemExit(f"{name}: cell {c - 1},{y}: unknown tile {ch!r}")
            tiles[r][c] = ch
    arrivals = {k: (x + 1.5, float(y)) for k, (x, y) in g.arrivals.items()}
    objects = [(piece, x + 1, y) for piece, x, y in g.objects]
    overlay = {(x + 1, h - 1 - y): ch for (x, y), ch in g.overlay.items()}
    for k, (x, y) in g.arrivals.items():
        if y == 0 or g.cells[y - 1][x] not in SOLID or g.cells[y][x] in SOLID:
            raise SystemExit(f"{name}: arrival {k} at {x},{y} has no floor")
    return dict(width=width, height=h, tiles=tiles, arrivals=arrivals, objects=objects, overlay=overlay)


def layer_csv(grid, width, height):
    lines = []
    for r in range(height):
        lines.append(",".join(str(v) for v in grid[r]) + ("," if r < height - 1 else ""))
    return "\n".join(lines)


def prop_xml(key, value, indent="   "):
    if isinstance(value, bool):
        return f'{indent}<property name="{key}" type="bool" value="{"true" if value else "false"}"/>'
    if isinstance(value, int):
        return f'{indent}<property name="{key}" type="int" value="{value}"/>'
    if isinstance(value, float):
        return f'{indent}<property name="{key}" type="float" value="{value}"/>'
    v = str(value).replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")
    return f'{indent}<property name="{key}" value="{v}"/>'


def object_xml(oid, piece, cx, cy, h_tiles, resolved_props):
    w, hh = piece["w"], piece["h"]
    name = piece["name"] or piece["type"].split("/")[-1]
    props = "".join("\n" + prop_xml(k, v, "    ") for k, v in resolved_props.items())
    props_block = f"\n   <properties>{props}\n   </properties>" if resolved_props else ""
    if w is None:
        px, py = cx * T, (h_tiles - cy) * T
        return (f'  <object id="{oid}" name="{name}" type="{piece["type"]}" x="{px:g}" y="{py:g}">'
                f'{props_block}\n   <point/>\n  </object>')
    px, py = (cx - w / 2) * T, (h_tiles - (cy + hh / 2)) * T
    return (f'  <object id="{oid}" name="{name}" type="{piece["type"]}" x="{px:g}" y="{py:g}" '
            f'width="{w * T:g}" height="{hh * T:g}">{props_block}\n  </object>')


def anchor_center(piece, c, y):
    a = piece["anchor"]
    if a == "center":
        return c + 0.5, y + 0.5
    if a == "feet":       # templates whose pivot is at the feet stand on the cell's floor
        return c + 0.5, float(y)
    if a == "counter":    # the shopkeeper stands on a counter ledge, out of the way of walkers
        return c + 0.5, float(y)
    if a == "area":
        return c + piece["w"] / 2, y + piece["h"] / 2
    if a == "pool":       # a 4 x 2 pool whose bottom-left cell is the marker
        return c + 2.0, y + 1.0
    raise SystemExit("bad anchor " + a)


def resolve_props(piece, all_arrivals, where):
    out = {}
    for k, v in piece["props"].items():
        if isinstance(v, tuple) and v and v[0] == "@":
            _, scene, arrival, trans = v
            if (scene, arrival) not in all_arrivals:
                raise SystemExit(f"{where}: exit to {scene} arrival {arrival} which that map lacks")
            x, y = all_arrivals[(scene, arrival)]
            v = json.dumps({"sceneToMoveTo": scene, "positionToMoveTo": [x, y, 0], "trans": trans})
        out[k] = v
    return out


def story_range(lo, hi):
    """ShowForStory properties for a look shown from story lo until hi (None: to the end)."""
    out = {}
    if lo:
        out["ShowForStory.from"] = lo
    if hi is not None:
        out["ShowForStory.until"] = hi
    return out


def sky_objects(name, first_id, h):
    """The area's SkyLayers objects: the template's own sky, or one per story state."""
    import backdrops_art
    out = []
    for i, (place, lo, hi) in enumerate(SKIES.get(name, [(None, 0, None)])):
        props = story_range(lo, hi)
        if place:
            props["SkyRenderer.layers"] = json.dumps(backdrops_art.names(place))
        block = "".join("\n" + prop_xml(k, v, "    ") for k, v in props.items())
        block = f"\n   <properties>{block}\n   </properties>" if props else ""
        out.append(f'  <object id="{first_id + i}" name="Sky" type="{PF["sky"]}" x="0" y="{h * T}">{block}'
                   '\n   <point/>\n  </object>')
    return out


def layer_props(collision, props):
    lines = []
    if collision:
        lines += ['   <property name="collision" type="bool" value="true"/>',
                  '   <property name="TileBounds.col" value="Ground"/>']
    lines += [prop_xml(k, v) for k, v in props.items()]
    return "\n  <properties>\n" + "\n".join(lines) + "\n  </properties>" if lines else ""


def write_side(name, a, parsed, all_arrivals):
    theme = a["theme"]
    w, h = parsed["width"], parsed["height"]
    back = [[0] * w for _ in range(h)]
    deco = [[0] * w for _ in range(h)]
    ground = [[0] * w for _ in range(h)]
    tiles = parsed["tiles"]
    for r in range(h):
        for c in range(w):
            ch = tiles[r][c]
            if a["indoor"]:
                back[r][c] = 1 + SLOT["H"]
            if ch is None:
                continue
            if ch in SOLID:
                slot = SLOT[ch]
                above = tiles[r - 1][c] if r > 0 else "B"
                if ch == "#":
                    slot = SLOT["#"] if above not in SOLID else 1
                if ch == "X":
                    slot = SLOT["X"] if above not in SOLID else 1
                if ch == "B" and above not in SOLID:
                    slot = FLOOR
                ground[r][c] = 1 + slot
            else:
                deco[r][c] = 1 + SLOT[ch]
    objs = []
    for i, (piece, c, y) in enumerate(parsed["objects"]):
        cx, cy = anchor_center(piece, c, y)
        cx += piece["dx"]
        cy += piece["dy"]
        props = resolve_props(piece, all_arrivals, name)
        if piece["type"] == PF["toworld"] and cx < w / 2:
            props["SpriteRenderer.flipX"] = True  # the arrow sign points out past the left end
        objs.append(object_xml(i + 1, piece, cx, cy, h, props))
    if not a["indoor"]:
        objs = sky_objects(name, len(objs) + 1, h)[:1] + objs + sky_objects(name, len(objs) + 1, h)[1:]
    settings_xml = "\n".join(prop_xml(k, v) for k, v in a["settings"].items())
    healed = a.get("healed")
    burnt, mended = (story_range(0, healed[1]), story_range(healed[1], None)) if healed else ({}, {})
    layers = []
    lid = 1
    if a["indoor"]:
        layers.append((lid, "Back", back, ""))
        lid += 1
    layers.append((lid, "Deco", deco, layer_props(False, burnt)))
    lid += 1
    if parsed["overlay"]:
        props = [[0] * w for _ in range(h)]
        for (c, r), ch in parsed["overlay"].items():
            props[r][c] = 1 + SLOT[ch]
        layers.append((lid, "Props", props, ""))
        lid += 1
    layers.append((lid, "Ground", ground, layer_props(True, burnt)))
    lid += 1
    tilesets = [f' <tileset firstgid="1" source="../tiles/story_{theme}.tsx"/>']
    if healed:
        # The same cells drawn in the healed theme's tiles (the second tile set), smoke gone.
        first = 1 + len(story_tiles.SLOTS)
        tilesets.append(f' <tileset firstgid="{first}" source="../tiles/story_{healed[0]}.tsx"/>')
        smoke = 1 + SLOT["*"]
        again = lambda grid: [[v - 1 + first if v and v != smoke else 0 for v in row] for row in grid]
        layers.append((lid, "DecoHealed", again(deco), layer_props(False, mended)))
        lid += 1
        layers.append((lid, "GroundHealed", again(ground), layer_props(False, mended)))
        lid += 1
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
           f'width="{w}" height="{h}" tilewidth="{T}" tileheight="{T}" infinite="0" nextlayerid="{lid + 1}" '
           f'nextobjectid="{len(objs) + 1}">',
           " <properties>", settings_xml, " </properties>"] + tilesets
    for i, lname, grid, extra in layers:
        out += [f' <layer id="{i}" name="{lname}" width="{w}" height="{h}">{extra}',
                '  <data encoding="csv">', layer_csv(grid, w, h), "</data>", " </layer>"]
    out += [f' <objectgroup id="{lid}" name="Objects">'] + objs + [" </objectgroup>", "</map>"]
    write_file(os.path.join(SCENES, name + ".tmx"), "\n".join(out) + "\n")


# ------------------------------------------------------------------ world map

WORLD_W, WORLD_H = 56, 40
# Terrain letters and their tiles in story_world.tsx. Roads ("r", or "rd", "rs", "rf" across
# desert, snow and woods), bridges ("b") and shores ("h") take the piece that fits their
# neighbours (terrain_piece below).
WT = {"~": "water", "g": "grass", "d": "desert", "f": "forest", "s": "snow", "S": "snowforest",
      "m": "mountain", "M": "snowpeak"}
ICON = {"village": 0, "castle": 1, "cave": 2, "gate": 3, "peak": 4, "town": 5, "harbour": 6, "tower": 7}

# (name shown, icon, position name of the arrival point, scene, arrival, lock)
ENTRANCES = [
    ("Halvik", "village", "World_halvik", "Halvik", "4", -1),
    ("Castle Valdric", "castle", "World_castle", "CastleValdric1", "2", -1),
    ("Goblin's Castle", "tower", "World_goblin", "GoblinCastle1", "1", -1),
    ("Frozen Land", "cave", "World_frozen", "FrozenLand1", "1", -1),
    ("Tazor's Gate", "gate", "World_gate", "DragonMountain1", "1", 10),
    ("Morrow", "town", "World_morrow", "Morrow", "1", -1),
    ("Morrow Cave", "cave", "World_cave", "MorrowCave2", "2", -1),
    ("Ismere", "harbour", "World_ismere", "Ismere1", "1", -1),
]

# Encounter regions: (x0, y0, x1, y1) in cells, groups (indexes into every battle area's
# three enemies: 0 weak, 1 middling, 2 strong). The last group of a region is never drawn,
# so each list ends with a repeat of its first group.
REGIONS = [
    ("Liora", (1, 18, 18, 30), [[0], [0, -1, 0], [0, 1], [0]]),
    ("Valdric plains", (18, 6, 34, 30), [[0, 1], [1, -1, 0], [0, 0, 1], [0, 1]]),
    ("North snow", (1, 30, 26, 39), [[0, 1], [0, 0, 1], [1, 1], [0, 1]]),
    ("Goblin woods", (34, 26, 55, 39), [[2, 0], [1, 2], [2, -1, 2], [2, 0]]),
    ("East desert", (34, 6, 47, 26), [[0, 1], [1, 0, 1], [2, 0], [0, 1]]),
    ("Morrow fields", (1, 6, 18, 18), [[1, 0], [0, 2], [1, 1, 0], [1, 0]]),
    ("South shore", (24, 0, 55, 6), [[1, 2], [2, 1, 2], [1, 2, 0], [1, 2]]),
]


def world_grid():
    g = [["~"] * WORLD_W for _ in range(WORLD_H)]  # g[y][x], y up

    def fill(x0, y0, x1, y1, t):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if 0 <= x < WORLD_W and 0 <= y < WORLD_H:
                    g[y][x] = t

    fill(2, 7, 53, 37, "g")            # the mainland
    fill(2, 7, 2, 37, "h")
    fill(2, 30, 25, 37, "s")           # the Frozen Land
    for x, y in ((5, 33), (9, 35), (17, 32), (21, 35), (6, 31), (23, 31)):
        fill(x, y, x + 1, y, "S")
    fill(2, 19, 16, 29, "f")           # Halvik woods (Liora)
    fill(6, 24, 11, 28, "g")           # Halvik's clearing
    fill(36, 26, 53, 37, "f")          # the goblin woods
    fill(34, 8, 45, 24, "d")           # the east desert
    fill(46, 7, 53, 25, "m")           # Tazor's mountains
    fill(49, 14, 52, 22, "M")
    fill(46, 18, 48, 18, "r")          # the cut to Tazor's gate
    fill(48, 19, 48, 19, "r")
    fill(18, 7, 19, 20, "~")           # the river
    fill(18, 12, 19, 12, "b")
    fill(2, 5, 55, 6, "~")             # the strait
    fill(26, 1, 52, 4, "g")            # the southern shore (reached only through Morrow Cave)
    fill(26, 1, 29, 4, "m")
    fill(30, 1, 52, 1, "h")
    fill(50, 2, 52, 4, "m")

    def paved(t):
        # A road cell remembers the ground it crosses: "r" on grass, "rd", "rs", "rf" elsewhere.
        if t in ("~", "b") or t.startswith("r"):
            return t
        return "r" + {"d": "d", "s": "s", "S": "s", "f": "f"}.get(t, "")

    def road(points):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                g[y0][x] = paved(g[y0][x])
            for y in range(min(y0, y1), max(y0, y1) + 1):
                g[y][x1] = paved(g[y][x1])

    road([(28, 16), (28, 26), (9, 26)])            # castle to Halvik
    road([(28, 21), (43, 21), (43, 29)])           # castle to the goblin woods
    road([(28, 12), (12, 12), (12, 9)])            # castle to Morrow over the bridge
    road([(9, 26), (9, 31), (12, 31)])             # Halvik to the Frozen Land
    road([(43, 18), (45, 18)])                     # the desert to the gate
    road([(32, 3), (42, 3)])                       # along the southern shore
    return g


def terrain_piece(g, x, y, entrances):
    """The tile name for cell (x, y) of the world grid (g[y][x], y up). A road runs on to the
    roads, bridges and entrances beside it over the ground it crosses; a bridge lies along the
    road it carries; a shore puts its sand on the sides where the water is."""
    t = g[y][x]

    def at(cx, cy):
        return g[cy][cx] if 0 <= cx < WORLD_W and 0 <= cy < WORLD_H else None

    near = [(x, y + 1), (x + 1, y), (x, y - 1), (x - 1, y)]  # the order of story_tiles.SIDES
    def joins(cx, cy):
        n = at(cx, cy)
        return n is not None and (n.startswith("r") or n == "b" or (cx, cy) in entrances)

    if t.startswith("r") or t == "b":
        mask = sum(1 << i for i, (cx, cy) in enumerate(near) if joins(cx, cy))
        if t == "b":
            return "bridge_ew" if mask & 0b1010 else "bridge_ns"
        return story_tiles.road_kind(mask, {"d": "desert", "s": "snow", "f": "forest"}.get(t[1:], ""))
    if t == "h":
        mask = sum(1 << i for i, (cx, cy) in enumerate(near) if at(cx, cy) == "~")
        return "shore_" + story_tiles.sides(mask) if mask else "grass"
    return WT[t]


def write_world(all_arrivals):
    g = world_grid()
    icons = [[0] * WORLD_W for _ in range(WORLD_H)]
    objs = []
    oid = 1
    H = WORLD_H
    entrances = set()
    for text, icon, pos, scene, arrival, lock in ENTRANCES:
        x, y = story_events.POS[pos]
        cx, cy = int(x), int(y) + 1
        entrances.add((cx, cy))
        if g[cy][cx] in ("~", "m", "M"):
            g[cy][cx] = "r"
        if g[int(y)][int(x)] in ("~", "m", "M"):
            raise SystemExit(f"WorldMap: arrival {pos} at {x},{y} is not walkable")
        icons[H - 1 - cy][cx] = 1 + ICON[icon]
        tx, ty = all_arrivals[(scene, arrival)]
        props = {"TeleportRegion.areaText": text, "TeleportRegion.lockID": lock,
                 "TeleportRegion.myevent": json.dumps({"sceneToMoveTo": scene, "positionToMoveTo": [tx, ty, 0],
                                                       "trans": "Fade"})}
        # The entrance templates draw a generic marker; the "Places" layer draws ours instead.
        props["SpriteRenderer.color"] = "#00000000"
        kind = "town" if icon in ("village", "town", "castle", "harbour") else "dungeon"
        piece = dict(type=PF[kind], w=None, h=None, name=text)
        objs.append(object_xml(oid, piece, cx + 0.5, cy + 0.5, H, props))
        oid += 1
    for name, (x0, y0, x1, y1), groups in REGIONS:
        piece = dict(type=PF["encounter"], w=x1 - x0, h=y1 - y0, name=name)
        props = {"EncounterRegions.possibleEncounters": json.dumps(groups)}
        objs.append(object_xml(oid, piece, (x0 + x1) / 2, (y0 + y1) / 2, H, props))
        oid += 1
    terrain = [[1 + story_tiles.WORLD_IDS[terrain_piece(g, c, H - 1 - r, entrances)] for c in range(WORLD_W)]
               for r in range(H)]
    s = settings(MUSIC_WORLD, opening="WorldMap_Opening", keys="%keys_HalvikTemple")
    icons_gid = 1 + len(story_tiles.WORLD)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
           f'width="{WORLD_W}" height="{H}" tilewidth="{T}" tileheight="{T}" infinite="0" nextlayerid="4" '
           f'nextobjectid="{oid}">',
           " <properties>", "\n".join(prop_xml(k, v) for k, v in s.items()), " </properties>",
           ' <tileset firstgid="1" source="../tiles/story_world.tsx"/>',
           f' <tileset firstgid="{icons_gid}" source="../tiles/story_worldicons.tsx"/>',
           f' <layer id="1" name="Terrain" width="{WORLD_W}" height="{H}">',
           '  <properties>\n   <property name="collision" type="bool" value="true"/>\n'
           '   <property name="tag" value="Terrain"/>\n  </properties>',
           '  <data encoding="csv">', layer_csv(terrain, WORLD_W, H), "</data>", " </layer>",
           f' <layer id="2" name="Places" width="{WORLD_W}" height="{H}">',
           '  <data encoding="csv">',
           layer_csv([[v + icons_gid - 1 if v else 0 for v in row] for row in icons], WORLD_W, H), "</data>",
           " </layer>",
           ' <objectgroup id="3" name="Objects">'] + objs + [" </objectgroup>", "</map>"]
    write_file(os.path.join(SCENES, "WorldMap.tmx"), "\n".join(out) + "\n")


# ------------------------------------------------------------------ battle areas

BATTLES = {
    # scene: (theme, the three enemies: weak, middling, strong, or None for the set-up
    # template's own; the ground strip over the arena's grass or None to keep the grass)
    "BattleGrass": ("village", None, None),
    "BattleDesert": ("desert", ["ScorpionEnemy", "WaspEnemy", "Goblin"], "worldGroundStripDesert"),
    "BattleForest": ("woods", ["FuzzyEnemy", "WaspEnemy", "Goblin"], None),
    "BattleSnow": ("snow", ["MusicalNoteEnemy", "GhostEnemy", "JellyfishEnemy"], "worldGroundStripSnow"),
}
# The ledges (x, y, length) and solid cells of each arena: the grass arena keeps its own.
BATTLE_LEDGES = {"BattleGrass": ([(11, 3, 4), (20, 5, 3)], [(27, 0), (27, 1)])}
BATTLE_LEDGES_DEFAULT = ([(11, 4, 4), (19, 6, 4)], [])


def write_battle(name, theme, enemies, ground_strip):
    w, h = 30, 12
    deco = [[0] * w for _ in range(h)]

    def put(x, y, ch):   # y up from the arena's floor (y = 0 is the row standing on it)
        deco[h - 1 - y][x] = 1 + SLOT[ch]

    # Trees (pines, cacti) standing on the floor between the ledges, a bush beside each; the
    # grassland is open country, a tree at either end.
    for x in ((3, 25) if name == "BattleGrass" else (3, 8, 17, 25)):
        for y in range(4):
            put(x, y, "|")
        if theme in ("village", "woods", "snow"):
            put(x - 1, 4, "T"), put(x, 4, "T"), put(x + 1, 4, "T"), put(x, 5, "T")
        else:
            put(x, 4, "T")
        put(x + 2, 0, '"')
    if name == "BattleGrass":
        for x in (9, 16, 19):
            put(x, 0, '"')
    ground = [[0] * w for _ in range(h)]
    ledges, blocks = BATTLE_LEDGES.get(name, BATTLE_LEDGES_DEFAULT)
    for lx, ly, n in ledges:
        for x in range(lx, lx + n):
            ground[h - 1 - ly][x] = 1 + SLOT["-"]
    for bx, by in blocks:
        above = (bx, by + 1) in blocks
        ground[h - 1 - by][bx] = 1 + (1 if above else SLOT["#"])
    battle_props = ""
    if enemies:
        battle_props = ("\n   <properties>\n" + prop_xml("BattleHandler.enemyDatabase", json.dumps(["Enemies/" + e for e in enemies]), "    ")
                        + "\n   </properties>")
    objs = [
        f'  <object id="1" name="Arena" type="{PF["arena"]}" x="0" y="{h * T}">\n   <point/>\n  </object>',
        f'  <object id="2" name="Battle" type="{PF["battle"]}" x="0" y="{h * T}">{battle_props}\n   <point/>\n  </object>',
        f'  <object id="3" name="Way back" type="{PF["toworld"]}" x="{28.5 * T:g}" y="{h * T}">\n   <properties>\n'
        + prop_xml("ReturnToWorldMap.useSavePos", True, "    ") + "\n   </properties>\n   <point/>\n  </object>",
    ]
    if ground_strip:
        objs.append(f'  <object id="4" name="Ground" type="{PF["ground"]}" x="{14 * T}" y="{h * T}">\n   <properties>\n'
                    + prop_xml("SpriteRenderer.sprite", ground_strip, "    ")
                    + "\n   </properties>\n   <point/>\n  </object>")
    objs += sky_objects(name, len(objs) + 1, h)
    s = settings(MUSIC_BATTLE)
    del s["SceneVars.keyNameVar"]   # no keys in a battle
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
           f'width="{w}" height="{h}" tilewidth="{T}" tileheight="{T}" infinite="0" nextlayerid="4" '
           f'nextobjectid="{len(objs) + 1}">',
           " <properties>", "\n".join(prop_xml(k, v) for k, v in s.items()), " </properties>",
           f' <tileset firstgid="1" source="../tiles/story_{theme}.tsx"/>',
           f' <layer id="1" name="Deco" width="{w}" height="{h}">', '  <data encoding="csv">',
           layer_csv(deco, w, h), "</data>", " </layer>",
           f' <layer id="2" name="Platforms" width="{w}" height="{h}">',
           '  <properties>\n   <property name="collision" type="bool" value="true"/>\n  </properties>',
           '  <data encoding="csv">', layer_csv(ground, w, h), "</data>", " </layer>",
           ' <objectgroup id="3" name="Objects">'] + objs + [" </objectgroup>", "</map>"]
    write_file(os.path.join(SCENES, name + ".tmx"), "\n".join(out) + "\n")


# ------------------------------------------------------------------ checks

def check_prefabs():
    used = set(PF.values())
    for a in AREAS.values():
        for piece, _, _ in a["grid"].objects:
            used.add(piece["type"])
    missing = sorted(u for u in used if not os.path.exists(os.path.join(PREFABS, u + ".json")))
    for m in missing:
        print(f"warning: no prefab assets/prefabs/{m}.json yet")


def main():
    parsed = {n: parse(n, a) for n, a in AREAS.items()}
    arrivals = {(n, k): v for n, p in parsed.items() for k, v in p["arrivals"].items()}
    # Event positions must be arrival points of their maps.
    checks = {"House_bed": ("Halvik_House1", "1"), "Halvik_pip": ("Halvik", "2"),
              "Castle_hall": ("CastleValdric1", "1"), "Morrow_gate": ("Morrow", "2"),
              "Forest_door": ("HalvikForest", "2"), "Halvik_west": ("Halvik", "4")}
    bad = False
    for pos, key_ in checks.items():
        if story_events.POS[pos] != arrivals[key_]:
            print(f"error: POS[{pos!r}] is {story_events.POS[pos]} but {key_} is at {arrivals[key_]}")
            bad = True
    if bad:
        raise SystemExit(1)
    os.makedirs(SCENES, exist_ok=True)
    for n, a in AREAS.items():
        place_music(n, a["settings"])
        if n == "Halvik_House1" and os.path.exists(os.path.join(SCENES, n + ".tmx")) and "--house" not in sys.argv:
            # The menus folder made the house; only write ours when asked.
            continue
        write_side(n, a, parsed[n], arrivals)
    write_world(arrivals)
    for n, (theme, enemies, ground_strip) in BATTLES.items():
        write_battle(n, theme, enemies, ground_strip)
    check_prefabs()
    if CHECK:
        report_check("tools/story/story_maps.py")
        return
    print(f"{len(AREAS)} areas, the world map and {len(BATTLES)} battle areas written to {SCENES}")


if __name__ == "__main__":
    main()
