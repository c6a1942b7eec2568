#pragma once
// Which pixels of the screen something opaque drawn later paints: a bit a pixel, so that what
// those pixels would show of earlier draws (the sky under the ground) is left out, exactly.
#include <SDL_rect.h>

#include <cstdint>
#include <vector>

namespace halvik {

class ScreenCover {
 public:
  void Reset(int width, int height);
  // Rectangles are clipped to the screen first.
  void Cover(const SDL_Rect& r);
  bool Covers(const SDL_Rect& r) const;  // every pixel of r (an empty r too)
  // The pixels of r not covered, as rectangles (rows whose runs match are merged); false, with
  // `out` unspecified, when that takes more than `most` of them.
  bool Uncovered(const SDL_Rect& r, std::vector<SDL_Rect>& out, size_t most) const;
  SDL_Rect Clip(const SDL_Rect& r) const;

 private:
  // The words of a row a rectangle spans, and the bits of its first and last word.
  struct Words {
    int first = 0, last = 0;
    uint64_t firstMask = 0, lastMask = 0;
  };
  static Words WordsOf(const SDL_Rect& clipped);

  int width_ = 0, height_ = 0, words_ = 0;  // words a row
  std::vector<uint64_t> bits_;
};

}  // namespace halvik
