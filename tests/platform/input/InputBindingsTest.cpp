// The bindings file in the data folder: written on first start, read, and survived when broken.
#include "InputFixture.h"

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/input/InputBindings.h"
#include "platform/input/OnScreenControls.h"

#include <nlohmann/json.hpp>

namespace halvik::test {
namespace {

class BindingsTest : public InputTest {
 protected:
  void SetUp() override {
    // Comes before the base SetUp, which starts input: a file left from an earlier run would be
    // read, and no defaults would be written.
    DataFolder::Delete(InputBindings::kFileName);
    InputTest::SetUp();
  }
  void TearDown() override {
    InputTest::TearDown();
    DataFolder::Delete(InputBindings::kFileName);
  }
  // Writes the file and starts input afresh, as a new run of the game would.
  void Restart(const std::string& text) {
    // Written before Install, which reads the file as input starts.
    DataFolder::WriteText(InputBindings::kFileName, text);
    Engine::Reset();
    Input::Install();
  }
  // Taps a key and tells whether Jump went down. The answer is read before the release, since
  // GetButtonDown holds only for the frame of the press. The second step leaves the key up, so
  // taps can follow one another.
  bool JumpFrom(SDL_Scancode key) {
    Key(key, true);
    Step();
    bool pressed = Input::GetButtonDown("Jump");
    Key(key, false);
    Step();
    return pressed;
  }
};

TEST_F(BindingsTest, FirstStartWritesTheDefaults) {
  ASSERT_TRUE(DataFolder::Exists(InputBindings::kFileName));
  auto written = nlohmann::json::parse(DataFolder::ReadText(InputBindings::kFileName));
  // Compared as parsed JSON, so spacing and the order of fields do not matter.
  EXPECT_EQ(written, InputBindings::Defaults().ToJson());
  EXPECT_EQ(written["buttons"]["Jump"]["keys"], nlohmann::json({"Space", "Z"}));
  EXPECT_EQ(written["axes"]["Horizontal"]["padAxis"], "leftx");
  // The written file reads back as the same bindings.
  EXPECT_EQ(InputBindings::FromJson(written, "bindings.json").ToJson(), written);
}

TEST_F(BindingsTest, AnExistingFileIsNotOverwritten) {
  const std::string mine = R"({"buttons": {"Jump": {"keys": ["Q"]}}})";
  Restart(mine);
  // The file names a single button, yet it stays as it was written and is not filled up with
  // defaults.
  EXPECT_EQ(DataFolder::ReadText(InputBindings::kFileName), mine);
}

TEST_F(BindingsTest, ChangedKeysTakeEffectAndOtherNamesKeepTheirDefaults) {
  // A list in the file replaces the default list as a whole, so Space no longer jumps. Fields left
  // out keep their defaults: Horizontal changes its speed but still answers to Right, and Fire1,
  // not named at all, keeps X.
  Restart(R"({
    // comments are allowed
    "buttons": {"Jump": {"keys": ["Q", "Up"], "pad": ["b"]}},
    "axes": {"Horizontal": {"sensitivity": 6}}
  })");
  EXPECT_TRUE(JumpFrom(SDL_SCANCODE_Q));
  EXPECT_TRUE(JumpFrom(SDL_SCANCODE_UP));
  EXPECT_FALSE(JumpFrom(SDL_SCANCODE_SPACE));
  Key(SDL_SCANCODE_X, true);
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  Key(SDL_SCANCODE_RIGHT, true);
  Step();
  // Twice the default speed: 0.1 after one frame where 3 units per second would give 0.05.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 6 * kFrame, 1e-5);
}

TEST_F(BindingsTest, ABrokenFileIsReportedByNameAndTheDefaultsAreUsed) {
  struct Case {
    const char* text;
    const char* report;
  };
  const Case cases[] = {
      {"{\"buttons\": {\"Jump\": \n{\"keys\": [\"Space\"}}", "bindings.json:2: not valid JSON"},
      {R"({"buttons": {"Jump": {"keys": ["Spce"]}}})", "bindings.json: buttons.Jump.keys: unknown key \"Spce\""},
      {R"({"buttons": {"Jmup": {"keys": ["Q"]}}})", "bindings.json: buttons.Jmup: unknown button"},
      {R"({"buttons": {"Jump": {"pad": ["z"]}}})", "bindings.json: buttons.Jump.pad: unknown pad button \"z\""},
      {R"({"axes": {"Horizontal": {"padAxis": "sideways"}}})", "bindings.json: axes.Horizontal.padAxis: unknown pad axis"},
      {R"({"axes": {"Horizontal": {"deadZone": 2}}})", "bindings.json: axes.Horizontal.deadZone: 2 is outside"},
      {R"({"axes": {"Horizontal": {"sensitivity": -1e300}}})", "bindings.json: axes.Horizontal.sensitivity: -1e+300 is outside"},
      {R"({"axes": {"Horizontal": {"keys": ["Q"]}}})", "bindings.json: axes.Horizontal.keys: unknown field"},
      {R"({"buttons": {"Jump": {"keys": "Q"}}})", "bindings.json: buttons.Jump.keys: expected a list of names"},
      {R"([1, 2])", "bindings.json: (top): expected an object"},
  };
  for (const Case& c : cases) {
    Restart(c.text);
    EXPECT_TRUE(Log::Contains(c.report)) << c.text << "\nlog: " << (Log::Captured().empty() ? "" : Log::Captured().back());
    EXPECT_TRUE(Log::Contains("using the default bindings")) << c.text;
    // Space is Jump's default key, so the game can still be played after the report.
    EXPECT_TRUE(JumpFrom(SDL_SCANCODE_SPACE)) << c.text;
    EXPECT_EQ(DataFolder::ReadText(InputBindings::kFileName), c.text) << "the player's file is left to mend";
  }
}

TEST_F(BindingsTest, ReloadPicksUpAnEditedFile) {
  EXPECT_TRUE(JumpFrom(SDL_SCANCODE_SPACE));
  DataFolder::WriteText(InputBindings::kFileName, R"({"buttons": {"Jump": {"keys": ["F"]}}})");
  // Reads the file again without a restart. The new key list takes the place of the old one, so
  // Space stops jumping.
  Input::ReloadBindings();
  EXPECT_TRUE(JumpFrom(SDL_SCANCODE_F));
  EXPECT_FALSE(JumpFrom(SDL_SCANCODE_SPACE));
}

TEST_F(BindingsTest, ACaptureTakesTheNextKeyOrPadButtonInsteadOfItsNames) {
  Input::BeginCapture();
  Key(SDL_SCANCODE_ESCAPE, true);  // Pause and Cancel
  Step();
  // The capture swallows the press, so neither of Escape's two names fires, and it ends by itself
  // after that one press.
  EXPECT_FALSE(Input::GetButton("Pause"));
  EXPECT_FALSE(Input::GetButtonDown("Cancel"));
  EXPECT_FALSE(Input::IsCapturing());
  // Hands the press over and forgets it: a second call returns a Press that tests as false.
  Input::Press p = Input::TakeCaptured();
  EXPECT_EQ(p.device, Input::Press::Device::Key);
  EXPECT_EQ(p.code, SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(Input::TakeCaptured());  // once
  Key(SDL_SCANCODE_ESCAPE, false);
  Step();
  // Only the one press: the next is the player's again.
  EXPECT_TRUE(JumpFrom(SDL_SCANCODE_SPACE));

  Input::BeginCapture();
  // A scripted pad button is captured like a real one, with SDL's button number as the code.
  Input::ScriptPadButton(SDL_CONTROLLER_BUTTON_START, true);
  Step();
  EXPECT_FALSE(Input::GetButton("Pause"));
  p = Input::TakeCaptured();
  EXPECT_EQ(p.device, Input::Press::Device::Pad);
  EXPECT_EQ(p.code, SDL_CONTROLLER_BUTTON_START);
  Input::ScriptPadButton(SDL_CONTROLLER_BUTTON_START, false);

  // Given up, nothing is taken.
  Input::BeginCapture();
  // Ends the capture before a key arrives. Q is then an ordinary key without a binding, Z jumps by
  // default, and neither is kept for TakeCaptured.
  Input::EndCapture();
  EXPECT_FALSE(JumpFrom(SDL_SCANCODE_Q));
  EXPECT_TRUE(JumpFrom(SDL_SCANCODE_Z));
  EXPECT_FALSE(Input::TakeCaptured());
}

TEST_F(BindingsTest, NewBindingsTakeEffectAtOnceAndWhatIsHeldStaysHeld) {
  // Held across the change of bindings below, which must not let go of it.
  Input::ScriptButton("Fire1", true);
  Step();
  InputBindings b = InputBindings::Defaults();
  // Only the keys change. The pad list keeps its default, which is why the pad's A button still
  // jumps further down.
  b.buttons["Jump"].keys = {SDL_SCANCODE_Q};
  Input::SetBindings(b);
  Step();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_TRUE(JumpFrom(SDL_SCANCODE_Q));
  EXPECT_FALSE(JumpFrom(SDL_SCANCODE_SPACE));
  Input::ScriptButton("Fire1", false);
  // The scripted pad's buttons press what they are bound to.
  Input::ScriptPadButton(SDL_CONTROLLER_BUTTON_A, true);
  Step();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  Input::ScriptPadButton(SDL_CONTROLLER_BUTTON_A, false);
  Step();
  EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(BindingsTest, TheOnScreenControlsShowAsTheSettingSays) {
  struct Case {
    Input::OnScreenMode mode;
    bool handheld, shown;
  };
  // Auto follows the handheld flag, while On and Off override it: On shows the controls without a
  // handheld, Off hides them on one.
  for (Case c : {Case{Input::OnScreenMode::Auto, false, false}, Case{Input::OnScreenMode::Auto, true, true},
                 Case{Input::OnScreenMode::On, false, true}, Case{Input::OnScreenMode::Off, true, false}}) {
    Input::SetMobile(c.handheld);
    Input::SetOnScreenMode(c.mode);
    EXPECT_EQ(Input::isMobile(), c.shown) << int(c.mode) << " " << c.handheld;
    EXPECT_EQ(OnScreenControls::IsShown(), c.shown) << int(c.mode) << " " << c.handheld;
  }
}

TEST_F(BindingsTest, SavingOverAFileThatDoesNotReadKeepsItAsABackup) {
  // Valid JSON but not valid bindings: an unknown key name is enough for the file to count as one
  // that does not read.
  const std::string broken = R"({"buttons": {"Jump": {"keys": ["Spce"]}}})";
  Restart(broken);
  InputBindings::Defaults().Save();
  EXPECT_EQ(DataFolder::ReadText(InputBindings::kBackupName), broken);
  EXPECT_EQ(nlohmann::json::parse(DataFolder::ReadText(InputBindings::kFileName)), InputBindings::Defaults().ToJson());
  // A good file is simply replaced.
  DataFolder::Delete(InputBindings::kBackupName);
  // The file now holds the defaults saved above, which do read, so this save makes no backup. The
  // earlier backup is deleted first, or the check below would find that one.
  InputBindings::Defaults().Save();
  EXPECT_FALSE(DataFolder::Exists(InputBindings::kBackupName));
}

}  // namespace
}  // namespace halvik::test
