#pragma once
// Base of the 2D colliders. A collider joins the nearest active Rigidbody2D on its entity or
// its parents; without one it is level geometry on a static body of its own. Shape fields
// may change at any time: the change takes effect at the next physics step or query.
#include "platform/physics/Bounds.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <array>
#include <vector>

class b2Body;
class b2Fixture;

namespace halvik {

class Rigidbody2D;

// One piece of a collider's geometry, in the entity's own frame (units, before its transform).
struct ColliderShape {
  enum class Kind { Polygon, Circle, Loop };
  Kind kind = Kind::Polygon;
  std::vector<Vec2> points;  // Polygon: convex, 3 to 8 points; Loop: a closed outline, solid on its left
  Vec2 center{0, 0};         // Circle
  float radius = 0;          // Circle
};

// A 2D affine map (linear part and translation).
struct Affine2 {
  glm::mat2 m{1.0f};
  Vec2 t{0, 0};
  Vec2 Apply(Vec2 p) const { return m * p + t; }
  Affine2 Inverse() const {
    glm::mat2 inv = glm::inverse(m);
    return {inv, -(inv * t)};
  }
  Affine2 operator*(const Affine2& o) const { return {m * o.m, m * o.t + t}; }
  bool operator==(const Affine2& o) const = default;
  static Affine2 Of(const Transform& t);  // the entity's world transform, seen in the x-y plane
};

class Collider2D : public Component {
 public:
  Vec2 offset{0, 0};        // units, in the entity's frame; default (0, 0)
  bool isTrigger = false;   // a trigger reports overlaps and pushes nothing
  float friction = 0.4f;    // Coulomb friction, default 0.4
  float bounciness = 0;     // restitution 0..1, default 0
  float density = 1;        // weighs the centre of mass; the body's mass is its own setting
  // False: friction acts only where the collider stands on something (the contact pushes it
  // up, within FOOTING_DEGREES of straight up); along walls, corners, ceilings and the sides
  // of other bodies it slides. A walker pushed into a wall by its own force then neither
  // clings to it nor loses its jump to it. Default true.
  bool sideFriction = true;
  static constexpr float FOOTING_DEGREES = 5.0f;

  static void Fields(FieldTable<Collider2D>& t);

  // World-space box around the shapes (z: the entity's z, no depth).
  Bounds bounds() const;
  // The body the collider moves with; null for level geometry or while inactive.
  Rigidbody2D* attachedRigidbody() const;
  virtual bool OverlapPoint(Vec2 worldPoint) const;
  // Touching or overlapping after the last physics step.
  bool IsTouching(const Collider2D& other) const;
  // Shapes in the entity's frame (computed on demand).
  const std::vector<ColliderShape>& shapes() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  virtual void BuildShapes(std::vector<ColliderShape>& out) const = 0;
  // Values that, when changed, rebuild the shapes. Subclasses add their own after the base's.
  using Key = std::array<float, 12>;
  virtual void ShapeKey(Key& key) const;
  // Marks the shapes stale (a subclass whose geometry comes from elsewhere).
  void InvalidateShapes();

 private:
  friend class PhysicsWorld;
  // Bookkeeping owned by PhysicsWorld.
  b2Body* body_ = nullptr;       // the body the fixtures are on
  b2Body* ownBody_ = nullptr;    // static body when no rigidbody carries the collider
  Rigidbody2D* rigidbody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  mutable std::vector<ColliderShape> shapes_;
  mutable bool shapesValid_ = false;
  mutable Key shapesKey_{};
  Key key_{};
  Affine2 placed_;               // collider frame -> body frame when the fixtures were made
  Vec2 ownBodyPos_{0, 0};
  int layer_ = 0;
  bool live_ = false;            // enabled in an active entity
  bool pending_ = false;         // waiting to be (re)attached
  int index_ = -1;               // place in the world's collider list
};

}  // namespace halvik
