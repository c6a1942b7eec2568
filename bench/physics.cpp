// 2D physics stepping: our components against raw Box2D stepping the same bodies, in one run.
//   500 dynamic boxes falling on a 200-tile ground: ours should cost at most 1.15 x raw.
//   2,000 boxes, on a ground as much longer: a step should stay under 4 ms.
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Tilemap.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace halvik;
using Clock = std::chrono::steady_clock;

constexpr int kGroundTiles = 200;  // for 500 boxes; larger scenes keep the same boxes per tile
constexpr float kBox = 0.8f;
constexpr float kStep = 0.02f;
constexpr int kSteps = 250;  // five seconds: the fall, the landing, the settling

int GroundTiles(int count) { return std::max(kGroundTiles, count * kGroundTiles / 500); }

// Where box i starts: columns along the ground, rows stacked above it.
b2Vec2 Start(int i, int count) {
  float width = float(GroundTiles(count) - 10);
  int columns = std::min(count, int(width));
  float spacing = width / float(columns);
  int col = i % columns, row = i / columns;
  // Staggered heights: bodies land over a few steps, as in play, not all in one.
  return {5.0f + spacing * float(col), 3.0f + 1.2f * float(row) + 0.37f * float(col % 11)};
}

// The ground as one outline, the shape our tile-map collider makes of a row of tiles.
std::vector<b2Vec2> GroundOutline(int tiles) { return {{0, 0}, {float(tiles), 0}, {float(tiles), 1}, {0, 1}}; }

struct RawScene {
  std::unique_ptr<b2World> world;
  explicit RawScene(int count) {
    world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2BodyDef gd;
    b2Body* ground = world->CreateBody(&gd);
    b2ChainShape chain;
    auto outline = GroundOutline(GroundTiles(count));
    chain.CreateLoop(outline.data(), int32(outline.size()));
    b2FixtureDef gf;
    gf.shape = &chain;
    gf.friction = 0.4f;
    ground->CreateFixture(&gf);
    for (int i = 0; i < count; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.position = Start(i, count);
      b2Body* b = world->CreateBody(&bd);
      b2PolygonShape box;
      box.SetAsBox(kBox / 2, kBox / 2);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.density = 1.0f / (kBox * kBox);  // mass 1, as our bodies have by default
      fd.friction = 0.4f;
      b->CreateFixture(&fd);
    }
  }
  void Step() { world->Step(kStep, 8, 3); }
};

struct OurScene {
  std::shared_ptr<TileMapData> map;
  explicit OurScene(int count) {
    Engine::Reset();
    RegisterPhysicsComponents();
    map = std::make_shared<TileMapData>();
    int tiles = GroundTiles(count);
    map->width = tiles;
    map->height = 1;
    Tileset ts;
    ts.firstGid = 1;
    ts.tileCount = 1;
    ts.columns = 1;
    map->tilesets.push_back(ts);
    TileLayer layer;
    layer.name = "Ground";
    layer.width = tiles;
    layer.height = 1;
    layer.gids.assign(size_t(tiles), 1);
    map->tileLayers.push_back(layer);
    Entity* ground = Engine::CreateEntity("Ground");
    auto* tilemap = ground->AddComponent<Tilemap>();
    tilemap->map = map;
    ground->AddComponent<TilemapCollider2D>();
    for (int i = 0; i < count; ++i) {
      Entity* e = Engine::CreateEntity("Box");
      b2Vec2 p = Start(i, count);
      e->transform().SetPosition({p.x, p.y, 0});
      e->AddComponent<BoxCollider2D>()->size = {kBox, kBox};
      e->AddComponent<Rigidbody2D>();
    }
    Engine::Step(0);  // start the components; no physics step yet
    Physics2D::SyncTransforms();
  }
  ~OurScene() { Engine::Reset(); }
  // Our physics step: transform synchronisation, the Box2D step, callbacks.
  void Step() { Physics2D::Simulate(kStep); }
};

// The same, stepped as whole engine frames of one fixed step each (all component hooks too).
struct OurFrames : OurScene {
  using OurScene::OurScene;
  void Step() { Engine::Step(Time::fixedDeltaTime); }
};

template <class Scene>
double RunMs(int count, double* worstStepMs = nullptr) {
  Scene scene(count);
  double total = 0, worst = 0;
  for (int i = 0; i < kSteps; ++i) {
    auto t0 = Clock::now();
    scene.Step();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    total += ms;
    worst = std::max(worst, ms);
  }
  if (worstStepMs) *worstStepMs = worst;
  return total;
}

void BM_Boxes500_OursVsRaw(benchmark::State& state) {
  std::vector<double> ours, raw, frames;
  for (auto _ : state) {
    raw.push_back(RunMs<RawScene>(500));
    ours.push_back(RunMs<OurScene>(500));
    frames.push_back(RunMs<OurFrames>(500));
  }
  // The best of each side: the least disturbed by the rest of the machine.
  double r = *std::min_element(raw.begin(), raw.end()) / kSteps;
  double o = *std::min_element(ours.begin(), ours.end()) / kSteps;
  double f = *std::min_element(frames.begin(), frames.end()) / kSteps;
  state.counters["raw_ms_per_step"] = r;
  state.counters["ours_ms_per_step"] = o;
  state.counters["ratio"] = o / r;
  state.counters["frame_ms"] = f;
  std::printf("physics, 500 boxes on %d tiles: raw Box2D %.4f ms/step, ours %.4f ms/step, ratio %.3f (limit 1.15)\n",
              kGroundTiles, r, o, o / r);
  std::printf("physics, 500 boxes: a whole engine frame with that step %.4f ms (ratio to raw %.3f)\n", f, f / r);
}
BENCHMARK(BM_Boxes500_OursVsRaw)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_Boxes2000_Ours(benchmark::State& state) {
  double best = 1e9, worst = 0;
  for (auto _ : state) {
    double w = 0;
    best = std::min(best, RunMs<OurScene>(2000, &w) / kSteps);
    worst = std::max(worst, w);
  }
  double rawWorst = 0;
  double raw = RunMs<RawScene>(2000, &rawWorst) / kSteps;
  state.counters["ms_per_step"] = best;
  state.counters["worst_step_ms"] = worst;
  state.counters["raw_ms_per_step"] = raw;
  std::printf("physics, 2000 boxes on %d tiles: ours %.4f ms/step on average, worst step %.4f ms (limit 4 ms); raw Box2D %.4f ms/step, worst %.4f ms\n",
              GroundTiles(2000), best, worst, raw, rawWorst);
}
BENCHMARK(BM_Boxes2000_Ours)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
