#pragma once
// One tile layer of a map in the scene. The cell of a world position is its floor, with the
// map's bottom-left corner at the world origin (the layer entity sits at the origin).
#include "platform/scene/Component.h"
#include "platform/scene/TileMapData.h"

#include <memory>

namespace halvik {

struct CellBounds {
  glm::ivec2 min{0}, max{0};  // max exclusive
};

class Tilemap : public Component {
 public:
  std::shared_ptr<const TileMapData> map;
  int layerIndex = 0;

  const TileLayer* layer() const;
  // The gid (with flip bits) at a world cell; 0 for none or outside.
  uint32_t GetGid(glm::ivec2 cell) const;
  bool HasTile(glm::ivec2 cell) const { return (GetGid(cell) & kGidMask) != 0; }
  // The tileset entry of the tile at a cell: its properties and animation; null when none.
  const TileDef* GetTileDef(glm::ivec2 cell) const;
  const Tileset* GetTileset(glm::ivec2 cell) const;
  // The tile's property, or null.
  const TileProperty* GetTileProperty(glm::ivec2 cell, const std::string& name) const;

  static glm::ivec2 WorldToCell(const Vec3& world);
  static Vec3 CellCenter(glm::ivec2 cell) { return {float(cell.x) + 0.5f, float(cell.y) + 0.5f, 0}; }
  CellBounds cellBounds() const;
};

}  // namespace halvik
