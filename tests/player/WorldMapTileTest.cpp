/*
 * Checks that a tile read from a Tiled map carries the terrain its tileset states, and that a
 * world position leads to the right tile. The fixture registers the tile type first, then a test
 * parses the map text into a Tilemap component and asks that component for tiles by cell. Terrain
 * comes from the tileset, by name or by number, so a wrong value there shows up as an error on
 * lookup.
 */
#include "platform/scene/Engine.h"
#include "platform/scene/TileMapData.h"
#include "platform/scene/Tilemap.h"
#include "player/WorldMapTile.h"
#include "support/EngineTest.h"

namespace halvik::test {
namespace {

// A 3 x 2 terrain map; its tileset says the terrain of each tile in Tiled's own way.
const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="terrain" tilewidth="16" tileheight="16" tilecount="4" columns="4">
  <image source="../tiles/terrain.png" width="64" height="16"/>
  <tile id="0"><properties><property name="terrainType" value="Snow"/></properties></tile>
  <tile id="1"><properties><property name="terrainType" type="int" value="2"/></properties>
   <animation><frame tileid="1" duration="100"/><frame tileid="2" duration="100"/></animation></tile>
  <tile id="3" type="WorldMapTile"/>
 </tileset>
 <layer id="1" name="Terrain" width="3" height="2">
  <data encoding="csv">
1,2,3,
4,0,1
</data>
 </layer>
</map>)";

class WorldMapTileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WorldMapTile::Register();
  }
  Tilemap* Load(const char* text) {
    Entity* e = Engine::CreateEntity("Terrain");
    auto* map = e->AddComponent<Tilemap>();
    map->map = ParseTileMap(text, "scenes/Terrain.tmx");
    return map;
  }
};

TEST_F(WorldMapTileTest, TerrainFromTilePropertyAtTheCellOfAPosition) {
  Tilemap* map = Load(kMap);
  using T = WorldMapTile::TERRAIN_TYPE;
  struct Case {
    Vec3 world;
    bool isWorldTile;
    T terrain;
  };
  // The file lists the top row first while cells count upward, so (1.2, 1.0) is cell (1, 1),
  // number 2, tile id 1, whose value 2 reads as Desert. Number 4 has the class but no terrain and
  // reads as Water; number 3 has neither, so it is no WorldMapTile.
  for (Case c : {Case{{0.5f, 1.9f, 0}, true, T::Snow}, Case{{1.2f, 1.0f, 0}, true, T::Desert}, Case{{0.99f, 0.01f, 0}, true, T::Water},
                 Case{{2.5f, 0.5f, 0}, true, T::Snow}, Case{{2.5f, 1.5f, 0}, false, T::Water}}) {
    const auto* tile = map->GetTile<WorldMapTile>(Tilemap::WorldToCell(c.world));
    ASSERT_EQ(tile != nullptr, c.isWorldTile) << c.world.x << "," << c.world.y;
    if (tile) {
      EXPECT_EQ(tile->terrainType, c.terrain) << c.world.x << "," << c.world.y;
    }
  }
  EXPECT_EQ(map->GetTile({1, 0}), nullptr);  // an empty cell
  // A terrain tile is still an animated tile.
  const auto* desert = map->GetTile<WorldMapTile>({1, 1});
  EXPECT_EQ(desert->m_AnimatedSprites.size(), 2u);
  EXPECT_EQ(EnumName(desert->terrainType), "Desert");
}

TEST_F(WorldMapTileTest, UnknownTerrainIsADataError) {
  std::string text = kMap;
  // The 12 is the length of the text being replaced. The first match belongs to tile id 0.
  text.replace(text.find("value=\"Snow\""), 12, "value=\"Lava\"");
  Tilemap* map = Load(text.c_str());
  // Parsing in Load must succeed; the error comes when cell (0, 1) is fetched.
  EXPECT_THROW(map->GetTile({0, 1}), DataError);
}

}  // namespace
}  // namespace halvik::test
