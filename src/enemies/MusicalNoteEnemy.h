#pragma once
// Bounces along, aiming 5 units ahead and jumping whenever it can; turns round at the first
// side-on contact (a wall, the player's side), never on a landing or a bump from below.
#include "enemies/Enemy.h"

namespace halvik {

class MusicalNoteEnemy : public Enemy {
 public:
  static void Fields(FieldTable<MusicalNoteEnemy>& t);
  Routine MainRoutine() override;
  void PlayerCollision(const Collision2D& collision) override { TurnOnSideContact(collision); }
  void DefaultCollision(const Collision2D& collision) override { TurnOnSideContact(collision); }
  float HorizontalDirection() const { return horizontalDirection; }

 private:
  void TurnOnSideContact(const Collision2D& collision);
  float horizontalDirection = -1;
};

}  // namespace halvik
