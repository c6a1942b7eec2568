#include "RenderFixture.h"

#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkyRenderer.h"
#include "platform/scene/SceneManager.h"

namespace halvik::test {
namespace {

// The shipped test scene from assets/: a tile map with animated water, a sky in three layers,
// placed sprites (one flipped, one see-through) and a particle system.
class SceneRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Resources::SetRoot(HALVIK_SOURCE_DIR "/assets");
    SpriteSheet::ClearCache();
    SceneManager::LoadSceneNow("RenderTest");
  }
  static std::string Shot(const char* name) { return std::string(HALVIK_BINARY_DIR) + "/" + name; }
};

TEST_F(SceneRenderTest, ShowsTheMapSpritesSkyAndSparks) {
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(Near(cam->transform().position(), {10, 6, -10}));
  ASSERT_NE(RenderSettings::skybox, nullptr);
  Step(20);
  ASSERT_TRUE(Graphics::SaveScreenshot(Shot("render-scene.png")));

  auto* sparks = Engine::FindEntity("Sparks")->GetComponent<ParticleSystem>();
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_GT(sparks->particleCount(), 20);
  EXPECT_TRUE(sparks->isVisible());
  for (const char* name : {"Hero", "Slime", "Crate", "HeroFlipped", "GhostSlime"})
    EXPECT_TRUE(Engine::FindEntity(name)->GetComponent<SpriteRenderer>()->isVisible()) << name;
  EXPECT_TRUE(Engine::FindEntity("HeroFlipped")->GetComponent<SpriteRenderer>()->flipX);
  EXPECT_LT(Engine::FindEntity("GhostSlime")->GetComponent<SpriteRenderer>()->color.a, 1.0f);

  // Grass under the hero's feet, sky above his head, and him in between.
  Vec3 ground = cam->WorldToScreenPoint({6.5f, 3.9f, 0});
  uint32_t grass = RgbAtScreen(ground);
  EXPECT_GT((grass >> 8) & 0xff, (grass >> 16) & 0xff) << fmt::format("{:06x}", grass);  // green over red
  Vec3 sky = cam->WorldToScreenPoint({6, 10, 0});
  uint32_t blue = RgbAtScreen(sky);
  EXPECT_GT(blue & 0xff, (blue >> 16) & 0xff) << fmt::format("{:06x}", blue);
  EXPECT_NE(RgbAtScreen(cam->WorldToScreenPoint({6, 4.5f, 0})), blue);

  // The water tiles animate: the pool looks different a frame of water later.
  Vec3 pool = cam->WorldToScreenPoint({13.3f, 3.5f, 0});
  std::vector<uint32_t> before;
  for (int dx = 0; dx < 64; dx += 4) before.push_back(RgbAtScreen(pool + Vec3(dx, 0, 0)));
  Step(12);  // 0.2 s: the next of four frames
  int changed = 0;
  for (int dx = 0, i = 0; dx < 64; dx += 4, ++i) changed += RgbAtScreen(pool + Vec3(dx, 0, 0)) != before[size_t(i)];
  EXPECT_GT(changed, 0);
}

TEST_F(SceneRenderTest, WorldMapTiltShowsTheSameMapReceding) {
  Camera* cam = Camera::main();
  cam->transform().SetPosition({10, 2, -10});  // four below the point looked at
  cam->transform().SetEulerAngles({-25, 0, 0});
  RenderSettings::skybox->SetFloat("_Rotation2", 90);
  Step(3);
  ASSERT_TRUE(Graphics::SaveScreenshot(Shot("render-scene-tilted.png")));
  // The ground's top edge, a straight row of cells, reads narrower on screen than the same
  // span nearer the camera.
  auto span = [&](float y) { return cam->WorldToScreenPoint({15, y, 0}).x - cam->WorldToScreenPoint({5, y, 0}).x; };
  EXPECT_LT(span(4), span(0));
  EXPECT_GT(RenderSystem::lastFrame().tiles, 50);
}

}  // namespace
}  // namespace halvik::test
