#pragma once
// Shared set-up for the enemy tests: the real assets and templates, a player that records
// what reaches it (a DamageProbe), level geometry, a camera and pools of probes.
#include "enemies/Enemy.h"
#include "enemies/EnemyHealth.h"
#include "enemies/RegisterEnemies.h"
#include "events/DialogueHandler.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefabs.h"
#include "player/DamageMessage.h"
#include "player/GameObjectPool.h"
#include "player/RegisterPlayer.h"
#include "state/GameDataHolder.h"
#include "support/DamageProbe.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace halvik::test {

class EnemyFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    Prefabs::Clear();
    Layers::Reload();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterPlayerComponents();
    RegisterEnemyComponents();
    GameDataHolder::instance = GameData();
    DialogueHandler::IS_RUNNING = false;
  }
  void TearDown() override {
    GameDataHolder::instance = GameData();
    DialogueHandler::IS_RUNNING = false;
    EngineTest::TearDown();
  }

  static int Layer(const char* name) { return Layers::Index(name); }
  static void Physics(int steps) { Step(steps, Time::fixedDeltaTime); }

  // The player: tagged, on its own layer, a kinematic body (enemies do not shove it) and a
  // probe in place of its health.
  Entity* MakePlayer(Vec2 at) {
    Entity* p = Engine::CreateEntity("Player");
    p->tag = "Player";
    p->layer = Layer("Player");
    p->transform().SetPosition({at.x, at.y, 0});
    p->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    p->AddComponent<BoxCollider2D>()->size = {0.8f, 1.8f};
    player = p->AddComponent<DamageProbe>();
    return p;
  }

  // Level geometry: a static box on "Default".
  Entity* MakeWall(Vec2 center, Vec2 size) {
    Entity* e = Engine::CreateEntity("Wall");
    e->transform().SetPosition({center.x, center.y, 0});
    e->AddComponent<BoxCollider2D>()->size = size;
    return e;
  }
  // A floor whose top is at y = 0.
  Entity* MakeFloor(float x0 = -60, float x1 = 60) { return MakeWall({(x0 + x1) / 2, -0.5f}, {x1 - x0, 1}); }

  Entity* MakeCamera(Vec3 at) {
    Entity* e = Engine::CreateEntity("Main Camera");
    e->tag = "MainCamera";
    e->transform().SetPosition(at);
    e->AddComponent<Camera>();
    return e;
  }

  static int ActiveCount(std::string_view key) {
    int n = 0;
    auto it = GameObjectPool::gameObjectPool.find(key);
    if (it == GameObjectPool::gameObjectPool.end()) return -1;
    for (auto& e : it->second)
      if (e && e->activeSelf()) ++n;
    return n;
  }
  static std::vector<Entity*> Active(std::string_view key) {
    std::vector<Entity*> out;
    auto it = GameObjectPool::gameObjectPool.find(key);
    if (it == GameObjectPool::gameObjectPool.end()) return out;
    for (auto& e : it->second)
      if (e && e->activeSelf()) out.push_back(e.get());
    return out;
  }

  // A shot (or any pooled copy) seen when it was handed out.
  struct Release {
    float time;
    Vec3 position;
    Vec3 scale;
  };
  // Steps frames and records each copy of pool `key` that became active during them.
  std::vector<Release> StepWatching(std::string_view key, float seconds) {
    std::vector<Release> out;
    std::vector<bool> was;
    if (auto it = GameObjectPool::gameObjectPool.find(key); it != GameObjectPool::gameObjectPool.end())
      for (auto& e : it->second) was.push_back(e && e->activeSelf());
    const int frames = int(seconds / kFrame + 0.5f);
    for (int f = 0; f < frames; ++f) {
      Step();
      auto it = GameObjectPool::gameObjectPool.find(key);
      if (it == GameObjectPool::gameObjectPool.end()) continue;
      was.resize(it->second.size(), false);
      for (size_t i = 0; i < it->second.size(); ++i) {
        Entity* e = it->second[i].get();
        const bool on = e && e->activeSelf();
        if (on && !was[i]) out.push_back({Time::time, e->transform().position(), e->transform().localScale});
        was[i] = on;
      }
    }
    return out;
  }

  // An enemy made in code: a body of mass 1 that does not turn, a box, a sprite, health and
  // the kind T, its fields set by `setup` before it wakes.
  template <class T, class F>
  T* MakeEnemy(Vec2 at, F setup, Vec2 size = {0.8f, 0.8f}) {
    Engine::BeginBuild();
    Entity* e = Engine::CreateEntity("Enemy");
    e->layer = Layer("Enemy");
    e->transform().SetPosition({at.x, at.y, 0});
    auto* body = e->AddComponent<Rigidbody2D>();
    body->SetFreezeRotation(true);
    auto* box = e->AddComponent<BoxCollider2D>();
    box->size = size;
    box->friction = 0;
    e->AddComponent<SpriteRenderer>();
    e->AddComponent<EnemyHealth>();
    T* t = e->AddComponent<T>();
    setup(*t, *body);
    Engine::EndBuild(e);
    return t;
  }
  template <class T>
  T* MakeEnemy(Vec2 at) {
    return MakeEnemy<T>(at, [](T&, Rigidbody2D&) {});
  }

  // A template made at a place.
  static Entity* Spawn(const char* prefab, Vec2 at) { return Prefabs::Instantiate(prefab, {at.x, at.y, 0}); }

  DamageProbe* player = nullptr;
};

}  // namespace halvik::test
