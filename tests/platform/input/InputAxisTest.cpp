// Axes: key smoothing, raw values, analog sticks (scripted and a virtual game pad).
#include "InputFixture.h"

#include "platform/core/Log.h"

namespace halvik::test {
namespace {

// The tests reach 0.5 after ten frames, so this is 0.05 per frame.
constexpr float kStep = 3.0f * kFrame;  // one frame of smoothing at 3 units per second

TEST_F(InputTest, KeyAxisRampsAtThreeUnitsPerSecondAndRawIsImmediate) {
  Key(SDL_SCANCODE_RIGHT, true);
  Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), kStep, 1e-5);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  // Ten frames in all: 10 x 0.05 = 0.5.
  Step(9);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4);
  // 21 frames would add up to 1.05; the ramp stops at exactly 1, hence the exact comparison.
  Step(11);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
  Key(SDL_SCANCODE_RIGHT, false);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 1 - kStep, 1e-5);
  // The way down stops at exactly 0 in the same manner and does not swing past it.
  Step(20);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(InputTest, ReversingSnapsThroughZero) {
  Key(SDL_SCANCODE_D, true);
  Step(30);
  ASSERT_EQ(Input::GetAxis("Horizontal"), 1);
  // Both keys change before the same step. The value drops from 1 straight to 0 and takes its
  // first step the other way, ending at -0.05 and not at 0.95.
  Key(SDL_SCANCODE_D, false);
  Key(SDL_SCANCODE_A, true);
  Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -kStep, 1e-5);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
}

TEST_F(InputTest, OppositeKeysTogetherCancel) {
  // An arrow and a letter key on opposite sides of the same axis, so the two sets of keys cancel
  // each other as well.
  Key(SDL_SCANCODE_UP, true);
  Key(SDL_SCANCODE_S, true);
  Step(5);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

// The value must not depend on who reads it when: reading every frame, rarely or never gives
// the same ramp.
TEST_F(InputTest, SmoothingDoesNotDependOnReads) {
  // Within 14 frames these read every frame, at frames 7 and 14, and not at all. The ramp ends at
  // 14 x 0.05 = 0.7, short of 1, where the limit would hide a difference.
  for (int readEvery : {1, 7, 1000}) {
    // Starts each round with fresh input, so that the ramp begins at 0 again.
    Engine::Reset();
    Input::Install();
    Key(SDL_SCANCODE_UP, true);
    for (int f = 1; f <= 14; ++f) {
      Step();
      if (f % readEvery == 0) Input::GetAxis("Vertical");
    }
    EXPECT_NEAR(Input::GetAxis("Vertical"), 14 * kStep, 1e-4) << "read every " << readEvery;
    Key(SDL_SCANCODE_UP, false);
    Step();
  }
}

TEST_F(InputTest, SmoothingRunsOnRealTimeWhileTheGameIsStopped) {
  Time::timeScale = 0;
  Key(SDL_SCANCODE_RIGHT, true);
  // 30 frames are more than the 20 a full ramp needs, even though scaled time stands still.
  Step(30);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
}

TEST_F(InputTest, ScriptedAxisIsAnalogAndScriptedAxisButtonIsAKey) {
  // A scripted value counts as an analog stick: it arrives whole in one frame, with no ramp.
  Input::ScriptAxis("Horizontal", 0.61f);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.61f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.61f);
  EXPECT_FLOAT_EQ(Input::GetDeviceAxis("Horizontal"), 0.61f);
  Input::ScriptAxis("Horizontal", -3);  // clamped
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
  Input::ScriptAxis("Horizontal", 0);
  Step();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);

  // A button scripted under an axis name acts as its positive key: raw jumps to 1 while the
  // smoothed value ramps from 0.05.
  Input::ScriptButton("Vertical", true);
  Step();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
  EXPECT_NEAR(Input::GetAxis("Vertical"), kStep, 1e-5);

  Input::ScriptAxis("Jump", 1);  // a button driven as an axis
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
}

// --- a game pad: SDL's virtual joystick, opened as a game controller.

class PadTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game controller subsystem";
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device_, 0) << SDL_GetError();
    Step();  // the pad's "added" event opens it
    // SDL finds only joysticks that are already open here, and the call adds no reference. The
    // pointer is good only while the input layer keeps the pad open.
    joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
    ASSERT_NE(joystick_, nullptr) << "the input layer did not open the pad";
  }
  void TearDown() override {
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    // Lets the input layer handle the removal before the base fixture is torn down.
    Step();
    InputTest::TearDown();
  }
  void Stick(SDL_GameControllerAxis axis, float v) {
    // SDL axes are 16-bit, so 0.6 becomes 19660. The tests step a frame afterwards before they
    // read the value.
    SDL_JoystickSetVirtualAxis(joystick_, axis, Sint16(v * 32767));
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  // -1 means no pad is attached: SetUp may skip before attaching one, and a test may detach it
  // itself.
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(PadTest, StickHasADeadZoneAndIsNotSmoothed) {
  struct Case {
    float stick, horizontal;
  };
  // Sticks up to 0.2 read as 0 and the rest is stretched over the full range: (0.6 - 0.2) / (1 -
  // 0.2) = 0.5. Each case gets a single step, so a smoothed value would fall short.
  for (Case c : {Case{0.1f, 0}, Case{0.2f, 0}, Case{0.6f, 0.5f}, Case{1, 1}, Case{-1, -1}}) {
    Stick(SDL_CONTROLLER_AXIS_LEFTX, c.stick);
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 2e-4) << "stick " << c.stick;
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.horizontal, 2e-4) << "stick " << c.stick;
  }
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Stick(SDL_CONTROLLER_AXIS_LEFTY, -1);  // pushed away from the player: up
  Step();
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1, 1e-4);
  EXPECT_EQ(Input::NavigationDown(), glm::ivec2(0, 1));
}

TEST_F(PadTest, ButtonsAndDpadDriveButtonsNavigationAndDialogue) {
  Button(SDL_CONTROLLER_BUTTON_A, true);
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_TRUE(Input::GetButtonDown("Submit"));
  EXPECT_EQ(Input::inputString(), "\n");  // a pad alone can advance dialogue
  // One button goes up and another down in the same frame, and both changes must be reported.
  Button(SDL_CONTROLLER_BUTTON_A, false);
  Button(SDL_CONTROLLER_BUTTON_START, true);
  Step();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  EXPECT_TRUE(Input::GetButtonDown("Pause"));
  Button(SDL_CONTROLLER_BUTTON_START, false);
  Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Step();
  EXPECT_EQ(Input::NavigationDown(), glm::ivec2(-1, 0));
  // The d-pad acts like keys, not like the stick: raw is -1 at once and the smoothed value ramps.
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -kStep, 1e-5);
}

TEST_F(PadTest, UnpluggingReleasesItsButtons) {
  Button(SDL_CONTROLLER_BUTTON_X, true);
  Step();
  ASSERT_TRUE(Input::GetButton("Fire1"));
  SDL_JoystickDetachVirtual(device_);
  // Keeps TearDown from detaching the same pad a second time.
  device_ = -1;
  Step();
  // The test never lets go of the button, so the release has to come from the unplugging itself.
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

}  // namespace
}  // namespace halvik::test
