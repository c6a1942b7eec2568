/*
 * Gives the physics tests a common fixture, builders for box entities and a component that writes
 * down callbacks. A test makes its entities, adds a Recorder where it wants to listen, advances
 * with Steps and then reads the log.
 */
#pragma once
// Helpers for physics tests: entities with bodies and colliders made in code.
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/scene/Engine.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace halvik::test {

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterPhysicsComponents();
  }

  // Without dynamic there is no Rigidbody2D and the box acts as fixed scenery. Position is the
  // box's centre, so {0, -0.5} with height 1 puts the top at 0.
  static Entity* Box(const std::string& name, Vec2 pos, Vec2 size, bool dynamic, int layer = 0) {
    Entity* e = Engine::CreateEntity(name);
    e->layer = layer;
    e->transform().SetPosition({pos.x, pos.y, 0});
    e->AddComponent<BoxCollider2D>()->size = size;
    if (dynamic) e->AddComponent<Rigidbody2D>();
    return e;
  }
  // Null for a box made without dynamic; the tests dereference the result unchecked.
  static Rigidbody2D* Body(Entity* e) { return e->GetComponent<Rigidbody2D>(); }
  // One physics step per frame: frames of exactly the fixed step.
  static void Steps(int n) { Step(n, Time::fixedDeltaTime); }
};

// Records the callbacks an entity receives.
class Recorder : public Component {
 public:
  std::vector<std::string> log;
  // Holds copies, so contacts can be examined after the callback has returned.
  std::vector<Collision2D> collisions;
  void OnTriggerEnter2D(Collider2D& other) override { log.push_back("enter " + other.entity().name); }
  void OnTriggerExit2D(Collider2D& other) override { log.push_back("exit " + other.entity().name); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    log.push_back("hit " + c.entity().name);
    collisions.push_back(c);
  }
  int Count(const std::string& line) const { return int(std::count(log.begin(), log.end(), line)); }
};

}  // namespace halvik::test
