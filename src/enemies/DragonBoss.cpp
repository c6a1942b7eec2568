/*
 * Runs a boss that patrols between two heights and fires pooled shots at varying intervals.
 * MainRoutine picks a target height and counts down to the next shot once a frame, while
 * OnEnemyStart sets up the pool it draws from. On death the boss records its story variable and
 * hands music and screen back to the area.
 */
#include "enemies/DragonBoss.h"

#include "enemies/BossSupport.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/FieldTable.h"
#include "player/GameObjectPool.h"
#include "state/VarsDB.h"

namespace halvik {

void DragonBoss::Fields(FieldTable<DragonBoss>& t) {
  t.Inherit<Enemy>();
  t.Add("fireballPrefab", &DragonBoss::fireballPrefab);  // prefab, pool "DragonBossFireball"
  t.Add("varName", &DragonBoss::varName);                // story variable set to 1 on death
  t.Add("TOP_Y", &DragonBoss::TOP_Y);                    // world y, default 9
  t.Add("BOT_Y", &DragonBoss::BOT_Y);                    // world y, default 2
}

void DragonBoss::OnEnemyStart() { GameObjectPool::InitPoolItem("DragonBossFireball", fireballPrefab, 50); }

Routine DragonBoss::MainRoutine() {
  co_await WaitForEndOfFrame();
  startingPos = BodyPosition();
  goingUp_ = true;
  uint64_t seed = 0;
  timer_ = 0;
  for (;;) {
    if (goingUp_) {
      targetPos = Vec2(startingPos.x, TOP_Y);
      if (BodyPosition().y >= TOP_Y - 0.5f) goingUp_ = false;
    }
    // Not an else, so a turn at the top takes effect in the same frame. With the defaults 9 and 2
    // it turns at 8.5 and 2.5.
    if (!goingUp_) {
      targetPos = Vec2(startingPos.x, BOT_Y);
      if (BodyPosition().y <= BOT_Y + 0.5f) goingUp_ = true;
    }
    if (timer_ <= 0) {
      EnsureShotPool("DragonBossFireball", fireballPrefab);
      // Without an instance the shot is skipped, yet the timer still restarts.
      if (Entity* shot = GameObjectPool::GetInstance("DragonBossFireball", transform().position() + Vec3(-1.5f, 0, 0), Vec3(0)))
        shot->transform().localScale = Vec3(-2, 2, 2);
      // Seeding 0, 1, 2 and so on before each draw gives every fight the same sequence of pauses.
      Random::InitState(seed);
      timer_ = Random::Range(1.0f, 4.0f);
      ++seed;
    }
    if (timer_ > 0) timer_ -= Time::deltaTime;
    co_await WaitForEndOfFrame();
  }
}

void DragonBoss::EnemyDeath() {
  PlayAreaMusic();
  VarsDB::instance.SetVarValue(varName, 1);
  UnlockScreen();
}

}  // namespace halvik
