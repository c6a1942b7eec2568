#include "platform/physics/CapsuleCollider2D.h"

#include "platform/scene/FieldTable.h"

#include <algorithm>

namespace halvik {

void CapsuleCollider2D::Fields(FieldTable<CapsuleCollider2D>& t) {
  t.Inherit<Collider2D>();
  t.Add("size", &CapsuleCollider2D::size);            // [width, height] units, default (0.5, 1)
  t.Add("direction", &CapsuleCollider2D::direction);  // Vertical or Horizontal, default Vertical
}

void CapsuleCollider2D::ShapeKey(Key& key) const {
  Collider2D::ShapeKey(key);
  key[6] = size.x;
  key[7] = size.y;
  key[8] = float(direction);
}

void CapsuleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  Vec2 s = glm::abs(size);
  bool vertical = direction == CapsuleDirection2D::Vertical;
  float across = vertical ? s.x : s.y;  // the round ends' diameter
  float along = std::max(vertical ? s.y : s.x, across);
  float r = across * 0.5f;
  float half = along * 0.5f - r;  // from the centre to each end circle
  Vec2 axis = vertical ? Vec2(0, 1) : Vec2(1, 0);
  Vec2 side = vertical ? Vec2(1, 0) : Vec2(0, 1);
  for (float sign : {-1.0f, 1.0f}) {
    ColliderShape c;
    c.kind = ColliderShape::Kind::Circle;
    c.center = offset + axis * (half * sign);
    c.radius = r;
    out.push_back(std::move(c));
    if (half <= 0) break;  // as wide as long: one circle
  }
  if (half > 0) {
    // The straight part, a hair narrower than the ends: its corners, where it meets them, lie
    // inside the round ends. Flush with them, a ledge's corner could rest on the seam (the
    // part's end face) and hold the capsule up against the ledge's side.
    const float w = r - std::min(SEAM_INSET, r * 0.25f);
    ColliderShape box;
    box.points = {offset - axis * half - side * w, offset - axis * half + side * w, offset + axis * half + side * w,
                  offset + axis * half - side * w};
    out.push_back(std::move(box));
  }
}

}  // namespace halvik
