#pragma once
// Shared set-up for the world-object tests: every component registered, a fresh record, an
// event runner, a stand-in HUD that records its area text, a floating-text probe for the
// "DMG" pool, events written in code, and touches of trigger components by tagged colliders.
#include "events/DialogueHandler.h"
#include "events/RegisterEvents.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/RegisterRender.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/RegisterUI.h"
#include "player/GameObjectPool.h"
#include "player/RegisterPlayer.h"
#include "state/GameDataHolder.h"
#include "support/EngineTest.h"
#include "world/RegisterWorld.h"

#include <string>
#include <vector>

namespace halvik::test {

// Records "ShowText" with the position it was shown at.
class TextProbe : public Component {
 public:
  struct Shown {
    std::string text;
    Vec3 at;
  };
  static inline std::vector<Shown> shown;
  void ShowText(const std::string& s) { shown.push_back({s, transform().position()}); }
  bool HandleMessage(std::string_view name, const MessageArg& arg) override {
    static const MessageTable<TextProbe> table{{"ShowText", &TextProbe::ShowText}};
    return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
  }
};

// Stands in for the HUD: the exits write its area text by registered name and field.
class HudProbe : public Component {
 public:
  std::string worldMapText = "untouched";
  static void Fields(FieldTable<HudProbe>& t) { t.Add("worldMapText", &HudProbe::worldMapText); }
};

// <DialogueItem xsi:type="TYPE">FIELDS</DialogueItem> inside a whole event file.
inline TextAsset EventText(std::string name, const std::string& items) {
  return TextAsset{std::move(name),
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DialogueHolder "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n<items>\n" +
                       items + "\n</items>\n</DialogueHolder>\n"};
}
// An event that sets the event variable %which to `value`.
inline TextAsset MarkEvent(std::string name, int value) {
  return EventText(std::move(name), "<DialogueItem xsi:type=\"DialogueSetVar\"><varNameToSet>%which</varNameToSet><varValue>" +
                                        std::to_string(value) + "</varValue><alterType>SET</alterType></DialogueItem>");
}
// An event that waits `seconds` of real time.
inline TextAsset WaitEvent(std::string name, float seconds) {
  return EventText(std::move(name), "<DialogueItem xsi:type=\"DialogueWait\"><delay>" + std::to_string(seconds) +
                                        "</delay></DialogueItem>");
}

class WorldFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/tests/world/fixtures");
    Prefabs::Clear();
    Layers::Reload();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterUIComponents();
    RegisterEventComponents();
    RegisterPlayerComponents();
    RegisterWorldComponents();
    if (!ComponentRegistry::Has("TextProbe")) ComponentRegistry::Add<TextProbe>("TextProbe");
    if (!ComponentRegistry::Has("CameraUI")) ComponentRegistry::Add<HudProbe>("CameraUI");
    GameDataHolder::instance = GameData();
    TextProbe::shown.clear();
    DialogueHandler::ClearVars();
  }
  void TearDown() override {
    GameDataHolder::instance = GameData();
    TextProbe::shown.clear();
    EngineTest::TearDown();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    Prefabs::Clear();
    Layers::Reload();
  }

  DialogueHandler* MakeRunner() {
    Entity* e = Engine::CreateEntity("Runner");
    return e->AddComponent<DialogueHandler>();
  }
  HudProbe* MakeHud() { return Engine::CreateEntity("HUD")->AddComponent<HudProbe>(); }
  // A collider on an entity with the tag, to touch triggers with.
  Collider2D* MakeToucher(const std::string& tag = "Player") {
    Entity* e = Engine::CreateEntity("Toucher " + tag);
    e->tag = tag;
    return e->AddComponent<BoxCollider2D>();
  }
  // The floating texts of the "DMG" pool.
  static void MakeTextPool(int size = 5) { GameObjectPool::InitPoolItem("DMG", "TextProbe", size); }
  static void SetHero(int currentHero) { GameDataHolder::instance.currentHero = currentHero; }
};

}  // namespace halvik::test
