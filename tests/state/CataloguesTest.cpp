/*
 * Pins down the contents of two fixed catalogues, the items and the named story variables, and
 * what they answer for keys they do not hold. The item catalogue stands alone, while the variable
 * catalogue turns a name into an index and reads or writes that entry of the current game record.
 * Expected tables are written out in full, so a change to the game's data has to be made here too.
 */
#include "state/GameDataHolder.h"
#include "state/ItemDB.h"
#include "state/VarsDB.h"

#include "StateTest.h"

namespace halvik {
namespace {

class CataloguesTest : public StateTest {};

TEST_F(CataloguesTest, ItemCatalogueHoldsEveryItemInOrder) {
  struct Row { char16_t id; const char* name; bool reusable; int mp; };
  // Row order counts as well as content: the ids gathered in the loop are compared as a list with
  // the catalogue's own.
  const Row rows[] = {
      {u'0', "---", true, 0},           {u'A', "Royal Sword", true, 0},     {u'B', "Morning Star", true, 0},
      {u'C', "Boomarang", true, 0},     {u'D', "Dragon Claw", true, 0},     {u'1', "Health Potion", false, 0},
      {u'2', "Magic Potion", false, 0}, {u'3', "Hi-Health Potion", false, 0}, {u'4', "Hi-Magic Potion", false, 0},
      {u'5', "Throwing Knife", false, 0}, {u'6', "Ninja Star", false, 0},   {u'7', "Throwing Axe", false, 0},
      {u'8', "Elixer", false, 0},       {u'a', "Water Ball", true, 2},      {u'b', "Fireball", true, 2},
      {u'c', "Water Burst", true, 5},   {u'd', "Fire Burst", true, 5},      {u'e', "Wind Blast", true, 5},
      {u'f', "Quake", true, 5},
  };
  const ItemDB& db = ItemDB::instance;
  std::vector<char16_t> ids;
  for (const Row& row : rows) {
    ids.push_back(row.id);
    const ItemDB::Dat* dat = db.GetItem(row.id);
    // Stops the test here on a missing entry, because the next line reads through the pointer.
    ASSERT_NE(dat, nullptr) << row.name;
    EXPECT_EQ(dat->nameOfItem, row.name);
    EXPECT_EQ(db.GetItemName(row.id), row.name);
    EXPECT_EQ(db.GetItemReusable(row.id), row.reusable) << row.name;
    EXPECT_EQ(db.GetItemMP(row.id), row.mp) << row.name;
  }
  EXPECT_EQ(db.GetAllItemIds(), ids);
  EXPECT_EQ(db.GetItemDesc(u'0'), "Empty hand");
  EXPECT_EQ(db.GetItemDesc(u'B'), "Attacks in an arc- good for lower enemies.");
  // The ids differ by case: 'B' is the Morning Star and 'b' the Fireball.
  EXPECT_EQ(db.GetItemDesc(u'b'), "(2 MP) Create a fireball and launch it forward..");
  EXPECT_EQ(db.GetItemDesc(u'6'), "Throw a shiruken at an enemy.");
  EXPECT_EQ(db.GetItemDesc(u'f'), "(5 MP) Create a pulse of energy around you.");
}

TEST_F(CataloguesTest, UnknownItemHasNoEntryAndReadsAsAFallback) {
  const ItemDB& db = ItemDB::instance;
  EXPECT_EQ(db.GetItem(u'Z'), nullptr);
  EXPECT_EQ(db.GetItem(u'9'), nullptr);
  EXPECT_EQ(db.GetItemName(u'Z'), "???");
  EXPECT_EQ(db.GetItemDesc(u'Z'), "Unknown item");
  EXPECT_TRUE(db.GetItemReusable(u'Z'));
  EXPECT_EQ(db.GetItemMP(u'Z'), 0);
  // The four fallback getters were called for 'Z' and yet one line was logged. The plain GetItem
  // lookups for 'Z' and '9' add none of their own, which makes GetItem fit for testing whether an
  // id exists.
  EXPECT_EQ(Log::Count("not in the item catalogue"), 1);  // once per identifier, not per call
}

TEST_F(CataloguesTest, StoryVariablesMapToTheirIndexes) {
  const VarsDB& db = VarsDB::instance;
  const std::vector<std::string> names = {"%story",       "%keys_HalvikTemple", "%worldMapTutorial", "%gotValdricSupplies",
                                          "%keys_Goblin", "%waterMSG",          "%dragon1_Tazor",    "%dragon2_Tazor",
                                          "%keys_MorrowCave", "%keys_Ismere"};
  EXPECT_EQ(db.GetAllVarNames(), names);
  // A variable's index is its place in the name list, so inserting a name in the middle would
  // shift the entries that later names refer to in a saved record.
  for (int i = 0; i < int(names.size()); ++i) EXPECT_EQ(db.GetVarID(names[size_t(i)]), i);
  EXPECT_EQ(db.GetVarID("%keys_Goblin"), 4);
  EXPECT_EQ(db.GetVarID("%nothing"), -1);
  EXPECT_EQ(db.GetVarID("%STORY"), -1);  // exact, case-sensitive
  EXPECT_EQ(db.GetVarID("story"), -1);
}

TEST_F(CataloguesTest, StoryVariablesReadAndWriteTheCurrentRecord) {
  const VarsDB& db = VarsDB::instance;
  db.SetVarValue("%story", 3);
  EXPECT_EQ(GameDataHolder::instance.gameVars[0], 3);
  EXPECT_EQ(db.GetVarValue("%story"), 3);
  // Value 3 picks the fourth title, since titles are indexed from 0.
  EXPECT_EQ(db.storyValues[size_t(db.GetVarValue("%story"))], "Nessa leaves Liora!");

  db.SetVarValue("%keys_Ismere", -2);
  EXPECT_EQ(GameDataHolder::instance.gameVars[9], -2);

  // Comparing whole records shows that an unknown name changes no entry at all, not just that it
  // reads back as 0.
  const GameData before = GameDataHolder::instance;
  db.SetVarValue("%unknown", 5);
  EXPECT_EQ(GameDataHolder::instance, before);
  EXPECT_EQ(db.GetVarValue("%unknown"), 0);

  // A newly current record is what the names read.
  GameDataHolder::NewFile();
  EXPECT_EQ(db.GetVarValue("%story"), 0);
}

TEST_F(CataloguesTest, ThirteenStoryTitles) {
  const std::vector<std::string> titles = {
      "Well, well, well!",     "The burning forest",      "Doll in the cave",      "Nessa leaves Liora!",
      "King Valdric departs!", "The Goblin's Castle",     "The Frozen Land",       "Obtained Key Of Zeth!",
      "Tazor's Dragon Mountain", "Is Corwin in Morrow?",  "Where is my queen?",    "My queen went south?",
      "Ismere is saved!"};
  const VarsDB& db = VarsDB::instance;
  EXPECT_EQ(db.storyValues, titles);
  EXPECT_EQ(db.GetStoryTitle(12), "Ismere is saved!");
  // Numbers outside the list are clamped: with 13 titles the last index is 12, so 40 gives title
  // 12 and -3 gives title 0.
  EXPECT_EQ(db.GetStoryTitle(40), "Ismere is saved!");
  EXPECT_EQ(db.GetStoryTitle(-3), "Well, well, well!");
}

}  // namespace
}  // namespace halvik
