#pragma once
// A thrown or cast shot: flies horizontally at a fixed speed under its own gravity and
// damages the first enemy it hits; a wall or the ground stops it. It has no lifetime: level
// geometry ends it.
//
// Data fields:
//   "trailRend"           {"entity": path} TrailRenderer cleared when the shot ends; optional
//   "throwFX", "hitFX"    sounds when fired and when it hits; none is silent
//   "horizontalVelocity"  units per second, default 5
//   "gravityScale"        times the world gravity for the shot's fall, default 0 (negative rises)
//   "weaponPower"         int, default 2: base damage and push strength
//   "element"             DamageMessage::ELEMENT by name, default "Weapon"
//   "rigid"               {"entity": path} its Rigidbody2D (default: the one on this entity);
//                         give the body a gravity scale of 0, the shot applies its own
#include "platform/audio/AudioClip.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "player/DamageMessage.h"
#include "player/ItemMSG.h"

namespace halvik {

class BulletBehaviour : public Component {
 public:
  Ref<TrailRenderer> trailRend;
  AudioClipPtr throwFX;
  AudioClipPtr hitFX;
  float horizontalVelocity = 5;
  float gravityScale = 0;
  bool facingLeft = false;  // from the ItemMSG: true flies towards +x
  float gravity = 0;        // current vertical velocity
  int weaponPower = 2;
  DamageMessage::ELEMENT element = DamageMessage::ELEMENT::Weapon;
  int damageAmount = 0;
  Ref<Rigidbody2D> rigid;

  static void Fields(FieldTable<BulletBehaviour>& t);

  void InitItem(const ItemMSG& msg);

  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

 private:
  void End();
};

}  // namespace halvik
