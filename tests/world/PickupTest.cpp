// Pick-ups: each collected once per save slot, with its text, sound and record changes.
#include "world/HPMPUpgrade.h"
#include "world/KeyPickup.h"
#include "world/SceneVars.h"
#include "world/TreasurePickup.h"
#include "WorldTestSupport.h"

namespace halvik::test {
namespace {

// Checks that keys, treasures and upgrades hide when the record marks them as taken, and that the
// player's touch changes the record, shows one text and switches the pick-up off. A test creates a
// pick-up, sets its fields, calls Step so that it reads the record, then touches it with the
// tagged collider. GameDataHolder::instance and TextProbe::shown are shared statics: the fixture
// resets them for each test, and the loops over cases reset them again for each case.
class PickupTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    MakeTextPool();
    player = MakeToucher("Player");
  }
  // The caller sets fields such as keyID on the result before the next Step, which is when the
  // pick-up looks itself up in the record.
  template <class T>
  T* MakePickup(Vec3 at = {10, 3, 0}) {
    Entity* e = Engine::CreateEntity("Pickup");
    e->transform().SetPosition(at);
    return e->AddComponent<T>();
  }
  void KeyArea() {
    Engine::CreateEntity("SceneSettings")->AddComponent<SceneVars>()->keyNameVar = "%keys_MorrowCave";  // gameVars 8
  }
  Collider2D* player = nullptr;
};

TEST_F(PickupTest, TakenPickupsHideAtAreaStart) {
  GameData& r = GameDataHolder::instance;
  r.keys[3] = '1';
  r.chests[4] = '1';
  r.healthMagicUpgrades[5] = '1';
  auto* key = MakePickup<KeyPickup>();
  key->keyID = 3;
  auto* otherKey = MakePickup<KeyPickup>();
  // Key 2 is the control: the entry for key 3 must not hide it.
  otherKey->keyID = 2;
  auto* chest = MakePickup<TreasurePickup>();
  chest->treasureID = 4;
  auto* upgrade = MakePickup<HPMPUpgrade>();
  upgrade->upgradeID = 5;
  Step();
  EXPECT_FALSE(key->entity().activeSelf());
  EXPECT_TRUE(otherKey->entity().activeSelf());
  EXPECT_FALSE(chest->entity().activeSelf());
  EXPECT_FALSE(upgrade->entity().activeSelf());
}

TEST_F(PickupTest, KeyRaisesTheAreaCounterOnTheNextFrame) {
  KeyArea();
  auto* key = MakePickup<KeyPickup>({10, 3, 0});
  key->keyID = 6;
  Step();
  EXPECT_EQ(SceneVars::keyCount, 0);
  // The touch writes gameVars[8] at once, but keyCount is the copy held by SceneVars and refreshed
  // as frames run, so it reads 1 only after the Step further down.
  key->OnTriggerEnter2D(*player);
  EXPECT_EQ(GameDataHolder::instance.gameVars[8], 1);
  EXPECT_EQ(GameDataHolder::instance.keys[6], '1');
  EXPECT_FALSE(key->entity().activeSelf());
  ASSERT_EQ(TextProbe::shown.size(), 1u);
  EXPECT_EQ(TextProbe::shown[0].text, "<color=white>+Got a key!");
  EXPECT_EQ(TextProbe::shown[0].at, Vec3(8, 3, 0));
  Step();
  EXPECT_EQ(SceneVars::keyCount, 1);
}

TEST_F(PickupTest, KeyInAnAreaWithoutCounterStaysWithAWarning) {
  // keyNameVar stays empty, so there is nothing to count the key in; it must remain on the map and
  // unrecorded, or the player would lose it for nothing.
  Engine::CreateEntity("SceneSettings")->AddComponent<SceneVars>();
  auto* key = MakePickup<KeyPickup>();
  Step();
  key->OnTriggerEnter2D(*player);
  EXPECT_TRUE(key->entity().activeSelf());
  EXPECT_EQ(GameDataHolder::instance.keys[0], '0');
  EXPECT_TRUE(Log::Contains("has no key counter"));
}

TEST_F(PickupTest, TreasureGivesItsItemsWithTheirName) {
  struct Case {
    int count;
    char16_t item;
    const char* text;
  } cases[] = {{1, u'f', "<color=white>+1 Quake"}, {5, u'1', "<color=white>+5 Health Potion"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextProbe::shown.clear();
    auto* chest = MakePickup<TreasurePickup>({4, 1, 0});
    chest->treasureID = 9;
    chest->itemCount = c.count;
    chest->itemID = c.item;
    // The first case marks chest 9 as opened, and the second chest with the same ID would hide at
    // Step if that record were kept.
    GameDataHolder::instance = GameData();
    Step();
    chest->OnTriggerEnter2D(*player);
    EXPECT_EQ(GameDataHolder::instance.chests[9], '1');
    const int slot = GameDataHolder::instance.ItemExists(c.item);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(GameDataHolder::instance.GetCurrentHero().items[size_t(slot)].count, c.count);
    ASSERT_EQ(TextProbe::shown.size(), 1u);
    EXPECT_EQ(TextProbe::shown[0].text, c.text);
    EXPECT_EQ(TextProbe::shown[0].at, Vec3(2, 1, 0));
    EXPECT_FALSE(chest->entity().activeSelf());
  }
}

TEST_F(PickupTest, UpgradeBelongsToTheHeroWhoTakesIt) {
  struct Case {
    bool hp;
    int hero;
    const char* text;
  } cases[] = {{true, 0, "<color=red>HP upgrade"}, {false, 1, "<color=blue>MP upgrade"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    GameDataHolder::instance = GameData();
    TextProbe::shown.clear();
    // Has to follow the reset, which would put currentHero back, and come before GetCurrentHero
    // picks the taker.
    SetHero(c.hero);
    GameData& r = GameDataHolder::instance;
    Hero& taker = r.GetCurrentHero();
    Hero& other = c.hero == 0 ? r.corwinStats : r.nessaStats;
    taker.hpUpgrades = 2;
    taker.mpUpgrades = 2;
    taker.minHP = 40;
    taker.minMP = 3;
    // A copy, not a reference: a reference would follow any change to the other hero, and the
    // comparison below could not fail.
    const Hero otherBefore = other;
    auto* up = MakePickup<HPMPUpgrade>({6, 6, 0});
    up->upgradeID = 11;
    up->upgradeHP = c.hp;
    Step();
    up->OnTriggerEnter2D(*player);
    EXPECT_EQ(up->GetUpgradeChar(), '1');
    EXPECT_EQ(r.healthMagicUpgrades[11], '1');
    // The third HP upgrade takes minHP from 40 to 125 and the third MP upgrade takes minMP from 3
    // to 26, while the count of the other kind stays at 2.
    if (c.hp) {
      EXPECT_EQ(taker.hpUpgrades, 3);
      EXPECT_EQ(taker.minHP, 125);
      EXPECT_EQ(taker.mpUpgrades, 2);
    } else {
      EXPECT_EQ(taker.mpUpgrades, 3);
      EXPECT_EQ(taker.minMP, 26);
      EXPECT_EQ(taker.hpUpgrades, 2);
    }
    EXPECT_EQ(other, otherBefore);
    ASSERT_EQ(TextProbe::shown.size(), 1u);
    EXPECT_EQ(TextProbe::shown[0].text, c.text);
    EXPECT_EQ(TextProbe::shown[0].at, Vec3(6, 6, 0));
    EXPECT_FALSE(up->entity().activeSelf());
  }
}

TEST_F(PickupTest, OthersThanThePlayerLeavePickupsAlone) {
  // With a counter in place the key cannot be refused for lack of one, so the toucher's tag is
  // what decides.
  KeyArea();
  auto* key = MakePickup<KeyPickup>();
  auto* chest = MakePickup<TreasurePickup>();
  auto* up = MakePickup<HPMPUpgrade>();
  Step();
  Collider2D* enemy = MakeToucher("Enemy");
  key->OnTriggerEnter2D(*enemy);
  chest->OnTriggerEnter2D(*enemy);
  up->OnTriggerEnter2D(*enemy);
  EXPECT_TRUE(key->entity().activeSelf());
  EXPECT_TRUE(chest->entity().activeSelf());
  EXPECT_TRUE(up->entity().activeSelf());
  EXPECT_EQ(GameDataHolder::instance, GameData());
  EXPECT_TRUE(TextProbe::shown.empty());
}

TEST_F(PickupTest, WalkingIntoAKeyTakesItOnce) {
  // Real physics: a dynamic player body falls through a key's trigger.
  KeyArea();
  auto* key = MakePickup<KeyPickup>({0, 0, 0});
  auto* box = key->entity().AddComponent<BoxCollider2D>();
  box->isTrigger = true;
  // The trigger reaches from y -1.5 to 1.5 and the lower edge of the hero's box starts at 2.75, so
  // contact begins during the fall and not at creation.
  box->size = {1, 3};
  Entity* hero = Engine::CreateEntity("Hero");
  hero->tag = "Player";
  hero->transform().SetPosition({0, 3, 0});
  hero->AddComponent<Rigidbody2D>();
  hero->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
  StepSeconds(1.5f);
  EXPECT_FALSE(key->entity().activeSelf());
  EXPECT_EQ(GameDataHolder::instance.gameVars[8], 1);
  EXPECT_EQ(TextProbe::shown.size(), 1u);
}

}  // namespace
}  // namespace halvik::test
