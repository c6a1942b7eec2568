/*
 * Holds one integer and steps it for moves, clicks and Submit, which all pass through Step, the
 * only place that runs onValueChanged. Show then brings the optional label and image into line
 * with the value. For a click, OnPointerUp must come before Press in the same frame, since it
 * records the place that decides the direction.
 */
#include "platform/ui/Stepper.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/scene/FieldTable.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace halvik {

void Stepper::Fields(FieldTable<Stepper>& t) {
  t.Inherit<Selectable>();
  t.Add("value", &Stepper::value);            // int 0..count-1, default 0
  t.Add("choices", &Stepper::choices);        // texts, one per value
  t.Add("count", &Stepper::count);            // int, default 2, when there are no choices
  t.Add("wrap", &Stepper::wrap);              // bool, default true
  t.Add("valueLabel", &Stepper::valueLabel);  // Label showing the choice
  t.Add("fill", &Stepper::fill);              // Image filled to value / (count - 1)
  t.Add("onValueChanged", &Stepper::onValueChanged);  // bindings run on the player's change
}

void Stepper::Awake() { SetValueWithoutNotify(value); }

// At least 1, so the clamp's upper bound never falls below 0 and the remainder in Step never
// divides by zero.
int Stepper::Count() const { return choices.empty() ? std::max(1, count) : int(choices.size()); }

void Stepper::SetValueWithoutNotify(int v) {
  value = std::clamp(v, 0, Count() - 1);
  Show();
}

void Stepper::Show() {
  // Without choices the label keeps the text it has.
  if (Label* l = valueLabel.get(); l && value < int(choices.size())) l->SetText(choices[size_t(value)]);
  if (Image* f = fill.get()) f->fillAmount = Count() > 1 ? float(value) / float(Count() - 1) : 1.0f;
}

void Stepper::Step(int steps) {
  if (!IsInteractable() || !CanvasGroup::InteractableOf(entity()) || steps == 0) return;
  const int n = Count();
  int v = value + steps;
  // C++ remainders keep the sign, hence the added n: from 0 of 3, a step of -1 gives -1, then 2.
  v = wrap ? ((v % n) + n) % n : std::clamp(v, 0, n - 1);
  if (v == value) return;
  value = v;
  Show();
  onValueChanged.Invoke(entity());
}

bool Stepper::OnMove(glm::ivec2 direction) {
  if (direction.x == 0 || !IsInteractable()) return false;
  Step(direction.x);
  // Used up even when the value is stopped at an end, so a sideways move doesn't carry the
  // selection away.
  return true;
}

void Stepper::OnPointerUp() {
  Selectable::OnPointerUp();
  pointerFrame_ = Time::frameCount;
  pointerAt_ = Input::mousePosition();
}

void Stepper::Press() {
  const bool pointer = pointerFrame_ == Time::frameCount;
  // Spent at once, so a second Press in the same frame counts as Submit.
  pointerFrame_ = -1;
  if (!entity().activeInHierarchy() || !enabled()) return;
  if (!pointer) {
    Step(1);
    return;
  }
  const UIRect r = ScreenRect();
  const float x = r.size().x > 0 ? (pointerAt_.x - r.min.x) / r.size().x : 1.0f;
  Step(x < 0.5f ? -1 : 1);
}

}  // namespace halvik
