// The Options screen of the title and the pause menu: the settings file (written, read, and a
// damaged one reported once and replaced), each setting taking effect at once, and the
// controls screen rebinding by a press, showing clashes and bringing the defaults back.
#include "MenuTestSupport.h"
#include "menus/OptionsMenu.h"
#include "menus/Options_Controls.h"
#include "menus/Options_Main.h"
#include "menus/Rebinding.h"
#include "menus/Settings.h"
#include "platform/audio/Audio.h"
#include "platform/input/InputBindings.h"
#include "platform/input/OnScreenControls.h"
#include "platform/render/Camera.h"
#include "platform/ui/Stepper.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

namespace halvik::test {
namespace {

using rebinding::Device;

class OptionsTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    for (const char* f : {Settings::kFileName, Settings::kBackupName, InputBindings::kFileName}) DataFolder::Delete(f);
    Input::ReloadBindings();
  }
  void TearDown() override {
    for (const char* f : {Settings::kFileName, Settings::kBackupName, InputBindings::kFileName}) DataFolder::Delete(f);
    Graphics::SetFullscreen(false);
    MenuFixture::TearDown();
  }
  // The title with its Options screen open.
  Entity* OpenOptions() {
    title = Make("TitleCanvas");
    Step();
    Press(title->Find("FileMenu/Bar/Options"));
    RealSeconds(0.2f);
    return title->Find("Options");
  }
  Stepper* Setting(const char* row) { return Get<Stepper>(title, (std::string("Options/Main/") + row + "/Value").c_str()); }
  static int Errors(const std::string& text) {
    int n = 0;
    for (const auto& line : Log::Captured()) n += line.find(text) != std::string::npos;
    return n;
  }
  static void Key(const char* name) {
    Input::ScriptKey(InputBindings::KeyCode(name), true);
    Step();
    Input::ScriptKey(InputBindings::KeyCode(name), false);
    Step();
  }

  Entity* title = nullptr;
};

TEST_F(OptionsTest, TheFirstStartWritesTheDefaultsAndAWrittenFileReadsBack) {
  Settings::LoadAndApply();
  ASSERT_TRUE(DataFolder::Exists(Settings::kFileName));
  EXPECT_EQ(Settings::FromText(DataFolder::ReadText(Settings::kFileName), "s"), Settings{});

  Settings mine;
  mine.musicVolume = 0.3f;
  mine.effectsVolume = 0;
  mine.fullScreen = true;
  mine.wholePixelScaling = false;
  mine.onScreenControls = Settings::OnScreen::Off;
  mine.Save();
  Settings::LoadAndApply();
  EXPECT_EQ(Settings::current(), mine);
  EXPECT_FLOAT_EQ(Audio::groupVolume(Audio::Group::Music), 0.3f);
  EXPECT_TRUE(Graphics::IsFullscreen());
  EXPECT_FALSE(Camera::wholePixelScaling);
  EXPECT_EQ(Input::onScreenMode(), Input::OnScreenMode::Off);
}

TEST_F(OptionsTest, ADamagedFileIsReportedOnceKeptAsABackupAndReplacedByTheDefaults) {
  struct Case {
    const char* text;
    const char* what;
  };
  const Case cases[] = {
      {"{\"musicVolume\": 0.5,\n \"fullScreen\": tru}", "settings.json:2: not valid JSON"},
      {"[1, 2]", "settings.json: (top): expected an object"},
      {R"({"musicVolume": 1.5})", "settings.json: musicVolume: 1.5 is outside 0 to 1"},
      {R"({"effectsVolume": "loud"})", "settings.json: effectsVolume: expected a number from 0 to 1"},
      {R"({"fullScreen": 1})", "settings.json: fullScreen: expected true or false"},
      {R"({"onScreenControls": "sometimes"})", "settings.json: onScreenControls: expected \"auto\", \"on\" or \"off\""},
      {R"({"volume": 1})", "settings.json: volume: unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Log::ClearCapture();
    DataFolder::WriteText(Settings::kFileName, c.text);
    Settings::current().musicVolume = 0.1f;
    Settings::LoadAndApply();
    EXPECT_EQ(Errors(c.what), 1);
    EXPECT_EQ(Errors("using the default settings"), 1);
    EXPECT_EQ(Settings::current(), Settings{});
    EXPECT_FLOAT_EQ(Audio::groupVolume(Audio::Group::Music), 1);
    EXPECT_EQ(DataFolder::ReadText(Settings::kBackupName), c.text);
    EXPECT_EQ(DataFolder::ReadText(Settings::kFileName), Settings{}.ToText());
    // Replaced: the next start reads it without a word.
    Log::ClearCapture();
    Settings::LoadAndApply();
    EXPECT_EQ(Errors("using the default settings"), 0);
  }
}

TEST_F(OptionsTest, EachSettingTakesEffectAtOnceAndIsSaved) {
  Settings::LoadAndApply();
  ASSERT_NE(OpenOptions(), nullptr);
  EXPECT_EQ(Selected(), "Value");  // the music volume: a pad can go on at once
  Navigate(-1, 0);
  Navigate(-1, 0);
  EXPECT_FLOAT_EQ(Audio::groupVolume(Audio::Group::Music), 0.8f);
  EXPECT_EQ(Text(title, "Options/Main/Music/Value/Text"), "80%");
  EXPECT_FLOAT_EQ(Get<Image>(title, "Options/Main/Music/Value/Bar/Fill")->fillAmount, 0.8f);
  Navigate(1, 0);
  Navigate(1, 0);
  Navigate(1, 0);  // no further than 100%
  EXPECT_FLOAT_EQ(Audio::groupVolume(Audio::Group::Music), 1);

  Setting("Effects")->Step(-10);
  EXPECT_FLOAT_EQ(Audio::groupVolume(Audio::Group::Effects), 0);
  Setting("Display")->Step(1);
  EXPECT_TRUE(Graphics::IsFullscreen());
  Setting("Scale")->Step(1);
  EXPECT_FALSE(Camera::wholePixelScaling);
  Setting("OnScreen")->Step(1);
  EXPECT_TRUE(Input::isMobile());
  EXPECT_FALSE(OnScreenControls::IsShown());  // not over the screen's own buttons
  Setting("OnScreen")->Step(1);
  EXPECT_FALSE(Input::isMobile());

  Settings saved = Settings::FromText(DataFolder::ReadText(Settings::kFileName), "s");
  EXPECT_FLOAT_EQ(saved.effectsVolume, 0);
  EXPECT_TRUE(saved.fullScreen);
  EXPECT_FALSE(saved.wholePixelScaling);
  EXPECT_EQ(saved.onScreenControls, Settings::OnScreen::Off);

  // Cancel leaves for the title's slot list.
  Input::ScriptButton("Cancel", true);
  Step();
  Input::ScriptButton("Cancel", false);
  Step();
  EXPECT_FALSE(title->Find("Options")->activeSelf());
  EXPECT_TRUE(title->Find("FileMenu")->activeSelf());
  Setting("OnScreen")->SetValueWithoutNotify(1);
  Input::SetOnScreenMode(Input::OnScreenMode::On);
  // Left, the screen puts the layer back as it found it: hidden by the title under it, and
  // shown once the title is gone too.
  EXPECT_FALSE(OnScreenControls::IsShown());
  Engine::Destroy(title);
  Step();
  EXPECT_TRUE(OnScreenControls::IsShown());
}

TEST_F(OptionsTest, AFullScreenLeftByF11IsShownAsTheWindowWhenTheOptionsOpen) {
  Settings::current().fullScreen = true;
  Settings::current().Apply();
  Graphics::ToggleFullscreen();
  OpenOptions();
  EXPECT_EQ(Text(title, "Options/Main/Display/Value/Text"), "Window");
  EXPECT_FALSE(Settings::FromText(DataFolder::ReadText(Settings::kFileName), "s").fullScreen);
}

TEST_F(OptionsTest, ACellBindsTheNextKeyWhichNeitherPausesNorCancels) {
  OpenOptions();
  Press(title->Find("Options/Main/ControlsButton"));
  RealSeconds(0.2f);
  auto* controls = Get<Options_Controls>(title, "Options/Controls");
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(Selected(), "Key1");
  Press(&controls->Cell(4, 0)->entity());  // Jump's first key
  EXPECT_TRUE(controls->waiting());
  EXPECT_EQ(ButtonText(&controls->Cell(4, 0)->entity()), "...");
  Key("Escape");  // Pause and Cancel by default: bound, not obeyed
  EXPECT_FALSE(controls->waiting());
  EXPECT_TRUE(title->Find("Options/Controls")->activeSelf());
  EXPECT_EQ(ButtonText(&controls->Cell(4, 0)->entity()), "<color=#C0202A>Escape</color>");
  EXPECT_EQ(Text(title, "Options/Controls/Hint"), "<color=#FF8A80>Escape is Jump and Pause.</color>");

  // A pad button while a keyboard cell waits gives up; so does the wait running out.
  Press(&controls->Cell(4, 1)->entity());
  Input::ScriptPadButton(SDL_CONTROLLER_BUTTON_X, true);
  Step();
  Input::ScriptPadButton(SDL_CONTROLLER_BUTTON_X, false);
  Step();
  EXPECT_FALSE(controls->waiting());
  Press(&controls->Cell(4, 1)->entity());
  RealSeconds(Options_Controls::WAIT_SECONDS + 0.1f);
  EXPECT_FALSE(controls->waiting());
  EXPECT_EQ(Input::bindings().buttons.at("Jump").keys, (std::vector<int>{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_Z}));

  // The second cell: the file holds it, in the documented format, and the key jumps at once.
  Press(&controls->Cell(4, 1)->entity());
  Key("Q");
  const auto file = InputBindings::FromJson(nlohmann::json::parse(DataFolder::ReadText(InputBindings::kFileName)), "b");
  EXPECT_EQ(file.buttons.at("Jump").keys, (std::vector<int>{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_Q}));
  EXPECT_EQ(Text(title, "Options/Controls/Hint"), "<color=#FF8A80>Escape is Jump and Pause.</color>");
  Input::ScriptKey(SDL_SCANCODE_Q, true);
  Step();
  EXPECT_TRUE(Input::GetButton("Jump"));
  Input::ScriptKey(SDL_SCANCODE_Q, false);
  Step();

  Press(title->Find("Options/Controls/Reset"));
  EXPECT_EQ(Input::bindings().ToJson(), InputBindings::Defaults().ToJson());
  EXPECT_EQ(nlohmann::json::parse(DataFolder::ReadText(InputBindings::kFileName)), InputBindings::Defaults().ToJson());
  EXPECT_EQ(Text(title, "Options/Controls/Hint"), "The default controls are back.");
}

TEST_F(OptionsTest, ThePauseMenuOpensTheSameScreenAndBackReturnsToIt) {
  Entity* canvas = Make("PauseCanvas");
  Entity* pause = canvas->Find("PauseMenu");
  pause->SetActive(false);
  Step();
  pause->SetActive(true);
  Time::timeScale = 1.0f / 360;
  RealSeconds(0.2f);
  Press(canvas->Find("PauseMenu/Main/OptionsButton"));
  EXPECT_TRUE(canvas->Find("PauseMenu/Options")->activeInHierarchy());
  EXPECT_FALSE(canvas->Find("PauseMenu/Main")->activeSelf());
  RealSeconds(0.2f);
  EXPECT_EQ(Selected(), "Value");
  // Cancel (Escape is Pause too) leaves the controls for the settings, then for the main panel.
  Press(canvas->Find("PauseMenu/Options/Main/ControlsButton"));
  for (const char* shown : {"PauseMenu/Options/Main", "PauseMenu/Main"}) {
    Input::ScriptKey(SDL_SCANCODE_ESCAPE, true);
    Step();
    Input::ScriptKey(SDL_SCANCODE_ESCAPE, false);
    Step();
    EXPECT_TRUE(canvas->Find(shown)->activeInHierarchy()) << shown;
  }
  EXPECT_TRUE(pause->activeSelf());
  Press(canvas->Find("PauseMenu/Main/OptionsButton"));
  Press(canvas->Find("PauseMenu/Options/Main/Back"));
  EXPECT_FALSE(canvas->Find("PauseMenu/Options")->activeSelf());
  EXPECT_TRUE(canvas->Find("PauseMenu/Main")->activeSelf());
  EXPECT_TRUE(pause->activeSelf());
  Time::timeScale = 1;
}

TEST(RebindingTest, BindingASlotAndTheClashesItMakes) {
  const auto& actions = rebinding::Actions();
  const rebinding::Action& left = actions[0];
  const rebinding::Action& jump = actions[4];
  const rebinding::Action& submit = actions[8];
  InputBindings b = InputBindings::Defaults();
  // Slot 1 stands for the rest of the list: Submit's "Keypad Enter" and "Space" become one key.
  rebinding::Bind(b, submit, Device::Keyboard, 1, SDL_SCANCODE_Q);
  EXPECT_EQ(b.buttons["Submit"].keys, (std::vector<int>{SDL_SCANCODE_RETURN, SDL_SCANCODE_Q}));
  // A key already listed is not listed twice.
  rebinding::Bind(b, submit, Device::Keyboard, 0, SDL_SCANCODE_Q);
  EXPECT_EQ(b.buttons["Submit"].keys, (std::vector<int>{SDL_SCANCODE_Q}));
  // An empty list takes the key in either slot.
  b.axes["Horizontal"].negativePadButtons.clear();
  rebinding::Bind(b, left, Device::Pad, 1, SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(b.axes["Horizontal"].negativePadButtons, (std::vector<int>{SDL_CONTROLLER_BUTTON_X}));

  InputBindings d = InputBindings::Defaults();
  // Jump and Submit share Space and A by design: never read at the same moment.
  EXPECT_TRUE(rebinding::Clashes(d, jump, Device::Keyboard, SDL_SCANCODE_SPACE).empty());
  EXPECT_TRUE(rebinding::Clashes(d, jump, Device::Pad, SDL_CONTROLLER_BUTTON_A).empty());
  // The pad's X for Horizontal left clashes with Fire1 in play.
  EXPECT_EQ(rebinding::Clashes(b, left, Device::Pad, SDL_CONTROLLER_BUTTON_X),
            (std::vector<std::string>{"Fire1 (left hand)"}));
  // Up for Submit clashes with the menus' Vertical up.
  rebinding::Bind(d, submit, Device::Keyboard, 0, SDL_SCANCODE_UP);
  EXPECT_EQ(rebinding::Clashes(d, submit, Device::Keyboard, SDL_SCANCODE_UP),
            (std::vector<std::string>{"Vertical: up"}));
}

}  // namespace
}  // namespace halvik::test
