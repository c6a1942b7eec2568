/*
 * Holds one 128-bit state that every draw advances, so the order of calls across the whole program
 * decides the values each caller gets.
 */
#include "platform/core/Random.h"

namespace halvik {
namespace {
// xoshiro128** with a splitmix64 seed
uint32_t s[4];
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
// Seeds during static initialisation, since a state of four zero words would yield zero for ever.
const bool seeded = (Random::Reset(), true);
}  // namespace

void Random::InitState(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  s[0] = uint32_t(a); s[1] = uint32_t(a >> 32); s[2] = uint32_t(b); s[3] = uint32_t(b >> 32);
  (void)seeded;
}

uint32_t Random::Next() {
  uint32_t result = Rotl(s[1] * 5, 7) * 9;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0]; s[3] ^= s[1]; s[1] ^= s[2]; s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, because the span of two ints can exceed an int.
  uint64_t span = uint64_t(int64_t(maxExclusive) - minInclusive);
  // Scales by the high half of the product: with 10 to 13 and a draw of 0x80000000, 3 * 2^31 >> 32
  // is 1, giving 11.
  return int(minInclusive + int64_t((uint64_t(Next()) * span) >> 32));
}

float Random::Value() { return float(double(Next()) / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace halvik
