#pragma once
// An enemy shot: flies horizontally the way its x scale points, at VELOCITY_PER_SECOND times
// the x of its normalised scale (5 / sqrt(3) for a scale of (+-1, 1, 1)), optionally along an
// arc under its own gravity, hurts the player it touches and disappears on any collision.
// Shooters take it from their pool and set its scale; "SetGravity" gives a starting lift.
//
// Data fields:
//   "trailRend"            {"entity": path} TrailRenderer cleared on a hit; optional
//   "playerDamage"         int, default 10
//   "element"              ELEMENT, default Fire (hits always carry Fire)
//   "VELOCITY_PER_SECOND"  float, default 5
//   "gravityScale"         float, default 0: times -9.8 units/s² of the shot's own fall
// Give the body a gravity scale of 0: the shot sets its velocity itself.
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "player/DamageMessage.h"

namespace halvik {

class EnemyBullet : public Component {
 public:
  Ref<TrailRenderer> trailRend;
  int playerDamage = 10;
  DamageMessage::ELEMENT element = DamageMessage::ELEMENT::Fire;
  float VELOCITY_PER_SECOND = 5;
  float gravityScale = 0;

  static void Fields(FieldTable<EnemyBullet>& t);

  // The shot's starting vertical speed, units per second (up is positive).
  void SetGravity(float g) { gravity = g; }
  float Gravity() const { return gravity; }

  void OnEnable() override { gravity = 0; }
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;

 private:
  float gravity = 0;
  Ref<Rigidbody2D> rigid;
};

}  // namespace halvik
