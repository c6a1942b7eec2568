#pragma once
// Parts of pictures drawn stretched by an odd amount (the middles of sliced panels, bars), or
// tinted or translucent at any scale, go through SDL's general blitter, which tints, scales and
// blends pixel by pixel several times slower than an unscaled copy or a plain blend. A part
// drawn at the same size and tint in the last two frames, both of them drawn and shown, is made
// once at that size with the tint applied, and copied unscaled from then on; what goes unused
// for a few seconds is freed. A screen that stands still (a menu) is not drawn again, so it
// gets no copies.
#include <SDL_render.h>
#include <glm/glm.hpp>

#include <cstdint>

namespace halvik {

class StretchedPictures {
 public:
  // A texture to copy unscaled in place of the rectangle `src` of a padded texture drawn
  // `size` pixels big with `tint`; null while the combination is new, too small to be worth
  // it, or past the memory budget (then draw it scaled).
  static SDL_Texture* Find(SDL_Texture* padded, const glm::ivec4& src, glm::ivec2 size, SDL_Color tint);
  // `shown`: the frame was drawn and shown (not the same as the one before).
  static void EndFrame(bool shown);
  static void Clear();
  static int64_t HeldPixels();  // of the copies made
};

}  // namespace halvik
