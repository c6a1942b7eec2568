// Buttons, typed text and menu navigation, from the keyboard and from the input script.
#include "InputFixture.h"

#include "platform/core/Log.h"

namespace halvik::test {
namespace {

struct Seen {
  bool held, down, up;
};
Seen Read(const char* name) { return {Input::GetButton(name), Input::GetButtonDown(name), Input::GetButtonUp(name)}; }
void ExpectSeen(const char* name, Seen want, const char* when) {
  Seen got = Read(name);
  EXPECT_EQ(got.held, want.held) << name << " held, " << when;
  EXPECT_EQ(got.down, want.down) << name << " down, " << when;
  EXPECT_EQ(got.up, want.up) << name << " up, " << when;
}

TEST_F(InputTest, ScriptedButtonHasOneDownAndOneUpEdge) {
  Input::ScriptButton("Jump", true);
  ExpectSeen("Jump", {false, false, false}, "before the next frame samples it");
  Step();
  ExpectSeen("Jump", {true, true, false}, "first frame");
  Step();
  ExpectSeen("Jump", {true, false, false}, "second frame");
  Input::ScriptButton("Jump", true);  // still held: no new press
  Step();
  ExpectSeen("Jump", {true, false, false}, "third frame");
  Input::ScriptButton("Jump", false);
  Step();
  ExpectSeen("Jump", {false, false, true}, "release frame");
  Step();
  ExpectSeen("Jump", {false, false, false}, "after release");
}

TEST_F(InputTest, PressAndReleaseBetweenFramesIsOneTap) {
  Input::ScriptButton("Fire1", true);
  Input::ScriptButton("Fire1", false);
  Step();
  ExpectSeen("Fire1", {false, true, true}, "tap frame");
  Step();
  ExpectSeen("Fire1", {false, false, false}, "next frame");

  Key(SDL_SCANCODE_X, true);
  Key(SDL_SCANCODE_X, false);
  Step();
  ExpectSeen("Fire1", {false, true, true}, "key tap frame");
}

TEST_F(InputTest, ButtonStateIsTheSameForEveryReaderInTheFrame) {
  bool downInUpdate = false, downLate = false;
  Engine::AddHook(Engine::Phase::Tweens, [&] { downInUpdate = Input::GetButtonDown("Pause"); });
  Engine::AddHook(Engine::Phase::Late, [&] { downLate = Input::GetButtonDown("Pause"); });
  Input::ScriptButton("Pause", true);
  Step();
  EXPECT_TRUE(downInUpdate);
  EXPECT_TRUE(downLate);
  // A press during a frame is seen by the next frame, not half-way through this one.
  Engine::AddHook(Engine::Phase::Tweens, [] { Input::ScriptButton("Fire2", true); });
  Step();
  EXPECT_FALSE(Input::GetButton("Fire2"));
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Fire2"));
}

TEST_F(InputTest, DefaultKeysDriveTheNamedButtons) {
  struct Case {
    SDL_Scancode key;
    std::vector<const char*> pressed;
  };
  const Case cases[] = {
      {SDL_SCANCODE_SPACE, {"Jump", "Submit"}}, {SDL_SCANCODE_Z, {"Jump"}},
      {SDL_SCANCODE_X, {"Fire1"}},              {SDL_SCANCODE_J, {"Fire1"}},
      {SDL_SCANCODE_C, {"Fire2"}},              {SDL_SCANCODE_K, {"Fire2"}},
      {SDL_SCANCODE_ESCAPE, {"Pause", "Cancel"}}, {SDL_SCANCODE_P, {"Pause"}},
      {SDL_SCANCODE_RETURN, {"Submit"}},        {SDL_SCANCODE_BACKSPACE, {"Cancel"}},
  };
  const char* all[] = {"Jump", "Fire1", "Fire2", "Pause", "Submit", "Cancel"};
  for (const Case& c : cases) {
    Key(c.key, true);
    Step();
    for (const char* name : all) {
      bool want = std::find_if(c.pressed.begin(), c.pressed.end(), [&](const char* p) { return std::string_view(p) == name; }) != c.pressed.end();
      EXPECT_EQ(Input::GetButtonDown(name), want) << SDL_GetScancodeName(c.key) << " -> " << name;
      EXPECT_EQ(Input::GetAxis(name), want ? 1.0f : 0.0f) << SDL_GetScancodeName(c.key) << " as axis " << name;
    }
    EXPECT_TRUE(Input::anyKeyDown());
    Key(c.key, false);
    Step();
    for (const char* name : c.pressed) EXPECT_TRUE(Input::GetButtonUp(name)) << name;
    EXPECT_FALSE(Input::anyKeyDown());
  }
}

TEST_F(InputTest, TwoKeysOfOneButtonReleaseOnlyWhenBothAreUp) {
  Key(SDL_SCANCODE_SPACE, true);
  Step();
  Key(SDL_SCANCODE_Z, true);
  Step();
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  Key(SDL_SCANCODE_SPACE, false);
  Step();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonUp("Jump"));
  Key(SDL_SCANCODE_Z, false);
  Step();
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
}

TEST_F(InputTest, OsKeyRepeatIsNotANewPress) {
  Key(SDL_SCANCODE_X, true);
  Step();
  Key(SDL_SCANCODE_X, true, /*repeat=*/true);
  Step();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
  Input::ScriptType("ab");
  Text("c");
  Key(SDL_SCANCODE_RETURN, true);
  Step();
  EXPECT_EQ(Input::inputString(), "abc\n");
  EXPECT_TRUE(Input::anyKeyDown());
  Step();
  EXPECT_EQ(Input::inputString(), "");
  Key(SDL_SCANCODE_RETURN, false);
  Key(SDL_SCANCODE_BACKSPACE, true);
  Key(SDL_SCANCODE_BACKSPACE, true, /*repeat=*/true);
  Step();
  EXPECT_EQ(Input::inputString(), "\b\b");
}

TEST_F(InputTest, NavigationStepsOnceThenRepeatsAfterADelay) {
  Key(SDL_SCANCODE_DOWN, true);
  std::vector<int> frames;  // frames (from 0) that stepped down
  for (int f = 0; f < 60; ++f) {
    Step();
    EXPECT_EQ(Input::NavigationDown().x, 0);
    if (Input::NavigationDown().y == -1) frames.push_back(f);
  }
  // At 60 frames a second: the press, then after 0.5 s every 0.1 s.
  ASSERT_GE(frames.size(), 4u);
  EXPECT_EQ(frames[0], 0);
  EXPECT_EQ(frames[1], 30);
  EXPECT_EQ(frames[2], 36);
  EXPECT_EQ(frames[3], 42);
  Key(SDL_SCANCODE_DOWN, false);
  Key(SDL_SCANCODE_D, true);
  Step();
  EXPECT_EQ(Input::NavigationDown(), glm::ivec2(1, 0));
  Step();
  EXPECT_EQ(Input::NavigationDown(), glm::ivec2(0, 0));
}

TEST_F(InputTest, StickWobblingAtTheThresholdStepsOnce) {
  int steps = 0;
  for (int f = 0; f < 20; ++f) {
    Input::ScriptAxis("Horizontal", f % 2 ? 0.45f : 0.55f);
    Step();
    steps += Input::NavigationDown().x;
  }
  EXPECT_EQ(steps, 1);
  Input::ScriptAxis("Horizontal", 0);
  Step();
  Input::ScriptAxis("Horizontal", 0.6f);
  Step();
  EXPECT_EQ(Input::NavigationDown().x, 1) << "a fresh push after letting go steps again";
}

TEST_F(InputTest, NavigationRepeatsWhileTheGameIsAlmostStopped) {
  Time::timeScale = 1.0f / 360;  // the pause menu's time scale
  Input::ScriptAxis("Vertical", 1);
  int steps = 0;
  for (int f = 0; f < 60; ++f) {
    Step();
    steps += Input::NavigationDown().y;
  }
  EXPECT_GE(steps, 5);
}

TEST_F(InputTest, InstallingAgainDoesNotSampleTwice) {
  Input::Install();
  Input::Install();
  Input::ScriptButton("Jump", true);
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  // After a reset the hooks are gone; installing again brings input back.
  Engine::Reset();
  Input::Install();
  Input::ScriptButton("Jump", true);
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
}

TEST_F(InputTest, ResetLetsGoOfEverything) {
  Input::ScriptButton("Jump", true);
  Input::ScriptAxis("Horizontal", 1);
  Input::SetMobile(true);
  Step();
  Engine::Reset();
  Input::Install();
  Step();
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
  EXPECT_FALSE(Input::isMobile());
}

TEST_F(InputTest, UnknownNameIsReportedOnceAndReadsZero) {
  Step();
  EXPECT_EQ(Input::GetAxis("Horizonal"), 0);
  EXPECT_FALSE(Input::GetButton("Horizonal"));
  EXPECT_EQ(Log::Count("\"Horizonal\" is not an axis or button"), 1);
}

TEST_F(InputTest, QuitEventAsksTheEngineToQuit) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  Step();
  EXPECT_TRUE(Engine::quitRequested());
}

}  // namespace
}  // namespace halvik::test
