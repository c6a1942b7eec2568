/*
 * Gives the menu tests a complete engine without a window, plus helpers to drive it. MenuFixture
 * sets up assets, components, graphics, input and save data in that order before each test, and
 * undoes the lasting parts afterwards. Its helpers instantiate prefabs, fetch components by path
 * and script input. Scripted input takes effect only when a frame runs, so the input helpers step
 * once with the button or stick held and once after letting go. Nearly everything shared is
 * static, above all GameDataHolder::instance.
 */
#pragma once
// Shared set-up for the menu tests: the real assets and templates, every component they name,
// a headless software surface, scripted input, an empty data folder, and a fresh game record.
#include "events/DialogueHandler.h"
#include "events/RegisterEvents.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/Graphics.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/Sprite.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RegisterUI.h"
#include "player/RegisterPlayer.h"
#include "state/GameDataHolder.h"
#include "support/EngineTest.h"
#include "menus/PauseMenu.h"
#include "menus/RegisterMenus.h"
#include "world/RegisterWorld.h"

#include <filesystem>
#include <string>

namespace halvik::test {

// Counts what reaches the player entity.
class PlayerProbe : public Component {
 public:
  int poolInits = 0;
  void InitPoolForWeapons() { ++poolInits; }
  bool HandleMessage(std::string_view name, const MessageArg& arg) override {
    // The table is built once, on the first message. Names it doesn't know fall through to
    // Component, and the result is true if either one handled the message.
    static const MessageTable<PlayerProbe> table{{"InitPoolForWeapons", &PlayerProbe::InitPoolForWeapons}};
    return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
  }
};

class MenuFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    // Emptied after the root is set, so whatever is loaded next comes from these assets.
    SpriteSheet::ClearCache();
    Prefabs::Clear();
    Layers::Reload();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterUIComponents();
    RegisterEventComponents();
    RegisterPlayerComponents();
    RegisterWorldComponents();
    RegisterMenuComponents();
    // The name may still be registered from an earlier test in the same process.
    if (!ComponentRegistry::Has("PlayerProbe")) ComponentRegistry::Add<PlayerProbe>("PlayerProbe");
    Graphics::Shutdown();
    std::string error;
    // If this fails, GoogleTest skips the test body, which could not run without a surface.
    ASSERT_TRUE(Graphics::Init(GraphicsConfig{.headless = true, .width = 1280, .height = 720}, &error)) << error;
    Input::Install();
    Engine::AddHook(Engine::Phase::Render, [] { Graphics::Clear(); });
    ClearDataFolder();
    GameDataHolder::instance = GameData();
    // Comes last, so tests that search the log don't find messages from the set-up.
    Log::ClearCapture();
  }
  void TearDown() override {
    // A test that stopped early may have left a button held. The Step() below lets the input see
    // the release while the surface still exists.
    for (const char* b : {"Pause", "Submit", "Jump", "Fire1"}) Input::ScriptButton(b, false);
    Input::ScriptAxis("Vertical", 0);
    Step();
    Graphics::Shutdown();
    ClearDataFolder();
    GameDataHolder::instance = GameData();
    EngineTest::TearDown();
  }

  static void ClearDataFolder() {
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop, not an exception.
    for (const auto& f : std::filesystem::directory_iterator(DataFolder::Path(), ec)) {
      const std::string name = f.path().filename().string();
      // rfind at position 0 is a prefix test: "file1.dat" goes, "settings.json" stays. remove_all
      // also takes a directory that a test has put in a slot's place.
      if (name.rfind("file", 0) == 0) std::filesystem::remove_all(f.path(), ec);
    }
  }
  static void WriteSlotText(int slot, const std::string& text) {
    files::WriteTextAtomic(GameDataHolder::SlotPath(slot), text);
  }
  // A slot holding a new record with some values changed.
  static void WriteSlot(int slot, int story, int gold = 20, const std::string& scene = "Halvik_House1") {
    // NewFile and SaveFile work on the live record, so it is set aside and put back; the caller's
    // game is unchanged.
    GameData saved = GameDataHolder::instance;
    GameDataHolder::NewFile();
    GameDataHolder::instance.gameVars[0] = story;
    GameDataHolder::instance.nessaStats.gold = gold;
    GameDataHolder::instance.nessaStats.currentScene = scene;
    GameDataHolder::SaveFile(slot);
    GameDataHolder::instance = saved;
  }

  static Entity* Make(const char* prefab) {
    Entity* e = Prefabs::Instantiate(prefab, Vec3(0));
    // ASSERT can't be used in a function that returns a value, so a failed Make still hands the
    // null on to the caller.
    EXPECT_NE(e, nullptr) << prefab;
    return e;
  }
  // A wrong path fails the test here, but a missing component only gives null, so callers check
  // the result where that matters.
  template <class T>
  static T* Get(Entity* root, const char* path) {
    Entity* e = root ? root->Find(path) : nullptr;
    EXPECT_NE(e, nullptr) << path;
    return e ? e->GetComponent<T>() : nullptr;
  }
  static std::string Text(Entity* root, const char* path) {
    Label* l = Get<Label>(root, path);
    return l ? l->text : "<no label>";
  }
  // The text of the first label on a button.
  static std::string ButtonText(Entity* button) {
    Label* l = button ? button->GetComponentInChildren<Label>(true) : nullptr;
    return l ? l->text : "<no label>";
  }
  static std::string Selected() {
    Entity* e = EventSystem::currentSelectedGameObject();
    // Only the name is returned, so entities sharing one, such as the "Value" of each settings
    // row, can't be told apart.
    return e ? e->name : "";
  }
  // A press of a button as a player makes it: selected, then Submit for one frame.
  static void Submit() {
    Input::ScriptButton("Submit", true);
    Step();
    // Without a frame with the button up, the next Submit would look like the same press still
    // held.
    Input::ScriptButton("Submit", false);
    Step();
  }
  static void Press(Entity* button) {
    // Leaves only Press, not the calling test.
    ASSERT_NE(button, nullptr);
    EventSystem::SetSelectedGameObject(button);
    Submit();
  }
  // One navigation step (y +1 up, -1 down) through the pad stick.
  static void Navigate(int x, int y) {
    // A zero leaves its axis alone, and both axes are centred again below.
    if (y) Input::ScriptAxis("Vertical", float(y));
    if (x) Input::ScriptAxis("Horizontal", float(x));
    Step();
    Input::ScriptAxis("Vertical", 0);
    Input::ScriptAxis("Horizontal", 0);
    Step();
  }
  // Real seconds of frames (the menus' own timing ignores the time scale).
  static void RealSeconds(float s) { StepSeconds(s); }
  // A live reference into the record, so writes here are what the menus show and SaveFile stores.
  // Fetch it again after changing currentHero.
  static Hero& hero() { return GameDataHolder::instance.GetCurrentHero(); }
};

}  // namespace halvik::test
