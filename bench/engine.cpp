// The engine loop's own costs: an empty frame over many entities, resuming waiting routines,
// and loading a large Tiled map (with pugixml parsing the same text alone, so our layer's share
// shows as the difference). Goals: frame < 50 us, 10,000 routines < 1 ms, map < 50 ms.
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace halvik;

class Empty : public Component {};

class Prop : public Component {
 public:
  float speed = 1;
  static void Fields(FieldTable<Prop>& t) { t.Add("speed", &Prop::speed); }
};

class Waiter : public Component {
 public:
  Routine Forever() {
    for (;;) co_await NextFrame();
  }
};

void Quiet() {
  Log::SetStderr(false);
  Log::SetDataErrorsFatal(true);
}

void BM_EmptyFrame_1000Entities(benchmark::State& state) {
  Quiet();
  Engine::Reset();
  for (int i = 0; i < 1000; ++i) Engine::CreateEntity(fmt::format("e{}", i))->AddComponent<Empty>();
  Engine::Step(1.0f / 60);  // Start runs once, outside the measurement
  for (auto _ : state) Engine::Step(1.0f / 60);
  state.SetLabel("goal < 50 us");
  Engine::Reset();
}
BENCHMARK(BM_EmptyFrame_1000Entities)->Unit(benchmark::kMicrosecond);

void BM_Resume_10000Routines(benchmark::State& state) {
  Quiet();
  Engine::Reset();
  auto* host = Engine::CreateEntity("host")->AddComponent<Waiter>();
  for (int i = 0; i < 10000; ++i) host->StartRoutine(host->Forever());
  for (auto _ : state) {
    ++Time::frameCount;  // a frame wait resumes only in a later frame
    routines::ResumeFrameWaits();
  }
  state.SetLabel("goal < 1 ms");
  state.counters["routines"] = double(routines::Count());
  Engine::Reset();
}
BENCHMARK(BM_Resume_10000Routines)->Unit(benchmark::kMicrosecond);

// The same inside a whole frame, for scale.
void BM_Frame_10000Routines(benchmark::State& state) {
  Quiet();
  Engine::Reset();
  auto* host = Engine::CreateEntity("host")->AddComponent<Waiter>();
  for (int i = 0; i < 10000; ++i) host->StartRoutine(host->Forever());
  for (auto _ : state) Engine::Step(1.0f / 60);
  Engine::Reset();
}
BENCHMARK(BM_Frame_10000Routines)->Unit(benchmark::kMicrosecond);

// assets/ of a 200 x 200 map with a tile on every cell and 500 prefab objects.
class BigMap {
 public:
  BigMap() {
    root_ = std::filesystem::temp_directory_path() / fmt::format("halvik-bench-{}", ::getpid());
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "tiles");
    std::filesystem::create_directories(root_ / "prefabs");
    std::ofstream(root_ / "tiles" / "ground.tsx")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<tileset version=\"1.8\" name=\"ground\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"16\" columns=\"4\">\n"
           " <image source=\"../sprites/ground.png\" width=\"64\" height=\"64\"/>\n"
           " <tile id=\"1\"><properties><property name=\"terrainType\" value=\"Grass\"/></properties></tile>\n"
           "</tileset>\n";
    std::ofstream(root_ / "prefabs" / "Prop.json")
        << R"({"name": "Prop", "components": [{"type": "Prop", "speed": 2}], "children": [{"name": "Shadow"}]})";
    const int n = 200;
    std::string t = fmt::format(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"{0}\" height=\"{0}\" "
        "tilewidth=\"16\" tileheight=\"16\" infinite=\"0\">\n"
        " <tileset firstgid=\"1\" source=\"../tiles/ground.tsx\"/>\n"
        " <layer id=\"1\" name=\"Ground\" width=\"{0}\" height=\"{0}\">\n  <data encoding=\"csv\">\n",
        n);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) t += fmt::format("{}{}", 1 + (x * 7 + y * 3) % 16, x + 1 < n || y + 1 < n ? "," : "");
      t += "\n";
    }
    t += "</data>\n </layer>\n <objectgroup id=\"2\" name=\"Objects\">\n";
    for (int i = 0; i < 500; ++i)
      t += fmt::format(
          "  <object id=\"{}\" name=\"p{}\" type=\"Prop\" x=\"{}\" y=\"{}\" width=\"16\" height=\"16\">\n"
          "   <properties><property name=\"Prop.speed\" type=\"float\" value=\"{}\"/></properties>\n  </object>\n",
          i + 1, i, (i * 37) % (n * 16), (i * 53) % (n * 16), i % 10);
    t += " </objectgroup>\n</map>\n";
    std::ofstream(root_ / "scenes" / "Big.tmx") << t;
    text_ = std::move(t);
  }
  ~BigMap() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  const std::string& text() const { return text_; }

 private:
  std::filesystem::path root_;
  std::string text_;
};

void BM_LoadMap_200x200_500Objects(benchmark::State& state) {
  Quiet();
  BigMap map;
  Engine::Reset();
  ComponentRegistry::Add<Prop>("Prop");
  Resources::SetRoot(map.root());
  for (auto _ : state) {
    Prefabs::Clear();  // each load reads its prefab as a first load would
    SceneManager::LoadSceneNow("Big");
    state.PauseTiming();
    Engine::Step(1.0f / 60);  // frees the scene the load replaced
    state.ResumeTiming();
  }
  state.SetLabel("goal < 50 ms");
  state.counters["entities"] = double(Engine::Entities().size());
  Engine::Reset();
  Prefabs::Clear();
  Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
}
BENCHMARK(BM_LoadMap_200x200_500Objects)->Unit(benchmark::kMillisecond);

// pugixml alone on the same text: the floor under the map loader.
void BM_PugixmlParse_SameMap(benchmark::State& state) {
  BigMap map;
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(map.text().data(), map.text().size()));
  }
}
BENCHMARK(BM_PugixmlParse_SameMap)->Unit(benchmark::kMillisecond);

}  // namespace
