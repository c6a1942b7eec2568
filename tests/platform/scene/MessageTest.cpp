/*
 * Checks how messages sent by name reach the components of an entity. `Target` maps names to its
 * own methods through a table and counts what arrives, while `Other` handles nothing and stands
 * for a component that lets a message pass. The later tests use `Invoke`, which makes the same
 * kind of call by name after a delay, so time has to be stepped before its effect shows.
 */
#include "platform/scene/Engine.h"
#include "support/EngineTest.h"

namespace halvik {
namespace {

struct Hit {
  int amount;
};

class Target : public Component {
 public:
  int hits = 0, deaths = 0;
  float speed = 0;
  void Damage(const Hit& h) { hits += h.amount; }
  void OnDeath() { ++deaths; }
  void SetSpeed(float s) { speed = s; }
  bool HandleMessage(std::string_view name, const MessageArg& arg) override {
    static const MessageTable<Target> table{
        {"Damage", &Target::Damage}, {"OnDeath", &Target::OnDeath}, {"SetSpeed", &Target::SetSpeed}};
    // The result tells the sender whether anyone took the message. The base class is asked only
    // when the table did not handle it.
    return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
  }
};

class Other : public Component {};

using MessageTest = test::EngineTest;

TEST_F(MessageTest, MessageReachesEveryHandlerOnTheEntity) {
  Entity* e = Engine::CreateEntity("e");
  auto* a = e->AddComponent<Target>();
  e->AddComponent<Other>();
  auto* b = e->AddComponent<Target>();
  e->SendMessage("Damage", Hit{3});
  EXPECT_EQ(a->hits, 3);
  EXPECT_EQ(b->hits, 3);
  e->SendMessage("SetSpeed", 2);  // an int reaches a float handler
  EXPECT_EQ(a->speed, 2.0f);
}

TEST_F(MessageTest, RequiredMessageWithoutReceiverLogsAnError) {
  Entity* e = Engine::CreateEntity("e");
  e->AddComponent<Other>();
  e->SendMessage("Nothing");
  // An unheard message is silent by default; only the third argument, passed as true below, makes
  // it an error.
  EXPECT_FALSE(Log::Contains("has no receiver"));
  e->SendMessage("Nothing", {}, true);
  EXPECT_TRUE(Log::Contains("SendMessage Nothing has no receiver!"));
}

TEST_F(MessageTest, InactiveEntityIgnoresMessages) {
  Entity* e = Engine::CreateEntity("e");
  auto* t = e->AddComponent<Target>();
  e->SetActive(false);
  e->SendMessage("OnDeath");
  EXPECT_EQ(t->deaths, 0);
}

TEST_F(MessageTest, InvokeCallsByNameAfterScaledDelay) {
  auto* t = Engine::CreateEntity("e")->AddComponent<Target>();
  t->Invoke("OnDeath", 0.5f);
  EXPECT_TRUE(t->IsInvoking("OnDeath"));
  StepSeconds(0.45f);
  EXPECT_EQ(t->deaths, 0);
  // 0.45 + 0.1 = 0.55 s crosses the 0.5 s delay. The further second after it shows that the call
  // does not repeat.
  StepSeconds(0.1f);
  EXPECT_EQ(t->deaths, 1);
  StepSeconds(1);
  EXPECT_EQ(t->deaths, 1);
  t->Invoke("OnDeath", 0.1f);
  t->CancelInvoke("OnDeath");
  StepSeconds(0.5f);
  EXPECT_EQ(t->deaths, 1);
}

TEST_F(MessageTest, InvokeOnDestroyedComponentDoesNothing) {
  Entity* e = Engine::CreateEntity("e");
  e->AddComponent<Target>()->Invoke("OnDeath", 0.1f);
  // The call is still pending when its component goes, so it must be dropped without touching the
  // component or logging an error.
  Engine::Destroy(e);
  StepSeconds(0.5f);
  EXPECT_EQ(Log::ErrorCount(), 0);
}

}  // namespace
}  // namespace halvik
