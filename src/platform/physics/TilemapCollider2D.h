#pragma once
// Level geometry from the Tilemap on the same entity: the solid cells (collider type Grid, or
// Sprite without its own shapes) become closed outlines, so bodies slide over tile seams
// without catching; tiles with shapes drawn in Tiled's collision editor add those shapes.
#include "platform/physics/Collider2D.h"

namespace halvik {

class Tilemap;

class TilemapCollider2D : public Collider2D {
 public:
  static void Fields(FieldTable<TilemapCollider2D>& t);

  // Rebuilds the geometry after the tile map changed.
  void Refresh();
  // By the cell under the point: no walk along the outlines.
  bool OverlapPoint(Vec2 worldPoint) const override;

 protected:
  void BuildShapes(std::vector<ColliderShape>& out) const override;
};

}  // namespace halvik
