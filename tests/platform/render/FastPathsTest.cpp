// The shortcuts the software renderer's frame takes (copies in the screen's format, tinted
// copies made once, what opaque pictures cover left undrawn) must show what the plain draws
// showed. Drawn in a real window on SDL's dummy video driver, whose screen is RGB888 as a
// desktop's is, not the headless surface's ARGB8888.
#include "platform/core/Resources.h"
#include "platform/render/DrawList.h"
#include "platform/render/Graphics.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/StretchedPictures.h"
#include "support/EngineTest.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace halvik::test {
namespace {

class FastPathsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/tests/platform/render/fixtures");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    ASSERT_TRUE(Graphics::Init(GraphicsConfig{.headless = false, .vsync = false, .maxFps = 0}, &error)) << error;
  }
  void TearDown() override {
    Graphics::Shutdown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    EngineTest::TearDown();
  }

  // The whole screen as drawn so far, 0xRRGGBB.
  static std::vector<uint32_t> Screen() {
    Graphics::DrawPending();
    const glm::ivec2 size = Graphics::ScreenSize();
    std::vector<uint32_t> px(size_t(size.x) * size_t(size.y));
    SDL_RenderReadPixels(Graphics::Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), size.x * 4);
    for (uint32_t& p : px) p &= 0xffffff;
    return px;
  }
};

uint32_t PictureRgb(SDL_Surface* picture, int x, int y) {
  return static_cast<const uint32_t*>(picture->pixels)[y * (picture->pitch / 4) + x] & 0xffffff;
}

TEST_F(FastPathsTest, AnOpaquePictureIsCopiedFromACopyInTheScreensFormat) {
  if (Graphics::ScreenFormat() == SDL_PIXELFORMAT_ARGB8888) GTEST_SKIP() << "the screen is ARGB8888 already";
  SDL_Texture* sheet = Graphics::LoadPaddedTexture("tiles/solid.png");  // four opaque 16 x 16 tiles
  ASSERT_NE(sheet, nullptr);
  SDL_Surface* picture = Graphics::Picture(sheet);
  Graphics::Clear();
  QuadBatch batch;
  for (int scale : {1, 3})
    batch.AddRect(sheet, SDL_Rect{16, 0, 16, 16}, SDL_FRect{100.0f * scale, 100, 16.0f * scale, 16.0f * scale},
                  SDL_Color{255, 255, 255, 255});
  batch.Flush();
  const std::vector<uint32_t> screen = Screen();
  for (int scale : {1, 3}) {
    SDL_Texture* copy = Graphics::TextureVariant(sheet, scale, true);
    ASSERT_NE(copy, nullptr);
    Uint32 format = 0;
    SDL_QueryTexture(copy, &format, nullptr, nullptr, nullptr);
    EXPECT_EQ(format, Graphics::ScreenFormat()) << "scale " << scale;
    for (int y = 0; y < 16 * scale; ++y)
      for (int x = 0; x < 16 * scale; ++x)
        ASSERT_EQ(screen[size_t(100 + y) * 1280 + size_t(100 * scale + x)], PictureRgb(picture, 16 + x / scale, y / scale))
            << "scale " << scale << " at " << x << "," << y;
  }
}

TEST_F(FastPathsTest, AnOpaquePictureThatSDLScalesLooksAsItDidScaledWithBlending) {
  SDL_Texture* sheet = Graphics::LoadPaddedTexture("tiles/solid.png");
  ASSERT_NE(sheet, nullptr);
  const SDL_Rect src{16, 0, 16, 16};
  for (float scale : {9.0f, 2.37f}) {  // beyond the enlarged copies, and an odd one not made yet
    const SDL_FRect dst{101, 99, 16 * scale, 16 * scale};
    Graphics::Clear();
    QuadBatch batch;
    batch.AddRect(sheet, src, dst, SDL_Color{255, 255, 255, 255});
    batch.Flush();
    const std::vector<uint32_t> seen = Screen();
    Graphics::Clear();
    Graphics::DrawPending();
    SDL_RenderCopyF(Graphics::Renderer(), sheet, &src, &dst);  // the blended sheet itself
    EXPECT_EQ(Screen(), seen) << "scale " << scale;
  }
}

TEST_F(FastPathsTest, ATintedOrTranslucentPictureIsDrawnFromACopyMadeWithItsTintAndLooksTheSame) {
  SDL_Texture* sheet = Graphics::LoadPaddedTexture("sprites/quads.png");  // 16 x 16, four colours
  ASSERT_NE(sheet, nullptr);
  struct Case {
    SDL_Color tint;
    float scale;
  } cases[] = {{{255, 154, 122, 255}, 8}, {{255, 255, 255, 153}, 8}, {{0, 0, 0, 153}, 5}, {{120, 200, 90, 200}, 6.5f}};
  for (const Case& c : cases) {
    std::vector<uint32_t> first;
    for (int frame = 0; frame < 3; ++frame) {
      Graphics::Clear(SDL_Color{40, 90, 160, 255});
      QuadBatch batch;
      batch.AddRect(sheet, SDL_Rect{0, 0, 16, 16}, SDL_FRect{200, 100, 16 * c.scale, 16 * c.scale}, c.tint);
      batch.Flush();
      const std::vector<uint32_t> seen = Screen();
      if (frame == 0) first = seen;  // tinted by SDL as it draws
      for (size_t i = 0; i < seen.size() && frame > 0; ++i)
        for (int shift : {0, 8, 16})  // SDL's plain blend rounds a little differently
          ASSERT_LE(std::abs(int((seen[i] >> shift) & 0xff) - int((first[i] >> shift) & 0xff)), 4)
              << "scale " << c.scale << " frame " << frame << " pixel " << i % 1280 << "," << i / 1280;
      Graphics::Present();
    }
    EXPECT_GT(StretchedPictures::HeldPixels(), 0) << "scale " << c.scale;  // drawn from the tinted copy
    StretchedPictures::Clear();
  }
}

// A picture whose every pixel differs from its neighbours, so a copy from the wrong place shows.
SDL_Texture* Pattern(int w, int h, bool opaque) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
          (opaque ? 0xff000000u : uint32_t((x * 37 + y * 11) & 0xff) << 24) | uint32_t(x * 7 + y * 3) << 16 |
          uint32_t(x ^ y) << 8 | uint32_t(x * y);
  SDL_Texture* t = Graphics::TextureFromPicture(s, opaque);
  SDL_FreeSurface(s);
  return t;
}

// Quads laid out as QuadBatch hands them to SDL: upright copies, texels nudged into their pixel.
struct Quads {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  void Add(SDL_Texture* t, SDL_Rect src, SDL_FRect dst, SDL_Color c = {255, 255, 255, 255}) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    const int base = int(vertices.size());
    auto uv = [&](float x, float y) {
      return SDL_FPoint{std::min((x + 0.01f) / float(w), 1.0f), std::min((y + 0.01f) / float(h), 1.0f)};
    };
    const float x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
    const float u0 = float(src.x), v0 = float(src.y), u1 = float(src.x + src.w), v1 = float(src.y + src.h);
    vertices.push_back({{x0, y1}, c, uv(u0, v1)});
    vertices.push_back({{x1, y1}, c, uv(u1, v1)});
    vertices.push_back({{x1, y0}, c, uv(u1, v0)});
    vertices.push_back({{x0, y0}, c, uv(u0, v0)});
    for (int i : {0, 1, 3, 1, 2, 3}) indices.push_back(base + i);
  }
};

TEST_F(FastPathsTest, WhatOpaqueCopiesPaintOverIsLeftOutAndTheScreenIsTheSame) {
  SDL_Renderer* r = Graphics::Renderer();
  SDL_Texture* sky = Pattern(1280, 720, true);
  SDL_Texture* ground = Pattern(64, 64, true);
  SDL_Texture* sprite = Pattern(50, 50, false);
  ASSERT_TRUE(sky && ground && sprite);
  // The sky, a sprite the ground will hide, the ground's tiles from x = -10 and y = 400 down
  // (a tinted one among them), and a translucent sprite over its edge: the ground does not let
  // the sky show through, the translucent sprite does.
  Quads skyQuad, hiddenSprite, tiles, top;
  skyQuad.Add(sky, {0, 0, 1280, 720}, {0, 0, 1280, 720});
  hiddenSprite.Add(sprite, {0, 0, 50, 50}, {300, 500, 50, 50});
  for (int y = 400; y < 720; y += 64)
    for (int x = -10; x < 1280; x += 64)
      tiles.Add(ground, {0, 0, 64, 64}, {float(x), float(y), 64, 64},
                x == 118 ? SDL_Color{200, 100, 255, 255} : SDL_Color{255, 255, 255, 255});
  top.Add(sprite, {0, 0, 50, 50}, {600, 380, 50, 50});
  const std::pair<SDL_Texture*, Quads*> draws[] = {{sky, &skyQuad}, {sprite, &hiddenSprite}, {ground, &tiles}, {sprite, &top}};
  const SDL_Rect clip{0, 0, 1280, 700};  // the bottom rows are drawn by nothing but the clear

  for (bool plain : {true, false}) {
    DrawList list;
    list.Clear(SDL_Color{10, 20, 30, 255});
    list.Clip(&clip);
    for (auto [t, q] : draws) list.Geometry(t, q->vertices.data(), int(q->vertices.size()), q->indices.data(), int(q->indices.size()));
    if (plain) {  // each command drawn as it stands
      SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
      SDL_RenderSetClipRect(r, nullptr);
      SDL_RenderClear(r);
      SDL_RenderSetClipRect(r, &clip);
      for (auto [t, q] : draws) DrawList::DrawGeometry(r, t, q->vertices.data(), int(q->vertices.size()), q->indices.data(), int(q->indices.size()));
      SDL_RenderSetClipRect(r, nullptr);
    } else {
      list.Execute(r);
    }
    static std::vector<uint32_t> expected;
    if (plain) {
      expected = Screen();
      continue;
    }
    const std::vector<uint32_t> seen = Screen();
    for (size_t i = 0; i < seen.size(); ++i)
      ASSERT_EQ(seen[i], expected[i]) << "pixel " << i % 1280 << "," << i / 1280;
    EXPECT_EQ(list.hiddenPixels(), 1280 * 300 + 50 * 50);  // the sky's rows from 400 to the clip, the hidden sprite
  }
  for (SDL_Texture* t : {sky, ground, sprite}) Graphics::DestroyTexture(t);
}

}  // namespace
}  // namespace halvik::test
