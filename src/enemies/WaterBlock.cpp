/*
 * Combines a bobbing motion with a trigger zone that affects the hero. Entering and leaving set
 * the walking scale and the ph reference, and Update uses ph as its sign that someone is inside to
 * hurt. Start must record startingY before the first Update, as the bobbing is measured from it.
 */
#include "enemies/WaterBlock.h"

#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/FieldTable.h"
#include "player/GameObjectPool.h"
#include "player/PlayerMovement.h"

#include <cmath>

namespace halvik {
namespace {
// The hero's entity behind a collider: its body's (the colliders may sit on tagged children),
// else the collider's own.
Entity* HeroOf(Collider2D& other) {
  if (Rigidbody2D* body = other.attachedRigidbody(); body && body->entity().tag == "Player") return &body->entity();
  if (other.entity().tag == "Player") return &other.entity();
  return nullptr;
}
}  // namespace

void WaterBlock::Fields(FieldTable<WaterBlock>& t) {
  t.Add("splashPrefab", &WaterBlock::splashPrefab);        // prefab, pool "Splash"
  t.Add("damagePerSecond", &WaterBlock::damagePerSecond);  // int, default 0
  t.Add("dontMove", &WaterBlock::dontMove);                // bool, default false
}

void WaterBlock::Start() {
  startingY = transform().position().y;
  if (splashPrefab) GameObjectPool::InitPoolItem("Splash", splashPrefab, 10);
}

void WaterBlock::Update() {
  if (!dontMove) {
    Vec3 pos = transform().position();
    // goingUp starts false, so the first leg runs down half a unit in about 5 s; each later leg
    // covers a full unit in about 10 s.
    const float goalY = startingY + (goingUp ? MAX_VERTICAL_MOVEMENT : -MAX_VERTICAL_MOVEMENT);
    const float step = MAX_VERTICAL_SPEED * Time::deltaTime;
    const float d = goalY - pos.y;
    // Snaps to the goal when it is within one step, so a long frame cannot overshoot.
    pos.y = std::fabs(d) <= step ? goalY : pos.y + (d > 0 ? step : -step);
    transform().SetPosition(pos);
    if (std::fabs(goalY - pos.y) < 0.01f) goingUp = !goingUp;
  }
  if (damagePerSecond > 0 && ph) {
    damageTimer += Time::deltaTime;
    if (damageTimer >= 1) {
      // Subtracting instead of zeroing keeps the remainder: 1.02 leaves 0.02, and the rate holds
      // at one hit a second.
      damageTimer -= 1;
      ph->Damage(DamageMessage(damagePerSecond, DamageMessage::ELEMENT::Fire, 0));
    }
  }
}

void WaterBlock::OnTriggerEnter2D(Collider2D& other) {
  Entity* hero = HeroOf(other);
  if (!hero) return;
  if (auto* pm = hero->GetComponent<PlayerMovement>()) pm->moveSpeedScale = 0.5f;
  ph = hero->GetComponent<PlayerHealth>();
  Splash(hero->transform().position());
  // Starts the timer full, so the next Update deals damage without a second's delay.
  damageTimer = 1;
}

void WaterBlock::OnTriggerExit2D(Collider2D& other) {
  Entity* hero = HeroOf(other);
  if (!hero) return;
  if (auto* pm = hero->GetComponent<PlayerMovement>()) pm->moveSpeedScale = 1;
  Splash(hero->transform().position());
  // Stops the damage, because Update requires ph.
  ph = nullptr;
}

void WaterBlock::Splash(const Vec3& heroPos) {
  auto* box = GetComponent<BoxCollider2D>();
  // The top edge relative to the entity: offset 0 and height 4 give 2, so the splash appears 2.1
  // above its position. Without a box it is 0.1 above.
  const float top = box ? box->offset.y + box->size.y * 0.5f : 0.0f;
  GameObjectPool::GetInstance("Splash", Vec3(heroPos.x, transform().position().y + top + 0.1f, heroPos.z), Vec3(0));
}

}  // namespace halvik
