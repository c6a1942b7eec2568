#!/usr/bin/env python3
"""The story's event files, written from the compact scripts below into assets/events/.

    python3 tools/story/story_events.py

Every file is a plain event file (root "DialogueHolder", one "DialogueItem" per command),
the same format the event editor reads and writes, so any of them can be opened and changed
there afterwards. Files are named after their area: "Halvik_Pip.xml", "WorldMap_Opening.xml".

Scripts are Python lists built with the helpers below. Jumps name labels (":name"), which
become line numbers; "next" is -1 (go on with the next line).
"""
import os
import sys
from xml.sax.saxutils import escape

# With --check nothing is written: each file is compared with what would be written, and the
# run fails when one differs (scripts/test runs this).
CHECK = "--check" in sys.argv
DRIFTED = []


def write_file(path, text):
    if CHECK:
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            DRIFTED.append(path)
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def report_check(what):
    if DRIFTED:
        for path in DRIFTED:
            print(f"drift: {path} differs from what {what} writes")
        raise SystemExit(1)
    print(f"{what}: every file matches")


ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "events")

CONDITIONS = {"==": "EQUALS", "<": "LESS_THAN", ">": "MORE_THAN", "<=": "LESS_EQUAL_THEN",
              ">=": "MORE_EQUAL_THEN", "!=": "NOT_EQUAL_TO"}
ALTER = {"=": "SET", "+": "ADD", "-": "SUBTRACT", "*": "MULTIPLY", "/": "DIVIDE"}


class Label:
    def __init__(self, name):
        self.name = name


def L(name):
    return Label(name)


def fmt(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, float):
        return ("%g" % v)
    return str(v)


def say(who, text, close=False, cant_skip=False):
    name = "\\c[2]%s\\c[0]" % who if who else ""
    return ("DialogueString", [("characterName", name), ("textToDisplay", text),
                               ("cantSkip", cant_skip), ("closeAfter", close)])


def choice(prompt, options):
    return ("DialogueChoice", [("promptHeader", prompt), ("choices", [("Choice", t, g) for t, g in options])])


def setv(var, value, op="="):
    return ("DialogueSetVar", [("varNameToSet", var), ("varValue", float(value)), ("alterType", ALTER[op])])


def when(left, cond, right, if_true, if_false="next"):
    return ("DialogueIfThen", [("gotoIfTrue", if_true), ("gotoIfFalse", if_false), ("compareLeft", str(left)),
                               ("compareRight", str(right)), ("condition", CONDITIONS[cond])])


def goto(target):
    return ("DialogueGoTo", [("lineToGoTo", target)])


def end():
    return ("DialogueEnd", [])


def wait(seconds):
    return ("DialogueWait", [("delay", float(seconds))])


def flash(r, g, b, time=1.0, hold=False, sound=""):
    return ("DialogueFlash", [("r", float(r)), ("g", float(g)), ("b", float(b)), ("time", float(time)),
                              ("waitUntilDone", hold), ("flashSoundEffect", sound)])


def sound(name, hold=False):
    return ("DialoguePlaySound", [("soundToPlay", name), ("waitUntilDone", hold)])


def show(actor, active=True):
    return ("DialogueSetActive", [("actorName", actor), ("activeSelf", active)])


def send(method, arg="", actor="Player"):
    return ("DialogueSendMessage", [("actorName", actor), ("methodToCall", method), ("argument", arg)])


def teleport(scene, x, y, trans="Fade"):
    return ("DialogueTeleportActor", [("actorToMove", ""), ("positionToMoveTo", (float(x), float(y), 0.0)),
                                      ("actorToMoveTo", ""), ("sceneToMoveTo", scene), ("moveViaActor", False),
                                      ("trans", trans)])


def move(actor, *points):
    """Walks an actor along fixed points (x, y); the event goes on meanwhile."""
    return ("DialogueMoveActor", [("actorName", actor), ("points", [(float(x), float(y), 0.0) for x, y in points]),
                                  ("actorPoints", []), ("useActorPoints", False)])


def give(item, count=1):
    return ("DialogueAddOrRemoveItem", [("addItem", count), ("itemID", ord(item))])


def save():
    return ("DialogueSaveGame", [])


def save_then():
    """A save, then a hold until it is written: a breakpoint that follows a single running
    command would not wait for it, and a chapter change must not overtake the save."""
    return [save(), wait(0.1)]


def resolve(target, labels, where):
    if isinstance(target, int):
        return target
    if target == "next":
        return -1
    if isinstance(target, str) and target.startswith(":"):
        if target[1:] not in labels:
            raise SystemExit(f"{where}: no label {target}")
        return labels[target[1:]]
    raise SystemExit(f"{where}: bad jump target {target!r}")


def render(name, script):
    labels, items = {}, []
    for entry in script:
        if isinstance(entry, Label):
            labels[entry.name] = len(items)
        else:
            items.append(entry)
    out = ['\ufeff<?xml version="1.0" encoding="utf-8"?>',
           '<DialogueHolder xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
           'xmlns:xsd="http://www.w3.org/2001/XMLSchema">',
           '  <items>']
    for kind, fields in items:
        out.append(f'    <DialogueItem xsi:type="{kind}">')
        for key, value in fields:
            if key in ("gotoIfTrue", "gotoIfFalse", "lineToGoTo"):
                value = resolve(value, labels, name)
            if key == "choices":
                out.append("      <choices>")
                for _, text, target in value:
                    out += ["        <Choice>", f"          <choiceStr>{escape(text)}</choiceStr>",
                            f"          <gotoLine>{resolve(target, labels, name)}</gotoLine>", "        </Choice>"]
                out.append("      </choices>")
            elif isinstance(value, list):
                out.append(f"      <{key}>")
                for v in value:
                    out += ["        <Vector3>", f"          <x>{fmt(v[0])}</x>", f"          <y>{fmt(v[1])}</y>",
                            f"          <z>{fmt(v[2])}</z>", "        </Vector3>"]
                out.append(f"      </{key}>")
            elif isinstance(value, tuple):
                out += [f"      <{key}>", f"        <x>{fmt(value[0])}</x>", f"        <y>{fmt(value[1])}</y>",
                        f"        <z>{fmt(value[2])}</z>", f"      </{key}>"]
            elif value == "":
                out.append(f"      <{key} />")
            else:
                out.append(f"      <{key}>{escape(fmt(value))}</{key}>")
        out.append("    </DialogueItem>")
    out += ["  </items>", "</DialogueHolder>"]
    return "\n".join(out) + "\n"


# Where the heroes are put when an event moves them (the maps' arrival points; see
# tools/story/story_maps.py, which checks that these match).
POS = {
    "House_bed": (4.5, 1.0), "Halvik_pip": (54.5, 3.0), "Castle_hall": (15.5, 2.0), "Morrow_gate": (70.5, 3.0),
    "Forest_door": (89.5, 5.0), "Halvik_west": (3.5, 3.0),
    "World_halvik": (9.5, 25.2), "World_castle": (28.5, 16.2), "World_goblin": (43.5, 29.2),
    "World_frozen": (12.5, 30.2), "World_gate": (48.5, 18.2), "World_morrow": (12.5, 9.2),
    "World_cave": (32.5, 3.2), "World_ismere": (42.5, 3.2),
}

N = "Nessa"
C = "Corwin"


def events():
    ev = {}

    # ---------------------------------------------------------------- chapter 1: Halvik
    ev["Halvik_House1_Opening"] = [
        when("%story", "==", 0, "next", ":done"),
        # A new game starts at the origin; wake Nessa in her bed.
        teleport("Halvik_House1", *POS["House_bed"], trans="Instant"),
        wait(0.6),
        say("Oren", "Well, well, well! Up at last, Nessa. You slept through the bells."),
        say(N, "Bells? Grandpa, what's that smell... smoke?"),
        say("Oren", "The Halvik woods are burning. Tam saw goblins with torches at dawn,\\nrunning east."),
        say("Oren", "Take your father's sword and these potions. Put out the flames before\\nthe fire reaches the houses."),
        give("1", 2),
        say("", "Nessa received \\c[1]2 Health Potions\\c[0]. #SO"),
        say("Oren", "Swing with \\c[1]X\\c[0], jump with \\c[1]Space\\c[0]. The forest is east of the village.\\nGo on!", close=True),
        setv("%story", 1),
        L("done"),
        end(),
    ]
    ev["Halvik_House1_Oren"] = [
        when("%story", ">=", 3, ":late"),
        when("%story", ">=", 2, ":cave"),
        say("Oren", "The flames won't put themselves out, child. East, past the well!", close=True),
        end(),
        L("cave"),
        say("Oren", "The fire is out? Bless you. Pip's still crying for that doll of his..."),
        say("Oren", "If it's in the old temple, mind the boulders. Only a quake spell moves them.", close=True),
        end(),
        L("late"),
        say("Oren", "Your father walked the same road once. Come home safe, Nessa.", close=True),
        end(),
    ]
    ev["Halvik_Pip"] = [
        when("%story", "==", 3, ":doll"),
        when("%story", ">", 3, ":thanks"),
        say("Pip", "My doll! I dropped Button when the fire came... I heard her fall down\\na hole by the big stones in the woods."),
        say(N, "I'll look for her, Pip. Stay in the village.", close=True),
        end(),
        L("thanks"),
        say("Pip", "Button says hello! She's not scared of fire any more.", close=True),
        end(),
        L("doll"),
        say(N, "Pip! Look who I found in the temple."),
        say("Pip", "BUTTON! You're all sooty! Thank you, Nessa! Take my knives,\\nI was saving them for goblins."),
        give("5", 3),
        say("", "Nessa received \\c[1]3 Throwing Knives\\c[0]."),
        say("Hagen", "A goblin torch with a dragon's mark, you say? Then it's Tazor who\\nsent them. The dragon wakes."),
        say("Hagen", "The carving you saw... the Key of Zeth. It was lost in the Frozen Land,\\nnorth of here. Only that key opens the gate to Tazor's mountain."),
        say(N, "Then I'll find it. Someone has to stop this before the next village burns."),
        say("Hagen", "Liora has not sent anyone past the pass in a hundred years.\\nGo with Zeth, Nessa.", close=True),
        flash(1, 1, 1, 1.0, hold=True),
        say("", "\\c[2]Nessa leaves Liora!\\c[0]\\nMeanwhile, far to the south, at Castle Valdric...", close=True),
        *save_then(),
        send("Chapter2"),
        end(),
    ]
    ev["Halvik_Hagen"] = [
        when("%story", ">=", 2, ":after"),
        say("Hagen", "The well still runs, thank Zeth. We'll hold the houses with buckets."),
        say("Hagen", "The flames are beyond the east fence. Four of them, the worst of it.", close=True),
        end(),
        L("after"),
        say("Hagen", "The smoke's gone and the old temple stands open. Nobody has been in\\nthere since my grandfather's day. Take care down there.", close=True),
        end(),
    ]
    ev["Halvik_Tam"] = [
        when("%story", ">=", 3, ":later"),
        say("Tam", "The west road goes to the wide world. Not today, Nessa; the village\\nneeds you here.", close=True),
        end(),
        L("later"),
        say("Tam", "The world map's out past this gate. Walk the roads, and beware:\\nthe wilds are full of beasts.", close=True),
        end(),
    ]
    # The west road out to the world map: Nessa keeps to Liora until she sets out ("Nessa
    # leaves Liora!", story 3); Tam turns her back before she reaches it.
    ev["Halvik_WestRoad"] = [
        when("%story", ">=", 3, ":open"),
        say("Tam", "Not today, Nessa. The village needs you here.", close=True),
        teleport("Halvik", *POS["Halvik_west"]),
        L("open"),
        end(),
    ]
    ev["Halvik_Well"] = [
        say("", "An old well. Someone carved into the stone:\\n\\c[1]Well, well, well, the water's swell.\\c[0]"),
        say("", "The water is cold and clear.", close=True),
        end(),
    ]

    ev["HalvikForest_Opening"] = [
        when("%story", "==", 1, "next", ":done"),
        say(N, "The woods... everything is burning. Those flames move like they're alive!"),
        say(N, "Four big fires. If I strike them all down, the rest will die with them.", close=True),
        *save_then(),
        L("done"),
        end(),
    ]
    ev["HalvikForest_FireOut"] = [
        flash(1, 1, 1, 1.2, hold=True),
        say(N, "That was the last of them. The fire is out!"),
        say(N, "And the smoke's cleared off the hill. There's a door in the rocks...\\nthe old temple of Zeth. Pip said his doll fell down by the big stones.", close=True),
        setv("%story", 2),
        end(),
    ]
    ev["HalvikForest_Pond"] = [
        when("%waterMSG", ">=", 1, ":done"),
        say("", "Water slows you down, and some of it is scalding or freezing.\\nStep out quickly when it hurts!", close=True),
        setv("%waterMSG", 1),
        L("done"),
        end(),
    ]

    ev["HalvikTemple1_Opening"] = [
        when("%story", "<", 2, "next", ":open"),
        say(N, "Smoke pours out of the doorway, too thick to breathe. The fires first!", close=True),
        teleport("HalvikForest", *POS["Forest_door"]),
        end(),
        L("open"),
        when("%story", "==", 2, "next", ":done"),
        say(N, "Zeth's temple. Locks on every door... the temple keys must still be\\nsomewhere in here.", close=True),
        *save_then(),
        L("done"),
        end(),
    ]
    ev["HalvikTemple1_Boulder"] = [
        # One line, so that moving it on takes what it always took.
        say("", "A boulder seals the passage: only \\c[1]Quake\\c[0], the force of the earth, breaks it.\\n"
                "Put Quake in a hand on the pause menu's \\c[1]Equipment\\c[0] screen\\n"
                "(\\c[1]Esc\\c[0], or the pause button), then cast it at the boulder.", close=True),
        end(),
    ]
    ev["HalvikTemple2_Shrine"] = [
        when("%story", "==", 2, "next", ":done"),
        say(N, "Button! Pip's doll, safe and sound. Well... sooty."),
        say(N, "And this: a goblin torch, burnt down. There's a mark on it.\\nA dragon's claw."),
        say("", "On the wall, a carving: a great key of ice, and a mountain gate\\nopening before it. \\c[1]The Key of Zeth.\\c[0]"),
        say(N, "I have to show this to Hagen. Back to the village!", close=True),
        setv("%story", 3),
        teleport("Halvik", *POS["Halvik_pip"]),
        L("done"),
        end(),
    ]

    # ---------------------------------------------------------------- chapter 2: Corwin
    ev["CastleValdric1_Opening"] = [
        when("%story", "==", 3, "next", ":done"),
        # Chapter 2 starts at the origin; put Corwin in the hall before the king.
        teleport("CastleValdric1", *POS["Castle_hall"], trans="Instant"),
        show("Valdric", True),
        wait(0.6),
        say("Valdric", "Corwin. Good. You are the last of my guard still in the castle."),
        say(C, "Your Majesty. The riders say goblins burned the woods of Liora."),
        say("Valdric", "Goblins. Raiding the north while my queen is a month gone and not\\none letter from Ismere."),
        say("Valdric", "I ride south to find Elswyth myself. You will go to the Goblin's Castle\\nand end these raids. Bram will give you what you need."),
        say(C, "It will be done, my king."),
        flash(0, 0, 0, 1.0, hold=True),
        show("Valdric", False),
        say("", "\\c[2]King Valdric departs!\\c[0]", close=True),
        setv("%story", 4),
        L("done"),
        end(),
    ]
    ev["CastleValdric1_Bram"] = [
        when("%gotValdricSupplies", ">=", 1, ":given"),
        say("Bram", "Corwin! The king said you'd be round. Here: a boomerang for the\\nbirds, and potions for your own hide."),
        give("C", 1),
        give("1", 3),
        give("2", 2),
        setv("%gotValdricSupplies", 1),
        say("", "Corwin received a \\c[1]Boomerang\\c[0], \\c[1]3 Health Potions\\c[0] and \\c[1]2 Magic Potions\\c[0]."),
        say("Bram", "Set it in a hand from the pause menu's \\c[1]Equipment\\c[0] screen.", close=True),
        end(),
        L("given"),
        say("Bram", "Out of stock, lad. Try the armourer by the door.", close=True),
        end(),
    ]
    ev["CastleValdric1_Ilse"] = [
        say("Ilse", "The Goblin's Castle stands in the forest north-east of here. Follow the\\nroad on the world map and walk into the castle to enter."),
        say("Ilse", "Each step in the wild may bring a fight. Walking the map also heals you,\\nslowly. Save from the pause menu while you're out there.", close=True),
        end(),
    ]
    ev["WorldMap_Opening"] = [
        when("%story", "==", 5, ":ch3"),
        when("%story", "==", 9, ":ch4"),
        goto(":tutorial"),
        L("ch3"),
        teleport("WorldMap", *POS["World_halvik"], trans="Instant"),
        wait(0.5),
        say("", "Nessa, on the road north of Halvik. A falcon circles down to her arm."),
        say(N, "A royal falcon? There's a letter..."),
        say(C, "\\c[1]To whoever leads Liora's defence: the goblins burning your woods serve\\nthe dragon Tazor. I found their orders. Corwin, of the king's guard.\\c[0]"),
        say(N, "The dragon again. Then the Key of Zeth is the way. The Frozen Land lies\\nnorth-west, past the snow line.", close=True),
        setv("%story", 6),
        goto(":tutorial"),
        L("ch4"),
        teleport("WorldMap", *POS["World_castle"], trans="Instant"),
        wait(0.5),
        say("", "Corwin, back on the king's road. The falcon returns, a new letter tied\\nto its leg."),
        say(N, "\\c[1]Corwin: Tazor is beaten and fled south. In his hoard was the queen's\\nseal. She never reached Ismere. Nessa of Halvik.\\c[0]"),
        say(C, "The queen's seal... in a dragon's nest? Where is my queen?"),
        say(C, "The king was riding for Morrow. I must find him. Morrow lies south-west,\\nacross the river.", close=True),
        setv("%story", 10),
        L("tutorial"),
        when("%worldMapTutorial", ">=", 1, ":done"),
        say("", "\\c[2]The world map\\c[0]\\nWalk with the arrow keys or the stick. Stand on a town or a cave\\nand press the area button to enter."),
        say("", "Wild lands hide monsters: every few steps may start a battle. Walking\\nheals a little. The pause menu (\\c[1]Esc\\c[0]) saves your game.", close=True),
        setv("%worldMapTutorial", 1),
        L("done"),
        end(),
    ]

    ev["GoblinCastle1_Opening"] = [
        when("%story", "<", 4, "next", ":open"),
        say("", "The goblins' gate is barred from the inside, and the walls bristle with\\nspears. Not yet.", close=True),
        teleport("WorldMap", *POS["World_goblin"]),
        end(),
        L("open"),
        when("%story", "==", 4, "next", ":done"),
        say(C, "The Goblin's Castle. It stinks of smoke and stolen ale."),
        say(C, "Doors locked with goblin padlocks... their keys must be lying around.\\nGoblins are careless.", close=True),
        *save_then(),
        setv("%story", 5),
        L("done"),
        end(),
    ]
    ev["GoblinCastle2_Orders"] = [
        when("%story", "==", 5, "next", ":done"),
        say("", "On the war table: a map of Liora with the woods circled in soot,\\nand orders in a clawed hand."),
        say("", "\\c[1]Burn the north. Keep the little kingdom busy. The queen is mine, and when\\nthe sea gate of Ismere opens, the beast of the deep will rise. - T.\\c[0]"),
        say(C, "Tazor! And the queen... I must warn the king. And the north must know\\nwhat hunts them."),
        say(C, "Falcon! Fly to Liora. Whoever holds the north must read this.", close=True),
        flash(1, 1, 1, 1.0, hold=True),
        say("", "\\c[2]Far to the north...\\c[0]", close=True),
        *save_then(),
        send("Chapter3"),
        L("done"),
        end(),
    ]

    # ---------------------------------------------------------------- chapter 3: Nessa
    ev["FrozenLand1_Opening"] = [
        when("%story", "<", 6, "next", ":open"),
        say("", "A blizzard howls across the pass. Nobody could cross it now.", close=True),
        teleport("WorldMap", *POS["World_frozen"]),
        end(),
        L("open"),
        when("%story", "==", 6, "next", ":done"),
        say(N, "The Frozen Land. Ice walls everywhere... a sword won't cut those.\\nFire would.", close=True),
        *save_then(),
        L("done"),
        end(),
    ]
    ev["FrozenLand1_Water"] = [
        when("%waterMSG", ">=", 1, ":done"),
        say("", "The water here is icy: it slows you, and a long swim hurts.", close=True),
        setv("%waterMSG", 1),
        L("done"),
        end(),
    ]
    ev["FrozenLand2_Altar"] = [
        when("%story", "==", 6, "next", ":done"),
        flash(0.6, 0.9, 1, 1.2, hold=True, sound="Magic"),
        say(N, "The Key of Zeth... It's so cold it burns."),
        say("", "\\c[2]Obtained Key Of Zeth!\\c[0]\\nIt opens \\c[1]Tazor's Gate\\c[0], in the mountains east of the desert."),
        say(N, "Now, dragon. Let's see what you're hiding.", close=True),
        setv("%story", 7),
        L("done"),
        end(),
    ]

    ev["DragonMountain1_Opening"] = [
        when("%story", "==", 7, "next", ":done"),
        say(N, "Tazor's mountain. The rocks are warm under my boots, and the springs\\nare boiling.", close=True),
        *save_then(),
        setv("%story", 8),
        L("done"),
        end(),
    ]
    ev["DragonMountain2_Opening"] = [
        when("%dragon1_Tazor", ">=", 1, "next", ":fight"),
        show("Tazor", False),
        end(),
        L("fight"),
        say("Tazor", "A girl from Liora, with Zeth's key in her fist. How very brave.\\nHow very flammable."),
        say(N, "You burned my home, dragon. Where is the queen?"),
        say("Tazor", "Far beyond your reach. Come then, little spark!", close=True),
        *save_then(),
        send("SetScreenLocked", "2"),
        end(),
    ]
    ev["DragonMountain2_Hoard"] = [
        when("%dragon1_Tazor", ">=", 1, "next", ":guarded"),
        when("%story", "==", 8, "next", ":looted"),
        say(N, "He's fled, south, bleeding. And his hoard... gold, and this: a royal seal.\\nA crowned swan. The queen of the south?"),
        say(N, "Corwin's letter said he served King Valdric. If the queen was here,\\nhe must know. The king's road runs to Morrow."),
        say("", "\\c[2]Is Corwin in Morrow?\\c[0]", close=True),
        give("3", 2),
        setv("%story", 9),
        *save_then(),
        send("Chapter4"),
        end(),
        L("guarded"),
        say("", "Tazor's hoard glitters behind the dragon. Not while he lives.", close=True),
        end(),
        L("looted"),
        say("", "Gold coins, picked over. Nothing more of use.", close=True),
        end(),
    ]

    # ---------------------------------------------------------------- chapter 4: Corwin
    ev["Morrow_Valdric"] = [
        when("%story", "==", 10, "next", ":after"),
        say("Valdric", "Corwin! You came. The goblins?"),
        say(C, "Beaten, my king. But Tazor commanded them. And the queen's seal was found\\nin his hoard."),
        say("Valdric", "Then she never sailed. The ferryman says a carriage with a swan on its\\ndoor took the cave road south, under the mountains."),
        say("Valdric", "My queen went south? To Ismere, with no escort... Go, Corwin! I will\\nraise the river guard and follow.", close=True),
        setv("%story", 11),
        end(),
        L("after"),
        say("Valdric", "The cave road starts at the east end of the town. Go!", close=True),
        end(),
    ]
    ev["Morrow_Ferryman"] = [
        say("Ferryman", "No boats south, sir. The sea's gone wrong near Ismere. Something big\\nmoves under it."),
        say("Ferryman", "The old cave road still runs under the mountains. Dark, and haunted\\nthey say.", close=True),
        end(),
    ]
    ev["Morrow_Innkeep"] = [
        say("Greta", "The king's upstairs, sir, pacing a hole in my floor."),
        say("Greta", "If you're going under the mountains, buy potions from Lud first.", close=True),
        end(),
    ]
    ev["MorrowCave1_Opening"] = [
        when("%story", "<", 11, "next", ":done"),
        say("", "A rockfall blocks the cave road. The guards are still clearing it.", close=True),
        teleport("Morrow", *POS["Morrow_gate"]),
        L("done"),
        end(),
    ]
    ev["MorrowCave2_Opening"] = [
        when("%dragon2_Tazor", ">=", 1, "next", ":fight"),
        show("Tazor", False),
        end(),
        L("fight"),
        say("Tazor", "You again? No... a knight. The girl's friend. I have been waiting\\nfor the sea to rise, and you come crawling through my tunnel."),
        say(C, "Where is Queen Elswyth?"),
        say("Tazor", "Under the sea gate, waiting for the beast. You will never reach her!", close=True),
        *save_then(),
        send("SetScreenLocked", "2"),
        end(),
    ]
    ev["MorrowCave2_Ribbon"] = [
        when("%dragon2_Tazor", ">=", 1, "next", ":guarded"),
        say(C, "A blue ribbon, caught on the rocks. Hers. This way leads out to the\\nsouthern shore: Ismere.", close=True),
        end(),
        L("guarded"),
        say("", "The wounded dragon blocks the tunnel.", close=True),
        end(),
    ]
    ev["Ismere1_Opening"] = [
        when("%story", "==", 11, "next", ":done"),
        say(C, "Ismere... the harbour's flooded, the houses empty. The sea gate is shut\\nand locked."),
        say(C, "The harbour master kept a key. It must be somewhere in the drowned town.", close=True),
        *save_then(),
        L("done"),
        end(),
    ]
    ev["Ismere2_Opening"] = [
        when("%story", ">=", 12, "next", ":fight"),
        show("Beast", False),
        end(),
        L("fight"),
        # Both step into the keep, near enough for one shot to hold them while they call out.
        move("Player", (10.5, 1)),
        move("Elswyth", (30.5, 1)),
        wait(1.5),
        say("Elswyth", "Corwin! Behind you - the beast!"),
        say(C, "My queen! Stay back!"),
        say("", "\\c[1]Swords barely scratch it, fire hurts it. When its shield rises,\\nonly the earth breaks through: use Quake!\\c[0]", close=True),
        *save_then(),
        send("SetScreenLocked", "2"),
        end(),
    ]
    ev["Ismere2_Queen"] = [
        when("%story", ">=", 12, "next", ":caged"),
        say("Elswyth", "You came through the whole dark under the mountains for me, Corwin."),
        say(C, "The king is in Morrow, my queen, and half of Liora is looking for you."),
        say("Elswyth", "Then let's not keep them waiting. Tazor is still out there, and he will\\nnot forget this."),
        say("", "\\c[2]Ismere is saved!\\c[0]", close=True),
        *save_then(),
        send("Chapter5"),
        end(),
        L("caged"),
        say("Elswyth", "Corwin! Defeat the beast first!", close=True),
        end(),
    ]

    # ---------------------------------------------------------------- signs and asides
    ev["Story_Sign_Forest"] = [say("", "\\c[1]East:\\c[0] the Temple of Zeth. \\c[1]West:\\c[0] Halvik.", close=True), end()]
    ev["Story_Sign_Temple"] = [say("", "\\c[1]Temple of Zeth.\\c[0] Keys open doors. Doors open ways.", close=True), end()]
    ev["Story_Sign_Goblin"] = [say("", "\\c[1]KEEP OWT.\\c[0] (goblin writing)", close=True), end()]
    ev["Story_Sign_Frozen"] = [say("", "\\c[1]The Frozen Land.\\c[0] Turn back, traveller.", close=True), end()]
    ev["Story_Sign_Ismere"] = [say("", "\\c[1]Ismere harbour.\\c[0]\\n\\c[1]East:\\c[0] the sea gate. \\c[1]West:\\c[0] the world map.",
                                   close=True), end()]
    ev["Story_Sign_Valdric"] = [say("", "\\c[1]Castle Valdric.\\c[0]\\n\\c[1]West:\\c[0] the world map; the Goblin's Castle lies\\n"
                                        "north-east along the road.", close=True), end()]
    ev["Story_Sign_Morrow"] = [say("", "\\c[1]Morrow.\\c[0]\\n\\c[1]East:\\c[0] the cave road, south under the mountains.\\n"
                                       "\\c[1]West:\\c[0] the world map.", close=True), end()]
    return ev


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, script in events().items():
        write_file(os.path.join(OUT, name + ".xml"), render(name, script))
    if CHECK:
        report_check("tools/story/story_events.py")
        return
    print(f"{len(events())} event files written to {OUT}")


if __name__ == "__main__":
    main()
