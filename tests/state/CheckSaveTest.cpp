/*
 * Tests the report that describes a save file as text without playing it. A test writes a file,
 * either through a real save or as raw text, runs the check and searches the captured output. The
 * return value is 0 when the file can be loaded, even with repairs, and 1 when it cannot.
 */
#include "state/CheckSave.h"
#include "state/GameDataHolder.h"

#include "StateTest.h"

#include <sstream>

namespace halvik {
namespace {

class CheckSaveTest : public StateTest {
 protected:
  int Check(const std::filesystem::path& file) {
    // Empties the previous report, so that Says looks at the latest check alone.
    out.str("");
    return CheckSaveFile(file, out);
  }
  bool Says(const std::string& text) const { return out.str().find(text) != std::string::npos; }
  std::ostringstream out;
};

TEST_F(CheckSaveTest, SummarisesASlot) {
  GameData& d = GameDataHolder::instance;
  d.gameVars[0] = 5;
  d.currentHero = 2;
  d.nessaStats.level = 4;
  d.nessaStats.minHP = 90;
  d.nessaStats.gold = 321;
  d.nessaStats.currentPosition = {12.5f, -3.25f};
  d.nessaStats.items[3] = Item{u'1', 4};
  d.nessaStats.handItems = {0, 3};
  d.corwinStats.currentScene = "Morrow_Inn";
  // Three upgrades raise the maximum to 125, so the 125 HP set below is in range and needs no
  // repair.
  d.corwinStats.hpUpgrades = 3;
  d.corwinStats.minHP = 125;
  // Two set flags plus 98 clear ones make the full 100 characters.
  d.chests = "11" + std::string(98, '0');
  GameDataHolder::SaveFile(0);

  EXPECT_EQ(Check(GameDataHolder::SlotPath(0)), 0);
  EXPECT_TRUE(Says("story 5: \"The Goblin's Castle\"")) << out.str();
  EXPECT_TRUE(Says("current hero: Nessa (currentHero 2, both shown)"));
  EXPECT_TRUE(Says("Nessa\n  level 4 (shown as 5), XP 0, power 3\n  HP 90/100, MP 20/20, gold 321\n"));
  EXPECT_TRUE(Says("area \"Halvik_House1\" at (12.5, -3.25)"));
  EXPECT_TRUE(Says("left hand: slot 0, Royal Sword\n  right hand: slot 3, Health Potion\n"));
  EXPECT_TRUE(Says("inventory: [0] Royal Sword x1, [3] Health Potion x4\n"));
  EXPECT_TRUE(Says("Corwin\n"));
  EXPECT_TRUE(Says("HP 125/125"));
  EXPECT_TRUE(Says("area \"Morrow_Inn\" at (0, 0)"));
  // Corwin keeps a new hero's hands, where the right one is -1 and so holds nothing.
  EXPECT_TRUE(Says("right hand: empty"));
  EXPECT_TRUE(Says("flags done: chests 2, keys 0"));
  EXPECT_FALSE(Says("repair"));
}

TEST_F(CheckSaveTest, ListsTheRepairsALoadWouldMake) {
  DataFolder::WriteText("odd.dat", R"({"currentHero": 8, "gameVars": [40], "nessaStats": {"handItems": [0, 500]}})");
  // Values that a load can repair do not count as a failure.
  EXPECT_EQ(Check(DataFolder::PathOf("odd.dat")), 0);
  EXPECT_TRUE(Says("current hero: Corwin (currentHero 1)")) << out.str();
  EXPECT_TRUE(Says("story 40: no title of its own; shown as \"Ismere is saved!\""));
  EXPECT_TRUE(Says("a load would repair"));
  EXPECT_TRUE(Says("nessaStats.handItems[1] was 500"));
  EXPECT_TRUE(Says("currentHero was 8"));
}

TEST_F(CheckSaveTest, ReportsWhyAFileCannotBeLoaded) {
  EXPECT_EQ(Check(DataFolder::Path() / "absent.dat"), 1);
  EXPECT_TRUE(Says("error: ")) << out.str();
  EXPECT_TRUE(Says("absent.dat: no such save file"));

  DataFolder::WriteText("broken.dat", "{\"chests\": \"0\",\n\"keys\" 1}");
  EXPECT_EQ(Check(DataFolder::PathOf("broken.dat")), 1);
  EXPECT_TRUE(Says("broken.dat:2:8: not valid JSON")) << out.str();
}

}  // namespace
}  // namespace halvik
