#include "PhysicsTestSupport.h"

#include "platform/physics/Collision2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefabs.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace halvik::test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, ForceOverOneStepChangesVelocityByForceTimesStepOverMass) {
  struct Case {
    float mass;
    Vec2 force;
  };
  for (Case c : {Case{1, {100, 0}}, Case{2, {120, 0}}, Case{0.5f, {0, 1800}}, Case{4, {-60, 150}}}) {
    Engine::Reset();
    RegisterPhysicsComponents();
    Entity* e = Box("b", {0, 10}, {1, 1}, true);
    Rigidbody2D* rb = Body(e);
    rb->SetMass(c.mass);
    rb->SetGravityScale(0);
    rb->AddForce(c.force);
    Steps(1);
    Vec2 expected = c.force * Time::fixedDeltaTime / c.mass;
    EXPECT_NEAR(rb->velocity().x, expected.x, 1e-4f) << c.mass;
    EXPECT_NEAR(rb->velocity().y, expected.y, 1e-4f) << c.mass;
    Steps(1);  // a force lasts one step only
    EXPECT_NEAR(rb->velocity().x, expected.x, 1e-4f);
  }
}

TEST_F(BodyTest, ImpulseChangesVelocityAtOnce) {
  Rigidbody2D* rb = Body(Box("b", {0, 10}, {1, 1}, true));
  rb->SetMass(2);
  rb->AddForce({0, 150}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().y, 75, 1e-4f);
}

TEST_F(BodyTest, GravityScaleDragAndWorldGravity) {
  Rigidbody2D* a = Body(Box("a", {0, 100}, {1, 1}, true));
  Rigidbody2D* b = Body(Box("b", {5, 100}, {1, 1}, true));
  Rigidbody2D* c = Body(Box("c", {10, 100}, {1, 1}, true));
  b->SetGravityScale(6);
  c->SetGravityScale(0);
  c->SetVelocity({10, 0});
  c->SetDrag(2);
  Steps(10);
  float t = 10 * Time::fixedDeltaTime;
  EXPECT_NEAR(a->velocity().y, -9.81f * t, 1e-3f);
  EXPECT_NEAR(b->velocity().y, -9.81f * 6 * t, 1e-2f);
  EXPECT_NEAR(c->velocity().x, 10 * std::pow(1 / (1 + 0.02f * 2), 10.0f), 1e-3f);
  EXPECT_FLOAT_EQ(c->velocity().y, 0);
  Physics2D::gravity = {0, 0};
  Vec2 before = a->velocity();
  Steps(5);
  EXPECT_NEAR(a->velocity().y, before.y, 1e-5f);
}

TEST_F(BodyTest, BodyWritesTransformKeepingZAndFollowsCodeMoves) {
  Entity* e = Box("b", {0, 10}, {1, 1}, true);
  e->transform().SetPosition({0, 10, 3});
  Body(e)->SetGravityScale(0);
  Body(e)->SetVelocity({5, 0});
  Steps(10);
  EXPECT_NEAR(e->transform().position().x, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(e->transform().position().z, 3);
  e->transform().SetPosition({-20, 4, 3});  // a teleport by code
  Steps(1);
  EXPECT_NEAR(Body(e)->position().x, -20 + 0.1f, 1e-4f);
  EXPECT_NEAR(Body(e)->position().y, 4, 1e-4f);
}

TEST_F(BodyTest, FallingBoxRestsOnStaticGround) {
  Box("ground", {0, -0.5f}, {20, 1}, false);
  Entity* b = Box("b", {0, 3}, {1, 1}, true);
  Steps(150);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(Body(b)->velocity().y, 0, 1e-3f);
}

// A body pushed into a wall by a steady force while it falls: side friction holds it up the
// wall; without it the body falls as if the wall were not there. On the floor both stop.
TEST_F(BodyTest, WithoutSideFrictionAPushedBodySlidesDownWallsButStillStopsOnTheFloor) {
  struct Case {
    bool sideFriction;
    float wallFriction;
    bool clings;
  };
  for (Case c : {Case{true, 0.4f, true}, Case{false, 0.4f, false}, Case{false, 1.0f, false}}) {
    Engine::Reset();
    RegisterPhysicsComponents();
    Box("floor", {0, -0.5f}, {40, 1}, false);
    Entity* wall = Box("wall", {1.5f, 10}, {1, 20}, false);
    wall->GetComponent<BoxCollider2D>()->friction = c.wallFriction;
    Entity* e = Box("b", {0.49f, 8}, {1, 1}, true);
    e->GetComponent<BoxCollider2D>()->sideFriction = c.sideFriction;
    Rigidbody2D* rb = Body(e);
    rb->SetFreezeRotation(true);
    rb->SetMass(1.7f);
    rb->SetGravityScale(6);
    const int steps = 15;
    for (int i = 0; i < steps; ++i) {
      rb->AddForce({120, 0});
      Steps(1);
    }
    const float freeFall = 9.81f * 6 * Time::fixedDeltaTime * steps;
    if (c.clings)
      EXPECT_GT(rb->velocity().y, -0.8f * freeFall) << c.wallFriction;
    else
      EXPECT_NEAR(rb->velocity().y, -freeFall, 0.02f * freeFall) << c.wallFriction;
    // Landed and pushed away from the wall, then let go: the footing's friction stops it.
    Steps(60);
    rb->SetVelocity({-5, 0});
    Steps(25);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-3f) << c.sideFriction;
    EXPECT_NEAR(e->transform().position().y, 0.5f, 0.03f) << c.sideFriction;
  }
}

TEST_F(BodyTest, KinematicIgnoresGravityAndMovePositionArrivesInOneStep) {
  Entity* k = Box("k", {0, 0}, {1, 1}, true);
  Body(k)->SetBodyType(RigidbodyType2D::Kinematic);
  Steps(5);
  EXPECT_FLOAT_EQ(k->transform().position().y, 0);
  Body(k)->MovePosition({1, 0.5f});
  Steps(1);
  EXPECT_NEAR(k->transform().position().x, 1, 1e-4f);
  EXPECT_NEAR(k->transform().position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(glm::length(Body(k)->velocity()), 0, 1e-5f);
}

TEST_F(BodyTest, FreezeRotationKeepsBoxUpright) {
  Box("ground", {0, -0.5f}, {20, 1}, false);
  Entity* b = Box("b", {0, 2}, {1, 1}, true);
  Body(b)->SetFreezeRotation(true);
  Body(b)->AddForce({0, 0}, ForceMode2D::Impulse);
  Body(b)->AddTorque(50, ForceMode2D::Impulse);
  Steps(20);
  EXPECT_FLOAT_EQ(Body(b)->rotation(), 0);
}

TEST_F(BodyTest, InactiveEntityLeavesSimulationAndComesBackWhereItWas) {
  Box("ground", {0, -0.5f}, {20, 1}, false);
  Entity* b = Box("b", {0, 5}, {1, 1}, true);
  Steps(10);
  Vec3 at = b->transform().position();
  b->SetActive(false);
  EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, -1}, 20) && Physics2D::Raycast({0, 10}, {0, -1}, 20).entity() == b);
  Steps(50);
  EXPECT_EQ(b->transform().position(), at);
  b->SetActive(true);
  RaycastHit2D hit = Physics2D::Raycast({0, 10}, {0, -1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.entity(), b);
  Steps(100);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);  // falls on from there
}

TEST_F(BodyTest, ColliderOnChildMovesWithParentBody) {
  Entity* parent = Engine::CreateEntity("p");
  parent->transform().SetPosition({0, 10, 0});
  parent->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  Entity* child = Engine::CreateEntity("c", parent);
  child->transform().localPosition = {2, 0, 0};
  auto* col = child->AddComponent<BoxCollider2D>();
  Steps(1);
  EXPECT_EQ(col->attachedRigidbody(), parent->GetComponent<Rigidbody2D>());
  parent->GetComponent<Rigidbody2D>()->SetVelocity({0, -5});
  Steps(10);
  RaycastHit2D hit = Physics2D::Raycast({2, 20}, {0, -1}, 30);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, col);
  EXPECT_NEAR(hit.point.y, 9 + 0.5f, 1e-3f);
  // Scaled (mirrored) entities mirror the collider's offset.
  col->offset = {1, 0};
  child->transform().localScale = {-1, 1, 1};
  Steps(1);
  EXPECT_NEAR(col->bounds().center.x, 1, 1e-4f);
  EXPECT_EQ(Physics2D::Raycast({1, 20}, {0, -1}, 30).collider, col);
}

TEST_F(BodyTest, BoundsOfShapes) {
  Entity* e = Box("b", {3, 4}, {2, 1}, false);
  auto* box = e->GetComponent<BoxCollider2D>();
  box->offset = {0, 0.5f};
  Bounds b = box->bounds();
  EXPECT_NEAR(b.center.x, 3, 1e-5f);
  EXPECT_NEAR(b.center.y, 4.5f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 1, 1e-5f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
  auto* circle = Engine::CreateEntity("c")->AddComponent<CircleCollider2D>();
  circle->radius = 2;
  circle->transform().localScale = {1, 0.5f, 1};
  EXPECT_NEAR(circle->bounds().extents.x, 2, 1e-5f);
}

TEST_F(BodyTest, PrefabFieldsSetBodyAndCollider) {
  Json data = Json::parse(R"({"name": "Crate", "layer": "Enemy", "components": [
      {"type": "Rigidbody2D", "mass": 3, "gravityScale": 0, "freezeRotation": true, "bodyType": "Dynamic", "velocity": [1, 2]},
      {"type": "BoxCollider2D", "size": [2, 0.5], "offset": [0, 0.25], "isTrigger": false},
      {"type": "CapsuleCollider2D", "size": [0.5, 2], "direction": "Vertical", "isTrigger": true}]})");
  Entity* e = Prefabs::Build(data, "test", nullptr);
  Rigidbody2D* rb = e->GetComponent<Rigidbody2D>();
  EXPECT_FLOAT_EQ(rb->mass(), 3);
  EXPECT_TRUE(rb->freezeRotation());
  EXPECT_FLOAT_EQ(rb->velocity().y, 2);
  EXPECT_EQ(e->GetComponent<BoxCollider2D>()->size, Vec2(2, 0.5f));
  Json bad = Json::parse(R"({"components": [{"type": "Rigidbody2D", "bodyType": "Floaty"}]})");
  EXPECT_THROW(Prefabs::Build(bad, "bad", nullptr), DataError);
}

}  // namespace
}  // namespace halvik::test

namespace halvik::test {
namespace {

TEST_F(BodyTest, DegenerateShapesAreSkippedNotFatal) {
  // Zero and hair-thin sizes (a shrink tween's last frames) make no shape and no crash.
  for (Vec2 size : {Vec2(0, 0), Vec2(0.002f, 100), Vec2(1, 0), Vec2(-1, -1)}) {
    Entity* e = Box("thin", {0, 0}, size, true);
    Steps(2);
    EXPECT_TRUE(std::isfinite(e->transform().position().y));
    Engine::DestroyImmediate(e);
  }
  auto* c = Engine::CreateEntity("dot")->AddComponent<CircleCollider2D>();
  c->radius = 0;
  Steps(2);
  EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));
  // A negative size is mirrored, not refused.
  Entity* m = Box("mirrored", {5, 0}, {-1, -1}, false);
  EXPECT_EQ(Physics2D::OverlapPoint({5.4f, 0.4f}), m->GetComponent<BoxCollider2D>());
}

}  // namespace
}  // namespace halvik::test
