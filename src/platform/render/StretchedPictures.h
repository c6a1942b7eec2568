#pragma once
// Parts of pictures drawn stretched by an odd amount (the middles of sliced panels, bars) go
// through SDL's general scaler, which tints and blends pixel by pixel several times slower
// than an unscaled copy. A part drawn at the same size and tint two frames running is made
// once at that size with the tint applied, and copied unscaled from then on; what goes unused
// for a few seconds is freed.
#include <SDL_render.h>
#include <glm/glm.hpp>

namespace halvik {

class StretchedPictures {
 public:
  // A texture to copy unscaled in place of the rectangle `src` of a padded texture drawn
  // `size` pixels big with `tint`; null while the combination is new, too small to be worth
  // it, or past the memory budget (then draw it scaled).
  static SDL_Texture* Find(SDL_Texture* padded, const glm::ivec4& src, glm::ivec2 size, SDL_Color tint);
  static void EndFrame();
  static void Clear();
};

}  // namespace halvik
