/*
 * Switches between slow pursuit and a charge inside one coroutine. The collision callbacks and
 * Damage do not move the wasp; they only raise hitPlayer or hitWall, which the charge loop reads
 * at each fixed update. maxVelocity is set for each phase before steering resumes.
 */
#include "enemies/WaspEnemy.h"

#include "platform/scene/FieldTable.h"

#include <glm/geometric.hpp>

namespace halvik {

void WaspEnemy::Fields(FieldTable<WaspEnemy>& t) {
  t.Inherit<Enemy>();
  t.Add("speedCharge", &WaspEnemy::speedCharge);  // units/s, default 8
  t.Add("speedSlow", &WaspEnemy::speedSlow);      // units/s, default 1
}

bool WaspEnemy::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<WaspEnemy> table{
      {"Damage", &WaspEnemy::Damage},
  };
  // The base's handlers ("OnDeath") too: both names may reach a wasp.
  return table.Call(*this, name, arg) || Enemy::HandleMessage(name, arg);
}

void WaspEnemy::Damage(const DamageMessage&) { hitWall = true; }

Routine WaspEnemy::MainRoutine() {
  co_await WaitForFixedUpdate();
  Ref<Entity> player = FindPlayer();
  for (;;) {
    ClearTargetPos();
    if (player && glm::distance(player->transform().position(), transform().position()) < 8) {
      charging_ = true;
      maxVelocity = speedCharge;
      const Vec3 p = player->transform().position();
      // Fixed for the whole charge, so a player who moves away can dodge it.
      targetPos = Vec2(p.x, p.y);
      float d = glm::distance(BodyPosition(), targetPos);
      // Contacts and hits also raise these flags outside a charge; left set, they would end this
      // one at once.
      hitPlayer = false;
      hitWall = false;
      while (d > 1) {
        d = glm::distance(BodyPosition(), targetPos);
        if (hitPlayer) d = 0;
        if (hitWall) {
          // A distance of 0 fails the loop test, so the charge ends after one more fixed update.
          d = 0;
          if (ignoreGravity)
            entity().SendMessage("Damage", DamageMessage(3, DamageMessage::ELEMENT::Weapon, 0), false);
        }
        co_await WaitForFixedUpdate();
      }
      charging_ = false;
      targetPos = BodyPosition() + Vec2(0, 0.5f);
      co_await WaitForSeconds(2);
    }
    // Also restores the slow limit after a charge, since the hover still runs with speedCharge.
    maxVelocity = speedSlow;
    if (player) {
      const Vec3 p = player->transform().position();
      targetPos = Vec2(p.x, p.y);
    }
    co_await WaitForFixedUpdate();
  }
}

}  // namespace halvik
