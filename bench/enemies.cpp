// A battle area in full swing: N enemies of mixed kinds on a wide floor around the hero and
// 400 enemy shots in flight, stepped one whole frame at a time (physics, routines, updates).
// Goals: 40 enemies with 400 shots under 2 ms a frame on one core; the cost per enemy stays
// flat (no worse than linear) up to 400 enemies. The per-enemy figure is printed as a counter.
#include "enemies/RegisterEnemies.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RegisterRender.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefabs.h"
#include "player/GameObjectPool.h"
#include "player/RegisterPlayer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace halvik;

// The world library's timed switch-off, which the templates name.
class DisableOverTime : public Component {
 public:
  float lifeTime = 1;
  static void Fields(FieldTable<DisableOverTime>& t) { t.Add("lifeTime", &DisableOverTime::lifeTime); }
};

const char* const kKinds[] = {"Enemies/FuzzyEnemy",  "Enemies/SpikerEnemy",    "Enemies/ScorpionEnemy",
                              "Enemies/Goblin",      "Enemies/MusicalNoteEnemy", "Enemies/GhostEnemy",
                              "Enemies/JellyfishEnemy", "Enemies/WaspEnemy",   "Enemies/FlameEnemy"};

void Setup() {
  Log::SetStderr(false);
  Engine::Reset();
  Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
  Prefabs::Clear();
  Layers::Reload();
  RegisterRenderComponents();
  RegisterPhysicsComponents();
  RegisterAnimComponents();
  RegisterAudioComponents();
  RegisterPlayerComponents();
  RegisterEnemyComponents();
  if (!ComponentRegistry::Has("DisableOverTime")) ComponentRegistry::Add<DisableOverTime>("DisableOverTime");
}

// The area: a floor with walls at its ends, the hero in the middle, `enemies` spread along
// the floor, and 400 shots flying high above it.
void BuildBattle(int enemies) {
  const float halfWidth = 20.0f + enemies * 0.75f;
  Entity* floor = Engine::CreateEntity("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider2D>()->size = {halfWidth * 2, 1};
  for (float x : {-halfWidth, halfWidth}) {
    Entity* wall = Engine::CreateEntity("Wall");
    wall->transform().SetPosition({x, 5, 0});
    wall->AddComponent<BoxCollider2D>()->size = {1, 10};
  }
  Entity* player = Engine::CreateEntity("Player");
  player->tag = "Player";
  player->layer = Layers::Index("Player");
  player->transform().SetPosition({0, 0.9f, 0});
  player->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  player->AddComponent<BoxCollider2D>()->size = {0.8f, 1.8f};
  for (int i = 0; i < enemies; ++i) {
    const float x = -halfWidth + 2 + (halfWidth * 2 - 4) * (i + 0.5f) / enemies;
    Prefabs::Instantiate(kKinds[i % std::size(kKinds)], {x, 1 + (i % 3), 0});
  }
  GameObjectPool::InitPoolItem("BenchShots", PrefabRef{"Enemies/GoblinFireball"}, 400);
  for (int i = 0; i < 400; ++i) {
    const float x = -halfWidth + (halfWidth * 2) * i / 400.0f;
    if (Entity* s = GameObjectPool::GetInstance("BenchShots", {x, 40 + (i % 20) * 0.6f, 0}))
      s->transform().localScale = Vec3(i % 2 ? 1 : -1, 1, 1);
  }
  for (int i = 0; i < 10; ++i) Engine::Step(1.0f / 60);  // starts, pools, first physics
}

void BM_BattleFrame(benchmark::State& state) {
  Setup();
  const int enemies = int(state.range(0));
  BuildBattle(enemies);
  for (auto _ : state) Engine::Step(1.0f / 60);
  state.SetComplexityN(enemies);
  state.counters["enemies"] = enemies;
  state.counters["us_per_enemy"] =
      benchmark::Counter(double(enemies), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                         benchmark::Counter::kIs1000);
  state.SetLabel(enemies == 40 ? "400 shots; goal < 2 ms" : "400 shots");
  Engine::Reset();
}
BENCHMARK(BM_BattleFrame)->Arg(40)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
