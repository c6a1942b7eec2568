#pragma once
// Switches its entity off `lifeTime` seconds (scaled) after each activation, after setting an
// animation trigger; pooled effects use it to go back to their pool.
//
// Data fields:
//   "lifeTime"             seconds, default 1
//   "animTriggerOnEnable"  animation trigger set on activation, default "" (none)
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <string>

namespace halvik {

class DisableOverTime : public Component {
 public:
  static void Fields(FieldTable<DisableOverTime>& t);

  float lifeTime = 1;
  std::string animTriggerOnEnable;

  Routine DisableMe();

  void OnEnable() override;
};

}  // namespace halvik
