// Breakable obstacles and water.
#include "EnemyTestSupport.h"
#include "enemies/MagicObstacle.h"
#include "enemies/WaterBlock.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMovement.h"

namespace halvik::test {
namespace {

using E = DamageMessage::ELEMENT;

// These tests hit breakable obstacles with damage messages and move a hero through water, then
// check the state after set stretches of simulated time. Obstacle cases spawn a prefab, send
// Damage with an element and read alpha, scale and the active flag during and after the break.
// Water cases that need a hero build one with MakeHero away from the water, then jump its body in
// and out. Hit points live in global hero data, so they are compared with a value read just
// before.
class ObstacleTest : public EnemyFixture {};

TEST_F(ObstacleTest, OnlyItsElementBreaksItWhateverTheAmount) {
  MakeProbePool("Clank", 2);
  Entity* ice = Spawn("Enemies/ObstacleIce", {0, 0});
  ice->SendMessage("Damage", DamageMessage(50, E::Weapon, 0));
  EXPECT_EQ(ActiveCount("Clank"), 1) << "a sword on ice: a spark and a clank";
  // A break is over within about 1.1 s, so an ice block still active and white after 1.2 s never
  // started one.
  StepSeconds(1.2f);
  EXPECT_TRUE(ice->activeSelf());
  EXPECT_EQ(ice->GetComponent<SpriteRenderer>()->color, Color::White());
  ice->SendMessage("Damage", DamageMessage(0, E::Fire, 0));
  EXPECT_EQ(ActiveCount("Clank"), 1) << "the fire that melts it makes none";
  // The waits bracket the fade: 0.5 s lands inside it, 0.5 + 0.6 = 1.1 s past its end.
  StepSeconds(0.5f);
  const float a = ice->GetComponent<SpriteRenderer>()->color.a;
  EXPECT_GT(a, 0.01f);
  EXPECT_LT(a, 0.99f) << "fading";
  StepSeconds(0.6f);
  EXPECT_FALSE(ice->activeSelf());
}

TEST_F(ObstacleTest, EachDeathTypeEndsWhereItShould) {
  struct Case {
    const char* prefab;
    E element;
    Vec3 endScale;
  };
  for (Case c : {Case{"Enemies/ObstacleCrate", E::Weapon, {1, 0, 1}}, Case{"Enemies/ObstacleBoulder", E::Earth, {0, 0, 0}}}) {
    // The framework calls SetUp once per test, so each case rebuilds the world by hand.
    Engine::Reset();
    SetUp();
    Entity* o = Spawn(c.prefab, {0, 0});
    o->transform().localScale = Vec3(2, 2, 2);  // the tweens start from 1 whatever the placement
    o->SendMessage("Damage", DamageMessage(1, c.element, 0));
    StepSeconds(0.5f);
    const Vec3 mid = o->transform().localScale;
    EXPECT_LT(mid.y, 1.0f) << c.prefab;
    EXPECT_GT(mid.y, 0.0f) << c.prefab;
    // The crate flattens in y while x stays 1; the boulder shrinks evenly, so x equals y.
    EXPECT_FLOAT_EQ(mid.x, c.endScale.x == 1 ? 1.0f : mid.y) << c.prefab;
    StepSeconds(0.6f);
    EXPECT_FALSE(o->activeSelf()) << c.prefab;
    EXPECT_EQ(o->transform().localScale, c.endScale) << c.prefab;
  }
}

TEST_F(ObstacleTest, AnEmptyListIsUnbreakableAndASecondHitRestartsNothingHarmful) {
  Entity* rock = Spawn("Enemies/ObstacleBoulder", {0, 0});
  rock->GetComponent<MagicObstacle>()->elementsToBreak.clear();
  rock->SendMessage("Damage", DamageMessage(9, E::Earth, 0));
  StepSeconds(1.2f);
  EXPECT_TRUE(rock->activeSelf());
  Entity* crate = Spawn("Enemies/ObstacleCrate", {3, 0});
  crate->SendMessage("Damage", DamageMessage(1, E::Weapon, 0));
  StepSeconds(0.5f);
  crate->SendMessage("Damage", DamageMessage(1, E::Weapon, 0));
  // Now 1.05 s after the first hit but only 0.55 s after the second, so only the first tween can
  // have finished.
  StepSeconds(0.55f);
  EXPECT_FALSE(crate->activeSelf()) << "the first tween to finish switches it off";
}

class WaterTest : public EnemyFixture {
 protected:
  // The hero as the water sees it: a body that moves, its health and its controller.
  Entity* MakeHero(Vec2 at) {
    Entity* p = Engine::CreateEntity("Player");
    p->tag = "Player";
    p->layer = Layer("Player");
    p->transform().SetPosition({at.x, at.y, 0});
    auto* b = p->AddComponent<Rigidbody2D>();
    b->SetGravityScale(0);
    p->AddComponent<BoxCollider2D>()->size = {0.6f, 1.2f};
    p->AddComponent<SpriteRenderer>();
    health = p->AddComponent<PlayerHealth>();
    movement = p->AddComponent<PlayerMovement>();
    // Disabled so the controller does not steer the body, while its moveSpeedScale can still be
    // read.
    movement->SetEnabled(false);
    return p;
  }
  // Still water keeps its surface at the placed height, which the splash check relies on; only the
  // bobbing test passes false.
  WaterBlock* MakeWater(const char* prefab, Vec2 at, bool still = true) {
    Entity* e = Prefabs::Instantiate(prefab, {at.x, at.y, 0});
    auto* w = e->GetComponent<WaterBlock>();
    w->dontMove = still;
    return w;
  }
  // Despite its name, minHP is the count that drops when the hero is hurt.
  static int HP() { return GameDataHolder::instance.GetCurrentHero().minHP; }
  PlayerHealth* health = nullptr;
  PlayerMovement* movement = nullptr;
};

TEST_F(WaterTest, HarmfulWaterHurtsAtOnceThenEachFullSecond) {
  Entity* hero = MakeHero({10, 0});
  MakeWater("Enemies/WaterHot", {0, 0});
  Step(2);
  const int hp = HP();
  hero->GetComponent<Rigidbody2D>()->SetPosition({0, 0});
  Step(2);
  EXPECT_EQ(HP(), hp - 2) << "on the first frame inside";
  EXPECT_FLOAT_EQ(movement->moveSpeedScale, 0.5f);
  health->damageTimer = 0;  // leave the hero's own invulnerability out of the count
  StepSeconds(0.9f);
  EXPECT_EQ(HP(), hp - 2);
  // Two steps and 0.9 s stay short of a full second; 0.15 s more passes it once, so one further
  // hit is due.
  StepSeconds(0.15f);
  EXPECT_EQ(HP(), hp - 4) << "a second later";
}

TEST_F(WaterTest, LeavingAfterNineTenthsMeansOneHit) {
  Entity* hero = MakeHero({10, 0});
  MakeWater("Enemies/WaterHot", {0, 0});
  Step(2);
  const int hp = HP();
  hero->GetComponent<Rigidbody2D>()->SetPosition({0, 0});
  Step(1);
  health->damageTimer = 0;
  StepSeconds(0.9f);
  hero->GetComponent<Rigidbody2D>()->SetPosition({10, 0});
  Step(1);
  // Two seconds outside would bring more hits if the damage timer kept running after the exit.
  StepSeconds(2);
  EXPECT_EQ(HP(), hp - 2);
  EXPECT_FLOAT_EQ(movement->moveSpeedScale, 1);
}

TEST_F(WaterTest, HarmlessWaterSlowsAndSplashesAtTheTopEdgeOnEachCrossing) {
  Entity* hero = MakeHero({10, 0.5f});
  WaterBlock* water = MakeWater("Enemies/Water", {0, 3});
  Step(2);
  const int hp = HP();
  hero->GetComponent<Rigidbody2D>()->SetPosition({1.5f, 3});
  auto in = StepWatching("Splash", 0.1f);
  EXPECT_FLOAT_EQ(movement->moveSpeedScale, 0.5f);
  EXPECT_TRUE(water->HeroInside());
  hero->GetComponent<Rigidbody2D>()->SetPosition({-12, 3});
  auto out = StepWatching("Splash", 0.1f);
  ASSERT_EQ(in.size(), 1u);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(in[0].position.x, 1.5f, 1e-4f);
  EXPECT_NEAR(in[0].position.y, 3 + 1 + 0.1f, 1e-4f) << "top edge plus 0.1";
  // The exit splash takes the hero's x after the jump, well outside the water, not the x of the
  // edge.
  EXPECT_NEAR(out[0].position.x, -12, 1e-4f);
  EXPECT_EQ(HP(), hp);
  EXPECT_FLOAT_EQ(movement->moveSpeedScale, 1);
  EXPECT_FALSE(water->HeroInside());
}

TEST_F(WaterTest, BobsDownHalfAUnitThenUpAUnitAtATenthPerSecond) {
  // From y = 10 at 0.1 per second: 9.75 after 2.5 s, 9.5 after 5 s, then 10.5 after 10 s more.
  WaterBlock* w = MakeWater("Enemies/Water", {0, 10}, false);
  StepSeconds(2.5f);
  EXPECT_NEAR(w->transform().position().y, 9.75f, 0.01f);
  StepSeconds(2.5f);
  // Each turn comes 0.01 short of the goal.
  EXPECT_NEAR(w->transform().position().y, 9.5f, 0.03f);
  // The turn at 9.51 comes after 4.9 s, so at 5 s the water has risen to about 9.52 and already
  // reports going up.
  EXPECT_TRUE(w->GoingUp());
  StepSeconds(10);
  EXPECT_NEAR(w->transform().position().y, 10.5f, 0.05f);
  EXPECT_FALSE(w->GoingUp());
}

TEST_F(WaterTest, ASecondWaterSharesTheSplashPool) {
  MakeWater("Enemies/Water", {0, 0});
  MakeWater("Enemies/Water", {10, 0});
  Step(1);
  EXPECT_TRUE(Log::Contains("The key Splash already exists."));
  // Ten, not twenty: the second water logs the duplicate key and adds nothing to the existing
  // pool.
  EXPECT_EQ(GameObjectPool::gameObjectPool["Splash"].size(), 10u);
}

}  // namespace
}  // namespace halvik::test
