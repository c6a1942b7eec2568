#pragma once
// Releases one enemy from the area's pool "Enemy" + enemyID at random intervals, and only
// while its point is in the main camera's view. The first release comes after a tenth of the
// first interval; an out-of-view point retries about every second, an empty or missing pool
// every quarter interval. Counts scaled time: a paused game releases nothing.
//
// Data fields:
//   "minTimer", "maxTimer"  seconds, defaults 50 and 80: range of the interval
//   "enemyID"               int, default 0: index of the area's enemy pool
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class SpawnEnemy : public Component {
 public:
  float minTimer = 50;
  float maxTimer = 80;
  int enemyID = 0;

  static void Fields(FieldTable<SpawnEnemy>& t);
  void Start() override;
  void Update() override;

  float TimerTarget() const { return timerTarget; }
  float CurrentTimer() const { return currentTimer; }

 private:
  float timerTarget = 0;
  float currentTimer = 0;
};

}  // namespace halvik
