// The shark's forcefield and throws, the dragon's flight and fireballs, the story flames.
#include "EnemyTestSupport.h"
#include "enemies/DragonBoss.h"
#include "enemies/FlameEnemy.h"
#include "enemies/SharkEnemy.h"
#include "platform/core/Random.h"
#include "player/PlayerMovement.h"
#include "state/VarsDB.h"

namespace halvik::test {
namespace {

using E = DamageMessage::ELEMENT;

// Stands in for the area settings: counts the requests to play the area's music.
class AreaMusicProbe : public Component {
 public:
  // Static, so a test can read the count without a pointer to the component. It also outlives each
  // test, so whoever checks it must zero it first.
  static inline int plays = 0;
  void PlayMusic() { ++plays; }
  // The probe's own table is tried first. A name it does not handle goes on to Component, so the
  // base class's messages still work.
  bool HandleMessage(std::string_view name, const MessageArg& arg) override {
    static const MessageTable<AreaMusicProbe> table{{"PlayMusic", &AreaMusicProbe::PlayMusic}};
    return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
  }
};

// Each test starts with a player at the origin and a shark spawned 6 units above. `shark` and `hp`
// are plain pointers to components of the same spawned entity.
class SharkTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    MakePlayer({0, 0});
    shark = Spawn("Enemies/SharkEnemy", {0, 6})->GetComponent<SharkEnemy>();
    hp = shark->GetComponent<EnemyHealth>();
  }
  // Sends the damage as a message, so the shark's own rules apply, and returns the health lost.
  // Using the difference lets one test chain hits without tracking the total; 0 means the hit did
  // no harm.
  int Hit(int amount, E element) {
    const int before = hp->MinHealth();
    shark->entity().SendMessage("Damage", DamageMessage(amount, element, 0));
    return before - hp->MinHealth();
  }
  SharkEnemy* shark = nullptr;
  EnemyHealth* hp = nullptr;
};

TEST_F(SharkTest, WithoutTheForcefieldFireHurtsWeaponsHalfTheRestNothing) {
  ASSERT_FALSE(shark->ForcefieldUp());
  EXPECT_EQ(Hit(10, E::Fire), 10);
  EXPECT_EQ(Hit(10, E::Weapon), 5);
  EXPECT_EQ(Hit(10, E::Water), 0);
  // The water hit took no health, yet it is the third one counted.
  EXPECT_EQ(shark->HitCounter(), 3) << "hits count whether or not they hurt";
}

TEST_F(SharkTest, TheFourthCountedHitRaisesItOnlyEarthBreaksItAtDoubleDamage) {
  for (int i = 0; i < 3; ++i) Hit(10, E::Fire);
  EXPECT_EQ(Hit(10, E::Fire), 10) << "the fourth still hurts normally";
  ASSERT_TRUE(shark->ForcefieldUp());
  EXPECT_EQ(Hit(10, E::Weapon), 0);
  EXPECT_EQ(Hit(10, E::Fire), 0);
  EXPECT_EQ(shark->HitCounter(), 4) << "no count under the forcefield but earth";
  EXPECT_EQ(Hit(10, E::Earth), 20);
  EXPECT_FALSE(shark->ForcefieldUp());
  EXPECT_EQ(shark->HitCounter(), 5);
  // This earth hit must not be counted either. The count stays at 5, three weapon hits make it 8
  // with the forcefield still down, and the next makes 9 and raises it.
  EXPECT_EQ(Hit(10, E::Earth), 0) << "earth does nothing without it";
  for (int i = 0; i < 3; ++i) Hit(2, E::Weapon);
  EXPECT_FALSE(shark->ForcefieldUp());
  Hit(2, E::Weapon);
  EXPECT_TRUE(shark->ForcefieldUp()) << "up again at 9";
}

TEST_F(SharkTest, ReactivatedItKeepsItsCountAndItsForcefield) {
  for (int i = 0; i < 4; ++i) Hit(1, E::Fire);
  shark->entity().SetActive(false);
  shark->entity().SetActive(true);
  EXPECT_EQ(shark->HitCounter(), 4);
  EXPECT_TRUE(shark->ForcefieldUp());
  // The damage percentages must survive reactivation along with the flag: 200 is what turned 10
  // earth damage into 20 in the test above, and 0 lets nothing through.
  EXPECT_EQ(hp->multipliers[3], 200);
  EXPECT_EQ(hp->multipliers[0], 0);
}

// Runs 12.6 * 60 = 756 single-frame watches, which must show exactly 24 step changes. That is two
// rounds of 12, so targets i and i + 12 belong to the same step one round apart.
TEST_F(SharkTest, ThrowsInTheFirstHalfOfEachCycleOnTheSameOffsets) {
  std::vector<Vec2> targets;
  int lastStep = -1;
  std::vector<Release> shots;
  for (int f = 0; f < int(12.6f * 60); ++f) {
    // Watched one frame at a time so that a change of step is seen, and its target read, before
    // the next frame.
    auto s = StepWatching("SharkFireball", kFrame);
    shots.insert(shots.end(), s.begin(), s.end());
    if (shark->Step() != lastStep) {
      lastStep = shark->Step();
      targets.push_back(shark->TargetPos());
    }
  }
  ASSERT_EQ(targets.size(), 24u);
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(targets[i], targets[i + 12]) << "step " << i;
    EXPECT_FLOAT_EQ(targets[i].y, 1.5f);
    EXPECT_GE(std::fabs(targets[i].x), 1.0f) << "offsets inside (-1, 1) become -1";
  }
  ASSERT_EQ(shots.size(), 12u);
  const float start = shots[0].time;
  for (size_t i = 0; i < shots.size(); ++i) {
    // Time since the first shot, folded into the 6 s cycle. The 0.01 guards against rounding: a
    // shot at 5.995 s instead of 6 gives 6.005, which folds to 0.005, where 5.995 would look like
    // the end of the cycle and fail.
    const float inCycle = std::fmod(shots[i].time - start + 0.01f, 6.0f);
    EXPECT_LT(inCycle, 2.7f) << "shot " << i << " in the moving half";
  }
}

TEST_F(SharkTest, DeathMovesTheStoryOnAndUnlocks) {
  // The probe takes the name SceneVars and sits on an entity of its own, ready to receive the
  // request for the area's music.
  ComponentRegistry::Add<AreaMusicProbe>("SceneVars");
  AreaMusicProbe::plays = 0;
  Engine::CreateEntity("Area")->AddComponent<AreaMusicProbe>();
  // Locked by hand, so that finding it unlocked below proves the death did it.
  PlayerMovement::LockScreen = true;
  shark->entity().SendMessage("OnDeath");
  EXPECT_EQ(VarsDB::instance.GetVarValue("%story"), 12);
  EXPECT_FALSE(PlayerMovement::LockScreen);
  EXPECT_EQ(AreaMusicProbe::plays, 1);
}

class DragonTest : public EnemyFixture {};

// At 8.6 the dragon is already close enough to the top to turn. One step must change both the
// direction and the target, which keeps the column's x and drops to y 2.
TEST_F(DragonTest, TurnsBackInTheSameFrameNearTheTop) {
  MakePlayer({-10, 0});
  DragonBoss* d = Spawn("Enemies/DragonBoss", {0, 8.6f})->GetComponent<DragonBoss>();
  Step(1);
  EXPECT_FALSE(d->GoingUp());
  EXPECT_EQ(d->TargetPos(), Vec2(0, 2));
}

TEST_F(DragonTest, FliesItsColumnBetweenTopAndBottom) {
  MakePlayer({-10, 0});
  DragonBoss* d = Spawn("Enemies/DragonBoss", {3, 5})->GetComponent<DragonBoss>();
  float lo = 5, hi = 5;
  int turns = 0;
  // Matches the dragon's initial climb, so the first turn counted is a real one, from up to down.
  bool up = true;
  for (int f = 0; f < 20 * 60; ++f) {
    Step();
    const float y = d->transform().position().y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
    if (d->GoingUp() != up) {
      up = d->GoingUp();
      ++turns;
    }
    ASSERT_NEAR(d->TargetPos().x, 3, 1e-4f);
  }
  EXPECT_EQ(d->StartingPos(), Vec2(3, 5));
  EXPECT_GE(turns, 4);
  // The four bounds work in pairs: the flight must come near both ends, above 8.5 and below 2.5,
  // without overshooting past 10.5 or 0.5.
  EXPECT_GT(hi, 8.5f);
  EXPECT_LT(lo, 2.5f);
  EXPECT_LT(hi, 10.5f);
  EXPECT_GT(lo, 0.5f);
}

TEST_F(DragonTest, SpitsAtOnceThenOnTheSeededIntervals) {
  MakePlayer({-30, 0});
  std::vector<float> expected;
  // Interval k must equal the first draw after seeding with k. The draws are made before the
  // dragon exists, so reseeding here cannot disturb its own.
  for (uint64_t k = 0; k < 5; ++k) {
    Random::InitState(k);
    expected.push_back(Random::Range(1.0f, 4.0f));
  }
  DragonBoss* d = Spawn("Enemies/DragonBoss", {0, 5})->GetComponent<DragonBoss>();
  auto shots = StepWatching("DragonBossFireball", 12);
  // Intervals are at most 4 s, so three of them after an immediate first shot fit within the 12 s
  // watched.
  ASSERT_GE(shots.size(), 4u);
  EXPECT_LT(shots[0].time, 0.05f) << "the first leaves at once";
  EXPECT_EQ(shots[0].scale, Vec3(-2, 2, 2));
  // Shots leave on whole frames, so a gap can differ slightly from the drawn interval; the
  // tolerance is two and a half frames.
  for (size_t i = 1; i < 4; ++i)
    EXPECT_NEAR(shots[i].time - shots[i - 1].time, expected[i - 1], 2.5f * kFrame) << "interval " << i;
  (void)d;
}

TEST_F(DragonTest, DeathSetsItsStoryVariable) {
  MakePlayer({-10, 0});
  DragonBoss* d = Spawn("Enemies/DragonBoss", {0, 5})->GetComponent<DragonBoss>();
  // Changed after spawning, and the other dragon's variable is checked to stay 0, so the name must
  // come from this field at death.
  d->varName = "%dragon2_Tazor";
  PlayerMovement::LockScreen = true;
  d->entity().SendMessage("OnDeath");
  EXPECT_EQ(VarsDB::instance.GetVarValue("%dragon2_Tazor"), 1);
  EXPECT_EQ(VarsDB::instance.GetVarValue("%dragon1_Tazor"), 0);
  EXPECT_FALSE(PlayerMovement::LockScreen);
  // No area entity is made here, so the music request finds no receiver and must be logged.
  EXPECT_TRUE(Log::Contains("No area settings to play the area's music"));
}

class FlameTest : public EnemyFixture {
 protected:
  // Gives the flame a small event of its own that sets %story to 2, so these tests do not depend
  // on the game's dialogue files.
  FlameEnemy* MakeFlame(float x) {
    auto* f = Spawn("Enemies/FlameEnemy", {x, 0.5f})->GetComponent<FlameEnemy>();
    f->onStoryComplete.name = "FlamesOut (test)";
    f->onStoryComplete.text = R"(<?xml version="1.0" encoding="utf-8"?>
<DialogueHolder xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <items>
    <DialogueItem xsi:type="DialogueSetVar"><varNameToSet>%story</varNameToSet><varValue>2</varValue><alterType>SET</alterType></DialogueItem>
  </items>
</DialogueHolder>)";
    return f;
  }
};

TEST_F(FlameTest, TheLastOfThreeStartsTheEvent) {
  MakeFloor();
  Engine::CreateEntity("Runner")->AddComponent<DialogueHandler>();
  FlameEnemy* flames[] = {MakeFlame(-4), MakeFlame(0), MakeFlame(4)};
  // FlameCount is shared by all flames: each start adds one, each death takes one off, and only
  // the death that brings it to 0 may start the event.
  EXPECT_EQ(FlameEnemy::FlameCount, 3);
  EXPECT_TRUE(Log::Contains("Current story: 0"));
  flames[0]->entity().SendMessage("OnDeath");
  flames[1]->entity().SendMessage("OnDeath");
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_EQ(FlameEnemy::FlameCount, 1);
  flames[2]->entity().SendMessage("OnDeath");
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
  EXPECT_EQ(FlameEnemy::FlameCount, 0);
}

TEST_F(FlameTest, GoneFromStoryTwoOnWithoutCounting) {
  // Set before the flame is spawned, because the flame checks the story when it starts.
  VarsDB::instance.SetVarValue("%story", 2);
  FlameEnemy* f = MakeFlame(0);
  EXPECT_FALSE(f->entity().activeSelf());
  EXPECT_EQ(FlameEnemy::FlameCount, 0);
  EXPECT_TRUE(Log::Contains("Current story: 2"));
}

TEST_F(FlameTest, DisabledBeforeItsStartItLeavesTheCountAlone) {
  FlameEnemy* counted = MakeFlame(-3);
  // A running dialogue holds back the second flame's start, so it is never counted. Disabling it
  // must leave the count at 1.
  DialogueHandler::IS_RUNNING = true;
  FlameEnemy* waiting = MakeFlame(3);
  EXPECT_EQ(FlameEnemy::FlameCount, 1);
  waiting->entity().SetActive(false);
  EXPECT_EQ(FlameEnemy::FlameCount, 1);
  counted->entity().SetActive(false);
  // Disabling the counted flame again must not subtract twice, which would leave -1.
  counted->entity().SetActive(false);
  EXPECT_EQ(FlameEnemy::FlameCount, 0);
}

}  // namespace
}  // namespace halvik::test
