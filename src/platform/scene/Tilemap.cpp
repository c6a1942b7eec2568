#include "platform/scene/Tilemap.h"

#include <cmath>

namespace halvik {

const TileLayer* Tilemap::layer() const {
  if (!map || layerIndex < 0 || layerIndex >= int(map->tileLayers.size())) return nullptr;
  return &map->tileLayers[size_t(layerIndex)];
}

uint32_t Tilemap::GetGid(glm::ivec2 cell) const {
  const TileLayer* l = layer();
  if (!l) return 0;
  return l->GidAtRow(cell.x, l->height - 1 - cell.y);
}

const Tileset* Tilemap::GetTileset(glm::ivec2 cell) const {
  uint32_t gid = GetGid(cell) & kGidMask;
  return gid ? map->TilesetFor(gid) : nullptr;
}

const TileDef* Tilemap::GetTileDef(glm::ivec2 cell) const {
  uint32_t gid = GetGid(cell) & kGidMask;
  if (!gid) return nullptr;
  const Tileset* ts = map->TilesetFor(gid);
  return ts ? ts->Tile(int(gid) - ts->firstGid) : nullptr;
}

const TileProperty* Tilemap::GetTileProperty(glm::ivec2 cell, const std::string& name) const {
  const TileDef* def = GetTileDef(cell);
  if (!def) return nullptr;
  auto it = def->properties.find(name);
  return it == def->properties.end() ? nullptr : &it->second;
}

glm::ivec2 Tilemap::WorldToCell(const Vec3& world) {
  return {int(std::floor(world.x)), int(std::floor(world.y))};
}

CellBounds Tilemap::cellBounds() const {
  const TileLayer* l = layer();
  if (!l) return {};
  return {{0, 0}, {l->width, l->height}};
}

}  // namespace halvik
