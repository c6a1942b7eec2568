#pragma once
// The one game-wide generator. Its own arithmetic, not <random>'s distributions, so one seed
// gives the same sequence on every standard library.
#include <cstdint>

namespace halvik {

class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);          // min when max <= min
  static float Range(float minInclusive, float maxInclusive);
  static float Value();                                           // 0 to 1, both included
  static uint32_t Next();
  static void Reset() { InitState(0x48616c76); }
};

}  // namespace halvik
