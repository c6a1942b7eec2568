#pragma once
// Hops at the player whenever it is on the ground: a short hop within 5 units, a long one
// (three times as far) up to 12, a hop on the spot farther away; 0.5 s between hops.
//
// Data fields (and those of Enemy):
//   "jumpHori"  float, default 5: horizontal impulse of a short hop
#include "enemies/Enemy.h"

namespace halvik {

class FuzzyEnemy : public Enemy {
 public:
  float jumpHori = 5;
  static void Fields(FieldTable<FuzzyEnemy>& t);
  Routine MainRoutine() override;
};

}  // namespace halvik
