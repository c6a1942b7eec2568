/*
 * Runs a floating shooter: an idle bob until the player is near, then an endless cycle of drifting
 * to a remembered place and firing a volley. The routine steers through targetPos, and the facing
 * that results from the drift gives each shot its direction.
 */
#include "enemies/GhostEnemy.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/scene/FieldTable.h"
#include "player/GameObjectPool.h"

namespace halvik {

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
  // Makes a ghost that is activated again start with the idle bob.
  found_ = false;
  for (;;) {
    // Bobs on the first pass only; found_ then stays true and this ends at once.
    co_await FloatUntilPlayerNear(player, found_);
    if (player) {
      const Vec3 p = player->transform().position();
      targetPos = Vec2(p.x, p.y);
    }
    co_await WaitForSeconds(5);
    // Taken once per volley, so the three shots keep their heights even if the ghost drifts
    // meanwhile.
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
