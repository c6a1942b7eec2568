#pragma once
// A melee swing: rides on the hero for a short time and damages every enemy its trigger
// touches, once per entry. Carried by the templates of swords and area spells.
//
// Data fields:
//   "swingFx"               sound played when the swing starts; none is silent
//   "hitFX"                 sound played on each enemy touched; none is silent
//   "weaponPower"           int, default 2: base damage and push strength
//   "element"               DamageMessage::ELEMENT by name, default "Weapon"
//   "weaponTimeMultiplier"  float, default 1: the swing lasts 0.65 s times this
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "player/DamageMessage.h"
#include "player/ItemMSG.h"

namespace halvik {

class BladeBehavior : public Component {
 public:
  static constexpr float SWING_SECONDS = 0.65f;
  static constexpr Vec3 SWING_OFFSET{0, 1, 0};  // on the hero, units

  AudioClipPtr swingFx;
  AudioClipPtr hitFX;
  Ref<Animator> anim;  // fetched from the own entity on each use
  int weaponPower = 2;
  DamageMessage::ELEMENT element = DamageMessage::ELEMENT::Weapon;
  int damageAmount = 0;  // of the current swing
  float weaponTimeMultiplier = 1;

  static void Fields(FieldTable<BladeBehavior>& t);

  void InitItem(const ItemMSG& msg);
  // Detaches from the hero and deactivates (back to the pool).
  void DisableMe();

  void FixedUpdate() override;
  void LateUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

 private:
  void Follow();
  bool swinging_ = false;
};

}  // namespace halvik
