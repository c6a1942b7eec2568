#pragma once
// Follows the player slowly (speed limit speedSlow) and charges (speedCharge) at the spot the
// player stood on once within 8 units. A charge ends within 1 unit of that spot, on touching
// the player or level geometry, or on any hit; the wasp then hovers half a unit up for 2 s.
// A gravity-free wasp that ends a charge on a wall stings itself for 3.
//
// Data fields (and those of Enemy):
//   "speedCharge"  float units/s, default 8
//   "speedSlow"    float units/s, default 1
#include "enemies/Enemy.h"
#include "player/DamageMessage.h"

namespace halvik {

class WaspEnemy : public Enemy {
 public:
  float speedCharge = 8;
  float speedSlow = 1;
  static void Fields(FieldTable<WaspEnemy>& t);

  Routine MainRoutine() override;
  void PlayerCollision(const Collision2D&) override { hitPlayer = true; }
  void DefaultCollision(const Collision2D&) override { hitWall = true; }
  // Every hit sent to the wasp ends a charge.
  void Damage(const DamageMessage& msg);
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

  bool Charging() const { return charging_; }

 private:
  bool hitPlayer = false;
  bool hitWall = false;
  bool charging_ = false;
};

}  // namespace halvik
