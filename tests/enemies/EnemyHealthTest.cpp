// Enemy hit points through multipliers and defence, knock-back, flash, numbers; enemy shots.
#include "EnemyTestSupport.h"
#include "enemies/EnemyBullet.h"

#include <cmath>

namespace halvik::test {
namespace {

class EnemyHealthTest : public EnemyFixture {
 protected:
  // A target with health and a probe, gravity-free, mass 1.
  EnemyHealth* MakeTarget(int maxHealth = 10) {
    // Components wake at EndBuild, so maxHealth is in place before the health is filled from it.
    Engine::BeginBuild();
    Entity* e = Engine::CreateEntity("Slime");
    e->layer = Layer("Enemy");
    e->transform().SetPosition({0, 5, 0});
    auto* b = e->AddComponent<Rigidbody2D>();
    b->SetGravityScale(0);
    e->AddComponent<BoxCollider2D>();
    e->AddComponent<SpriteRenderer>();
    auto* h = e->AddComponent<EnemyHealth>();
    h->maxHealth = maxHealth;
    // Sits on the enemy itself, unlike the fixture's player probe, and counts the deaths announced
    // to this entity.
    target = e->AddComponent<DamageProbe>();
    Engine::EndBuild(e);
    return h;
  }
  DamageProbe* target = nullptr;
};

TEST_F(EnemyHealthTest, LossIsAmountTimesMultiplierThenDefence) {
  struct Case {
    int amount;
    DamageMessage::ELEMENT element;
    int multiplier, defense;
    // amount x multiplier / 100 with the fraction dropped, minus defense, never below 0. 10 at
    // 150% is 15, less 3 is 12; 7 at 50% is 3.5 and counts as 3; 1 at 50% is already 0. A negative
    // amount does not heal: -5 loses 0.
    int loss;
  };
  const Case cases[] = {
      {10, DamageMessage::ELEMENT::Fire, 150, 3, 12}, {1, DamageMessage::ELEMENT::Weapon, 50, 0, 0},
      {5, DamageMessage::ELEMENT::Weapon, 100, 5, 0}, {7, DamageMessage::ELEMENT::Earth, 50, 0, 3},
      {-5, DamageMessage::ELEMENT::Light, 100, 0, 0}, {4, DamageMessage::ELEMENT::Nil, 200, 1, 7},
  };
  for (const Case& c : cases) {
    Engine::Reset();
    SetUp();
    auto dmg = MakeProbePool("DMG", 3);
    // 20 is more than the largest loss in the table, 12, so no row kills the target.
    EnemyHealth* h = MakeTarget(20);
    // The table is indexed by the number of the element, so the row changes just the entry that
    // its own hit reads.
    h->multipliers[size_t(c.element)] = c.multiplier;
    h->defense = c.defense;
    h->entity().SendMessage("Damage", DamageMessage(c.amount, c.element, 0));
    EXPECT_EQ(h->MinHealth(), 20 - c.loss) << c.amount << " at " << c.multiplier << "% def " << c.defense;
    // This line carries the raw amount, before multiplier and defence, and is expected even for a
    // hit that takes nothing.
    EXPECT_TRUE(Log::Contains(fmt::format("Damaging Slime.  Initial info: {},{}", c.amount, EnumName(c.element))));
    if (c.loss > 0) {
      EXPECT_TRUE(Log::Contains(fmt::format("Damaging Slime for {} HP", c.loss)));
      EXPECT_EQ(Texts(dmg), std::vector<std::string>{fmt::format("<color=red>-{} HP", c.loss)});
      EXPECT_EQ(h->GetComponent<SpriteRenderer>()->color, Color::Red());
    } else {
      EXPECT_FALSE(Log::Contains("Damaging Slime for"));
      EXPECT_TRUE(Texts(dmg).empty());
      EXPECT_EQ(h->GetComponent<SpriteRenderer>()->color, Color::White());
    }
  }
}

TEST_F(EnemyHealthTest, KnockBackAndFlashOnlyWhenHurt) {
  EnemyHealth* h = MakeTarget();
  auto* body = h->GetComponent<Rigidbody2D>();
  h->entity().SendMessage("Damage", DamageMessage(3, DamageMessage::ELEMENT::Weapon, -0.4f));
  // Read with no physics step after the hit, so the knock-back has to change the velocity at once.
  EXPECT_NEAR(body->velocity().x, -10.0f, 1e-4f);
  EXPECT_EQ(h->GetComponent<SpriteRenderer>()->color, Color::Red());
  StepSeconds(0.12f);
  EXPECT_EQ(h->GetComponent<SpriteRenderer>()->color, Color::White());
  // Clears what is left of the first knock-back. The body is gravity-free, so any speed seen after
  // the second hit could only come from that hit.
  body->SetVelocity({0, 0});
  // 3 - 10 is below 0, so the next hit takes nothing and must not push either, although it carries
  // a direction.
  h->defense = 10;
  h->entity().SendMessage("Damage", DamageMessage(3, DamageMessage::ELEMENT::Weapon, 1));
  EXPECT_EQ(body->velocity(), Vec2(0, 0));
}

// A hit that lands but does no harm (nothing through the multiplier, or all taken by the
// defence) shows the spark and plays the clank of the pool "Clank" over the enemy; a hit that
// hurts does not.
TEST_F(EnemyHealthTest, AHarmlessHitClanksAndSparks) {
  struct Case {
    int multiplier, defense, amount;
    bool clank;
  };
  // 5 at 0% lets nothing through, 3 against a defence of 10 is taken whole, and 3 against 0 hurts.
  // The first two therefore clank and the third does not.
  for (const Case c : {Case{0, 0, 5, true}, Case{100, 10, 3, true}, Case{100, 0, 3, false}}) {
    SCOPED_TRACE(fmt::format("multiplier {}, defence {}, amount {}", c.multiplier, c.defense, c.amount));
    Engine::Reset();
    // The last row expects the clank line to be absent. The rows before it log that same text, so
    // the capture has to be emptied between rows.
    Log::ClearCapture();
    MakeProbePool("Clank", 3);
    EnemyHealth* h = MakeTarget();
    // Entry 0 is the one for Weapon, the element of the hit below.
    h->multipliers[0] = c.multiplier;
    h->defense = c.defense;
    h->entity().SendMessage("Damage", DamageMessage(c.amount, DamageMessage::ELEMENT::Weapon, 0));
    const std::vector<Entity*> sparks = Active("Clank");
    // Stops the test on a wrong count, because sparks[0] is read below.
    ASSERT_EQ(sparks.size(), c.clank ? 1u : 0u);
    EXPECT_EQ(Log::Contains("Clank: Slime takes no harm from Weapon"), c.clank);
    if (c.clank) {
      EXPECT_NEAR(sparks[0]->transform().position().x, 0, 1e-4f);
    }
  }
}

TEST_F(EnemyHealthTest, DiesOnTheHitThatEmptiesItAndComesBackFull) {
  EnemyHealth* h = MakeTarget(10);
  // Two hits of 4 leave 2 of 10, so no death yet. The third takes it to -2: the health is not held
  // at 0.
  for (int i = 0; i < 2; ++i) h->entity().SendMessage("Damage", DamageMessage(4, DamageMessage::ELEMENT::Weapon, 0));
  EXPECT_EQ(target->deaths, 0);
  h->entity().SendMessage("Damage", DamageMessage(4, DamageMessage::ELEMENT::Weapon, 0));
  EXPECT_EQ(target->deaths, 1);
  EXPECT_EQ(h->MinHealth(), -2);
  // The target has no Enemy component to deactivate it on death, so it can still be hit. Its
  // health is still -2, and the check announces a second death.
  h->entity().SendMessage("Damage", DamageMessage(0, DamageMessage::ELEMENT::Weapon, 0));
  EXPECT_EQ(target->deaths, 2) << "the check runs after a hit that does nothing";
  h->entity().SetActive(false);
  h->entity().SetActive(true);
  EXPECT_EQ(h->MinHealth(), 10);
}

TEST_F(EnemyHealthTest, AMissingNumberPoolStillCountsTheHit) {
  EnemyHealth* h = MakeTarget(10);
  // No pool "DMG" exists here. The failed lookup is logged, but the loss of 4 still has to be
  // counted.
  h->entity().SendMessage("Damage", DamageMessage(4, DamageMessage::ELEMENT::Weapon, 0));
  EXPECT_EQ(h->MinHealth(), 6);
  EXPECT_TRUE(Log::Contains("Key DMG does not exist."));
}

TEST_F(EnemyHealthTest, AShortTableRefusesTheHitInsteadOfReadingPastIt) {
  EnemyHealth* h = MakeTarget(10);
  // Leaves entries 0 to 2, so element 7 lies past the end. The hit is then dropped as a whole,
  // with no default multiplier in its place, and the health stays at 10.
  h->multipliers.resize(3, 100);
  h->entity().SendMessage("Damage", DamageMessage(4, DamageMessage::ELEMENT::Light, 0));
  EXPECT_EQ(h->MinHealth(), 10);
  EXPECT_TRUE(Log::Contains("no multiplier for element 7"));
}

class EnemyBulletTest : public EnemyFixture {
 protected:
  EnemyBullet* MakeShot(Vec2 at, Vec3 scale, float gravityScale = 0) {
    Engine::BeginBuild();
    Entity* e = Engine::CreateEntity("Shot");
    e->layer = Layer("EnemyShot");
    e->transform().SetPosition({at.x, at.y, 0});
    // Set before EndBuild, as the shot takes its direction from the scale.
    e->transform().localScale = scale;
    auto* b = e->AddComponent<Rigidbody2D>();
    // The body's own gravity is off; a shot that should fall gets its gravity through
    // EnemyBullet's gravityScale.
    b->SetGravityScale(0);
    b->SetMass(0.1f);
    e->AddComponent<BoxCollider2D>()->size = {0.3f, 0.3f};
    auto* s = e->AddComponent<EnemyBullet>();
    s->gravityScale = gravityScale;
    Engine::EndBuild(e);
    return s;
  }
};

TEST_F(EnemyBulletTest, FliesTheWayItsScalePointsAtFiveOverRootThree) {
  auto* left = MakeShot({0, 0}, {-1, 1, 1});
  auto* big = MakeShot({0, 5}, {2, 2, 2});
  Physics(50);
  // The x part of the scale brought to length 1, times 5: (-1, 1, 1) has length root 3, which
  // gives about -2.89. (2, 2, 2) is twice as long but points the same way as (1, 1, 1), so size
  // does not change the speed.
  const float speed = 5 / std::sqrt(3.0f);
  EXPECT_NEAR(left->GetComponent<Rigidbody2D>()->velocity().x, -speed, 1e-3f);
  // 50 steps of 0.02 s are one second, so the distance equals the speed. The y part of the scale
  // is not used: the shot stays level.
  EXPECT_NEAR(left->transform().position().x, -speed, 0.1f);
  EXPECT_NEAR(left->transform().position().y, 0, 1e-4f);
  EXPECT_NEAR(big->GetComponent<Rigidbody2D>()->velocity().x, speed, 1e-3f);
}

TEST_F(EnemyBulletTest, ALiftedShotRisesThenFalls) {
  auto* s = MakeShot({0, 0}, {1, 1, 1}, 1);
  s->entity().SendMessage("SetGravity", 2.0f);
  Physics(1);
  EXPECT_NEAR(s->GetComponent<Rigidbody2D>()->velocity().y, 2 - 9.8f * 0.02f, 1e-4f);
  Physics(9);  // 0.2 s: 2 - 9.8 x 0.2 = 0.04
  EXPECT_GT(s->GetComponent<Rigidbody2D>()->velocity().y, 0);
  // The eleventh step takes off another 0.196, from 0.04 to about -0.16, so the shot turns exactly
  // here.
  Physics(1);
  EXPECT_LT(s->GetComponent<Rigidbody2D>()->velocity().y, 0);
  s->entity().SetActive(false);
  s->entity().SetActive(true);
  EXPECT_EQ(s->Gravity(), 0) << "a reused shot starts level";
}

TEST_F(EnemyBulletTest, AWallEndsItQuietlyThePlayerTakesOneHit) {
  MakeWall({-2, 0}, {1, 4});
  MakePlayer({2, 0});
  auto* toWall = MakeShot({0, 0}, {-1, 1, 1});
  auto* toPlayer = MakeShot({0.5f, 0}, {1, 1, 1});
  toPlayer->playerDamage = 7;
  // 1.2 s is enough for both: at about 2.89 units/s the wall is 1.35 units away, some 0.47 s, and
  // the player 0.95 units, some 0.33 s.
  Physics(60);
  EXPECT_FALSE(toWall->entity().activeSelf());
  EXPECT_FALSE(toPlayer->entity().activeSelf());
  ASSERT_EQ(player->hits.size(), 1u);
  EXPECT_EQ(player->hits[0].Amount, 7);
  EXPECT_EQ(player->hits[0].ElementID, DamageMessage::ELEMENT::Fire);
  EXPECT_FLOAT_EQ(player->hits[0].dir, 1);
}

}  // namespace
}  // namespace halvik::test
