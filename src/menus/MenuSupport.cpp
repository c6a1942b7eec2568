/*
 * Wraps registry, label and selection calls for the menus, so that callers can pass a null label
 * or entity without a test of their own.
 */
#include "menus/MenuSupport.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"

#include <fmt/format.h>

namespace halvik::menus {

Entity* FindPersistentRoot() {
  const auto roots = ComponentRegistry::Instances("BoilerRoot");
  return roots.empty() ? nullptr : &roots.front()->entity();
}

bool DestroyPersistentRoot() {
  Entity* root = FindPersistentRoot();
  if (!root) return false;
  Engine::Destroy(root);
  return true;
}

std::string Pad(int value, int digits) {
  // The sign takes up one of the digits: Pad(-5, 3) is "-05". Widening before the negation keeps
  // the lowest int from overflowing.
  if (value < 0) return fmt::format("-{:0{}}", -(long long)value, digits > 1 ? digits - 1 : 1);
  return fmt::format("{:0{}}", value, digits);
}

void SetText(Label* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

Label* LabelOf(Entity* entity) { return entity ? entity->GetComponentInChildren<Label>(true) : nullptr; }

void Select(Entity* entity) { EventSystem::SetSelectedGameObject(entity); }

}  // namespace halvik::menus
