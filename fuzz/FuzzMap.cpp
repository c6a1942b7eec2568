// Tiled maps: a refusal is DataError; external tilesets are looked up below assets/. Every map
// the reader accepts is built the way an area is: each tile layer gets the renderer's tile
// table and a tile collider in a fresh physics world, stepped once.
#include "FuzzSupport.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/render/TilemapRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Tilemap.h"
#include "platform/scene/TileMapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace halvik;
  fuzz::QuietLog();
  std::shared_ptr<TileMapData> map;
  try {
    map = ParseTileMap(std::string(fuzz::AsText(data, size)), "scenes/Fuzz.tmx");
  } catch (const DataError&) {
    return 0;
  }
  Engine::Reset();
  Entity* root = Engine::CreateEntity("Map");
  for (size_t i = 0; i < map->tileLayers.size(); ++i) {
    const TileLayer& layer = map->tileLayers[i];
    Entity* e = Engine::CreateEntity(layer.name, root);
    e->transform().localPosition = Vec3(layer.offset.x / float(map->tileWidth), -layer.offset.y / float(map->tileHeight), 0);
    auto* tilemap = e->AddComponent<Tilemap>();
    tilemap->map = map;
    tilemap->layerIndex = int(i);
    auto* renderer = e->AddComponent<TilemapRenderer>();
    renderer->Build(*map);
    e->AddComponent<TilemapCollider2D>();
    // What the renderer and the scene builder read of a layer must be inside it.
    for (int row = 0; row < layer.height; ++row)
      for (int col = 0; col < layer.width; ++col) {
        uint32_t gid = layer.GidAtRow(col, row);
        (void)map->TilesetFor(gid & kGidMask);
        (void)renderer->FrameAt(gid, 12.5f);
      }
  }
  Engine::Step(1.0f / 60.0f);
  Engine::Reset();
  return 0;
}
