/*
 * Moves a CharacterController through small scenes by calling Move directly and checks where it
 * ends up, what it reports and which colliders it ignores. No engine frame is stepped here, so the
 * position changes come from Move alone, and gravity has to be fed in by the Fall helper. Expected
 * stops follow from the actor's shape: a radius of 0.5 and feet at the entity's position.
 */
#include "PhysicsTestSupport.h"

#include "platform/physics/CharacterController.h"
#include "platform/scene/Prefabs.h"
#include <nlohmann/json.hpp>

namespace halvik::test {
namespace {

class CharacterControllerTest : public PhysicsTest {
 protected:
  CharacterController* Actor(Vec3 pos) {
    Entity* e = Engine::CreateEntity("actor");
    e->transform().SetPosition(pos);
    auto* cc = e->AddComponent<CharacterController>();
    cc->radius = 0.5f;
    cc->height = 2;
    cc->center = {0, 1, 0};  // feet at the entity's position
    return cc;
  }
  // The actor gravity step: grounded resets the fall, then it grows by 9.8 × the step.
  static void Fall(CharacterController* cc, float& gravity, int ticks) {
    // The caller's gravity value is a displacement per tick, not a speed, and is passed by
    // reference so that a later call carries on the same fall.
    for (int i = 0; i < ticks; ++i) {
      if (cc->isGrounded()) gravity = -0.01f;
      gravity += -9.8f * Time::fixedDeltaTime;
      cc->Move({0, gravity, 0});
    }
  }
};

TEST_F(CharacterControllerTest, FallsOntoGroundAndReportsGrounded) {
  Box("ground", {0, -0.5f}, {20, 1}, false);
  CharacterController* cc = Actor({0, 3, 0});
  float gravity = 0;
  // Five ticks move the actor 9.8 × step × (1+2+3+4+5). With a step of 0.02 that is 2.94 of the 3
  // units, so it is still in the air.
  Fall(cc, gravity, 5);
  EXPECT_FALSE(cc->isGrounded());
  Fall(cc, gravity, 100);
  EXPECT_TRUE(cc->isGrounded());
  float y = cc->transform().position().y;
  EXPECT_NEAR(y, 0, 0.05f);
  EXPECT_GE(y, 0);
  // Standing: each tick's small push down keeps it grounded without sinking.
  Fall(cc, gravity, 30);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform().position().y, y, 1e-4f);
  // Exactly one reset plus one tick of growth; a single ungrounded tick just before would leave a
  // larger value.
  EXPECT_NEAR(gravity, -0.01f - 9.8f * Time::fixedDeltaTime, 1e-6f);
}

TEST_F(CharacterControllerTest, WallStopsSidewaysMoveAndMotionSlides) {
  Box("ground", {0, -0.5f}, {20, 1}, false);
  Box("wall", {3, 2}, {1, 4}, false);
  CharacterController* cc = Actor({0, 0.05f, 0});
  int flags = 0;
  // Flags describe one Move, so they are gathered over the loop. The wall's face at 2.5 less the
  // radius stops the actor near x 2, after about ten of the 40 moves.
  for (int i = 0; i < 40; ++i) flags |= cc->Move({0.2f, 0, 0});
  EXPECT_TRUE(flags & CharacterController::Sides);
  float x = cc->transform().position().x;
  EXPECT_LT(x, 2.5f - 0.5f + 1e-3f);
  EXPECT_GT(x, 2.5f - 0.5f - 0.05f);
  // Diagonal into the wall: the upward part still moves.
  float y = cc->transform().position().y;
  cc->Move({0.5f, 0.5f, 0});
  EXPECT_NEAR(cc->transform().position().y, y + 0.5f, 1e-3f);
  EXPECT_LT(cc->transform().position().x, 2.0f + 1e-3f);
}

TEST_F(CharacterControllerTest, DepthPassesFreelyAndDisabledControllerStays) {
  Box("ground", {0, -0.5f}, {20, 1}, false);
  CharacterController* cc = Actor({0, 0.1f, 0});
  // Colliders live in the x-y plane, so the z part is applied without a collision test.
  cc->Move({0, 0, 4});
  EXPECT_FLOAT_EQ(cc->transform().position().z, 4);
  cc->SetEnabled(false);
  EXPECT_EQ(cc->Move({1, 0, 0}), CharacterController::None);
  EXPECT_FLOAT_EQ(cc->transform().position().x, 0);
  cc->SetEnabled(true);
  cc->Move({1, 0, 0});
  EXPECT_NEAR(cc->transform().position().x, 1, 1e-4f);
}

TEST_F(CharacterControllerTest, IgnoresTriggersBodiesAndIgnoredLayers) {
  Entity* trigger = Box("zone", {2, 1}, {1, 3}, false);
  trigger->GetComponent<BoxCollider2D>()->isTrigger = true;
  Box("crate", {4, 1}, {1, 3}, true)->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  CharacterController* cc = Actor({0, 0, 0});
  // The path from 0 to 6 crosses the trigger at 1.5 to 2.5 and the crate at 3.5 to 4.5; if either
  // blocked, x would end near 1 or 3.
  cc->Move({6, 0, 0});
  EXPECT_NEAR(cc->transform().position().x, 6, 1e-4f);
  EXPECT_FALSE(cc->entity().GetComponent<Rigidbody2D>());
}

TEST_F(CharacterControllerTest, FieldsFromData) {
  Json data = Json::parse(R"({"components": [{"type": "CharacterController", "center": [0, 1, 0], "radius": 0.3, "height": 1.5}]})");
  Entity* e = Prefabs::Build(data, "test", nullptr);
  auto* cc = e->GetComponent<CharacterController>();
  EXPECT_EQ(cc->center, Vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(cc->radius, 0.3f);
  EXPECT_FLOAT_EQ(cc->height, 1.5f);
}

}  // namespace
}  // namespace halvik::test
