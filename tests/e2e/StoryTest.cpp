// The story played headless by the real game on the real assets: input scripts walk, fight
// and talk through each chapter's milestones; later chapters start from a slot the test writes.
//
// The scripted "player" is blunt: it holds a direction, swings and jumps at a steady beat,
// types to advance every dialogue line and taps the HUD's area button now and then. The areas
// are laid out so that this reaches every exit on the story's path.
#include "platform/core/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace halvik {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Played {
  int status = -1;
  std::string log;
  // Position of the first log line holding `text` at or after `from`, or npos.
  size_t Find(const std::string& text, size_t from = 0) const { return log.find(text, from); }
  bool Has(const std::string& text) const { return Find(text) != std::string::npos; }
  // True when the texts appear in this order.
  bool InOrder(const std::vector<std::string>& texts) const {
    size_t at = 0;
    for (const auto& t : texts) {
      at = log.find(t, at);
      if (at == std::string::npos) return false;
      at += t.size();
    }
    return true;
  }
};

// A record as a new game makes it, for the test to change before writing it as slot 0.
json NewRecord() {
  auto hero = [] {
    json items = json::array();
    items.push_back({{"id", int('A')}, {"count", 1}});
    for (int i = 1; i < 99; ++i) items.push_back({{"id", int('0')}, {"count", 0}});
    return json{{"XP", 0},          {"level", 0},          {"hpUpgrades", 0},
                {"mpUpgrades", 0},  {"minHP", 100},        {"minMP", 20},
                {"gold", 20},       {"handItems", {0, -1}}, {"currentScene", "0"},
                {"currentPosition", {{"x", 0.0}, {"y", 0.0}}}, {"items", items}};
  };
  json r;
  r["nessaStats"] = hero();
  r["nessaStats"]["currentScene"] = "Halvik_House1";
  r["corwinStats"] = hero();
  r["currentHero"] = 0;
  r["gameVars"] = std::vector<int>(100, 0);
  for (const char* flags : {"healthMagicUpgrades", "chests", "locks", "keys"}) r[flags] = std::string(100, '0');
  return r;
}

// Story-variable indexes (the catalogue's order).
enum Var { STORY = 0, TEMPLE_KEYS = 1, WORLD_TUTORIAL = 2, VALDRIC_SUPPLIES = 3, GOBLIN_KEYS = 4, WATER_MSG = 5,
           DRAGON1 = 6, DRAGON2 = 7, MORROW_KEYS = 8, ISMERE_KEYS = 9 };

json& Hero(json& r) { return r["currentHero"].get<int>() % 2 ? r["corwinStats"] : r["nessaStats"]; }

void Place(json& r, int heroID, const std::string& scene, double x, double y) {
  r["currentHero"] = heroID;
  Hero(r)["currentScene"] = scene;
  Hero(r)["currentPosition"] = {{"x", x}, {"y", y}};
}

// Gives the current hero `count` of `item` in the first free slot and, with `hand`, holds it.
void Give(json& r, char item, int count, int hand = -1) {
  auto& items = Hero(r)["items"];
  for (int i = 0; i < 99; ++i)
    if (items[i]["id"] == int('0')) {
      items[i] = {{"id", int(item)}, {"count", count}};
      if (hand >= 0) Hero(r)["handItems"][hand] = i;
      return;
    }
}

class StoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("halvik-story-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(dir_, ec);
  }

  void WriteSlot(const json& record) { std::ofstream(dir_ / "data" / "file0.dat") << record.dump(); }

  json ReadSlot() {
    std::string text;
    files::ReadText(dir_ / "data" / "file0.dat", text);
    return json::parse(text, nullptr, false);
  }

  // Runs the game from the title with `script` (the title's first slot is played at once).
  Played Play(const std::string& script, double seconds, const std::vector<std::string>& extra = {}) {
    std::ofstream(dir_ / "script.txt") << "on \"Scene loaded: Title\" +0.5 press Submit\n"
                                       << "at 2 release Submit\n"
                                       << script;
    std::string cmd = "timeout 300 " + Quote(HALVIK_EXE) + " --headless --seed 7 --data-dir " +
                      Quote((dir_ / "data").string()) + " --script " + Quote((dir_ / "script.txt").string()) +
                      " --seconds " + fmt::format("{}", seconds) + " --log " + Quote((dir_ / "log.txt").string());
    for (const auto& a : extra) cmd += " " + Quote(a);
    cmd += " >/dev/null 2>" + Quote((dir_ / "err.txt").string());
    int raw = std::system(cmd.c_str());
    Played r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    files::ReadText(dir_ / "log.txt", r.log);
    return r;
  }

  fs::path dir_;
};

// Lines that repeat an action from `from` to `to` seconds every `step` seconds.
std::string Every(double from, double to, double step, const std::string& action) {
  std::string out;
  for (double t = from; t < to; t += step) out += fmt::format("at {:.2f} {}\n", t, action);
  return out;
}

// The blunt player: from `from` seconds on, types to advance dialogue, taps the HUD's area
// button (bottom centre), and with `fight` walks in short steps (so that each enemy in the way
// takes a few swings), swings (Fire1), jumps now and then and, with `cast`, casts (Fire2).
// `legs` turns it round: (time, direction) pairs, direction +1 right, -1 left.
std::string Player(double from, double to, bool fight, bool cast = false,
                   const std::vector<std::pair<double, int>>& legs = {{0, 1}}) {
  std::string s = Every(from, to, 0.2, "type x");
  for (double t = from + 0.1; t < to; t += 0.7) s += fmt::format("at {:.2f} pointer down 640 70\nat {:.2f} pointer up\n", t, t + 0.05);
  if (fight) {
    auto dir = [&](double t) {
      int d = 1;
      for (auto [when, where] : legs)
        if (t >= when) d = where;
      return d;
    };
    for (double t = from; t < to; t += 0.8)
      s += fmt::format("at {:.2f} axis Horizontal {}\nat {:.2f} axis Horizontal 0\n", t, dir(t), t + 0.4);
    for (double t = from + 0.45; t < to; t += 0.3) s += fmt::format("at {:.2f} press Fire1\nat {:.2f} release Fire1\n", t, t + 0.1);
    for (double t = from + 0.05; t < to; t += 1.6) s += fmt::format("at {:.2f} press Jump\nat {:.2f} release Jump\n", t, t + 0.35);
  }
  if (cast)
    for (double t = from + 0.5; t < to; t += 1.1) s += fmt::format("at {:.2f} press Fire2\nat {:.2f} release Fire2\n", t, t + 0.1);
  return s;
}

const std::string kTalk = "ADDING EVENTTalk (";

TEST_F(StoryTest, EveryStoryAreaLoadsWithoutADataError) {
  for (const char* scene :
       {"Halvik_House1", "Halvik", "HalvikForest", "HalvikTemple1", "HalvikTemple2", "HalvikTemple3", "CastleValdric1",
        "WorldMap", "GoblinCastle1", "GoblinCastle2", "GoblinCastle3", "FrozenLand1", "FrozenLand2", "DragonMountain1",
        "DragonMountain2", "Morrow", "MorrowCave1", "MorrowCave2", "Ismere1", "Ismere2", "BattleGrass", "BattleDesert",
        "BattleForest", "BattleSnow", "EndOfBeta"}) {
    std::string cmd = "timeout 60 " + Quote(HALVIK_EXE) + " --headless --strict --frames 30 --scene " + scene +
                      " --data-dir " + Quote((dir_ / "data").string()) + " --log " + Quote((dir_ / "area.txt").string()) +
                      " >/dev/null 2>&1";
    int raw = std::system(cmd.c_str());
    std::string log;
    files::ReadText(dir_ / "area.txt", log);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << scene << "\n" << log;
    EXPECT_EQ(log.find("<color=red>"), std::string::npos) << scene << "\n" << log;
    EXPECT_NE(log.find(std::string("Scene loaded: ") + scene), std::string::npos) << scene;
  }
}

// Chapter 1, first stretch: a new game wakes Nessa, Oren speaks, she walks out of the house,
// through Halvik and into the burning woods.
TEST_F(StoryTest, NewGameWakesNessaAndReachesTheBurningForest) {
  std::string script = "on \"Scene loaded: Halvik_House1\" +0.1 screenshot " + (dir_ / "house.png").string() + "\n" +
                       "on \"Talk (\\\\c[2]Oren\" +1 axis Horizontal 1\n" + Player(2, 60, false) +
                       "on \"Scene loaded: HalvikForest\" +3 quit\n";
  Played r = Play(script, 70);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.InOrder({"Saved file0.dat", "Scene loaded: Halvik_House1", kTalk + "\\c[2]Oren", "DialogueAddOrRemoveItem",
                         "END EVENT", "Scene loaded: Halvik\n", "Scene loaded: HalvikForest",
                         kTalk + "\\c[2]Nessa"}))
      << r.log;
  // The woods' opening words save the game there, with the story moved on by Oren.
  json slot = ReadSlot();
  EXPECT_EQ(slot["nessaStats"]["currentScene"], "HalvikForest");
  EXPECT_EQ(slot["gameVars"][STORY], 1);  // "The burning forest"
  EXPECT_EQ(slot["nessaStats"]["items"][1]["id"], int('1'));  // Oren's potions
}

// Chapter 1, the fire: all four flames put out opens the temple ("%story" 2).
TEST_F(StoryTest, PuttingOutTheFourFlamesOpensTheTemple) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 1;
  r0["gameVars"][WATER_MSG] = 1;
  Place(r0, 0, "HalvikForest", 2.5, 3);
  Hero(r0)["level"] = 6;  // a steady hand: the test does not dodge
  WriteSlot(r0);
  // There and back and there again: a flame jumped over on one pass is met on the next.
  std::string script = Player(2, 140, true, false, {{0, 1}, {40, -1}, {80, 1}}) +
                       "on \"DialogueFlash\" +0.1 screenshot " + (dir_ / "fireout.png").string() + "\n" +
                       "on \"Scene loaded: HalvikTemple1\" +4 quit\n";
  Played r = Play(script, 150);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.InOrder({"Current story: 1", "Current story: 1", "Current story: 1", "Current story: 1",
                         "DialogueFlash", kTalk + "\\c[2]Nessa", "Scene loaded: HalvikTemple1", kTalk + "\\c[2]Nessa"}))
      << r.log;
  EXPECT_FALSE(r.Has("Smoke pours")) << r.log;
}

// Chapter 1, the temple: Quake breaks the boulder, two keys open two locks, the doll is found,
// Pip gets it back and the story moves to Corwin at Castle Valdric ("%story" 3, then 4).
TEST_F(StoryTest, TheTempleDollEndsNessasChapterAndCorwinMeetsTheKing) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 2;
  Place(r0, 0, "HalvikTemple1", 2.5, 2);
  Hero(r0)["level"] = 6;
  Hero(r0)["mpUpgrades"] = 10;
  Hero(r0)["minMP"] = 53;
  Give(r0, 'f', 1, 1);
  WriteSlot(r0);
  std::string script = "on \"Scene loaded: HalvikTemple1\" +0.5 axis Horizontal 1\n" + Player(2, 170, true, true) +
                       "on \"Start chapter 2.\" +0.1 axis Horizontal 0\n"
                       "on \"Scene loaded: CastleValdric1\" +6 quit\n";
  Played r = Play(script, 180);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.InOrder({"Scene loaded: HalvikTemple2", "Scene loaded: HalvikTemple3", kTalk + "\\c[2]Nessa",
                         "Scene loaded: Halvik\n", kTalk + "\\c[2]Pip", "Start chapter 2.",
                         "Scene loaded: CastleValdric1", kTalk + "\\c[2]Valdric"}))
      << r.log;
  EXPECT_NE(r.Find("Saved file0.dat", r.Find(kTalk + "\\c[2]Pip")), std::string::npos) << r.log;
  json slot = ReadSlot();
  EXPECT_EQ(slot["gameVars"][STORY], 3);                  // "Nessa leaves Liora!"
  EXPECT_EQ(slot["nessaStats"]["currentScene"], "Halvik");
  EXPECT_EQ(slot["keys"].get<std::string>().substr(0, 2), "11");
  EXPECT_EQ(slot["locks"].get<std::string>().substr(0, 2), "11");
  EXPECT_EQ(slot["gameVars"][TEMPLE_KEYS], 0);            // both keys spent
}

// Chapter 2: Corwin storms the Goblin's Castle: crates broken, two goblin keys, two locks, the
// war room ("%story" 4 to 5 at the gate).
TEST_F(StoryTest, CorwinFightsThroughTheGoblinsCastleToTheWarRoom) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 4;
  r0["gameVars"][WORLD_TUTORIAL] = 1;
  Place(r0, 1, "GoblinCastle1", 2.5, 2);
  Hero(r0)["level"] = 6;
  WriteSlot(r0);
  std::string script = Player(2, 170, true) + "on \"Scene loaded: GoblinCastle3\" +1 quit\n";
  Played r = Play(script, 180);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.InOrder({"Scene loaded: GoblinCastle1", kTalk + "\\c[2]Corwin", "Key 3 taken", "Lock 2 opened with a key",
                         "Scene loaded: GoblinCastle2", "Key 4 taken", "Lock 3 opened with a key",
                         "Scene loaded: GoblinCastle3"}))
      << r.log;
}

// Chapter 3: ice walls melt under Nessa's fireballs on the way to the Key of Zeth (story 6 to 7).
TEST_F(StoryTest, FireMeltsTheIceOnTheWayToTheKeyOfZeth) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 6;
  r0["gameVars"][WATER_MSG] = 1;
  Place(r0, 0, "FrozenLand1", 2.5, 3);
  Hero(r0)["level"] = 6;
  Hero(r0)["mpUpgrades"] = 10;
  Hero(r0)["minMP"] = 53;
  Give(r0, 'b', 1, 1);
  Give(r0, '4', 3);
  WriteSlot(r0);
  std::string script = Player(2, 170, true, true) + "on \"Key 5 taken\" +6 quit\n";
  Played r = Play(script, 180);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.InOrder({"Scene loaded: FrozenLand1", "Scene loaded: FrozenLand2", "Key 5 taken"}))
      << r.log;
  EXPECT_TRUE(r.Has("FrozenLand2_Altar")) << r.log;
}

// Chapter 2's end: the goblins' orders send the falcon north; Nessa takes over on the world
// map and reads Corwin's letter ("%story" 5 to 6).
TEST_F(StoryTest, TheGoblinOrdersHandThePlayToNessaOnTheWorldMap) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 5;
  r0["gameVars"][WORLD_TUTORIAL] = 1;
  r0["locks"] = std::string("0011") + std::string(96, '0');
  Place(r0, 1, "GoblinCastle3", 3.5, 1);
  Hero(r0)["level"] = 3;
  WriteSlot(r0);
  std::string script = "on \"Scene loaded: GoblinCastle3\" +0.5 axis Horizontal 1\n" + Player(2, 60, true) +
                       "on \"Scene loaded: WorldMap\" +0.1 axis Horizontal 0\n"
                       "on \"Scene loaded: WorldMap\" +8 quit\n";
  Played r = Play(script, 70);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.InOrder({kTalk + "\\c[2]Corwin", "Saved file0.dat", "Scene loaded: WorldMap", "Scene loaded: WorldMap",
                         kTalk + "\\c[2]Nessa", "END EVENT"}))
      << r.log;
  json slot = ReadSlot();
  EXPECT_EQ(slot["gameVars"][STORY], 5);  // saved as the falcon flies, before the switch
  EXPECT_EQ(slot["corwinStats"]["currentScene"], "GoblinCastle3");
}

// Chapter 3's end: with Tazor beaten, his hoard holds the queen's seal; Corwin takes over.
TEST_F(StoryTest, TazorsHoardHandsThePlayToCorwin) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 8;
  r0["gameVars"][DRAGON1] = 1;
  r0["gameVars"][WORLD_TUTORIAL] = 1;
  Place(r0, 0, "DragonMountain2", 3.5, 1);
  WriteSlot(r0);
  std::string script = "on \"Scene loaded: DragonMountain2\" +0.5 axis Horizontal 1\n" + Player(2, 50, false) +
                       "on \"Scene loaded: WorldMap\" +0.1 axis Horizontal 0\n"
                       "on \"Scene loaded: WorldMap\" +8 quit\n";
  Played r = Play(script, 60);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.InOrder({"Set active", kTalk + "\\c[2]Nessa", "Saved file0.dat", "Scene loaded: WorldMap",
                         kTalk + "\\c[2]Corwin", "END EVENT"}))
      << r.log;
  json slot = ReadSlot();
  EXPECT_EQ(slot["nessaStats"]["currentScene"], "DragonMountain2");
  EXPECT_EQ(slot["nessaStats"]["items"][1]["id"], int('3'));  // the hoard's Hi-Health Potions
}

// The boss fights lock the screen and play the boss music when their opening event ends.
TEST_F(StoryTest, BossesLockTheScreenWithTheirMusic) {
  for (auto [hero, scene, x, story] : {std::tuple{0, "DragonMountain2", 3.5, 8}, std::tuple{1, "MorrowCave2", 3.5, 11},
                                       std::tuple{1, "Ismere2", 3.5, 11}}) {
    json r0 = NewRecord();
    r0["gameVars"][STORY] = story;
    Place(r0, hero, scene, x, 1);
    WriteSlot(r0);
    std::string script = Player(2, 30, false) + "on \"SetScreenLocked\" +1 quit\n";
    Played r = Play(script, 40);
    EXPECT_EQ(r.status, 0) << scene << "\n" << r.log;
    EXPECT_TRUE(r.InOrder({std::string("Scene loaded: ") + scene, kTalk, "Send message", "Music: Music_Boss"}))
        << scene << "\n" << r.log;
  }
}

// A world-map battle: the desert's region sends Corwin to the desert battle and back.
TEST_F(StoryTest, ADesertEncounterLeadsToTheDesertBattleAndBack) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 10;
  r0["gameVars"][WORLD_TUTORIAL] = 1;
  Place(r0, 1, "WorldMap", 28.5, 16.2);
  Hero(r0)["level"] = 4;
  WriteSlot(r0);
  std::string script = "on \"Scene loaded: WorldMap\" +0.5 axis Horizontal 1\n"
                       "on \"Scene loaded: BattleDesert\" +1 axis Horizontal 1\n" +
                       Player(12, 60, true) + "on \"Scene loaded: WorldMap\" +2 quit\n";
  Played r = Play(script, 70);
  EXPECT_EQ(r.status, 0) << r.log;
  // The battle's enemies are drawn as its scene is built, just before it is reported loaded.
  EXPECT_TRUE(r.InOrder({"Scene loaded: WorldMap", "Encounter!  ", ",Desert", "Encounter!", "Scene loaded: BattleDesert",
                         "Scene loaded: WorldMap"}))
      << r.log;
}

// World-map entrances: Castle Valdric's takes Corwin in, its gate brings him back out.
TEST_F(StoryTest, AWorldMapEntranceLeadsInAndTheAreasGateLeadsBackOut) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 10;
  r0["gameVars"][WORLD_TUTORIAL] = 1;
  Place(r0, 1, "WorldMap", 28.5, 16.2);
  WriteSlot(r0);
  std::string script = "on \"Scene loaded: WorldMap\" +0.5 axis Vertical 1\n"
                       "on \"Exit \\\"Castle Valdric\\\"\" +0.25 axis Vertical 0\n" +
                       Player(2, 40, false) +
                       "on \"Scene loaded: CastleValdric1\" +1 axis Horizontal -1\n"
                       "on \"Scene loaded: WorldMap\" +1 quit\n";
  Played r = Play(script, 50);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.InOrder({"Scene loaded: WorldMap", "Exit \"Castle Valdric\"", "Scene loaded: CastleValdric1",
                         "Scene loaded: WorldMap"}))
      << r.log;
}

// The one locked entrance: Tazor's Gate opens with the Key of Zeth (story 7 to 8).
TEST_F(StoryTest, TheKeyOfZethOpensTazorsGate) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 7;
  r0["gameVars"][TEMPLE_KEYS] = 1;
  r0["gameVars"][WORLD_TUTORIAL] = 1;
  r0["keys"] = std::string(5, '1') + "1" + std::string(94, '0');
  Place(r0, 0, "WorldMap", 48.5, 18.2);
  WriteSlot(r0);
  std::string script = "on \"Scene loaded: WorldMap\" +0.5 axis Vertical 1\n"
                       "on \"Exit \\\"Tazor's Gate\\\"\" +0.25 axis Vertical 0\n" +
                       Player(2, 40, false) + "on \"Scene loaded: DragonMountain1\" +5 quit\n";
  Played r = Play(script, 50);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.InOrder({"Exit \"Tazor's Gate\": LOCKED", "Lock 10 opened with a key", "Scene loaded: DragonMountain1",
                         kTalk + "\\c[2]Nessa"}))
      << r.log;
}

// Chapter 4: the wounded Tazor in the deep tunnel, fought with the screen locked; his death
// frees the screen and the way out to the southern shore.
TEST_F(StoryTest, TheWoundedTazorFallsAndTheCaveRoadOpens) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 11;
  r0["gameVars"][WORLD_TUTORIAL] = 1;
  Place(r0, 1, "MorrowCave2", 3.5, 1);
  Hero(r0)["level"] = 9;
  Hero(r0)["hpUpgrades"] = 10;
  Hero(r0)["minHP"] = 210;
  WriteSlot(r0);
  // Stand just short of his column and swing each time his flight brings him low; once he has
  // fallen, walk on east to the door.
  std::string script = Every(2, 140, 0.2, "type x") + Every(2.05, 140, 0.7, "pointer down 640 70") +
                       Every(2.1, 140, 0.7, "pointer up") + Every(6, 140, 0.45, "press Fire1") +
                       Every(6.2, 140, 0.45, "release Fire1") +
                       "at 4 axis Horizontal 1\nat 8.2 axis Horizontal 0\n"  // the opening words end at 3.6 s
                       "on \"Music: Music_Boss\" +0.1 screenshot " + (dir_ / "tazor.png").string() + "\n" +
                       "on \"Music: Music_Dungeon\" +0.5 axis Horizontal 1\n"
                       "on \"Scene loaded: WorldMap\" +1 quit\n";
  Played r = Play(script, 150);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.InOrder({"Scene loaded: MorrowCave2", kTalk + "\\c[2]Tazor", "Music: Music_Boss", "Damaging Tazor",
                         "Music: Music_Dungeon", "Scene loaded: WorldMap"}))
      << r.log;
}

// The last scene: the queen freed, the game saved, the end screen.
TEST_F(StoryTest, SavingTheQueenEndsTheGame) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 12;
  Place(r0, 1, "Ismere2", 3.5, 1);
  WriteSlot(r0);
  std::string script = "on \"Scene loaded: Ismere2\" +0.5 axis Horizontal 1\n" + Player(2, 40, false) +
                       "on \"Scene loaded: EndOfBeta\" +2 quit\n";
  Played r = Play(script, 50);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.InOrder({"Scene loaded: Ismere2", "Set active", kTalk + "\\c[2]Elswyth", "Saved file0.dat",
                         "Scene loaded: EndOfBeta"}))
      << r.log;
  json slot = ReadSlot();
  EXPECT_EQ(slot["gameVars"][STORY], 12);  // "Ismere is saved!"
  EXPECT_EQ(slot["corwinStats"]["currentScene"], "Ismere2");
}

}  // namespace
}  // namespace halvik
