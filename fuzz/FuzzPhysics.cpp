// Bodies from fuzzed templates: the JSON is made into an entity tree (the engine's components
// known), every root with a collider gets a body if it has none, and the world
// steps a second over a floor while rays, overlaps and moves probe it. Box2D must never
// assert, and every body must stay at a finite place.
#include "FuzzSupport.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RegisterRender.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/RegisterUI.h"

#include <nlohmann/json.hpp>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace halvik;
  fuzz::QuietLog();
  Json json = Json::parse(fuzz::AsText(data, size), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return 0;
  static bool registered = [] {
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterUIComponents();
    return true;
  }();
  (void)registered;
  Engine::Reset();
  try {
    Entity* floor = Engine::CreateEntity("Floor");
    floor->transform().SetPosition({0, -2, 0});
    floor->AddComponent<BoxCollider2D>()->size = {40, 1};
    Entity* root = Prefabs::Build(json, "prefabs/Fuzz.json", nullptr);
    std::vector<Entity*> all;
    auto collect = [&](auto&& self, Entity* e) -> void {
      all.push_back(e);
      for (Entity* c : e->children()) self(self, c);
    };
    collect(collect, root);
    for (Entity* e : all)
      if (e->GetComponent<Collider2D>() && !e->GetComponent<Rigidbody2D>() && !e->parent()) e->AddComponent<Rigidbody2D>();
    for (int i = 0; i < 60; ++i) {
      Engine::Step(1.0f / 60.0f);
      for (Entity* e : all) {
        Vec3 p = e->transform().position();
        Vec2 at(p.x, p.y);
        (void)Physics2D::Raycast(at, {0, -1}, 5);
        (void)Physics2D::OverlapBoxAll(at, {p.z, 1}, p.x, ~0);
        (void)Physics2D::OverlapCircle(at, p.y, ~0);
        if (auto* cc = e->GetComponent<CharacterController>()) cc->Move({p.y, -p.x, 0});
      }
    }
    for (Entity* e : all)
      if (auto* rb = e->GetComponent<Rigidbody2D>()) {
        Vec2 at = rb->position();
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) fuzz::Broken("a body left the finite world", e->name);
      }
  } catch (const DataError&) {
  }
  Engine::Reset();
  return 0;
}
