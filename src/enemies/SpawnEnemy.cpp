/*
 * Runs a timer towards a random target and, once it is due, tries a pool release; the outcome
 * decides where the timer restarts.
 */
#include "enemies/SpawnEnemy.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/FieldTable.h"
#include "player/GameObjectPool.h"

#include <string>

namespace halvik {

void SpawnEnemy::Fields(FieldTable<SpawnEnemy>& t) {
  t.Add("minTimer", &SpawnEnemy::minTimer);  // seconds, default 50
  t.Add("maxTimer", &SpawnEnemy::maxTimer);  // seconds, default 80
  t.Add("enemyID", &SpawnEnemy::enemyID);    // int, pool "Enemy" + enemyID
}

void SpawnEnemy::Start() {
  timerTarget = Random::Range(minTimer, maxTimer);
  // With a target of 60 the timer starts at 54, leaving 6 s.
  currentTimer = 0.9f * timerTarget;
}

void SpawnEnemy::Update() {
  currentTimer += Time::deltaTime;
  if (currentTimer < timerTarget) return;
  Camera* cam = Camera::main();
  const Vec3 pos = transform().position();
  bool inView = false;
  // Without a main camera inView stays false, so nothing is released.
  if (cam) {
    const Vec3 v = cam->WorldToViewportPoint(pos);
    inView = v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
  }
  if (!inView) {
    currentTimer = timerTarget - 1;
    return;
  }
  currentTimer = 0;
  // A new interval is drawn only on success; on failure a target of 60 stays and the timer goes to
  // 45, a retry in 15 s.
  if (GameObjectPool::GetInstance("Enemy" + std::to_string(enemyID), pos, Vec3(0)))
    timerTarget = Random::Range(minTimer, maxTimer);
  else
    currentTimer = 0.75f * timerTarget;
}

}  // namespace halvik
