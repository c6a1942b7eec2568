#include "RenderFixture.h"

#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkyRenderer.h"
#include "platform/render/StretchedPictures.h"
#include "platform/render/TrailRenderer.h"
#include "platform/core/Time.h"

namespace halvik::test {
namespace {

using EffectsTest = RenderTest;

ParticleSystem* MakeParticles(bool playOnAwake = false) {
  Entity* e = Engine::CreateEntity("Sparks");
  auto* ps = e->AddComponent<ParticleSystem>();
  ps->playOnAwake = playOnAwake;
  ps->randomSeed = 42;
  return ps;
}

TEST_F(EffectsTest, BurstOnlySystemLivesForDurationPlusLifetime) {
  ParticleSystem* ps = MakeParticles();
  ps->loop = false;
  ps->duration = 1;
  ps->startLifetime = 0.5f;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 12}, {0.75f, 3}};
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Step();
  EXPECT_EQ(ps->particleCount(), 12);
  StepSeconds(0.4f);
  EXPECT_EQ(ps->particleCount(), 12);
  StepSeconds(0.4f);  // the second burst, the first ones gone
  EXPECT_EQ(ps->particleCount(), 3);
  StepSeconds(0.3f);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // its last particles still live
  StepSeconds(0.3f);  // 1.42 s: within duration + lifetime
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EffectsTest, RateEmitsEvenlyAndLoopingRepeatsBursts) {
  ParticleSystem* ps = MakeParticles();
  ps->duration = 1;
  ps->startLifetime = 10;
  ps->rateOverTime = 30;
  ps->bursts = {{0, 5}};
  ps->Play();
  for (int i = 0; i < 100; ++i) ps->Advance(0.02f);  // two cycles
  EXPECT_NEAR(ps->particleCount(), 2 * 30 + 2 * 5, 1);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  int left = ps->particleCount();
  ps->Advance(0.5f);
  EXPECT_EQ(ps->particleCount(), left);  // stopping emission keeps the live ones
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->maxParticles = 7;
  ps->Emit(20);
  EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(EffectsTest, ParticlesLeaveAtStartSpeedAndFallWithGravity) {
  ParticleSystem* ps = MakeParticles();
  ps->transform().SetPosition({3, 1, 0});
  ps->simulationSpace = ParticleSystem::SimulationSpace::World;
  ps->shapeAngle = 0;  // straight up
  ps->startSpeed = 4;
  ps->gravityModifier = 1;
  ps->startLifetime = 5;
  ps->Emit(1);
  ps->Advance(0.5f);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(p.position.x, 3, 1e-4f);
  EXPECT_NEAR(p.velocity.y, 4 - 9.81f * 0.5f, 1e-3f);
  EXPECT_NEAR(p.position.y, 1 + (4 - 9.81f * 0.5f) * 0.5f, 1e-3f);
  // One seed, one sequence; the game-wide generator is not touched.
  ParticleSystem* a = MakeParticles();
  ParticleSystem* b = MakeParticles();
  a->startSpeed = b->startSpeed = MinMax(1, 5);
  a->Emit(5);
  b->Emit(5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a->particles()[size_t(i)].velocity, b->particles()[size_t(i)].velocity);
}

TEST_F(EffectsTest, PlayOnAwakeRestartsEachTimeTheEntityIsActivated) {
  ParticleSystem* ps = MakeParticles(true);
  ps->loop = false;
  ps->duration = 0.2f;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 4}};
  Step();
  EXPECT_EQ(ps->particleCount(), 4);
  ps->entity().SetActive(false);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->entity().SetActive(true);
  Step();
  EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(EffectsTest, ParticlesAreDrawnInTheirColour) {
  MakeCamera();
  ParticleSystem* ps = MakeParticles();
  ps->startColor = Color(0, 1, 0, 1);
  ps->startSize = 1;
  ps->startSpeed = 0;
  ps->startLifetime = 10;
  ps->Emit(1);
  Step();
  EXPECT_TRUE(ps->isVisible());
  EXPECT_COLOR(Rgb(640, 360), 0x00ff00u);
  EXPECT_COLOR(Rgb(700, 360), 0u);
}

TEST_F(EffectsTest, TrailFollowsAndFadesAndClearForgetsIt) {
  MakeCamera();
  Entity* e = Engine::CreateEntity("Shot");
  e->transform().SetPosition({-10, 0, 0});
  auto* trail = e->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->width = 0.5f;
  trail->endWidth = 0.5f;
  trail->color = Color(1, 0, 0, 1);
  trail->endColor = Color(1, 1, 1, 1);
  for (int i = 0; i < 40; ++i) {
    e->transform().Translate({0.25f, 0, 0});
    Step();
  }
  EXPECT_GT(trail->positionCount(), 5);
  EXPECT_LE(trail->positionCount(), 31);  // only the last half second
  EXPECT_GE(trail->GetPosition(0).x, -30 * 0.25f - 0.01f);  // 0.5 s back at 15 units/s
  EXPECT_TRUE(trail->isVisible());
  // Behind the shot (now at x = 0) the ribbon is drawn; ahead of it nothing.
  Vec3 behind = Camera::main()->WorldToScreenPoint({-1, 0, 0});
  Vec3 ahead = Camera::main()->WorldToScreenPoint({1, 0, 0});
  EXPECT_COLOR(RgbAtScreen(behind), 0xff0000u);
  EXPECT_COLOR(RgbAtScreen(ahead), 0u);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  e->transform().SetPosition({3, 0, 0});  // a pooled shot reused elsewhere: no streak across
  Step();
  EXPECT_COLOR(RgbAtScreen(behind), 0u);
  // Standing still, the trail drains within its time.
  StepSeconds(0.6f);
  EXPECT_LE(trail->positionCount(), 1);
}

TEST_F(EffectsTest, SkyLayersTurnWithTheSceneSkyMaterial) {
  MakeCamera();
  Entity* e = Engine::CreateEntity("Sky");
  auto* sky = e->AddComponent<SkyRenderer>();
  sky->layers = {Sprite::Find("quads")};  // 720 x 720 on screen: left half red over blue
  ASSERT_EQ(RenderSettings::skybox, sky->sharedMaterial());
  Step();
  EXPECT_COLOR(Rgb(100, 100), 0xff0000u);
  EXPECT_COLOR(Rgb(100, 600), 0x0000ffu);
  EXPECT_COLOR(Rgb(1000, 100), 0xff0000u);  // the second copy starts at 720: 280 into it
  EXPECT_COLOR(Rgb(359, 100), 0xff0000u);
  EXPECT_COLOR(Rgb(360, 100), 0x00ff00u);   // the picture's halves meet exactly
  RenderSettings::skybox->SetFloat("_Rotation", 180);  // half a turn: half the picture's width
  Step();
  EXPECT_COLOR(Rgb(100, 100), 0x00ff00u);
  RenderSettings::skybox->SetFloat("_Rotation", 360 + 90);  // a quarter turn past a full one
  Step();
  EXPECT_COLOR(Rgb(100, 100), 0xff0000u);  // 100 + 180 = 280, still the red half
  EXPECT_COLOR(Rgb(200, 100), 0x00ff00u);  // 200 + 180 = 380
  // Composed anew each frame, from the art-size picture: no enlarged blocks are kept.
  for (int frame = 0; frame < 6; ++frame) {
    RenderSettings::skybox->SetFloat("_Rotation", 90.0f + float(frame % 2) * 45.0f);
    Graphics::Clear();
    Step();
    Graphics::Present();
  }
  EXPECT_EQ(StretchedPictures::HeldPixels(), 0);

  e->SetActive(false);
  EXPECT_EQ(RenderSettings::skybox, nullptr);
}

// Two skies, one per story state: switching the newer off hands the scene's sky material back
// to the older one, which its scroller then turns.
TEST_F(EffectsTest, ASkySwitchedOffHandsTheSkyMaterialToTheOneBefore) {
  MakeCamera();
  Entity* a = Engine::CreateEntity("SkyA");
  Entity* b = Engine::CreateEntity("SkyB");
  auto* first = a->AddComponent<SkyRenderer>();
  auto* second = b->AddComponent<SkyRenderer>();
  EXPECT_EQ(RenderSettings::skybox, second->sharedMaterial());
  second->SetEnabled(false);
  EXPECT_EQ(RenderSettings::skybox, first->sharedMaterial());
  second->SetEnabled(true);
  first->SetEnabled(false);
  EXPECT_EQ(RenderSettings::skybox, second->sharedMaterial());  // not the newest: nothing moves
  Engine::Destroy(b);
  Step();
  EXPECT_EQ(RenderSettings::skybox, nullptr);
}

}  // namespace
}  // namespace halvik::test
