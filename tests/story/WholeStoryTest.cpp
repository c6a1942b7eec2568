// The whole story from a new game to the end screen, played by the real game with input
// scripts only: no slot written by hand, no story value set. Each part goes on from the slot
// that the part before saved (see StoryChain.h and the scripts in tests/story/run/).
#include "StoryChain.h"

namespace halvik {
namespace {

using namespace story;

int Story(const json& slot) { return slot["gameVars"][STORY].get<int>(); }
const json& Nessa(const json& slot) { return slot["nessaStats"]; }
const json& Corwin(const json& slot) { return slot["corwinStats"]; }

// Item count of `item` in a hero's inventory.
int Count(const json& hero, char item) {
  int n = 0;
  for (const json& slot : hero["items"])
    if (slot["id"] == int(item)) n += slot["count"].get<int>();
  return n;
}

TEST(WholeStoryTest, Part01_NewGame) {
  Part p = PlayPart("01_NewGame", "", 120);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  EXPECT_TRUE(p.played.InOrder({"Saved file0.dat", "Scene loaded: Halvik_House1", kTalk + "\\c[2]Oren", "END EVENT",
                                "Scene loaded: Halvik\n", "Shop opened", "Halvik_Hagen.xml", "Halvik_Pip.xml",
                                "Scene loaded: HalvikForest", kTalk + "\\c[2]Nessa", "Saved file0.dat"}))
      << p.played.log;
  ASSERT_TRUE(p.slot.is_object());
  EXPECT_EQ(Story(p.slot), 1);  // "The burning forest"
  EXPECT_EQ(Nessa(p.slot)["currentScene"], "HalvikForest");
  EXPECT_EQ(Count(Nessa(p.slot), '1'), 2 + 1);  // Oren's potions and the one bought
  EXPECT_EQ(p.gold, 20 - 15);
}

TEST(WholeStoryTest, Part02_BurningWoods) {
  Part p = PlayPart("02_BurningWoods", "01_NewGame", 180);
  EXPECT_EQ(p.played.status, 0) << p.played.log;
  EXPECT_TRUE(p.played.InOrder({"Scene loaded: HalvikForest", "FlameEnemy defeated", "FlameEnemy defeated",
                                "FlameEnemy defeated", "FlameEnemy defeated", "DialogueFlash", kTalk + "\\c[2]Nessa",
                                "Scene loaded: HalvikTemple1", kTalk + "\\c[2]Nessa", "Saved file0.dat"}))
      << p.played.log;
  ASSERT_TRUE(p.slot.is_object());
  EXPECT_EQ(Story(p.slot), 2);  // "Doll in the cave"
  EXPECT_EQ(Nessa(p.slot)["currentScene"], "HalvikTemple1");
}

}  // namespace
}  // namespace halvik
