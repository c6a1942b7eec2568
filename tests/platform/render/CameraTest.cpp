#include "RenderFixture.h"

#include <cmath>

namespace halvik::test {
namespace {

using CameraTest = RenderTest;

TEST_F(CameraTest, SideViewShowsElevenAndAQuarterUnitsOfHeightAtTheMapPlane) {
  Camera* cam = MakeCamera({3, 2, -10});
  Vec2 half = cam->VisibleHalfSizeAtZ0();
  EXPECT_NEAR(half.y, 5.625f, 1e-4f);
  EXPECT_NEAR(half.x, 10.0f, 1e-4f);  // 16:9
  EXPECT_NEAR(cam->VisibleHalfSize(20).y, 11.25f, 1e-4f);
  // 16 art pixels per unit shown 4 times over on a 720-pixel screen.
  Vec3 a = cam->WorldToScreenPoint({0, 0, 0}), b = cam->WorldToScreenPoint({1, 0, 0});
  EXPECT_NEAR(b.x - a.x, 64.0f, 1e-3f);
}

TEST_F(CameraTest, WorldToScreenAndBackWithTheOriginAtTheBottomLeft) {
  Camera* cam = MakeCamera({0, 0, -10});
  struct Case {
    Vec3 world, screen, viewport;
  };
  const Case cases[] = {
      {{0, 0, 0}, {640, 360, 10}, {0.5f, 0.5f, 10}},
      {{-10, -5.625f, 0}, {0, 0, 10}, {0, 0, 10}},         // bottom-left corner of the view
      {{10, 5.625f, 0}, {1280, 720, 10}, {1, 1, 10}},       // top-right corner
      {{5, 0, 10}, {800, 360, 20}, {0.625f, 0.5f, 20}},    // farther away looks smaller
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f)) << c.world.x << "," << c.world.y;
    EXPECT_TRUE(Near(cam->WorldToViewportPoint(c.world), c.viewport, 1e-4f));
    EXPECT_TRUE(Near(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f));
    EXPECT_TRUE(Near(cam->ViewportToWorldPoint(c.viewport), c.world, 1e-3f));
  }
  // A point exactly on the edge of the view reads 0 or 1: "in view" when both ends count.
  Vec3 edge = cam->WorldToViewportPoint({10, 0, 0});
  EXPECT_NEAR(edge.x, 1.0f, 1e-5f);
  EXPECT_GT(cam->WorldToViewportPoint({10.01f, 0, 0}).x, 1.0f);
}

TEST_F(CameraTest, TiltedCameraSeesTheMapPlaneObliquely) {
  // The world-map camera: four units below the hero, turned -25 degrees about x.
  Camera* cam = MakeCamera({0, -4, -10}, {-25, 0, 0});
  Vec3 forward = cam->transform().forward();
  EXPECT_NEAR(forward.y, std::sin(glm::radians(25.0f)), 1e-4f);  // looks up the map
  // Farther up the map a unit looks shorter: the plane recedes.
  auto width = [&](float y) { return cam->WorldToScreenPoint({1, y, 0}).x - cam->WorldToScreenPoint({-1, y, 0}).x; };
  EXPECT_GT(width(-2), width(0));
  EXPECT_GT(width(0), width(4));
  // Conversions still invert each other, and the pointer finds its cell on the plane.
  for (Vec3 p : {Vec3(0, 0, 0), Vec3(3, 5, 0), Vec3(-6, -1, 0)}) {
    Vec3 s = cam->WorldToScreenPoint(p);
    EXPECT_TRUE(Near(cam->ScreenToWorldPoint(s), p, 1e-3f));
    Vec3 hit;
    ASSERT_TRUE(cam->ScreenToPlanePoint({s.x, s.y}, 0, hit));
    EXPECT_TRUE(Near(hit, p, 1e-3f));
  }
  // The hero (4 units above the camera's foot) is near the middle of the screen.
  Vec3 hero = cam->WorldToViewportPoint({0, 0, 0});
  EXPECT_NEAR(hero.x, 0.5f, 1e-4f);
  EXPECT_GT(hero.y, 0.3f);
  EXPECT_LT(hero.y, 0.6f);
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Entity* other = Engine::CreateEntity("Other");
  Camera* untagged = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), untagged);  // the only one
  Camera* tagged = MakeCamera();
  EXPECT_EQ(Camera::main(), tagged);
  tagged->entity().SetActive(false);
  EXPECT_EQ(Camera::main(), untagged);
  untagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenPointsFollowTheWindowSize) {
  Graphics::Shutdown();
  std::string error;
  ASSERT_TRUE(Graphics::Init(GraphicsConfig{.headless = true, .width = 640, .height = 480}, &error)) << error;
  Camera* cam = MakeCamera();
  EXPECT_NEAR(cam->aspect(), 640.0f / 480.0f, 1e-5f);
  EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 0}), {320, 240, 10}, 1e-3f));
  // 480 pixels would show 11.25 units at 2.67 pixels per art pixel: snapped to 3, the view
  // shows 10 units, each exactly 48 pixels.
  EXPECT_NEAR(cam->pixelScale(), 3.0f, 1e-4f);
  EXPECT_NEAR(cam->VisibleHalfSizeAtZ0().y, 5.0f, 1e-4f);
  EXPECT_NEAR(cam->VisibleHalfSizeAtZ0().x, 5.0f * 640.0f / 480.0f, 1e-4f);
  EXPECT_NEAR(cam->WorldToScreenPoint({1, 0, 0}).x - 320, 48.0f, 1e-3f);
  cam->pixelPerfect = false;  // the field of view as set
  EXPECT_NEAR(cam->VisibleHalfSizeAtZ0().y, 5.625f, 1e-4f);
}

}  // namespace
}  // namespace halvik::test
