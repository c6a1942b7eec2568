// A save cut short by the process dying (power loss, a kill from the OS) must leave the slot
// whole: the record from before the save or the one being saved, never a mix or a stub.
#include "state/GameDataHolder.h"
#include "state/SaveError.h"

#include "StateTest.h"

#include <atomic>
#include <chrono>
#include <random>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace halvik {
namespace {

constexpr char16_t kIds[] = {u'A', u'B', u'C', u'D', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'a', u'b'};

// Two records that differ in every hero field and flag string, so a torn write cannot pass
// for either.
GameData Record(int n) {
  GameData d;
  d.currentHero = n % 4;
  for (int i = 0; i < GameData::VAR_COUNT; ++i) d.gameVars[size_t(i)] = i * 31 + n * 1000;
  d.chests = std::string(GameData::FLAG_COUNT, n % 2 ? '1' : '0');
  d.keys = d.chests;
  for (Hero* h : {&d.nessaStats, &d.corwinStats}) {
    h->gold = 1000 * n + 7;
    h->XP = 10 * n;
    h->level = n;
    h->currentScene = n % 2 ? "WorldMap" : "Halvik_House1";
    h->currentPosition = {float(n) * 1.5f, -float(n)};
    for (int i = 0; i < Hero::ITEM_SLOTS; ++i) h->items[size_t(i)] = Item{kIds[size_t(i + n) % std::size(kIds)], i + n};
  }
  return d;
}

// Written by the saving child, read by the test after the kill.
struct SharedCounters {
  std::atomic<uint64_t> started{0};
  std::atomic<uint64_t> finished{0};
};

class SaveKillTest : public StateTest {};

constexpr int kSlot = 6;
constexpr int kKills = 100;

TEST_F(SaveKillTest, SaveKilledAtAnyMomentLeavesTheOldOrTheNewRecord) {
  const GameData oldRecord = Record(1), newRecord = Record(2);

  // How long one save takes here: the kills are spread over a few of them.
  GameDataHolder::instance = newRecord;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) GameDataHolder::SaveFile(kSlot);
  auto perSave = (std::chrono::steady_clock::now() - t0) / 10;
  int64_t spreadMicros = std::max<int64_t>(200, 3 * std::chrono::duration_cast<std::chrono::microseconds>(perSave).count());

  void* mem = mmap(nullptr, sizeof(SharedCounters), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* counters = new (mem) SharedCounters;

  std::random_device device;
  const unsigned seed = device();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int64_t> delay(0, spreadMicros);

  int killedMidSave = 0;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    GameDataHolder::instance = oldRecord;
    GameDataHolder::SaveFile(kSlot);
    counters->started = 0;
    counters->finished = 0;

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves the new record over and over until killed.
      GameDataHolder::instance = newRecord;
      for (;;) {
        counters->started.fetch_add(1);
        try {
          GameDataHolder::SaveFile(kSlot);
        } catch (...) {
          _exit(3);
        }
        counters->finished.fetch_add(1);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving process stopped by itself: " << status;
    if (counters->started != counters->finished) ++killedMidSave;

    GameData read;
    try {
      read = GameDataHolder::ReadSlot(kSlot);
    } catch (const SaveError& e) {
      FAIL() << "the slot does not read back after a kill: " << e.what();
    }
    EXPECT_TRUE(read == oldRecord || read == newRecord) << "the slot holds neither record";
    // The next save after a kill works, whatever the kill left behind.
    GameDataHolder::instance = oldRecord;
    ASSERT_NO_THROW(GameDataHolder::SaveFile(kSlot));
  }
  munmap(mem, sizeof(SharedCounters));
  // The kills must have hit saves in progress, or the test proved nothing.
  EXPECT_GE(killedMidSave, kKills / 10) << "only " << killedMidSave << " kills landed during a save";
}

}  // namespace
}  // namespace halvik
