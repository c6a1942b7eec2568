/*
 * Switches a walking thrower between patrol and chase by its horizontal distance to the player.
 * The routine writes targetPos for the base to push towards, and clears it to stand still for a
 * throw. lastDist carries the last measurement between the two loops and decides which one runs.
 */
#include "enemies/Goblin.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "player/GameObjectPool.h"

#include <cmath>

namespace halvik {

void Goblin::Fields(FieldTable<Goblin>& t) {
  t.Inherit<Enemy>();
  t.Add("fireballPrefab", &Goblin::fireballPrefab);  // prefab, pool "GoblinFireball"
  t.Add("xDist", &Goblin::xDist);                    // float units, default 5
}

void Goblin::OnEnemyStart() { GameObjectPool::InitPoolItem("GoblinFireball", fireballPrefab, 50); }

void Goblin::ThrowFireball() {
  if (auto* anim = GetComponent<Animator>()) anim->SetTrigger("Attack");
  EnsureShotPool("GoblinFireball", fireballPrefab);
  FireShot("GoblinFireball", transform().position() + Vec3(0, 1.25f, 0), FacingRight() ? 1.0f : -1.0f);
}

Routine Goblin::MainRoutine() {
  co_await WaitForFixedUpdate();
  Ref<Entity> player = FindPlayer();
  // Without a player there is nobody to patrol for: wait until one exists.
  while (!player) {
    co_await WaitForFixedUpdate();
    player = FindPlayer();
  }
  // Starts far enough away for the patrol to begin before anything is measured, given an xDist
  // below 19; it is also what distance() repeats if the player is gone.
  float lastDist = 20;
  auto distance = [&] {
    return player ? std::fabs(player->transform().position().x - transform().position().x) : lastDist;
  };
  auto playerPos = [&] {
    if (!player) return targetPos;
    const Vec3 p = player->transform().position();
    return Vec2(p.x, p.y);
  };
  for (;;) {
    chasing_ = false;
    origin_ = BodyPosition();
    bool left = true;
    // The two limits differ so the goblin does not flicker between states: with xDist 5 a chase
    // starts at 6 units or less and ends at 15 or more.
    while (lastDist > xDist + 1) {
      lastDist = distance();
      targetPos = origin_ + Vec2(left ? -xDist : xDist, 0);
      if (std::fabs(BodyPosition().x - targetPos.x) <= 1) {
        left = !left;
        ThrowFireball();
        const Vec2 remembered = targetPos;
        // No target means no push, so the goblin stands and goes on facing the end it threw
        // towards.
        ClearTargetPos();
        co_await WaitForSeconds(0.4f);
        targetPos = remembered;
      }
      co_await WaitForFixedUpdate();
    }
    chasing_ = true;
    while (lastDist < xDist + 10) {
      // Ten aims 0.25 s apart make the 2.5 s chase. The distance is measured after the throw, so a
      // player who gets away is still chased to the end of the cycle.
      for (int i = 0; i < 10; ++i) {
        targetPos = playerPos();
        co_await WaitForSeconds(0.25f);
      }
      ThrowFireball();
      ClearTargetPos();
      co_await WaitForSeconds(0.4f);
      targetPos = playerPos();
      lastDist = distance();
    }
  }
}

}  // namespace halvik
