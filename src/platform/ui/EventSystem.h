#pragma once
// The UI's selection and pointer. Once a frame (after LateUpdate) it reads the input:
// - the pointer moving onto an interactable button selects it; a press and release over the
//   same button presses it; a drag inside a scroll view scrolls it instead;
// - Input::NavigationDown() moves the selection to the nearest selectable in that direction
//   (with nothing selected, to the highest one on screen), unless the selected one uses the
//   move itself (Selectable::OnMove);
// - "Submit" presses the selected button.
#include "platform/scene/Entity.h"

#include <glm/glm.hpp>

namespace halvik {

class Graphic;
class Selectable;

class EventSystem {
 public:
  // The selected entity, or null (a selection that was deactivated or destroyed reads null).
  static Entity* currentSelectedGameObject();
  static Selectable* currentSelected();
  static void SetSelectedGameObject(Entity* entity);

  // The topmost graphic the pointer can hit at a screen point (pixels, bottom-left origin).
  static Graphic* Raycast(glm::vec2 screenPoint);
  // Whether the pointer was over a UI graphic this frame (for world clicks to ignore it).
  static bool IsPointerOverGameObject();
  static Selectable* hovered();

  // Pixels the pointer must travel while held before a press in a scroll view becomes a drag.
  static constexpr float kDragThreshold = 10;
  // Canvas units a scroll view moves per wheel step.
  static constexpr float kWheelStep = 60;

  static void Process();
  static void Reset();
};

}  // namespace halvik
