/*
 * Turns each frame's pointer, wheel and navigation input into hover, press, drag, scroll and
 * selection calls. Process handles the pointer first, then the wheel, then the keys, so a key acts
 * on the selection the pointer has just made. What must last between frames sits in one State,
 * which the getters read.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/ResetHooks.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenControls.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

namespace halvik {
namespace {

struct State {
  Ref<Entity> selected;
  Ref<Selectable> hovered;
  Ref<Selectable> pressed;
  Ref<ScrollRect> dragScroll;
  glm::vec2 pressPoint{0};
  glm::vec2 lastPointer{0};
  bool pointerKnown = false;
  bool dragging = false;
  bool overUI = false;
  bool onControls = false;  // the pointer went down on the on-screen controls: not ours
};

State& S() {
  static State s;
  return s;
}

const bool resetRegistered = RegisterReset([] { S() = State{}; });

Selectable* SelectableOf(Graphic* g) { return g ? g->entity().GetComponentInParent<Selectable>() : nullptr; }

// With nothing selected, navigation starts at the highest (then leftmost) selectable.
Selectable* FirstNavigable() {
  Selectable* best = nullptr;
  glm::vec2 bestPos{0};
  for (Selectable* s : Selectable::all()) {
    if (!s->IsNavigable()) continue;
    glm::vec2 c = s->ScreenRect().center();
    // Centres within half a pixel in height count as one row, where the smaller x wins: (100,
    // 499.8) replaces a best of (300, 500), while (100, 499) does not.
    if (!best || c.y > bestPos.y + 0.5f || (std::abs(c.y - bestPos.y) <= 0.5f && c.x < bestPos.x)) {
      best = s;
      bestPos = c;
    }
  }
  return best;
}

}  // namespace

Entity* EventSystem::currentSelectedGameObject() {
  Entity* e = S().selected.get();
  return e && e->activeInHierarchy() && !e->destroyRequested() ? e : nullptr;
}

Selectable* EventSystem::currentSelected() {
  Entity* e = currentSelectedGameObject();
  return e ? e->GetComponent<Selectable>() : nullptr;
}

void EventSystem::SetSelectedGameObject(Entity* entity) {
  UISystem::Install();
  State& s = S();
  Entity* old = s.selected.get();
  if (old == entity) return;
  // Stored before the callbacks, so OnDeselect and OnSelect already find the new selection if they
  // ask for it.
  s.selected = entity;
  if (old)
    if (auto* sel = old->GetComponent<Selectable>()) sel->OnDeselect();
  if (entity)
    if (auto* sel = entity->GetComponent<Selectable>()) sel->OnSelect();
}

Graphic* EventSystem::Raycast(glm::vec2 p) { return UISystem::Raycast(p); }

bool EventSystem::IsPointerOverGameObject() { return S().overUI; }

Selectable* EventSystem::hovered() { return S().hovered.get(); }

void EventSystem::Process() {
  State& s = S();
  // The reference itself is cleared, or an entity deactivated now and activated later would come
  // back selected.
  if (s.selected && !currentSelectedGameObject()) s.selected = nullptr;

  // Pointer.
  glm::vec2 p = Input::mousePosition();
  bool down = Input::GetMouseButtonDown(0);
  bool up = Input::GetMouseButtonUp(0);
  bool held = Input::GetMouseButton(0);
  bool moved = s.pointerKnown && p != s.lastPointer;
  glm::vec2 previous = s.lastPointer;
  s.lastPointer = p;
  // A touch that starts on the on-screen joystick or buttons steers the hero until it ends.
  if (down && OnScreenControls::Covers(p, Graphics::ScreenSize())) s.onControls = true;
  if (s.onControls) {
    // The flag falls on the release frame, but the input is still blanked below, so the lift never
    // reaches the UI.
    if (up || !held) s.onControls = false;
    down = up = held = moved = false;
  }
  // A pointer that never moved or pressed (a headless run, a pad player) hovers nothing.
  bool active = moved || down || up || held;
  if (s.pointerKnown || down || up) {
    Graphic* hit = active ? Raycast(p) : nullptr;
    // A resting pointer skips all this: overUI and hovered keep their values.
    if (active) {
      s.overUI = hit != nullptr;
      Selectable* under = SelectableOf(hit);
      // Acting only on a change of widget lets a selection moved by keys stand while the pointer
      // moves within one button.
      if (under != s.hovered.get()) {
        if (Selectable* old = s.hovered.get()) old->OnPointerExit();
        s.hovered = under;
        if (under) {
          under->OnPointerEnter();
          if (under->IsInteractable()) SetSelectedGameObject(&under->entity());
        }
      }
      if (down) {
        s.pressed = under;
        s.pressPoint = p;
        s.dragging = false;
        s.dragScroll = hit ? hit->entity().GetComponentInParent<ScrollRect>() : nullptr;
        if (under) under->OnPointerDown();
      }
      if (held && !down && s.dragScroll) {
        // Past the threshold the press is given up, so the release presses nothing. The first
        // scroll catches up the whole travel: pressed at x 100 and now at 112, it moves 12, and
        // later frames add only their own step.
        if (!s.dragging && glm::length(p - s.pressPoint) > kDragThreshold) {
          s.dragging = true;
          if (Selectable* pr = s.pressed.get()) pr->OnPointerUp();
          s.pressed = nullptr;
          if (ScrollRect* sr = s.dragScroll.get()) sr->ScrollBy(p - s.pressPoint);
        } else if (s.dragging) {
          if (ScrollRect* sr = s.dragScroll.get()) sr->ScrollBy(p - previous);
        }
      }
      // Handled after down, so a tap that starts and ends within one frame still presses.
      if (up) {
        Selectable* pr = s.pressed.get();
        if (pr) pr->OnPointerUp();
        if (pr && pr == under && !s.dragging) pr->Press();
        s.pressed = nullptr;
        s.dragScroll = nullptr;
        s.dragging = false;
      }
    }
  }
  s.pointerKnown = true;

  // The wheel scrolls the scroll view under the pointer.
  glm::vec2 wheel = Input::mouseScrollDelta();
  // Casts afresh because the pointer step casts nothing for a resting pointer, which can still
  // wheel.
  if (wheel != glm::vec2(0))
    if (Graphic* g = Raycast(p))
      if (ScrollRect* sr = g->entity().GetComponentInParent<ScrollRect>())
        sr->ScrollBy(glm::vec2(wheel.x, -wheel.y) * kWheelStep * sr->ScreenScale());

  // Keyboard and pad.
  glm::ivec2 nav = Input::NavigationDown();
  if (nav.x != 0 || nav.y != 0) {
    Selectable* current = currentSelected();
    if (!current || !current->OnMove(nav)) {
      Selectable* next = current ? current->FindSelectable(glm::vec2(nav)) : FirstNavigable();
      if (next) SetSelectedGameObject(&next->entity());
    }
  }
  // The selection is read again here, so Submit in the same frame as a move presses the newly
  // selected widget.
  if (Input::GetButtonDown("Submit"))
    if (Selectable* sel = currentSelected()) sel->Press();
}

// Forgets everything without calling OnDeselect, OnPointerExit or OnPointerUp.
void EventSystem::Reset() { S() = State{}; }

}  // namespace halvik
