#pragma once
// The bounds of a side-view area, from its tile-map collider, published class-wide for the
// camera. One per side-view area; the last one that ran holds.
//
// Data fields:
//   "col"  the area's tile-map collider: {"entity": path}, or in a Tiled layer property the
//          name of the layer entity ("Ground"); "" or none: the collider on this entity
#include "platform/physics/Bounds.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <string>

namespace halvik {

class TileBounds : public Component {
 public:
  Ref<Collider2D> col;
  Bounds bounds;
  static Vec3 topLeft;      // (left, top, 0)
  static Vec3 bottomRight;  // (right, bottom, 0)

  static void Fields(FieldTable<TileBounds>& t);

  void Start() override;
  void Update() override;

 private:
  std::string colEntity_;  // a collider named by entity, found on start
};

}  // namespace halvik
