#pragma once
// A story flame: present only while "%story" is below 2, it sits where it is placed and
// burns what touches it. When the last counted flame dies, `onStoryComplete` starts.
//
// Data fields (and those of Enemy):
//   "onStoryComplete"  event file ("events/FlamesOut"), started by the last flame's death
#include "enemies/Enemy.h"
#include "events/TextAsset.h"

namespace halvik {

class FlameEnemy : public Enemy {
 public:
  // Flames that counted themselves at start and have not been disabled since.
  static int FlameCount;
  TextAsset onStoryComplete;

  static void Fields(FieldTable<FlameEnemy>& t);
  void OnEnemyStart() override;
  void DisableEnemy() override;
  void EnemyDeath() override;

  bool Counted() const { return counted_; }

 private:
  bool counted_ = false;
};

}  // namespace halvik
