#include "enemies/GhostEnemy.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "player/GameObjectPool.h"

#include <glm/geometric.hpp>

namespace halvik {

Vec2 FloatIdle::Step(float dt) {
  // Alternate the two aims so the drift bobs between +1 and -1 rather than settling low.
  if (upTimer > 0) {
    upTimer -= dt;
    if (upTimer <= 0) downTimer = 1;
    return start + Vec2(0, 1);
  }
  downTimer -= dt;
  if (downTimer <= 0) upTimer = 1;
  return start + Vec2(0, -1);
}

void GhostEnemy::Fields(FieldTable<GhostEnemy>& t) {
  t.Inherit<Enemy>();
  t.Add("fireballPrefab", &GhostEnemy::fireballPrefab);  // prefab, pool "GhostFireball"
}

void GhostEnemy::OnEnemyStart() { GameObjectPool::InitPoolItem("GhostFireball", fireballPrefab, 50); }

void GhostEnemy::ShootBullet(const Vec3& position, Animator* anim) {
  EnsureShotPool("GhostFireball", fireballPrefab);
  Entity* shot = GameObjectPool::GetInstance("GhostFireball", position, Vec3(0));
  if (!shot) return;
  if (anim) anim->SetTrigger("Attack");
  shot->transform().localScale = Vec3(FacingRight() ? 1.0f : -1.0f, 1, 1);
}

Routine GhostEnemy::MainRoutine() {
  co_await WaitForFixedUpdate();
  Ref<Entity> player = FindPlayer();
  Ref<Animator> anim = GetComponent<Animator>();
  found_ = false;
  for (;;) {
    FloatIdle idle;
    idle.start = BodyPosition();
    while (!found_) {
      targetPos = idle.Step(Time::fixedDeltaTime);
      if (player && glm::distance(transform().position(), player->transform().position()) < 6) found_ = true;
      co_await WaitForFixedUpdate();
    }
    if (player) {
      const Vec3 p = player->transform().position();
      targetPos = Vec2(p.x, p.y);
    }
    co_await WaitForSeconds(5);
    Vec3 v = transform().position();
    ShootBullet(v, anim.get());
    co_await WaitForSeconds(0.2f);
    v.y += 1;
    ShootBullet(v, anim.get());
    co_await WaitForSeconds(0.2f);
    v.y -= 1;
    ShootBullet(v, anim.get());
  }
}

}  // namespace halvik
