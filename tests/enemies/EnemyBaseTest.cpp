// The base every kind shares: start-up wait, target push, hop, facing, contact damage, reward.
#include "EnemyTestSupport.h"
#include "player/PlayerMovement.h"

namespace halvik::test {
namespace {

// A kind that counts its start-up and lets the test set its target.
class ProbeEnemy : public Enemy {
 public:
  // Goes up as soon as the body of MainRoutine is entered, before its first co_await, so 0 proves
  // that the coroutine has not begun.
  int routineRuns = 0;
  int starts = 0;
  bool routineBeforeStart = false;
  Routine MainRoutine() override {
    ++routineRuns;
    co_await NextFrame();
  }
  void OnEnemyStart() override {
    ++starts;
    // Taken at the moment of the start, so it holds the order of the two calls: true means the
    // routine's body was entered before OnEnemyStart.
    routineBeforeStart = routineRuns > 0;
  }
  void SetTarget(Vec2 t) { targetPos = t; }
  void AimAtPlayer() { TargetPlayer(); }
};

class EnemyBaseTest : public EnemyFixture {};

TEST_F(EnemyBaseTest, StartsAtOnceWithoutAnEventTheRoutineFirst) {
  // No frame is stepped before the checks, so with no event running the whole start-up has to
  // finish inside MakeEnemy.
  auto* e = MakeEnemy<ProbeEnemy>({0, 5});
  EXPECT_EQ(e->starts, 1);
  EXPECT_TRUE(e->routineBeforeStart);
  EXPECT_TRUE(e->Started());
  EXPECT_EQ(Enemy::EnemyCount, 1);
}

TEST_F(EnemyBaseTest, WaitsForARunningEventYetFallsAndHurts) {
  // The player's box is 1.8 high, so a centre at 0.9 stands it on the floor. The enemy, 0.4 in
  // half height, lands on its head at about y = 2.2.
  MakePlayer({0, 0.9f});
  MakeFloor();
  DialogueHandler::IS_RUNNING = true;
  auto* e = MakeEnemy<ProbeEnemy>({0, 4});
  Step(60);
  EXPECT_EQ(e->starts, 0);
  EXPECT_EQ(e->routineRuns, 0);
  EXPECT_LT(e->transform().position().y, 3.5f) << "still falls";
  EXPECT_EQ(player->hits.size(), 1u) << "still hurts on contact";
  DialogueHandler::IS_RUNNING = false;
  Step(2);
  EXPECT_EQ(e->starts, 1);
  EXPECT_TRUE(e->routineBeforeStart);
}

TEST_F(EnemyBaseTest, StartUpWaitPollsOnRealTimeWhileTheGameIsSlowed) {
  DialogueHandler::IS_RUNNING = true;
  auto* e = MakeEnemy<ProbeEnemy>({0, 4});
  // A second of game time now takes 50,000 real seconds, so a wait counted in game time could not
  // end within the two frames stepped after the event.
  Time::timeScale = 0.00002f;
  Step(3);
  DialogueHandler::IS_RUNNING = false;
  Step(2);
  EXPECT_EQ(e->starts, 1);
  Time::timeScale = 1;
}

struct PushCase {
  Vec2 offset;      // target minus body
  bool gravityFree;
  // Dividing by 0.02 gives the force: 1.2 means 60 sideways, 3.0 means 150 up or down. The rows
  // put the edge of the dead band between 1.5 and 2.5 sideways and between 0.2 and 0.3 vertically;
  // the last row shows both axes pushed in the same step.
  Vec2 velocity;    // after one physics step, mass 1: force x 0.02
};

TEST_F(EnemyBaseTest, PushesOnlyBeyondTheDeadBands) {
  const PushCase cases[] = {
      {{1.5f, 0}, true, {0, 0}},        {{2.5f, 0}, true, {1.2f, 0}},   {{-2.5f, 0}, true, {-1.2f, 0}},
      {{0, 0.2f}, true, {0, 0}},        {{0, 0.3f}, true, {0, 3.0f}},   {{0, -0.3f}, true, {0, -3.0f}},
      {{-3, 1}, true, {-1.2f, 3.0f}},
  };
  for (const auto& c : cases) {
    // GoogleTest calls SetUp once per test, so each row has to clear the world and set it up again
    // by hand.
    Engine::Reset();
    SetUp();
    auto* e = MakeEnemy<ProbeEnemy>({10, 10}, [&](ProbeEnemy& p, Rigidbody2D&) { p.ignoreGravity = c.gravityFree; });
    // Measured from (10, 10) so that no row puts its target on (0, 0), which counts as having no
    // target.
    e->SetTarget(Vec2(10, 10) + c.offset);
    Physics(1);
    const Vec2 v = e->GetComponent<Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-3f) << "offset " << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(v.y, c.velocity.y, 1e-3f) << "offset " << c.offset.x << "," << c.offset.y;
  }
}

TEST_F(EnemyBaseTest, NoTargetNoPushEvenAtAPlayerOnTheOrigin) {
  MakePlayer({0, 0});
  auto* e = MakeEnemy<ProbeEnemy>({10, 10}, [](ProbeEnemy& p, Rigidbody2D&) { p.ignoreGravity = true; });
  // The player's place (0, 0) is also the value for no target. At 10 units on both axes the dead
  // bands cannot explain the missing push; only that rule can.
  e->AimAtPlayer();
  Physics(5);
  EXPECT_EQ(e->GetComponent<Rigidbody2D>()->velocity(), Vec2(0, 0));
  EXPECT_EQ(e->TargetPos(), Vec2(0, 0));
}

TEST_F(EnemyBaseTest, HopsOnlyForATargetJustAbove) {
  MakeFloor();
  auto* low = MakeEnemy<ProbeEnemy>({0, 0.4f});
  auto* high = MakeEnemy<ProbeEnemy>({6, 0.4f});
  Physics(3);  // settle on the floor
  // Both bodies rest with their centres near 0.4, so this target is 0.1 above its enemy and the
  // next one 1.0 above. Only the first is close enough for a hop.
  low->SetTarget({0, 0.5f});
  high->SetTarget({6, 1.4f});
  Physics(1);
  EXPECT_TRUE(low->IsGrounded());
  EXPECT_GT(low->GetComponent<Rigidbody2D>()->velocity().y, 2.0f);
  EXPECT_NEAR(low->JumpTimer(), 0.1f, 1e-4f);
  // A gravity-free enemy would get 3.0 of upward speed from a target this high. Staying below 0.5
  // rules out that push as well as the hop.
  EXPECT_LT(std::fabs(high->GetComponent<Rigidbody2D>()->velocity().y), 0.5f);
}

TEST_F(EnemyBaseTest, JumpNeedsGroundAndAnExpiredTimer) {
  MakeFloor();
  auto* e = MakeEnemy<ProbeEnemy>({0, 0.4f}, [](ProbeEnemy& p, Rigidbody2D& b) {
    p.jumpHeight = 5;
    b.SetMass(1);
  });
  auto* air = MakeEnemy<ProbeEnemy>({4, 5});
  Physics(2);
  e->Jump();
  air->Jump();
  EXPECT_NEAR(e->GetComponent<Rigidbody2D>()->velocity().y, 5, 0.3f);
  EXPECT_LT(air->GetComponent<Rigidbody2D>()->velocity().y, 0.1f) << "no jump in the air";
  // No physics step lies between the two jumps, so the body has not left the floor yet and the
  // timer is what has to refuse the second one.
  const float vy = e->GetComponent<Rigidbody2D>()->velocity().y;
  e->Jump();  // timer still running
  EXPECT_FLOAT_EQ(e->GetComponent<Rigidbody2D>()->velocity().y, vy);
}

TEST_F(EnemyBaseTest, FacesTheWayItPushes) {
  auto* e = MakeEnemy<ProbeEnemy>({0, 10}, [](ProbeEnemy& p, Rigidbody2D&) { p.ignoreGravity = true; });
  auto* rend = e->GetComponent<SpriteRenderer>();
  e->SetTarget({5, 10});
  Physics(1);
  EXPECT_TRUE(rend->flipX);
  // The body still moves right at about 1.2 and this push only brings it to about 0, so the sprite
  // has to turn by the push and not by the velocity.
  e->SetTarget({-5, 10});
  Physics(1);
  EXPECT_FALSE(rend->flipX);
  auto* fixed = MakeEnemy<ProbeEnemy>({0, 20}, [](ProbeEnemy& p, Rigidbody2D&) {
    p.ignoreGravity = true;
    p.autoFlipX = false;
  });
  fixed->SetTarget({5, 20});
  Physics(1);
  EXPECT_FALSE(fixed->GetComponent<SpriteRenderer>()->flipX);
}

TEST_F(EnemyBaseTest, OneDamagePerContact) {
  MakePlayer({3, 10});
  auto* e = MakeEnemy<ProbeEnemy>({0, 10}, [](ProbeEnemy& p, Rigidbody2D&) {
    p.ignoreGravity = true;
    p.touchDamage = 4;
  });
  e->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
  e->SetTarget({8, 10});  // keeps pressing against the player
  Physics(100);
  ASSERT_EQ(player->hits.size(), 1u);
  EXPECT_EQ(player->hits[0].Amount, 4);
  EXPECT_EQ(player->hits[0].ElementID, DamageMessage::ELEMENT::Weapon);
  // A new contact hurts again.
  e->SetTarget({0, 0});
  // Moving the body away ends the old contact. The gap between the boxes is then 2.2 units, which
  // takes about 37 of the 60 steps at 3 units/s.
  e->GetComponent<Rigidbody2D>()->SetPosition({0, 10});
  e->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
  Physics(60);
  EXPECT_EQ(player->hits.size(), 2u);
}

TEST_F(EnemyBaseTest, RewardTakesTheLevelOffTheExperience) {
  struct Case {
    int level, xp, gold;
    // The enemy's xp minus the hero's level, never below 0: 2 - 1 gives 1, 7 - 0 gives 7, and 2 -
    // 5 gives 0 instead of taking experience away.
    int gainedXP;
  };
  for (Case c : {Case{5, 2, 3, 0}, Case{1, 2, 3, 1}, Case{0, 7, 0, 7}, Case{2, 2, 1, 0}}) {
    Engine::Reset();
    SetUp();
    Entity* p = MakePlayer({20, 0});
    p->AddComponent<PlayerMovement>()->SetEnabled(false);
    MakeProbePool("Ded", 2);
    // Fetched after SetUp, which replaces the whole GameData. The check on XP compares a total and
    // so needs that fresh state, while gold is compared with the value saved here.
    Hero& hero = GameDataHolder::instance.GetCurrentHero();
    hero.level = c.level;
    const int gold = hero.gold;
    auto* e = MakeEnemy<ProbeEnemy>({0, 10}, [&](ProbeEnemy& en, Rigidbody2D&) {
      en.xp = c.xp;
      en.goldOnDeath = c.gold;
    });
    // Coloured by hand, so the white expected after death has to come from the death handling.
    e->GetComponent<SpriteRenderer>()->color = Color::Red();
    e->entity().SendMessage("OnDeath");
    EXPECT_EQ(hero.XP, c.gainedXP) << "level " << c.level << " xp " << c.xp;
    EXPECT_EQ(hero.gold, gold + c.gold);
    EXPECT_FALSE(e->entity().activeSelf());
    EXPECT_EQ(e->GetComponent<SpriteRenderer>()->color, Color::White());
    auto dead = Active("Ded");
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(dead[0]->transform().position(), Vec3(0, 10, 0));
    EXPECT_EQ(Enemy::EnemyCount, 0);
  }
}

TEST_F(EnemyBaseTest, DeathWithoutADeathEffectStillDeactivates) {
  auto* e = MakeEnemy<ProbeEnemy>({0, 10});
  // No pool "Ded" was made, so the lookup fails and logs; the deactivation must not depend on it.
  e->entity().SendMessage("OnDeath");
  EXPECT_FALSE(e->entity().activeSelf());
  EXPECT_TRUE(Log::Contains("Key Ded does not exist."));
}

TEST_F(EnemyBaseTest, ReactivationStartsAgainAndKeepsTheOldTarget) {
  auto* e = MakeEnemy<ProbeEnemy>({0, 10}, [](ProbeEnemy& p, Rigidbody2D&) { p.ignoreGravity = true; });
  e->SetTarget({9, 10});
  e->entity().SetActive(false);
  EXPECT_EQ(Enemy::EnemyCount, 0);
  e->entity().SetActive(true);
  EXPECT_EQ(Enemy::EnemyCount, 1);
  EXPECT_EQ(e->starts, 2);
  EXPECT_EQ(e->TargetPos(), Vec2(9, 10));
  // The target was not set again, so this push shows that the kept one is also acted on.
  Physics(1);
  EXPECT_GT(e->GetComponent<Rigidbody2D>()->velocity().x, 1.0f);
}

}  // namespace
}  // namespace halvik::test
