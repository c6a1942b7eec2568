/*
 * Draws one tile layer, choosing between two routes each time. Draw has Build make a table from
 * gid to picture, size and animation frames when the map object differs from the last one, then
 * narrows the layer to the cells in view and loads textures for the current graphics generation.
 * An upright camera gets one quad per tile. A pitched camera over an unturned layer gets a cached
 * flat picture, copied to the screen row by row. Both routes walk the tiles with the same lambda,
 * which asks FrameAt for the current animation frame.
 */
#include "platform/render/TilemapRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Entity.h"
#include "platform/scene/FieldTable.h"
#include "platform/scene/Tilemap.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace halvik {

void TilemapRenderer::Fields(FieldTable<TilemapRenderer>& t) {
  t.Inherit<Renderer>();  // sortingOrder: default from the layer's place among the map's layers
  t.Add("color", &TilemapRenderer::color);                    // tint, default white
  t.Add("animationSpeed", &TilemapRenderer::animationSpeed);  // 1 plays animations as authored
}

// A picture from an earlier graphics generation is not destroyed here, since its pointer no longer
// belongs to the current one.
TilemapRenderer::~TilemapRenderer() {
  if (flatGeneration_ == Graphics::Generation()) Graphics::DestroyTexture(flat_);
}

void TilemapRenderer::Awake() {
  tilemap_ = GetComponent<Tilemap>();
  // Any other value came from the data or from code and is kept.
  if (sortingOrder != kUnsetOrder) return;
  sortingOrder = 0;
  if (!tilemap_ || !tilemap_->layer()) return;
  // Layers keep Tiled's stacking: below the first object layer they draw behind sprites
  // (order < 0), above it in front of them.
  const TileMapData& map = *tilemap_->map;
  // Starts past the layer count, so a map without object layers puts its tile layers behind the
  // sprites. With three tile layers alone, the one of order 2 gets 2 - 3 = -1; with an object
  // layer at order 1, it would get 2 - 1 = 1.
  int objectOrder = int(map.tileLayers.size() + map.objectLayers.size());
  for (const auto& ol : map.objectLayers) objectOrder = std::min(objectOrder, ol.order);
  sortingOrder = tilemap_->layer()->order - objectOrder;
}

// Works in two passes: the first finds how long the table must be, the second fills one entry per
// tile. Entries hold an index into textures_ rather than a pointer, because that vector grows
// meanwhile.
void TilemapRenderer::Build(const TileMapData& map) {
  builtFor_ = &map;
  tiles_.clear();
  textures_.clear();
  maxTileSize_ = {1, 1};
  uint32_t maxGid = 0;
  for (const Tileset& ts : map.tilesets) {
    // One past the tileset's last gid. Tiles defined one by one may have ids beyond tileCount:
    // firstGid 1 with 4 tiles and a defined id 6 gives max(5, 8) = 8.
    uint32_t last = uint32_t(ts.firstGid + std::max(ts.tileCount, 0));
    for (const auto& [id, def] : ts.tiles) last = std::max(last, uint32_t(ts.firstGid + id + 1));
    maxGid = std::max(maxGid, last);
  }
  tiles_.resize(maxGid + 1);
  auto textureIndex = [&](const std::string& path) {
    for (size_t i = 0; i < textures_.size(); ++i)
      if (textures_[i].path == path) return int(i);
    textures_.push_back({path});
    return int(textures_.size() - 1);
  };
  const float cellW = float(std::max(map.tileWidth, 1)), cellH = float(std::max(map.tileHeight, 1));
  for (const Tileset& ts : map.tilesets) {
    int sheetTex = ts.image.empty() ? -1 : textureIndex(ts.image);
    int count = std::max(ts.tileCount, 0);
    for (const auto& [id, def] : ts.tiles) count = std::max(count, id + 1);
    for (int id = 0; id < count; ++id) {
      TileInfo& info = tiles_[size_t(ts.firstGid + id)];
      const TileDef* def = ts.Tile(id);
      if (def && !def->image.empty()) {
        info.texture = textureIndex(def->image);
        // A picture that is not found keeps size 0, and so covers no area.
        glm::ivec2 size{0};
        if (auto file = Resources::Find(def->image)) size = ReadPngSize(file->string());
        info.rect = {0, 0, size.x, size.y};
      } else if (sheetTex >= 0 && ts.columns > 0) {
        info.texture = sheetTex;
        // Margin surrounds the sheet and spacing lies between tiles. With margin 1, spacing 2,
        // 16-pixel tiles and 4 columns, id 5 is column 1, row 1, at 1 + 1 * 18 = 19 on both axes.
        info.rect = {ts.margin + (id % ts.columns) * (ts.tileWidth + ts.spacing),
                     ts.margin + (id / ts.columns) * (ts.tileHeight + ts.spacing), ts.tileWidth, ts.tileHeight};
      }
      // Measured in map cells: a 32x48 picture on a 16-pixel grid is 2x3. The largest size seen
      // widens the visible range in Draw.
      info.size = {float(info.rect.z) / cellW, float(info.rect.w) / cellH};
      maxTileSize_ = glm::max(maxTileSize_, info.size);
      if (def && !def->animation.empty()) {
        int end = 0;
        for (const TileFrame& f : def->animation) {
          // Running totals, so durations 100 and 150 are stored as 100 and 250. Counting at least
          // 1 ms per frame keeps the cycle above zero, which the remainder in FrameAt needs.
          end += std::max(f.durationMs, 1);
          info.frameGids.push_back(uint32_t(ts.firstGid + f.tileId));
          info.frameEndsMs.push_back(end);
        }
      }
    }
  }
}

// Reduces the clock to a place within one cycle and takes the first frame whose end lies beyond
// it. With ends 100 and 250, 0.625 seconds at speed 1 gives 625 % 250 = 125, the second frame.
int TilemapRenderer::FrameAt(uint32_t gid, float seconds) const {
  gid &= kGidMask;
  if (gid == 0 || gid >= tiles_.size()) return -1;
  const TileInfo& info = tiles_[gid];
  uint32_t shown = gid;
  if (!info.frameGids.empty()) {
    long long cycle = info.frameEndsMs.back();
    long long t = (long long)std::floor(double(seconds) * 1000.0 * double(animationSpeed));
    t %= cycle;
    // The remainder keeps the sign of the time, so a negative animationSpeed needs this shift to
    // play backwards.
    if (t < 0) t += cycle;
    size_t i = 0;
    while (i + 1 < info.frameEndsMs.size() && t >= info.frameEndsMs[i]) ++i;
    shown = info.frameGids[i];
  }
  const Tileset* ts = builtFor_ ? builtFor_->TilesetFor(shown) : nullptr;
  return ts ? int(shown) - ts->firstGid : -1;
}

bool TilemapRenderer::Draw(RenderView& view, QuadBatch& batch) {
  if (!tilemap_) tilemap_ = GetComponent<Tilemap>();
  const TileLayer* layer = tilemap_ ? tilemap_->layer() : nullptr;
  if (!layer || !tilemap_->map || layer->width <= 0 || layer->height <= 0) return false;
  const TileMapData& map = *tilemap_->map;
  if (builtFor_ != &map) Build(map);

  const glm::mat4 model = transform().localToWorld();
  const glm::mat4 mvp = view.worldToPixel * model;

  // The cells the screen can show: where the rays through its corners meet the layer plane.
  int c0 = 0, r0 = 0, c1 = layer->width - 1, r1 = layer->height - 1;  // cell x and y ranges
  bool cornersOnPlane = false;
  {
    const glm::mat4 toLocal = glm::inverse(model);
    const Camera& camera = *view.camera;
    // In layer space the tiles lie on z = 0. Each ray runs from the camera to a screen corner on
    // the far plane, and t is the fraction of it travelled at the crossing: from z = -10 to z =
    // 90, t is 0.1.
    Vec3 origin = Vec3(toLocal * glm::vec4(camera.transform().position(), 1));
    const Vec2 corners[4] = {{0, 0}, {view.screen.x, 0}, {view.screen.x, view.screen.y}, {0, view.screen.y}};
    glm::vec2 lo(1e9f), hi(-1e9f);
    bool all = true;  // every corner's ray meets the plane
    for (const Vec2& s : corners) {
      Vec3 far = Vec3(toLocal * glm::vec4(camera.ScreenToWorldPoint({s.x, s.y, camera.farClipPlane}), 1));
      Vec3 dir = far - origin;
      float t = std::abs(dir.z) > 1e-7f ? -origin.z / dir.z : -1;
      // One corner looking past the plane, along it or beyond the far plane makes the bounds
      // unusable, so the whole layer stays in range.
      if (t <= 0 || t > 1) {
        all = false;
        break;
      }
      glm::vec2 hit = glm::vec2(origin + dir * t);
      lo = glm::min(lo, hit);
      hi = glm::max(hi, hit);
    }
    cornersOnPlane = all;
    if (all) {
      // Tiles grow right and up from their cell, so one starting left of or below the view can
      // still reach into it. Only these two sides are widened by the largest tile.
      c0 = std::max(c0, int(std::floor(lo.x - maxTileSize_.x)));
      r0 = std::max(r0, int(std::floor(lo.y - maxTileSize_.y)));
      c1 = std::min(c1, int(std::floor(hi.x)));
      r1 = std::min(r1, int(std::floor(hi.y)));
    }
  }
  if (c0 > c1 || r0 > r1) return false;

  for (TextureSlot& slot : textures_) {
    if (slot.generation != Graphics::Generation()) {
      slot.texture = Graphics::LoadPaddedTexture(slot.path);
      // Set even when the load gave null, so a failed picture is not tried again until the
      // generation changes.
      slot.generation = Graphics::Generation();
    }
  }

  Color tint = color;
  tint.a *= layer->opacity;
  if (tint.a <= 0) return false;
  const SDL_Color sdlColor = tint.ToSDL();
  const float seconds = Time::time;

  // Each tile of the range: its texture, its cell rectangle and its texel corners.
  auto forEachTile = [&](auto&& emit) {
    for (int y = r0; y <= r1; ++y) {
      // The data lists the top row first, while y grows upwards: in a layer 10 high, y = 0 reads
      // row 9.
      const int row = layer->height - 1 - y;
      const uint32_t* gids = &layer->gids[size_t(row) * size_t(layer->width)];
      for (int x = c0; x <= c1; ++x) {
        const uint32_t raw = gids[x];
        uint32_t gid = raw & kGidMask;
        if (gid == 0 || gid >= tiles_.size()) continue;
        const TileInfo* info = &tiles_[gid];
        if (!info->frameGids.empty()) {
          int local = FrameAt(gid, seconds);
          const Tileset* ts = map.TilesetFor(gid);
          // FrameAt gives an id local to the tileset, so it is turned back into a gid. Without an
          // answer the tile's own picture stays.
          uint32_t shown = ts && local >= 0 ? uint32_t(ts->firstGid + local) : gid;
          if (shown < tiles_.size()) info = &tiles_[shown];
        }
        if (info->texture < 0) continue;
        SDL_Texture* tex = textures_[size_t(info->texture)].texture;
        if (!tex) continue;
        // Corners bottom-left, bottom-right, top-right, top-left; y0 is the picture's top.
        const float tx0 = float(info->rect.x), ty0 = float(info->rect.y);
        const float tx1 = tx0 + float(info->rect.z), ty1 = ty0 + float(info->rect.w);
        glm::vec2 uv[4] = {{tx0, ty1}, {tx1, ty1}, {tx1, ty0}, {tx0, ty0}};
        // The diagonal flip has to come before the other two, as the swaps give another result in
        // a different order. Diagonal then horizontal turns the picture 90 degrees clockwise.
        if (raw & kGidFlipD) std::swap(uv[0], uv[2]);
        if (raw & kGidFlipH) {
          std::swap(uv[0], uv[1]);
          std::swap(uv[2], uv[3]);
        }
        if (raw & kGidFlipV) {
          std::swap(uv[0], uv[3]);
          std::swap(uv[1], uv[2]);
        }
        const glm::vec2 min{float(x), float(y)};
        emit(tex, min, min + info->size, uv);
      }
    }
  };

  // A camera pitched over an unturned layer sees each screen row as one row of the layer
  // plane (the world map's tilt). SDL's software triangle filler is far too slow for a screen
  // of tiles, so the layer is drawn flat into a picture at one texel per art pixel with fast
  // rectangle copies, and each screen row is copied, stretched, from its row of that picture.
  const Camera& cam = *view.camera;
  const Vec3 camRight = cam.transform().right();
  // These tests make layer y constant along a screen row: the camera's right is the x axis, and
  // the layer is neither turned nor mirrored. Without them one source row per screen row would be
  // wrong.
  const bool tiltedPlane = cornersOnPlane && std::abs(camRight.x - 1) < 1e-5f && std::abs(cam.transform().forward().y) > 1e-4f &&
                           model[0][1] == 0 && model[0][2] == 0 && model[1][0] == 0 && model[1][2] == 0 && model[0][0] > 0 &&
                           model[1][1] > 0;
  SDL_Renderer* sdl = Graphics::Renderer();
  const int tw = std::max(map.tileWidth, 1), th = std::max(map.tileHeight, 1);
  // Exclusive ends, with room for the largest tile beyond the last cell. For c0 = 2, c1 = 9 and
  // 16-pixel tiles one cell wide, the picture is (10 - 2) * 16 = 128 wide.
  const int cRight = c1 + int(std::ceil(maxTileSize_.x)), rTop = r1 + int(std::ceil(maxTileSize_.y));
  const long long flatW = (long long)(cRight - c0) * tw, flatH = (long long)(rTop - r0) * th;
  // 4096x4096 texels just fit, which is 64 MiB at four bytes each; a bigger area is drawn tile by
  // tile below.
  if (tiltedPlane && sdl && flatW > 0 && flatH > 0 && flatW * flatH <= 16ll * 1024 * 1024) {
    // The flat picture is drawn again only when what it shows changes: other cells, an
    // animated tile's next frame, textures loaded anew.
    uint64_t key = 1469598103934665603ull;
    auto mix = [&key](uint64_t v) { key = (key ^ v) * 1099511628211ull; };
    auto bits = [](float f) { uint32_t u; std::memcpy(&u, &f, 4); return uint64_t(u); };
    mix(uint64_t(uintptr_t(layer)));
    mix(uint64_t(uint32_t(c0)) | uint64_t(uint32_t(r0)) << 32);
    mix(uint64_t(uint32_t(cRight)) | uint64_t(uint32_t(rTop)) << 32);
    // The tint is left out of the key because the flat picture is drawn in white and tinted when
    // its rows are copied, so a colour fade needs no redraw. Tiles are counted here and not in the
    // redraw pass.
    forEachTile([&](SDL_Texture* tex, glm::vec2 min, glm::vec2 max, const glm::vec2 (&uv)[4]) {
      mix(uint64_t(uintptr_t(tex)));
      mix(bits(min.x) | bits(min.y) << 32);
      mix(bits(max.x) | bits(max.y) << 32);
      mix(bits(uv[0].x) | bits(uv[0].y) << 32);
      mix(bits(uv[2].x) | bits(uv[2].y) << 32);
      ++view.tiles;
    });
    const bool redraw = flatGeneration_ != Graphics::Generation() || flatSize_.x < flatW || flatSize_.y < flatH ||
                        key != flatKey_ || !flat_;
    if (flatGeneration_ != Graphics::Generation() || flatSize_.x < flatW || flatSize_.y < flatH) {
      if (flatGeneration_ == Graphics::Generation()) Graphics::DestroyTexture(flat_);
      // Within a generation the picture only grows, each axis by itself: 200x100 followed by a
      // need for 150x120 gives 200x120. This spares a new texture whenever the visible range
      // varies a little.
      flatSize_ = glm::max(flatGeneration_ == Graphics::Generation() ? flatSize_ : glm::ivec2(0), glm::ivec2(int(flatW), int(flatH)));
      flat_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, flatSize_.x, flatSize_.y);
      flatGeneration_ = Graphics::Generation();
      if (flat_) SDL_SetTextureBlendMode(flat_, SDL_BLENDMODE_BLEND);
    }
    if (flat_ && redraw) {
      flatKey_ = key;
      flatRows_.assign(size_t(flatH), 0);
      batch.Flush();  // what is queued goes to the screen first
      SDL_Texture* screen = SDL_GetRenderTarget(sdl);
      Graphics::SetRenderTarget(flat_);
      Graphics::Clear(SDL_Color{0, 0, 0, 0});
      // A separate batch, flushed before the former target is set again, so that its quads land in
      // the flat picture and not on the screen.
      QuadBatch flat;
      forEachTile([&](SDL_Texture* tex, glm::vec2 min, glm::vec2 max, const glm::vec2 (&uv)[4]) {
        // Texel y runs down from rTop: with rTop = 10 and 16-pixel cells, a tile from y = 7 to 8
        // covers rows 32 to 48.
        const float x0 = (min.x - float(c0)) * float(tw), x1 = (max.x - float(c0)) * float(tw);
        const float y0 = (float(rTop) - max.y) * float(th), y1 = (float(rTop) - min.y) * float(th);
        const glm::vec2 px[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
        flat.Add(tex, px, uv, SDL_Color{255, 255, 255, 255});
        for (long long r = std::max(0ll, (long long)y0); r < std::min(flatH, (long long)std::ceil(y1)); ++r) flatRows_[size_t(r)] = 1;
      });
      flat.Flush();
      Graphics::SetRenderTarget(screen);
    }
    if (flat_) {
      // Rows of the screen through the layer plane, at their pixel centres.
      const glm::mat4 toLocal = glm::inverse(model);
      const float planeZ = model[3][2];
      const float W = view.screen.x, H = view.screen.y;
      bool any = false;
      for (int y = 0; y < int(H); ++y) {
        Vec3 a, b;
        // Screen points count y from the bottom but pixel rows from the top: at height 720, row 0
        // is sampled at 719.5.
        const float sy = H - (float(y) + 0.5f);
        if (!cam.ScreenToPlanePoint({0, sy}, planeZ, a) || !cam.ScreenToPlanePoint({W, sy}, planeZ, b)) continue;
        const Vec3 la = Vec3(toLocal * glm::vec4(a, 1)), lb = Vec3(toLocal * glm::vec4(b, 1));
        const float fy = (float(rTop) - 0.5f * (la.y + lb.y)) * float(th);
        const int row = int(std::floor(fy));
        if (row < 0 || row >= flatH || !flatRows_[size_t(row)]) continue;  // no tile on it
        const float fxL = (la.x - float(c0)) * float(tw), fxR = (lb.x - float(c0)) * float(tw);
        if (fxR <= fxL) continue;
        // The source is widened to whole texels, then its ends are mapped back to screen x so that
        // the picture does not shift. For texels 10.5 to 20.5 across 100 pixels, texels 10 to 21
        // go to -5 to 105.
        const float tx0 = std::max(0.0f, std::floor(fxL)), tx1 = std::min(float(flatW), std::ceil(fxR));
        if (tx1 <= tx0) continue;
        const float sx0 = (tx0 - fxL) / (fxR - fxL) * W, sx1 = (tx1 - fxL) / (fxR - fxL) * W;
        const glm::vec2 px[4] = {{sx0, float(y + 1)}, {sx1, float(y + 1)}, {sx1, float(y)}, {sx0, float(y)}};
        const glm::vec2 texel[4] = {{tx0, float(row + 1)}, {tx1, float(row + 1)}, {tx1, float(row)}, {tx0, float(row)}};
        batch.Add(flat_, px, texel, sdlColor);
        any = true;
      }
      return any;
    }
  }

  bool any = false;
  forEachTile([&](SDL_Texture* tex, glm::vec2 min, glm::vec2 max, const glm::vec2 (&uv)[4]) {
    if (view.DrawQuad(batch, tex, mvp, min, max, uv, sdlColor)) {
      ++view.tiles;
      any = true;
    }
  });
  return any;
}

}  // namespace halvik
