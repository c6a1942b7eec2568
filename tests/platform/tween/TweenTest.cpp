/*
 * Checks the easing curves by themselves and then the tweens that apply them to entities, plain
 * values and messages. A tween is started with a call that returns a handle for setting its curve,
 * delay, loops and completion, and it moves only when the engine is stepped. Most tests therefore
 * start one, step a known time and compare the value with the curve at that moment. `Tween::Count`
 * shows whether finished, stopped or orphaned tweens are really gone.
 */
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tween.h"
#include "support/EngineTest.h"

#include <cmath>
#include <vector>

namespace halvik {
namespace {

using test::EngineTest;

// Receives a tween's messages by name.
class Receiver : public Component {
 public:
  std::vector<float> values;
  std::vector<Vec3> vectors;
  int completions = 0;
  int lastArg = 0;
  void SY(float f) { values.push_back(f); }
  void SetScale(Vec3 v) { vectors.push_back(v); }
  void Done(int arg) {
    ++completions;
    lastArg = arg;
  }
  bool HandleMessage(std::string_view name, const MessageArg& arg) override {
    // The three handlers take a float, a vector and an int, so the table must match the argument
    // each tween sends to the right kind of method.
    static const MessageTable<Receiver> table{
        {"SY", &Receiver::SY}, {"SetScale", &Receiver::SetScale}, {"Done", &Receiver::Done}};
    return table.Call(*this, name, arg) || Component::HandleMessage(name, arg);
  }
};

// Declares no arithmetic of its own, so a tween has to blend the four floats itself.
struct RGBA {
  float r = 0, g = 0, b = 0, a = 0;
};

class TweenTest : public EngineTest {};

TEST(EaseTest, EveryCurveHasItsNameAndEndsOnItsTarget) {
  // In the order of the enum: the index of a name must equal the value of its curve, as checked
  // below. A new curve needs its name at the same position here.
  const char* names[] = {"easeInQuad", "easeOutQuad", "easeInOutQuad", "easeInCubic", "easeOutCubic",
                         "easeInOutCubic", "easeInQuart", "easeOutQuart", "easeInOutQuart", "easeInQuint",
                         "easeOutQuint", "easeInOutQuint", "easeInSine", "easeOutSine", "easeInOutSine",
                         "easeInExpo", "easeOutExpo", "easeInOutExpo", "easeInCirc", "easeOutCirc",
                         "easeInOutCirc", "linear", "spring", "easeInBounce", "easeOutBounce", "easeInOutBounce",
                         "easeInBack", "easeOutBack", "easeInOutBack", "easeInElastic", "easeOutElastic",
                         "easeInOutElastic", "punch"};
  ASSERT_EQ(std::size(names), size_t(Ease::kCount));
  for (int i = 0; i < Ease::kCount; ++i) {
    EaseType e;
    ASSERT_TRUE(Ease::FromName(names[i], e)) << names[i];
    EXPECT_EQ(int(e), i) << names[i];
    EXPECT_EQ(Ease::Name(e), names[i]);
    EXPECT_EQ(Ease::Evaluate(e, 0), 0.0f) << names[i];
    // Every curve must end exactly on its target, with no rounding left over. Punch is the
    // exception: it swings out and comes back to 0.
    EXPECT_EQ(Ease::Evaluate(e, 1), e == EaseType::punch ? 0.0f : 1.0f) << names[i];
    float mid = Ease::Evaluate(e, 0.5f);
    // The range is wider than 0..1 because some curves overshoot or swing about their target; only
    // wild or non-finite values are caught.
    EXPECT_TRUE(std::isfinite(mid) && mid > -1.5f && mid < 2.0f) << names[i] << " " << mid;
  }
  EaseType e;
  // Names are matched with their case, so a capital first letter is not found.
  EXPECT_FALSE(Ease::FromName("EaseInQuad", e));
}

TEST(EaseTest, CurvesAtChosenTimes) {
  // The values are worked out by hand from the formulas. Quad out at 0.5 is 1 - 0.5 x 0.5 = 0.75,
  // and quad in-out at 0.25 is 2 x 0.0625 = 0.125. The bounce is tested on its first arc (0.2) and
  // its second (0.5, which gives 0.765625); bounce in at 0.8 mirrors bounce out at 0.2, so 1 -
  // 0.3025 = 0.6975.
  struct Case {
    EaseType ease;
    float t, expected;
  } cases[] = {
      {EaseType::linear, 0.25f, 0.25f},
      {EaseType::easeInQuad, 0.5f, 0.25f},
      {EaseType::easeOutQuad, 0.5f, 0.75f},
      {EaseType::easeInOutQuad, 0.25f, 0.125f},
      {EaseType::easeInCubic, 0.5f, 0.125f},
      {EaseType::easeOutExpo, 0.5f, 1 - std::pow(2.0f, -5.0f)},
      {EaseType::easeOutBounce, 0.2f, 7.5625f * 0.04f},
      {EaseType::easeOutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
      {EaseType::easeInBounce, 0.8f, 1 - 7.5625f * 0.04f},
      {EaseType::easeInSine, 0.5f, 1 - std::cos(3.14159265f / 4)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Ease::Evaluate(c.ease, c.t), c.expected, 1e-4f) << Ease::Name(c.ease) << " at " << c.t;
  EXPECT_GT(Ease::Evaluate(EaseType::easeOutBack, 0.7f), 1.0f);  // overshoots
  // Back in first pulls away from the target, so its early values lie below the start.
  EXPECT_LT(Ease::Evaluate(EaseType::easeInBack, 0.2f), 0.0f);
}

TEST_F(TweenTest, ValueTweenFollowsItsCurveFrameByFrame) {
  Entity* e = Engine::CreateEntity("E");
  struct Case {
    EaseType ease;
  } cases[] = {{EaseType::linear}, {EaseType::easeInQuad}, {EaseType::easeOutBounce}};
  for (const Case& c : cases) {
    std::vector<float> seen;
    Tween::ValueTo<float>(e, 10.0f, 20.0f, 1.0f, [&](const float& v) { seen.push_back(v); }).SetEase(c.ease);
    Step(25, 0.02f);  // 0.5 s
    // One call for each frame, and none at the moment the tween is created. The first value
    // already has 0.02 s of progress: for the quad curve 10 + 10 x 0.0004 = 10.004.
    ASSERT_EQ(seen.size(), 25u);
    // At half time the quad curve gives 10 + 10 x 0.25 = 12.5, where the linear one gives 15.
    EXPECT_NEAR(seen.back(), 10 + 10 * Ease::Evaluate(c.ease, 0.5f), 1e-3f) << Ease::Name(c.ease);
    EXPECT_NEAR(seen.front(), 10 + 10 * Ease::Evaluate(c.ease, 0.02f), 1e-3f) << Ease::Name(c.ease);
    Step(25, 0.02f);
    // The last step lands on the target itself, however the frame times add up.
    EXPECT_FLOAT_EQ(seen.back(), 20.0f);
    Step(5, 0.02f);
    EXPECT_EQ(seen.size(), 50u) << "no steps after the end";
  }
  EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, DefaultEasingIsEaseOutExpo) {
  Entity* e = Engine::CreateEntity("E");
  float v = 0;
  Tween::ValueTo<float>(e, 0.0f, 1.0f, 1.0f, [&](const float& x) { v = x; });
  Step(10, 0.05f);
  // At half time this curve is already at 1 - 2^-5 = 0.96875, so it cannot be mistaken for a
  // linear 0.5.
  EXPECT_NEAR(v, Ease::Evaluate(EaseType::easeOutExpo, 0.5f), 1e-4f);
}

TEST_F(TweenTest, MoveRotateAndScaleTweens) {
  Entity* parent = Engine::CreateEntity("Parent");
  parent->transform().localPosition = {10, 0, 0};
  Entity* e = Engine::CreateEntity("E", parent);
  e->transform().localPosition = {1, 1, 0};
  e->transform().localScale = Vec3(0.5f);

  // The parent stands at x = 10, so the entity starts at world (11, 1) and only y has to change. A
  // target taken as local would drag x along, which the check on the local x rules out.
  Tween::MoveTo(e, Vec3(11, 2, 0), 0.5f).SetEase(EaseType::linear);  // world: up one unit
  Tween::ScaleTo(e, Vec3(1), 0.5f).SetEase("linear");
  Tween::RotateLocalTo(e, Vec3(0, 0, 350), 0.5f).SetEase(EaseType::linear);  // short way: -10 degrees
  // 5 x 0.05 = 0.25 s is half of each tween: y is 1.5, the scale is midway between 0.5 and 1 at
  // 0.75, and the turn has gone 5 of its 10 degrees backwards, to 355.
  Step(5, 0.05f);
  EXPECT_NEAR(e->transform().position().y, 1.5f, 1e-4f);
  EXPECT_NEAR(e->transform().localPosition.x, 1.0f, 1e-4f);
  EXPECT_NEAR(e->transform().localScale.x, 0.75f, 1e-4f);
  EXPECT_NEAR(e->transform().localEulerAngles().z, 355.0f, 1e-2f);
  Step(5, 0.05f);
  EXPECT_NEAR(e->transform().position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(e->transform().localScale.y, 1.0f, 1e-5f);
  EXPECT_NEAR(e->transform().localEulerAngles().z, 350.0f, 1e-2f);

  Tween::MoveLocalTo(e, Vec3(0, 0, 0), 0.1f).SetEase(EaseType::linear);
  Step(10, 0.05f);
  EXPECT_NEAR(glm::length(e->transform().localPosition), 0.0f, 1e-5f);
  // Local zero is the parent's place, so the world x is 10. The step runs well past the 0.1 s of
  // the move, which must not carry it any further.
  EXPECT_NEAR(e->transform().position().x, 10.0f, 1e-5f);
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOneButValueTweensRunSideBySide) {
  Entity* e = Engine::CreateEntity("E");
  Tween::MoveTo(e, Vec3(10, 0, 0), 1.0f);
  Step(2);
  // Started while the first move is still running. Were both kept, they would write the same
  // position on every frame and pull it two ways.
  Tween::MoveTo(e, Vec3(0, 5, 0), 0.1f).SetEase(EaseType::linear);
  Tween::ValueTo(e, 0.0f, 1.0f, 1.0f);
  Tween::ValueTo(e, 0.0f, 1.0f, 1.0f);
  Step(1);
  EXPECT_EQ(Tween::Count(e), 3);  // one move, two values
  Step(20);
  // The replaced move had most of its second left, yet it no longer disturbs the result.
  EXPECT_NEAR(e->transform().position().y, 5.0f, 1e-5f);
}

TEST_F(TweenTest, IgnoreTimeScaleRunsOnRealTime) {
  Entity* e = Engine::CreateEntity("E");
  float scaled = 0, real = 0;
  // So slow that 0.125 real seconds are 0.0000025 scaled ones: the tween on game time hardly
  // moves.
  Time::timeScale = 0.00002f;
  Tween::ValueTo<float>(e, 0.0f, 1.0f, 0.25f, [&](const float& v) { scaled = v; }).SetEase(EaseType::linear);
  Tween::ValueTo<float>(e, 0.0f, 1.0f, 0.25f, [&](const float& v) { real = v; })
      .SetEase(EaseType::linear)
      .IgnoreTimeScale();
  StepSeconds(0.125f, 0.025f);
  EXPECT_NEAR(real, 0.5f, 1e-4f);
  EXPECT_LT(scaled, 0.001f);
  StepSeconds(0.125f, 0.025f);
  EXPECT_FLOAT_EQ(real, 1.0f);
  // The real-time tween has ended and is gone; the other is still at its very beginning.
  EXPECT_EQ(Tween::Count(e), 1);
}

TEST_F(TweenTest, MessagesByNameReachTheEntityAndCompletionComesOnce) {
  Entity* e = Engine::CreateEntity("Runner");
  auto* r = e->AddComponent<Receiver>();
  Entity* other = Engine::CreateEntity("Other");
  auto* r2 = other->AddComponent<Receiver>();
  // Updates go to the tween's own entity, while the completion names another receiver and an
  // argument. In the next tween a null receiver stands for the tween's own entity, so that "Done"
  // arrives at `r` with 3.
  Tween::ValueTo(e, 0.0f, -400.0f, 0.25f).IgnoreTimeScale().OnUpdate("SY").OnComplete("Done", other, 7);
  Tween::ValueTo(e, Vec3(1), Vec3(1, 0, 1), 0.1f).OnUpdate("SetScale").OnComplete("Done", nullptr, 3);
  StepSeconds(1.0f);
  ASSERT_FALSE(r->values.empty());
  EXPECT_FLOAT_EQ(r->values.back(), -400.0f);
  // The exact count also shows that the final value is not sent a second time.
  EXPECT_EQ(r->values.size(), 15u);  // 0.25 s at 60 frames a second
  EXPECT_EQ(r->vectors.back(), Vec3(1, 0, 1));
  EXPECT_EQ(r2->completions, 1);
  EXPECT_EQ(r2->lastArg, 7);
  EXPECT_EQ(r->completions, 1);
  EXPECT_EQ(r->lastArg, 3);
}

TEST_F(TweenTest, CompletionCallbackRunsOnceAndMayStartAnotherTween) {
  Entity* e = Engine::CreateEntity("E");
  int done = 0, second = 0;
  Tween::ValueTo(e, 0.0f, 1.0f, 0.1f).OnComplete([&] {
    ++done;
    // Starts a tween while the tweens are being stepped, so the callback changes the very set that
    // is being worked on. The new one must neither be lost nor make the first complete again.
    Tween::ValueTo(e, 0.0f, 1.0f, 0.1f).OnComplete([&] { ++second; });
  });
  StepSeconds(1.0f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, ZeroDurationEndsOnTheFirstStepAtItsTarget) {
  Entity* e = Engine::CreateEntity("E");
  int done = 0;
  Tween::MoveTo(e, Vec3(3, 0, 0), 0).OnComplete([&] { ++done; });
  EXPECT_EQ(e->transform().position().x, 0.0f);  // nothing before the next frame
  // With a duration of 0 there is no fraction of time to compute a progress from, so the first
  // step goes straight to the target and completes.
  Step(1);
  EXPECT_EQ(e->transform().position().x, 3.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DelayLoopsAndPingPong) {
  Entity* e = Engine::CreateEntity("E");
  // Lies outside the 0..1 of the tween, so an unchanged -1 proves that no update has come yet.
  float v = -1;
  int done = 0;
  auto h = Tween::ValueTo<float>(e, 0.0f, 1.0f, 0.2f, [&](const float& x) { v = x; })
               .SetEase(EaseType::linear)
               .SetDelay(0.1f)
               .SetLoops(3, LoopType::pingPong)
               .OnComplete([&] { ++done; });
  // The times add up as follows: 0.08 s is within the 0.1 s delay, and the fifth step reaches its
  // end. Three cycles of 0.2 s follow, going up, down and up again, so the tween ends at 0.7 s
  // with the value 1.
  Step(4, 0.02f);
  EXPECT_EQ(v, -1.0f);  // still waiting
  Step(1, 0.02f);
  EXPECT_EQ(v, 0.0f);  // begins at its start value
  Step(5, 0.02f);      // 0.1 s into the first cycle
  EXPECT_NEAR(v, 0.5f, 1e-4f);
  Step(10, 0.02f);  // 0.1 s into the second, backwards
  EXPECT_NEAR(v, 0.5f, 1e-4f);
  Step(5, 0.02f);
  EXPECT_NEAR(v, 0.0f, 1e-4f);
  // The second cycle has just ended at 0, with the third still to come, so the completion must not
  // have been used up by an earlier cycle.
  EXPECT_TRUE(h.IsActive());
  Step(10, 0.02f);
  EXPECT_NEAR(v, 1.0f, 1e-4f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, ColourLikeValuesInterpolateChannelByChannel) {
  Entity* e = Engine::CreateEntity("E");
  RGBA seen;
  Tween::ValueTo<RGBA>(e, RGBA{1, 0, 0, 0}, RGBA{1, 0, 0, 1}, 0.5f, [&](const RGBA& c) { seen = c; })
      .SetEase(EaseType::linear);
  StepSeconds(0.25f, 0.05f);
  EXPECT_NEAR(seen.a, 0.5f, 1e-4f);
  // Start and end agree in this channel, so it must stay at exactly 1 while the alpha goes
  // halfway.
  EXPECT_EQ(seen.r, 1.0f);
}

TEST_F(TweenTest, TweensOfADestroyedOrDeactivatedEntityEndQuietly) {
  Entity* e = Engine::CreateEntity("Doomed");
  auto* r = e->AddComponent<Receiver>();
  int done = 0;
  Tween::ValueTo(e, 0.0f, 1.0f, 1.0f).OnUpdate("SY").OnComplete([&] { ++done; });
  Tween::MoveTo(e, Vec3(5, 0, 0), 1.0f);
  Step(3);
  EXPECT_EQ(r->values.size(), 3u);
  Engine::Destroy(e);
  Step(1);  // the destroy happens at the end of this frame
  // Far longer than the tweens had left, so a completion that was merely postponed would show.
  Step(100);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tween::Count(), 0);

  Entity* pooled = Engine::CreateEntity("Pooled");
  Tween::ScaleTo(pooled, Vec3(2), 1.0f).OnComplete([&] { ++done; });
  Step(2);
  // Deactivating ends a tween rather than pausing it: after the entity is switched on again
  // nothing resumes, and its scale stays short of 2.
  pooled->SetActive(false);
  Step(2);
  EXPECT_EQ(Tween::Count(pooled), 0);
  pooled->SetActive(true);
  Step(100);
  EXPECT_EQ(done, 0);
  EXPECT_LT(pooled->transform().localScale.x, 2.0f);
  // Ending with its entity is normal for a tween, so neither case may log an error.
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(TweenTest, StopAndKill) {
  Entity* a = Engine::CreateEntity("A");
  Entity* b = Engine::CreateEntity("B");
  int done = 0;
  Tween::MoveTo(a, Vec3(1, 0, 0), 1.0f);
  Tween::ValueTo(a, 0.0f, 1.0f, 1.0f).OnComplete([&] { ++done; });
  auto hb = Tween::ScaleTo(b, Vec3(3), 1.0f).OnComplete([&] { ++done; });
  Step(2);
  // Drops both tweens of `a` where they stand, without calling the completion. The tween of `b` is
  // not touched.
  Tween::Stop(a);
  EXPECT_EQ(Tween::Count(a), 0);
  EXPECT_EQ(Tween::Count(b), 1);
  hb.Kill(true);  // jump to the end
  // The target is applied inside the call, before any further step, and the completion runs with
  // it.
  EXPECT_EQ(b->transform().localScale, Vec3(3));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(hb.IsActive());
  Step(100);
  // Still one: the killed tween does not complete again, and the stopped one never does.
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, AMissingReceiverIsReportedOnce) {
  Entity* e = Engine::CreateEntity("Lonely");
  Tween::ValueTo(e, 0.0f, 1.0f, 0.5f).OnUpdate("Nobody");
  StepSeconds(1.0f);
  // The update is sent on every frame for half a second, and it must not fill the log with the
  // same line.
  EXPECT_EQ(Log::Count("no component of Lonely handles the message Nobody"), 1);
}

TEST_F(TweenTest, ResetEndsEveryTweenAndTheHookComesBack) {
  Entity* e = Engine::CreateEntity("E");
  Tween::ValueTo(e, 0.0f, 1.0f, 1.0f);
  // The reset also takes away whatever steps the tweens each frame. The next tween has to set that
  // up again, or `v` below would stay 0.
  Engine::Reset();
  EXPECT_EQ(Tween::Count(), 0);
  Entity* f = Engine::CreateEntity("F");
  float v = 0;
  Tween::ValueTo<float>(f, 0.0f, 1.0f, 0.1f, [&](const float& x) { v = x; });
  Step(10);
  EXPECT_EQ(v, 1.0f);
}

}  // namespace
}  // namespace halvik
