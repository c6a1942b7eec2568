#pragma once
// A world-map terrain tile: an animated tile that also says what ground it is, which picks the
// battle area of an encounter. In Tiled: a tile with the property "terrainType" (a member name
// or its number), or of class "WorldMapTile".
#include "platform/scene/Tilemap.h"

namespace halvik {

class WorldMapTile : public AnimatedTile {
 public:
  enum class TERRAIN_TYPE { Water = 0, Grass = 1, Desert = 2, Forest = 3, Snow = 4, SnowForest = 5 };

  TERRAIN_TYPE terrainType = TERRAIN_TYPE::Water;

  static std::unique_ptr<TileBase> FromTiled(const TileSource& src);
  // Makes Tiled tiles with a "terrainType" into this kind; call once at start-up.
  static void Register();
};

HALVIK_ENUM_NAMES(WorldMapTile::TERRAIN_TYPE, "Water", "Grass", "Desert", "Forest", "Snow", "SnowForest");

}  // namespace halvik
