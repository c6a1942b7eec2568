/*
 * Tests of sprite animation driven by controller data: named states and parameters, transitions,
 * frame timing, and the errors that bad data gives. A typical test builds an entity with an
 * Animator, sets parameters or calls Play, advances the engine in 0.02 s frames, then reads the
 * state name, frame number or sprite. Parameter changes move the state on the next stepped frame,
 * while Play and deactivation act inside the call. The last two tests need no entity: they parse
 * text straight into a controller and check the result or the DataError.
 */
#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Prefabs.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace halvik {
namespace {

constexpr float kTick = 0.02f;  // 50 frames a second: 0.1 s is exactly five frames

// The expected names and timings rest on the controllers test_hero and test_exit and the sheet
// anim_test, so changing that data can break these tests with no code change.
class AnimatorTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterRenderComponents();
    RegisterAnimComponents();
  }
  // Builds the entity in the order renderer, Animator, controller. The entry state can be read as
  // soon as this returns, with no frame stepped.
  Animator* Make(const char* controller = "test_hero", bool withRenderer = true) {
    Entity* e = Engine::CreateEntity("hero");
    if (withRenderer) renderer = e->AddComponent<SpriteRenderer>();
    auto* a = e->AddComponent<Animator>();
    a->controller = AnimatorController::Load(controller);
    return a;
  }
  // Looks the sprite up in the shared sheet, so tests compare pointers: a match means the very
  // same sprite, not a similar one.
  static const Sprite* Frame(int i) { return SpriteSheet::Get("anim_test")->Frame(i); }
  static void Run(float seconds) { StepSeconds(seconds, kTick); }

  // Borrowed from the entity that Make built last; a second Make call points it at the newer one.
  SpriteRenderer* renderer = nullptr;
};

// Runs without stepping a frame: setters and getters work on the stored values directly, and the
// defaults come from the controller.
TEST_F(AnimatorTest, ParametersByNameWithDefaults) {
  Animator* a = Make();
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FALSE(a->GetBool("Walking"));
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.0f);
  EXPECT_EQ(a->GetInteger("Mode"), 0);
  a->SetBool("Walking", true);
  a->SetFloat("Speed", 2.5f);
  a->SetInteger("Mode", 7);
  EXPECT_TRUE(a->GetBool("Walking"));
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(a->GetInteger("Mode"), 7);
  EXPECT_TRUE(a->HasParameter("Attack1"));
  EXPECT_FALSE(a->HasParameter("Atack1"));

  // Unknown names and wrong types are logged once and change nothing.
  a->SetBool("Walkin", true);
  // The repeat is deliberate: two identical mistakes must leave a count of 1 in the log, so a bad
  // call made each frame cannot flood it.
  a->SetBool("Walkin", true);
  EXPECT_EQ(Log::Count("no parameter \"Walkin\""), 1);
  // Walking was set to true above, so the later check that it is still true shows the float write
  // did not reach the bool.
  a->SetFloat("Walking", 1);
  EXPECT_TRUE(Log::Contains("parameter \"Walking\" is a bool"));
  EXPECT_TRUE(a->GetBool("Walking"));
  EXPECT_EQ(a->GetInteger("Nothing"), 0);
}

// The cases form one continuous run on a single Animator. Each starts in the state and with the
// parameters the previous one left, so they cannot be reordered or removed on their own.
TEST_F(AnimatorTest, TransitionsFollowConditions) {
  Animator* a = Make();
  struct Case {
    const char* what;
    std::function<void(Animator*)> set;
    const char* state;
  };
  // Speed 2 is the boundary. The Animator is already in Run at 3, and going back to Walk needs a
  // speed below 2, so 2 stays in Run and 1.5 leaves it.
  std::vector<Case> cases = {
      {"walking starts the walk", [](Animator* x) { x->SetBool("Walking", true); }, "Walk"},
      {"speed above 2 while walking runs", [](Animator* x) { x->SetFloat("Speed", 3); }, "Run"},
      {"speed exactly 2 is not less than 2", [](Animator* x) { x->SetFloat("Speed", 2); }, "Run"},
      {"speed below 2 walks again", [](Animator* x) { x->SetFloat("Speed", 1.5f); }, "Walk"},
      {"no walking goes idle", [](Animator* x) { x->SetBool("Walking", false); }, "Idle"},
      {"mode 1 matches nothing", [](Animator* x) { x->SetInteger("Mode", 1); }, "Idle"},
      {"mode 2 from any state", [](Animator* x) { x->SetInteger("Mode", 2); }, "Greyed"},
      {"mode 0 leaves it", [](Animator* x) { x->SetInteger("Mode", 0); }, "Idle"},
  };
  for (const Case& c : cases) {
    c.set(a);
    // One frame is enough for a change to show; the state name is read only after it.
    Step(1, kTick);
    EXPECT_EQ(a->currentStateName(), c.state) << c.what;
  }
}

TEST_F(AnimatorTest, AStateColourShowsAndTheRenderersOwnReturns) {
  Animator* a = Make();
  // Red makes replacing and tinting differ: multiplying by the grey would leave green and blue at
  // 0, but the check expects 0x80 in all four channels.
  renderer->color = Color(1, 0, 0, 1);
  a->SetInteger("Mode", 2);
  Step(1, kTick);
  EXPECT_EQ(renderer->color, Color::FromBytes(0x80, 0x80, 0x80, 0x80));
  a->SetInteger("Mode", 0);
  Step(1, kTick);
  // Red comes back without the test setting it again, so the renderer's own colour has to survive
  // while a state colour is shown.
  EXPECT_EQ(renderer->color, Color(1, 0, 0, 1));
}

TEST_F(AnimatorTest, TriggersAreConsumedOnce) {
  // This test depends on Attack1 returning to Idle by itself: two frames at 10 per second last 0.2
  // s, which is ten ticks.
  Animator* a = Make();
  Step(1, kTick);
  a->SetTrigger("Attack1");
  a->SetTrigger("Attack1");  // twice before a frame is still one attack
  EXPECT_TRUE(a->IsTriggerSet("Attack1"));
  Step(1, kTick);
  EXPECT_EQ(a->currentStateName(), "Attack1");
  EXPECT_FALSE(a->IsTriggerSet("Attack1"));
  Run(0.2f);  // two frames at 10 per second: the attack has played out
  EXPECT_EQ(a->currentStateName(), "Idle");
  // Had the second SetTrigger been queued, the attack would start again in this stretch.
  Run(0.2f);
  EXPECT_EQ(a->currentStateName(), "Idle") << "the trigger was used up";

  // A reset trigger fires nothing.
  a->SetTrigger("Attack2");
  a->ResetTrigger("Attack2");
  Step(1, kTick);
  EXPECT_EQ(a->currentStateName(), "Idle");

  // An "Any" transition does not restart the state it is in unless the file allows it.
  a->SetTrigger("Attack2");
  Step(1, kTick);
  EXPECT_EQ(a->currentStateName(), "Attack2");
  // With the entry frame behind it, Attack2 is 0.1 s in here and about 0.12 s in at the check. A
  // restart would put the normalized time back near 0, well under 0.5.
  Run(0.1f);
  a->SetTrigger("Attack2");
  Step(1, kTick);
  EXPECT_GT(a->normalizedTime(), 0.5f) << "not restarted";
}

TEST_F(AnimatorTest, FramesAdvanceAtTheirRate) {
  Animator* a = Make();
  a->SetBool("Walking", true);
  // This frame only enters Walk. Its clock starts at 0, so the samples below fall on whole steps
  // of 0.1 s.
  Step(1, kTick);
  ASSERT_EQ(a->currentStateName(), "Walk");
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    // The frame is recorded before time runs on, so the first entry is frame 0. With four frames,
    // the fifth sample wraps to 0 and the sixth is 1.
    seen.push_back(a->currentFrame());
    EXPECT_EQ(renderer->sprite, Frame(a->currentFrame()));
    Run(0.1f);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0, 1})) << "10 frames a second, looping";

  a->speed = 2;
  // Play rewinds to the start, which the next check relies on: 0.1 s at speed 2 is 0.2 s of
  // animation, frame 2. Without the rewind, Walk would carry on from 0.6 s and end on frame 0.
  a->Play("Walk");
  Run(0.1f);
  EXPECT_EQ(a->currentFrame(), 2) << "speed 2 plays twice as fast";
  a->speed = 1;

  // A state that does not loop holds its last frame; Play sets the time.
  a->Play("Attack2");
  // No frame is stepped since Play, so Play itself must put the new state's sprite on the
  // renderer.
  EXPECT_EQ(renderer->sprite, Frame(3));
  EXPECT_EQ(a->currentStateName(), "Attack2");
  // The second argument is a fraction of the state's length, not seconds: half of four frames is
  // frame 2, whereas 0.5 s would wrap to frame 1.
  a->Play("Walk", 0.5f);
  EXPECT_EQ(a->currentFrame(), 2);
  a->Play("Nowhere");
  EXPECT_TRUE(Log::Contains("no state \"Nowhere\""));
  EXPECT_EQ(a->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, UnscaledModeAnimatesUnderATinyTimeScale) {
  Animator* game = Make();
  Animator* menu = Make();
  menu->updateMode = Animator::UpdateMode::UnscaledTime;
  // Play below enters Walk at once, but Walking must also hold, or the transition back to Idle
  // would fire on the first stepped frame.
  game->SetBool("Walking", true);
  menu->SetBool("Walking", true);
  game->Play("Walk");
  menu->Play("Walk");
  Time::timeScale = 1.0f / 360;
  // 0.25 s falls midway through frame 2 at 10 per second, away from a frame boundary. The scaled
  // Animator advances only 0.25 / 360, about 0.0007 s, and stays on frame 0.
  Run(0.25f);
  EXPECT_EQ(menu->currentFrame(), 2);
  EXPECT_EQ(game->currentFrame(), 0);
  EXPECT_LT(game->normalizedTime(), 0.01f);
}

TEST_F(AnimatorTest, ExitTimesWaitForTheStateToPlayOut) {
  Animator* a = Make("test_exit");
  ASSERT_EQ(a->currentStateName(), "Spin");
  // The two runs straddle the 0.4 s limit by one tick on either side: 19 ticks reach 0.38 s, and
  // 21 reach 0.42 s.
  Run(0.38f);
  EXPECT_EQ(a->currentStateName(), "Spin") << "exit time 2 waits two loops of 0.2 s";
  Run(0.04f);
  EXPECT_EQ(a->currentStateName(), "Wind");
  Run(0.5f);
  EXPECT_EQ(a->currentStateName(), "Wind") << "played out, but the condition does not hold";
  a->SetBool("Done", true);
  // The exit time passed long ago, so a single frame with the condition true is enough; the wait
  // does not begin again.
  Step(1, kTick);
  EXPECT_EQ(a->currentStateName(), "After");

  // An "Any" transition that may restart its own state does.
  a->SetTrigger("Hit");
  Step(1, kTick);
  ASSERT_EQ(a->currentStateName(), "Flash");
  // Lets Flash move on from 0 first, so that a normalized time near 0 after the second Hit can
  // only come from a restart.
  Run(0.06f);
  a->SetTrigger("Hit");
  Step(1, kTick);
  EXPECT_EQ(a->currentStateName(), "Flash");
  EXPECT_LT(a->normalizedTime(), 0.01f) << "restarted";
  Run(0.12f);
  EXPECT_EQ(a->currentStateName(), "Spin");
}

TEST_F(AnimatorTest, FrameEventsReachTheEntity) {
  // Receives frame events by name. The message table is tried first, and the base class sees a
  // message only when the table did not take it.
  struct Listener : Component {
    std::vector<int> strikes;
    void Strike(int power) { strikes.push_back(power); }
    bool HandleMessage(std::string_view name, const MessageArg& arg) override {
      static const MessageTable<Listener> table{{"Strike", &Listener::Strike}};
      return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
    }
  };
  Animator* a = Make();
  auto* l = a->entity().AddComponent<Listener>();
  a->SetTrigger("Attack1");
  Step(1, kTick);
  // Entering the attack must not fire the event. It belongs to a later frame, reached within the
  // next 0.1 s.
  EXPECT_TRUE(l->strikes.empty());
  Run(0.1f);
  EXPECT_EQ(l->strikes, std::vector<int>{1});
  // Much longer than the 0.2 s attack, so a repeated event would show up as a second entry.
  Run(0.5f);
  EXPECT_EQ(l->strikes, std::vector<int>{1}) << "once: the state does not loop";
}

TEST_F(AnimatorTest, DisablingReturnsToTheEntryState) {
  Animator* a = Make();
  a->SetBool("Walking", true);
  Step(1, kTick);
  ASSERT_EQ(a->currentStateName(), "Walk");
  a->entity().SetActive(false);
  // State and parameters are already reset when SetActive returns, before any frame is stepped.
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FALSE(a->GetBool("Walking"));
  a->entity().SetActive(true);
  // Set before the first frame after enabling, so the reset must belong to disabling; clearing
  // again at that first frame would lose this trigger.
  a->SetTrigger("Attack1");  // as an effect does when it is enabled
  Step(1, kTick);
  EXPECT_EQ(a->currentStateName(), "Attack1");
}

TEST_F(AnimatorTest, WithoutASpriteRendererFramesGoByMessage) {
  // Stands in for a component that shows sprites without being a SpriteRenderer; it learns the
  // current one only through the OnAnimatorSprite message.
  struct Image : Component {
    const Sprite* shown = nullptr;
    void OnAnimatorSprite(const Sprite* s) { shown = s; }
    bool HandleMessage(std::string_view name, const MessageArg& arg) override {
      static const MessageTable<Image> table{{"OnAnimatorSprite", &Image::OnAnimatorSprite}};
      return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
    }
  };
  Entity* e = Engine::CreateEntity("button");
  auto* image = e->AddComponent<Image>();
  auto* a = e->AddComponent<Animator>();
  a->controller = AnimatorController::Load("test_hero");
  a->SetBool("Walking", true);
  a->Play("Walk");
  // The first sprite arrives during Play, with no frame stepped; the next one comes when the
  // animation reaches frame 1.
  EXPECT_EQ(image->shown, Frame(0));
  Run(0.1f);
  EXPECT_EQ(image->shown, Frame(1));
}

TEST_F(AnimatorTest, DataNamesTheController) {
  Json data = Json::parse(R"({"components": [{"type": "SpriteRenderer"},
      {"type": "Animator", "controller": "test_hero", "updateMode": "UnscaledTime", "speed": 0.5}]})");
  Entity* e = Prefabs::Build(data, "prefabs/Hero.json", nullptr);
  auto* a = e->GetComponent<Animator>();
  ASSERT_TRUE(a && a->controller);
  EXPECT_EQ(a->updateMode, Animator::UpdateMode::UnscaledTime);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_EQ(e->GetComponent<SpriteRenderer>()->sprite, Frame(0)) << "the entry frame shows at once";

  // The error has to name both files: the prefab holding the reference and the controller path
  // built from it. Either alone would leave the reader searching.
  Json bad = Json::parse(R"({"components": [{"type": "Animator", "controller": "test_nope"}]})");
  try {
    Prefabs::Build(bad, "prefabs/Typo.json", nullptr);
    FAIL() << "no error";
  } catch (const DataError& err) {
    std::string what = err.what();
    EXPECT_NE(what.find("prefabs/Typo.json"), std::string::npos) << what;
    EXPECT_NE(what.find("anims/test_nope.json"), std::string::npos) << what;
  }
}

TEST_F(AnimatorTest, BadFilesNameTheFileAndTheLineOrKey) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Valid members without the outer braces, so a case can append one faulty part and close the
  // object itself.
  const std::string ok = R"("sheet": "anim_test", "states": {"A": {"frames": [0]}})";
  std::vector<Case> cases = {
      {"{\n  \"states\": {\n    \"A\": {\"frames\": [0,]}\n  }\n}", "anims/bad.json:3: "},
      {"{\n  \"states\": {}\n", "anims/bad.json:3: "},
      {"{" + ok + R"(, "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})", "anims/bad.json: transitions[0].to: no state \"B\""},
      {"{" + ok + R"(, "transitions": [{"from": "Any", "to": "A", "conditions": [{"param": "Jump"}]}]})",
       "anims/bad.json: transitions[0].conditions[0].param: no parameter \"Jump\""},
      {"{" + ok + R"(, "parameters": {"Jump": "bool"}, "transitions": [{"from": "Any", "to": "A", "conditions": [{"param": "Jump"}]}]})",
       "transitions[0].conditions[0]: \"Jump\" is a bool"},
      {"{" + ok + R"(, "transitions": [{"from": "A", "to": "A"}]})", "transitions[0]: has neither conditions nor an exitTime"},
      {R"({"sheet": "anim_test", "states": {"A": {"frames": [0], "fsp": 4}}})", "states.A.fsp: unknown key"},
      {R"({"sheet": "anim_test", "states": {"A": {"frames": [0, 9]}}})", "states.A.frames[1]: sheet \"anim_test\" has no frame 9"},
      {R"({"sheet": "anim_test", "states": {"A": {"frames": ["a7"]}}})", "states.A.frames[0]: sheet \"anim_test\" has no frame named \"a7\""},
      {R"({"sheet": "no_such_sheet", "states": {"A": {"frames": [0]}}})", "states.A.frames: no sprite sheet \"no_such_sheet\""},
      {R"({"parameters": {"X": "string"}, "states": {"A": {}}})", "parameters.X.type: expects bool, float, int or trigger"},
      {R"({"entry": "B", "states": {"A": {}}})", "anims/bad.json: entry: no state \"B\""},
      {R"({"states": {"A": {"fps": 1e309}}})", "anims/bad.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    try {
      AnimatorController::Parse(c.text, "anims/bad.json");
      // Records a failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST_F(AnimatorTest, StatesKeepTheirFileOrder) {
  // Zed comes before Alpha on purpose: a JSON object that sorts its keys, as nlohmann's default
  // one does, would make Alpha the entry.
  auto c = AnimatorController::Parse(R"({"states": {"Zed": {}, "Alpha": {}}})", "anims/order.json");
  EXPECT_EQ(c->states[size_t(c->entry)].name, "Zed") << "the first state in the file is the entry";
}

}  // namespace
}  // namespace halvik
