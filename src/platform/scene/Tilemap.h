#pragma once
// One tile layer of a map in the scene. The cell of a world position is its floor, with the
// map's bottom-left corner at the world origin (the layer entity sits at the origin).
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/scene/TileMapData.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace halvik {

struct CellBounds {
  glm::ivec2 min{0}, max{0};  // max exclusive
};

class Tilemap;

// --- Tile kinds: what a tile gives the tile map (its picture, collider type, animation).

// How a tile collides: not at all, with the shapes drawn for it in Tiled's collision editor
// (the whole cell when it has none), or always as the whole cell.
enum class TileColliderType { None, Sprite, Grid };
HALVIK_ENUM_NAMES(TileColliderType, "None", "Sprite", "Grid");

// A tile picture: a rectangle of a tileset image.
struct TileSprite {
  std::string sheet;  // asset path of the image
  int tileId = -1;    // local id in its tileset
  glm::ivec4 rect{0};  // x, y, width, height in pixels, from the image's top-left
  explicit operator bool() const { return tileId >= 0; }
  bool operator==(const TileSprite&) const = default;
};

struct TileData {
  TileSprite sprite;
  glm::vec4 color{1, 1, 1, 1};
  glm::mat4 transform{1.0f};
  TileColliderType colliderType = TileColliderType::Sprite;
};

struct TileAnimationData {
  std::vector<TileSprite> animatedSprites;
  float animationSpeed = 1;      // frames per second
  float animationStartTime = 0;  // seconds into the animation at the start
};

// Where a tile kind is made from: one tile of a Tiled tileset.
struct TileSource {
  const TileMapData* map = nullptr;
  const Tileset* tileset = nullptr;
  int localId = 0;
  const TileDef* def = nullptr;  // null when the tileset says nothing about the tile
  TileSprite SpriteOf(int localId) const;
  const TileProperty* Property(const std::string& name) const;
  std::string Where() const;  // names the tile in data errors
};

class TileBase {
 public:
  virtual ~TileBase() = default;
  virtual void GetTileData(glm::ivec2 cell, const Tilemap& map, TileData& data) const = 0;
  // False when the tile does not animate.
  virtual bool GetTileAnimationData(glm::ivec2 /*cell*/, const Tilemap& /*map*/, TileAnimationData& /*data*/) const {
    return false;
  }
  // Shapes drawn in Tiled's collision editor: x, y, width, height in units from the cell's
  // bottom-left corner.
  std::vector<glm::vec4> collisionRects;
  // Fills the parts every kind shares (collision shapes) from Tiled.
  void ReadCommon(const TileSource& src);

  // Kinds by name. A tile becomes the kind its Tiled class names, else the first kind that
  // claims one of its properties, else "AnimatedTile" when Tiled animates it, else "Tile".
  using Factory = std::function<std::unique_ptr<TileBase>(const TileSource&)>;
  static void RegisterKind(const std::string& name, Factory make, const std::string& claimProperty = {});
  static std::unique_ptr<TileBase> Make(const TileSource& src);
};

// A still tile.
class Tile : public TileBase {
 public:
  TileSprite sprite;
  glm::vec4 color{1, 1, 1, 1};
  TileColliderType colliderType = TileColliderType::Sprite;  // tile property "colliderType"
  void GetTileData(glm::ivec2 cell, const Tilemap& map, TileData& data) const override;
  static std::unique_ptr<TileBase> FromTiled(const TileSource& src);
};

// A tile that cycles through pictures; made from Tiled's tile animations. Tile properties of
// the same names override the fields.
class AnimatedTile : public TileBase {
 public:
  std::vector<TileSprite> m_AnimatedSprites;
  float m_MinSpeed = 1;            // frames per second; from Tiled: 1000 / mean frame duration (ms)
  float m_MaxSpeed = 1;            // frames per second, the same
  float m_AnimationStartTime = 0;  // seconds
  TileColliderType LOLWUT = TileColliderType::Sprite;  // the tile's collider type

  void GetTileData(glm::ivec2 cell, const Tilemap& map, TileData& data) const override;
  // A speed drawn from m_MinSpeed to m_MaxSpeed each time it is asked.
  bool GetTileAnimationData(glm::ivec2 cell, const Tilemap& map, TileAnimationData& data) const override;
  // Fills the fields from Tiled's frames and the tile's properties.
  void ReadFrom(const TileSource& src);
  static std::unique_ptr<TileBase> FromTiled(const TileSource& src);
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

  // The tile kind at a cell; null for an empty cell.
  const TileBase* GetTile(glm::ivec2 cell) const;
  template <class T>
  const T* GetTile(glm::ivec2 cell) const {
    return dynamic_cast<const T*>(GetTile(cell));
  }
  TileColliderType GetColliderType(glm::ivec2 cell) const;
  TileSprite GetSprite(glm::ivec2 cell) const;

  static glm::ivec2 WorldToCell(const Vec3& world);
  static Vec3 CellCenter(glm::ivec2 cell) { return {float(cell.x) + 0.5f, float(cell.y) + 0.5f, 0}; }
  CellBounds cellBounds() const;

 private:
  mutable std::unordered_map<uint32_t, std::shared_ptr<TileBase>> tiles_;  // by gid
};

}  // namespace halvik
