// The attack step: both hands, the shared wait, magic costs, consumables, the no-weapons rule.
#include "platform/core/Log.h"
#include "MovementSupport.h"
#include "world/SceneVars.h"

namespace halvik::test {
namespace {

// Item uses are recorded in MovementHandProbe::uses as pairs of the item's kind and the message it
// got. Buttons scripted as down stay down, so further ticks repeat the attack whenever the wait
// allows it.
class MovementHandsTest : public MovementFixture {
 protected:
  // Puts item `id` with `count` into inventory slot `slot` and into hand `hand`.
  static void Hold(int hand, int slot, char16_t id, int count) {
    Hero& hero = GameDataHolder::instance.GetCurrentHero();
    hero.items[size_t(slot)] = Item{id, count};
    hero.handItems[size_t(hand)] = slot;
  }
  static std::vector<std::string> Kinds() {
    std::vector<std::string> out;
    for (auto& [kind, msg] : MovementHandProbe::uses) out.push_back(kind);
    return out;
  }
  // Makes the player after the hands are set, so its pools hold those items.
  void Ready() {
    MakePlayer({0, 20});
    Step();
  }
};

TEST_F(MovementHandsTest, BothHandsInOneTickThenNeitherFor600Milliseconds) {
  // Hand 0 is left as the fixture sets it, with the sword "A" from slot 0.
  Hold(1, 1, u'B', 1);
  Ready();
  Input::ScriptButton("Fire1", true);
  Input::ScriptButton("Fire2", true);
  Physics();
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(anim->IsTriggerSet("Attack1"));
  EXPECT_TRUE(anim->IsTriggerSet("Attack2"));
  Physics(28);  // 0.58 s in all
  EXPECT_EQ(MovementHandProbe::uses.size(), 2u);
  // 31 more ticks after the first make 0.64 s. The wait of 0.6 s is over, and with both buttons
  // still held each hand attacks once more.
  Physics(3);
  EXPECT_EQ(MovementHandProbe::uses.size(), 4u);
}

TEST_F(MovementHandsTest, ItemMessageCarriesThePlayerFacingAndHand) {
  Hold(1, 1, u'B', 1);
  Ready();
  // The message takes its facing from the sprite's flip, and "Fire2" belongs to hand 1.
  rend->flipX = true;
  Input::ScriptButton("Fire2", true);
  Physics();
  ASSERT_EQ(MovementHandProbe::uses.size(), 1u);
  const ItemMSG& msg = MovementHandProbe::uses[0].second;
  EXPECT_EQ(msg.player.get(), &movement->entity());
  EXPECT_TRUE(msg.facingLeft);
  EXPECT_EQ(msg.handID, 1);
}

TEST_F(MovementHandsTest, SpellWithoutEnoughMagicSwingsAndWaitsButCastsNothing) {
  Hold(0, 2, u'b', 1);  // Fireball, 2 MP
  Ready();
  GameDataHolder::instance.GetCurrentHero().minMP = 1;
  Input::ScriptButton("Fire1", true);
  Physics();
  EXPECT_TRUE(MovementHandProbe::uses.empty());
  EXPECT_TRUE(anim->IsTriggerSet("Attack1"));
  // The wait starts although nothing was cast, so a failed spell costs the same pause as a
  // successful one.
  EXPECT_GT(movement->attackHeldDown, 0.5f);
  EXPECT_EQ(GameDataHolder::instance.GetCurrentHero().minMP, 1);
  EXPECT_TRUE(Log::Contains("Not enough MP for Fireball: 1 of 2"));
  // With the magic it casts and spends it.
  GameDataHolder::instance.GetCurrentHero().minMP = 2;
  // 31 ticks are 0.62 s, enough to outlast the wait; the button is still down and needs no second
  // press.
  Physics(31);
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(GameDataHolder::instance.GetCurrentHero().minMP, 0);
}

TEST_F(MovementHandsTest, LastConsumableIsThrownThenTheNextPressEmptiesTheHand) {
  Hold(0, 3, u'5', 1);  // one throwing knife
  Ready();
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  Input::ScriptButton("Fire1", true);
  Physics();
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"5"}));
  // The slot keeps its id at count 0. That lets the next attack find it used up and clear both
  // slot and hand.
  EXPECT_EQ(hero.items[3], (Item{u'5', 0}));
  EXPECT_EQ(hero.handItems[0], 3);
  Physics(31);
  // That attack is not lost: it is carried out with item "0" in the same tick that empties the
  // hand.
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"5", "0"}));  // the empty hand
  EXPECT_EQ(hero.items[3].id, Item::EMPTY);
  EXPECT_EQ(hero.items[3].count, -1);
  EXPECT_EQ(hero.handItems[0], Hero::NO_ITEM);
  Physics(31);
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"5", "0", "0"}));
  EXPECT_EQ(hero.items[3].count, -1);  // an empty hand takes nothing from the slot
}

TEST_F(MovementHandsTest, NoWeaponsAreaStopsBothHandsAndTheWait) {
  Ready();
  SceneVars::NoWeapons = true;
  Input::ScriptButton("Fire1", true);
  Physics();
  EXPECT_TRUE(MovementHandProbe::uses.empty());
  // Since no wait was started, the single tick after the ban is lifted attacks at once.
  EXPECT_EQ(movement->attackHeldDown, 0);
  SceneVars::NoWeapons = false;
  Physics();
  EXPECT_EQ(MovementHandProbe::uses.size(), 1u);
}

TEST_F(MovementHandsTest, SameItemInBothHandsSharesOnePool) {
  Hold(1, 0, u'A', 1);  // both hands name the sword's slot
  // Cleared before the player is made, because the lines checked below are written while the pools
  // are set up.
  Log::ClearCapture();
  Ready();
  EXPECT_TRUE(Log::Contains("Item IDS: A,A"));
  EXPECT_TRUE(Log::Contains("The key ItemA already exists."));
  // The second hand's request for the same key is turned away, so the pool holds 10 copies and not
  // 20.
  EXPECT_EQ(GameObjectPool::gameObjectPool.at("ItemA").size(), 10u);
}

TEST_F(MovementHandsTest, ItemWithoutTemplateIsReportedAndDoesNothing) {
  Hold(0, 4, u'C', 1);  // no fixture template for the boomerang
  Log::ClearCapture();
  Ready();
  EXPECT_TRUE(Log::Contains("No hand-item template \"Items/ItemC\""));
  Input::ScriptButton("Fire1", true);
  Physics();
  EXPECT_TRUE(MovementHandProbe::uses.empty());
  // The missing template is reported when the pool should be made. The attack then finds no pool
  // under that key and reports this second line instead of failing.
  EXPECT_TRUE(Log::Contains("Key ItemC does not exist."));
}

TEST_F(MovementHandsTest, TemplatePathFollowsTheCaseOfTheItem) {
  struct Case {
    const char* item;
    const char* path;
  };
  // Capitals go to one folder, small letters and digits to the other. Where file names ignore
  // case, ItemB and Itemb would otherwise be the same file.
  for (Case c : {Case{"A", "Items/ItemA"}, Case{"D", "Items/ItemD"}, Case{"b", "LowerItems/Itemb"}, Case{"0", "LowerItems/Item0"},
                 Case{"5", "LowerItems/Item5"}})
    EXPECT_EQ(PlayerMovement::ItemTemplatePath(c.item), c.path) << c.item;
}

TEST_F(MovementHandsTest, GetItemStrNamesTheSlotOrTheEmptyHand) {
  Ready();
  EXPECT_EQ(movement->GetItemStr(0), "A");
  // GetItemStr also sets selectedItemID as a side effect, so each check must directly follow its
  // own call: slot 0 here, -1 for the empty hand.
  EXPECT_EQ(movement->selectedItemID, 0);
  EXPECT_EQ(movement->GetItemStr(1), "0");
  EXPECT_EQ(movement->selectedItemID, -1);
}

}  // namespace
}  // namespace halvik::test
