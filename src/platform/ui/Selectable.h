#pragma once
// Something the UI selection can rest on and the pointer can press: the base of buttons.
// States shown through the target graphic's tint: normal, highlighted (selected or under the
// pointer), pressed, disabled. `onHover` runs when it becomes selected (by keyboard, pad, code
// or the pointer moving onto it), so a sound component can bind to it.
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventBinding.h"

#include <vector>

namespace halvik {

class Graphic;

class Selectable : public Component {
 public:
  enum class Navigation { Automatic, Horizontal, Vertical, None };

  bool interactable = true;
  Navigation navigation = Navigation::Automatic;
  bool selectOnEnable = false;  // takes the selection whenever its entity becomes active
  Ref<Graphic> targetGraphic;  // tinted by the state; default the first graphic on the entity
  Color normalColor = Color::White();
  Color highlightedColor{1.0f, 0.88f, 0.45f, 1};
  Color pressedColor{0.7f, 0.7f, 0.7f, 1};
  Color disabledColor{0.55f, 0.55f, 0.55f, 0.7f};
  UIEvent onHover;

  Selectable();
  ~Selectable() override;
  static void Fields(FieldTable<Selectable>& t);
  void OnEnable() override;
  void OnDisable() override;

  // The own flag, on an active entity, and every canvas group above allowing it.
  bool IsInteractable() const;
  bool IsSelected() const;
  void Select();
  void SetInteractable(bool on) { interactable = on; }
  UIRect ScreenRect() const { return RectTransform::ScreenRectOf(entity()); }

  // The nearest selectable in a screen direction (x right, y up), or null.
  Selectable* FindSelectable(Vec2 direction) const;
  bool IsNavigable() const { return navigation != Navigation::None && IsInteractable(); }

  // Called by the event system.
  virtual void OnSelect();
  virtual void OnDeselect() {}
  virtual void OnPointerEnter() { hovered_ = true; }
  virtual void OnPointerExit() { hovered_ = false; }
  virtual void OnPointerDown() { pressed_ = true; }
  virtual void OnPointerUp() { pressed_ = false; }
  // A click or Submit while selected.
  virtual void Press() {}
  // Navigation while selected: true when it used the move itself (a stepper's left and right)
  // rather than letting the selection move on.
  virtual bool OnMove(glm::ivec2 /*direction*/) { return false; }
  // Sets the target graphic's tint for the current state.
  void UpdateVisual();

  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }
  static const std::vector<Selectable*>& all();  // every one alive; IsNavigable() filters

 protected:
  bool hovered_ = false;
  bool pressed_ = false;

 private:
  Graphic* Target() const;
};

HALVIK_ENUM_NAMES(Selectable::Navigation, "Automatic", "Horizontal", "Vertical", "None");

}  // namespace halvik
