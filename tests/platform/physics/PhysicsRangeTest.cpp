// Values Box2D cannot take (NaN, positions and sizes near float's range) never reach it: the
// shape is left out or the value clamped, with a log line naming the entity, and play goes on.
#include "PhysicsTestSupport.h"

#include <cmath>

namespace halvik::test {
namespace {

class PhysicsRangeTest : public PhysicsTest {};

TEST_F(PhysicsRangeTest, BodiesAndShapesOutsideTheWorldsRangeDoNotReachBox2D) {
  Log::ClearCapture();
  Entity* ground = Box("Ground", {0, -1}, {20, 1}, false);
  Entity* nan = Box("NaNBox", {NAN, 3}, {1, 1}, true);
  Entity* flipped = Box("Flipped", {2, 3}, {-1, -3}, true);
  Entity* huge = Box("Huge", {4, 3}, {1, 1}, true);
  huge->transform().localScale = Vec3(1e38f, 1e38f, 1);
  Entity* far = Box("Far", {0, 3}, {1, 1}, false);
  far->transform().SetPosition({3e37f, 0, 0});
  Entity* fast = Box("Fast", {-4, 3}, {1, 1}, true);
  Body(fast)->SetVelocity({INFINITY, NAN});
  Body(fast)->AddForce({1e38f, -1e38f}, ForceMode2D::Impulse);
  Steps(120);
  // The flipped box is a box all the same and lands on the ground.
  EXPECT_NEAR(flipped->transform().position().y, 1.0f, 0.05f);
  EXPECT_TRUE(std::isfinite(Body(nan)->position().x));
  EXPECT_TRUE(std::isfinite(Body(fast)->position().x));
  EXPECT_TRUE(std::isfinite(Body(fast)->velocity().y));
  EXPECT_TRUE(Log::Contains("Physics: \"NaNBox\" gave the physics world nan"));
  EXPECT_TRUE(Log::Contains("Physics: \"Fast\" gave the physics world inf"));
  EXPECT_TRUE(Log::Contains("Physics: a shape of \"Huge\" lies outside the physics world's range; it is left out"));
  EXPECT_TRUE(Log::Contains("Physics: \"Far\" gave the physics world 3e+37"));
  // Rays and queries through such values find nothing instead of asserting.
  EXPECT_FALSE(Physics2D::Raycast({NAN, 0}, {1, 0}, 10, ~0).collider);
  EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, 0}, 10, ~0).collider);
  (void)ground;
}

// Found by the physics fuzz target: the end circles of a capsule 90000 units long have no
// inertia left after float rounding, and Box2D asserted while summing the body's mass.
TEST_F(PhysicsRangeTest, ALongThinCapsuleOnABodyStillCollides) {
  Entity* e = Engine::CreateEntity("Pole");
  e->AddComponent<CapsuleCollider2D>()->size = {0.5f, 87771};
  e->AddComponent<Rigidbody2D>();
  Box("Ground", {0, -43890}, {20, 1}, false);
  Steps(60);
  EXPECT_TRUE(std::isfinite(Body(e)->position().y));
  EXPECT_LT(Body(e)->position().y, 0.0f);  // it falls, so it has a mass
}

// Found by the physics fuzz target: a long capsule turned edge-on to the view (90 degrees
// about y) is flattened to a line that Box2D's hull cannot take; it is no shape, and play goes on.
TEST_F(PhysicsRangeTest, AColliderTurnedEdgeOnIsNoShape) {
  Entity* e = Engine::CreateEntity("MoveMover");
  e->transform().SetLocalEulerAngles({54, 90, 4e19f});
  e->AddComponent<CapsuleCollider2D>()->size = {0.5f, 877471};
  e->AddComponent<Rigidbody2D>();
  Entity* flat = Box("Flat", {3, 0}, {1, 1}, false);
  flat->transform().SetLocalEulerAngles({0, 90, 0});
  Steps(10);
  EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, -1}, 20, ~0).collider);
  EXPECT_FALSE(Physics2D::Raycast({3, 10}, {0, -1}, 20, ~0).collider);
  EXPECT_TRUE(std::isfinite(Body(e)->position().y));
}

}  // namespace
}  // namespace halvik::test
