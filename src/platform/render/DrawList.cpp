#include "platform/render/DrawList.h"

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

void DrawList::Execute(SDL_Renderer* renderer) {
  for (; executed_ < int(commands_.size()); ++executed_) {
    const Command& c = commands_[size_t(executed_)];
    switch (c.kind) {
      case Kind::Clear:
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
