/*
 * Copies the shared settings into the steppers when the panel opens, and all the steppers back
 * into the settings when one of them changes. Show sets values without notifying, so filling the
 * panel does not run Changed, which would apply and save again.
 */
#include "menus/Options_Main.h"

#include "menus/Settings.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/scene/FieldTable.h"

#include <cmath>

namespace halvik {
namespace {
constexpr int kVolumeSteps = 10;
// Rounds to the nearest step: a volume of 0.76 shows as 8, where truncation would give 7.
int VolumeValue(float v) { return int(std::lround(v * kVolumeSteps)); }
// A stepper missing in data yields the fallback, which the callers take from the current setting.
int Value(const Ref<Stepper>& s, int fallback) { return s ? s->value : fallback; }
}  // namespace

void Options_Main::Fields(FieldTable<Options_Main>& t) {
  t.Add("musicVolume", &Options_Main::musicVolume);            // Stepper, 0..10 tenths
  t.Add("effectsVolume", &Options_Main::effectsVolume);        // Stepper, 0..10 tenths
  t.Add("display", &Options_Main::display);                    // Stepper: window, full screen
  t.Add("windowScale", &Options_Main::windowScale);            // Stepper: whole pixels, any size
  t.Add("onScreenControls", &Options_Main::onScreenControls);  // Stepper: auto, on, off
}

void Options_Main::Awake() {
  // Listeners are added here and not in OnEnable, which runs at each opening and would add them
  // again, so one change would be handled several times.
  for (Ref<Stepper>* s : {&musicVolume, &effectsVolume, &display, &windowScale, &onScreenControls})
    if (Stepper* stepper = s->get()) stepper->onValueChanged.AddListener([this] { Changed(); });
}

void Options_Main::OnEnable() {
  // F11 may have changed the window since.
  Settings& s = Settings::current();
  // Without this the display stepper would show the old mode, and the next change of any setting
  // would apply it to the window.
  if (s.fullScreen != Graphics::IsFullscreen()) {
    s.fullScreen = Graphics::IsFullscreen();
    s.Save();
  }
  Show(s);
}

void Options_Main::Show(const Settings& s) {
  if (musicVolume) musicVolume->SetValueWithoutNotify(VolumeValue(s.musicVolume));
  if (effectsVolume) effectsVolume->SetValueWithoutNotify(VolumeValue(s.effectsVolume));
  if (display) display->SetValueWithoutNotify(s.fullScreen ? 1 : 0);
  if (windowScale) windowScale->SetValueWithoutNotify(s.wholePixelScaling ? 0 : 1);
  if (onScreenControls) onScreenControls->SetValueWithoutNotify(int(s.onScreenControls));
}

void Options_Main::Changed() {
  Settings& s = Settings::current();
  // Step 7 becomes 0.7. Even without a stepper the value passes through the steps, so 0.76 comes
  // back as 0.8.
  s.musicVolume = float(Value(musicVolume, VolumeValue(s.musicVolume))) / kVolumeSteps;
  s.effectsVolume = float(Value(effectsVolume, VolumeValue(s.effectsVolume))) / kVolumeSteps;
  s.fullScreen = Value(display, s.fullScreen ? 1 : 0) == 1;
  s.wholePixelScaling = Value(windowScale, s.wholePixelScaling ? 0 : 1) == 0;
  // The enum's numbers serve as the stepper's values, here and in Show, so their order must match
  // the stepper's.
  s.onScreenControls = Settings::OnScreen(Value(onScreenControls, int(s.onScreenControls)));
  s.Apply();
  s.Save();
  Log::Infof("Settings: {}", s.Describe());
}

}  // namespace halvik
