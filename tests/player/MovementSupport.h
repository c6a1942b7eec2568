#pragma once
// Shared set-up for the controller, chapter, encounter and camera tests: a player made in code
// (known mass, colliders on the "Player" layer, a hero sprite with an animator), level
// geometry, fixture templates under tests/player/MovementFixtures, scripted input.
#include "events/DialogueHandler.h"
#include "events/RegisterEvents.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RegisterUI.h"
#include "player/DamageMessage.h"
#include "player/GameObjectPool.h"
#include "player/ItemMSG.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMovement.h"
#include "player/RegisterPlayer.h"
#include "state/GameDataHolder.h"
#include "support/DamageProbe.h"
#include "support/EngineTest.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace halvik::test {

// Stands in for a hand item: records each "InitItem" and switches itself off after a frame's
// worth of physics, like a short swing.
class MovementHandProbe : public Component {
 public:
  std::string kind;
  static inline std::vector<std::pair<std::string, ItemMSG>> uses;
  static void Fields(FieldTable<MovementHandProbe>& t) { t.Add("kind", &MovementHandProbe::kind); }
  void InitItem(const ItemMSG& msg) { uses.emplace_back(kind, msg); }
  bool HandleMessage(std::string_view name, const MessageArg& arg) override {
    static const MessageTable<MovementHandProbe> table{{"InitItem", &MovementHandProbe::InitItem}};
    return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
  }
};

// The world library's persistent-root marker: keeps its entity across scene loads.
class MovementBoilerRoot : public Component {
 public:
  void Awake() override { Engine::DontDestroyOnLoad(&entity()); }
};

inline void RegisterMovementComponents() {
  RegisterRenderComponents();
  RegisterPhysicsComponents();
  RegisterAnimComponents();
  RegisterAudioComponents();
  RegisterUIComponents();
  RegisterEventComponents();
  RegisterPlayerComponents();
  ComponentRegistry::Add<MovementHandProbe>("MovementHandProbe");
  DamageProbe::Register();
  if (!ComponentRegistry::Has("BoilerRoot")) ComponentRegistry::Add<MovementBoilerRoot>("BoilerRoot");
}

class MovementFixture : public EngineTest {
 protected:
  static constexpr float kMass = 2.0f;

  void SetUp() override {
    EngineTest::SetUp();
    SetRoot(HALVIK_SOURCE_DIR "/tests/player/MovementFixtures");
    Layers::Reload();
    RegisterMovementComponents();
    Input::Reset();
    Input::Install();
    GameDataHolder::instance = GameData();
    MovementHandProbe::uses.clear();
  }
  void TearDown() override {
    Input::Reset();
    GameDataHolder::instance = GameData();
    MovementHandProbe::uses.clear();
    EngineTest::TearDown();
    SetRoot(HALVIK_SOURCE_DIR "/assets");
  }
  static void SetRoot(const char* root) {
    Resources::SetRoot(root);
    Prefabs::Clear();
  }

  static int Layer(const char* name) { return Layers::Index(name); }

  // The player: a body of known mass standing at `at` (its feet), a side-view capsule and a
  // world-map circle on "Player", a hero sprite child with the test animator.
  Entity* MakePlayer(Vec2 at = {0, 0}) {
    Entity* p = Engine::CreateEntity("Player");
    p->tag = "Player";
    p->layer = Layer("Player");
    p->transform().SetPosition({at.x, at.y, 0});
    body = p->AddComponent<Rigidbody2D>();
    body->SetMass(kMass);
    body->SetFreezeRotation(true);
    Entity* side = Engine::CreateEntity("SideCollider", p);
    side->layer = Layer("Player");
    auto* capsule = side->AddComponent<CapsuleCollider2D>();
    capsule->size = {0.6f, 1.4f};
    capsule->offset = {0, 0.7f};
    capsule->friction = 0;
    Entity* map = Engine::CreateEntity("MapCollider", p);
    map->layer = Layer("Player");
    auto* circle = map->AddComponent<CircleCollider2D>();
    circle->radius = 0.3f;
    circle->SetEnabled(false);
    Entity* sprite = Engine::CreateEntity("Nessa", p);
    sprite->layer = Layer("Player");
    rend = sprite->AddComponent<SpriteRenderer>();
    anim = sprite->AddComponent<Animator>();
    anim->controller = AnimatorController::Load("MovementHero");
    health = p->AddComponent<PlayerHealth>();
    movement = p->AddComponent<PlayerMovement>();
    movement->colliderSideScroll = capsule;
    movement->colliderWmap = circle;
    return p;
  }

  // Level geometry on "Default".
  static Entity* MakeBlock(Vec2 center, Vec2 size, const char* layer = "Default") {
    Entity* e = Engine::CreateEntity("Block");
    e->layer = Layer(layer);
    e->transform().SetPosition({center.x, center.y, 0});
    e->AddComponent<BoxCollider2D>()->size = size;
    return e;
  }
  // A wide floor whose top is at y = 0.
  static Entity* MakeFloor() { return MakeBlock({0, -0.5f}, {200, 1}); }

  static void Physics(int steps = 1) { Step(steps, Time::fixedDeltaTime); }

  // Steps frames until `done`, giving the background scene loader real time as it would have
  // in play; false after `maxFrames`.
  static bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
      if (SceneManager::IsLoading()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  // An event that holds the runner until the test lets it go.
  DialogueHandler* MakeRunner() {
    Entity* e = Engine::CreateEntity("DialogueHandler");
    return e->AddComponent<DialogueHandler>();
  }

  Rigidbody2D* body = nullptr;
  SpriteRenderer* rend = nullptr;
  Animator* anim = nullptr;
  PlayerHealth* health = nullptr;
  PlayerMovement* movement = nullptr;
};

}  // namespace halvik::test
