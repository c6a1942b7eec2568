#pragma once
// A box with round ends along its long axis: two circles and the box between them (that box
// is SEAM_INSET narrower than the ends, so nothing outside can touch the seams).
#include "platform/physics/Collider2D.h"

namespace halvik {

enum class CapsuleDirection2D { Vertical, Horizontal };
HALVIK_ENUM_NAMES(CapsuleDirection2D, "Vertical", "Horizontal");

class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size{0.5f, 1};  // units, overall width and height; default (0.5, 1)
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;  // the long axis
  static constexpr float SEAM_INSET = 0.02f;  // units, each side of the straight part

  static void Fields(FieldTable<CapsuleCollider2D>& t);

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;
  void ShapeKey(Key& key) const override;
};

}  // namespace halvik
