/*
 * Runs the boss on two independent tracks. MainRoutine waits for dialogue to end, then steers and
 * shoots in laps of twelve steps, while Damage advances hitCounter as hits arrive. SetForcefield
 * derives both the shield picture and the damage multipliers from that counter, so it must be
 * called after each change of it.
 */
#include "enemies/SharkEnemy.h"

#include "enemies/BossSupport.h"
#include "events/DialogueHandler.h"
#include "platform/core/Random.h"
#include "platform/scene/FieldTable.h"
#include "player/GameObjectPool.h"
#include "state/VarsDB.h"

#include <algorithm>

namespace halvik {

void SharkEnemy::Fields(FieldTable<SharkEnemy>& t) {
  t.Inherit<Enemy>();
  t.Add("hp", &SharkEnemy::hp);                          // EnemyHealth; default own
  t.Add("fireballPrefab", &SharkEnemy::fireballPrefab);  // prefab, pool "SharkFireball"
  t.Add("forcefieldObj", &SharkEnemy::forcefieldObj);    // entity shown while the field is up
}

bool SharkEnemy::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<SharkEnemy> table{
      {"Damage", &SharkEnemy::Damage},
  };
  return table.Call(*this, name, arg) || Enemy::HandleMessage(name, arg);
}

EnemyHealth* SharkEnemy::Hp() {
  // Falls back to this entity's own component when data names none, and keeps the result.
  if (!hp) hp = GetComponent<EnemyHealth>();
  return hp.get();
}

void SharkEnemy::OnEnemyStart() {
  GameObjectPool::InitPoolItem("SharkFireball", fireballPrefab, 50);
  SetForcefield();
}

void SharkEnemy::SetForcefield() {
  // With EARTH_COUNTER 5 the field is up at counts 4, 9, 14 and so on, and down at the rest.
  const bool up = hitCounter % EARTH_COUNTER == EARTH_COUNTER - 1;
  if (forcefieldObj) forcefieldObj->SetActive(up);
  EnemyHealth* health = Hp();
  if (!health) return;
  auto& m = health->multipliers;
  // Clearing first makes an element that is not set below deal nothing.
  std::fill(m.begin(), m.end(), 0);
  auto set = [&m](DamageMessage::ELEMENT e, int v) {
    // The size check keeps an element beyond the end of the table from writing outside it.
    if (size_t(e) < m.size()) m[size_t(e)] = v;
  };
  if (up) {
    set(DamageMessage::ELEMENT::Earth, 200);
  } else {
    set(DamageMessage::ELEMENT::Weapon, 50);
    set(DamageMessage::ELEMENT::Fire, 100);
  }
}

void SharkEnemy::Damage(const DamageMessage& msg) {
  const bool earth = msg.ElementID == DamageMessage::ELEMENT::Earth;
  const bool up = forcefieldObj ? forcefieldObj->activeSelf() : hitCounter % EARTH_COUNTER == EARTH_COUNTER - 1;
  // Counts earth under the field and anything but earth without it. From 3, a fire hit gives 4 and
  // raises the field; further fire is ignored until an earth hit gives 5.
  if (up == earth) {
    ++hitCounter;
    SetForcefield();
  }
}

void SharkEnemy::ThrowFireball(const Vec3& playerPos) {
  const Vec3 me = transform().position();
  EnsureShotPool("SharkFireball", fireballPrefab);
  FireShot("SharkFireball", me + Vec3(0, 1.25f, 0), playerPos.x > me.x ? 1.0f : -1.0f);
}

Routine SharkEnemy::MainRoutine() {
  co_await WaitForFixedUpdate();
  Ref<Entity> player = FindPlayer();
  while (DialogueHandler::IS_RUNNING) co_await WaitForFixedUpdate();
  // Looks again one fixed update later, so a dialogue that has started by then is waited for as
  // well.
  co_await WaitForFixedUpdate();
  while (DialogueHandler::IS_RUNNING) co_await WaitForFixedUpdate();
  for (;;) {
    for (int i = 0; i < 12; ++i) {
      co_await WaitForSeconds(0.5f);
      step_ = i;
      Random::InitState(uint64_t(i));
      float r = Random::Range(-5.0f, 5.0f);
      // Keeps the target at least 1 unit to the side of the player: 0.4 becomes -1.
      if (r > -1 && r < 1) r = -1;
      if (!player) player = FindPlayer();
      // Skips the step, not the wait at the loop's head, so a missing player cannot make this
      // spin.
      if (!player) continue;
      const Vec3 p = player->transform().position();
      targetPos = Vec2(p.x + r, p.y + 1.5f);
      if (i <= 5) ThrowFireball(p);
    }
  }
}

void SharkEnemy::EnemyDeath() {
  PlayAreaMusic();
  VarsDB::instance.SetVarValue("%story", 12);
  UnlockScreen();
}

}  // namespace halvik
