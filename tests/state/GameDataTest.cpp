/*
 * Tests the rules of the game record in memory: starting values, which hero is current, point
 * maximums, damage, the inventory and the flag strings. The tests work on the shared current
 * record through a reference, so a change made by a method is visible at once in the hero or
 * string it belongs to. Inventory calls act on the current hero, which makes currentHero part of
 * the setup wherever both heroes matter. Several tests copy the whole record first and compare it
 * afterwards, to show that a refused call changed nothing.
 */
#include "state/GameData.h"
#include "state/GameDataHolder.h"

#include "StateTest.h"

#include <climits>

namespace halvik {
namespace {

class GameDataTest : public StateTest {
 protected:
  // A reference, not a copy: edits made here are edits to the record that GameDataHolder saves and
  // loads.
  GameData& data = GameDataHolder::instance;
  Hero& Current() { return data.GetCurrentHero(); }
};

// Both heroes start alike except for the scene. Hands hold slot numbers, so 0 means the sword in
// slot 0 and -1 an empty hand.
void ExpectNewHero(const Hero& hero, const std::string& scene) {
  EXPECT_EQ(hero.XP, 0);
  EXPECT_EQ(hero.level, 0);
  EXPECT_EQ(hero.hpUpgrades, 0);
  EXPECT_EQ(hero.mpUpgrades, 0);
  EXPECT_EQ(hero.minHP, 100);
  EXPECT_EQ(hero.minMP, 20);
  EXPECT_EQ(hero.gold, 20);
  EXPECT_EQ(hero.handItems[0], 0);
  EXPECT_EQ(hero.handItems[1], -1);
  EXPECT_EQ(hero.currentScene, scene);
  EXPECT_EQ(hero.currentPosition.x, 0.0f);
  EXPECT_EQ(hero.currentPosition.y, 0.0f);
  EXPECT_EQ(hero.items[0], (Item{u'A', 1}));
  for (int i = 1; i < Hero::ITEM_SLOTS; ++i) EXPECT_EQ(hero.items[size_t(i)], (Item{u'0', 0})) << "slot " << i;
}

TEST_F(GameDataTest, NewRecordHasTheStartingValues) {
  // Spoils two values first, so that the checks below fail if NewFile leaves old data in place.
  GameDataHolder::instance.nessaStats.gold = 999;
  GameDataHolder::instance.currentHero = 3;
  GameDataHolder::NewFile();
  const GameData& fresh = GameDataHolder::instance;
  EXPECT_EQ(fresh.currentHero, 0);
  ExpectNewHero(fresh.nessaStats, "Halvik_House1");
  ExpectNewHero(fresh.corwinStats, "0");
  for (int v : fresh.gameVars) EXPECT_EQ(v, 0);
  EXPECT_EQ(fresh.gameVars.size(), 100u);
  for (const std::string* flags : {&fresh.healthMagicUpgrades, &fresh.chests, &fresh.locks, &fresh.keys})
    EXPECT_EQ(*flags, std::string(100, '0'));
  EXPECT_EQ(GameDataHolder::fileID, 0);
}

TEST_F(GameDataTest, CurrentHeroFollowsCurrentHero) {
  struct Case { int currentHero; bool nessa; };
  // Just 0 and 2 mean Nessa here; 1, 3 and the out-of-range 7 and -1 give Corwin.
  for (Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}, Case{7, false}, Case{-1, false}}) {
    data.currentHero = c.currentHero;
    // Compares addresses, since two new heroes could look equal by value. The caller must get the
    // record's own hero, not a copy.
    EXPECT_EQ(&data.GetCurrentHero(), c.nessa ? &data.nessaStats : &data.corwinStats) << c.currentHero;
  }
  // The record is changed in place through the returned hero.
  data.currentHero = 1;
  data.GetCurrentHero().gold = 77;
  EXPECT_EQ(data.corwinStats.gold, 77);
}

TEST_F(GameDataTest, MaxPointsFollowTheTables) {
  // The array index is the number of upgrades. The listed values fit growth of 8 percent for HP
  // and 12 percent for MP, cut to a whole number at each step: 116 * 1.08 = 125.28 gives 125, and
  // 26 * 1.12 = 29.12 gives 29.
  const int hp[] = {100, 108, 116, 125, 135, 145, 156, 168, 181, 195, 210};
  const int mp[] = {20, 22, 24, 26, 29, 32, 35, 39, 43, 48, 53};
  for (int n = 0; n <= 10; ++n) {
    EXPECT_EQ(GameData::GetMaxHP(n), hp[n]) << n;
    EXPECT_EQ(GameData::GetMaxMP(n), mp[n]) << n;
  }
  // Out of order and repeated, so the one-entry memo cannot hide a stale answer.
  EXPECT_EQ(GameData::GetMaxHP(3), 125);
  EXPECT_EQ(GameData::GetMaxHP(3), 125);
  EXPECT_EQ(GameData::GetMaxMP(3), 26);
  EXPECT_EQ(GameData::GetMaxMP(3), 26);
  EXPECT_EQ(GameData::GetMaxHP(10), 210);
  EXPECT_EQ(GameData::GetMaxHP(0), 100);
}

TEST_F(GameDataTest, MaxPointsStaySaneOutsideTheGamesRange) {
  // The memo's first key is -1: a negative count must not read its empty cached result.
  EXPECT_EQ(GameData::GetMaxHP(-1), 100);
  EXPECT_EQ(GameData::GetMaxMP(-1), 20);
  // Far past the 100 upgrades the world holds: saturates instead of overflowing.
  EXPECT_EQ(GameData::GetMaxHP(INT_MAX), INT32_MAX);
  EXPECT_EQ(GameData::GetMaxMP(100000), INT32_MAX);
  // Had the cap been reached by 99 upgrades, both calls would return the same number, so this also
  // shows that 100 upgrades stay below it.
  EXPECT_GT(GameData::GetMaxHP(100), GameData::GetMaxHP(99));
}

TEST_F(GameDataTest, DamageMultiplierByLevel) {
  // Indexed by level: level 4 multiplies by 3 and level 5 by 4.
  const int expected[] = {1, 1, 2, 2, 3, 4, 4, 5, 6, 6};
  Hero hero;
  for (int level = 0; level < 10; ++level) {
    hero.level = level;
    EXPECT_EQ(hero.GetDamageMultiplier(), expected[level]) << level;
  }
  hero.level = -5;
  EXPECT_EQ(hero.GetDamageMultiplier(), 1);
  hero.level = INT32_MAX;
  // A product that wrapped around at the highest level could come out negative or tiny.
  EXPECT_GT(hero.GetDamageMultiplier(), 1);
}

TEST_F(GameDataTest, ItemExistsFindsTheFirstMatchingSlotAndLogsIt) {
  EXPECT_EQ(data.ItemExists(u'A'), 0);
  EXPECT_TRUE(Log::Contains("Item exists as 0"));
  Log::ClearCapture();
  EXPECT_EQ(data.ItemExists(u'1'), -1);
  EXPECT_TRUE(Log::Captured().empty());
  // A free slot is stored as item '0', so searching for that id finds free space; slot 0 holds the
  // sword, which leaves slot 1.
  EXPECT_EQ(data.ItemExists(u'0'), 1);  // the first free slot
  EXPECT_TRUE(Log::Contains("Item exists as 1"));

  // It looks at the current hero only.
  data.corwinStats.items[5] = Item{u'7', 2};
  EXPECT_EQ(data.ItemExists(u'7'), -1);
  data.currentHero = 3;
  EXPECT_EQ(data.ItemExists(u'7'), 5);
}

TEST_F(GameDataTest, AddingANewItemFillsTheFirstFreeSlot) {
  // With slots 0 and 1 taken, the first free one is slot 2.
  Current().items[1] = Item{u'B', 1};
  data.AddItem(u'1', 1);
  EXPECT_EQ(Current().items[2], (Item{u'1', 1}));
  const auto& log = Log::Captured();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "Adding item 1");
  EXPECT_EQ(log[1], "Item does not exist.  Adding it as 2");

  Log::ClearCapture();
  data.AddItem(u'1', -1);
  // The count goes from 1 to 0, which resets the id to '0' as well, so the slot is free again and
  // not a used slot with no items.
  EXPECT_EQ(Current().items[2], (Item{u'0', 0}));
  EXPECT_TRUE(Log::Contains("Adding item 1"));
  EXPECT_TRUE(Log::Contains("Item exists as 2"));
}

TEST_F(GameDataTest, AddingToAHeldItemChangesItsCountInPlace) {
  Current().items[4] = Item{u'5', 2};
  data.AddItem(u'5', 3);
  EXPECT_EQ(Current().items[4], (Item{u'5', 5}));
  data.AddItem(u'5', -5);
  EXPECT_EQ(Current().items[4], (Item{u'0', 0}));
  // The hole is refilled by the next new item; nothing else moved.
  data.AddItem(u'6', 1);
  // Slot 1 was free all along and comes before slot 4, so the new item goes there.
  EXPECT_EQ(Current().items[1], (Item{u'6', 1}));
  EXPECT_EQ(Current().items[0], (Item{u'A', 1}));

  Current().items[4] = Item{u'5', 2};
  data.AddItem(u'5', -10);  // more than held still just frees the slot
  EXPECT_EQ(Current().items[4], (Item{u'0', 0}));
}

TEST_F(GameDataTest, RemovingAnItemTheHeroLacksChangesNothing) {
  const GameData before = data;
  data.AddItem(u'3', -1);
  data.AddItem(u'3', 0);
  // Neither a negative nor a zero amount may create an entry for an item that is not held.
  EXPECT_EQ(data, before);
  EXPECT_FALSE(Log::Contains("Adding it as"));
}

TEST_F(GameDataTest, AFullInventoryTakesNoNewItem) {
  for (auto& slot : Current().items) slot = Item{u'2', 1};
  const GameData before = data;
  data.AddItem(u'4', 1);
  EXPECT_EQ(data, before);
  data.AddItem(u'2', 1);  // an item already held still counts up
  // All slots hold the same item, and the first match takes the addition.
  EXPECT_EQ(Current().items[0], (Item{u'2', 2}));
}

TEST_F(GameDataTest, AddItemRefusesTheEmptyHandAndUnknownItems) {
  const GameData before = data;
  data.AddItem(u'0', 3);
  data.AddItem(u'Z', 1);
  data.AddItem(u'\u00e9', 1);
  EXPECT_EQ(data, before);
  EXPECT_TRUE(Log::Contains("Adding item \xc3\xa9"));  // logged as UTF-8
  EXPECT_TRUE(Log::Contains("not in the item catalogue"));
}

TEST_F(GameDataTest, AddItemCountSaturates) {
  Current().items[0].count = INT32_MAX - 1;
  data.AddItem(u'A', 10);
  // INT32_MAX - 1 + 10 does not fit, so the count stops at the largest value instead of wrapping
  // to a negative one, which would free the slot.
  EXPECT_EQ(Current().items[0].count, INT32_MAX);
}

TEST_F(GameDataTest, FlagsReadAndWriteOneCharacter) {
  GameData::SetFlag(data.chests, 7);
  EXPECT_TRUE(GameData::GetFlag(data.chests, 7));
  EXPECT_FALSE(GameData::GetFlag(data.chests, 6));
  // Seven clear flags, the set one and 92 more keep the length at 100.
  EXPECT_EQ(data.chests, std::string(7, '0') + "1" + std::string(92, '0'));
  GameData::SetFlag(data.chests, 7, false);
  EXPECT_EQ(data.chests, std::string(100, '0'));

  // Numbers outside the string are logged, never written past the end.
  GameData::SetFlag(data.keys, 100);
  GameData::SetFlag(data.keys, -1);
  EXPECT_FALSE(GameData::GetFlag(data.keys, 100));
  EXPECT_EQ(data.keys, std::string(100, '0'));
  // One line for each out-of-range call: two writes, at 100 and -1, and the read at 100.
  EXPECT_EQ(Log::Count("Flag number"), 3);
}

}  // namespace
}  // namespace halvik
