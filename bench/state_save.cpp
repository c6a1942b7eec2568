// Writing and reading a full save slot (99 used item slots per hero): each should stay well
// under a millisecond. The in-memory conversions are measured alone as well, so the cost of
// the file system (temporary file, fsync, rename) shows as the difference.
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "state/GameDataHolder.h"
#include "state/SaveFormat.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace halvik;

// Builds the same record on each call, so BM_LoadSlot can compare what it read against a fresh
// one.
GameData FullRecord() {
  GameData d;
  const char16_t ids[] = {u'A', u'B', u'C', u'D', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'a', u'b', u'c', u'd', u'e', u'f'};
  for (Hero* h : {&d.nessaStats, &d.corwinStats}) {
    h->level = 12;
    h->gold = 987654;
    h->currentScene = "Tazor_DragonMountain3";
    h->currentPosition = {123.456f, -78.9f};
    // The ids repeat every 18 slots while the number keeps rising: slot 0 gets 'A' with 1000, slot
    // 18 gets 'A' again with 1018.
    for (int i = 0; i < Hero::ITEM_SLOTS; ++i) h->items[size_t(i)] = Item{ids[size_t(i) % std::size(ids)], 1000 + i};
    h->handItems = {3, 97};
  }
  for (int i = 0; i < GameData::VAR_COUNT; ++i) d.gameVars[size_t(i)] = i * 12345;
  d.chests = std::string(100, '1');
  return d;
}

// The static initialiser runs once per process, so whichever benchmark comes first fills the
// shared record and writes slot 0. Later calls just clear the captured log.
void Prepare() {
  static const bool done = [] {
    Log::SetStderr(false);
    // The process id in the folder name keeps two runs at the same time out of each other's slots.
    DataFolder::SetPath(std::filesystem::temp_directory_path() / ("halvik-bench-" + std::to_string(::getpid())));
    GameDataHolder::instance = FullRecord();
    GameDataHolder::SaveFile(0);
    return true;
  }();
  (void)done;
  Log::ClearCapture();
}

void BM_SaveSlot(benchmark::State& state) {
  Prepare();
  // Slot 1, so that slot 0 stays as Prepare wrote it for BM_LoadSlot.
  for (auto _ : state) GameDataHolder::SaveFile(1);
  state.SetLabel(std::to_string(SaveFormat::ToJson(GameDataHolder::instance).size()) + " bytes");
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMicrosecond);

void BM_LoadSlot(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    GameDataHolder::LoadFile(0);
    // Cleared on each pass so captured log lines can't pile up over many iterations; its cost
    // counts in the measured time.
    Log::ClearCapture();
  }
  // Compared once, after the timed loop, against the result of the last load.
  if (!(GameDataHolder::instance == FullRecord())) state.SkipWithError("the slot did not read back the same");
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMicrosecond);

void BM_RecordToJson(benchmark::State& state) {
  Prepare();
  const GameData record = FullRecord();
  for (auto _ : state) benchmark::DoNotOptimize(SaveFormat::ToJson(record));
}
BENCHMARK(BM_RecordToJson)->Unit(benchmark::kMicrosecond);

void BM_RecordFromJson(benchmark::State& state) {
  Prepare();
  // Converted before the loop, so only the parsing is timed.
  const std::string text = SaveFormat::ToJson(FullRecord());
  std::vector<std::string> repairs;
  for (auto _ : state) benchmark::DoNotOptimize(SaveFormat::FromJson(text, "bench", repairs));
}
BENCHMARK(BM_RecordFromJson)->Unit(benchmark::kMicrosecond);

}  // namespace
