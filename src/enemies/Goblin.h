#pragma once
// Patrols `xDist` either side of where it stands, throwing a fireball outwards at each end
// (pool "GoblinFireball") and standing 0.4 s; chases the player once within xDist + 1, in
// cycles of 2.5 s ending with a fireball, and patrols again from where it is when a cycle ends
// with the player xDist + 10 or farther away. The animator needs the trigger "Attack".
// The body must coast: the push stops 2 units short of a patrol end, the turn comes within 1.
//
// Data fields (and those of Enemy):
//   "fireballPrefab"  prefab of the pool "GoblinFireball" (50)
//   "xDist"           float units, default 5
#include "enemies/Enemy.h"
#include "platform/scene/Prefabs.h"

namespace halvik {

class Goblin : public Enemy {
 public:
  PrefabRef fireballPrefab;
  float xDist = 5;
  static void Fields(FieldTable<Goblin>& t);
  void OnEnemyStart() override;
  Routine MainRoutine() override;

  // What the routine is doing, for tests and tools.
  bool Chasing() const { return chasing_; }
  Vec2 PatrolOrigin() const { return origin_; }

 private:
  void ThrowFireball();
  bool chasing_ = false;
  Vec2 origin_{0, 0};
};

}  // namespace halvik
