/*
 * Gives the base class a box's four corners in the entity's frame and the key values that trigger
 * their rebuild.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/scene/FieldTable.h"

namespace halvik {

void BoxCollider2D::Fields(FieldTable<BoxCollider2D>& t) {
  t.Inherit<Collider2D>();
  t.Add("size", &BoxCollider2D::size);  // [width, height] units, default (1, 1)
}

void BoxCollider2D::ShapeKey(Key& key) const {
  // Must run first: it clears the whole key.
  Collider2D::ShapeKey(key);
  key[6] = size.x;
  key[7] = size.y;
}

void BoxCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  // A negative size would otherwise reverse the corners.
  Vec2 h = glm::abs(size) * 0.5f;
  ColliderShape s;
  s.points = {offset + Vec2(-h.x, -h.y), offset + Vec2(h.x, -h.y), offset + Vec2(h.x, h.y), offset + Vec2(-h.x, h.y)};
  out.push_back(std::move(s));
}

}  // namespace halvik
