#pragma once
// Paces between walls: aims 3 units ahead at its own height and turns when a ray of 1 unit
// ahead meets a layer of `lm`.
//
// Data fields (and those of Enemy):
//   "lm"  layer mask: a list of layer names (["Default"]) or a number; default none
#include "enemies/Enemy.h"

namespace halvik {

class SpikerEnemy : public Enemy {
 public:
  int lm = 0;
  static void Fields(FieldTable<SpikerEnemy>& t);
  Routine MainRoutine() override;
  bool GoingLeft() const { return goingLeft_; }

 private:
  bool goingLeft_ = true;
};

// A layer mask in data: a number, or a list of layer names.
void ReadLayerMask(const Json& j, int& out);

}  // namespace halvik
