#pragma once
// A capsule that walks by Move and is stopped by level geometry (the static colliders of the
// 2D world, filtered by the layer collision matrix); it slides along what it hits. It has no
// Box2D body: nothing pushes it, triggers do not see it. Motion along z passes freely, so an
// actor may turn about y and walk "into" the screen.
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class CharacterController : public Component {
 public:
  enum CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };

  Vec3 center{0, 0, 0};   // units, the capsule's centre minus the entity's position; default (0, 0, 0)
  float radius = 0.5f;    // units, default 0.5
  float height = 2.0f;    // units, overall, default 2
  float skinWidth = 0.02f;  // units kept clear of what it stands on, default 0.02
  float slopeLimit = 45;  // degrees; steeper surfaces count as walls, default 45

  static void Fields(FieldTable<CharacterController>& t);

  // Moves by `motion` (world units) and returns what was touched on the way. Does nothing
  // while the component is disabled.
  int Move(const Vec3& motion);
  // Touched ground during the last Move.
  bool isGrounded() const { return (flags_ & Below) != 0; }
  int collisionFlags() const { return flags_; }
  Vec3 velocity() const { return velocity_; }  // units per second of the last Move

 private:
  int flags_ = None;
  Vec3 velocity_{0, 0, 0};
};

}  // namespace halvik
