// The player's costs. A physics tick of the real player prefab with both hands firing shots
// (the Boomarang in one hand, Ninja Stars in the other) and 30 hand items in flight towards a
// wall that ends them; the whole fixed step and the player's own FixedUpdate are timed apart.
// Goal: < 50 us. And the encounter's trip from the test world map to "BattleGrass": from the
// encounter's load request (ToBattle, the sword-and-shield teleport) to the battle area active,
// the persistent root present. Goal: < 100 ms.
#include "events/DialogueHandler.h"
#include "game/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Graphics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"
#include "player/CameraMovement.h"
#include "player/GameObjectPool.h"
#include "player/PlayerMovement.h"
#include "state/GameDataHolder.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

using namespace halvik;
using Clock = std::chrono::steady_clock;

constexpr float kTick = 0.02f;  // one frame of exactly one fixed step
constexpr int kInFlight = 30;

void Quiet() {
  Log::SetStderr(std::getenv("HALVIK_BENCH_LOG") != nullptr);  // the log, when asked for
  Log::SetDataErrorsFatal(true);
}

void InitGraphics() {
  std::string error;
  if (!Graphics::Init(GraphicsConfig{.headless = true, .width = 1280, .height = 720}, &error))
    throw std::runtime_error(error);
}

// ---------------------------------------------------------------- the physics tick

int ShotsInFlight() {
  int n = 0;
  for (const char* key : {"ItemC", "Item6"}) {
    auto it = GameObjectPool::gameObjectPool.find(key);
    if (it == GameObjectPool::gameObjectPool.end()) continue;
    for (const auto& ref : it->second)
      if (ref && ref->activeSelf()) ++n;
  }
  return n;
}

// Nessa with the Boomarang (never used up) in the left hand and Ninja Stars in the right, on
// a floor, facing a wall that ends the shots after about 15 ticks of flight: with both hands
// firing every tick, about 30 are in the air at once.
PlayerMovement* BuildShootingScene() {
  Quiet();
  Engine::Reset();
  Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
  Prefabs::Clear();
  Layers::Reload();
  RegisterAllComponents();
  Input::Reset();
  Input::Install();
  CameraMovement::isWorldMap = false;

  GameData record;
  record.currentHero = 0;
  Hero& hero = record.nessaStats;
  hero.currentScene = "BenchNowhere";  // the prefab keeps the place it is made at
  hero.items[0] = Item{u'C', 1};
  hero.items[1] = Item{u'6', 99};
  hero.handItems = {0, 1};
  GameDataHolder::instance = record;

  // Level geometry as in play: the shots start at her feet, their bodies at her middle, so
  // they fly over the floor she stands on to the wall.
  Entity* floor = Engine::CreateEntity("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider2D>()->size = {40, 1};
  Entity* wall = Engine::CreateEntity("Wall");
  wall->transform().SetPosition({-3.0f, 3, 0});
  wall->AddComponent<BoxCollider2D>()->size = {1, 8};

  // The hands' pools, made before the hero so its own (10 each) defer to these: with a shot
  // every tick per hand, 10 would run dry before the first reaches the wall.
  GameObjectPool::InitPoolItem("ItemC", "Items/ItemC", 24);
  GameObjectPool::InitPoolItem("Item6", "LowerItems/Item6", 24);
  Entity* player = Prefabs::Instantiate("Player", {0, 0, 0});
  if (!player) throw std::runtime_error("no Player prefab");
  auto* movement = player->GetComponent<PlayerMovement>();
  if (!movement) throw std::runtime_error("Player has no PlayerMovement");

  Input::ScriptButton("Fire1", true);
  Input::ScriptButton("Fire2", true);
  return movement;
}

// Both hands fire in the coming tick: the attack wait is over and the stars never run out.
void ArmHands(PlayerMovement* movement) {
  movement->attackHeldDown = 0;
  Hero& hero = GameDataHolder::instance.GetCurrentHero();
  hero.items[1].count = 99;
}

// Steps until the shots stream steadily into the wall.
void WarmUp(PlayerMovement* movement) {
  for (int i = 0; i < 100; ++i) {
    ArmHands(movement);
    Engine::Step(kTick);
  }
}

void Report(benchmark::State& state, std::vector<int>& flying, const char* what) {
  std::sort(flying.begin(), flying.end());
  const int lo = flying.empty() ? 0 : flying.front();
  const int hi = flying.empty() ? 0 : flying.back();
  state.counters["in_flight_min"] = lo;
  state.counters["in_flight_max"] = hi;
  state.SetLabel(fmt::format("{}; both hands firing, {}-{} shots in flight; goal < 50 us", what, lo, hi));
}

void BM_PlayerTick_BothHands_30Shots(benchmark::State& state) {
  PlayerMovement* movement = BuildShootingScene();
  WarmUp(movement);
  std::vector<int> flying;
  for (auto _ : state) {
    ArmHands(movement);
    const auto start = Clock::now();
    Engine::Step(kTick);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    flying.push_back(ShotsInFlight());
  }
  Report(state, flying, "whole fixed step");
  Engine::Reset();
}
BENCHMARK(BM_PlayerTick_BothHands_30Shots)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The player's own share: its FixedUpdate alone (walk check, ground ray, both hands' attacks
// taking two shots from the pools and starting them), then the rest of the step untimed.
void BM_PlayerFixedUpdate_BothHands(benchmark::State& state) {
  PlayerMovement* movement = BuildShootingScene();
  WarmUp(movement);
  std::vector<int> flying;
  for (auto _ : state) {
    ArmHands(movement);
    const auto start = Clock::now();
    movement->FixedUpdate();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    Engine::Step(kTick);  // the attack wait now holds: the step's own player update does not fire
    flying.push_back(ShotsInFlight());
  }
  Report(state, flying, "PlayerMovement.FixedUpdate alone");
  Engine::Reset();
}
BENCHMARK(BM_PlayerFixedUpdate_BothHands)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the trip to the battle area

constexpr const char* kWorldMap = "TestWorldMap";
constexpr const char* kBattle = "BattleGrass";

void Frame() {
  Graphics::Clear();
  Engine::Step(1.0f / 60);
  Graphics::Present();
}

void Settle() {
  for (int i = 0; i < 600 && (DialogueHandler::IS_RUNNING || SceneManager::IsLoading()); ++i) Frame();
  for (int i = 0; i < 3; ++i) Frame();
}

PlayerMovement* Hero() {
  Entity* player = Engine::FindWithTag("Player");
  auto* movement = player ? player->GetComponent<PlayerMovement>() : nullptr;
  if (!movement) throw std::runtime_error("no player in the area");
  return movement;
}

Vec2 startOnGrass{0, 0};

// Back on the world map with the travelled root (one hero), put back on the grass where the
// map placed her.
void ReturnToWorldMap() {
  SceneManager::LoadScene(kWorldMap);
  Settle();
  if (SceneManager::ActiveSceneName() != kWorldMap) throw std::runtime_error("could not return to the world map");
  if (const size_t heroes = Engine::FindObjectsOfType<PlayerMovement>().size(); heroes != 1)
    throw std::runtime_error(fmt::format("{} heroes on the world map after a return", heroes));
  Hero()->Rigid()->SetPosition(startOnGrass);
  for (int i = 0; i < 3; ++i) Frame();
}

// The encounter fires: ToBattle records the terrain and starts the sword-and-shield teleport.
double Encounter() {
  PlayerMovement* movement = Hero();
  movement->encounterSteps = PlayerMovement::STEPS_TO_ENCOUNTER;
  const auto start = Clock::now();
  movement->ToBattle();
  if (!DialogueHandler::IS_RUNNING && !SceneManager::IsLoading())
    throw std::runtime_error("the encounter started no trip (no grass under the hero?)");
  for (int i = 0; i < 10000; ++i) {
    Graphics::Clear();
    Engine::Step(1.0f / 60);
    if (SceneManager::ActiveSceneName() == kBattle) {
      const double active = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      Graphics::Present();
      return active;
    }
    Graphics::Present();
  }
  throw std::runtime_error(fmt::format("{} never became active", kBattle));
}

void BM_EncounterToBattleGrass(benchmark::State& state) {
  Quiet();
  Engine::Reset();
  Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
  Resources::AddOverlay(HALVIK_SOURCE_DIR "/assets/test");
  InitGraphics();
  RegisterAllComponents();
  Input::Reset();
  Input::Install();
  GameDataHolder::instance = GameData();
  SceneManager::LoadSceneNow(kWorldMap);
  Settle();
  startOnGrass = Hero()->Rigid()->position();

  double cold = 0;
  std::vector<double> times;
  try {
    cold = Encounter();
    Settle();
    for (auto _ : state) {
      state.PauseTiming();
      ReturnToWorldMap();
      state.ResumeTiming();
      times.push_back(Encounter());
      state.PauseTiming();
      Settle();
      state.ResumeTiming();
    }
  } catch (const std::exception& e) {
    fmt::print("Encounter trip failed after {} timed trips (first trip {:.1f} ms): {}\n", times.size(), cold, e.what());
    state.SkipWithError(e.what());
    Graphics::Shutdown();
    Engine::Reset();
    return;
  }
  const int players = int(Engine::FindAllWithTag("Player").size());
  std::sort(times.begin(), times.end());
  const double median = times.empty() ? 0 : times[times.size() / 2];
  const double worst = times.empty() ? 0 : times.back();
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = worst;
  state.counters["cold_ms"] = cold;
  state.counters["players"] = players;
  state.SetLabel(fmt::format("request to {} active: median {:.1f} ms, worst {:.1f} ms, first {:.1f} ms; goal < 100 ms",
                             kBattle, median, worst, cold));
  fmt::print("Encounter {} -> {}: median {:.1f} ms, worst {:.1f} ms, first trip {:.1f} ms (goal < 100 ms)\n", kWorldMap,
             kBattle, median, worst, cold);
  Graphics::Shutdown();
  Engine::Reset();
}
BENCHMARK(BM_EncounterToBattleGrass)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
