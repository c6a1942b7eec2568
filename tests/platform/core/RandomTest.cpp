/*
 * Pins down the shared random generator: the seed alone decides the sequence, integer ranges leave
 * out their maximum, and float ranges stay within both ends. The generator is global state, so
 * each test seeds or resets it before drawing.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace halvik {
namespace {

// Seeds first, so the result depends only on the seed and n, whatever was drawn before.
std::vector<uint32_t> Draw(uint64_t seed, int n) {
  Random::InitState(seed);
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::Next());
  return out;
}

TEST(RandomTest, SameSeedSameSequence) {
  EXPECT_EQ(Draw(42, 100), Draw(42, 100));
  EXPECT_NE(Draw(42, 100), Draw(43, 100));
  Random::InitState(7);
  std::vector<float> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(-5.0f, 5.0f) + float(Random::Range(0, 10)));
  Random::InitState(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a[size_t(i)], Random::Range(-5.0f, 5.0f) + float(Random::Range(0, 10)));
}

// Replays and tests rely on the sequence staying the same from one build to the next.
TEST(RandomTest, SequenceIsPinned) {
  EXPECT_EQ(Draw(12345, 4), (std::vector<uint32_t>{2314518269u, 2498321016u, 2055377852u, 4042509560u}));
  Random::InitState(12345);
  std::vector<int> rolls;
  for (int i = 0; i < 4; ++i) rolls.push_back(Random::Range(0, 100));
  // These match the four draws above scaled to 0..100 and cut: 2314518269 / 2^32 is about 0.539,
  // which gives 53.
  EXPECT_EQ(rolls, (std::vector<int>{53, 58, 47, 94}));
  Random::Reset();
  uint32_t afterReset = Random::Next();
  Random::Reset();
  EXPECT_EQ(Random::Next(), afterReset);
}

TEST(RandomTest, IntegerRangeExcludesTheMaximum) {
  Random::InitState(1);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    int v = Random::Range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random::Range(0, 1), 0);
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    // INT_MAX - INT_MIN is 2^32 - 1, which does not fit in an int.
    int v = Random::Range(INT_MIN, INT_MAX);  // the widest span does not overflow
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
  Random::InitState(2);
  float lo = 10, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = Random::Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // Staying inside the bounds is not enough: 100000 draws must also come close to both ends.
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

}  // namespace
}  // namespace halvik
