// The sky scroller and the effect helpers that switch their entity off again.
#include "player/DisableOverTime.h"
#include "world/LayeredSkymaskScroller.h"
#include "world/PlayAnimOnEnable.h"
#include "world/PlayParticlesOnce.h"
#include "world/ShowForStory.h"
#include "WorldTestSupport.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "state/VarsDB.h"

namespace halvik::test {
namespace {

using EffectsTest = WorldFixture;

TEST_F(EffectsTest, SkyLayersTurnAtTheDefaultSpeeds) {
  // The scroller writes its angles into this shared material, and the test reads them back from it
  // at the end.
  RenderSettings::skybox = std::make_shared<Material>();
  auto* sky = Engine::CreateEntity("Sky")->AddComponent<LayeredSkymaskScroller>();
  Step();  // Start, then the first tick
  const float first1 = sky->offsetLayer1, first2 = sky->offsetLayer2;
  StepSeconds(10);
  // Over 10 seconds the upper layers turn by 1 degree in opposite directions, which is 0.1 degree
  // per second. The angles are compared with those after the first tick, so that tick does not
  // count.
  EXPECT_NEAR(sky->offsetLayer1 - first1, 1.0f, 1e-3f);
  // Above 128 neighbouring floats lie about 1.5e-5 apart. Rounding by up to half of that in each
  // of 600 frames can add up to about 4.6e-3, hence the wider tolerance.
  EXPECT_NEAR(sky->offsetLayer2 - first2, -1.0f, 5e-3f);  // float steps near 180
  EXPECT_NEAR(first2, 180, 0.01f);
  EXPECT_FLOAT_EQ(sky->offsetLayerBase, 0);
  // The material's numbering is one ahead of the layers': layer 1 goes to _Rotation2 and layer 2
  // to _Rotation3.
  EXPECT_FLOAT_EQ(RenderSettings::skybox->GetFloat("_Rotation2"), sky->offsetLayer1);
  EXPECT_FLOAT_EQ(RenderSettings::skybox->GetFloat("_Rotation3"), sky->offsetLayer2);
  // The skybox is static and would otherwise keep this material after the test's own entities are
  // done with it.
  RenderSettings::skybox.reset();
}

TEST_F(EffectsTest, UpperLayersWrapAroundAndTheBaseDoesNot) {
  auto* sky = Engine::CreateEntity("Sky")->AddComponent<LayeredSkymaskScroller>();
  // Both upper layers start 0.05 from the wrap, and a second at the default speeds turns them by
  // about 0.1. Layer 1 passes 360 and comes out near 0.05, while layer 2 passes 0 and comes out
  // near 359.95.
  sky->layer1StartingAngle = 359.95f;
  sky->layer2StartingAngle = 0.05f;
  sky->baseLayerStartingSpeed = 50;
  sky->baseLayerStartingAngle = 350;
  Step();
  StepSeconds(1);
  EXPECT_GT(sky->offsetLayer1, 0);
  EXPECT_LT(sky->offsetLayer1, 1);
  EXPECT_GT(sky->offsetLayer2, 359);
  EXPECT_LT(sky->offsetLayer2, 360);
  EXPECT_GT(sky->offsetLayerBase, 360);  // the base layer's angle is not wrapped
  EXPECT_FLOAT_EQ(LayeredSkymaskScroller::Wrap(-0.5f), 359.5f);
  EXPECT_FLOAT_EQ(LayeredSkymaskScroller::Wrap(360.5f), 0.5f);
  // Exactly 360 is left as it is, so a wrapped angle can be 360 as well as 0.
  EXPECT_FLOAT_EQ(LayeredSkymaskScroller::Wrap(360), 360);
}

TEST_F(EffectsTest, LastScrollerToStartSetsTheSharedSpeeds) {
  auto* a = Engine::CreateEntity("A")->AddComponent<LayeredSkymaskScroller>();
  a->layer1StartingSpeed = 3;
  // The starting speed reaches the shared one when the component starts, so a step is needed
  // before it can be read.
  Step();
  EXPECT_FLOAT_EQ(LayeredSkymaskScroller::Layer1ScrollSpeed, 3);
  auto* b = Engine::CreateEntity("B")->AddComponent<LayeredSkymaskScroller>();
  b->layer1StartingSpeed = -2;
  Step();
  // The speed is a static member, so the start of b replaces the 3 that a had put there.
  EXPECT_FLOAT_EQ(LayeredSkymaskScroller::Layer1ScrollSpeed, -2);
}

// The seconds an entity stays active after `activate`, measured in frames.
template <class F>
float SecondsActive(Entity* e, F activate, float limit = 10) {
  activate();
  float t = 0;
  // The limit ends the loop for an entity that never switches off. Such an entity gives about
  // `limit` seconds, and one that is already off after `activate` gives 0.
  while (e->activeSelf() && t < limit) {
    Engine::Step(kFrame);
    t += kFrame;
  }
  return t;
}

TEST_F(EffectsTest, ParticlesOnceLivesAsLongAsItsLongestSystem) {
  Entity* fx = Engine::CreateEntity("Burst");
  // The entity is kept inactive while it is put together, so that the helper's first activation is
  // the one being timed.
  fx->SetActive(false);
  Entity* s1 = Engine::CreateEntity("S1", fx);
  Entity* s2 = Engine::CreateEntity("S2", fx);
  auto* p1 = s1->AddComponent<ParticleSystem>();
  p1->duration = 1;
  p1->startLifetime = 0.5f;
  // With playOnAwake off, the systems do not start by themselves and are left to the helper.
  p1->playOnAwake = false;
  auto* p2 = s2->AddComponent<ParticleSystem>();
  p2->duration = 1;
  p2->startLifetime = 2;
  p2->playOnAwake = false;
  auto* once = fx->AddComponent<PlayParticlesOnce>();
  once->particles = {p1, p2};
  const float t = SecondsActive(fx, [&] { fx->SetActive(true); });
  // A system counts for its duration plus its start lifetime: 1 + 0.5 = 1.5 for the first and 1 +
  // 2 = 3 for the second. The larger one decides.
  EXPECT_FLOAT_EQ(once->maxTime, 3);
  EXPECT_NEAR(t, 3, 2 * kFrame);
  // The source it added.
  auto* src = fx->GetComponent<AudioSource>();
  ASSERT_NE(src, nullptr);
  EXPECT_FLOAT_EQ(src->minDistance, 5);
  EXPECT_FLOAT_EQ(src->maxDistance, 40);
}

TEST_F(EffectsTest, ParticlesOnceFromDataStartsEachOfItsSystems) {
  Entity* fx = Prefabs::Instantiate("BurstProbe", Vec3(0));
  ASSERT_NE(fx, nullptr);
  auto* once = fx->GetComponent<PlayParticlesOnce>();
  ASSERT_EQ(once->particles.size(), 2u);
  // The references in the data have to lead to the children of this very copy, not to those of the
  // template.
  EXPECT_EQ(once->particles[0].get(), fx->Find("A")->GetComponent<ParticleSystem>());
  EXPECT_EQ(once->particles[1].get(), fx->Find("B")->GetComponent<ParticleSystem>());
  const float t = SecondsActive(fx, [&] { fx->SetActive(true); });
  EXPECT_FLOAT_EQ(once->maxTime, 2.5f);  // the upper start lifetime counts
  EXPECT_NEAR(t, 2.5f, 2 * kFrame);
}

TEST_F(EffectsTest, ParticlesOnceWithNothingGoesAtOnceAndASoundSetsItsLength) {
  Entity* fx = Engine::CreateEntity("Empty");
  fx->SetActive(false);
  auto* once = fx->AddComponent<PlayParticlesOnce>();
  // With neither particles nor sound the time is 0, and the two frames allow for the step in which
  // the helper notices it.
  EXPECT_LE(SecondsActive(fx, [&] { fx->SetActive(true); }), 2 * kFrame);
  EXPECT_FLOAT_EQ(once->maxTime, 0);

  // The same helper is used again, so this also shows that the time is worked out anew at the next
  // activation.
  once->sound = AudioClip::Silent("Thunder", 1.25f);
  const float t = SecondsActive(fx, [&] { fx->SetActive(true); });
  EXPECT_FLOAT_EQ(once->maxTime, 1.25f);
  EXPECT_NEAR(t, 1.25f, 2 * kFrame);
  EXPECT_EQ(fx->GetComponent<AudioSource>()->clip, once->sound);
}

TEST_F(EffectsTest, DisableOverTimeCountsFromTheLatestActivation) {
  GameObjectPool::InitPoolItem("Puff", "TextProbe", 1);  // any template: the helper is added below
  Entity* puff = GameObjectPool::gameObjectPool.find("Puff")->second.front().get();
  auto* helper = puff->AddComponent<DisableOverTime>();
  helper->lifeTime = 1;
  ASSERT_EQ(GameObjectPool::GetInstance("Puff", Vec3(0)), puff);
  StepSeconds(0.5f);
  puff->SetActive(false);  // back to the pool early, and out again at once
  ASSERT_EQ(GameObjectPool::GetInstance("Puff", Vec3(0)), puff);
  // By now 1.4 seconds have passed since the first activation, more than the lifetime of 1, but
  // just 0.9 since the second. Still being active proves that the count began again.
  StepSeconds(0.9f);
  EXPECT_TRUE(puff->activeSelf());
  // This brings the second activation to 1.05 seconds, just past its lifetime.
  StepSeconds(0.15f);
  EXPECT_FALSE(puff->activeSelf());
}

TEST_F(EffectsTest, PlayAnimOnEnableSwitchesOffAfterItsTimeEachActivation) {
  Entity* fx = Engine::CreateEntity("Flash");
  fx->SetActive(false);
  auto* helper = fx->AddComponent<PlayAnimOnEnable>();
  helper->disappearTime = 0.5f;
  EXPECT_NEAR(SecondsActive(fx, [&] { fx->SetActive(true); }), 0.5f, 2 * kFrame);
  // Out again early: the old call must not cut the new activation short.
  fx->SetActive(true);
  // A call left over from this activation would be due 0.2 seconds into the next one, well outside
  // the tolerance around 0.5.
  StepSeconds(0.3f);
  fx->SetActive(false);
  EXPECT_NEAR(SecondsActive(fx, [&] { fx->SetActive(true); }), 0.5f, 2 * kFrame);
}

// The burning woods' look before the fire is out and the green one after: each shown only in
// its range of the story, switched the frame the story moves on; colliders are not touched.
TEST_F(EffectsTest, StoryLooksShowOnlyInTheirRangeOfTheStory) {
  VarsDB::instance.SetVarValue("%story", 1);
  auto make = [](const char* name, int from, int until) {
    Entity* e = Engine::CreateEntity(name);
    e->AddComponent<SpriteRenderer>();
    auto* body = e->AddComponent<BoxCollider2D>();
    auto* show = e->AddComponent<ShowForStory>();
    show->from = from;
    show->until = until;
    return std::make_pair(e->GetComponent<SpriteRenderer>(), body);
  };
  // The two ranges meet at 2, where the burning look is already off and the healed one on: `from`
  // belongs to the range and `until` does not.
  auto [burning, burningBody] = make("Burning", 0, 2);
  auto [healed, healedBody] = make("Healed", 2, 1000000);
  Step();
  EXPECT_TRUE(burning->enabled());
  EXPECT_FALSE(healed->enabled());
  VarsDB::instance.SetVarValue("%story", 2);
  Step();
  EXPECT_FALSE(burning->enabled());
  EXPECT_TRUE(healed->enabled());
  EXPECT_TRUE(burningBody->enabled());
  EXPECT_TRUE(healedBody->enabled());
  // The variables are held in a static instance, so the story is put back for the tests that
  // follow.
  VarsDB::instance.SetVarValue("%story", 0);
}

}  // namespace
}  // namespace halvik::test
