#include "menus/CrossPlatformAnimator.h"

#include "platform/input/Input.h"
#include "platform/input/OnScreenControls.h"
#include "platform/scene/FieldTable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "world/SceneVars.h"

namespace halvik {

void CrossPlatformAnimator::Fields(FieldTable<CrossPlatformAnimator>& t) {
  t.Add("anim", &CrossPlatformAnimator::anim);                    // Animator; default own
  t.Add("axisToCheck", &CrossPlatformAnimator::axisToCheck);      // axis name, default "Fire1"
  t.Add("lastChecked", &CrossPlatformAnimator::lastChecked);      // bool, default false
  t.Add("followControl", &CrossPlatformAnimator::followControl);  // bool, default false
}

void CrossPlatformAnimator::Update() {
  if (!anim) anim = GetComponent<Animator>();
  if (followControl) Follow();
  if (IsFireControl()) {
    if (anim) anim->SetBool("Disabled", SceneVars::NoWeapons);
    if (OnScreenControls::IsKnown(axisToCheck)) OnScreenControls::SetEnabled(axisToCheck, !SceneVars::NoWeapons);
  }
  const float value = Input::GetAxisRaw(axisToCheck);
  if (value != 0 && !lastChecked) {
    if (anim) anim->SetTrigger("TurnOn");
    lastChecked = true;
  } else if (value == 0 && lastChecked) {
    if (anim) anim->SetTrigger("TurnOff");
    lastChecked = false;
  }
}

// The HUD goes with the play-through; the title and its menus must not inherit greyed-out
// fire buttons.
void CrossPlatformAnimator::OnDisable() {
  if (IsFireControl() && OnScreenControls::IsKnown(axisToCheck)) OnScreenControls::SetEnabled(axisToCheck, true);
}

void CrossPlatformAnimator::Follow() {
  const bool shown = OnScreenControls::IsShown();
  for (Graphic* g : entity().GetComponentsInChildren<Graphic>(true)) g->SetEnabled(shown);
  RectTransform* rt = GetComponent<RectTransform>();
  Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!shown || !canvas || !OnScreenControls::IsKnown(axisToCheck)) return;
  const glm::ivec2 screen = Input::ScreenSize();
  const float scale = canvas->scaleFactor();
  if (scale <= 0) return;
  // Anchored at the canvas's bottom-left, so the anchored position is the canvas point.
  rt->anchorMin = rt->anchorMax = Vec2(0, 0);
  rt->pivot = Vec2(0.5f, 0.5f);
  rt->anchoredPosition = canvas->ScreenToCanvas(OnScreenControls::CentreOf(axisToCheck, screen));
  const float diameter = 2 * OnScreenControls::RadiusOf(axisToCheck, screen) / scale;
  rt->sizeDelta = Vec2(diameter, diameter);
}

}  // namespace halvik
