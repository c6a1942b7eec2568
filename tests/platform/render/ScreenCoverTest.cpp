/*
 * Checks ScreenCover against a brute-force grid of pixels over 40 seeded runs. Each run covers one
 * to seven random rectangles in both, then asks about one probe: the yes-or-no answer must match
 * the grid, and the pieces returned are counted pixel by pixel.
 */
#include "platform/render/ScreenCover.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace halvik::test {
namespace {

// Rectangles covered at random on a screen whose rows span several words, checked pixel by
// pixel against a plain grid: what is covered, and the pieces left of a rectangle.
TEST(ScreenCoverTest, CoverAndThePiecesLeftAgreeWithAPixelGrid) {
  constexpr int W = 300, H = 40;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> x(-20, W + 10), y(-5, H + 5), size(0, 140);
    ScreenCover cover;
    cover.Reset(W, H);
    std::vector<char> grid(W * H, 0);
    for (int n = 0; n < int(seed % 7) + 1; ++n) {
      // Positions run past the screen edges and sizes can be 0, so clipped and empty rectangles
      // occur too.
      const SDL_Rect r{x(rng), y(rng), size(rng), size(rng) / 4};
      cover.Cover(r);
      for (int py = std::max(r.y, 0); py < std::min(r.y + r.h, H); ++py)
        for (int px = std::max(r.x, 0); px < std::min(r.x + r.w, W); ++px) grid[py * W + px] = 1;
    }
    const SDL_Rect probe{x(rng), y(rng), size(rng) * 2, size(rng) / 3};
    const SDL_Rect inside = cover.Clip(probe);
    // Stays true when the clip is empty, so a probe wholly off the screen is expected to count as
    // covered.
    bool all = true;
    for (int py = inside.y; py < inside.y + inside.h; ++py)
      for (int px = inside.x; px < inside.x + inside.w; ++px) all = all && grid[py * W + px];
    EXPECT_EQ(cover.Covers(probe), all) << "seed " << seed;

    std::vector<SDL_Rect> pieces;
    ASSERT_TRUE(cover.Uncovered(probe, pieces, 10000)) << "seed " << seed;
    std::vector<int> drawn(W * H, 0);
    for (const SDL_Rect& p : pieces)
      for (int py = p.y; py < p.y + p.h; ++py)
        for (int px = p.x; px < p.x + p.w; ++px) ++drawn[py * W + px];
    for (int py = 0; py < H; ++py)
      for (int px = 0; px < W; ++px) {
        const bool in = px >= inside.x && px < inside.x + inside.w && py >= inside.y && py < inside.y + inside.h;
        // A count of exactly 1 means the pieces do not overlap; 0 elsewhere means none spills onto
        // covered pixels or outside the probe.
        ASSERT_EQ(drawn[py * W + px], in && !grid[py * W + px] ? 1 : 0) << "seed " << seed << " at " << px << "," << py;
      }
  }
}

}  // namespace
}  // namespace halvik::test
