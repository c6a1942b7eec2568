#include "platform/render/QuadBatch.h"

#include "platform/render/Graphics.h"

namespace halvik {

void QuadBatch::Add(SDL_Texture* texture, const glm::vec2 (&px)[4], const glm::vec2 (&uv)[4], SDL_Color color) {
  const SDL_Color colors[4] = {color, color, color, color};
  Add(texture, px, uv, colors);
}

void QuadBatch::Add(SDL_Texture* texture, const glm::vec2 (&px)[4], const glm::vec2 (&uv)[4], const SDL_Color (&colors)[4]) {
  if (texture != texture_ && !vertices_.empty()) Flush();
  texture_ = texture;
  int base = int(vertices_.size());
  for (int i = 0; i < 4; ++i)
    vertices_.push_back(SDL_Vertex{SDL_FPoint{px[i].x, px[i].y}, colors[i], SDL_FPoint{uv[i].x, uv[i].y}});
  // Two triangles sharing the bottom-left to top-right diagonal; SDL's software renderer
  // recognises such a pair on an axis-aligned quad and copies it as a rectangle.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) indices_.push_back(base + i);
  ++quads;
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  if (SDL_Renderer* r = Graphics::Renderer()) {
    SDL_RenderGeometry(r, texture_, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    ++drawCalls;
  }
  vertices_.clear();
  indices_.clear();
}

}  // namespace halvik
