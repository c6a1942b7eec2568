/*
 * Parses layer masks from data and uses one to steer a pacing enemy, re-aimed from its current
 * position every frame.
 */
#include "enemies/SpikerEnemy.h"

#include "platform/physics/Physics2D.h"
#include "platform/scene/FieldTable.h"
#include "platform/scene/Layers.h"
#include <nlohmann/json.hpp>

namespace halvik {

void ReadLayerMask(const Json& j, int& out) {
  if (j.is_number_integer()) {
    out = j.get<int>();
    return;
  }
  if (!j.is_array()) throw FieldError("expects a list of layer names or a number");
  // Built up locally, so a bad entry throws before `out` is touched. Layers 0 and 8 give 1 | 256 =
  // 257; an empty list gives 0.
  int mask = 0;
  for (const auto& n : j) {
    const int i = n.is_string() ? Layers::Index(n.get<std::string>()) : -1;
    if (i < 0) throw FieldError("unknown layer " + n.dump());
    mask |= 1 << i;
  }
  out = mask;
}

void SpikerEnemy::Fields(FieldTable<SpikerEnemy>& t) {
  t.Inherit<Enemy>();
  t.Add("lm", &SpikerEnemy::lm, [](SpikerEnemy& s, const Json& j, FieldContext&) { ReadLayerMask(j, s.lm); });  // wall layers
}

Routine SpikerEnemy::MainRoutine() {
  co_await WaitForEndOfFrame();
  goingLeft_ = true;
  while (entity().activeInHierarchy()) {
    const Vec2 p = BodyPosition();
    const float dir = goingLeft_ ? -1.0f : 1.0f;
    targetPos = p + Vec2(3 * dir, 0);
    // The target above still uses the old direction; the turn takes effect on the next frame.
    if (Physics2D::Raycast(p, {dir, 0}, 1, lm)) goingLeft_ = !goingLeft_;
    co_await WaitForEndOfFrame();
  }
}

}  // namespace halvik
