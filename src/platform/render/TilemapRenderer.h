#pragma once
// Draws the Tilemap layer on its entity: only the cells the camera can see, each tile from its
// tileset's sheet (or its own picture in an image-collection tileset), with Tiled's flip bits
// and the layer's opacity. Tiles with a Tiled animation cycle through its frames on the game
// clock. A tile larger than the map's cell grows up and right from its cell, as in Tiled.
#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TileMapData.h"

#include <memory>
#include <string>
#include <vector>

namespace halvik {

class Tilemap;

class TilemapRenderer : public Renderer {
 public:
  static constexpr int kUnsetOrder = -1000000;
  Color color = Color::White();  // tint; the layer's opacity multiplies its alpha
  float animationSpeed = 1;      // multiplies the frame durations' pace

  TilemapRenderer() { sortingOrder = kUnsetOrder; }
  ~TilemapRenderer() override;
  static void Fields(FieldTable<TilemapRenderer>& t);
  void Awake() override;
  bool Draw(RenderView& view, QuadBatch& batch) override;

  // The local id (in its tileset) of the frame a tile gid shows at `seconds`; the gid's own
  // id when it is not animated. -1 for an empty or unknown gid.
  int FrameAt(uint32_t gid, float seconds) const;
  // The table of every gid's picture and animation; Draw makes it on first use (public for
  // the map fuzz target, which builds it for every map it accepts).
  void Build(const TileMapData& map);

 private:
  struct TileInfo {
    int texture = -1;            // index into textures_
    glm::ivec4 rect{0};          // pixels in the picture
    glm::vec2 size{1, 1};        // world units
    std::vector<uint32_t> frameGids;  // animation: the gid of each frame
    std::vector<int> frameEndsMs;     // cumulative ends of the frames
  };
  struct TextureSlot {
    std::string path;
    SDL_Texture* texture = nullptr;
    int generation = -1;
  };
  Tilemap* tilemap_ = nullptr;
  const TileMapData* builtFor_ = nullptr;
  std::vector<TileInfo> tiles_;  // by gid
  std::vector<TextureSlot> textures_;
  glm::vec2 maxTileSize_{1, 1};
  // The layer drawn flat for a tilted camera (see Draw).
  SDL_Texture* flat_ = nullptr;
  glm::ivec2 flatSize_{0};
  int flatGeneration_ = -1;
  uint64_t flatKey_ = 0;               // what it shows (see Draw)
  std::vector<uint8_t> flatRows_;      // its pixel rows that any tile covers
};

}  // namespace halvik
