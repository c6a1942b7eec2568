/*
 * Caches a collider's shapes in the entity's frame and answers world-space questions from them.
 * shapes() compares a key of the current field values with the key of its last build, so a changed
 * field needs no notice. Enabling and disabling hand the collider to PhysicsWorld, which keeps the
 * bodies and fixtures. bounds and OverlapPoint apply the current transform on each call, while
 * IsTouching asks PhysicsWorld.
 */
#include "platform/physics/Collider2D.h"

#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/FieldTable.h"

#include <algorithm>
#include <cmath>

namespace halvik {

Entity& Collision2D::entity() const { return collider->entity(); }

void Collider2D::Fields(FieldTable<Collider2D>& t) {
  t.Add("offset", &Collider2D::offset);          // [x, y] units, default (0, 0)
  t.Add("isTrigger", &Collider2D::isTrigger);    // bool, default false
  t.Add("friction", &Collider2D::friction);      // float, default 0.4
  t.Add("bounciness", &Collider2D::bounciness);  // float 0..1, default 0
  t.Add("density", &Collider2D::density);        // float, default 1
  t.Add("sideFriction", &Collider2D::sideFriction);  // bool, default true
}

void Collider2D::ShapeKey(Key& key) const {
  // Slots left unused must compare equal, so all are cleared first. Subclasses call this before
  // writing their own values from slot 6 on.
  key.fill(0);
  key[0] = offset.x;
  key[1] = offset.y;
  key[2] = isTrigger ? 1.0f : 0.0f;
  key[3] = friction;
  key[4] = bounciness;
  key[5] = density;
}

void Collider2D::InvalidateShapes() {
  // Refreshes the cache behind shapes(), which does not look at key_.
  shapesValid_ = false;
  key_[11] = std::nanf("");  // never equal: rebuilt at the next step
}

// The reference stays with the collider, but a later call may replace the contents.
const std::vector<ColliderShape>& Collider2D::shapes() const {
  Key now;
  ShapeKey(now);
  if (!shapesValid_ || now != shapesKey_) {
    shapes_.clear();
    BuildShapes(shapes_);
    shapesKey_ = now;
    shapesValid_ = true;
  }
  return shapes_;
}

void Collider2D::OnEnable() {
  live_ = true;
  shapesValid_ = false;
  PhysicsWorld::RequestAttach(*this);
}

void Collider2D::OnDisable() {
  live_ = false;
  PhysicsWorld::Detach(*this);
}

void Collider2D::OnDestroy() {
  live_ = false;
  PhysicsWorld::Detach(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // A live collider may still be waiting to be attached; the body is then looked up through the
  // parents, nearest first.
  if (rigidbody_ || !live_) return rigidbody_;
  for (Entity* p = &entity(); p; p = p->parent())
    if (auto* rb = p->GetComponent<Rigidbody2D>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

Bounds Collider2D::bounds() const {
  const Transform& t = transform();
  Affine2 A = Affine2::Of(t);
  float z = t.position().z;
  // An inside-out box that the first point replaces. If it is still inside out after the loop,
  // there were no points, and the result is an empty box at the offset.
  Vec2 lo(INFINITY), hi(-INFINITY);
  auto add = [&](Vec2 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  };
  // A circle stays a circle under uneven scale and takes the larger factor: radius 0.5 under scale
  // (2, 3) becomes 1.5.
  float radiusScale = std::max(glm::length(A.m[0]), glm::length(A.m[1]));
  for (const ColliderShape& s : shapes()) {
    if (s.kind == ColliderShape::Kind::Circle) {
      Vec2 c = A.Apply(s.center);
      float r = s.radius * radiusScale;
      add(c - Vec2(r));
      add(c + Vec2(r));
    } else {
      for (Vec2 p : s.points) add(A.Apply(p));
    }
  }
  if (lo.x > hi.x) {
    Vec2 c = A.Apply(offset);
    return {{c.x, c.y, z}, {0, 0, 0}};
  }
  return Bounds::FromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
}

namespace {
bool InConvex(const std::vector<Vec2>& pts, Vec2 p) {
  // The point is inside when it lies on the same side of every edge, in either winding. A cross
  // product of 0 is skipped, so points on the outline count as inside.
  int sign = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    if (s == 0) continue;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}
// Crossings of a ray towards +x with the outline: odd means inside.
int Crossings(const std::vector<Vec2>& pts, Vec2 p) {
  int n = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    // Counts a corner at the ray's height for only one end of an edge, and skips level edges, so
    // the division below never meets 0.
    if ((a.y > p.y) != (b.y > p.y)) {
      float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x > p.x) ++n;
    }
  }
  return n;
}
}  // namespace

bool Collider2D::OverlapPoint(Vec2 world) const {
  Affine2 A = Affine2::Of(transform());
  // A transform flattened to a line or point has no inverse.
  if (glm::determinant(A.m) == 0) return false;
  Vec2 p = A.Inverse().Apply(world);
  float radiusScale = std::max(glm::length(A.m[0]), glm::length(A.m[1]));
  int crossings = 0;
  for (const ColliderShape& s : shapes()) {
    switch (s.kind) {
      case ColliderShape::Kind::Polygon:
        if (InConvex(s.points, p)) return true;
        break;
      case ColliderShape::Kind::Circle:
        // Compare in world units: the radius scales with the largest axis.
        if (glm::length(A.Apply(s.center) - world) <= s.radius * radiusScale) return true;
        break;
      case ColliderShape::Kind::Loop:
        // Summed over all loops, so holes work: a point within an outline and a hole in it gets 1
        // + 1 = 2, which is even and therefore outside.
        crossings += Crossings(s.points, p);
        break;
    }
  }
  return crossings % 2 == 1;
}

bool Collider2D::IsTouching(const Collider2D& other) const { return PhysicsWorld::Touching(*this, other); }

}  // namespace halvik
