#pragma once
// Collects textured or coloured quads in screen pixels and hands runs that share a texture to
// SDL_RenderGeometry in one call. Drawing order is kept: a texture change flushes.
//
// Textures are the padded ones (Graphics::LoadPaddedTexture); texture coordinates are given
// in picture pixels and converted here for the path SDL's software renderer takes: an
// axis-aligned quad of one colour is copied as a rectangle, anything else is filled as two
// triangles, and the two map texture coordinates differently.
#include <SDL_render.h>
#include <glm/glm.hpp>

#include <vector>

namespace halvik {

class QuadBatch {
 public:
  // Corners in pixels (y down) in the order bottom-left, bottom-right, top-right, top-left of
  // the quad; `texel` likewise in picture pixels (0..width, 0..height from the top-left).
  // A null texture draws plain colour.
  void Add(SDL_Texture* texture, const glm::vec2 (&px)[4], const glm::vec2 (&texel)[4], SDL_Color color);
  void Add(SDL_Texture* texture, const glm::vec2 (&px)[4], const glm::vec2 (&texel)[4], const SDL_Color (&colors)[4]);
  // An upright rectangle in SDL's frame (y down) from a source rectangle in picture pixels;
  // a null texture fills it with the colour.
  void AddRect(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color color);
  void Flush();

  // Off, pictures are copied scaled from their art-size texture: for what is drawn once and
  // kept (a composed sky), where enlarged copies would cost memory and save nothing.
  bool copies = true;

  int quads = 0;      // added since construction
  int drawCalls = 0;  // SDL_RenderGeometry calls made

 private:
  void Use(SDL_Texture* texture);

  SDL_Texture* texture_ = nullptr;  // of the run being collected
  SDL_Texture* source_ = nullptr;   // the padded texture last given
  glm::vec2 padded_{1, 1};          // its size with the spare column and row
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace halvik
