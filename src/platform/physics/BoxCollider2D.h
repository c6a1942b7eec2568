#pragma once
#include "platform/physics/Collider2D.h"

namespace halvik {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};  // units, width and height; default (1, 1)

  static void Fields(FieldTable<BoxCollider2D>& t);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;
  void ShapeKey(Key& key) const override;
};

}  // namespace halvik
