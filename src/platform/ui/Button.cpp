#include "platform/ui/Button.h"

#include "platform/scene/FieldTable.h"
#include "platform/ui/CanvasGroup.h"

namespace halvik {

void Button::Fields(FieldTable<Button>& t) {
  t.Inherit<Selectable>();
  t.Add("onClick", &Button::onClick);  // a binding or a list: {"entity", "component", "message", "arg"}
  t.Add("onDisabledClick", &Button::onDisabledClick);  // the same, run when pressed while not interactable
}

void Button::Press() {
  if (!entity().activeInHierarchy() || !enabled() || !CanvasGroup::InteractableOf(entity())) return;
  if (interactable) onClick.Invoke(entity());
  else onDisabledClick.Invoke(entity());
}

}  // namespace halvik
