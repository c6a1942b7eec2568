#pragma once
// A setting with a few values in a row, such as a volume or "Window / Full screen": the
// selection rests on it; left and right (keys, pad, stick) step the value, Submit steps it on,
// a click or tap on its left half steps it back, on its right half on. `value` runs
// 0..count-1.
//
// Data fields (and those of Selectable):
//   "value"       int, default 0
//   "choices"     list of texts, one per value; their number is the count
//   "count"       int, default 2: the number of values when there are no choices
//   "wrap"        bool, default true: stepping past the last value comes back to the first
//   "valueLabel"  {"entity": path} a Label showing choices[value]; optional
//   "fill"        {"entity": path} an Image whose fillAmount shows value / (count - 1); optional
//   "onValueChanged"  bindings run after the player changed the value
#include "platform/ui/Selectable.h"

#include <string>
#include <vector>

namespace halvik {

class Image;
class Label;

class Stepper : public Selectable {
 public:
  int value = 0;
  std::vector<std::string> choices;
  int count = 2;
  bool wrap = true;
  Ref<Label> valueLabel;
  Ref<Image> fill;
  UIEvent onValueChanged;

  static void Fields(FieldTable<Stepper>& t);
  void Awake() override;

  int Count() const;
  // Shows a value without running onValueChanged (the menu reading the settings).
  void SetValueWithoutNotify(int v);
  // Moves by `steps` as the player does: onValueChanged runs when the value changed.
  void Step(int steps);

  bool OnMove(glm::ivec2 direction) override;
  void OnPointerUp() override;
  void Press() override;

 private:
  void Show();
  // A press in the frame of a pointer release on it is that click or tap; a later one is Submit.
  int pointerFrame_ = -1;
  Vec2 pointerAt_{0};
};

}  // namespace halvik
