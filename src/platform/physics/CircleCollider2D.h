/*
 * A collider made of one circle, whose radius is both a registered field and part of the shape
 * key.
 */
#pragma once
#include "platform/physics/Collider2D.h"

namespace halvik {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;  // units; default 0.5

  static void Fields(FieldTable<CircleCollider2D>& t);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;
  void ShapeKey(Key& key) const override;
};

}  // namespace halvik
