// The spawner: random intervals, only in view, retries, shared pools.
#include "EnemyTestSupport.h"
#include "enemies/SpawnEnemy.h"
#include "platform/core/Random.h"

namespace halvik::test {
namespace {

// These tests let spawners draw from probe pools and check when, where and how many enemies
// appear. The enemyID picks the pool by name, so 0 draws from Enemy0, and the camera made in SetUp
// decides what is in view. The first try comes after a tenth of the interval, which the expected
// times build on.
class SpawnerTest : public EnemyFixture {
 protected:
  SpawnEnemy* MakeSpawner(Vec2 at, float minT, float maxT, int id = 0) {
    // The intervals and the id are set before EndBuild, so they are in place when the build ends.
    Engine::BeginBuild();
    Entity* e = Engine::CreateEntity("Spawner");
    e->transform().SetPosition({at.x, at.y, 0});
    auto* s = e->AddComponent<SpawnEnemy>();
    s->minTimer = minT;
    s->maxTimer = maxT;
    s->enemyID = id;
    Engine::EndBuild(e);
    return s;
  }
  void SetUp() override {
    EnemyFixture::SetUp();
    MakeCamera({0, 0, -10});
  }
};

TEST_F(SpawnerTest, FirstAfterATenthThenFiftyToEightySecondsApart) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    Engine::Reset();
    SetUp();
    Random::InitState(seed);
    MakeProbePool("Enemy0", 20);
    MakeSpawner({0, 0}, 50, 80);
    // The slowest case is 8 + 80 + 80 = 168 s, so 175 s must hold three releases.
    auto out = StepWatching("Enemy0", 175);
    ASSERT_GE(out.size(), 3u);
    EXPECT_GE(out[0].time, 5 - 0.05f);
    EXPECT_LE(out[0].time, 8 + 0.05f);
    for (size_t i = 1; i < out.size(); ++i) {
      EXPECT_GE(out[i].time - out[i - 1].time, 50 - 0.05f);
      EXPECT_LE(out[i].time - out[i - 1].time, 80 + 0.05f);
    }
    EXPECT_EQ(out[0].position, Vec3(0, 0, 0));
  }
}

TEST_F(SpawnerTest, OffScreenItRetriesEachSecondAndReleasesOnceInView) {
  MakeProbePool("Enemy0", 20);
  SpawnEnemy* s = MakeSpawner({500, 0}, 10, 10);
  StepSeconds(3);
  EXPECT_EQ(ActiveCount("Enemy0"), 0);
  EXPECT_NEAR(s->CurrentTimer(), 9, 1.05f) << "tries about once a second";
  s->transform().SetPosition({1, 1, 0});
  auto out = StepWatching("Enemy0", 1.1f);
  ASSERT_EQ(out.size(), 1u);
}

TEST_F(SpawnerTest, AMissingPoolIsRetriedEveryQuarterInterval) {
  MakeSpawner({0, 0}, 4, 4, 3);
  // With an interval of 4 the tries fall at 0.4, 1.4, 2.4 and 3.4 s; the checks fall at 0.35, 0.45
  // and 3.55 s.
  StepSeconds(0.35f);
  EXPECT_EQ(Log::Count("Key Enemy3 does not exist."), 0);
  StepSeconds(0.1f);
  EXPECT_EQ(Log::Count("Key Enemy3 does not exist."), 1) << "first try after a tenth";
  StepSeconds(3.1f);
  EXPECT_EQ(Log::Count("Key Enemy3 does not exist."), 4) << "then every quarter interval";
}

TEST_F(SpawnerTest, TwoSpawnersShareOnePoolOfTwenty) {
  MakeProbePool("Enemy0", 20);
  MakeSpawner({-1, 0}, 1, 1);
  MakeSpawner({1, 0}, 1, 1);
  StepSeconds(9.5f);  // each releases at 0.1 s and then once a second
  // Tries at 0.1 to 9.1 s make ten per spawner, which empties the pool; those at 10.1 s find
  // nothing left.
  EXPECT_EQ(ActiveCount("Enemy0"), 20);
  EXPECT_FALSE(Log::Contains("Not enough objects in the pool of Enemy0"));
  StepSeconds(1);
  EXPECT_TRUE(Log::Contains("Not enough objects in the pool of Enemy0"));
}

TEST_F(SpawnerTest, APausedGameReleasesNothing) {
  MakeProbePool("Enemy0", 20);
  MakeSpawner({0, 0}, 1, 1);
  // Five seconds at this scale are about 0.014 s of game time, short of the first try at 0.1 s.
  Time::timeScale = 1.0f / 360.0f;
  StepSeconds(5);
  Time::timeScale = 1;
  EXPECT_EQ(ActiveCount("Enemy0"), 0);
}

}  // namespace
}  // namespace halvik::test
