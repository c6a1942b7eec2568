#include "RenderFixture.h"

#include "platform/render/StretchedPictures.h"

#include <SDL.h>

namespace halvik::test {
namespace {

using PresentTest = RenderTest;

constexpr uint32_t kRed = 0xff0000, kBlack = 0;

// One frame as the game loop runs it.
void Frame() {
  Graphics::Clear();
  Engine::Step(1.0f / 60);
  Graphics::Present();
}

TEST_F(PresentTest, AFrameThatDrawsTheSameAsTheLastIsNotDrawnAgain) {
  MakeCamera();
  SpriteRenderer* r = MakeSprite("quads");
  Frame();
  EXPECT_TRUE(Graphics::lastFrameShown());
  Frame();
  EXPECT_FALSE(Graphics::lastFrameShown());
  EXPECT_COLOR(Rgb(624, 344), kRed);  // what was shown stays

  r->transform().SetPosition({2, 0, 0});  // half a screen unit is 32 pixels: far off the old place
  Frame();
  EXPECT_TRUE(Graphics::lastFrameShown());
  EXPECT_COLOR(Rgb(624, 344), kBlack);
  Frame();
  EXPECT_FALSE(Graphics::lastFrameShown());

  r->color = Color(1, 1, 1, 0.5f);  // the same quads, another colour
  Frame();
  EXPECT_TRUE(Graphics::lastFrameShown());
}

TEST_F(PresentTest, TexturesChangingOrTheScreenBeingReadMakeTheFrameShow) {
  MakeCamera();
  MakeSprite("quads");
  Frame();
  Frame();
  ASSERT_FALSE(Graphics::lastFrameShown());

  // Drawn into a texture: whatever uses it may look different though its quads are the same.
  SDL_Texture* t = SDL_CreateTexture(Graphics::Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
  ASSERT_NE(t, nullptr);
  Graphics::SetRenderTarget(t);
  Graphics::Clear(SDL_Color{0, 0, 255, 255});
  Graphics::SetRenderTarget(nullptr);
  Frame();
  EXPECT_TRUE(Graphics::lastFrameShown());
  Frame();
  EXPECT_FALSE(Graphics::lastFrameShown());

  // A texture freed: a new one may come back at its address.
  Graphics::DestroyTexture(t);
  Frame();
  EXPECT_TRUE(Graphics::lastFrameShown());

  // Read before it is shown, the screen already holds the whole frame.
  Graphics::Clear();
  Engine::Step(1.0f / 60);
  EXPECT_COLOR(Rgb(624, 344), kRed);
  Graphics::Present();
  EXPECT_TRUE(Graphics::lastFrameShown());
}

TEST_F(PresentTest, ClearingStartsTheFrameOverWithoutLosingWhatWasRead) {
  MakeCamera();
  MakeSprite("quads");
  // Frames stepped without presenting (as tests and tools do) keep only the last one.
  for (int i = 0; i < 3; ++i) {
    Graphics::Clear();
    Engine::Step(1.0f / 60);
  }
  EXPECT_COLOR(Rgb(624, 344), kRed);
  Graphics::Clear(SDL_Color{0, 0, 0, 255});
  EXPECT_COLOR(Rgb(624, 344), kBlack);  // the clear is drawn before the read
  Graphics::Present();
  EXPECT_TRUE(Graphics::lastFrameShown());
}

TEST_F(PresentTest, APictureStretchedByAnOddAmountLooksTheSameOnceItIsMadeAtItsSize) {
  MakeCamera();
  SpriteRenderer* r = MakeSprite("quads");
  r->transform().localScale = {2.37f, 2.37f, 1};  // 151.68 pixels: SDL's general scaler
  r->color = Color(0.5f, 1, 1, 1);
  std::vector<uint32_t> first;
  for (int frame = 0; frame < 3; ++frame) {
    r->transform().SetPosition({frame == 1 ? 0.001f : 0.0f, 0, 0});  // drawn anew, the same size and tint
    Frame();
    std::vector<uint32_t> seen;
    for (int x : {580, 620, 660, 700})
      for (int y : {300, 340, 380, 420}) seen.push_back(Rgb(x, y));
    if (frame == 0) first = seen;
    else
      for (size_t i = 0; i < seen.size(); ++i) EXPECT_COLOR(seen[i], first[i]) << "frame " << frame << " point " << i;
  }
  EXPECT_COLOR(first[0], 0x7f0000);  // the red quadrant, its red halved by the tint
}

TEST_F(PresentTest, AStretchedPictureIsCopiedAtItsSizeOnlyWhileFramesKeepBeingDrawn) {
  MakeCamera();
  SpriteRenderer* r = MakeSprite("quads");
  r->transform().localScale = {2.37f, 2.37f, 1};
  // A screen standing still is shown once: a copy would only hold memory.
  for (int frame = 0; frame < 10; ++frame) Frame();
  EXPECT_EQ(StretchedPictures::HeldPixels(), 0);
  const uint32_t still = Rgb(600, 320);
  for (int frame = 0; frame < 4; ++frame) {
    r->transform().SetPosition({frame % 2 ? 0.0f : 1 / 64.0f, 0, 0});  // a pixel aside and back: the same size
    Frame();
    EXPECT_TRUE(Graphics::lastFrameShown());
  }
  EXPECT_GT(StretchedPictures::HeldPixels(), 0);
  EXPECT_COLOR(Rgb(600, 320), still);
  StretchedPictures::Clear();
}

TEST_F(PresentTest, OnlyPicturesOfAQuarterMegapixelOrLessGetEnlargedCopies) {
  SDL_Texture* padded = Graphics::LoadPaddedTexture("sprites/quads.png");  // 16 x 16
  ASSERT_NE(padded, nullptr);
  EXPECT_NE(Graphics::TextureVariant(padded, 4, false), nullptr);
  EXPECT_NE(Graphics::TextureVariant(padded, 32, false), nullptr);  // 512 x 512
  EXPECT_EQ(Graphics::TextureVariant(padded, 33, false), nullptr);  // a backdrop's size: drawn scaled
}

// An opaque 8 x 8 blue texture.
SDL_Texture* Blue() {
  SDL_Texture* t = SDL_CreateTexture(Graphics::Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  Graphics::SetRenderTarget(t);
  Graphics::Clear(SDL_Color{0, 0, 255, 255});
  Graphics::SetRenderTarget(nullptr);
  return t;
}

// The texture stretched over the screen's width, from the top down to `bottom`.
void Copy(SDL_Texture* t, float bottom) {
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex v[4] = {{{0, bottom}, white, {0, 1}}, {{1280, bottom}, white, {1, 1}}, {{1280, 0}, white, {1, 0}},
                           {{0, 0}, white, {0, 0}}};
  const int order[6] = {0, 1, 3, 1, 2, 3};
  Graphics::DrawGeometry(t, v, 4, order, 6);
}

TEST_F(PresentTest, AClearIsLeftOutOnlyUnderAnOpaqueCopyOfTheWholeScreen) {
  SDL_Texture* t = Blue();
  ASSERT_NE(t, nullptr);
  Graphics::Clear(SDL_Color{255, 0, 0, 255});
  Copy(t, 360);  // the top half: the clear shows below it
  EXPECT_COLOR(Rgb(640, 100), 0x0000ff);
  EXPECT_COLOR(Rgb(640, 600), kRed);
  Graphics::Present();
  Graphics::Clear(SDL_Color{255, 0, 0, 255});
  Copy(t, 720);
  EXPECT_COLOR(Rgb(640, 600), 0x0000ff);
  Graphics::Present();
  Graphics::DestroyTexture(t);
}

TEST_F(PresentTest, ATextureFreedAfterTheFrameDrewWithItStillShowsInThatFrame) {
  // As a cache does when it makes room in the middle of a frame.
  SDL_Texture* t = Blue();
  ASSERT_NE(t, nullptr);
  Graphics::Clear(SDL_Color{255, 0, 0, 255});
  Copy(t, 360);
  Graphics::DestroyTexture(t);
  Graphics::Present();
  EXPECT_TRUE(Graphics::lastFrameShown());
  EXPECT_COLOR(Rgb(640, 100), 0x0000ff);
  EXPECT_COLOR(Rgb(640, 600), kRed);
}

}  // namespace
}  // namespace halvik::test
