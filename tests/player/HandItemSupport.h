#pragma once
// Shared set-up for the hand-item, health and level-up tests: the real assets, the components
// their templates name, a player entity and enemies made in code.
#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/RegisterUI.h"
#include "player/DamageMessage.h"
#include "player/GameObjectPool.h"
#include "player/PlayerHealth.h"
#include "player/RegisterPlayer.h"
#include "state/GameDataHolder.h"
#include "support/DamageProbe.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace halvik::test {

inline void RegisterEverythingTheTemplatesName() {
  RegisterRenderComponents();
  RegisterPhysicsComponents();
  RegisterAnimComponents();
  RegisterAudioComponents();
  RegisterUIComponents();
  RegisterPlayerComponents();
}

// Item character -> template path, by the path rule: lower-case and digits below LowerItems.
inline std::string ItemTemplatePath(char16_t c) {
  const bool lower = !(c >= u'A' && c <= u'Z');
  return std::string(lower ? "LowerItems/Item" : "Items/Item") + char(c);
}

class PlayerFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    Prefabs::Clear();
    Layers::Reload();
    RegisterEverythingTheTemplatesName();
    GameDataHolder::instance = GameData();
  }
  void TearDown() override {
    GameDataHolder::instance = GameData();
    EngineTest::TearDown();
  }

  static int Layer(const char* name) { return Layers::Index(name); }

  // The player as its template has it for these purposes: tagged, on its own layer, a body
  // that does not fall, a sprite and its health.
  Entity* MakePlayer(Vec2 at = {0, 0}) {
    Entity* p = Engine::CreateEntity("Player");
    p->tag = "Player";
    p->layer = Layer("Player");
    p->transform().SetPosition({at.x, at.y, 0});
    auto* body = p->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
    p->AddComponent<BoxCollider2D>()->size = {0.8f, 1.8f};
    p->AddComponent<SpriteRenderer>();
    p->AddComponent<PlayerHealth>();
    return p;
  }

  // An enemy that records what reaches it.
  Entity* MakeEnemy(Vec2 at, Vec2 size = {1, 1}, const char* layer = "Enemy") {
    Entity* e = Engine::CreateEntity("Enemy");
    e->layer = Layer(layer);
    e->transform().SetPosition({at.x, at.y, 0});
    e->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    e->AddComponent<BoxCollider2D>()->size = size;
    e->AddComponent<DamageProbe>();
    return e;
  }

  // Level geometry: a static box on "Default".
  Entity* MakeWall(Vec2 at, Vec2 size) {
    Entity* e = Engine::CreateEntity("Wall");
    e->transform().SetPosition({at.x, at.y, 0});
    e->AddComponent<BoxCollider2D>()->size = size;
    return e;
  }

  // A "DMG" pool of probes, made in code.
  static std::vector<DamageProbe*> MakeTextPool(int size = 20) { return MakeProbePool("DMG", size); }

  static void Physics(int steps) { Step(steps, Time::fixedDeltaTime); }
};

}  // namespace halvik::test
