#include "platform/render/QuadBatch.h"

#include "platform/render/Graphics.h"
#include "platform/render/StretchedPictures.h"

#include <cmath>

namespace halvik {
namespace {

bool Same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

void QuadBatch::Add(SDL_Texture* texture, const glm::vec2 (&px)[4], const glm::vec2 (&texel)[4], SDL_Color color) {
  const SDL_Color colors[4] = {color, color, color, color};
  Add(texture, px, texel, colors);
}

void QuadBatch::AddRect(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color color) {
  const float x0 = dst.x, x1 = dst.x + dst.w, y0 = dst.y, y1 = dst.y + dst.h;
  const glm::vec2 px[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  // A fill still names a texel span, so that it is recognised as a rectangle.
  const float u0 = float(src.x), v0 = float(src.y), u1 = texture ? float(src.x + src.w) : 1, v1 = texture ? float(src.y + src.h) : 1;
  const glm::vec2 texel[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  Add(texture, px, texel, color);
}

void QuadBatch::Use(SDL_Texture* texture) {
  if (texture == texture_) return;
  if (!vertices_.empty()) Flush();
  texture_ = texture;
}

void QuadBatch::Add(SDL_Texture* texture, const glm::vec2 (&px)[4], const glm::vec2 (&texel)[4], const SDL_Color (&colors)[4]) {
  if (texture != source_) {
    source_ = texture;
    padded_ = glm::max(glm::vec2(Graphics::TextureSize(texture)), glm::vec2(2));
  }
  // Canonical corner order on screen: bottom-left, bottom-right, top-right, top-left.
  float x0 = px[0].x, x1 = px[0].x, y0 = px[0].y, y1 = px[0].y;
  for (const auto& p : px) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  int slot[4];
  bool rect = Same(colors[0], colors[1]) && Same(colors[0], colors[2]) && Same(colors[0], colors[3]);
  for (int i = 0; i < 4 && rect; ++i) {
    bool left = px[i].x == x0, right = px[i].x == x1, top = px[i].y == y0, bottom = px[i].y == y1;
    if (!(left || right) || !(top || bottom) || x0 == x1 || y0 == y1) rect = false;
    slot[i] = bottom ? (left ? 0 : 1) : (right ? 2 : 3);
  }
  glm::vec2 t[4];
  if (rect) {
    bool seen[4] = {false, false, false, false};
    for (int i = 0; i < 4; ++i) {
      seen[slot[i]] = true;
      t[slot[i]] = texel[i];
    }
    rect = seen[0] && seen[1] && seen[2] && seen[3] && t[0].x == t[3].x && t[1].x == t[2].x && t[0].y == t[1].y &&
           t[3].y == t[2].y && t[0].x != t[1].x && t[3].y != t[0].y;
  }
  // A mirrored picture is copied from a mirrored copy of the sheet (SDL's own flipped copy
  // lands a pixel off); without one it takes the triangle path.
  const bool flipX = rect && t[0].x > t[1].x, flipY = rect && t[3].y > t[0].y;
  int base = 0;
  glm::vec2 size = padded_;
  int scale = 1;
  SDL_Texture* use = texture;
  bool stretched = false;
  if (rect) {
    // Copied as a rectangle. SDL copies fast only unscaled and unblended: at a whole-number
    // scale draw from a copy enlarged that much, and an opaque picture without blending.
    const float sw = std::abs(t[1].x - t[0].x), sh = std::abs(t[0].y - t[3].y);
    const float kx = (x1 - x0) / sw, ky = (y1 - y0) / sh;
    // From a copy made at the size drawn, tint included: SDL's general blitter, which tints,
    // blends and scales pixel by pixel, is several times slower than a plain copy or blend.
    auto madeToSize = [&] {
      // The pixels SDL fills copying to a rectangle: its corner and size truncated.
      const float rx0 = std::trunc(x0), ry0 = std::trunc(y0);
      const float rx1 = rx0 + std::trunc(x1 - x0), ry1 = ry0 + std::trunc(y1 - y0);
      const glm::ivec4 src(int(t[0].x), int(t[3].y), int(sw), int(sh));
      SDL_Texture* made = StretchedPictures::Find(texture, src, glm::ivec2(int(rx1 - rx0), int(ry1 - ry0)), colors[0]);
      if (!made) return false;
      stretched = true;
      x0 = rx0, x1 = rx1, y0 = ry0, y1 = ry1;
      use = made;
      size = glm::vec2(Graphics::TextureSize(made));
      t[0] = {0, size.y}, t[1] = size, t[2] = {size.x, 0}, t[3] = {0, 0};
      return true;
    };
    const bool whole = texture && kx == ky && kx >= 1 && kx <= 8 && kx == float(int(kx)) && sw == float(int(sw)) &&
                       sh == float(int(sh));
    const bool tinted = !Same(colors[0], SDL_Color{255, 255, 255, 255});
    SDL_Texture* variant = nullptr;
    // Tinted or translucent at a whole-number scale: the tinted copy once it is made, till
    // then the enlarged one, tinted by SDL.
    if (whole && copies && !(tinted && !flipX && !flipY && madeToSize())) {
      const glm::ivec4 src(int(std::min(t[0].x, t[1].x)), int(std::min(t[0].y, t[3].y)), int(sw), int(sh));
      const bool opaque = colors[0].a == 255 && Graphics::IsOpaque(texture, src);
      variant = Graphics::TextureVariant(texture, int(kx), opaque, flipX, flipY);
    }
    if (variant) {
      use = variant;
      scale = int(kx);
      size = glm::vec2(Graphics::TextureSize(variant));
      // Texels of the mirrored copy: the picture's width (height) minus the original's.
      const glm::vec2 picture = padded_ - glm::vec2(1);
      for (glm::vec2& v : t) {
        if (flipX) v.x = picture.x - v.x;
        if (flipY) v.y = picture.y - v.y;
      }
    } else if (!stretched && (flipX || flipY)) {
      rect = false;
    } else if (copies && !stretched && texture && sw == float(int(sw)) && sh == float(int(sh))) {
      madeToSize();  // stretched by an odd amount
    }
    // Still to be scaled by SDL (too large a scale, or not made yet, as the sky's blocks): an
    // opaque picture from its unblended copy in the screen's format, which SDL stretches
    // without looking at alpha.
    const glm::ivec4 src(int(t[0].x), int(t[3].y), int(sw), int(sh));
    if (rect && use == texture && texture && colors[0].a == 255 && sw == float(int(sw)) && sh == float(int(sh)) &&
        Graphics::IsOpaque(texture, src)) {
      if (SDL_Texture* copy = Graphics::TextureVariant(texture, 1, true)) {
        use = copy;
        size = glm::vec2(Graphics::TextureSize(copy));
      }
    }
  }
  if (rect) {
    Use(use);
    base = int(vertices_.size());
    // SDL truncates u × width to the source pixel: nudge by a hundredth of a pixel.
    const glm::vec2 corner[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    const SDL_Color color = stretched ? SDL_Color{255, 255, 255, 255} : colors[0];
    for (int s = 0; s < 4; ++s) {
      glm::vec2 uv = glm::min((t[s] * float(scale) + glm::vec2(0.01f)) / size, glm::vec2(1));  // SDL refuses u > 1
      vertices_.push_back(SDL_Vertex{SDL_FPoint{corner[s].x, corner[s].y}, color, SDL_FPoint{uv.x, uv.y}});
    }
  } else {
    Use(texture);
    base = int(vertices_.size());
    // Filled as triangles: u = 1 lands on texel width-1 of the padded picture, that is on the
    // last real texel's far edge. SDL's own rectangle test would still catch some turned or
    // mirrored quads of one colour and copy them upright; a colour a 255th apart on one
    // corner keeps them triangles.
    const glm::vec2 span = padded_ - glm::vec2(1);
    for (int i = 0; i < 4; ++i) {
      glm::vec2 uv = texel[i] / span;
      SDL_Color c = colors[i];
      if (i == 0 && texture) c.a = c.a > 0 ? Uint8(c.a - 1) : Uint8(1);
      vertices_.push_back(SDL_Vertex{SDL_FPoint{px[i].x, px[i].y}, c, SDL_FPoint{uv.x, uv.y}});
    }
  }
  // For a rectangle: bottom-left, bottom-right, top-left, then bottom-right, top-right,
  // top-left, the pair SDL's software renderer recognises and copies. Other quads are split
  // along the other diagonal.
  static const int rectOrder[6] = {0, 1, 3, 1, 2, 3};
  static const int triangleOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i : rect ? rectOrder : triangleOrder) indices_.push_back(base + i);
  ++quads;
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  if (Graphics::Renderer()) {
    Graphics::DrawGeometry(texture_, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    ++drawCalls;
  }
  vertices_.clear();
  indices_.clear();
}

}  // namespace halvik
