/*
 * Runs the enemy as one endless coroutine, which steers only by setting and clearing targetPos and
 * fires from the pool filled in OnEnemyStart.
 */
#include "enemies/JellyfishEnemy.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/scene/FieldTable.h"
#include "player/GameObjectPool.h"

namespace halvik {

void JellyfishEnemy::Fields(FieldTable<JellyfishEnemy>& t) {
  t.Inherit<Enemy>();
  t.Add("fireballPrefab", &JellyfishEnemy::fireballPrefab);  // prefab, pool "JellyfishLightning"
}

void JellyfishEnemy::OnEnemyStart() { GameObjectPool::InitPoolItem("JellyfishLightning", fireballPrefab, 50); }

void JellyfishEnemy::ShootBullet(const Vec3& position, Animator* /*anim*/) {
  EnsureShotPool("JellyfishLightning", fireballPrefab);
  // The offset and the last argument share a sign, so each bolt starts on the side it is sent
  // towards.
  FireShot("JellyfishLightning", position + Vec3(-1, 0, 0), -1);
  FireShot("JellyfishLightning", position + Vec3(1, 0, 0), 1);
}

Routine JellyfishEnemy::MainRoutine() {
  co_await WaitForFixedUpdate();
  Ref<Entity> player = FindPlayer();
  Ref<Animator> anim = GetComponent<Animator>();
  found_ = false;
  for (;;) {
    co_await FloatUntilPlayerNear(player, found_);
    float chase = 2.5f;
    do {
      if (player) {
        const Vec3 p = player->transform().position();
        targetPos = Vec2(p.x, p.y);
      }
      // Counts down even without a player, so the chase ends either way; at a 0.02 s step it lasts
      // about 125 passes.
      chase -= Time::fixedDeltaTime;
      co_await WaitForFixedUpdate();
    } while (chase > 0);
    ClearTargetPos();
    co_await WaitForSeconds(1.5f);
    ShootBullet(transform().position() + Vec3(0, 0.5f, 0), anim.get());
    ShootBullet(transform().position() + Vec3(0, -0.5f, 0), anim.get());
  }
}

}  // namespace halvik
