/*
 * Gives the base class a single circle around the offset, rebuilt when the radius or a keyed base
 * field changes.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/scene/FieldTable.h"

#include <cmath>

namespace halvik {

void CircleCollider2D::Fields(FieldTable<CircleCollider2D>& t) {
  t.Inherit<Collider2D>();
  t.Add("radius", &CircleCollider2D::radius);  // units, default 0.5
}

void CircleCollider2D::ShapeKey(Key& key) const {
  Collider2D::ShapeKey(key);
  key[6] = radius;
}

void CircleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Circle;
  s.center = offset;
  // A negative radius counts by its magnitude.
  s.radius = std::fabs(radius);
  out.push_back(std::move(s));
}

}  // namespace halvik
