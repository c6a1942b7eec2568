#pragma once
// Bobs about where it starts until the player comes within 6 units, then for ever: aims at
// where the player is, drifts there for 5 s and fires a volley of three fireballs 0.2 s apart
// at heights +0, +1, +0 (pool "GhostFireball"). Needs ignoreGravity and the trigger "Attack".
//
// Data fields (and those of Enemy):
//   "fireballPrefab"  prefab of the pool "GhostFireball" (50)
#include "enemies/Enemy.h"
#include "platform/scene/Prefabs.h"

namespace halvik {

class Animator;

class GhostEnemy : public Enemy {
 public:
  PrefabRef fireballPrefab;
  static void Fields(FieldTable<GhostEnemy>& t);
  void OnEnemyStart() override;
  Routine MainRoutine() override;
  bool FoundPlayer() const { return found_; }

 private:
  void ShootBullet(const Vec3& position, Animator* anim);
  bool found_ = false;
};

}  // namespace halvik
