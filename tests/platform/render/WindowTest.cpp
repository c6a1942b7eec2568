/*
 * Opens a window through Graphics and checks its size and flags, the pacing of Present and how a
 * camera's scale follows a resize. The fixture starts Graphics for each test and shuts it down
 * after, so a resized window is not handed on to the next test.
 */
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "support/EngineTest.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>

namespace halvik::test {
namespace {

// A real window on SDL's dummy video driver: no display needed, the same code paths.
class WindowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The 0 keeps a driver already set in the environment. This must come before Graphics::Init,
    // since SDL reads the variable when video starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    ASSERT_TRUE(Graphics::Init(GraphicsConfig{.headless = false, .vsync = false, .maxFps = 60}, &error)) << error;
  }
  void TearDown() override {
    Graphics::Shutdown();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EngineTest::TearDown();
  }
};

TEST_F(WindowTest, ResizableWindowAtTheDefaultSizeWithFullScreenToggle) {
  SDL_Window* w = Graphics::Window();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(Graphics::IsHeadless());
  EXPECT_EQ(Graphics::ScreenSize(), glm::ivec2(1280, 720));
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
  Graphics::ToggleFullscreen();
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  Graphics::ToggleFullscreen();
  EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST_F(WindowTest, PresentCapsTheFrameRate) {
  Graphics::Present();  // the first frame starts the clock
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 6; ++i) {
    Graphics::Clear();
    Graphics::Present();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Six frames at 60 a second take 0.1 s, and 3 ms of slack lowers the bound to 0.097 s. With no
  // upper bound, a slow machine still passes.
  EXPECT_GE(seconds, 6.0 / 60.0 - 0.003);  // never spins faster than 60 frames a second
}

TEST_F(WindowTest, ACameraFollowsTheWindowSize) {
  Entity* e = Engine::CreateEntity("Main Camera");
  e->transform().SetPosition({0, 0, -10});
  Camera* cam = e->AddComponent<Camera>();
  EXPECT_NEAR(cam->pixelScale(), 4.0f, 1e-4f);
  SDL_SetWindowSize(Graphics::Window(), 1920, 1080);
  Graphics::OnResized();
  if (Graphics::ScreenSize() != glm::ivec2(1920, 1080)) GTEST_SKIP() << "the video driver kept its size";
  EXPECT_NEAR(cam->pixelScale(), 6.0f, 1e-4f);  // art pixels stay whole: 6 x 6 screen pixels
  // 1080 / 6 = 180 art pixels, or 11.25 units of 16, half of which is 5.625: the same view height
  // as 720 / 4 gives.
  EXPECT_NEAR(cam->VisibleHalfSizeAtZ0().y, 5.625f, 1e-4f);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).x, 960.0f, 1e-2f);
}

}  // namespace
}  // namespace halvik::test
