// The story played headless by the real game on the real assets: input scripts walk, fight
// and talk through each chapter's milestones; later chapters start from a slot the test writes.
//
// The scripted "player" is blunt: it holds a direction, swings and jumps at a steady beat,
// types to advance every dialogue line and taps the HUD's area button now and then. The areas
// are laid out so that this reaches every exit on the story's path.
#include "StorySupport.h"

namespace halvik {
namespace {

using namespace story;
using StoryTest = StoryRun;

// Each area loads cleanly in strict mode and plays its place's theme.
TEST_F(StoryTest, EveryStoryAreaLoadsWithoutADataError) {
  const std::pair<const char*, const char*> areas[] = {
      {"Halvik_House1", "Music_Village"},    {"Halvik", "Music_Village"},
      {"HalvikForest", "Music_BurningWoods"}, {"HalvikTemple1", "Music_Caves"},
      {"HalvikTemple2", "Music_Caves"},      {"HalvikTemple3", "Music_Caves"},
      {"CastleValdric1", "Music_CastleValdric"}, {"WorldMap", "Music_WorldMap"},
      {"GoblinCastle1", "Music_GoblinCastle"}, {"GoblinCastle2", "Music_GoblinCastle"},
      {"GoblinCastle3", "Music_GoblinCastle"}, {"FrozenLand1", "Music_FrozenLand"},
      {"FrozenLand2", "Music_FrozenLand"},   {"DragonMountain1", "Music_Mountain"},
      {"DragonMountain2", "Music_Mountain"}, {"Morrow", "Music_Morrow"},
      {"MorrowCave1", "Music_Caves"},        {"MorrowCave2", "Music_Caves"},
      {"Ismere1", "Music_Harbour"},          {"Ismere2", "Music_Harbour"},
      {"BattleGrass", "Music_Battle"},       {"BattleDesert", "Music_Battle"},
      {"BattleForest", "Music_Battle"},      {"BattleSnow", "Music_Battle"},
      {"EndOfBeta", nullptr},  // its canvas plays Music_Ending itself
  };
  for (auto [scene, theme] : areas) {
    std::string cmd = "timeout 60 " + Quote(HALVIK_EXE) + " --headless --strict --frames 30 --scene " + scene +
                      " --data-dir " + Quote((dir_ / "data").string()) + " --log " + Quote((dir_ / "area.txt").string()) +
                      " >/dev/null 2>&1";
    int raw = std::system(cmd.c_str());
    std::string log;
    files::ReadText(dir_ / "area.txt", log);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << scene << "\n" << log;
    EXPECT_EQ(log.find("<color=red>"), std::string::npos) << scene << "\n" << log;
    EXPECT_NE(log.find(std::string("Scene loaded: ") + scene), std::string::npos) << scene;
    if (theme) {
      EXPECT_NE(log.find(std::string("Music: ") + theme + "\n"), std::string::npos) << scene << " plays " << theme;
    }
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
  // East in short steps, sword swinging, jumping once the first flame is out; at the temple
  // door back west for 20 seconds for a flame jumped over, then east again and through the door.
  std::string script = Every(2, 140, 0.2, "type x") +
                       "at 2 press Fire1\n"
                       "at 2 repeat 0.8 axis Horizontal 1\n"
                       "at 2.4 repeat 0.8 axis Horizontal 0\n"
                       "on \"FlameEnemy defeated\" +0.1 repeat 1.6 press Jump\n"
                       "after 0.35 repeat 1.6 release Jump\n"
                       "on \"Exit \\\"ExitDoor\\\": Temple of Zeth\" stop axis Horizontal 1\n"
                       "after 0 stop axis Horizontal 0\n"
                       "after 0 repeat 0.8 axis Horizontal -1\n"
                       "after 0.4 repeat 0.8 axis Horizontal 0\n"
                       "after 20 stop axis Horizontal -1\n"
                       "after 0 stop axis Horizontal 0\n"
                       "after 0 repeat 0.8 axis Horizontal 1\n"
                       "after 0.4 repeat 0.8 axis Horizontal 0\n"
                       "on \"Exit \\\"ExitDoor\\\": Temple of Zeth\" stop axis Horizontal 1\n"
                       "after 0 stop axis Horizontal 0\n"
                       "after 0 axis Horizontal 0\n"
                       "after 0 stop press Jump\n"
                       "after 0 stop release Jump\n"
                       "after 0.4 release Jump\n"
                       "after 0.2 tap Submit\n"
                       "on \"Scene loaded: HalvikTemple1\" +4 quit\n";
  Played r = Play(script, 150);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.InOrder({"Current story: 1", "Current story: 1", "Current story: 1", "Current story: 1",
                         "DialogueFlash", kTalk + "\\c[2]Nessa", "Scene loaded: HalvikTemple1", kTalk + "\\c[2]Nessa"}))
      << r.log;
  EXPECT_FALSE(r.Has("Smoke pours")) << r.log;
}

// Halvik's west road leads out to the world map only once Nessa sets out (story 3): before
// that Tam turns her back at the gate.
TEST_F(StoryTest, HalviksWestRoadOpensWhenNessaSetsOut) {
  for (int story : {1, 3}) {
    json r0 = NewRecord();
    r0["gameVars"][STORY] = story;
    r0["gameVars"][WORLD_TUTORIAL] = 1;
    Place(r0, 0, "Halvik", 8.5, 3);
    WriteSlot(r0);
    // (People in an area pay the hero no heed in the first 2 seconds of play.)
    Played r = Play("on \"Scene loaded: Halvik\" +2.5 axis Horizontal -1\n" + Every(1, 14, 0.2, "type x") +
                        "at 14 quit\n",
                    15);
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.Has("Scene loaded: WorldMap"), story >= 3) << story << r.log;
    if (story < 3)
      EXPECT_TRUE(r.InOrder({"Halvik_WestRoad.xml", kTalk + "\\c[2]Tam", "Scene loaded: Halvik\n"})) << r.log;
  }
}

// Once the fire is out the woods play a calmer theme than the burning one.
TEST_F(StoryTest, TheHealedWoodsPlayTheirOwnTheme) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 2;
  Place(r0, 0, "HalvikForest", 2.5, 3);
  WriteSlot(r0);
  Played r = Play("at 3 quit\n", 4);
  EXPECT_EQ(r.status, 0) << r.log;
  EXPECT_TRUE(r.Has("Music: Music_Village")) << r.log;
  EXPECT_FALSE(r.Has("Music: Music_BurningWoods")) << r.log;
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

// The last scene: the queen freed, the game saved, the end screen.
TEST_F(StoryTest, SavingTheQueenEndsTheGame) {
  json r0 = NewRecord();
  r0["gameVars"][STORY] = 12;
  Place(r0, 1, "Ismere2", 3.5, 1);
  WriteSlot(r0);
  std::string script = "on \"Scene loaded: Ismere2\" +0.5 axis Horizontal 1\n" + Player(2, 40, false) +
                       "on \"Scene loaded: Title\" +0.5 quit\n";
  Played r = Play(script, 120);
  EXPECT_EQ(r.status, 0) << r.log;
  // The end screen's closing words, the credits rolling, and the title again.
  EXPECT_TRUE(r.InOrder({"Scene loaded: Ismere2", "Set active", kTalk + "\\c[2]Elswyth", "Saved file0.dat",
                         "Scene loaded: EndOfBeta", "Credits roll", "Credits done", "Scene loaded: Title"}))
      << r.log;
  json slot = ReadSlot();
  EXPECT_EQ(slot["gameVars"][STORY], 12);  // "Ismere is saved!"
  EXPECT_EQ(slot["corwinStats"]["currentScene"], "Ismere2");
}

}  // namespace
}  // namespace halvik
