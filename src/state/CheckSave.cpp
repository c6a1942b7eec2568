/*
 * Prints a readable report of one save file to the given stream. CheckSaveFile loads the record
 * first, then writes the story, the current hero, both heroes through PrintHero, the flag counts
 * and last the repairs. ItemDB and VarsDB supply the item names and story titles, so their
 * catalogues shape the text.
 */
#include "state/CheckSave.h"

#include "platform/core/Log.h"

#include "state/GameData.h"
#include "state/ItemDB.h"
#include "state/SaveError.h"
#include "state/SaveFormat.h"
#include "state/VarsDB.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace halvik {
namespace {

// Tells apart a hand that points to no slot and one that points to a slot holding nothing. Any
// value but NO_ITEM is used directly as an index, so it must lie within the item slots.
std::string HandText(const Hero& hero, int hand) {
  int32_t slot = hero.handItems[size_t(hand)];
  if (slot == Hero::NO_ITEM) return "empty";
  const Item& item = hero.items[size_t(slot)];
  if (item.IsFree()) return fmt::format("slot {}, free", slot);
  return fmt::format("slot {}, {}", slot, ItemDB::instance.GetItemName(item.id));
}

void PrintHero(std::ostream& out, const char* name, const Hero& hero) {
  out << name << "\n";
  // Levels are stored from 0 and shown from 1. Widening before the addition lets even the largest
  // 32-bit level print correctly.
  out << fmt::format("  level {} (shown as {}), XP {}, power {}\n", hero.level, int64_t(hero.level) + 1, hero.XP,
                     hero.GetDamageMultiplier());
  // The record keeps only current values and upgrade counts; the maximums are worked out from the
  // counts, so 0 upgrades print as 100 HP and 20 MP.
  out << fmt::format("  HP {}/{}, MP {}/{}, gold {}\n", hero.minHP, GameData::GetMaxHP(hero.hpUpgrades),
                     hero.minMP, GameData::GetMaxMP(hero.mpUpgrades), hero.gold);
  out << fmt::format("  upgrades: HP {}, MP {}\n", hero.hpUpgrades, hero.mpUpgrades);
  out << fmt::format("  area \"{}\" at ({}, {})\n", hero.currentScene, hero.currentPosition.x, hero.currentPosition.y);
  out << fmt::format("  left hand: {}\n", HandText(hero, Hero::LEFT_HAND));
  out << fmt::format("  right hand: {}\n", HandText(hero, Hero::RIGHT_HAND));
  std::string inventory;
  for (int i = 0; i < Hero::ITEM_SLOTS; ++i) {
    const Item& item = hero.items[size_t(i)];
    // Free slots are skipped but the printed index is the real one, so slots 0 and 3 in use show
    // as [0] and [3].
    if (item.IsFree()) continue;
    if (!inventory.empty()) inventory += ", ";
    inventory += fmt::format("[{}] {} x{}", i, ItemDB::instance.GetItemName(item.id), item.count);
  }
  out << "  inventory: " << (inventory.empty() ? "empty" : inventory) << "\n";
}

// Each flag is one character, so counting the done mark gives the number of flags set.
int CountDone(const std::string& flags) { return int(std::count(flags.begin(), flags.end(), GameData::FLAG_DONE)); }

}  // namespace

int CheckSaveFile(const std::filesystem::path& file, std::ostream& out) {
  std::vector<std::string> repairs;
  GameData data;
  try {
    // Repairs collect in the list while reading and are printed at the end. A failed read throws
    // before any report line is written, so the output is then just the error.
    data = SaveFormat::ReadFile(file, repairs);
  } catch (const SaveError& e) {
    out << "error: " << Log::Printable(e.what()) << "\n";
    return 1;
  }

  out << "save file " << file.string() << "\n";
  int story = data.gameVars[0];
  const auto& titles = VarsDB::instance.storyValues;
  // The story number comes from the file and may have no entry in the table, so it is checked
  // before indexing; otherwise GetStoryTitle chooses the text.
  if (story >= 0 && story < int(titles.size()))
    out << fmt::format("story {}: \"{}\"\n", story, titles[size_t(story)]);
  else
    out << fmt::format("story {}: no title of its own; shown as \"{}\"\n", story,
                       VarsDB::instance.GetStoryTitle(story));
  // The same rule as GameData::GetCurrentHero: 0 and 2 mean Nessa, anything else Corwin. From 2 up
  // both heroes are shown, so 3 prints as Corwin with both shown.
  const bool nessa = data.currentHero == 0 || data.currentHero == 2;
  out << fmt::format("current hero: {} (currentHero {}{})\n", nessa ? "Nessa" : "Corwin", data.currentHero,
                     data.currentHero >= 2 ? ", both shown" : "");
  PrintHero(out, "Nessa", data.nessaStats);
  PrintHero(out, "Corwin", data.corwinStats);
  out << fmt::format("flags done: chests {}, keys {}, locks {}, upgrades {}\n", CountDone(data.chests),
                     CountDone(data.keys), CountDone(data.locks), CountDone(data.healthMagicUpgrades));
  if (!repairs.empty()) {
    out << fmt::format("a load would repair {} thing{}:\n", repairs.size(), repairs.size() == 1 ? "" : "s");
    for (const auto& line : repairs) out << "  " << line << "\n";
  }
  return 0;
}

}  // namespace halvik
