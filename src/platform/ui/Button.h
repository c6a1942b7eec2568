#pragma once
// A pressable button. `onClick` runs on a click or Submit while it is interactable;
// `onDisabledClick` when it is pressed while not interactable (a refusal sound). Bindings are
// set in data (UIEventBinding.h) and listeners may be added in code.
#include "platform/ui/Selectable.h"

namespace halvik {

class Button : public Selectable {
 public:
  UIEvent onClick;
  UIEvent onDisabledClick;

  static void Fields(FieldTable<Button>& t);
  void Press() override;
};

}  // namespace halvik
