#pragma once
// Charges past the player in bursts: within 10 units it aims 5 units beyond the player,
// lobs four arcing shots 0.2 s apart from the pool "ScorpionBullet", then stands for 2 s.
//
// Data fields (and those of Enemy):
//   "bulletPrefab"  prefab of the pool "ScorpionBullet" (50)
#include "enemies/Enemy.h"
#include "platform/scene/Prefabs.h"

namespace halvik {

class ScorpionEnemy : public Enemy {
 public:
  PrefabRef bulletPrefab;
  static void Fields(FieldTable<ScorpionEnemy>& t);
  void OnEnemyStart() override;
  Routine MainRoutine() override;
};

}  // namespace halvik
