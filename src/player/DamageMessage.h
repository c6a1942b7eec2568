#pragma once
// The record every attacker sends with the message "Damage": how much, of which element, and
// which way the target is pushed.
#include "platform/scene/FieldTypes.h"

#include <cstdint>

namespace halvik {

struct DamageMessage {
  // Receivers that resist elements index their tables by these values.
  enum class ELEMENT : int32_t { Weapon = 0, Fire = 1, Water = 2, Earth = 3, Wind = 4, Lightning = 5, Dark = 6, Light = 7, Nil = 8 };
  static constexpr int ELEMENT_COUNT = 9;

  int Amount = 0;                     // hit points to take; negative heals
  ELEMENT ElementID = ELEMENT::Weapon;
  float dir = 0;                      // signed push along +x; pushable receivers apply dir x 25

  DamageMessage() = default;
  DamageMessage(int a, ELEMENT e, float d) : Amount(a), ElementID(e), dir(d) {}
};

HALVIK_ENUM_NAMES(DamageMessage::ELEMENT, "Weapon", "Fire", "Water", "Earth", "Wind", "Lightning", "Dark", "Light", "Nil");

}  // namespace halvik
