/*
 * Holds the rules of the game record: maximum HP and MP from upgrade counts, which hero is
 * current, the item bag and the progress flags. The item methods work on the hero that
 * GetCurrentHero picks, so currentHero must be set before they are called. The maximums share
 * static one-entry memos, which a reset hook clears. Bad items and flag numbers are logged and
 * change nothing.
 */
#include "state/GameData.h"

#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "state/ItemDB.h"

#include <algorithm>

namespace halvik {

// Each memo pairs an upgrade count with its result. Both heroes can share it because the result
// depends on the count alone; -1 means nothing is stored yet.
int32_t GameData::lastHPUpgrades = -1;
int32_t GameData::lastHP = 0;
int32_t GameData::lastMPUpgrades = -1;
int32_t GameData::lastMP = 0;

struct GameDataStatics {
  static void Reset() {
    GameData::lastHPUpgrades = -1;
    GameData::lastHP = 0;
    GameData::lastMPUpgrades = -1;
    GameData::lastMP = 0;
  }
};

namespace {
const bool registered = RegisterReset([] { GameDataStatics::Reset(); });

// value = value * percent / 100, n times, truncating; saturates instead of overflowing.
int32_t Grow(int64_t value, int n, int64_t percent) {
  // Each step truncates before the next, so the order matters: 100 at 108 percent goes 108, 116,
  // 125, and 20 at 112 percent goes 22, 24, 26. Stopping at the 32-bit limit also keeps the 64-bit
  // product from overflowing.
  for (int i = 0; i < n && value < INT32_MAX; ++i) value = value * percent / 100;
  return int32_t(std::min<int64_t>(value, INT32_MAX));
}
}  // namespace

int GameData::GetMaxHP(int hpUpgrades) {
  // Upgrade counts are never negative; treating one as 0 also keeps it off the memo's -1 key.
  hpUpgrades = std::max(hpUpgrades, 0);
  // Only the latest count is remembered, so asking for two heroes with different counts in turn
  // recalculates each time.
  if (hpUpgrades == lastHPUpgrades) return lastHP;
  lastHP = Grow(100, hpUpgrades, 108);
  lastHPUpgrades = hpUpgrades;
  return lastHP;
}

int GameData::GetMaxMP(int mpUpgrades) {
  mpUpgrades = std::max(mpUpgrades, 0);
  if (mpUpgrades == lastMPUpgrades) return lastMP;
  lastMP = Grow(20, mpUpgrades, 112);
  lastMPUpgrades = mpUpgrades;
  return lastMP;
}

// Returns a reference into this record, so changes made through it are kept. Every value other
// than 0 and 2 selects Corwin.
GameData::Hero& GameData::GetCurrentHero() {
  return (currentHero == 0 || currentHero == 2) ? nessaStats : corwinStats;
}

const GameData::Hero& GameData::GetCurrentHero() const {
  return (currentHero == 0 || currentHero == 2) ? nessaStats : corwinStats;
}

// Searches the current hero's bag only and returns the first matching slot, or -1 when there is
// none.
int GameData::ItemExists(char16_t ID) {
  const Hero& hero = GetCurrentHero();
  for (int i = 0; i < Hero::ITEM_SLOTS; ++i) {
    if (hero.items[i].id == ID) {
      Log::Info(fmt::format("Item exists as {}", i));
      return i;
    }
  }
  return -1;
}

// Adds c of an item to the current hero's bag, or takes some away when c is negative. An item
// already held keeps its slot; a new one takes the first free slot, and with none free the bag
// stays as it was.
void GameData::AddItem(char16_t ID, int c) {
  Log::Info("Adding item " + ItemIdText(ID));
  // Counting up the empty hand would leave a free slot with a count; an unknown identifier
  // would put an item in the bag that no screen or hand can use.
  if (ID == Item::EMPTY) {
    Log::Warning("Item 0 is the empty hand; nothing added");
    return;
  }
  if (!ItemDB::instance.GetItem(ID)) {
    Log::Warning(fmt::format("Item {} (code {}) is not in the item catalogue; nothing added",
                             ItemIdText(ID), int(ID)));
    return;
  }
  Hero& hero = GetCurrentHero();
  int i = ItemExists(ID);
  if (i >= 0) {
    Item& slot = hero.items[i];
    // Summed in 64 bits and capped, so a full count cannot wrap to a negative one and erase the
    // item.
    int64_t count = std::min<int64_t>(int64_t(slot.count) + c, INT32_MAX);
    // Holding 3 and adding -5 gives -2, which clears the whole slot so it can be used again.
    if (count <= 0) {
      slot = Item{};
    } else {
      slot.count = int32_t(count);
    }
    return;
  }
  // The item is not held, so there is nothing to take away, and a new slot must not start at zero
  // or below.
  if (c <= 0) return;
  for (int free = 0; free < Hero::ITEM_SLOTS; ++free) {
    if (hero.items[free].IsFree()) {
      Log::Info(fmt::format("Item does not exist.  Adding it as {}", free));
      hero.items[free].count = c;
      hero.items[free].id = ID;
      return;
    }
  }
}

// A number outside the string reads as not done, so an empty string answers false for every index.
bool GameData::GetFlag(const std::string& flags, int index) {
  if (index < 0 || index >= int(flags.size())) {
    Log::Warning(fmt::format("Flag number {} is outside 0..{}; read as not done", index,
                             int(flags.size()) - 1));
    return false;
  }
  return flags[size_t(index)] == FLAG_DONE;
}

// Overwrites one character in place. An outside number is refused, not appended, since positions
// are what identify the flags.
void GameData::SetFlag(std::string& flags, int index, bool done) {
  if (index < 0 || index >= int(flags.size())) {
    Log::Warning(fmt::format("Flag number {} is outside 0..{}; not changed", index,
                             int(flags.size()) - 1));
    return;
  }
  flags[size_t(index)] = done ? FLAG_DONE : FLAG_NOT_DONE;  // the length never changes
}

}  // namespace halvik
