// A headless 1280x720 frame on SDL's software renderer: a 200 x 100 tile map and 300 sprites
// drawn through the perspective camera, beside the same quads copied with raw SDL calls.
// Goal: under 8 ms a frame (median), HUD included once it exists.
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkyRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TilemapRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Tilemap.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace halvik {
namespace {

constexpr int kMapW = 200, kMapH = 100, kSprites = 300;

std::shared_ptr<TileMapData> BigMap() {
  std::string csv;
  csv.reserve(size_t(kMapW * kMapH * 3));
  for (int row = 0; row < kMapH; ++row)
    for (int col = 0; col < kMapW; ++col) {
      // Grass, dirt and stone in bands, animated water every so often.
      int gid = (col % 23 < 4) ? 9 : (row % 7 == 0 ? 1 : (row % 7 < 4 ? 2 : 3));
      csv += std::to_string(gid);
      if (row + 1 < kMapH || col + 1 < kMapW) csv += ',';
    }
  std::string text = fmt::format(
      "<?xml version=\"1.0\"?><map version=\"1.8\" orientation=\"orthogonal\" width=\"{0}\" height=\"{1}\" "
      "tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"1\" source=\"../tiles/renderTiles.tsx\"/>"
      "<layer id=\"1\" name=\"Ground\" width=\"{0}\" height=\"{1}\"><data encoding=\"csv\">{2}</data></layer></map>",
      kMapW, kMapH, csv);
  return ParseTileMap(text, "scenes/BenchMap.tmx");
}

struct Scene {
  explicit Scene(int spriteCount = kSprites) {
    Engine::Reset();
    Log::SetStderr(false);
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    std::string error;
    if (!Graphics::Init(GraphicsConfig{.headless = true, .width = 1280, .height = 720}, &error))
      throw std::runtime_error(error);
    RegisterRenderComponents();
    Entity* camera = Engine::CreateEntity("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition({100, 50, -10});
    camera->AddComponent<Camera>();
    Entity* ground = Engine::CreateEntity("Ground");
    auto* tm = ground->AddComponent<Tilemap>();
    tm->map = BigMap();
    ground->AddComponent<TilemapRenderer>();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(90.5f, 109.5f), y(45, 55);
    const char* sprites[] = {"renderHero:walk0", "renderHero:walk2", "renderSlime:idle", "renderCrate"};
    for (int i = 0; i < spriteCount; ++i) {
      Entity* e = Engine::CreateEntity("Sprite");
      e->transform().SetPosition({x(rng), y(rng), 0});
      auto* r = e->AddComponent<SpriteRenderer>();
      r->sprite = Sprite::Find(sprites[i % 4]);
      r->flipX = i % 3 == 0;
      r->sortingOrder = i % 5;
      if (i % 7 == 0) r->color = Color(1, 0.6f, 0.6f, 0.8f);
    }
  }
  ~Scene() {
    Graphics::Shutdown();
    Engine::Reset();
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_RenderFrame(benchmark::State& state) {
  Scene scene;
  Engine::Step(1.0f / 60);  // warm the texture cache
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    Engine::Step(1.0f / 60);
    Graphics::DrawPending();  // drawn every time, as if every frame changed
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  const RenderStats& s = RenderSystem::lastFrame();
  state.counters["median_ms"] = Median(ms);
  state.counters["tiles"] = s.tiles;
  state.counters["quads"] = s.quads;
  state.counters["drawCalls"] = s.drawCalls;
  fmt::print("render frame: median {:.2f} ms over {} frames ({} tiles, {} quads, {} draw calls)\n", Median(ms), ms.size(),
             s.tiles, s.quads, s.drawCalls);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The world map's view: the same map with the camera four units below, turned -25 degrees,
// and a world map's handful of sprites (hero, markers), which lie tilted on the plane.
void BM_RenderFrameTilted(benchmark::State& state) {
  Scene scene(10);
  Camera::main()->transform().SetPosition({100, 46, -10});
  Camera::main()->transform().SetEulerAngles({-25, 0, 0});
  Engine::Step(1.0f / 60);
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    Engine::Step(1.0f / 60);
    Graphics::DrawPending();  // drawn every time, as if every frame changed
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["median_ms"] = Median(ms);
  fmt::print("tilted frame: median {:.2f} ms over {} frames ({} tiles)\n", Median(ms), ms.size(), RenderSystem::lastFrame().tiles);
}
BENCHMARK(BM_RenderFrameTilted)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A side-view area with its three-layer sky behind the same map and sprites.
void BM_RenderFrameWithSky(benchmark::State& state) {
  Scene scene;
  Entity* sky = Engine::CreateEntity("Sky");
  auto* r = sky->AddComponent<SkyRenderer>();
  r->layers = {Sprite::Find("renderSkyBase"), Sprite::Find("renderSkyClouds1"), Sprite::Find("renderSkyClouds2")};
  Engine::Step(1.0f / 60);
  std::vector<double> ms;
  for (auto _ : state) {
    RenderSettings::skybox->SetFloat("_Rotation2", float(ms.size()) * 0.1f);
    auto t0 = std::chrono::steady_clock::now();
    Engine::Step(1.0f / 60);
    Graphics::DrawPending();  // drawn every time, as if every frame changed
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["median_ms"] = Median(ms);
  fmt::print("frame with a sky: median {:.2f} ms\n", Median(ms));
}
BENCHMARK(BM_RenderFrameWithSky)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A frame that draws exactly what the last one did (an idle menu, a still scene) is
// compared and left undrawn: what that costs.
void BM_UnchangedFrame(benchmark::State& state) {
  Scene scene;
  Engine::Step(1.0f / 60);
  Graphics::Present();
  std::vector<double> ms;
  int drawn = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    Engine::Step(1.0f / 60);
    Graphics::Present();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    drawn += Graphics::lastFrameShown() ? 1 : 0;
  }
  state.counters["median_ms"] = Median(ms);
  fmt::print("unchanged frame (compared, not drawn): median {:.2f} ms; {} of {} frames drawn (animated tiles)\n",
             Median(ms), drawn, ms.size());
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor underneath: the same number of 64 x 64 copies made straight with SDL_RenderCopy.
void BM_RawSdlCopies(benchmark::State& state) {
  Scene scene;
  Engine::Step(1.0f / 60);
  const RenderStats s = RenderSystem::lastFrame();
  SDL_Renderer* r = Graphics::Renderer();
  SDL_Texture* tiles = Graphics::LoadTexture("tiles/renderTiles.png");
  SDL_Texture* hero = Graphics::LoadTexture("sprites/renderHero.png");
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (int i = 0; i < s.tiles; ++i) {
      SDL_Rect src{16 * (i % 3), 0, 16, 16}, dst{(i % 21) * 64 - 32, (i / 21) * 64 - 32, 64, 64};
      SDL_RenderCopy(r, tiles, &src, &dst);
    }
    for (int i = 0; i < s.quads - s.tiles; ++i) {
      SDL_Rect src{0, 0, 16, 16}, dst{(i * 37) % 1216, (i * 53) % 656, 64, 64};
      SDL_RenderCopy(r, hero, &src, &dst);
    }
    SDL_RenderFlush(r);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["median_ms"] = Median(ms);
  fmt::print("raw SDL copies of the same quads: median {:.2f} ms\n", Median(ms));
}
BENCHMARK(BM_RawSdlCopies)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace halvik
