// The shortcuts the software renderer's frame takes (copies in the screen's format, tinted
// copies made once, what opaque pictures cover left undrawn) must show what the plain draws
// showed. Drawn in a real window on SDL's dummy video driver, whose screen is RGB888 as a
// desktop's is, not the headless surface's ARGB8888.
#include "platform/core/Resources.h"
#include "platform/render/Graphics.h"
#include "platform/render/QuadBatch.h"
#include "support/EngineTest.h"

#include <SDL.h>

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

}  // namespace
}  // namespace halvik::test
