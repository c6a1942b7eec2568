// The floating and flying kinds: detection, volleys, discharges and charges.
#include "EnemyTestSupport.h"
#include "enemies/GhostEnemy.h"
#include "enemies/JellyfishEnemy.h"
#include "enemies/WaspEnemy.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace halvik::test {
namespace {

class FlyersTest : public EnemyFixture {};

TEST_F(FlyersTest, GhostIdlesWithinAUnitUntilThePlayerIsNear) {
  // Just out of reach: at 6.5 units the ghost must not notice the player, while the next test has
  // it found at 5.9.
  MakePlayer({6.5f, 5});
  GhostEnemy* g = Spawn("Enemies/GhostEnemy", {0, 5})->GetComponent<GhostEnemy>();
  // Both start at the spawn height and widen with each frame, so together they give the full range
  // of the bobbing.
  float lo = 5, hi = 5;
  for (int i = 0; i < 300; ++i) {
    Step();
    lo = std::min(lo, g->transform().position().y);
    hi = std::max(hi, g->transform().position().y);
  }
  EXPECT_FALSE(g->FoundPlayer());
  EXPECT_GE(lo, 4.0f);
  EXPECT_LE(hi, 6.0f);
  EXPECT_LT(lo, 4.6f) << "bobs down";
  EXPECT_GT(hi, 5.4f) << "and up";
  // ActiveCount gives -1 for a missing pool, so 0 also proves that the fireball pool exists.
  EXPECT_EQ(ActiveCount("GhostFireball"), 0);
}

TEST_F(FlyersTest, GhostFiresItsFirstVolleyFiveSecondsAfterFindingThePlayer) {
  MakePlayer({5.9f, 5});
  GhostEnemy* g = Spawn("Enemies/GhostEnemy", {0, 5})->GetComponent<GhostEnemy>();
  Step(2);
  ASSERT_TRUE(g->FoundPlayer());
  const float found = Time::time;
  Step(1);
  EXPECT_EQ(g->TargetPos(), Vec2(5.9f, 5));
  // The shots are due at about 5.0, 5.2 and 5.4 s, so 5.5 s takes in one whole volley.
  auto shots = StepWatching("GhostFireball", 5.5f);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NEAR(shots[0].time - found, 5.0f, 0.05f);
  EXPECT_NEAR(shots[1].time - shots[0].time, 0.2f, 0.04f);
  EXPECT_NEAR(shots[2].time - shots[1].time, 0.2f, 0.04f);
  EXPECT_FLOAT_EQ(shots[1].position.y, shots[0].position.y + 1);
  EXPECT_FLOAT_EQ(shots[2].position.y, shots[0].position.y) << "first and third at the same height";
  EXPECT_EQ(shots[0].scale, Vec3(1, 1, 1)) << "towards the player on its right";
}

TEST_F(FlyersTest, JellyfishChasesTwoAndAHalfSecondsThenDischargesBothWays) {
  Entity* p = MakePlayer({4, 5});
  JellyfishEnemy* j = Spawn("Enemies/JellyfishEnemy", {0, 5})->GetComponent<JellyfishEnemy>();
  Step(2);
  ASSERT_TRUE(j->FoundPlayer());
  const float found = Time::time;
  p->transform().SetPosition({40, 5, 0});  // runs far away: the chase goes on
  Step(2);
  EXPECT_EQ(j->TargetPos(), Vec2(40, 5));
  // With the frames already stepped this is still short of 2.5 s after the find; the 0.3 s that
  // follow go past it.
  StepSeconds(2.3f);
  EXPECT_EQ(j->TargetPos(), Vec2(40, 5));
  StepSeconds(0.3f);
  // (0, 0) is the value for no target, so the jellyfish is no longer pushed while it waits to
  // discharge.
  EXPECT_EQ(j->TargetPos(), Vec2(0, 0)) << "stops after 2.5 s";
  auto bolts = StepWatching("JellyfishLightning", 1.5f);
  ASSERT_EQ(bolts.size(), 4u);
  EXPECT_NEAR(bolts[0].time - found, 4.0f, 0.1f);
  const Vec3 c = j->transform().position();
  int left = 0, right = 0;
  for (const auto& b : bolts) {
    // Equal times mean that all four bolts came out in the same frame.
    EXPECT_EQ(b.time, bolts[0].time) << "one discharge";
    if (b.scale.x < 0) {
      ++left;
      EXPECT_NEAR(b.position.x, c.x - 1, 0.05f);
    } else {
      ++right;
      EXPECT_NEAR(b.position.x, c.x + 1, 0.05f);
    }
    // Together with the x checks this puts the bolts 1 unit to the side and half a unit above or
    // below the centre, each pointing outwards.
    EXPECT_NEAR(std::fabs(b.position.y - c.y), 0.5f, 0.05f);
  }
  EXPECT_EQ(left, 2);
  EXPECT_EQ(right, 2);
  Step(2);
  // The player is 40 units away by now, so the new chase does not depend on finding it nearby
  // again.
  EXPECT_EQ(j->TargetPos(), Vec2(40, 5)) << "chases again, never idles";
}

class WaspTest : public EnemyFixture {
 protected:
  WaspEnemy* MakeWasp(Vec2 at, bool gravityFree) {
    return MakeEnemy<WaspEnemy>(at, [&](WaspEnemy& w, Rigidbody2D& b) {
      w.ignoreGravity = gravityFree;
      b.SetDrag(2);
    });
  }
};

TEST_F(WaspTest, AGravityFreeWaspStingsItselfOnAWall) {
  auto dmg = MakeProbePool("DMG", 5);
  MakeWall({3, 5}, {0.5f, 6});
  MakePlayer({6, 5});
  WaspEnemy* w = MakeWasp({0, 5}, true);
  StepSeconds(1.5f);
  // The wall stands between wasp and player. The health starts at 10 and one sting costs 3; the
  // single number below shows that the wasp is not stung again while it stays there.
  EXPECT_EQ(w->GetComponent<EnemyHealth>()->MinHealth(), 7);
  EXPECT_EQ(Texts(dmg), std::vector<std::string>{"<color=red>-3 HP"});
  EXPECT_FALSE(w->Charging());
}

TEST_F(WaspTest, AWaspUnderGravityTakesNothingFromTheWall) {
  MakeFloor();
  MakeWall({3, 2}, {0.5f, 4});
  MakePlayer({6, 0.9f});
  WaspEnemy* w = MakeWasp({0, 0.4f}, false);
  StepSeconds(1.5f);
  EXPECT_EQ(w->GetComponent<EnemyHealth>()->MinHealth(), 10);
  // The wall ends this charge too; only the damage depends on ignoreGravity.
  EXPECT_FALSE(w->Charging());
}

TEST_F(WaspTest, AHitEndsTheChargeAtOnce) {
  // Just inside the 8 units at which a charge begins.
  MakePlayer({7.9f, 5});
  WaspEnemy* w = MakeEnemy<WaspEnemy>({0, 5}, [](WaspEnemy& e, Rigidbody2D& b) {
    e.ignoreGravity = true;
    b.SetMass(20);  // slow to get going: the charge is still on when the hit comes
  });
  Physics(3);
  ASSERT_TRUE(w->Charging());
  EXPECT_EQ(w->maxVelocity, 8);
  w->entity().SendMessage("Damage", DamageMessage(1, DamageMessage::ELEMENT::Weapon, 0));
  Physics(2);  // the routine sees the hit after the next step and leaves the charge
  EXPECT_FALSE(w->Charging());
  EXPECT_NEAR(w->TargetPos().y, w->GetComponent<Rigidbody2D>()->position().y + 0.5f, 0.05f) << "hovers";
}

TEST_F(WaspTest, FarAwayItOnlyFollowsSlowly) {
  MakePlayer({8.5f, 5});
  WaspEnemy* w = MakeWasp({0, 5}, true);
  float fastest = 0;
  for (int i = 0; i < 12; ++i) {  // short of closing to 8 units
    Physics(1);
    fastest = std::max(fastest, std::fabs(w->GetComponent<Rigidbody2D>()->velocity().x));
    ASSERT_FALSE(w->Charging()) << i << " x " << w->transform().position().x << " v " << w->GetComponent<Rigidbody2D>()->velocity().x;
  }
  EXPECT_EQ(w->maxVelocity, 1);
  // The push is withheld only from 1 unit/s upwards, so a body just below that can still gain one
  // step's 60 x 0.02 = 1.2, which makes 2.2 the limit.
  EXPECT_LT(fastest, 1 + 60 * 0.02f + 1e-3f) << "pushes only below 1 unit/s";
  EXPECT_EQ(w->TargetPos(), Vec2(8.5f, 5));
}

TEST_F(WaspTest, TheTemplateCoastsIntoItsChargeTarget) {
  Entity* p = MakePlayer({6, 5});
  WaspEnemy* w = Spawn("Enemies/WaspEnemy", {0, 5})->GetComponent<WaspEnemy>();
  Physics(3);
  ASSERT_TRUE(w->Charging());
  // The charge keeps to the place where the player was when it began, (6, 5), and does not follow
  // the player to x = 60.
  p->transform().SetPosition({60, 5, 0});  // nothing to touch: only the distance can end it
  float t = 0;
  while (w->Charging()) {
    Physics(1);
    t += 0.02f;
    // Also bounds the loop: a charge that never ended would otherwise hang the test.
    ASSERT_LT(t, 4.0f) << "stuck at " << w->transform().position().x;
  }
  EXPECT_LE(glm::distance(Vec2(w->transform().position()), Vec2(6, 5)), 1.05f);
}

}  // namespace
}  // namespace halvik::test
