/*
 * Pins down the order in which Engine runs a frame: components, hooks and coroutines append
 * strings to one shared trace, which the tests compare or count. A test builds its entities,
 * clears the trace of set-up calls, then drives frames with Step. Other tests check deferred
 * destruction, activity inherited from a parent, scaled clocks and what Engine::Reset restores.
 */
#include "platform/core/ResetHooks.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Routine.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace halvik {
namespace {

// Outlives each test, so SetUp has to empty it.
std::vector<std::string> trace;

class Recorder : public Component {
 public:
  std::string tag;
  void Awake() override { trace.push_back(tag + ".Awake"); }
  void OnEnable() override { trace.push_back(tag + ".OnEnable"); }
  void Start() override { trace.push_back(tag + ".Start"); }
  void FixedUpdate() override { trace.push_back(tag + ".FixedUpdate"); }
  void Update() override { trace.push_back(tag + ".Update"); }
  void LateUpdate() override { trace.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { trace.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { trace.push_back(tag + ".OnDestroy"); }
};

class WaitProbe : public Component {
 public:
  Routine Frame() {
    co_await NextFrame();
    trace.push_back("frame-wait");
  }
  Routine Fixed() {
    co_await WaitForFixedUpdate();
    trace.push_back("fixed-wait");
  }
  Routine End() {
    co_await WaitForEndOfFrame();
    trace.push_back("end-wait");
  }
};

class FrameOrderTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    trace.clear();
  }
};

TEST_F(FrameOrderTest, LifecycleRunsInOrderAcrossAFrame) {
  Entity* e = Engine::CreateEntity("a");
  e->AddComponent<Recorder>()->tag = "a";  // Awake and OnEnable ran before the tag was set
  trace.clear();
  Engine::AddHook(Engine::Phase::Physics, [] { trace.push_back("physics"); });
  Engine::AddHook(Engine::Phase::Render, [] { trace.push_back("render"); });
  // 0.02 s is one fixed step, so FixedUpdate and physics are expected exactly once.
  Step(1, 0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "physics", "a.Update", "a.LateUpdate", "render"}));
}

TEST_F(FrameOrderTest, WaitsResumeAtTheirPlaceInTheFrame) {
  Entity* e = Engine::CreateEntity("a");
  auto* rec = e->AddComponent<Recorder>();
  rec->tag = "a";
  auto* probe = e->AddComponent<WaitProbe>();
  Engine::AddHook(Engine::Phase::Physics, [] { trace.push_back("physics"); });
  Engine::AddHook(Engine::Phase::Render, [] { trace.push_back("render"); });
  Step(1, 0.02f);  // Start has run
  // Started as frame, fixed, end but expected back as fixed, frame, end: the kind of wait decides,
  // not the order of starting.
  probe->StartRoutine(probe->Frame());
  probe->StartRoutine(probe->Fixed());
  probe->StartRoutine(probe->End());
  trace.clear();
  Step(1, 0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.FixedUpdate", "physics", "fixed-wait", "a.Update", "frame-wait",
                                             "a.LateUpdate", "render", "end-wait"}));
}

TEST_F(FrameOrderTest, AFrameWaitStartedInUpdateResumesNextFrame) {
  struct Starter : Component {
    int resumed = 0;
    bool started = false;
    Routine Wait() {
      co_await NextFrame();
      ++resumed;
    }
    void Update() override {
      // Frame waits resume after Update, so one started here could come back within the same
      // frame; the 0 expected after the first Step rules that out.
      if (!started) StartRoutine(Wait());
      started = true;
    }
  };
  auto* s = Engine::CreateEntity("s")->AddComponent<Starter>();
  Step();
  EXPECT_EQ(s->resumed, 0);
  Step();
  EXPECT_EQ(s->resumed, 1);
}

TEST_F(FrameOrderTest, TinyTimeScaleStopsFixedSteps) {
  auto* rec = Engine::CreateEntity("a")->AddComponent<Recorder>();
  rec->tag = "a";
  Time::timeScale = 0.00002f;
  trace.clear();
  // 600 frames of 1/60 s make 10 s, scaled to 0.0002 s of game time, far short of one 0.02 s fixed
  // step.
  Step(600);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.FixedUpdate"), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.Update"), 600);
  Time::timeScale = 1;
  Step(60);
  // One second holds 50 steps of 0.02 s, with a slack of 1 for rounding. The trace needs no
  // clearing here, as the count so far was 0.
  EXPECT_NEAR(double(std::count(trace.begin(), trace.end(), "a.FixedUpdate")), 50.0, 1.0);
}

TEST_F(FrameOrderTest, ClocksAdvanceScaledAndUnscaled) {
  Time::timeScale = 0.5f;
  Step(60);
  EXPECT_NEAR(Time::time, 0.5f, 1e-4);
  EXPECT_NEAR(Time::unscaledTime, 1.0f, 1e-4);
  EXPECT_NEAR(Time::realtimeSinceStartup, 1.0f, 1e-4);
  EXPECT_EQ(Time::frameCount, 60);
  Step(1, 5.0f);  // a long hitch advances at most a third of a second
  // Half scale is still set, so 5 s would scale to 2.5 s. The step expected is a full third, not a
  // sixth: the limit holds for the scaled time.
  EXPECT_NEAR(Time::deltaTime, 1.0f / 3.0f, 1e-5);
}

TEST_F(FrameOrderTest, DeactivateCallsOnDisableAndReactivateDoesNotStartTwice) {
  Entity* e = Engine::CreateEntity("a");
  e->AddComponent<Recorder>()->tag = "a";
  Step();
  trace.clear();
  e->SetActive(false);
  Step();
  e->SetActive(true);
  Step();
  // At 1/60 s a frame, some frames hold a fixed step and others none, so these entries are dropped
  // before comparing.
  std::erase(trace, "a.FixedUpdate");
  EXPECT_EQ(trace, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST_F(FrameOrderTest, ChildOfInactiveParentIsInactiveInHierarchy) {
  Entity* parent = Engine::CreateEntity("p");
  Entity* child = Engine::CreateEntity("c", parent);
  child->AddComponent<Recorder>()->tag = "c";
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  // Drops what set-up and deactivation recorded, so an empty trace after Step means the child got
  // no calls.
  trace.clear();
  Step();
  EXPECT_TRUE(trace.empty());
  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(FrameOrderTest, DestroyIsDeferredAndRefsReadNullAfter) {
  Entity* e = Engine::CreateEntity("a");
  auto* rec = e->AddComponent<Recorder>();
  rec->tag = "a";
  Ref<Entity> ref(e);
  Ref<Recorder> compRef(rec);
  Step();
  trace.clear();
  Engine::Destroy(e);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(compRef);
  std::erase(trace, "a.FixedUpdate");
  // The entity still gets its Update and LateUpdate in the frame after the call to Destroy, and
  // OnDisable comes before OnDestroy.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(Engine::FindEntity("a"), nullptr);
}

TEST_F(FrameOrderTest, ResetRestoresClassWideFields) {
  static int counter = 0;
  // A static initialiser runs once, so repeating the test in one process does not register the
  // hook again.
  static const bool registered = RegisterReset([] { counter = 0; });
  (void)registered;
  counter = 5;
  Time::timeScale = 0.1f;
  Engine::Reset();
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace halvik
