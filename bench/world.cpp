// Entering an area: from the teleport's load request to the first frame drawn of an area
// with 100 placed world objects (doors, locked doors, touch exits, ways back to the world
// map, keys, treasures, upgrades, villagers, enemy spawners with two 20-enemy pools), the
// persistent root already made. Goal: < 100 ms. The first entry (cold prefab and texture
// caches) is printed beside the steady-state figure.
#include "events/DialogueHandler.h"
#include "events/DialogueTeleportActor.h"
#include "game/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

using namespace halvik;
using Clock = std::chrono::steady_clock;

constexpr const char* kBenchArea = "WorldTestBench";  // 100 placed objects
constexpr const char* kOtherArea = "WorldTestVault";  // where each entry starts from

void Frame() {
  Graphics::Clear();
  Engine::Step(1.0f / 60);
  Graphics::Present();
}

// Waits for any event (an opening event, the last teleport) to end.
void Settle() {
  for (int i = 0; i < 600 && (DialogueHandler::IS_RUNNING || SceneManager::IsLoading()); ++i) Frame();
  for (int i = 0; i < 3; ++i) Frame();
}

// The teleport's load request to the first frame drawn of the new area, in milliseconds.
double Enter(const char* scene) {
  auto* runner = Engine::FindObjectOfType<DialogueHandler>();
  if (!runner) throw std::runtime_error("no event runner");
  auto teleport = std::make_shared<DialogueTeleportActor>();
  teleport->sceneToMoveTo = scene;
  teleport->positionToMoveTo = {2.5f, 2, 0};
  const auto start = Clock::now();
  runner->StartEvent(std::vector<std::shared_ptr<DialogueItem>>{teleport});
  for (int i = 0; i < 10000; ++i) {
    Frame();
    if (SceneManager::ActiveSceneName() == scene) {
      Frame();  // the area became active at the end of the last frame: this one draws it
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
  }
  throw std::runtime_error(fmt::format("{} never became active", scene));
}

void BM_EnterArea_100Objects(benchmark::State& state) {
  Log::SetStderr(false);
  Log::SetDataErrorsFatal(true);
  Engine::Reset();
  Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
  Resources::AddOverlay(HALVIK_SOURCE_DIR "/assets/test");
  std::string error;
  if (!Graphics::Init(GraphicsConfig{.headless = true, .width = 1280, .height = 720}, &error))
    throw std::runtime_error(error);
  RegisterAllComponents();
  Input::Install();
  SceneManager::LoadSceneNow(kOtherArea);
  Settle();

  const double cold = Enter(kBenchArea);
  Settle();
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    Enter(kOtherArea);
    Settle();
    state.ResumeTiming();
    times.push_back(Enter(kBenchArea));
    state.PauseTiming();
    Settle();
    state.ResumeTiming();
  }
  std::sort(times.begin(), times.end());
  const double median = times.empty() ? 0 : times[times.size() / 2];
  const double worst = times.empty() ? 0 : times.back();
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = worst;
  state.counters["cold_ms"] = cold;
  state.SetLabel(fmt::format("request to first frame: median {:.1f} ms, worst {:.1f} ms, first entry {:.1f} ms; goal < 100 ms",
                             median, worst, cold));
  fmt::print("Entering {} (100 placed objects): median {:.1f} ms, worst {:.1f} ms, first entry {:.1f} ms (goal < 100 ms)\n",
             kBenchArea, median, worst, cold);
  Graphics::Shutdown();
  Engine::Reset();
}
BENCHMARK(BM_EnterArea_100Objects)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
