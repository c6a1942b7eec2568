#pragma once
// Collects textured or coloured quads in screen pixels and hands runs that share a texture to
// SDL_RenderGeometry in one call. Drawing order is kept: a texture change flushes.
#include <SDL.h>
#include <glm/glm.hpp>

#include <vector>

namespace halvik {

class QuadBatch {
 public:
  // Corners in pixels (y down) in the order bottom-left, bottom-right, top-right, top-left of
  // the quad; uv likewise (0..1 of the texture). A null texture draws plain colour.
  void Add(SDL_Texture* texture, const glm::vec2 (&px)[4], const glm::vec2 (&uv)[4], SDL_Color color);
  void Add(SDL_Texture* texture, const glm::vec2 (&px)[4], const glm::vec2 (&uv)[4], const SDL_Color (&colors)[4]);
  void Flush();

  int quads = 0;      // added since construction
  int drawCalls = 0;  // SDL_RenderGeometry calls made

 private:
  SDL_Texture* texture_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace halvik
