/*
 * Builds collision shapes from the tiles of the Tilemap on the same entity, and answers point
 * tests straight from the tiles without using those shapes. Both paths follow the same rule: None
 * gives nothing, a Sprite tile with rectangles uses those, and other tiles fill their cell. A
 * change to the rule must be made in both.
 */
#include "platform/physics/TilemapCollider2D.h"

#include "platform/physics/TileOutline.h"
#include "platform/scene/FieldTable.h"
#include "platform/scene/Tilemap.h"

namespace halvik {

void TilemapCollider2D::Fields(FieldTable<TilemapCollider2D>& t) { t.Inherit<Collider2D>(); }

void TilemapCollider2D::Refresh() { InvalidateShapes(); }

bool TilemapCollider2D::OverlapPoint(Vec2 world) const {
  const Tilemap* map = GetComponent<Tilemap>();
  if (!map) return false;
  Affine2 A = Affine2::Of(transform());
  // A transform scaled to zero on an axis has no inverse, so no point can be mapped back.
  if (glm::determinant(A.m) == 0) return false;
  Vec2 local = A.Inverse().Apply(world) - offset;
  glm::ivec2 cell = Tilemap::WorldToCell({local.x, local.y, 0});
  const TileBase* tile = map->GetTile(cell);
  if (!tile) return false;
  TileData data;
  tile->GetTileData(cell, *map, data);
  if (data.colliderType == TileColliderType::None) return false;
  if (data.colliderType == TileColliderType::Grid || tile->collisionRects.empty()) return true;
  // Rectangles are x, y, width, height from the cell's corner: local (3.25, 7.5) in cell (3, 7)
  // gives (0.25, 0.5).
  Vec2 in = local - Vec2(cell);
  for (const glm::vec4& r : tile->collisionRects)
    if (in.x >= r.x && in.x <= r.x + r.z && in.y >= r.y && in.y <= r.y + r.w) return true;
  return false;
}

void TilemapCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  const Tilemap* map = GetComponent<Tilemap>();
  if (!map) return;
  CellBounds cells = map->cellBounds();
  int w = cells.max.x - cells.min.x, h = cells.max.y - cells.min.y;
  if (w <= 0 || h <= 0) return;
  // Whole cells go into the outlines; tiles with their own shapes add those.
  std::vector<uint8_t> solid(size_t(w) * size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      glm::ivec2 cell = cells.min + glm::ivec2(x, y);
      const TileBase* tile = map->GetTile(cell);
      if (!tile) continue;
      TileData data;
      tile->GetTileData(cell, *map, data);
      if (data.colliderType == TileColliderType::None) continue;
      if (data.colliderType == TileColliderType::Sprite && !tile->collisionRects.empty()) {
        for (const glm::vec4& r : tile->collisionRects) {
          Vec2 lo = offset + Vec2(cell) + Vec2(r.x, r.y);
          ColliderShape box;
          box.points = {lo, lo + Vec2(r.z, 0), lo + Vec2(r.z, r.w), lo + Vec2(0, r.w)};
          out.push_back(std::move(box));
        }
        continue;
      }
      // Indices count from cells.min: with a minimum of (-5, 2), cell (-3, 2) is stored at x 2, y
      // 0. Outline corners get cells.min added back below.
      solid[size_t(y) * size_t(w) + size_t(x)] = 1;
    }
  for (const Outline& loop : TraceOutlines(w, h, [&](int x, int y) { return solid[size_t(y) * size_t(w) + size_t(x)] != 0; })) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Loop;
    for (glm::ivec2 p : loop) s.points.push_back(offset + Vec2(p + cells.min));
    out.push_back(std::move(s));
  }
}

}  // namespace halvik
