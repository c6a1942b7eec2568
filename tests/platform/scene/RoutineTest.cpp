/*
 * Checks coroutines that a component runs across frames. `Host` offers small routines that write
 * to its log around each wait, so the order of the entries shows when a routine ran and when it
 * was suspended. A routine runs up to its first real wait inside `StartRoutine`; after that, only
 * stepping the engine moves it on. The lifetime tests look at what ends a routine early: stopping
 * it, or deactivating or destroying its host.
 */
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Routine.h"
#include "support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace halvik {
namespace {

class Host : public Component {
 public:
  std::vector<std::string> log;
  // Its use count shows whether a suspended routine still holds its locals.
  std::shared_ptr<int> guard = std::make_shared<int>(0);

  Routine Inner() {
    log.push_back("inner-start");
    co_await NextFrame();
    log.push_back("inner-end");
  }
  Routine Outer() {
    log.push_back("outer-start");
    co_await Inner();
    log.push_back("outer-end");
  }
  Routine InstantInner() {
    log.push_back("instant");
    co_return;
  }
  Routine OuterOfInstant() {
    co_await InstantInner();
    log.push_back("after-instant");
  }
  Routine Seconds(float s) {
    co_await WaitForSeconds(s);
    log.push_back("scaled");
  }
  Routine Realtime(float s) {
    co_await WaitForSecondsRealtime(s);
    log.push_back("real");
  }
  Routine Forever() {
    auto held = guard;  // a local the frame must release when the routine ends
    for (;;) co_await NextFrame();
  }
  // The condition reads through the pointer on later frames, so the caller's flag must outlive the
  // wait.
  Routine Until(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log.push_back("until");
  }
};

using RoutineTest = test::EngineTest;

TEST_F(RoutineTest, AwaitedRoutineRunsAtOnceAndResumesCaller) {
  auto* h = Engine::CreateEntity("h")->AddComponent<Host>();
  h->StartRoutine(h->Outer());
  EXPECT_EQ(h->log, (std::vector<std::string>{"outer-start", "inner-start"}));
  Step();
  // One step finishes both: the inner routine ends and its caller goes on in the same frame, not
  // one frame later.
  EXPECT_EQ(h->log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, AwaitingARoutineThatNeverWaitsGoesOnAtOnce) {
  auto* h = Engine::CreateEntity("h")->AddComponent<Host>();
  auto handle = h->StartRoutine(h->OuterOfInstant());
  EXPECT_EQ(h->log, (std::vector<std::string>{"instant", "after-instant"}));
  // The routine has already ended when `StartRoutine` returns, so the handle it gives back refers
  // to nothing running.
  EXPECT_FALSE(routines::IsRunning(handle));
}

TEST_F(RoutineTest, ScaledSecondsFollowTimeScaleRealSecondsDoNot) {
  auto* h = Engine::CreateEntity("h")->AddComponent<Host>();
  // At this scale 0.55 real seconds are about 0.0015 scaled ones, far short of the 0.5 that the
  // scaled wait needs.
  Time::timeScale = 0.0027777778f;
  h->StartRoutine(h->Seconds(0.5f));
  h->StartRoutine(h->Realtime(0.5f));
  StepSeconds(0.45f);
  EXPECT_TRUE(h->log.empty());
  StepSeconds(0.1f);
  EXPECT_EQ(h->log, std::vector<std::string>{"real"});
}

TEST_F(RoutineTest, ConditionWaitResumesWhenTrue) {
  auto* h = Engine::CreateEntity("h")->AddComponent<Host>();
  bool flag = false;
  h->StartRoutine(h->Until(&flag));
  Step(3);
  EXPECT_TRUE(h->log.empty());
  flag = true;
  Step();
  EXPECT_EQ(h->log, std::vector<std::string>{"until"});
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostEndsItsRoutines) {
  for (bool destroy : {false, true}) {
    Entity* e = Engine::CreateEntity("h");
    auto* h = e->AddComponent<Host>();
    std::weak_ptr<int> guard = h->guard;
    h->StartRoutine(h->Forever());
    h->StartRoutine(h->Outer());
    // Dropped only after `Forever` has started and made its copy. From here the routine's frame is
    // the sole owner, so the weak pointer expires exactly when that frame is released.
    h->guard.reset();
    // `Outer` waits a single frame and finishes here, which leaves `Forever` as the routine that
    // the host has to end.
    Step();
    EXPECT_FALSE(guard.expired());
    if (destroy) Engine::Destroy(e);
    else e->SetActive(false);
    // A destroyed entity goes at the end of the frame, so the check has to wait for a step.
    Step();
    EXPECT_TRUE(guard.expired()) << (destroy ? "destroy" : "deactivate");
    EXPECT_EQ(routines::Count(), 0u);
  }
}

TEST_F(RoutineTest, StartOnInactiveEntityIsRefused) {
  Entity* e = Engine::CreateEntity("h");
  auto* h = e->AddComponent<Host>();
  e->SetActive(false);
  EXPECT_FALSE(h->StartRoutine(h->Outer()));
  EXPECT_TRUE(Log::Contains("inactive"));
}

TEST_F(RoutineTest, StopEndsOneRoutine) {
  auto* h = Engine::CreateEntity("h")->AddComponent<Host>();
  auto a = h->StartRoutine(h->Seconds(0.1f));
  h->StartRoutine(h->Realtime(0.1f));
  // Both waits are equally long and both are still pending, so only the stopped one may be missing
  // from the log.
  h->StopRoutine(a);
  StepSeconds(0.2f);
  EXPECT_EQ(h->log, std::vector<std::string>{"real"});
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnHost) {
  struct SelfStop : Component {
    Routine Run() {
      co_await NextFrame();
      // Called from inside the running routine, whose frame cannot be released while its own code
      // executes. It therefore runs on to the next co_await, and must never return from that one.
      entity().SetActive(false);
      co_await NextFrame();
      ADD_FAILURE() << "resumed after its host was deactivated";
    }
  };
  auto* s = Engine::CreateEntity("s")->AddComponent<SelfStop>();
  s->StartRoutine(s->Run());
  Step(3);
  EXPECT_EQ(routines::Count(), 0u);
}

}  // namespace
}  // namespace halvik
