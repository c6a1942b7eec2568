#pragma once
// The settings panel of the Options screen: one stepper per setting. It shows the settings in
// use whenever it opens; a change takes effect at once and is saved (Settings).
//
// Data fields: {"entity": path} Steppers
//   "musicVolume", "effectsVolume"  11 values: 0% to 100% in tenths
//   "display"           0 window, 1 full screen
//   "windowScale"       0 whole pixels, 1 any size (whole-pixel scaling off)
//   "onScreenControls"  0 auto, 1 on, 2 off
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/Stepper.h"

namespace halvik {

struct Settings;

class Options_Main : public Component {
 public:
  Ref<Stepper> musicVolume;
  Ref<Stepper> effectsVolume;
  Ref<Stepper> display;
  Ref<Stepper> windowScale;
  Ref<Stepper> onScreenControls;

  static void Fields(FieldTable<Options_Main>& t);
  void Awake() override;
  void OnEnable() override;

  // The steppers' values as settings, applied and saved.
  void Changed();

 private:
  void Show(const Settings& s);
};

}  // namespace halvik
