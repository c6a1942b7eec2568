/*
 * Folds the groups met while climbing from an entity through its parents, itself included, into
 * one opacity and one permission to interact; nothing is cached, so each call repeats the climb.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/FieldTable.h"

namespace halvik {

void CanvasGroup::Fields(FieldTable<CanvasGroup>& t) {
  t.Add("alpha", &CanvasGroup::alpha);                  // 0..1, default 1
  t.Add("interactable", &CanvasGroup::interactable);    // bool, default true
  t.Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);  // bool, default true
}

float CanvasGroup::AlphaOf(const Entity& e) {
  float a = 1;
  // Disabled groups count as absent; enabled alphas 0.5 and 0.4 give 0.2.
  for (const Entity* p = &e; p; p = p->parent())
    for (auto* g : p->GetComponents<CanvasGroup>())
      if (g->enabled()) a *= g->alpha;
  return a;
}

bool CanvasGroup::InteractableOf(const Entity& e) {
  for (const Entity* p = &e; p; p = p->parent())
    for (auto* g : p->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

}  // namespace halvik
