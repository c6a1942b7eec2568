#pragma once
// Stacks the active children of its entity in a column (from the top) or a row (from the
// left), each at its own size, with padding and spacing; can stretch them across and grow its
// own rectangle to hold them (a scroll view's content). Applied by the UI system each frame,
// parents before children. A stacked child's anchors are set to the group's top-left corner.
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <glm/glm.hpp>

namespace halvik {

class LayoutGroup : public Component {
 public:
  enum class Direction { Vertical, Horizontal };

  Direction direction = Direction::Vertical;
  float spacing = 0;                 // canvas units between children
  glm::vec4 padding{0, 0, 0, 0};     // left, right, top, bottom
  bool stretchChildren = false;      // children take the whole width (height for a row)
  bool fitContent = false;           // the own size along the stack follows the children

  static void Fields(FieldTable<LayoutGroup>& t);
  void Apply();
};

HALVIK_ENUM_NAMES(LayoutGroup::Direction, "Vertical", "Horizontal");

}  // namespace halvik
