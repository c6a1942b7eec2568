#pragma once
// Bobs about where it starts until the player comes within 6 units, then for ever: chases the
// player for 2.5 s, stops for 1.5 s and discharges four bolts (pool "JellyfishLightning"), two
// each way, one unit out and half a unit above and below its centre. Needs ignoreGravity.
//
// Data fields (and those of Enemy):
//   "fireballPrefab"  prefab of the pool "JellyfishLightning" (50)
#include "enemies/Enemy.h"
#include "platform/scene/Prefabs.h"

namespace halvik {

class Animator;

class JellyfishEnemy : public Enemy {
 public:
  PrefabRef fireballPrefab;
  static void Fields(FieldTable<JellyfishEnemy>& t);
  void OnEnemyStart() override;
  Routine MainRoutine() override;
  bool FoundPlayer() const { return found_; }

 private:
  void ShootBullet(const Vec3& position, Animator* anim);
  bool found_ = false;
};

}  // namespace halvik
