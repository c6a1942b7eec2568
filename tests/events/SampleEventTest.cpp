// The shipped sample event, played on the event stage as --run-event plays it: it reads, uses
// every command, and runs to its end for each answer of its choice.
#include "events/Actor.h"
#include "events/DialogueHandler.h"
#include "events/EventFile.h"
#include "events/EventStage.h"
#include "events/RegisterEvents.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/core/Files.h"
#include "platform/input/Input.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/Camera.h"
#include "platform/render/RegisterRender.h"
#include "platform/scene/Prefabs.h"
#include "platform/ui/RegisterUI.h"
#include "state/GameDataHolder.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace halvik {
namespace {

// The asset folder macro joins with the path at compile time, so it has to expand to a string
// literal.
const std::string kSample = HALVIK_TEST_ASSETS "/events/Sample.xml";

class SampleEventTest : public test::EngineTest {
 protected:
  // The base set-up comes first, then all component types are registered before a test begins an
  // event and needs them.
  void SetUp() override {
    EngineTest::SetUp();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterUIComponents();
    RegisterEventComponents();
    Prefabs::Clear();
    Input::Install();
  }
  // Taps through the texts and picks `answer` at the choice; frames until the end.
  int Play(int answer, int maxFrames = 3000) {
    // The runner is looked up once, so the event must have begun before this call. Without one no
    // answer is given, and the loop only taps until the event ends or the limit is reached.
    DialogueHandler* runner = Engine::FindObjectOfType<DialogueHandler>();
    int n = 0;
    for (; n < maxFrames && !EventStage::Finished(); ++n) {
      // An active first button means a choice is open. The answer is given again every tenth frame
      // (5, 15, 25...), so it does not matter when the choice appears.
      if (runner && !runner->choiceOverlays.empty() && runner->choiceOverlays[0]->activeSelf() && n % 10 == 5)
        runner->SetChoice(answer);
      // The pointer is down for three frames of every eight and up for five. The releases matter,
      // since a pointer held down would not count as new taps.
      Input::ScriptPointer(n % 8 < 3, {30, 30});
      Step();
    }
    Input::ScriptPointer(false, {30, 30});
    return n;
  }
};

TEST_F(SampleEventTest, UsesEveryCommand) {
  DialogueHolder h = EventFile::Read(files::ReadText(kSample), kSample);
  std::set<std::string_view> used;
  for (auto& item : h.items) used.insert(item->TypeName());
  // Checking from the full list of commands to the used ones lets the failure name each command
  // the sample lacks.
  for (auto name : EventFile::TypeNames()) EXPECT_TRUE(used.count(name)) << name;
  std::ostringstream err;
  EXPECT_TRUE(EventStage::Begin(kSample, err)) << err.str();
}

TEST_F(SampleEventTest, PotionAnswerGivesTheItemAndTheEventEnds) {
  std::ostringstream err;
  ASSERT_TRUE(EventStage::Begin(kSample, err)) << err.str();
  int frames = Play(0);
  EXPECT_TRUE(EventStage::Finished()) << "after " << frames << " frames";
  EXPECT_EQ(GameDataHolder::instance.GetCurrentHero().items[1], (Item{u'1', 1}));
  EXPECT_EQ(DialogueHandler::GetVar("%visits"), 1);
  Actor* sage = Actor::Find("Sage");
  ASSERT_NE(sage, nullptr);
  // The walk may stop a little short of the marker, so any x from -2.35 to -1.65 passes.
  EXPECT_NEAR(sage->transform().position().x, -2, 0.35f);  // walked to MarkLeft
  EXPECT_TRUE(Actor::Find("Spirit")->entity().activeSelf());
  EXPECT_NEAR(Camera::main()->transform().position().z, -8, 1e-3f);
  EXPECT_TRUE(Log::Contains("<B>END EVENT</b>"));
  EXPECT_FALSE(Log::Contains("<color=red>"));
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(SampleEventTest, WindowAnswerTeleportsThePlayerToTheMarker) {
  std::ostringstream err;
  ASSERT_TRUE(EventStage::Begin(kSample, err)) << err.str();
  Play(1);
  EXPECT_TRUE(EventStage::Finished());
  Vec3 at = Actor::Find("Player")->transform().position();
  EXPECT_NEAR(at.x, 5, 1e-4f);
  // The hero's saved position has to follow the teleport too, not just the actor in the scene.
  EXPECT_EQ(GameDataHolder::instance.GetCurrentHero().currentPosition, Vec2(5, -1.6f));
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(SampleEventTest, BrokenFileStartsNothing) {
  std::ostringstream err;
  // A map file is XML with another root element, so it is the root check that refuses it. Begin
  // returns false and writes the reason to the stream.
  EXPECT_FALSE(EventStage::Begin(HALVIK_SOURCE_DIR "/tests/events/fixtures/scenes/EventArea.tmx", err));
  EXPECT_NE(err.str().find("the root element is \"map\""), std::string::npos) << err.str();
  EXPECT_FALSE(DialogueHandler::IS_RUNNING);
  EXPECT_EQ(Engine::FindObjectOfType<DialogueHandler>(), nullptr);
}

}  // namespace
}  // namespace halvik
