// Tiled maps: a refusal is DataError; external tilesets are looked up below assets/.
#include "FuzzSupport.h"
#include "platform/scene/TileMapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace halvik;
  fuzz::QuietLog();
  try {
    auto map = ParseTileMap(std::string(fuzz::AsText(data, size)), "scenes/Fuzz.tmx");
    // What the scene builder reads of a layer must be inside it.
    for (const TileLayer& layer : map->tileLayers)
      for (int row = 0; row < layer.height; ++row)
        for (int col = 0; col < layer.width; ++col) (void)map->TilesetFor(layer.GidAtRow(col, row) & kGidMask);
  } catch (const DataError&) {
  }
  return 0;
}
