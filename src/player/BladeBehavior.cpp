#include "player/BladeBehavior.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldTable.h"
#include "platform/scene/Layers.h"
#include "player/GameObjectPool.h"
#include "state/GameDataHolder.h"

#include <glm/geometric.hpp>

#include <string>

namespace halvik {
namespace {
void PlayAtCamera(const AudioClipPtr& clip, const Entity& fallback) {
  AudioSource::PlayClipAtMainCamera(clip, fallback.transform().position());
}
}  // namespace

void BladeBehavior::Fields(FieldTable<BladeBehavior>& t) {
  t.Add("swingFx", &BladeBehavior::swingFx);                            // sound path, none
  t.Add("hitFX", &BladeBehavior::hitFX);                                // sound path, none
  t.Add("anim", &BladeBehavior::anim);                                  // Animator; default own
  t.Add("weaponPower", &BladeBehavior::weaponPower);                    // int, default 2
  t.Add("element", &BladeBehavior::element);                            // ELEMENT, default Weapon
  t.Add("damageAmount", &BladeBehavior::damageAmount);                  // int, computed on use
  t.Add("weaponTimeMultiplier", &BladeBehavior::weaponTimeMultiplier);  // float, default 1
}

bool BladeBehavior::HandleMessage(std::string_view name, const MessageArg& arg) {
  static const MessageTable<BladeBehavior> table{
      {"InitItem", &BladeBehavior::InitItem},
      {"DisableMe", &BladeBehavior::DisableMe},
  };
  return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
}

void BladeBehavior::InitItem(const ItemMSG& msg) {
  const int m = GameDataHolder::instance.GetCurrentHero().GetDamageMultiplier();
  Log::Info("Mult: " + std::to_string(m));
  damageAmount = weaponPower * m;

  PlayAtCamera(swingFx, entity());

  anim = GetComponent<Animator>();
  if (anim) anim->SetTrigger("Attack");

  if (Entity* player = msg.player.get()) {
    entity().SetParent(player, false);
    Transform& t = transform();
    t.localPosition = SWING_OFFSET;
    t.localScale = msg.facingLeft ? Vec3(1, 1, 1) : Vec3(-1, 1, 1);
  }

  swinging_ = msg.player.get() != nullptr;
  Follow();

  // A copy reused after something else switched it off must not end early on the old timer.
  CancelInvoke("DisableMe");
  Invoke("DisableMe", weaponTimeMultiplier * SWING_SECONDS);
}

// The blade's own body would keep it where the swing began; it rides on the hero instead.
void BladeBehavior::Follow() {
  if (!swinging_ || !entity().parent()) return;
  transform().localPosition = SWING_OFFSET;
  if (auto* body = GetComponent<Rigidbody2D>()) {
    const Vec3 at = transform().position();
    body->SetPosition(Vec2(at.x, at.y));
  }
}

void BladeBehavior::FixedUpdate() { Follow(); }
void BladeBehavior::LateUpdate() { Follow(); }

void BladeBehavior::DisableMe() {
  swinging_ = false;
  entity().SetParent(nullptr, true);
  entity().SetActive(false);
  // An area change during the swing emptied the pools while the blade rode on the persistent
  // hero, so no pool owns it any more: it would otherwise outlive every area.
  if (!GameObjectPool::Contains(&entity())) Engine::Destroy(&entity());
}

void BladeBehavior::OnTriggerEnter2D(Collider2D& other) {
  if (Layers::Name(other.entity().layer) != "Enemy") return;
  PlayAtCamera(hitFX, entity());
  Rigidbody2D* body = other.attachedRigidbody();
  Entity& target = body ? body->entity() : other.entity();
  const Vec3 scale = transform().localScale;
  const float sx = glm::length(scale) > 0 ? glm::normalize(scale).x : 0.0f;
  target.SendMessage("Damage", DamageMessage(damageAmount, element, sx * float(weaponPower)));
}

}  // namespace halvik
