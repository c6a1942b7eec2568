// The primary pointer (mouse, touch, script) and the on-screen joystick and buttons.
#include "InputFixture.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"

#include <filesystem>

namespace halvik::test {
namespace {

glm::vec2 CentreOf(const char* name) { return OnScreenControls::CentreOf(name, Input::ScreenSize()); }
float RadiusOf(const char* name) { return OnScreenControls::RadiusOf(name, Input::ScreenSize()); }

TEST_F(InputTest, ScriptedPointerActsAsTheMouse) {
  Input::ScriptPointer(true, {100, 50});
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 50));
  Input::ScriptPointer(true, {300, 60});  // drag
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(300, 60));
  Input::ScriptPointer(false, {310, 60});
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(310, 60));
}

TEST_F(InputTest, MouseAndTouchPositionsHaveTheOriginAtTheBottomLeft) {
  const glm::ivec2 screen = Screen();
  Mouse(SDL_BUTTON_LEFT, true, 40, 10);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(40, screen.y - 10));
  Mouse(SDL_BUTTON_LEFT, false, 40, 10);
  Mouse(SDL_BUTTON_RIGHT, true, 5, 5);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Mouse(SDL_BUTTON_RIGHT, false, 5, 5);

  Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(screen.x * 0.25f, screen.y * 0.75f));
  // A second finger does not move the primary pointer; lifting the first hands it on.
  Finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f);
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(screen.x * 0.25f, screen.y * 0.75f));
  Finger(SDL_FINGERUP, 7, 0.25f, 0.25f);
  Step();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(screen.x * 0.75f, screen.y * 0.5f));
  Finger(SDL_FINGERUP, 8, 0.75f, 0.5f);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, OnScreenJoystickFeedsTheAxes) {
  Input::SetMobile(true);
  const glm::vec2 c = CentreOf("Joystick");
  const float r = RadiusOf("Joystick");
  Input::ScriptPointer(true, c);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  struct Case {
    glm::vec2 offset;  // in radii
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{1, 0}, 1, 0}, {{-0.6f, 0}, -0.6f, 0}, {{0.61f, 0}, 0.61f, 0}, {{0, 0.5f}, 0, 0.5f},
      {{3, 0}, 1, 0},  // beyond the rim: clamped to the rim
      {{-3, -4}, -0.6f, -0.8f},
  };
  for (const Case& k : cases) {
    Input::ScriptPointer(true, c + k.offset * r);
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), k.horizontal, 1e-4) << k.offset.x << "," << k.offset.y;
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), k.horizontal, 1e-4);
    EXPECT_NEAR(Input::GetAxis("Vertical"), k.vertical, 1e-4) << k.offset.x << "," << k.offset.y;
    // The world map reads the devices only.
    EXPECT_EQ(Input::GetDeviceAxis("Horizontal"), 0);
    EXPECT_EQ(Input::GetDeviceAxisRaw("Vertical"), 0);
  }
  EXPECT_TRUE(OnScreenControls::IsPressed("Joystick"));
  Input::ScriptPointer(false, c + glm::vec2(r, 0));
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_FALSE(OnScreenControls::IsPressed("Joystick"));
}

TEST_F(InputTest, JoystickTakesOnlyTouchesThatStartOnIt) {
  Input::SetMobile(true);
  const glm::vec2 c = CentreOf("Joystick");
  const float r = RadiusOf("Joystick");
  Input::ScriptPointer(true, c + glm::vec2(6 * r, 0));
  Step();
  Input::ScriptPointer(true, c + glm::vec2(0.5f * r, 0));  // slid onto the stick
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_TRUE(Input::GetMouseButton(0));  // still the pointer
}

TEST_F(InputTest, OnScreenButtonsFeedTheNamedButtons) {
  Input::SetMobile(true);
  for (const char* name : {"Jump", "Fire1", "Fire2", "Pause"}) {
    Input::ScriptPointer(true, CentreOf(name));
    Step();
    EXPECT_TRUE(Input::GetButtonDown(name)) << name;
    EXPECT_EQ(Input::GetAxis(name), 1) << name;
    EXPECT_FALSE(Input::GetDeviceAxis(name)) << name;
    EXPECT_TRUE(OnScreenControls::IsPressed(name));
    Step(3);
    EXPECT_TRUE(Input::GetButton(name)) << name;
    EXPECT_FALSE(Input::GetButtonDown(name)) << name;
    Input::ScriptPointer(false, CentreOf(name));
    Step();
    EXPECT_TRUE(Input::GetButtonUp(name)) << name;
    EXPECT_EQ(Input::GetAxis(name), 0) << name;
  }
  // A tap shorter than a frame still presses once.
  Input::ScriptPointer(true, CentreOf("Jump"));
  Input::ScriptPointer(false, CentreOf("Jump"));
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  Step();
  EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputTest, StickAndButtonWorkTogetherWithTwoFingers) {
  Input::SetMobile(true);
  const glm::ivec2 s = Screen();
  auto norm = [&](glm::vec2 p) { return glm::vec2(p.x / s.x, 1 - p.y / s.y); };
  glm::vec2 stick = norm(CentreOf("Joystick")), jump = norm(CentreOf("Jump"));
  Finger(SDL_FINGERDOWN, 1, stick.x, stick.y);
  Step();
  glm::vec2 pushed = norm(CentreOf("Joystick") + glm::vec2(-RadiusOf("Joystick"), 0));
  Finger(SDL_FINGERMOTION, 1, pushed.x, pushed.y);
  Finger(SDL_FINGERDOWN, 2, jump.x, jump.y);
  Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -1, 1e-4);
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  // The stick's finger sliding over a button does not press it.
  glm::vec2 over = norm(CentreOf("Fire1"));
  Finger(SDL_FINGERMOTION, 1, over.x, over.y);
  Step();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_GT(Input::GetAxis("Horizontal"), 0.99f);
}

TEST_F(InputTest, DisabledOrHiddenControlsFeedNothing) {
  Input::SetMobile(true);
  OnScreenControls::SetEnabled("Fire1", false);
  EXPECT_FALSE(OnScreenControls::IsEnabled("Fire1"));
  EXPECT_TRUE(OnScreenControls::IsEnabled("Fire2"));
  Input::ScriptPointer(true, CentreOf("Fire1"));
  Step();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::ScriptPointer(false, CentreOf("Fire1"));
  Step();
  OnScreenControls::SetEnabled("Fire1", true);
  Input::ScriptPointer(true, CentreOf("Fire1"));
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  Input::ScriptPointer(false, CentreOf("Fire1"));
  Step();

  OnScreenControls::SetEnabled("Horizontal", false);  // the stick, by the axis it stands for
  EXPECT_FALSE(OnScreenControls::IsEnabled("Joystick"));
  Input::ScriptPointer(true, CentreOf("Joystick"));
  Step();
  Input::ScriptPointer(true, CentreOf("Joystick") + glm::vec2(RadiusOf("Joystick"), 0));
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  Input::ScriptPointer(false, {0, 0});
  Step();

  OnScreenControls::SetHidden(true);  // a scene that hides the layer
  Input::ScriptPointer(true, CentreOf("Jump"));
  Step();
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FALSE(OnScreenControls::Covers(CentreOf("Jump"), Screen()));
  OnScreenControls::SetHidden(false);
  Step();
  EXPECT_TRUE(Input::GetButton("Jump")) << "a finger resting on it presses once the layer is back";
  Input::ScriptPointer(false, CentreOf("Jump"));
  Step();

  Input::SetMobile(false);  // a desktop without --mobile: the layer is not there
  Input::ScriptPointer(true, CentreOf("Jump"));
  Step();
  EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(InputTest, CoversTellsTheUiWhichTouchesSteer) {
  EXPECT_FALSE(OnScreenControls::Covers(CentreOf("Jump"), Screen())) << "not shown on a desktop";
  Input::SetMobile(true);
  for (const char* name : {"Joystick", "Jump", "Fire1", "Fire2", "Pause"})
    EXPECT_TRUE(OnScreenControls::Covers(CentreOf(name), Screen())) << name;
  EXPECT_FALSE(OnScreenControls::Covers(glm::vec2(Screen()) * 0.5f, Screen()));
  OnScreenControls::SetEnabled("Pause", false);
  EXPECT_FALSE(OnScreenControls::Covers(CentreOf("Pause"), Screen()));
}

TEST_F(InputTest, ControlsKeepTheirCornersOnAnyScreen) {
  for (glm::ivec2 s : {glm::ivec2(1280, 720), glm::ivec2(2560, 1440), glm::ivec2(800, 600), glm::ivec2(720, 1280)}) {
    glm::vec2 stick = OnScreenControls::CentreOf("Joystick", s), jump = OnScreenControls::CentreOf("Jump", s),
              pause = OnScreenControls::CentreOf("Pause", s);
    EXPECT_LT(stick.x, s.x * 0.5f);
    EXPECT_GT(jump.x, s.x * 0.5f);
    EXPECT_GT(pause.y, s.y * 0.5f);
    for (const char* name : {"Joystick", "Jump", "Fire1", "Fire2", "Pause"}) {
      glm::vec2 c = OnScreenControls::CentreOf(name, s);
      float r = OnScreenControls::RadiusOf(name, s);
      EXPECT_TRUE(c.x - r >= 0 && c.x + r <= s.x && c.y - r >= 0 && c.y + r <= s.y) << name << " on " << s.x << "x" << s.y;
    }
    EXPECT_FLOAT_EQ(OnScreenControls::RadiusOf("Jump", {2560, 1440}), 2 * OnScreenControls::RadiusOf("Jump", {1280, 720}));
  }
}

TEST_F(InputTest, WheelScrollsForOneFrame) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = 1;
  e.wheel.y = 1;
  SDL_PushEvent(&e);
  SDL_PushEvent(&e);
  Step();
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 2));
  Step();
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 0));
}

// --- drawing, with the software renderer headless

class DrawTest : public InputTest {
 protected:
  void SetUp() override {
    GraphicsConfig config;
    config.headless = true;
    std::string error;
    ASSERT_TRUE(Graphics::Init(config, &error)) << error;
    InputTest::SetUp();
  }
  void TearDown() override {
    InputTest::TearDown();
    Graphics::Shutdown();
  }
  // The frame as the game loop draws it.
  static void Frame() {
    Graphics::Clear();
    Step();
  }
  static SDL_Color PixelAt(glm::vec2 p) {
    const glm::u8vec4 px = Graphics::ReadPixel(int(p.x), Input::ScreenSize().y - 1 - int(p.y));
    return {px.r, px.g, px.b, 255};
  }
  static int Brightness(SDL_Color c) { return c.r + c.g + c.b; }
};

TEST_F(DrawTest, ControlsAreDrawnOnlyWhenMobileAndShowPressAndDisabledLooks) {
  const glm::vec2 rim = CentreOf("Jump") + glm::vec2(RadiusOf("Jump") * 0.8f, 0);
  Frame();
  const int background = Brightness(PixelAt(rim));
  Input::SetMobile(true);
  Frame();
  const int shown = Brightness(PixelAt(rim));
  EXPECT_GT(shown, background);
  Input::ScriptPointer(true, CentreOf("Jump"));
  Frame();
  const int pressed = Brightness(PixelAt(rim));
  EXPECT_GT(pressed, shown);
  Input::ScriptPointer(false, CentreOf("Jump"));
  OnScreenControls::SetEnabled("Jump", false);
  Frame();
  EXPECT_LT(Brightness(PixelAt(rim)), shown);
  // The knob follows the stick.
  const glm::vec2 c = CentreOf("Joystick");
  const float r = RadiusOf("Joystick");
  const glm::vec2 right = c + glm::vec2(r * 0.75f, 0);
  Frame();
  const int before = Brightness(PixelAt(right));
  Input::ScriptPointer(true, c);
  Frame();
  Input::ScriptPointer(true, c + glm::vec2(r, 0));
  Frame();
  EXPECT_GT(Brightness(PixelAt(right)), before);
}

TEST_F(DrawTest, F12WritesNumberedScreenshotsIntoTheDataFolder) {
  for (int n : {1, 2}) std::filesystem::remove(DataFolder::Path() / ("screenshot-" + std::to_string(n) + ".png"));
  Input::SetMobile(true);
  for (int n : {1, 2}) {
    Key(SDL_SCANCODE_F12, true);
    Key(SDL_SCANCODE_F12, false);
    Frame();
    const auto file = DataFolder::Path() / ("screenshot-" + std::to_string(n) + ".png");
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    EXPECT_TRUE(Log::Contains("Screenshot saved: " + file.string()));
  }
  EXPECT_FALSE(Input::anyKeyDown()) << "F12 is the engine's, not the game's";
}

}  // namespace
}  // namespace halvik::test
