/*
 * Answers what lies in a cell of one tile layer, and turns a Tiled tile into an object with its
 * own picture, collider type and animation. Lookups start from a cell, get its gid through layer()
 * and GetGid, strip the flip bits and find the tileset. GetTile goes further: it packs the tile
 * into a TileSource, has TileBase::Make pick a factory from the shared Kinds() list, and keeps the
 * result in tiles_. A kind therefore has to be registered before a tile that needs it is first
 * asked for.
 */
#include "platform/scene/Tilemap.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>

namespace halvik {

// Null without a map or with layerIndex out of range. The lookups below rely on this check: a
// nonzero gid proves that map is set, so they use it untested.
const TileLayer* Tilemap::layer() const {
  if (!map || layerIndex < 0 || layerIndex >= int(map->tileLayers.size())) return nullptr;
  return &map->tileLayers[size_t(layerIndex)];
}

uint32_t Tilemap::GetGid(glm::ivec2 cell) const {
  const TileLayer* l = layer();
  if (!l) return 0;
  // Rows are stored from the top while cells count up from the bottom: in a layer 10 high, cell y
  // 0 is row 9. A y of -1 gives row 10, which GidAtRow answers with 0.
  return l->GidAtRow(cell.x, l->height - 1 - cell.y);
}

const Tileset* Tilemap::GetTileset(glm::ivec2 cell) const {
  uint32_t gid = GetGid(cell) & kGidMask;
  return gid ? map->TilesetFor(gid) : nullptr;
}

// Null also for a tile that is present but has no entry in its tileset, so null does not prove the
// cell empty.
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
  // A plain cast would round toward zero and put -0.5 in cell 0; floor puts it in cell -1.
  return {int(std::floor(world.x)), int(std::floor(world.y))};
}

CellBounds Tilemap::cellBounds() const {
  const TileLayer* l = layer();
  if (!l) return {};
  return {{0, 0}, {l->width, l->height}};
}

}  // namespace halvik

// --- tile kinds

namespace halvik {
namespace {

struct Kind {
  std::string name;
  TileBase::Factory make;
  std::string claimProperty;
};

// The list is built on the first call, so a static initializer in another source file can already
// register a kind. The built-in kinds claim no property; Make reaches them by class name or as its
// fallbacks.
std::vector<Kind>& Kinds() {
  static std::vector<Kind> kinds{
      {"Tile", Tile::FromTiled, {}},
      {"AnimatedTile", AnimatedTile::FromTiled, {}},
  };
  return kinds;
}

// Takes an index or a name: for TileColliderType, "2" gives Grid, while "3" is past the last name
// and gets reported. A missing property leaves out as it was, with no report.
template <class E>
void ReadEnumProperty(const TileSource& src, const std::string& name, E& out) {
  const TileProperty* p = src.Property(name);
  if (!p) return;
  if (p->type == "int" || (!p->value.empty() && std::isdigit(static_cast<unsigned char>(p->value[0])))) {
    int v = p->AsInt();
    if (v >= 0 && v < int(std::size(EnumNames<E>::names))) {
      out = E(v);
      return;
    }
  } else if (EnumFromName(p->value, out)) {
    return;
  }
  std::string names;
  for (auto n : EnumNames<E>::names) names += (names.empty() ? "" : ", ") + std::string(n);
  Log::DataErrorReport(fmt::format("{}: property \"{}\" is \"{}\", expected one of {}", src.Where(), name, p->value, names));
}

void ReadFloatProperty(const TileSource& src, const std::string& name, float& out) {
  if (const TileProperty* p = src.Property(name)) out = p->AsFloat();
}

}  // namespace

TileSprite TileSource::SpriteOf(int id) const {
  TileSprite s;
  if (!tileset || id < 0) return s;
  s.tileId = id;
  const Tileset& ts = *tileset;
  if (const TileDef* d = ts.Tile(id); d && !d->image.empty()) {
    s.sheet = d->image;
    s.rect = {0, 0, ts.tileWidth, ts.tileHeight};
    return s;
  }
  // Keeps the division and remainder below defined when the tileset has no column count.
  int columns = std::max(1, ts.columns);
  s.sheet = ts.image;
  // With 16-pixel tiles, margin 1, spacing 2 and 8 columns, id 10 is column 2, row 1, so the rect
  // starts at x = 1 + 2 * 18 = 37, y = 1 + 1 * 18 = 19.
  s.rect = {ts.margin + (id % columns) * (ts.tileWidth + ts.spacing), ts.margin + (id / columns) * (ts.tileHeight + ts.spacing),
            ts.tileWidth, ts.tileHeight};
  return s;
}

const TileProperty* TileSource::Property(const std::string& name) const {
  if (!def) return nullptr;
  auto it = def->properties.find(name);
  return it == def->properties.end() ? nullptr : &it->second;
}

std::string TileSource::Where() const {
  std::string file = tileset && !tileset->source.empty() ? tileset->source : (map ? map->file : std::string("?"));
  return fmt::format("assets/{}: tile {}", file, localId);
}

// Appends without clearing, so run it once per tile object. In a 16-pixel tile, a shape at y 12
// with height 4 gets y = (16 - 12 - 4) / 16 = 0 and height 0.25, the bottom quarter of the cell.
void TileBase::ReadCommon(const TileSource& src) {
  if (!src.def || !src.tileset) return;
  float tw = float(src.tileset->tileWidth), th = float(src.tileset->tileHeight);
  // Tiled measures from the tile's top-left, y down; cells are measured from the bottom-left.
  for (const glm::vec4& r : src.def->collisionRects)
    if (r.z > 0 && r.w > 0) collisionRects.push_back({r.x / tw, (th - r.y - r.w) / th, r.z / tw, r.w / th});
}

// A known name is replaced in place and so keeps its rank among the claims, where the first match
// wins. Tiles already built keep their old kind.
void TileBase::RegisterKind(const std::string& name, Factory make, const std::string& claimProperty) {
  auto& kinds = Kinds();
  for (auto& k : kinds)
    if (k.name == name) {
      k.make = std::move(make);
      k.claimProperty = claimProperty;
      return;
    }
  kinds.push_back({name, std::move(make), claimProperty});
}

std::unique_ptr<TileBase> TileBase::Make(const TileSource& src) {
  const auto& kinds = Kinds();
  // A class name that matches no kind is not an error; the choice falls through to the claims.
  if (src.def && !src.def->type.empty())
    for (const auto& k : kinds)
      if (k.name == src.def->type) return k.make(src);
  for (const auto& k : kinds)
    if (!k.claimProperty.empty() && src.Property(k.claimProperty)) return k.make(src);
  if (src.def && !src.def->animation.empty()) return AnimatedTile::FromTiled(src);
  return Tile::FromTiled(src);
}

void Tile::GetTileData(glm::ivec2, const Tilemap&, TileData& data) const {
  data.sprite = sprite;
  data.color = color;
  data.transform = glm::mat4(1.0f);
  data.colliderType = colliderType;
}

std::unique_ptr<TileBase> Tile::FromTiled(const TileSource& src) {
  auto t = std::make_unique<Tile>();
  t->ReadCommon(src);
  t->sprite = src.SpriteOf(src.localId);
  ReadEnumProperty(src, "colliderType", t->colliderType);
  return t;
}

void AnimatedTile::GetTileData(glm::ivec2, const Tilemap&, TileData& data) const {
  // The still picture of an animated tile is its last frame.
  if (!m_AnimatedSprites.empty()) data.sprite = m_AnimatedSprites.back();
  data.color = glm::vec4(1, 1, 1, 1);
  data.transform = glm::mat4(1.0f);
  data.colliderType = LOLWUT;
}

bool AnimatedTile::GetTileAnimationData(glm::ivec2, const Tilemap&, TileAnimationData& data) const {
  if (m_AnimatedSprites.empty()) return false;
  data.animatedSprites = m_AnimatedSprites;
  data.animationSpeed = Random::Range(m_MinSpeed, m_MaxSpeed);
  data.animationStartTime = m_AnimationStartTime;
  return true;
}

void AnimatedTile::ReadFrom(const TileSource& src) {
  ReadCommon(src);
  m_AnimatedSprites.clear();
  int totalMs = 0;
  if (src.def)
    for (const TileFrame& f : src.def->animation) {
      m_AnimatedSprites.push_back(src.SpriteOf(f.tileId));
      totalMs += f.durationMs;
    }
  if (!m_AnimatedSprites.empty() && totalMs > 0) {
    // Uneven durations are averaged: two frames of 100 and 300 ms give 1000 * 2 / 400 = 5 frames
    // per second.
    m_MinSpeed = m_MaxSpeed = 1000.0f * float(m_AnimatedSprites.size()) / float(totalMs);
  } else if (m_AnimatedSprites.empty()) {
    // A tile of this kind without frames still shows its own picture.
    m_AnimatedSprites.push_back(src.SpriteOf(src.localId));
  }
  // Read after the durations so that properties win. Setting just one of the two speeds leaves the
  // other at its computed value.
  ReadFloatProperty(src, "m_MinSpeed", m_MinSpeed);
  ReadFloatProperty(src, "m_MaxSpeed", m_MaxSpeed);
  ReadFloatProperty(src, "m_AnimationStartTime", m_AnimationStartTime);
  ReadEnumProperty(src, "LOLWUT", LOLWUT);
}

std::unique_ptr<TileBase> AnimatedTile::FromTiled(const TileSource& src) {
  auto t = std::make_unique<AnimatedTile>();
  t->ReadFrom(src);
  return t;
}

const TileBase* Tilemap::GetTile(glm::ivec2 cell) const {
  uint32_t gid = GetGid(cell) & kGidMask;
  if (!gid) return nullptr;
  // The key has no flip bits, so flipped copies of a tile share one object. tiles_ owns it;
  // callers only borrow the pointer.
  auto it = tiles_.find(gid);
  if (it != tiles_.end()) return it->second.get();
  const Tileset* ts = map->TilesetFor(gid);
  if (!ts) return nullptr;
  TileSource src{map.get(), ts, int(gid) - ts->firstGid, ts->Tile(int(gid) - ts->firstGid)};
  std::shared_ptr<TileBase> tile = TileBase::Make(src);
  return tiles_.emplace(gid, std::move(tile)).first->second.get();
}

TileColliderType Tilemap::GetColliderType(glm::ivec2 cell) const {
  const TileBase* t = GetTile(cell);
  if (!t) return TileColliderType::None;
  // Starts from the defaults, so a kind that leaves colliderType alone counts as Sprite.
  TileData data;
  t->GetTileData(cell, *this, data);
  return data.colliderType;
}

TileSprite Tilemap::GetSprite(glm::ivec2 cell) const {
  const TileBase* t = GetTile(cell);
  if (!t) return {};
  TileData data;
  t->GetTileData(cell, *this, data);
  return data.sprite;
}

}  // namespace halvik
