#pragma once
// The dragon boss: flies up and down its starting column between BOT_Y and TOP_Y (turning
// within half a unit of each) and spits a double-size fireball to the left (pool
// "DragonBossFireball") at once and then every 1 to 4 s, on intervals that are the same in
// every fight. Its death sets the story variable `varName` to 1. Needs ignoreGravity.
//
// Data fields (and those of Enemy):
//   "fireballPrefab"  prefab of the pool "DragonBossFireball" (50)
//   "varName"         story variable, default "%dragon1_Tazor"
//   "TOP_Y", "BOT_Y"  world heights of the flight, defaults 9 and 2
#include "enemies/Enemy.h"
#include "platform/scene/Prefabs.h"

#include <string>

namespace halvik {

class DragonBoss : public Enemy {
 public:
  PrefabRef fireballPrefab;
  std::string varName = "%dragon1_Tazor";
  float TOP_Y = 9;
  float BOT_Y = 2;

  static void Fields(FieldTable<DragonBoss>& t);
  void OnEnemyStart() override;
  Routine MainRoutine() override;
  void EnemyDeath() override;

  bool GoingUp() const { return goingUp_; }
  Vec2 StartingPos() const { return startingPos; }
  float FireballTimer() const { return timer_; }

 private:
  Vec2 startingPos{0, 0};
  bool goingUp_ = true;
  float timer_ = 0;
};

}  // namespace halvik
