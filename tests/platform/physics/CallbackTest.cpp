/*
 * Checks what the physics layer reports to components and to queries: trigger and collision
 * callbacks, rays and overlaps filtered by layer, and the order of work inside a frame. The
 * callback tests build entities in code, attach a Recorder or a small probe component, run frames
 * with Steps and then compare the recorded strings. Comparing a whole log, not just a count, makes
 * a repeated or misplaced callback fail as surely as a missing one. Layer names, the layer matrix
 * and the resource root are shared state, so a test that redirects them has to put them back.
 */
#include "PhysicsTestSupport.h"

#include "platform/physics/Collision2D.h"
#include "platform/core/Resources.h"
#include "platform/scene/Layers.h"

namespace halvik::test {
namespace {

using CallbackTest = PhysicsTest;

// Adds no Rigidbody2D, so the zone stays where it is put and the visitor has to bring the moving
// body.
Entity* Trigger(const std::string& name, Vec2 pos, Vec2 size) {
  Entity* e = Engine::CreateEntity(name);
  e->transform().SetPosition({pos.x, pos.y, 0});
  auto* box = e->AddComponent<BoxCollider2D>();
  box->size = size;
  box->isTrigger = true;
  return e;
}

// The zone reaches from x -1 to 1 and the mover is 0.5 wide, so they overlap while the mover's
// centre is between -1.25 and 1.25. Starting at -5 with speed 5, it enters after 0.75 s and leaves
// after 1.25 s; the steps run must cover more than that or the exit is never logged.
TEST_F(CallbackTest, TriggerEnterAndExitOncePerOverlapOnBothEntities) {
  Entity* zone = Trigger("zone", {0, 0}, {2, 2});
  auto* zoneLog = zone->AddComponent<Recorder>();
  Entity* mover = Engine::CreateEntity("mover");
  mover->transform().SetPosition({-5, 0, 0});
  // Two colliders on one body: still one enter and one exit for the pair of entities... per collider pair.
  mover->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
  auto* rb = mover->AddComponent<Rigidbody2D>();
  // Without this the mover would drop below the zone before it got there.
  rb->SetGravityScale(0);
  rb->SetVelocity({5, 0});
  auto* moverLog = mover->AddComponent<Recorder>();
  Steps(100);  // crosses the zone and leaves it
  EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"enter mover", "exit mover"}));
  EXPECT_EQ(moverLog->log, (std::vector<std::string>{"enter zone", "exit zone"}));
}

// The capsule spans y -1 to 1, well inside the 4 x 4 zone, so its several shapes all overlap at
// once. Reporting per shape instead of per collider would log the same enter several times.
TEST_F(CallbackTest, OneEnterForAColliderOfManyShapes) {
  Entity* zone = Trigger("zone", {0, 0}, {4, 4});
  auto* log = zone->AddComponent<Recorder>();
  Entity* capsule = Engine::CreateEntity("capsule");
  capsule->AddComponent<CapsuleCollider2D>()->size = {0.5f, 2};  // two circles and a box
  capsule->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  // With gravity off the capsule stays inside, so an exit in the log would be an error too.
  Steps(3);
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter capsule"}));
}

// The ground's top lies at y 0 and the ball's underside starts at 0.5, so it has speed when it
// lands. Both sides record the same contact, and the normal flips with the receiver: +1 for the
// ball, -1 for the ground.
TEST_F(CallbackTest, CollisionStartCarriesPointsAndNormalsTowardsReceiver) {
  Entity* ground = Box("ground", {0, -0.5f}, {10, 1}, false);
  auto* groundLog = ground->AddComponent<Recorder>();
  Entity* wall = Box("wall", {3, 2}, {1, 4}, false);
  auto* wallLog = wall->AddComponent<Recorder>();
  Entity* ball = Box("ball", {0, 1}, {1, 1}, true);
  // A box that tipped over would touch with a corner, and the straight normals expected below
  // would no longer hold.
  Body(ball)->SetFreezeRotation(true);
  auto* ballLog = ball->AddComponent<Recorder>();
  Steps(30);
  ASSERT_EQ(ballLog->Count("hit ground"), 1);
  ASSERT_EQ(groundLog->Count("hit ball"), 1);
  // This refers to an element of the recorder's vector, which may reallocate when another hit is
  // pushed, so it must not be read after the next Steps call.
  const Collision2D& landed = ballLog->collisions.at(0);
  ASSERT_GE(landed.contactCount(), 1);
  EXPECT_NEAR(landed.GetContact(0).normal.y, 1, 1e-5f);  // from the ground up to the ball
  EXPECT_NEAR(landed.GetContact(0).point.y, 0, 0.05f);
  EXPECT_NEAR(groundLog->collisions.at(0).GetContact(0).normal.y, -1, 1e-5f);
  EXPECT_LT(landed.relativeVelocity.y, -1);  // own velocity relative to the other's
  // Push it sideways into the wall: a contact whose normal has no vertical part.
  Body(ball)->SetVelocity({8, 0});
  // The gap between the ball's right face at 0.5 and the wall's left face at 2.5 is 2 units, about
  // a quarter of a second at speed 8.
  Steps(30);
  ASSERT_EQ(ballLog->Count("hit wall"), 1);
  EXPECT_EQ(wallLog->Count("hit ball"), 1);
  const Collision2D& side = ballLog->collisions.back();
  // Compared exactly, unlike the other normals: code that tests a wall normal's y against zero
  // relies on there being no rounding residue.
  EXPECT_EQ(side.GetContact(0).normal.y, 0.0f);
  EXPECT_NEAR(side.GetContact(0).normal.x, -1, 1e-5f);
  EXPECT_EQ(ballLog->Count("hit ground"), 1);  // resting contact is not reported again
}

// Deactivates or destroys an entity from inside a callback.
class Breaker : public Component {
 public:
  // Chooses what a collision does: true destroys the other entity, false switches off the
  // Breaker's own entity. The trigger callback ignores it.
  bool destroy = false;
  int calls = 0;
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++calls;
    if (destroy) Engine::Destroy(&c.entity());
    else entity().SetActive(false);
  }
  // Acts on the visitor, not on the entity that carries this component.
  void OnTriggerEnter2D(Collider2D& other) override {
    ++calls;
    other.entity().SetActive(false);
  }
};

TEST_F(CallbackTest, CallbackMayDeactivateOrDestroyEntities) {
  for (bool destroy : {false, true}) {
    // Each pass needs an empty world, since the first leaves its ground and shots behind; the
    // registration done in SetUp is then repeated.
    Engine::Reset();
    RegisterPhysicsComponents();
    Entity* ground = Box("ground", {0, -0.5f}, {10, 1}, false);
    // Held as a Ref because the destroying pass removes the ground together with this component,
    // which would leave a raw pointer dangling.
    Ref<Recorder> groundLog = ground->AddComponent<Recorder>();
    Ref<Entity> groundRef = ground;
    std::vector<Ref<Entity>> shots;
    for (int i = 0; i < 3; ++i) {
      // The shots stand at x 0, 2 and 4 over a ground reaching from -5 to 5, and share one height
      // so that they land together. The ground is therefore asked to be destroyed while other
      // shots still have their own hit to receive.
      Entity* s = Box("shot", {float(i) * 2, 1}, {0.5f, 0.5f}, true);
      s->AddComponent<Breaker>()->destroy = destroy;
      shots.emplace_back(s);
    }
    Steps(60);
    for (auto& s : shots) {
      ASSERT_TRUE(s);
      // One call per shot, even though an earlier shot's callback may already have changed the
      // world.
      EXPECT_EQ(s->GetComponent<Breaker>()->calls, 1);
    }
    if (destroy) {
      EXPECT_FALSE(groundRef);  // gone at the end of that frame; the shots fall on
      // The slab filled y -1 to 0, so a shot below -1 has passed through the place where it was.
      for (auto& s : shots) EXPECT_LT(s->transform().position().y, -1);
    } else {
      // Every shot switched itself off; the ground still heard of each of them.
      EXPECT_EQ(groundLog->Count("hit shot"), 3);
      for (auto& s : shots) EXPECT_FALSE(s->activeSelf());
    }
  }
}

// The mover's right side starts at -2.75 and meets the zone's edge at -1 after 1.75 units. Breaker
// then switches the mover off inside the enter callback, and the zone must still log both that
// enter and a matching exit, or enters and exits would stop pairing up.
TEST_F(CallbackTest, TriggerDeactivatingTheVisitor) {
  Entity* zone = Trigger("zone", {0, 0}, {2, 2});
  zone->AddComponent<Breaker>();
  auto* zoneLog = zone->AddComponent<Recorder>();
  Entity* mover = Box("mover", {-3, 0}, {0.5f, 0.5f}, true);
  Body(mover)->SetGravityScale(0);
  Body(mover)->SetVelocity({10, 0});
  Steps(30);
  EXPECT_FALSE(mover->activeSelf());
  EXPECT_EQ(zoneLog->log, (std::vector<std::string>{"enter mover", "exit mover"}));
  // Back in the zone: a new overlap, a new enter.
  mover->SetActive(true);
  // The mover was switched off while overlapping, so switching it on again puts it straight back
  // in the zone.
  Steps(2);
  EXPECT_EQ(zoneLog->Count("enter mover"), 2);
}

TEST_F(CallbackTest, RaycastAgainstLayerMask) {
  int enemy = Layers::Index("Enemy");
  int player = Layers::Index("Player");
  // Box puts entities on layer 0 unless told otherwise, so the ground belongs to the "Default"
  // mask only if that name has index 0.
  ASSERT_EQ(Layers::Index("Default"), 0);
  ASSERT_GT(enemy, 0);
  ASSERT_GT(player, 0);
  Box("ground", {0, -0.5f}, {10, 1}, false);
  Box("enemy", {0, 2}, {1, 1}, false, enemy);
  Entity* hero = Box("hero", {0, 5}, {1, 1}, false, player);
  int mask = Layers::Mask({"Default", "Enemy"});
  // No step has run since the boxes were made, so queries must see new colliders at once. The
  // enemy fills y 1.5 to 2.5, hence a hit 2.5 below the origin at y 5.
  RaycastHit2D hit = Physics2D::Raycast({0, 5}, {0, -1}, 10, mask);  // from inside the hero: not on the mask
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.entity()->name, "enemy");
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
  // With the enemy's layer off the mask, the same ray goes on to the ground.
  EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, -1}, 10, Layers::Mask({"Default"})).entity()->name, "ground");
  // A length of 2 ends at y 3, half a unit above the enemy.
  EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, 2, mask));  // too short
  EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, -1}, 10).entity(), hero);  // starts inside the hero
  EXPECT_EQ(Physics2D::RaycastAll({0, 5}, {0, -1}, 10).size(), 3u);
  EXPECT_EQ(Physics2D::OverlapCircle({0, 2}, 0.2f, mask)->entity().name, "enemy");
  // The query box covers y -1 to 3, which takes in the ground and the enemy but not the hero,
  // whose box begins at 4.5.
  EXPECT_EQ(Physics2D::OverlapBoxAll({0, 1}, {1, 4}, 0).size(), 2u);
}

// The first ray starts inside the door's trigger and must reach the ground's top at -1.5. With the
// flag on, a ray from y 3 stops at the door instead.
TEST_F(CallbackTest, RaysPassTriggersAndDisabledColliders) {
  Entity* door = Trigger("door", {0, 0}, {2, 2});
  Entity* ground = Box("ground", {0, -2}, {4, 1}, false);
  EXPECT_EQ(Physics2D::Raycast({0, 0.5f}, {0, -1}, 5).entity(), ground);
  Physics2D::queriesHitTriggers = true;
  EXPECT_EQ(Physics2D::Raycast({0, 3}, {0, -1}, 5).entity(), door);
  // The flag is shared by all queries, so it is turned off again here; the last check also needs
  // it off, as the door would otherwise be hit.
  Physics2D::queriesHitTriggers = false;
  ground->GetComponent<BoxCollider2D>()->SetEnabled(false);
  EXPECT_FALSE(Physics2D::Raycast({0, 0.5f}, {0, -1}, 5));
  (void)door;
}

// The ignore matrix is symmetric, so pairs are asked in both orders.
TEST_F(CallbackTest, LayerMatrixFromDataFile) {
  int shot = Layers::Index("PlayerShot");
  int player = Layers::Index("Player");
  int enemy = Layers::Index("Enemy");
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(shot, player));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(player, shot));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(shot, enemy));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(player, enemy));
  // A player shot flies through the hero and stops on an enemy.
  Entity* hero = Box("hero", {0, 0}, {1, 2}, false, player);
  auto* heroLog = hero->AddComponent<Recorder>();
  Box("enemy", {4, 0}, {1, 2}, false, enemy)->AddComponent<Recorder>();
  Entity* s = Box("shot", {-2, 0}, {0.25f, 0.25f}, true, shot);
  Body(s)->SetGravityScale(0);
  Body(s)->SetVelocity({10, 0});
  auto* shotLog = s->AddComponent<Recorder>();
  Steps(40);
  EXPECT_EQ(heroLog->log.size(), 0u);
  EXPECT_EQ(shotLog->log, (std::vector<std::string>{"hit enemy"}));
  // The enemy's near face is at x 3.5, so a shot short of 4 was stopped there and did not pass
  // through.
  EXPECT_LT(s->transform().position().x, 4);
  // Changing an entity's layer at run time takes effect.
  Physics2D::IgnoreLayerCollision(shot, enemy);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(enemy, shot));
}

}  // namespace
}  // namespace halvik::test

namespace halvik::test {
namespace {

// Changing a collider's size or its entity's scale must keep the contacts it already has. If a
// reshaped collider counted as a new one, the loop would add further enter and hit lines to the
// logs.
TEST_F(CallbackTest, ReshapingAColliderIsNoNewContact) {
  Entity* zone = Engine::CreateEntity("zone");
  auto* box = zone->AddComponent<BoxCollider2D>();
  box->size = {2, 2};
  box->isTrigger = true;
  auto* log = zone->AddComponent<Recorder>();
  Entity* ground = Box("ground", {0, -0.5f}, {10, 1}, false);
  Entity* crate = Box("crate", {0, 0.5f}, {1, 1}, true);
  auto* crateLog = crate->AddComponent<Recorder>();
  Steps(5);
  ASSERT_EQ(log->log, (std::vector<std::string>{"enter crate"}));
  ASSERT_EQ(crateLog->Count("hit ground"), 1);
  for (int i = 0; i < 10; ++i) {  // a squash tween on both
    box->size = {2 + 0.1f * float(i), 2};
    ground->transform().localScale = {1 + 0.01f * float(i), 1, 1};
    Steps(1);
  }
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter crate"}));
  EXPECT_EQ(crateLog->Count("hit ground"), 1);
  // The trigger now covers y 4.95 to 5.05 while the crate fills 0 to 1, so a single step must be
  // enough to report the exit.
  box->size = {0.1f, 0.1f};  // shrunk away from the crate: now it has left
  box->offset = {0, 5};
  Steps(1);
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter crate", "exit crate"}));
}

}  // namespace
}  // namespace halvik::test

namespace halvik::test {
namespace {

// Notes when, within a frame, it sees its body move and hears of its landing.
class OrderProbe : public Component {
 public:
  // Borrowed from the test and used without a null check, so it has to be set before the first
  // frame runs.
  std::vector<std::string>* out = nullptr;
  void FixedUpdate() override { out->push_back("fixed"); }
  void OnCollisionEnter2D(const Collision2D&) override { out->push_back("hit"); }
  void Update() override { out->push_back("update"); }
};

TEST_F(CallbackTest, StepRunsAfterFixedUpdateAndCallbacksBeforeFixedStepRoutines) {
  Box("ground", {0, -0.5f}, {10, 1}, false);
  // A gap of 0.02 leaves the crate untouched at first but near enough to land in the very first
  // physics step.
  Entity* crate = Box("crate", {0, 0.52f}, {1, 1}, true);
  std::vector<std::string> order;
  auto* probe = crate->AddComponent<OrderProbe>();
  probe->out = &order;
  // A frame of zero length runs Update but no fixed step, which accounts for the first "update" in
  // the expected order.
  Step(1, 0);  // start the components
  // The list is passed as a parameter because a coroutine keeps copies of its parameters, while
  // captures would live in the temporary lambda and be gone when the routine resumes.
  probe->StartRoutine([](std::vector<std::string>* out) -> Routine {
    co_await WaitForFixedUpdate();
    out->push_back("routine");
  }(&order));
  Steps(1);
  EXPECT_EQ(order, (std::vector<std::string>{"update", "fixed", "hit", "routine", "update"}));
  // With a tiny time scale no step runs at all.
  Time::timeScale = 0.00002f;
  Vec3 at = crate->transform().position();
  // Given a speed so that even one step would shift the position, which is then compared exactly.
  Body(crate)->SetVelocity({5, 0});
  Step(30);
  EXPECT_EQ(crate->transform().position(), at);
}

}  // namespace
}  // namespace halvik::test

namespace halvik::test {
namespace {

// The layer files are read from the resource root, so the root is pointed at a fixture and the
// layers reloaded. The bad name surfaces as a DataError on the first matrix lookup, and the text
// is searched for both the file and the quoted name.
TEST_F(CallbackTest, MisspelledLayerInTheMatrixNamesFileAndLayer) {
  Resources::SetRoot(HALVIK_SOURCE_DIR "/tests/platform/physics/fixtures/badlayers");
  Layers::Reload();
  try {
    Physics2D::GetIgnoreLayerCollision(0, 8);
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("assets/layers.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("\"Playr\""), std::string::npos) << e.what();
  }
  // Later tests in the same process use the shared root and layers, so both are restored. The
  // checks above are EXPECTs, not ASSERTs, so a failed one still gets here.
  Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
  Layers::Reload();
}

}  // namespace
}  // namespace halvik::test
