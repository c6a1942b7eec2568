#pragma once
// One hero's part of the game record: growth, money, hands, inventory and where they stand.
#include "state/Item.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace halvik {

struct Hero {
  static constexpr int ITEM_SLOTS = 99;
  static constexpr int LEFT_HAND = 0;
  static constexpr int RIGHT_HAND = 1;
  static constexpr int32_t NO_ITEM = -1;  // a hand that holds nothing

  int32_t XP = 0;          // experience towards the next level (out of 100)
  int32_t level = 0;       // counted from 0; screens show level + 1
  int32_t hpUpgrades = 0;
  int32_t mpUpgrades = 0;
  int32_t minHP = 100;     // hit points now, 0..GameData::GetMaxHP(hpUpgrades)
  int32_t minMP = 20;      // magic points now, 0..GameData::GetMaxMP(mpUpgrades)
  int32_t gold = 20;
  std::array<int32_t, 2> handItems{0, NO_ITEM};  // slot index into items, or NO_ITEM
  std::string currentScene = "0";                // area the hero is in
  glm::vec2 currentPosition{0.0f, 0.0f};         // world units in that area
  std::array<Item, ITEM_SLOTS> items = NewInventory();

  Hero() = default;

  // The attack multiplier of this level: (2 level + 2) / 3, at least 1.
  int GetDamageMultiplier() const;

  bool operator==(const Hero&) const = default;

 private:
  static std::array<Item, ITEM_SLOTS> NewInventory() {
    std::array<Item, ITEM_SLOTS> inv{};
    inv[0] = Item{u'A', 1};  // every hero starts with the Royal Sword
    return inv;
  }
};

}  // namespace halvik
