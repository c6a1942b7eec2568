/*
 * Takes hand items from the object pool, uses them beside a test player and checks what they do to
 * enemies, the hero's record and the inventory. A test makes the player first, then Use builds the
 * pool, takes a copy and sends it "InitItem"; from there the item acts by itself while Physics
 * runs fixed ticks or StepSeconds runs time. Results are read from the hits a DamageProbe
 * collected, from the shared current Hero, from the item's own state or from the log. Loops that
 * need a new world per case call Engine::Reset and then SetUp again before making anything.
 */
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "player/BladeBehavior.h"
#include "player/BulletBehaviour.h"
#include "player/HealBehavior.h"
#include "player/ItemMSG.h"
#include "player/ShotBurst.h"
#include "state/ItemDB.h"
#include "player/HandItemSupport.h"

#include <cmath>

namespace halvik {
namespace {

using test::DamageProbe;
using ELEMENT = DamageMessage::ELEMENT;

class HandItemTest : public test::PlayerFixture {
 protected:
  // Makes the item's pool by the path rule and takes one copy at the player.
  Entity* Use(char16_t c, Entity* player, bool facingLeft, int hand = 0, int size = 10) {
    // Catalogue ids are plain ASCII, so the cast to char loses nothing: u'A' gives the key "ItemA"
    // and u'a' the separate key "Itema".
    std::string key = std::string("Item") + char(c);
    // A test may use the same item twice. The pool made first is then kept, which is why the tests
    // can expect the same copy back after it has ended.
    GameObjectPool::InitPoolItem(key, test::ItemTemplatePath(c), size);
    // With no copy to give, the null goes back to the caller and no message is sent, so a test
    // asserts on the result before relying on it.
    Entity* item = GameObjectPool::GetInstance(key, player->transform().position());
    if (item) item->SendMessage("InitItem", ItemMSG(player, facingLeft, hand));
    return item;
  }
};

// --- the catalogue's templates

struct TemplateCase {
  char16_t id;
  const char* behaviour;  // "blade", "shot", "burst", "heal"
  // Compared for blades, single shots and each shot of a burst. Heal rows carry Weapon only to
  // fill the field.
  ELEMENT element;
  // Read only in the heal branch, where they must match exactly; the other kinds leave them at 0.
  int healHP, healMP;
};

TEST_F(HandItemTest, EveryCatalogueItemHasATemplateThatDoesWhatItsDescriptionSays) {
  const std::vector<TemplateCase> cases = {
      {u'0', "blade", ELEMENT::Weapon, 0, 0},   {u'A', "blade", ELEMENT::Weapon, 0, 0},
      {u'B', "blade", ELEMENT::Weapon, 0, 0},   {u'C', "shot", ELEMENT::Weapon, 0, 0},
      {u'D', "blade", ELEMENT::Weapon, 0, 0},   {u'1', "heal", ELEMENT::Weapon, 200, 0},
      {u'2', "heal", ELEMENT::Weapon, 0, 30},   {u'3', "heal", ELEMENT::Weapon, 1000, 0},
      {u'4', "heal", ELEMENT::Weapon, 0, 120},  {u'5', "shot", ELEMENT::Weapon, 0, 0},
      {u'6', "shot", ELEMENT::Weapon, 0, 0},    {u'7', "shot", ELEMENT::Weapon, 0, 0},
      {u'8', "heal", ELEMENT::Weapon, 9999, 9999}, {u'a', "shot", ELEMENT::Water, 0, 0},
      {u'b', "shot", ELEMENT::Fire, 0, 0},      {u'c', "burst", ELEMENT::Water, 0, 0},
      {u'd', "burst", ELEMENT::Fire, 0, 0},     {u'e', "burst", ELEMENT::Wind, 0, 0},
      {u'f', "blade", ELEMENT::Earth, 0, 0},
  };
  // Every identifier of the catalogue is covered.
  ASSERT_EQ(ItemDB::instance.GetAllItemIds().size(), cases.size());
  // The rows have distinct ids, so with equal sizes, finding each row's id in the catalogue also
  // proves that no catalogue id lacks a row.
  for (const auto& tc : cases) {
    SCOPED_TRACE(std::string("item ") + char(tc.id));
    ASSERT_NE(ItemDB::instance.GetItem(tc.id), nullptr);
    std::string key = std::string("Item") + char(tc.id);
    // Each row has its own key, so a false result here cannot come from a pool made by an earlier
    // row.
    ASSERT_TRUE(GameObjectPool::InitPoolItem(key, test::ItemTemplatePath(tc.id), 2));
    Entity* e = GameObjectPool::GetInstance(key, Vec3(0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->layer, Layer("PlayerShot"));
    std::string kind = tc.behaviour;
    if (kind == "blade") {
      auto* b = e->GetComponent<BladeBehavior>();
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->element, tc.element);
      EXPECT_GT(b->weaponPower, 0);
      EXPECT_TRUE(b->swingFx);
      EXPECT_TRUE(b->hitFX);
    } else if (kind == "shot") {
      auto* s = e->GetComponent<BulletBehaviour>();
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->element, tc.element);
      EXPECT_GT(s->weaponPower, 0);
      EXPECT_GT(s->horizontalVelocity, 0);
      EXPECT_TRUE(s->throwFX);
      EXPECT_TRUE(s->hitFX);
      ASSERT_NE(e->GetComponent<Rigidbody2D>(), nullptr);
      // A body scale other than 0 would add the engine's pull to the fall that BulletBehaviour
      // works out in its own gravity field.
      EXPECT_EQ(e->GetComponent<Rigidbody2D>()->gravityScale(), 0);  // the shot falls by itself
    } else if (kind == "burst") {
      ASSERT_NE(e->GetComponent<ShotBurst>(), nullptr);
      int shots = 0;
      // The shots are direct children of the burst. A child without a BulletBehaviour is passed
      // over and does not count towards the six.
      for (Entity* child : e->children())
        if (auto* s = child->GetComponent<BulletBehaviour>()) {
          ++shots;
          EXPECT_EQ(s->element, tc.element);
        }
      EXPECT_GE(shots, 6);
    } else {
      // Whatever is not one of the three words above is checked as a heal, so a new kind of
      // behaviour needs its own branch before this one.
      auto* h = e->GetComponent<HealBehavior>();
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(h->healHP, tc.healHP);
      EXPECT_EQ(h->healMP, tc.healMP);
    }
  }
}

// --- blades

TEST_F(HandItemTest, BladeDamageGrowsWithTheLevel) {
  struct Case {
    int level, multiplier;
  };
  // The multiplier does not follow the level one for one: level 0 still deals the plain weapon
  // power, and level 4 triples it rather than quadrupling it.
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{4, 3}}) {
    SCOPED_TRACE(c.level);
    // The framework runs SetUp once per test, so the loop rebuilds the world itself. The level is
    // set after that and before Use, because damageAmount is read straight after the use with no
    // step between.
    Engine::Reset();
    SetUp();
    GameDataHolder::instance.GetCurrentHero().level = c.level;
    Entity* player = MakePlayer();
    Entity* blade = Use(u'A', player, true);
    ASSERT_NE(blade, nullptr);
    auto* b = blade->GetComponent<BladeBehavior>();
    EXPECT_EQ(b->damageAmount, b->weaponPower * c.multiplier);
    EXPECT_TRUE(Log::Contains("Mult: " + std::to_string(c.multiplier)));
  }
}

TEST_F(HandItemTest, BladeRidesOnTheHeroForItsSwingAndThenGoesBack) {
  Entity* player = MakePlayer({3, 0});
  Entity* blade = Use(u'A', player, true);
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(blade->parent(), player);
  // The offset is local to the hero: he stands at x 3, yet the blade still reads x 0.
  EXPECT_EQ(blade->transform().localPosition, Vec3(0, 1, 0));
  // The flag true goes with scale +1 and, in the tests below, with hits and flight towards +x;
  // false mirrors to -1 and -x.
  EXPECT_EQ(blade->transform().localScale, Vec3(1, 1, 1));

  // The hero walks during the swing: the blade goes with him.
  player->GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
  // At 4 units per second the hero covers about 2 units in this half second, so a blade left where
  // it started would miss the 0.15 tolerance by far.
  StepSeconds(0.5f);
  EXPECT_TRUE(blade->activeSelf());
  EXPECT_NEAR(blade->transform().position().x, player->transform().position().x, 0.15f);

  StepSeconds(0.2f);  // 0.65 s in all
  EXPECT_FALSE(blade->activeSelf());
  // The pooled copy must let go of the hero as well as switch off, or it would stay tied to him
  // while waiting for its next use.
  EXPECT_EQ(blade->parent(), nullptr);

  // Facing -x mirrors it.
  Entity* again = Use(u'A', player, false);
  EXPECT_EQ(again, blade);  // the first free copy
  EXPECT_EQ(again->transform().localScale, Vec3(-1, 1, 1));
}

TEST_F(HandItemTest, HeavierBladesSwingLonger) {
  Entity* player = MakePlayer();
  Entity* star = Use(u'B', player, true);
  // The plain swing lasts 0.65 s and the multiplier stretches it. The assertion below needs a
  // multiplier above about 1.08, so that the star really outlasts the sword's swing; the end is
  // then bracketed 0.05 s to either side.
  const float seconds = star->GetComponent<BladeBehavior>()->weaponTimeMultiplier * 0.65f;
  ASSERT_GT(seconds, 0.7f);
  StepSeconds(seconds - 0.05f);
  EXPECT_TRUE(star->activeSelf());
  StepSeconds(0.1f);
  EXPECT_FALSE(star->activeSelf());
}

TEST_F(HandItemTest, BladeHitsEveryEnemyItTouchesOnceWithAPushAlongItsFacing) {
  GameDataHolder::instance.GetCurrentHero().level = 2;  // x2
  Entity* player = MakePlayer();
  Entity* near = MakeEnemy({0.9f, 1.4f}, {0.6f, 0.6f});
  Entity* alsoNear = MakeEnemy({1.6f, 0.6f}, {0.6f, 0.6f});
  Entity* behind = MakeEnemy({-1.5f, 1.0f}, {0.6f, 0.6f});
  // Stands beside the enemies that are hit but on another layer, so what spares it is the layer
  // and not the distance.
  Entity* friendly = MakeEnemy({1.6f, 1.5f}, {0.4f, 0.4f}, "Default");
  Physics(1);
  Entity* blade = Use(u'A', player, true);
  ASSERT_NE(blade, nullptr);
  // Ten ticks are 0.2 s, well within the swing. The blade has many ticks to touch each enemy, and
  // the single hit expected below shows that repeated contact is not counted again.
  Physics(10);
  auto* b = blade->GetComponent<BladeBehavior>();
  for (Entity* e : {near, alsoNear}) {
    const auto& hits = e->GetComponent<DamageProbe>()->hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Amount, b->weaponPower * 2);
    EXPECT_EQ(hits[0].ElementID, ELEMENT::Weapon);
    // The push comes from the plain weapon power, without the level's multiplier. For a weapon
    // power of 3 at level 2 the damage would be 6 but the push 3 / 1.732 = 1.732.
    EXPECT_NEAR(hits[0].dir, b->weaponPower / std::sqrt(3.0f), 1e-4);
  }
  EXPECT_TRUE(behind->GetComponent<DamageProbe>()->hits.empty());
  EXPECT_TRUE(friendly->GetComponent<DamageProbe>()->hits.empty());

  // Swung the other way, the push is negative and the enemy behind is hit.
  StepSeconds(0.7f);
  // The 0.7 s before this outlast the 0.65 s swing, so the first blade has gone back to the pool
  // before the mirrored one starts.
  Use(u'A', player, false);
  Physics(10);
  const auto& back = behind->GetComponent<DamageProbe>()->hits;
  // One hit in total also confirms that the first swing, away from this enemy, added none.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(back[0].dir, -b->weaponPower / std::sqrt(3.0f), 1e-4);
}

TEST_F(HandItemTest, QuakeHitsAllAroundWithEarth) {
  Entity* player = MakePlayer();
  Entity* left = MakeEnemy({-2.0f, 1.0f});
  Entity* right = MakeEnemy({2.0f, 1.0f});
  Physics(1);
  // The sword swung this way spares an enemy behind the hero. The quake must reach both sides from
  // a single use, whatever the facing.
  ASSERT_NE(Use(u'f', player, true), nullptr);
  Physics(10);
  for (Entity* e : {left, right}) {
    const auto& hits = e->GetComponent<DamageProbe>()->hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].ElementID, ELEMENT::Earth);
  }
}

// A blade still swinging when the area changes rides on the persistent hero; its pool is gone,
// so ending the swing removes it instead of leaving it for ever.
TEST_F(HandItemTest, BladeOrphanedByAnAreaChangeIsRemovedWhenItsSwingEnds) {
  Entity* player = MakePlayer();
  Entity* blade = Use(u'A', player, true);
  // The Ref turns false when its entity is destroyed. The raw pointer could not show that and must
  // not be used after the steps below.
  Ref<Entity> ref(blade);
  GameObjectPool::gameObjectPool.clear();  // what the scene change does
  // Longer than the 0.65 s swing, so the blade reaches its end and finds no pool to go back to.
  StepSeconds(0.8f);
  EXPECT_FALSE(ref);
}

// --- shots

TEST_F(HandItemTest, ShotFlyingTowardsMinusXHasNegativeScaleVelocityAndPush) {
  Entity* player = MakePlayer();
  Entity* enemy = MakeEnemy({-4, 0});
  Entity* knife = Use(u'6', player, false);
  ASSERT_NE(knife, nullptr);
  auto* s = knife->GetComponent<BulletBehaviour>();
  EXPECT_LT(knife->transform().localScale.x, 0);
  Physics(1);
  // Scale, velocity and push must agree in sign. The velocity is read after one tick, while the
  // knife is still well short of the enemy 4 units away.
  EXPECT_NEAR(knife->GetComponent<Rigidbody2D>()->velocity().x, -s->horizontalVelocity, 1e-3);
  Physics(50);
  const auto& hits = enemy->GetComponent<DamageProbe>()->hits;
  ASSERT_EQ(hits.size(), 1u);  // one enemy, once
  EXPECT_EQ(hits[0].Amount, s->weaponPower);
  EXPECT_LT(hits[0].dir, 0);
  // The hit itself ends the flight, which is also why the enemy cannot be struck a second time.
  EXPECT_FALSE(knife->activeSelf());
}

TEST_F(HandItemTest, ShotDamagesOnlyTheFirstEnemyAndStopsAtWalls) {
  Entity* player = MakePlayer();
  Entity* first = MakeEnemy({3, 0});
  // On the same line of flight, 1.2 units further on, so a shot that survived its first hit would
  // run into this one next.
  Entity* second = MakeEnemy({4.2f, 0});
  Entity* fireball = Use(u'b', player, true);
  Physics(60);
  EXPECT_EQ(first->GetComponent<DamageProbe>()->hits.size(), 1u);
  EXPECT_EQ(first->GetComponent<DamageProbe>()->hits[0].ElementID, ELEMENT::Fire);
  EXPECT_TRUE(second->GetComponent<DamageProbe>()->hits.empty());
  EXPECT_FALSE(fireball->activeSelf());

  MakeWall({-3, 0}, {1, 4});
  Entity* again = Use(u'b', player, false);
  EXPECT_EQ(again, fireball);
  Physics(60);
  EXPECT_FALSE(again->activeSelf());
  // An inactive shot keeps its last position, so this tells a flight that ended at the wall from
  // one that ended beside the hero.
  EXPECT_LT(again->transform().position().x, -1.5f);  // ended at the wall, not at the start
}

TEST_F(HandItemTest, ShotKeepsItsSpeedAndFallsByItsOwnGravity) {
  Entity* player = MakePlayer();
  Entity* axe = Use(u'7', player, true);
  auto* s = axe->GetComponent<BulletBehaviour>();
  // With a scale of 0 the speed check below would hold without proving anything. As an example, a
  // pull of -10 and a scale of 0.5 give 25 x -10 x 0.5 x 0.02 = -2.5 after 25 ticks.
  ASSERT_GT(s->gravityScale, 0);
  Physics(25);  // half a second
  // Vertical speed after n ticks: n x g x gravityScale x step; the horizontal speed is kept.
  EXPECT_NEAR(s->gravity, 25 * Physics2D::gravity.y * s->gravityScale * Time::fixedDeltaTime, 1e-3);
  EXPECT_NEAR(axe->GetComponent<Rigidbody2D>()->velocity().x, s->horizontalVelocity, 1e-3);
  EXPECT_NEAR(axe->GetComponent<Rigidbody2D>()->velocity().y, s->gravity, 1e-3);
  EXPECT_LT(axe->transform().position().y, -0.2f);
  EXPECT_TRUE(axe->activeSelf());
}

TEST_F(HandItemTest, ShotFliesOnThroughOtherLayers) {
  Entity* player = MakePlayer();
  // Directly in the path but on a layer that shots neither damage nor stop at.
  Entity* other = MakeEnemy({2, 0}, {1, 1}, "Water");
  Entity* star = Use(u'6', player, true);
  Physics(50);
  EXPECT_TRUE(star->activeSelf());
  EXPECT_TRUE(other->GetComponent<DamageProbe>()->hits.empty());
  // The body is centred at x 2, so a position beyond 4 means the shot went through it and did not
  // merely stop in front.
  EXPECT_GT(star->transform().position().x, 4.0f);
}

TEST_F(HandItemTest, BurstFiresEveryShotAndGoesBackWhenAllHaveEnded) {
  Entity* player = MakePlayer();
  Entity* burst = Use(u'd', player, true);
  ASSERT_NE(burst, nullptr);
  // The shots start together at the hero, so they need these 0.2 s of flight before their spread
  // can be measured.
  Physics(10);
  std::vector<Vec3> places;
  for (Entity* child : burst->children()) {
    EXPECT_TRUE(child->activeSelf());
    places.push_back(child->transform().position());
  }
  // They spread: some ahead, some behind, one higher than all, one lower.
  auto cmp = [](int axis) { return [axis](const Vec3& a, const Vec3& b) { return a[axis] < b[axis]; }; };
  EXPECT_GT(std::max_element(places.begin(), places.end(), cmp(0))->x, 0.8f);
  EXPECT_LT(std::min_element(places.begin(), places.end(), cmp(0))->x, -0.8f);
  // Heights about the hero's middle, where the burst's shots start (its pivot is at her feet).
  const float middle = 0.6875f;
  // That is above 1.1875 for the highest shot and, on the next line, below 0.1875 for the lowest.
  EXPECT_GT(std::max_element(places.begin(), places.end(), cmp(1))->y, middle + 0.5f);
  EXPECT_LT(std::min_element(places.begin(), places.end(), cmp(1))->y, middle - 0.5f);

  // In open air nothing stops them: the burst ends after its lifetime and can fire again.
  StepSeconds(burst->GetComponent<ShotBurst>()->lifeTime + 0.1f);
  EXPECT_FALSE(burst->activeSelf());
  Entity* again = Use(u'd', player, true);
  EXPECT_EQ(again, burst);
  // True only if the child and its parent are both on, so shots that ended one by one in the first
  // flight must all be switched on again by the second use.
  for (Entity* child : again->children()) EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(HandItemTest, BurstShotsBehindPushBackwards) {
  Entity* player = MakePlayer();
  Entity* ahead = MakeEnemy({2.5f, 0});
  Entity* behind = MakeEnemy({-2.5f, 0});
  Use(u'c', player, true);
  Physics(40);
  // Several shots may reach the same enemy, so no exact count is expected. The list must only be
  // non-empty before its first entry is read.
  ASSERT_FALSE(ahead->GetComponent<DamageProbe>()->hits.empty());
  ASSERT_FALSE(behind->GetComponent<DamageProbe>()->hits.empty());
  EXPECT_GT(ahead->GetComponent<DamageProbe>()->hits[0].dir, 0);
  // The hero faces +x, yet this push is negative: each shot takes the sign of its own flight, not
  // of the hero's facing.
  EXPECT_LT(behind->GetComponent<DamageProbe>()->hits[0].dir, 0);
  EXPECT_EQ(behind->GetComponent<DamageProbe>()->hits[0].ElementID, ELEMENT::Water);
}

// --- heals

class HealItemTest : public HandItemTest {
 protected:
  // Puts `count` of item c in slot 1 and in hand 0, as the attack step leaves it after a use.
  Hero& Hold(char16_t c, int count) {
    Hero& h = GameDataHolder::instance.GetCurrentHero();
    // A count of 0 with the id still in place is the state after the last one was taken, and it
    // lets a refused heal put the item back by raising the count.
    h.items[1] = Item{c, count};
    // Hands hold slot numbers, not item ids. Hand 0 is also the default of Use, so the item's
    // message leads back to slot 1.
    h.handItems[0] = 1;
    return h;
  }
};

TEST_F(HealItemTest, HealAtFullHealthIsRefusedGivesTheItemBackAndSwitchesOff) {
  Hero& h = Hold(u'1', 0);  // the last potion was just taken
  // minHP is the hero's current health, not a lower limit; the maximum follows from the upgrades
  // and is 100 without any.
  h.minHP = GameData::GetMaxHP(h.hpUpgrades);
  Entity* player = MakePlayer();
  auto texts = MakeTextPool();
  Entity* potion = Use(u'1', player, true);
  ASSERT_NE(potion, nullptr);
  // Read with no step after the use: the refusal, the refund and the switching off all happen
  // while "InitItem" is handled.
  EXPECT_FALSE(potion->activeSelf());
  EXPECT_EQ(h.items[1].count, 1);
  EXPECT_EQ(h.minHP, 100);
  EXPECT_EQ(player->GetComponent<SpriteRenderer>()->color, Color::Green());
  EXPECT_TRUE(Texts(texts).empty());
}

TEST_F(HealItemTest, HealOneBelowFullFillsToTheMaximumAndShowsTheFullValue) {
  Hero& h = Hold(u'1', 2);
  h.minHP = 99;
  Entity* player = MakePlayer();
  auto texts = MakeTextPool();
  Entity* potion = Use(u'1', player, true);
  EXPECT_EQ(h.minHP, 100);
  // Using the item takes nothing from the slot, since the attack step has already done so. An
  // applied heal therefore leaves the count as it was.
  EXPECT_EQ(h.items[1].count, 2);
  EXPECT_TRUE(potion->activeSelf());  // its effect plays, then it switches itself off
  // Only 1 point was missing, but the text shows the potion's own value and not the amount
  // restored.
  EXPECT_EQ(Texts(texts), (std::vector<std::string>{"<color=blue> +200 HP"}));
  StepSeconds(1.1f);
  EXPECT_FALSE(potion->activeSelf());
}

TEST_F(HealItemTest, MagicPotionRestoresMagicOrIsRefusedWhenFull) {
  Hero& h = Hold(u'2', 0);
  h.minMP = 5;
  Entity* player = MakePlayer();
  auto texts = MakeTextPool();
  Use(u'2', player, true);
  // 5 + 30 would be 35; the result stops at the maximum of 20.
  EXPECT_EQ(h.minMP, 20);
  EXPECT_EQ(Texts(texts), (std::vector<std::string>{"<color=green> +30 MP"}));
  EXPECT_EQ(h.items[1].count, 0);

  // Magic is now full from the first potion, so this one is refused and the count goes from 0 to
  // 1.
  Entity* second = Use(u'2', player, true);
  EXPECT_FALSE(second->activeSelf());
  EXPECT_EQ(h.items[1].count, 1);
}

// One use takes one item: an elixir that restores nothing gives one back, not one per part,
// and one that restores either part is spent.
TEST_F(HealItemTest, ElixirIsGivenBackOnceAndOnlyWhenItRestoredNothing) {
  struct Case {
    bool hpFull, mpFull;
    int countAfter;
  };
  // The count starts at 0. In the second case health refuses but magic goes from 3 to 20, so the
  // elixir counts as spent and the count stays 0.
  for (Case c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}, Case{false, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.hpFull) + std::to_string(c.mpFull));
    Engine::Reset();
    SetUp();
    Hero& h = Hold(u'8', 0);
    h.minHP = c.hpFull ? 100 : 10;
    h.minMP = c.mpFull ? 20 : 3;
    Entity* player = MakePlayer();
    // The returned probes are not needed; the pool only has to exist for the texts the heal may
    // show.
    MakeTextPool();
    Use(u'8', player, true);
    EXPECT_EQ(h.items[1].count, c.countAfter);
    EXPECT_EQ(h.minHP, 100);
    EXPECT_EQ(h.minMP, 20);
  }
}

TEST_F(HealItemTest, HealWithoutAPlayerHealthDoesNothing) {
  Hero& h = Hold(u'1', 0);
  h.minHP = 50;
  Entity* stand = Engine::CreateEntity("stand");
  Entity* potion = Use(u'1', stand, true);
  ASSERT_NE(potion, nullptr);
  EXPECT_EQ(h.minHP, 50);
  // With no PlayerHealth on the target there is no refusal either, so nothing is given back.
  EXPECT_EQ(h.items[1].count, 0);
}

}  // namespace
}  // namespace halvik
