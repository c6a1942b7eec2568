/*
 * Alternates bursts of movement and fire with pauses in one coroutine, which starts once
 * WaitForPlayer has finished and ends when the entity is inactive at a loop check.
 */
#include "enemies/ScorpionEnemy.h"

#include "platform/scene/FieldTable.h"
#include "player/GameObjectPool.h"

#include <cmath>

namespace halvik {

void ScorpionEnemy::Fields(FieldTable<ScorpionEnemy>& t) {
  t.Inherit<Enemy>();
  t.Add("bulletPrefab", &ScorpionEnemy::bulletPrefab);  // prefab, pool "ScorpionBullet"
}

void ScorpionEnemy::OnEnemyStart() { GameObjectPool::InitPoolItem("ScorpionBullet", bulletPrefab, 50); }

Routine ScorpionEnemy::MainRoutine() {
  Ref<Entity> player;
  co_await WaitForPlayer(player);
  while (entity().activeInHierarchy()) {
    // Only the horizontal gap counts, so height does not matter.
    if (player && std::fabs(player->transform().position().x - transform().position().x) < 10) {
      float direction = 1;
      const Vec3 pp = player->transform().position();
      const float myX = transform().position().x;
      // With the player at 12 and the scorpion at 8, the target is 17 and the shots go right; at
      // equal x no target is set.
      if (pp.x > myX) targetPos = Vec2(pp.x + 5, pp.y);
      else if (pp.x < myX) {
        direction = -1;
        targetPos = Vec2(pp.x - 5, pp.y);
      }
      for (int i = 0; i < 4; ++i) {
        co_await WaitForSeconds(0.2f);
        const Vec3 at = transform().position() + Vec3(0, 1, 0) + Vec3(direction, 0, 0);
        EnsureShotPool("ScorpionBullet", bulletPrefab);
        if (Entity* shot = FireShot("ScorpionBullet", at, direction)) shot->SendMessage("SetGravity", 2.0f);
      }
      ClearTargetPos();
      co_await WaitForSeconds(1);
    }
    // Reached after a burst too, adding its second to the one above; out of range, it makes the
    // check once a second.
    ClearTargetPos();
    co_await WaitForSeconds(1);
  }
}

}  // namespace halvik
