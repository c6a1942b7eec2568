// The story's three boss fights played to the end by the real game on the real assets: each run
// starts from the slot a player has at the boss's door, fights with an input script, and goes
// on with the story. Each starts from the slot the whole story's run saved at the boss's door
// (level, upgrades, hand items and hit points); the Tazor fights play the run's own scripts. A
// hero who only stands there loses to each boss.
#include "StoryChain.h"

namespace halvik {
namespace {

using namespace story;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class BossFightTest : public StoryRun {
 protected:
  // Plays the whole story's own script of a part (tests/story/run/PART.txt) from `slot`.
  Played PlayRunScript(const json& slot, const std::string& part) {
    WriteSlot(slot);
    std::string script;
    files::ReadText(fs::path(HALVIK_SOURCE_DIR) / "tests/story/run" / (part + ".txt"), script);
    std::ofstream(dir_ / "script.txt") << script;
    std::string cmd = "cd " + Quote(dir_.string()) + " && timeout 300 " + Quote(HALVIK_EXE) +
                      " --headless --seed 7 --data-dir data --script script.txt --seconds 300 --log log.txt >/dev/null 2>&1";
    int raw = std::system(cmd.c_str());
    Played r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    files::ReadText(dir_ / "log.txt", r.log);
    return r;
  }
};

// Chapter 3's boss: Nessa, as the whole story's run brings her to the summit, puts Quake in a
// hand and fights Tazor with it and her sword each time his flight brings him low (the run's
// own script for this fight); then his hoard and the switch to Corwin.
TEST_F(BossFightTest, NessaBeatsTazorOnHisSummit) {
  std::optional<json> saved = SavedSlot("09_TazorsMountain");
  ASSERT_TRUE(saved) << "the whole story's run has not reached the summit; run WholeStory.Part09_TazorsMountain";
  const json r0 = *saved;
  Played r = PlayRunScript(r0, "10_TazorToCorwin");
  EXPECT_EQ(r.status, 0) << r.log;
  const json& before = r0["nessaStats"];
  const int level = before["level"];
  // Characters keep quiet while the screen is locked: the hoard speaking shows the lock is off.
  EXPECT_TRUE(r.InOrder({"Scene loaded: DragonMountain2", kTalk + "\\c[2]Tazor", "Saved file0.dat",
                         fmt::format("Mult: {}", level / 2 + 1), "Damaging Tazor for", "Tazor defeated",
                         "NPC \"NPCVillager\" talks: assets/events/DragonMountain2_Hoard.xml", kTalk + "\\c[2]Nessa",
                         "Saved file0.dat", "Scene loaded: WorldMap"}))
      << r.log;
  // Quake (4 earth at levels 0 and 1) gets through his defence of 1 as his own number.
  EXPECT_TRUE(r.Has(fmt::format("Damaging Tazor for {} HP", 4 * (level / 2 + 1) - 1))) << "no Quake reached him\n" << r.log;
  EXPECT_EQ(r.Find("Scene loaded: Title", r.Find("Saved file0.dat")), std::string::npos) << "Nessa fell\n" << r.log;
  // The hoard's save, before the chapter changes.
  const size_t hoard = r.Find("DragonMountain2_Hoard.xml");
  ASSERT_NE(hoard, std::string::npos);
  json slot = ReadSlot();
  EXPECT_EQ(slot["gameVars"][DRAGON1], 1);
  const json& nessa = slot["nessaStats"];
  // The dragon's 50 experience less her level, a level up (the panel's Vitality) when that
  // makes 100, and 40 gold.
  const int xp = before["XP"].get<int>() + 50 - level;
  // A level up fills her up again; without one the fight shows in her hit points.
  if (xp < 100) {
    EXPECT_LT(nessa["minHP"].get<int>(), before["minHP"].get<int>()) << "the fight cost her nothing";
  }
  EXPECT_GT(nessa["minHP"].get<int>(), 0);
  EXPECT_EQ(nessa["level"], level + xp / 100);
  EXPECT_EQ(nessa["XP"], xp % 100);
  EXPECT_EQ(nessa["hpUpgrades"], before["hpUpgrades"].get<int>() + (xp >= 100 ? 2 : 0));
  EXPECT_EQ(nessa["gold"], before["gold"].get<int>() + 40);
}

// Chapter 4's first boss: the wounded Tazor in the deep tunnel, fought by Corwin as the whole
// story's run brings him there, with the run's own script: sword and Boomerang under his column.
// His fall opens the door to the southern shore; saved on the world map.
TEST_F(BossFightTest, CorwinBeatsTheWoundedTazorAndTakesTheCaveRoad) {
  std::optional<json> saved = SavedSlot("11_MorrowToTheDeepTunnel");
  ASSERT_TRUE(saved) << "the whole story's run has not reached the deep tunnel; run WholeStory.Part11_MorrowToTheDeepTunnel";
  const json r0 = *saved;
  Played r = PlayRunScript(r0, "12_WoundedTazorToTheShore");
  EXPECT_EQ(r.status, 0) << r.log;
  const json& before = r0["corwinStats"];
  const int level = before["level"];
  EXPECT_TRUE(r.InOrder({"Scene loaded: MorrowCave2", kTalk + "\\c[2]Tazor", "Music: Music_Boss",
                         fmt::format("Mult: {}", level / 2 + 1), "Damaging Tazor for", "Tazor defeated", "Music: Music_Caves",
                         "NPC \"NPCVillager\" talks: assets/events/MorrowCave2_Ribbon.xml", "Exit \"ExitDoor\": Southern shore",
                         "Scene loaded: WorldMap", "Saved file0.dat"}))
      << r.log;
  EXPECT_EQ(r.Find("Scene loaded: Title", r.Find("Scene loaded: MorrowCave2")), std::string::npos) << "Corwin fell\n" << r.log;
  json slot = ReadSlot();
  EXPECT_EQ(slot["gameVars"][DRAGON2], 1);
  const json& corwin = slot["corwinStats"];
  EXPECT_EQ(corwin["currentScene"], "WorldMap");
  // The dragon's 50 experience less his level, a level up (the panel's Vitality) when that makes
  // 100, and 40 gold. (What the fight cost him is healed by walking on the map.)
  const int xp = before["XP"].get<int>() + 50 - level;
  EXPECT_EQ(corwin["level"], level + xp / 100);
  EXPECT_EQ(corwin["XP"], xp % 100);
  EXPECT_EQ(corwin["hpUpgrades"], before["hpUpgrades"].get<int>() + (xp >= 100 ? 2 : 0));
  EXPECT_EQ(corwin["gold"], before["gold"].get<int>() + 40);
}

// The last boss: the beast of Ismere, fought by the whole story's run's own script from the slot
// it saved at the beast's door: Corwin's sword's counted hits raise its shield, which turns the
// sword aside until a Quake breaks through at double damage; the queen is freed and the game
// ends.
TEST_F(BossFightTest, CorwinBreaksTheBeastsShieldWithQuakeAndFreesTheQueen) {
  std::optional<json> saved = SavedSlot("14_IsmereToTheSeaKeep");
  ASSERT_TRUE(saved) << "the whole story's run has not reached the sea keep; run WholeStory.Part14_IsmereToTheSeaKeep";
  const json r0 = *saved;
  WriteSlot(r0);
  std::string script;
  files::ReadText(fs::path(HALVIK_SOURCE_DIR) / "tests/story/run/15_TheBeastAndTheQueen.txt", script);
  std::ofstream(dir_ / "script.txt") << script;
  std::string cmd = "cd " + Quote(dir_.string()) + " && timeout 400 " + Quote(HALVIK_EXE) +
                    " --headless --seed 7 --data-dir data --script script.txt --seconds 400 --log log.txt >/dev/null 2>&1";
  int raw = std::system(cmd.c_str());
  Played r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  files::ReadText(dir_ / "log.txt", r.log);
  EXPECT_EQ(r.status, 0) << r.log;
  const json& before = r0["corwinStats"];
  const int level = before["level"];
  const int mult = level / 2 + 1;
  // Quake's earth (4 a level step) doubled under the shield.
  EXPECT_TRUE(r.InOrder({"Scene loaded: Ismere2", kTalk + "\\c[2]Elswyth", "Saved file0.dat", "Music: Music_Boss",
                         fmt::format("Mult: {}", mult), "Clank: Beast takes no harm from Weapon",
                         fmt::format("Damaging Beast for {} HP", 4 * mult * 2), "Beast defeated", "Music: Music_Harbour",
                         "NPC \"NPCVillager\" talks: assets/events/Ismere2_Queen.xml", kTalk + "\\c[2]Elswyth",
                         "Saved file0.dat", "Scene loaded: EndOfBeta", "Credits done", "Scene loaded: Title"}))
      << r.log;
  EXPECT_EQ(Count(r.log, "Scene loaded: Title"), 2u) << "Corwin fell\n" << r.log;
  json slot = ReadSlot();
  EXPECT_EQ(slot["gameVars"][STORY], 12);
  const json& corwin = slot["corwinStats"];
  // The beast's 40 experience less his level, and 30 gold.
  const int xp = before["XP"].get<int>() + 40 - level;
  EXPECT_EQ(corwin["level"], level + xp / 100);
  EXPECT_EQ(corwin["XP"], xp % 100);
  EXPECT_EQ(corwin["gold"], before["gold"].get<int>() + 30);
  auto potions = [](const json& hero) {
    int n = 0;
    for (const json& item : hero["items"])
      if (item["id"] == int('1')) n += item["count"].get<int>();
    return n;
  };
  EXPECT_TRUE(corwin["minHP"].get<int>() < before["minHP"].get<int>() || potions(corwin) < potions(before))
      << "the fight cost him nothing";
}

// Standing at the door doing nothing is no way through: each boss, untouched, wears the hero
// down until she or he falls and the game returns to the title with the story where it was.
// Each meets the hero as the whole story's run brings her or him, level, hit points and all.
TEST_F(BossFightTest, AHeroWhoOnlyStandsThereLosesToEachBoss) {
  struct Case {
    json record;
    const char* boss;
    int var;
  };
  std::optional<json> summit = SavedSlot("09_TazorsMountain");
  ASSERT_TRUE(summit) << "the whole story's run has not reached the summit; run WholeStory.Part09_TazorsMountain";
  std::optional<json> keep = SavedSlot("14_IsmereToTheSeaKeep");
  ASSERT_TRUE(keep) << "the whole story's run has not reached the sea keep; run WholeStory.Part14_IsmereToTheSeaKeep";
  std::optional<json> tunnel = SavedSlot("11_MorrowToTheDeepTunnel");
  ASSERT_TRUE(tunnel) << "the whole story's run has not reached the deep tunnel; run WholeStory.Part11_MorrowToTheDeepTunnel";
  for (Case c : {Case{*summit, "Tazor", DRAGON1}, Case{*tunnel, "Tazor", DRAGON2}, Case{*keep, "Beast", STORY}}) {
    const int before = c.record["gameVars"][c.var];
    WriteSlot(c.record);
    std::string scene = Hero(c.record)["currentScene"];
    Played r = Play(Every(2, 290, 0.2, "type x") + "on \"Music: Music_Boss\" +0.1 axis Horizontal 0\n"
                    "on \"Scene loaded: Title\" +0.5 quit\n", 290);
    EXPECT_EQ(r.status, 0) << scene << "\n" << r.log;
    EXPECT_TRUE(r.InOrder({"Scene loaded: " + scene, "Music: Music_Boss", "Scene loaded: Title"})) << scene << "\n" << r.log;
    EXPECT_FALSE(r.Has(std::string("Damaging ") + c.boss + " for")) << scene;
    EXPECT_FALSE(r.Has(std::string(c.boss) + " defeated")) << scene << ": the boss fell";
    EXPECT_EQ(ReadSlot()["gameVars"][c.var], before) << scene;
  }
}

}  // namespace
}  // namespace halvik
