/*
 * Keeps one bit per screen pixel, packed 64 to a word and row by row, to tell which parts of the
 * screen are already covered. Reset sizes and clears the bits, Cover sets them, Covers and
 * Uncovered read them. These three clip their rectangle to the screen first, then work on whole
 * words with masks for the partial words at both ends.
 */
#include "platform/render/ScreenCover.h"

#include <algorithm>
#include <bit>

namespace halvik {
namespace {

// Bits [from, to) of one word set.
uint64_t Span(int from, int to) {
  // Shifting a 64-bit value by 64 is undefined, so a full upper bound has its own case. Span(3, 6)
  // is 63 & ~7 = 56, bits 3 to 5.
  const uint64_t high = to >= 64 ? ~uint64_t(0) : (uint64_t(1) << to) - 1;
  return high & ~((uint64_t(1) << from) - 1);
}

}  // namespace

void ScreenCover::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  words_ = (width_ + 63) / 64;
  bits_.assign(size_t(words_) * size_t(height_), 0);
}

SDL_Rect ScreenCover::Clip(const SDL_Rect& r) const {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + std::max(r.w, 0), width_), y1 = std::min(r.y + std::max(r.h, 0), height_);
  return x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

// Needs a clipped, non-empty rectangle. With x = 60 and w = 10 it spans pixels 60 to 69: bits 60
// to 63 of word 0 and bits 0 to 5 of word 1.
ScreenCover::Words ScreenCover::WordsOf(const SDL_Rect& r) {
  Words w;
  w.first = r.x / 64;
  w.last = (r.x + r.w - 1) / 64;
  w.firstMask = Span(r.x - w.first * 64, 64);
  w.lastMask = Span(0, r.x + r.w - w.last * 64);
  // Within a single word both masks must be the overlap, or Cover would also set pixels beside the
  // rectangle.
  if (w.first == w.last) w.firstMask = w.lastMask = w.firstMask & w.lastMask;
  return w;
}

void ScreenCover::Cover(const SDL_Rect& rect) {
  const SDL_Rect r = Clip(rect);
  if (r.w == 0) return;
  const Words w = WordsOf(r);
  for (int y = r.y; y < r.y + r.h; ++y) {
    uint64_t* row = &bits_[size_t(y) * size_t(words_)];
    row[w.first] |= w.firstMask;
    for (int i = w.first + 1; i < w.last; ++i) row[i] = ~uint64_t(0);
    row[w.last] |= w.lastMask;
  }
}

bool ScreenCover::Covers(const SDL_Rect& rect) const {
  const SDL_Rect r = Clip(rect);
  // Nothing of it is on screen, so nothing is left to cover.
  if (r.w == 0) return true;
  const Words w = WordsOf(r);
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint64_t* row = &bits_[size_t(y) * size_t(words_)];
    if ((row[w.first] & w.firstMask) != w.firstMask || (row[w.last] & w.lastMask) != w.lastMask) return false;
    for (int i = w.first + 1; i < w.last; ++i)
      if (row[i] != ~uint64_t(0)) return false;
  }
  return true;
}

// Splits the clear pixels into rectangles: each row is read as runs, and the open rectangles grow
// down while the next row has the same runs. On false more than `most` were needed and `out` is
// incomplete.
bool ScreenCover::Uncovered(const SDL_Rect& rect, std::vector<SDL_Rect>& out, size_t most) const {
  out.clear();
  const SDL_Rect r = Clip(rect);
  std::vector<SDL_Rect> open, runs;  // rectangles still growing down; this row's runs
  auto close = [&] {
    out.insert(out.end(), open.begin(), open.end());
    open.clear();
  };
  const Words words = r.w ? WordsOf(r) : Words{};
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint64_t* row = &bits_[size_t(y) * size_t(words_)];
    runs.clear();
    // Most rows are covered all along or not at all (the sky above the ground, the ground).
    uint64_t any = (row[words.first] & words.firstMask) | (row[words.last] & words.lastMask);
    // Bits outside the rectangle are forced to one, so they cannot hide a fully covered row. Such
    // a row skips the pixel loop and leaves no runs.
    uint64_t all = (row[words.first] | ~words.firstMask) & (row[words.last] | ~words.lastMask);
    for (int i = words.first + 1; i < words.last; ++i) any |= row[i], all &= row[i];
    int start = -1;  // of the run of clear bits being read
    if (any == 0) runs.push_back({r.x, y, r.w, 1});
    for (int x = r.x; x < r.x + r.w && any != 0 && all != ~uint64_t(0);) {
      const int w = x / 64, base = w * 64, to = std::min(r.x + r.w, base + 64);
      const uint64_t mask = Span(x - base, to - base);
      uint64_t clear = ~row[w] & mask;
      // A clear word inside an open run needs no work: `start` carries over from word to word.
      if (clear == mask && start < 0) start = x;  // a word of nothing covered
      else if (clear != mask) {
        // Walk the word's edges between covered and clear pixels.
        for (int b = x - base; b < to - base;) {
          const bool isClear = (clear >> b) & 1;
          // Puts the end of the current run at the lowest set bit, so counting trailing zeros
          // gives its length: clear bits 0111 invert to ...1000, length 3.
          const uint64_t same = isClear ? ~(clear >> b) : (clear >> b);
          const int length = same == 0 ? 64 - b : std::min(std::countr_zero(same), 64 - b);
          const int end = std::min(base + b + length, to);
          if (isClear && start < 0) start = base + b;
          if (!isClear && start >= 0) {
            runs.push_back({start, y, base + b - start, 1});
            start = -1;
          }
          b = end - base;
        }
      }
      x = to;
    }
    // A run that reaches the right edge meets no covered pixel to end it.
    if (start >= 0) runs.push_back({start, y, r.x + r.w - start, 1});
    // Compares columns only; a different split closes the open rectangles and starts new ones from
    // this row.
    const bool same = runs.size() == open.size() &&
                      std::equal(runs.begin(), runs.end(), open.begin(),
                                 [](const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.w == b.w; });
    if (same) {
      for (SDL_Rect& o : open) ++o.h;
    } else {
      close();
      open = runs;
    }
    if (out.size() + open.size() > most) return false;
  }
  close();
  return true;
}

}  // namespace halvik
