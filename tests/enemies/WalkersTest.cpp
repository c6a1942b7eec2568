// The walking and jumping kinds on the timings of their routines.
#include "EnemyTestSupport.h"
#include "enemies/FuzzyEnemy.h"
#include "enemies/Goblin.h"
#include "enemies/MusicalNoteEnemy.h"
#include "enemies/ScorpionEnemy.h"
#include "enemies/SpikerEnemy.h"

#include <cmath>

namespace halvik::test {
namespace {

// These tests put one walking or jumping enemy on a built floor, usually with a player or walls at
// chosen distances, and step until its routine reaches a known point. They then compare velocity,
// target, direction or the number of active shots with the expected timing. Loops that wait for an
// event carry a time or frame limit, so an enemy that never acts fails the test instead of hanging
// it. Distances just below and on a threshold show which side the limit belongs to.
class WalkersTest : public EnemyFixture {};

TEST_F(WalkersTest, FuzzyHopsHarderFartherAndOnTheSpotFarAway) {
  struct Case {
    float distance;
    float vx;  // impulse over mass 1
  };
  // Below 5 units the hop pushes 5 towards the player, from 5 to below 12 it pushes 15, and from
  // 12 on it goes straight up.
  for (Case c : {Case{4.9f, 5}, Case{-4.9f, -5}, Case{5, 15}, Case{11.9f, 15}, Case{12, 0}, Case{-20, 0}}) {
    Engine::Reset();
    SetUp();
    MakeFloor();
    MakePlayer({c.distance, 0.9f});
    auto* f = MakeEnemy<FuzzyEnemy>({0, 0.4f}, [](FuzzyEnemy& e, Rigidbody2D&) { e.jumpHeight = 3; });
    auto* body = f->GetComponent<Rigidbody2D>();
    // An upward speed of 1 marks the hop; the frame limit ends the wait if none comes.
    int frames = 0;
    while (body->velocity().y < 1 && frames++ < 30) Step();
    ASSERT_LT(frames, 30) << "no hop at " << c.distance;
    EXPECT_NEAR(body->velocity().x, c.vx, 0.05f) << "at " << c.distance;
  }
}

TEST_F(WalkersTest, FuzzyInTheAirWaitsUntilItLands) {
  MakeFloor();
  MakePlayer({3, 0.9f});
  auto* f = MakeEnemy<FuzzyEnemy>({0, 6}, [](FuzzyEnemy& e, Rigidbody2D&) { e.jumpHeight = 3; });
  auto* body = f->GetComponent<Rigidbody2D>();
  while (!f->IsGrounded()) {
    EXPECT_EQ(body->velocity().x, 0) << "no hop in the air";
    Step();
    ASSERT_LT(Time::time, 3.0f);
  }
  // The player is 3 units away, so the hop after landing is the near one with a sideways speed of
  // about 5.
  Step(3);
  EXPECT_GT(body->velocity().x, 4);
}

TEST_F(WalkersTest, SpikerTurnsAtAWallAndAimsThreeUnitsTheOtherWay) {
  MakeFloor();
  MakeWall({-3.5f, 2}, {1, 4});  // face at x = -3
  MakeWall({4.5f, 2}, {1, 4});   // face at x = 4
  auto* s = MakeEnemy<SpikerEnemy>({0, 0.4f}, [](SpikerEnemy& e, Rigidbody2D& b) {
    e.lm = 1 << 0;
    b.SetDrag(2);
  });
  Step(2);
  EXPECT_TRUE(s->GoingLeft());
  // The target was set from an earlier position and the body has moved since, hence the wide
  // tolerance.
  EXPECT_NEAR(s->TargetPos().x, s->GetComponent<Rigidbody2D>()->position().x - 3, 0.2f);
  while (s->GoingLeft()) {
    Step();
    ASSERT_LT(Time::time, 10.0f) << "never reached the wall";
  }
  // The wall face is at -3, so a ray 1 unit long first touches it at about x = -2.
  EXPECT_LT(s->GetComponent<Rigidbody2D>()->position().x, -1.95f) << "the ray is 1 unit long";
  Step();
  EXPECT_NEAR(s->TargetPos().x, s->GetComponent<Rigidbody2D>()->position().x + 3, 0.2f);
  while (!s->GoingLeft()) {
    Step();
    ASSERT_LT(Time::time, 20.0f) << "never reached the right wall";
  }
  // Likewise on the right: the face at 4 less the ray's 1 unit gives a turn near x = 3.
  EXPECT_GT(s->GetComponent<Rigidbody2D>()->position().x, 2.95f);
}

TEST_F(WalkersTest, ScorpionBurstsFourArcingShotsWithinTen) {
  MakePlayer({9.9f, 5});
  auto* s = MakeEnemy<ScorpionEnemy>({0, 5}, [](ScorpionEnemy& e, Rigidbody2D&) {
    e.ignoreGravity = true;  // hovering keeps the shots clear of any floor
    e.bulletPrefab.name = "Enemies/ScorpionBullet";
  });
  Step(2);  // looks for the player at the end of the first frame, aims at the end of the second
  // The aim goes 5 units past the player: 9.9 + 5 = 14.9.
  EXPECT_EQ(s->TargetPos(), Vec2(14.9f, 5));
  StepSeconds(0.15f);
  EXPECT_EQ(ActiveCount("ScorpionBullet"), 0);
  StepSeconds(0.15f);
  ASSERT_EQ(ActiveCount("ScorpionBullet"), 1);
  Entity* first = Active("ScorpionBullet")[0];
  EXPECT_EQ(first->transform().localScale, Vec3(1, 1, 1));
  EXPECT_NEAR(first->transform().position().y, 6, 0.2f) << "one unit up";
  EXPECT_GT(first->GetComponent<Rigidbody2D>()->velocity().y, 1) << "leaves rising";
  StepSeconds(0.6f);
  EXPECT_EQ(ActiveCount("ScorpionBullet"), 4);
  EXPECT_EQ(s->TargetPos(), Vec2(0, 0)) << "stands after the burst";
  StepSeconds(1.5f);
  EXPECT_EQ(ActiveCount("ScorpionBullet"), 4) << "two seconds of standing";
}

TEST_F(WalkersTest, ScorpionAtTenOnlyLooks) {
  MakePlayer({-10, 5});
  auto* s = MakeEnemy<ScorpionEnemy>({0, 5}, [](ScorpionEnemy& e, Rigidbody2D&) {
    e.ignoreGravity = true;
    e.bulletPrefab.name = "Enemies/ScorpionBullet";
  });
  // Three seconds would hold a whole burst, which in range is over in under one second, so no
  // shots means that ten itself is out of range.
  StepSeconds(3);
  EXPECT_EQ(ActiveCount("ScorpionBullet"), 0);
  EXPECT_EQ(s->TargetPos(), Vec2(0, 0));
}

class GoblinTest : public EnemyFixture {
 protected:
  Goblin* MakeGoblin(Vec2 at) {
    Entity* e = Spawn("Enemies/Goblin", at);
    return e->GetComponent<Goblin>();
  }
};

TEST_F(GoblinTest, PatrolsToEachEndThrowingOneFireballOutwards) {
  MakeFloor();
  // Far outside the chase range, so the goblin keeps to its patrol.
  MakePlayer({40, 0.9f});
  Goblin* g = MakeGoblin({0, 0.5f});
  auto* body = g->GetComponent<Rigidbody2D>();
  float minX = 0;
  while (ActiveCount("GoblinFireball") < 1) {
    Step();
    minX = std::min(minX, body->position().x);
    ASSERT_LT(Time::time, 8.0f) << "never reached the left end (x " << body->position().x << ")";
  }
  EXPECT_LE(body->position().x, -4);
  Entity* ball = Active("GoblinFireball")[0];
  EXPECT_EQ(ball->transform().localScale.x, -1) << "thrown outwards";
  EXPECT_NEAR(ball->transform().position().y, body->position().y + 1.25f, 0.1f);
  EXPECT_EQ(g->TargetPos(), Vec2(0, 0)) << "stands";
  // The goblin stands for between 0.35 and 0.45 s after the throw; these two waits close in on
  // that moment.
  StepSeconds(0.35f);
  EXPECT_EQ(g->TargetPos(), Vec2(0, 0));
  EXPECT_EQ(ActiveCount("GoblinFireball"), 1) << "one fireball at the end";
  StepSeconds(0.1f);
  EXPECT_NEAR(g->TargetPos().x, 5, 1e-4f) << "then heads for the other end";
  while (ActiveCount("GoblinFireball") < 2) {
    Step();
    ASSERT_LT(Time::time, 20.0f) << "never reached the right end (x " << body->position().x << ")";
  }
  EXPECT_GE(body->position().x, 4);
  Entity* second = Active("GoblinFireball")[1];
  EXPECT_EQ(second->transform().localScale.x, 1);
  EXPECT_FALSE(g->Chasing());
}

TEST_F(GoblinTest, ChasesAgainAtFourteenGivesUpAtFifteen) {
  // 15 itself sits on the rounding of two body positions: just past it.
  for (float d : {14.0f, 15.02f}) {
    Engine::Reset();
    SetUp();
    MakeFloor(-200, 200);
    // Close enough to start the chase, which must be on before the distance for giving up can be
    // tested.
    Entity* p = MakePlayer({5.5f, 0.9f});
    Goblin* g = MakeGoblin({0, 0.5f});
    Step(3);
    ASSERT_TRUE(g->Chasing());
    // Too heavy to move from now on, so the distance at the end of each cycle is d.
    g->GetComponent<Rigidbody2D>()->SetMass(1e7f);
    g->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    g->GetComponent<Rigidbody2D>()->SetPosition({0, g->transform().position().y});
    p->transform().SetPosition({d, 0.9f, 0});
    // Two waits of 2.95 s cover two cycles of 2.9 s, so the distance d is judged at the end of at
    // least one full cycle.
    StepSeconds(2.95f * 2);
    if (d < 15) EXPECT_TRUE(g->Chasing()) << d;
    else EXPECT_FALSE(g->Chasing()) << d;
  }
}

TEST_F(GoblinTest, ChasingAimsAtThePlayerAndThrowsEveryCycle) {
  MakeFloor();
  MakePlayer({-4, 3});  // on a ledge out of reach: the fireballs pass below
  Goblin* g = MakeGoblin({0, 0.5f});
  Step(3);
  ASSERT_TRUE(g->Chasing());
  EXPECT_NEAR(g->TargetPos().x, -4, 1e-4f);
  StepSeconds(2.85f);
  int fire = 0;
  // A fireball that struck the player may no longer be active, so Fire hits are added to the
  // active ones.
  for (auto& h : player->hits) fire += h.ElementID == DamageMessage::ELEMENT::Fire;
  EXPECT_EQ(ActiveCount("GoblinFireball") + fire, 1) << "one fireball per 2.9 s cycle";
}

TEST_F(WalkersTest, MusicalNoteTurnsOnSideContactsOnly) {
  MakeFloor();
  MakeWall({-8.5f, 2}, {1, 4});
  auto* n = MakeEnemy<MusicalNoteEnemy>({0, 3}, [](MusicalNoteEnemy& e, Rigidbody2D& b) {
    e.jumpHeight = 4;
    b.SetDrag(0.5f);
  });
  // Lands and bounces along without turning.
  StepSeconds(0.5f);
  EXPECT_EQ(n->HorizontalDirection(), -1);
  // The note starts out leftwards, so last begins at -1 and only real reversals count. Floor
  // bounces on the way to the wall would push the count above 1 if they turned it.
  int turns = 0;
  float last = -1;
  while (Time::time < 12) {
    Step();
    if (n->HorizontalDirection() != last) {
      ++turns;
      last = n->HorizontalDirection();
    }
    if (turns == 1 && n->transform().position().x > -1) break;
  }
  EXPECT_EQ(turns, 1) << "one reversal at the wall";
  EXPECT_EQ(n->HorizontalDirection(), 1);
}

TEST_F(WalkersTest, MusicalNoteTurnsOffThePlayersSide) {
  MakeFloor();
  MakePlayer({-3, 0.9f});
  auto* n = MakeEnemy<MusicalNoteEnemy>({0, 0.4f}, [](MusicalNoteEnemy& e, Rigidbody2D& b) {
    e.jumpHeight = 2;
    b.SetDrag(0.5f);
  });
  while (player->hits.empty() && Time::time < 8) Step();
  ASSERT_EQ(player->hits.size(), 1u);
  // The note started leftwards, towards the player at x = -3, so 1 means the contact sent it back.
  EXPECT_EQ(n->HorizontalDirection(), 1);
}

}  // namespace
}  // namespace halvik::test
