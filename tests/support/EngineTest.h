#pragma once
// Fixture for behaviour tests: a fresh engine before and after each test, stepped on the
// simulated clock.
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

namespace halvik::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }

  static void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) Engine::Step(dt);
  }
  // Steps until `seconds` of simulated time have passed.
  static void StepSeconds(float seconds, float dt = kFrame) {
    int frames = int(seconds / dt + 0.5f);
    Step(frames, dt);
  }
};

}  // namespace halvik::test
