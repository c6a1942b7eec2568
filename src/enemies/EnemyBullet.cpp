/*
 * Moves an enemy's shot and delivers its hit. A shooter activates it from a pool, which zeroes the
 * fall speed, then sets the scale and, if it wants an arc, sends "SetGravity"; that message must
 * come after activation or it is lost. Each physics tick then rewrites the body's velocity from
 * the scale and the fall speed, until a collision switches the shot off.
 */
#include "enemies/EnemyBullet.h"

#include "enemies/Enemy.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/scene/FieldTable.h"

#include <glm/geometric.hpp>

namespace halvik {

void EnemyBullet::Fields(FieldTable<EnemyBullet>& t) {
  t.Add("trailRend", &EnemyBullet::trailRend);                      // TrailRenderer, optional
  t.Add("playerDamage", &EnemyBullet::playerDamage);                // int, default 10
  t.Add("element", &EnemyBullet::element);                          // ELEMENT, default Fire
  t.Add("VELOCITY_PER_SECOND", &EnemyBullet::VELOCITY_PER_SECOND);  // float, default 5
  t.Add("gravityScale", &EnemyBullet::gravityScale);                // float, default 0
}

bool EnemyBullet::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<EnemyBullet> table{
      {"SetGravity", &EnemyBullet::SetGravity},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void EnemyBullet::FixedUpdate() {
  if (!rigid) rigid = GetComponent<Rigidbody2D>();
  const Vec3 scale = transform().localScale;
  // A zero scale cannot be normalised, so it gives no horizontal speed. Only the proportions
  // count: (2, 2, 2) flies as fast as (1, 1, 1).
  const float sx = glm::length(scale) > 0 ? glm::normalize(scale).x : 0.0f;
  // Adds up a vertical speed, not a force: at a gravityScale of 1 the shot loses 9.8 units/s each
  // second.
  gravity += gravityScale * -9.8f * Time::fixedDeltaTime;
  if (rigid) rigid->SetVelocity({VELOCITY_PER_SECOND * sx, gravity});
}

void EnemyBullet::OnCollisionEnter2D(const Collision2D& collision) {
  if (!entity().activeSelf() || !collision.collider) return;  // one hit per shot
  if (trailRend) trailRend->Clear();
  Entity* other = &ContactEntity(collision);
  if (other->tag == "Player")
    other->SendMessage("Damage", DamageMessage(playerDamage, DamageMessage::ELEMENT::Fire, transform().localScale.x));
  entity().SetActive(false);
}

}  // namespace halvik
