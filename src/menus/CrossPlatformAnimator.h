#pragma once
// Animates an on-screen control (virtual stick or button) from the input axis it stands for:
// the trigger "TurnOn" once when the axis leaves 0, "TurnOff" once when it returns. The fire
// buttons also show the bool "Disabled" in areas that forbid hand items, and the on-screen
// layer greys them out and stops feeding them there.
//
// Data fields:
//   "anim"           {"entity": path} the Animator; default: the one on this entity
//   "axisToCheck"    string, default "Fire1": "Horizontal", "Jump", "Fire1", "Fire2", "Pause"
//   "lastChecked"    bool, default false: the axis was non-zero at the last frame
//   "followControl"  bool, default false: keep this element's rectangle on the on-screen
//                    control of that name (its centre and diameter) and hide its graphics
//                    while the on-screen layer is not shown
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <string>

namespace halvik {

class CrossPlatformAnimator : public Component {
 public:
  Ref<Animator> anim;
  std::string axisToCheck = "Fire1";
  bool lastChecked = false;
  bool followControl = false;

  static void Fields(FieldTable<CrossPlatformAnimator>& t);
  void Update() override;
  void OnDisable() override;

 private:
  bool IsFireControl() const { return axisToCheck.find("Fire") != std::string::npos; }
  void Follow();
};

}  // namespace halvik
