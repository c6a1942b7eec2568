#pragma once
// The game record: everything one play-through saves. One record is current at a time
// (GameDataHolder::instance); the game changes it in place and only an explicit save writes it.
#include "state/Hero.h"
#include "state/Item.h"

#include <array>
#include <cstdint>
#include <string>

namespace halvik {

class GameData {
 public:
  using Hero = halvik::Hero;
  using Item = halvik::Item;

  static constexpr int VAR_COUNT = 100;   // story values in gameVars
  static constexpr int FLAG_COUNT = 100;  // characters in each flag string
  static constexpr char FLAG_NOT_DONE = '0';
  static constexpr char FLAG_DONE = '1';

  Hero nessaStats = NewNessa();
  Hero corwinStats;
  // 0 or 2: Nessa plays; 1 or 3: Corwin plays (2 and 3 also show the other hero's figure).
  int32_t currentHero = 0;
  std::array<int32_t, VAR_COUNT> gameVars{};
  std::string healthMagicUpgrades = NewFlags();
  std::string chests = NewFlags();
  std::string locks = NewFlags();
  std::string keys = NewFlags();

  GameData() = default;

  // Maximum points for a number of upgrades. Called every frame, so the last answer is kept.
  static int GetMaxHP(int hpUpgrades);
  static int GetMaxMP(int mpUpgrades);

  // The area where the hero of `currentHero` starts a chapter: a slot naming no area that
  // exists goes on from there.
  static const char* ChapterStartOf(int32_t currentHero) {
    return currentHero == 0 || currentHero == 2 ? NESSA_START : CORWIN_START;
  }
  static constexpr const char* NESSA_START = "Halvik_House1";
  static constexpr const char* CORWIN_START = "CastleValdric1";

  Hero& GetCurrentHero();
  const Hero& GetCurrentHero() const;

  // Index of the current hero's first slot holding ID, or -1. ID "0" finds the first free slot.
  int ItemExists(char16_t ID);
  // Adds c (negative removes) of item ID to the current hero's inventory; a slot whose count
  // drops to 0 is freed in place. Hands that held a freed slot are the caller's concern.
  void AddItem(char16_t ID, int c);

  // Flag strings: object numbers outside 0..99 are logged and read as not done.
  static bool GetFlag(const std::string& flags, int index);
  static void SetFlag(std::string& flags, int index, bool done = true);

  bool operator==(const GameData&) const = default;

 private:
  friend struct GameDataStatics;
  static int32_t lastHPUpgrades;
  static int32_t lastHP;
  static int32_t lastMPUpgrades;
  static int32_t lastMP;

  static Hero NewNessa() {
    Hero h;
    h.currentScene = NESSA_START;
    return h;
  }
  static std::string NewFlags() { return std::string(FLAG_COUNT, FLAG_NOT_DONE); }
};

}  // namespace halvik
