// The menus' costly moments. Goals: the title lists three full slots and shows its first
// frame in under 100 ms; opening the equipment screen on a full inventory (the list of 99
// entries made, every label laid out and drawn) in under 16 ms, one frame at 60 per second.
#include "events/RegisterEvents.h"
#include "game/Registry.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"
#include "state/GameDataHolder.h"
#include "menus/PauseMenu.h"
#include "menus/Pause_Equip.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace {

using namespace halvik;
using Clock = std::chrono::steady_clock;

GameData FullRecord() {
  GameData d;
  const char16_t ids[] = {u'A', u'B', u'C', u'D', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'a', u'b', u'c', u'd', u'e', u'f'};
  for (Hero* h : {&d.nessaStats, &d.corwinStats}) {
    h->level = 12;
    h->gold = 987654;
    for (int i = 0; i < Hero::ITEM_SLOTS; ++i) h->items[size_t(i)] = Item{ids[size_t(i) % std::size(ids)], 1 + i};
  }
  d.gameVars[0] = 7;
  return d;
}

void Prepare() {
  static const bool done = [] {
    Log::SetStderr(false);
    DataFolder::SetPath(std::filesystem::temp_directory_path() / ("halvik-bench-menus-" + std::to_string(::getpid())));
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    RegisterAllComponents();
    GameDataHolder::instance = FullRecord();
    for (int slot = 0; slot < 3; ++slot) GameDataHolder::SaveFile(slot);
    return true;
  }();
  (void)done;
}

// A fresh engine with a software surface, as the game has before its first scene.
void Fresh() {
  Engine::Reset();
  Graphics::Shutdown();
  std::string error;
  if (!Graphics::Init(GraphicsConfig{.headless = true, .width = 1280, .height = 720}, &error))
    throw std::runtime_error(error);
  Input::Install();
  Engine::AddHook(Engine::Phase::Render, [] { Graphics::Clear(); });
  Engine::AddHook(Engine::Phase::EndOfFrame, [] { Graphics::DrawPending(); });  // every frame drawn, as shown
  Log::ClearCapture();
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_TitleFirstFrameWithFullSlots(benchmark::State& state) {
  Prepare();
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Fresh();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    SceneManager::LoadSceneNow("Title");  // lists the three slots
    Engine::Step(1.0f / 60.0f);           // and draws the first frame
    worst = std::max(worst, Ms(Clock::now() - t0));
  }
  state.counters["worst_ms"] = worst;
  state.SetLabel("3 full slots; goal < 100 ms");
  Graphics::Shutdown();
  Engine::Reset();
}
BENCHMARK(BM_TitleFirstFrameWithFullSlots)->Unit(benchmark::kMillisecond)->Iterations(20);

void OpenEquipment(benchmark::State& state, bool built) {
  Prepare();
  double worst = 0, panel = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Fresh();
    GameDataHolder::instance = FullRecord();
    Entity* canvas = Prefabs::Instantiate("PauseCanvas", Vec3(0));
    Entity* menu = canvas->Find("PauseMenu");
    menu->SetActive(true);
    Engine::Step(1.0f / 60.0f);
    auto* pause = menu->GetComponent<PauseMenu>();
    if (built) {
      pause->SetPanelID(1);
      Engine::Step(1.0f / 60.0f);
      pause->SetPanelID(0);
      Engine::Step(1.0f / 60.0f);
    }
    state.ResumeTiming();
    const auto t0 = Clock::now();
    pause->SetPanelID(1);
    menu->Find("Equip")->GetComponent<Pause_Equip>()->StartEquip(0);  // the list shown
    const auto t1 = Clock::now();
    Engine::Step(1.0f / 60.0f);
    worst = std::max(worst, Ms(Clock::now() - t0));
    panel += Ms(t1 - t0);
  }
  state.counters["worst_ms"] = worst;
  state.counters["panel_ms"] = panel / double(state.iterations());
  state.SetLabel(built ? "list already made; goal < 16 ms" : "first opening, 99 entries made; goal < 16 ms");
  Graphics::Shutdown();
  Engine::Reset();
}

void BM_OpenEquipmentFullInventory(benchmark::State& state) { OpenEquipment(state, false); }
BENCHMARK(BM_OpenEquipmentFullInventory)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReopenEquipmentFullInventory(benchmark::State& state) { OpenEquipment(state, true); }
BENCHMARK(BM_ReopenEquipmentFullInventory)->Unit(benchmark::kMillisecond)->Iterations(20);

// For comparison: one ordinary frame of the open pause menu (main panel) on the software
// renderer, most of which is blending the panels over the game.
void BM_PauseMenuFrame(benchmark::State& state) {
  Prepare();
  Fresh();
  GameDataHolder::instance = state.range(0) == 2 ? GameData() : FullRecord();
  Entity* menu = Prefabs::Instantiate("PauseCanvas", Vec3(0))->Find("PauseMenu");
  menu->SetActive(true);
  if (state.range(0)) {
    menu->GetComponent<PauseMenu>()->SetPanelID(1);
    if (state.range(0) != 3) menu->Find("Equip")->GetComponent<Pause_Equip>()->StartEquip(0);
  }
  Engine::Step(1.0f / 60.0f);
  for (auto _ : state) Engine::Step(1.0f / 60.0f);
  state.SetLabel(state.range(0) == 0   ? "main panel, steady"
                 : state.range(0) == 1 ? "equipment list of 99 shown, steady"
                 : state.range(0) == 2 ? "equipment list of 2 shown, steady"
                                       : "equipment screen, list hidden, steady");
  Graphics::Shutdown();
  Engine::Reset();
}
BENCHMARK(BM_PauseMenuFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
