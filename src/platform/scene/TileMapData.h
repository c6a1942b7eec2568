#pragma once
// A Tiled map as read from .tmx/.tsx: tilesets, tile layers, object layers, properties.
// One tile is one world unit; world cell (x, y) is the floor of a world position, with the
// map's bottom-left corner at the world origin.
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace halvik {

struct TileProperty {
  std::string type = "string";  // string, int, float, bool, color, file, object
  std::string value;
  bool AsBool() const { return value == "true" || value == "1"; }
  int AsInt() const;
  float AsFloat() const;
};
using TileProperties = std::map<std::string, TileProperty>;

struct TileFrame {
  int tileId;
  int durationMs;
};

struct TileDef {
  int id = 0;
  std::string type;  // Tiled "type"/"class" of the tile
  TileProperties properties;
  std::vector<TileFrame> animation;
  std::string image;  // image-collection tilesets: asset path of this tile's picture
  std::vector<glm::vec4> collisionRects;  // x, y, w, h in pixels inside the tile
};

struct Tileset {
  int firstGid = 1;
  std::string name;
  std::string source;  // asset path of the .tsx, empty when embedded
  std::string image;   // asset path of the sheet
  int imageWidth = 0, imageHeight = 0;
  int tileWidth = 16, tileHeight = 16;
  int spacing = 0, margin = 0;
  int columns = 0, tileCount = 0;
  std::map<int, TileDef> tiles;  // only tiles with properties, animation or their own image
  const TileDef* Tile(int localId) const {
    auto it = tiles.find(localId);
    return it == tiles.end() ? nullptr : &it->second;
  }
};

// Tiled stores flips in the top bits of a gid.
constexpr uint32_t kGidFlipH = 0x80000000u, kGidFlipV = 0x40000000u, kGidFlipD = 0x20000000u;
constexpr uint32_t kGidMask = 0x0FFFFFFFu;

struct TileLayer {
  int id = 0;
  std::string name;
  int width = 0, height = 0;
  glm::vec2 offset{0, 0};  // pixels, Tiled's frame: its own and its groups' offsets
  std::vector<uint32_t> gids;  // row-major from the top row, as Tiled stores them
  TileProperties properties;
  bool visible = true;
  float opacity = 1;  // its own times its groups'
  int order = 0;  // drawing order among all layers, from the bottom
  uint32_t GidAtRow(int col, int row) const {
    if (col < 0 || row < 0 || col >= width || row >= height) return 0;
    return gids[size_t(row) * size_t(width) + size_t(col)];
  }
};

struct MapObject {
  int id = 0;
  std::string name;
  std::string type;  // prefab name
  float x = 0, y = 0, width = 0, height = 0, rotation = 0;  // pixels, Tiled's frame
  uint32_t gid = 0;  // tile objects
  bool visible = true;
  bool point = false, ellipse = false;
  std::vector<glm::vec2> polygon;  // pixels relative to x, y
  TileProperties properties;
};

struct ObjectLayer {
  int id = 0;
  std::string name;
  std::vector<MapObject> objects;  // positions include the layer's and its groups' offsets
  TileProperties properties;
  bool visible = true;
  int order = 0;
};

struct TileMapData {
  std::string file;  // asset path, for messages
  int width = 0, height = 0;
  int tileWidth = 16, tileHeight = 16;
  TileProperties properties;
  std::vector<Tileset> tilesets;
  std::vector<TileLayer> tileLayers;
  std::vector<ObjectLayer> objectLayers;

  const Tileset* TilesetFor(uint32_t gid) const;
  // Map pixels (Tiled's frame, y down) to world units (y up).
  glm::vec2 PixelToWorld(float px, float py) const {
    return {px / float(tileWidth), float(height) - py / float(tileHeight)};
  }
};

// What the readers accept. A number outside these ranges is an error naming file and line, so
// no map can size a buffer past what a real game needs (the renderer keeps one entry of about
// 80 bytes per gid: kMaxGid costs under 100 MB; the gids of all layers at most 64 MB).
namespace tilemap_limits {
constexpr int kMaxTileSize = 4096;         // pixels, a tile's and the map's cell width or height
constexpr int kMaxSpacing = 4096;          // pixels, a sheet's spacing or margin
constexpr int kMaxImageSize = 65536;       // pixels, a sheet's width or height
constexpr int kMaxTilesPerSet = 65536;     // tile count, columns and tile ids of one tileset
constexpr int kMaxGid = 1 << 20;           // first gid of a tileset
constexpr int kMaxTilesets = 256;
constexpr int64_t kMaxCells = 4'000'000;   // width x height of the map
constexpr int64_t kMaxLayerCells = 16'000'000;  // all tile layers together
constexpr int kMaxFrames = 1024;           // animation frames of one tile
constexpr int kMaxFrameMs = 600'000;       // one frame's duration (a cycle stays in an int)
constexpr int kMaxShapesPerTile = 64;      // collision rectangles of one tile
constexpr int kMaxPolygonPoints = 4096;
constexpr float kMaxCoordinate = 1e7f;     // pixels, any position, size or offset
constexpr int kMaxGroupDepth = 32;
}  // namespace tilemap_limits

// Reads a .tmx (and its external .tsx tilesets) from an asset path such as
// "scenes/Town.tmx". Throws DataError naming the file, line and problem. Layers inside groups
// load as layers of the map, with the groups' offsets, visibility and opacity applied. What
// the game does not use of a map (image layers, parallax, tints, templates, text objects) is
// listed in one log line the first time the map is read: a warning, an error under --strict.
std::shared_ptr<TileMapData> LoadTileMap(const std::string& assetPath);
std::shared_ptr<TileMapData> ParseTileMap(const std::string& text, const std::string& assetPath);

}  // namespace halvik
