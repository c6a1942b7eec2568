/*
 * Turns a Tiled tile into a terrain tile, reading the ground from a name or a number. A bad value
 * is reported but still yields a usable tile.
 */
#include "player/WorldMapTile.h"

#include "platform/core/Log.h"

#include <fmt/format.h>

#include <cctype>

namespace halvik {

std::unique_ptr<TileBase> WorldMapTile::FromTiled(const TileSource& src) {
  auto t = std::make_unique<WorldMapTile>();
  t->ReadFrom(src);
  const TileProperty* p = src.Property("terrainType");
  if (!p) return t;
  // Text that starts with a digit or minus counts as a number too, so "3" and an int 3 both give
  // Forest.
  bool number = p->type == "int" || (!p->value.empty() && (std::isdigit(static_cast<unsigned char>(p->value[0])) || p->value[0] == '-'));
  if (number) {
    int v = p->AsInt();
    // Checked before the cast: 6 or -1 has no member, so it goes on to the report and the tile
    // stays Water.
    if (v >= 0 && v < int(std::size(EnumNames<TERRAIN_TYPE>::names))) {
      t->terrainType = TERRAIN_TYPE(v);
      return t;
    }
  } else if (EnumFromName(p->value, t->terrainType)) {
    return t;
  }
  Log::DataErrorReport(fmt::format(
      "{}: property \"terrainType\" is \"{}\", expected Water, Grass, Desert, Forest, Snow or SnowForest (0 to 5)", src.Where(),
      p->value));
  return t;
}

void WorldMapTile::Register() { TileBase::RegisterKind("WorldMapTile", FromTiled, "terrainType"); }

}  // namespace halvik
