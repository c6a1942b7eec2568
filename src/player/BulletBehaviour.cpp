/*
 * Arms a shot from an ItemMSG, drives its body at a set velocity in each physics step and ends it
 * on the first wall or enemy it strikes. InitItem has to run before the flight, since it sets the
 * damage, the direction and the fall speed that FixedUpdate and the collision handler read later.
 * Ending a shot only deactivates the entity, so a copy used again keeps its old state until the
 * next InitItem.
 */
#include "player/BulletBehaviour.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/FieldTable.h"
#include "platform/scene/Layers.h"
#include "state/GameDataHolder.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace halvik {
namespace {
void PlayAtCamera(const AudioClipPtr& clip, const Entity& fallback) {
  AudioSource::PlayClipAtMainCamera(clip, fallback.transform().position());
}
}  // namespace

void BulletBehaviour::Fields(FieldTable<BulletBehaviour>& t) {
  t.Add("trailRend", &BulletBehaviour::trailRend);                    // TrailRenderer, optional
  t.Add("throwFX", &BulletBehaviour::throwFX);                        // sound path, none
  t.Add("hitFX", &BulletBehaviour::hitFX);                            // sound path, none
  t.Add("horizontalVelocity", &BulletBehaviour::horizontalVelocity);  // units/s, default 5
  t.Add("gravityScale", &BulletBehaviour::gravityScale);              // x world gravity, default 0
  t.Add("facingLeft", &BulletBehaviour::facingLeft);                  // bool, set on use
  t.Add("gravity", &BulletBehaviour::gravity);                        // units/s, set on use
  t.Add("weaponPower", &BulletBehaviour::weaponPower);                // int, default 2
  t.Add("element", &BulletBehaviour::element);                        // ELEMENT, default Weapon
  t.Add("damageAmount", &BulletBehaviour::damageAmount);              // int, computed on use
  t.Add("rigid", &BulletBehaviour::rigid);                            // Rigidbody2D; default own
}

bool BulletBehaviour::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<BulletBehaviour> table{
      {"InitItem", &BulletBehaviour::InitItem},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void BulletBehaviour::InitItem(const ItemMSG& msg) {
  PlayAtCamera(throwFX, entity());
  // Fixed at the throw: with power 2 and a multiplier of 3 the shot deals 6, even if the hero in
  // play changes during the flight.
  damageAmount = weaponPower * GameDataHolder::instance.GetCurrentHero().GetDamageMultiplier();
  facingLeft = msg.facingLeft;
  Vec3& scale = transform().localScale;
  // Taking the size from fabs keeps a reused copy from flipping back and forth; the sign set here
  // also gives the push its direction on a hit.
  scale.x = facingLeft ? std::fabs(scale.x) : -std::fabs(scale.x);
  gravity = 0;
}

void BulletBehaviour::FixedUpdate() {
  if (!rigid) rigid = GetComponent<Rigidbody2D>();
  // With a world gravity of -10, a scale of 0.5 and steps of 0.02 s, each step adds -0.1 units/s.
  gravity += Physics2D::gravity.y * gravityScale * Time::fixedDeltaTime;
  if (rigid) rigid->SetVelocity(Vec2(facingLeft ? horizontalVelocity : -horizontalVelocity, gravity));
}

void BulletBehaviour::End() {
  if (trailRend) trailRend->Clear();
  entity().SetActive(false);
}

void BulletBehaviour::OnCollisionEnter2D(const Collision2D& collision) {
  if (!collision.collider || !entity().activeSelf()) return;  // one enemy at most
  Entity& other = collision.collider->entity();
  const std::string_view layer = Layers::Name(other.layer);
  // Colliders on layers other than these two neither stop the shot nor take damage.
  if (layer == "Default") {
    PlayAtCamera(hitFX, entity());
    End();
  } else if (layer == "Enemy") {
    if (trailRend) trailRend->Clear();
    PlayAtCamera(hitFX, entity());
    const Vec3 scale = transform().localScale;
    // Normalizing makes the push depend on the scale's proportions: (-1, 1, 1) gives about -0.58,
    // so power 2 pushes with -1.15. A zero scale would divide by zero, hence the test.
    const float sx = glm::length(scale) > 0 ? glm::normalize(scale).x : 0.0f;
    other.SendMessage("Damage", DamageMessage(damageAmount, element, sx * float(weaponPower)));
    entity().SetActive(false);
  }
}

}  // namespace halvik
