#include "platform/render/DrawList.h"

#include <algorithm>
#include <cstring>

namespace halvik {

bool DrawList::Command::operator==(const Command& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Clear:
      return color.r == o.color.r && color.g == o.color.g && color.b == o.color.b && color.a == o.color.a;
    case Kind::Clip: return rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h;
    case Kind::NoClip: return true;
    case Kind::Geometry:
      return texture == o.texture && firstVertex == o.firstVertex && vertexCount == o.vertexCount &&
             firstIndex == o.firstIndex && indexCount == o.indexCount;
  }
  return false;
}

void DrawList::Clear(SDL_Color color) { commands_.push_back(Command{Kind::Clear, nullptr, {}, color, 0, 0, 0, 0}); }

void DrawList::Clip(const SDL_Rect* rect) {
  commands_.push_back(Command{rect ? Kind::Clip : Kind::NoClip, nullptr, rect ? *rect : SDL_Rect{}, {}, 0, 0, 0, 0});
}

void DrawList::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount) {
  if (vertexCount <= 0) return;
  commands_.push_back(Command{Kind::Geometry, texture, {}, {}, int(vertices_.size()), vertexCount, int(indices_.size()),
                              indices ? indexCount : 0});
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  if (indices) indices_.insert(indices_.end(), indices, indices + indexCount);
}

void DrawList::DrawGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) {
  if (texture) {
    // Vertex colours tint; a modulation left on a shared sheet must not.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indexCount ? indices : nullptr, indexCount);
}

bool DrawList::HidesTheScreen(SDL_Renderer* renderer, size_t i) const {
  if (i >= commands_.size()) return false;
  const Command& c = commands_[i];
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  if (c.kind != Kind::Geometry || !c.texture || c.vertexCount != 4 || SDL_GetTextureBlendMode(c.texture, &blend) != 0 ||
      blend != SDL_BLENDMODE_NONE)
    return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int v = 0; v < 4; ++v) {
    const SDL_Vertex& p = vertices_[size_t(c.firstVertex + v)];
    if (p.color.a != 255) return false;
    x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
  }
  int corners = 0;  // upright: the four vertices are the bounding box's four corners
  for (int v = 0; v < 4; ++v) {
    const SDL_FPoint p = vertices_[size_t(c.firstVertex + v)].position;
    if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return false;
    corners |= 1 << ((p.x == x1 ? 1 : 0) + (p.y == y1 ? 2 : 0));
  }
  return corners == 15 && x0 <= 0 && y0 <= 0 && x1 >= float(w) && y1 >= float(h);
}

void DrawList::Execute(SDL_Renderer* renderer) {
  if (executed_ == 0) SDL_RenderSetClipRect(renderer, nullptr);  // a list starts unclipped
  for (; executed_ < int(commands_.size()); ++executed_) {
    const Command& c = commands_[size_t(executed_)];
    switch (c.kind) {
      case Kind::Clear:
        if (HidesTheScreen(renderer, size_t(executed_) + 1)) break;  // a backdrop paints every pixel anyway
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderClear(renderer);
        break;
      case Kind::Clip: SDL_RenderSetClipRect(renderer, &c.rect); break;
      case Kind::NoClip: SDL_RenderSetClipRect(renderer, nullptr); break;
      case Kind::Geometry:
        DrawGeometry(renderer, c.texture, vertices_.data() + c.firstVertex, c.vertexCount,
                     c.indexCount ? indices_.data() + c.firstIndex : nullptr, c.indexCount);
        break;
    }
  }
}

bool DrawList::Pending(const SDL_Texture* texture) const {
  for (size_t i = size_t(executed_); i < commands_.size(); ++i)
    if (commands_[i].kind == Kind::Geometry && commands_[i].texture == texture) return true;
  return false;
}

void DrawList::Reset() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  executed_ = 0;
}

void DrawList::Swap(DrawList& other) noexcept {
  commands_.swap(other.commands_);
  vertices_.swap(other.vertices_);
  indices_.swap(other.indices_);
  std::swap(executed_, other.executed_);
}

bool DrawList::operator==(const DrawList& other) const {
  // SDL_Vertex is three packed pairs of floats and bytes: compared as bytes, exactly.
  static_assert(sizeof(SDL_Vertex) == 20);
  return commands_ == other.commands_ && indices_ == other.indices_ && vertices_.size() == other.vertices_.size() &&
         (vertices_.empty() ||
          std::memcmp(vertices_.data(), other.vertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) == 0);
}

}  // namespace halvik
