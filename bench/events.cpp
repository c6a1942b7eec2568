// Event files and the event runner: reading a 1 MB event file (about 5,000 commands) beside
// pugixml parsing the same text, and the runner starting and completing 10,000 commands.
// Goal for reading: a 1 MB event file in under 3 times pugixml's own parse of it.
#include "events/DialogueHandler.h"
#include "events/DialogueChoice.h"
#include "events/DialogueSetVar.h"
#include "events/DialogueString.h"
#include "events/DialogueTeleportActor.h"
#include "events/EventFile.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>
#include <string>

namespace {

using namespace halvik;
using Clock = std::chrono::steady_clock;

// About 1 MB: a mix of the commands events hold most, texts of a typical length.
const std::string& BigEvent() {
  static const std::string text = [] {
    DialogueHolder h;
    for (int i = 0; h.items.size() < 5000; ++i) {
      auto s = EventFile::MakeCommand("DialogueString");
      auto* str = static_cast<DialogueString*>(s.get());
      str->characterName = "Guard " + std::to_string(i);
      str->textToDisplay = "Halt! Who goes there? The \\c[1]castle\\c[0] is closed until dawn, traveller. "
                           "You have %gold coins #AU.";
      h.items.push_back(std::move(s));
      auto v = std::make_unique<DialogueSetVar>();
      v->varNameToSet = "%count" + std::to_string(i % 10);
      v->varValue = float(i) * 0.5f;
      h.items.push_back(std::move(v));
      auto c = EventFile::MakeCommand("DialogueChoice");
      static_cast<DialogueChoice*>(c.get())->choices = {{"Yes, of course", i % 50}, {"No, not today", -1}};
      static_cast<DialogueChoice*>(c.get())->promptHeader = "Will you pay the toll?";
      h.items.push_back(std::move(c));
      if (i % 3 == 0) {
        auto t = EventFile::MakeCommand("DialogueTeleportActor");
        static_cast<DialogueTeleportActor*>(t.get())->sceneToMoveTo = "WorldMap";
        h.items.push_back(std::move(t));
      }
      h.items.push_back(EventFile::MakeCommand("DialogueGoTo"));
    }
    return EventFile::Write(h);
  }();
  return text;
}

// pugixml alone, with the options the reader parses with.
void PugixmlParse(benchmark::State& state) {
  const std::string& text = BigEvent();
  for (auto _ : state) {
    pugi::xml_document doc;
    auto r = doc.load_buffer(text.data(), text.size(), EventFile::XmlParseOptions(), pugi::encoding_utf8);
    benchmark::DoNotOptimize(r);
  }
  state.counters["MB"] = double(text.size()) / 1e6;
}
BENCHMARK(PugixmlParse)->Unit(benchmark::kMillisecond);

// The reader and pugixml alone, measured alike: each starts with nothing else alive on the heap, in a
// changing order, and its clock stops once its result exists; medians compared.
void EventFileRead(benchmark::State& state) {
  const std::string& text = BigEvent();
  std::vector<double> ours, pugi;
  size_t lines = 0;
  auto since = [](Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
  auto read = [&](std::vector<double>& into, auto reader) {
    auto t0 = Clock::now();
    DialogueHolder h = reader(text, "big.xml");
    into.push_back(since(t0));
    lines = h.items.size();
  };
  const std::function<void()> runs[] = {
      [&] { read(ours, &EventFile::Read); },
      [&] {
        pugi::xml_document doc;
        auto t0 = Clock::now();
        doc.load_buffer(text.data(), text.size(), EventFile::XmlParseOptions(), pugi::encoding_utf8);
        pugi.push_back(since(t0));
        benchmark::DoNotOptimize(doc.first_child());
      },
  };
  size_t turn = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < std::size(runs); ++k) runs[(turn + k) % std::size(runs)]();
    ++turn;
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["commands"] = double(lines);
  state.counters["MB"] = double(text.size()) / 1e6;
  state.counters["ms_read"] = median(ours);
  state.counters["ms_pugixml"] = median(pugi);
  state.counters["x_pugixml"] = median(ours) / median(pugi);
}
BENCHMARK(EventFileRead)->Unit(benchmark::kMillisecond);

// 10,000 set-variable commands, one started per frame. The runner's time is the frames' time
// less that of the same number of frames of an empty engine.
void Runner10k(benchmark::State& state) {
  Log::SetStderr(false);
  double withRunner = 0, empty = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Reset();
    auto t0 = Clock::now();
    for (int i = 0; i < 10001; ++i) Engine::Step(1.0f / 60);
    empty += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    Engine::Reset();
    auto* runner = Engine::CreateEntity("Runner")->AddComponent<DialogueHandler>();
    Engine::Step(1.0f / 60);
    std::vector<std::shared_ptr<DialogueItem>> items;
    for (int i = 0; i < 10000; ++i) {
      auto v = std::make_shared<DialogueSetVar>();
      v->varNameToSet = "%v";
      v->varValue = 1;
      v->alterType = DialogueSetVar::ALTER_TYPE::ADD;
      items.push_back(v);
    }
    state.ResumeTiming();
    t0 = Clock::now();
    runner->StartEvent(std::move(items));
    int frames = 0;
    while (DialogueHandler::IS_RUNNING) {
      Engine::Step(1.0f / 60);
      ++frames;
    }
    withRunner += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (DialogueHandler::GetVar("%v") < 10000) state.SkipWithError("not every command completed");
  }
  double n = double(state.iterations());
  state.counters["ms_frames_with_runner"] = withRunner / n;
  state.counters["ms_frames_empty"] = empty / n;
  state.counters["ms_runner"] = (withRunner - empty) / n;
  Engine::Reset();
}
BENCHMARK(Runner10k)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
