#pragma once
// Fades and locks a whole UI subtree: its alpha multiplies every graphic below it; without
// `interactable` its buttons cannot be selected or pressed; without `blocksRaycasts` the
// pointer passes through it.
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

namespace halvik {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  static void Fields(FieldTable<CanvasGroup>& t);

  // The product of the groups on `entity` and above it, and whether all allow interaction.
  static float AlphaOf(const Entity& entity);
  static bool InteractableOf(const Entity& entity);
};

}  // namespace halvik
