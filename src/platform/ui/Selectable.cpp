/*
 * Keeps a registry of living selectables and searches it for the neighbour in a given direction.
 * The pointer callbacks only set hovered_ and pressed_, while the selection itself is held by
 * EventSystem, so one entity at a time can have it. UpdateVisual combines both sources with
 * IsInteractable into a single tint and has to run again after any of them changes.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/FieldTable.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace halvik {
namespace {
// Built on first use, so it exists even for a selectable constructed during static initialisation.
// The constructor adds and the destructor removes, so the raw pointers stay valid, and disabled
// selectables are listed too.
std::vector<Selectable*>& Registry() {
  static std::vector<Selectable*> all;
  return all;
}
}  // namespace

Selectable::Selectable() { Registry().push_back(this); }
Selectable::~Selectable() { std::erase(Registry(), this); }

const std::vector<Selectable*>& Selectable::all() { return Registry(); }

void Selectable::Fields(FieldTable<Selectable>& t) {
  t.Add("interactable", &Selectable::interactable);  // bool: can be pressed; default true
  t.Add("navigation", &Selectable::navigation);      // "Automatic" (default), "Horizontal", "Vertical", "None"
  t.Add("selectOnEnable", &Selectable::selectOnEnable);  // bool: selected when shown; default false
  t.Add("targetGraphic", &Selectable::targetGraphic);  // {"entity": path}: the graphic tinted; default own
  t.Add("normalColor", &Selectable::normalColor);      // tint colours of the states
  t.Add("highlightedColor", &Selectable::highlightedColor);
  t.Add("pressedColor", &Selectable::pressedColor);
  t.Add("disabledColor", &Selectable::disabledColor);
  t.Add("onHover", &Selectable::onHover);  // bindings run when it becomes selected or hovered
}

void Selectable::OnEnable() {
  if (selectOnEnable) Select();
}

void Selectable::OnDisable() {
  // Cleared so that a selectable disabled while held down does not come back looking pressed. The
  // selection is dropped only if it rests here, which leaves another entity's selection alone.
  hovered_ = pressed_ = false;
  if (IsSelected()) EventSystem::SetSelectedGameObject(nullptr);
}

bool Selectable::IsInteractable() const {
  return interactable && enabled() && entity().activeInHierarchy() && !destroyRequested() &&
         CanvasGroup::InteractableOf(entity());
}

bool Selectable::IsSelected() const { return EventSystem::currentSelectedGameObject() == &entity(); }

void Selectable::Select() { EventSystem::SetSelectedGameObject(&entity()); }

void Selectable::OnSelect() {
  // A selectable that can't be used may still be selected, but its bindings stay silent.
  if (IsInteractable()) onHover.Invoke(entity());
}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::UpdateVisual() {
  Graphic* g = Target();
  if (!g) return;
  // The order decides: disabled outranks everything, and a press shows only while the pointer is
  // still over it. A button held with the pointer dragged off looks highlighted if selected,
  // otherwise normal.
  if (!IsInteractable()) g->tint = disabledColor;
  else if (pressed_ && hovered_) g->tint = pressedColor;
  else if (IsSelected() || hovered_) g->tint = highlightedColor;
  else g->tint = normalColor;
}

Selectable* Selectable::FindSelectable(Vec2 dir) const {
  if (navigation == Navigation::None) return nullptr;
  if (navigation == Navigation::Horizontal) dir.y = 0;
  if (navigation == Navigation::Vertical) dir.x = 0;
  if (dir.x == 0 && dir.y == 0) return nullptr;
  // The larger component picks the axis, with ties going to x; (0.5, -1) searches along y with
  // sign -1.
  const int axis = std::abs(dir.x) >= std::abs(dir.y) ? 0 : 1;
  const int other = 1 - axis;
  const float sign = dir[axis] > 0 ? 1.0f : -1.0f;
  const UIRect me = ScreenRect();
  const float myEdge = sign > 0 ? me.max[axis] : me.min[axis];
  // Those in line with this one (their rectangles overlap across the move) come first, the
  // nearest of them; otherwise the nearest by distance weighted towards the move's axis.
  Selectable* best = nullptr;
  bool bestInLine = false;
  float bestCost = 0;
  for (Selectable* s : all()) {
    if (s == this || !s->IsNavigable()) continue;
    const UIRect r = s->ScreenRect();
    // The other centre must lie more than half a unit further along the move, which rules out
    // those behind or level with this one.
    if ((r.center()[axis] - me.center()[axis]) * sign <= 0.5f) continue;
    const float itsEdge = sign > 0 ? r.min[axis] : r.max[axis];
    // The gap between facing edges; overlapping rectangles count as 0.
    const float major = std::max(0.0f, (itsEdge - myEdge) * sign);
    const float minor = std::abs(r.center()[other] - me.center()[other]);
    const bool inLine = r.max[other] > me.min[other] && r.min[other] < me.max[other];
    // For a gap of 40 and centres 10 apart, an in-line candidate costs 40.1; out of line, a gap of
    // 10 and centres 30 apart cost 1300 + 900 = 2200. The two scales are not compared with each
    // other, because being in line wins first. On equal cost the earlier registered one stays.
    const float cost = inLine ? major + minor * 0.01f : 13 * major * major + minor * minor;
    if (!best || (inLine && !bestInLine) || (inLine == bestInLine && cost < bestCost)) {
      best = s;
      bestInLine = inLine;
      bestCost = cost;
    }
  }
  return best;
}

}  // namespace halvik
