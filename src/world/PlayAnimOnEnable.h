#pragma once
// Sets an animation trigger each time its entity becomes active and switches the entity off
// `disappearTime` seconds (scaled) later.
//
// Data fields:
//   "trigger"        animation trigger, default "Play"
//   "anim"           {"entity": path}: the Animator to drive, default the entity's own
//   "disappearTime"  seconds, default 0
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <string>

namespace halvik {

class Animator;

class PlayAnimOnEnable : public Component {
 public:
  static void Fields(FieldTable<PlayAnimOnEnable>& t);

  std::string trigger = "Play";
  Ref<Animator> anim;
  float disappearTime = 0;

  void DisableMe();

  void OnEnable() override;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace halvik
