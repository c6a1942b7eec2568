#include "state/Hero.h"

#include <algorithm>

namespace halvik {

int Hero::GetDamageMultiplier() const {
  int64_t m = (2 * int64_t(level) + 2) / 3;  // 64-bit: a hand-edited level must not overflow
  return int(std::clamp<int64_t>(m, 1, INT32_MAX));
}

}  // namespace halvik
