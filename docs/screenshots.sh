#!/bin/sh
# Takes the README's screenshots with the real game, headless: each shot starts from a save
# slot written here and an input script that plays up to the moment, then saves a PNG in docs/.
#   docs/screenshots.sh [path/to/halvik]
set -e
cd "$(dirname "$0")/.."
GAME=${1:-build/halvik}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

slot() { # dir hero scene x y story [index=value ...]
  python3 - "$@" <<'PY'
import json, sys
d, hero_id, scene, x, y, story = sys.argv[1], int(sys.argv[2]), sys.argv[3], float(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6])
def hero():
    items = [{"id": 65, "count": 1}] + [{"id": 48, "count": 0} for _ in range(98)]
    return {"XP": 40, "level": 2, "hpUpgrades": 0, "mpUpgrades": 0, "minHP": 100, "minMP": 20, "gold": 135,
            "handItems": [0, 1], "currentScene": "Halvik_House1", "currentPosition": {"x": 0.0, "y": 0.0}, "items": items}
r = {"nessaStats": hero(), "corwinStats": hero(), "currentHero": hero_id, "gameVars": [0] * 100,
     "healthMagicUpgrades": "0" * 100, "chests": "0" * 100, "locks": "0" * 100, "keys": "0" * 100}
h = r["corwinStats"] if hero_id % 2 else r["nessaStats"]
h["currentScene"], h["currentPosition"] = scene, {"x": x, "y": y}
h["items"][1], h["items"][2] = {"id": ord("b"), "count": 1}, {"id": ord("1"), "count": 3}
r["gameVars"][0] = story
for kv in sys.argv[7:]:
    k, v = kv.split("=")
    r["gameVars"][int(k)] = int(v)
json.dump(r, open(d + "/file0.dat", "w"))
PY
}

shot() { # name script slot-args...
  name=$1; script=$2; shift 2
  mkdir -p "$WORK/$name"
  slot "$WORK/$name" "$@"
  printf 'on "Scene loaded: Title" +0.5 press Submit\nat 2 release Submit\n%b' "$script" > "$WORK/$name/script.txt"
  "$GAME" --headless --seed 3 --data-dir "$WORK/$name" --script "$WORK/$name/script.txt" --seconds 40 \
    --log "$WORK/$name/log.txt" >/dev/null 2>&1
  grep -q "Screenshot saved" "$WORK/$name/log.txt" && echo "docs/$name.png"
}

# Side view: Nessa fights the flames in the burning woods (after the woods' opening words).
shot side-view "$(for t in 1 1.3 1.6 1.9 2.2 2.5 2.8 3.1; do printf 'at %s type x\\n' $t; done)"'on "END EVENT" +0.3 axis Horizontal 1\non "END EVENT" +0.1 axis Horizontal 0\nat 5.0 press Fire1\nat 5.05 screenshot docs/side-view.png\nat 5.2 release Fire1\nat 6 quit\n' 0 HalvikForest 24.5 3 1 5=1
# The world map, north of Halvik.
shot world-map 'on "Scene loaded: WorldMap" +1 axis Vertical 1\nat 2.6 axis Vertical 0\nat 2.6 axis Horizontal 1\nat 3.5 axis Horizontal 0\nat 3.8 screenshot docs/world-map.png\nat 4 quit\n' 0 WorldMap 9.5 25.2 6 2=1
# A dialogue: King Valdric and Corwin.
shot dialogue 'on "Talk (\\\\c[2]Valdric" +4.5 screenshot docs/dialogue.png\non "Screenshot saved" quit\n' 1 CastleValdric1 15.5 2 3
# A battle: an encounter in the east desert.
shot battle 'on "Scene loaded: WorldMap" +0.5 axis Horizontal 1\non "Scene loaded: BattleDesert" +0.1 axis Horizontal 0\non "Scene loaded: BattleDesert" +1.2 axis Horizontal 1\nat 8 press Fire1\nat 8.1 release Fire1\nat 8.3 screenshot docs/battle.png\nat 9 quit\n' 1 WorldMap 28.5 16.2 10 2=1
# A menu: the pause menu on the world map.
shot menu 'on "Scene loaded: WorldMap" +1.5 press Pause\nat 2.6 release Pause\nat 3.5 screenshot docs/menu.png\nat 4 quit\n' 0 WorldMap 9.5 25.2 6 2=1
# The Options screen from the pause menu on the world map (Options is the sixth button).
shot options 'on "Scene loaded: WorldMap" +1.5 press Pause\nat 2.6 release Pause\nat 3.0 axis Vertical -1\nat 3.1 axis Vertical 0\nat 3.2 axis Vertical -1\nat 3.3 axis Vertical 0\nat 3.4 axis Vertical -1\nat 3.5 axis Vertical 0\nat 3.6 axis Vertical -1\nat 3.7 axis Vertical 0\nat 3.8 axis Vertical -1\nat 3.9 axis Vertical 0\nat 4.2 press Submit\nat 4.3 release Submit\nat 4.6 axis Horizontal -1\nat 4.7 axis Horizontal 0\nat 5 screenshot docs/options.png\nat 5.2 quit\n' 0 WorldMap 9.5 25.2 6 2=1
