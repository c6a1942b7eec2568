// The listener every sound asks for: found without searching the scene, and kept right as
// listeners are switched on and off, destroyed, or the engine is reset.
#include "platform/audio/AudioListener.h"
#include "support/EngineTest.h"

#include <chrono>

namespace halvik {
namespace {

class FixListenerTest : public test::EngineTest {};

TEST_F(FixListenerTest, MainListenerFollowsEnablingDisablingAndDestroying) {
  EXPECT_EQ(AudioListener::main(), nullptr);
  Entity* cameraA = Engine::CreateEntity("cameraA");
  auto* a = cameraA->AddComponent<AudioListener>();
  Entity* cameraB = Engine::CreateEntity("cameraB");
  auto* b = cameraB->AddComponent<AudioListener>();
  EXPECT_EQ(AudioListener::main(), a);

  a->SetEnabled(false);
  EXPECT_EQ(AudioListener::main(), b);
  cameraB->SetActive(false);
  EXPECT_EQ(AudioListener::main(), nullptr) << "a switched-off entity does not hear";
  a->SetEnabled(true);
  EXPECT_EQ(AudioListener::main(), a);
  cameraB->SetActive(true);

  Engine::Destroy(cameraA);
  Step(1);
  EXPECT_EQ(AudioListener::main(), b);
  Engine::Destroy(b);
  Step(1);
  EXPECT_EQ(AudioListener::main(), nullptr);

  // A listener made while its entity is inactive hears once the entity is switched on.
  Entity* later = Engine::CreateEntity("later");
  later->SetActive(false);
  auto* c = later->AddComponent<AudioListener>();
  EXPECT_EQ(AudioListener::main(), nullptr);
  later->SetActive(true);
  EXPECT_EQ(AudioListener::main(), c);

  Engine::Reset();
  EXPECT_EQ(AudioListener::main(), nullptr);
  Entity* fresh = Engine::CreateEntity("fresh");
  EXPECT_EQ(AudioListener::main(), nullptr);
  auto* d = fresh->AddComponent<AudioListener>();
  EXPECT_EQ(AudioListener::main(), d);
}

// Every sound played asks for the listener: in a busy area that must not cost a walk over
// all its entities. 2000 asks among 20000 entities took seconds in a debug build that way.
TEST_F(FixListenerTest, FindingTheListenerDoesNotDependOnTheNumberOfEntities) {
  for (int i = 0; i < 20000; ++i) Engine::CreateEntity("crowd");
  auto* ears = Engine::CreateEntity("camera")->AddComponent<AudioListener>();
  const auto start = std::chrono::steady_clock::now();
  int found = 0;
  for (int i = 0; i < 2000; ++i) found += AudioListener::main() == ears;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(found, 2000);
  EXPECT_LT(ms, 50.0);
}

}  // namespace
}  // namespace halvik
