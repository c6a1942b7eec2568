// Characters: the event per hero, the silence after talking, the quiet first two seconds.
#include "world/BoilerRoot.h"
#include "world/NPC.h"
#include "WorldTestSupport.h"

#include "platform/core/Time.h"

namespace halvik::test {
namespace {

// Checks when an NPC starts a conversation and which event file it picks. The fixture builds an
// event runner, a collider tagged Player and one NPC, then steps past the opening seconds so that
// a touch is answered. The tests mostly call OnTriggerEnter2D by hand, step frames and read two
// traces: %which, set by the event that ran, and npc->timer, filled when a talk starts.
class NPCTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    runner = MakeRunner();
    player = MakeToucher("Player");
    npc = Engine::CreateEntity("Sage")->AddComponent<NPC>();
    npc->timeBeforeNextDialogue = 5;
    StepSeconds(2.1f);  // past the quiet start (the root's START_TIME is 0)
  }
  static int Which() { return int(DialogueHandler::GetVar("%which")); }
  // The cap of 600 frames ends the loop even if an event never does, so a stuck event cannot hang
  // the test.
  void RunToEnd() {
    for (int i = 0; i < 600 && DialogueHandler::IS_RUNNING; ++i) Step();
  }
  DialogueHandler* runner = nullptr;
  Collider2D* player = nullptr;
  NPC* npc = nullptr;
};

// A hero's own file wins over the shared one: hero 2 with all three files set gives 2, while hero
// 3 with no file of his own falls back to 1.
TEST_F(NPCTest, EventIsChosenPerHero) {
  struct Case {
    const char* what;
    bool nessa, corwin;
    int hero;
    int expected;
  } cases[] = {
      {"only dialogue, Nessa", false, false, 0, 1},
      {"only dialogue, Corwin", false, false, 3, 1},
      {"Nessa's own", true, true, 2, 2},
      {"Corwin's own", true, true, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DialogueHandler::SetVar("%which", 0);
    // The case before left the timer at 5, and the NPC would stay silent without this.
    npc->timer = 0;
    npc->dialogue = MarkEvent("both", 1);
    npc->nessaDialogue = c.nessa ? MarkEvent("nessa", 2) : TextAsset{};
    npc->corwinDialogue = c.corwin ? MarkEvent("corwin", 3) : TextAsset{};
    SetHero(c.hero);
    npc->OnTriggerEnter2D(*player);
    EXPECT_FLOAT_EQ(npc->timer, 5);
    RunToEnd();
    EXPECT_EQ(Which(), c.expected);
  }
}

TEST_F(NPCTest, SilenceCountsPlayTimeOutsideEventsOnly) {
  npc->dialogue = WaitEvent("talk", 3);  // the conversation itself lasts 3 s
  npc->OnTriggerEnter2D(*player);
  ASSERT_TRUE(DialogueHandler::IS_RUNNING);
  RunToEnd();
  EXPECT_NEAR(npc->timer, 5, 0.05f);  // nothing ran down while it played

  // About 0.5 s of the 5 is left after this, so the touch is refused; another 0.6 s makes 5.1 in
  // all and the NPC talks again.
  StepSeconds(4.5f);
  npc->OnTriggerEnter2D(*player);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  StepSeconds(0.6f);
  EXPECT_LE(npc->timer, 0);
  npc->OnTriggerEnter2D(*player);
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
}

TEST_F(NPCTest, TouchedDuringAnotherEventSaysNothingAndStaysReady) {
  npc->dialogue = MarkEvent("talk", 1);
  runner->StartEvent(WaitEvent("cutscene", 1));
  npc->OnTriggerEnter2D(*player);
  EXPECT_FLOAT_EQ(npc->timer, 0);
  RunToEnd();
  // The cutscene does not write %which, so 0 shows that the talk was dropped, not queued behind
  // it.
  EXPECT_EQ(Which(), 0);
}

TEST_F(NPCTest, QuietForTwoSecondsAfterPlayBegins) {
  npc->dialogue = MarkEvent("talk", 1);
  // Play is 1.5 s old at the first touch and about 2.1 s old at the second, one on each side of
  // the limit.
  BoilerRoot::START_TIME = Time::time - 1.5f;
  npc->OnTriggerEnter2D(*player);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_FLOAT_EQ(npc->timer, 0);
  StepSeconds(0.6f);
  npc->OnTriggerEnter2D(*player);
  EXPECT_TRUE(DialogueHandler::IS_RUNNING);
}

TEST_F(NPCTest, OthersAndHeroesWithoutAFileStartNothing) {
  npc->corwinDialogue = MarkEvent("corwin", 3);
  npc->OnTriggerEnter2D(*MakeToucher("Enemy"));
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  SetHero(0);  // Nessa: nothing for her
  npc->OnTriggerEnter2D(*player);
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_FLOAT_EQ(npc->timer, 0);
}

TEST_F(NPCTest, PlayerPlacedInsideTheTriggerTalksAtOnce) {
  npc->dialogue = MarkEvent("talk", 1);
  auto* box = npc->entity().AddComponent<BoxCollider2D>();
  box->isTrigger = true;
  box->size = {2, 2};
  Entity* hero = Engine::CreateEntity("Hero");
  hero->tag = "Player";
  // Far outside the 2 by 2 trigger, so the first three steps show that nothing starts without
  // contact; zero gravity keeps the body where it is put.
  hero->transform().SetPosition({30, 0, 0});
  auto* body = hero->AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  hero->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
  Step(3);
  EXPECT_EQ(Which(), 0);
  body->SetPosition({0, 0});
  Step(3);
  EXPECT_EQ(Which(), 1);
  EXPECT_GT(npc->timer, 4.9f);
}

}  // namespace
}  // namespace halvik::test
