/*
 * Walks the active children once, carrying the running offset `along` from the leading padding,
 * and writes their anchors and anchoredPosition so that they follow one another. Sizes are read
 * from sizeDelta after the optional stretch, and the final offset becomes the group's own length
 * when fitContent is set.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/FieldTable.h"
#include "platform/ui/RectTransform.h"

namespace halvik {

void LayoutGroup::Fields(FieldTable<LayoutGroup>& t) {
  t.Add("direction", &LayoutGroup::direction);  // "Vertical" (default, from the top) or "Horizontal"
  t.Add("spacing", &LayoutGroup::spacing);      // canvas units; default 0
  t.Add("padding", &LayoutGroup::padding);      // [left, right, top, bottom]; default 0
  t.Add("stretchChildren", &LayoutGroup::stretchChildren);  // bool; default false
  t.Add("fitContent", &LayoutGroup::fitContent);            // bool; default false
}

void LayoutGroup::Apply() {
  auto* own = GetComponent<RectTransform>();
  Vec2 size = own ? own->rect().size() : RectTransform::FrameOf(entity()).local.size();
  const bool column = direction == Direction::Vertical;
  float along = column ? padding.z : padding.x;
  int count = 0;
  for (Entity* child : entity().children()) {
    if (!child->activeSelf()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    // Equal anchors make sizeDelta the child's real size, which the stacking below relies on.
    rt->anchorMin = rt->anchorMax = Vec2(0, 1);
    if (stretchChildren) {
      if (column) rt->sizeDelta.x = size.x - padding.x - padding.y;
      else rt->sizeDelta.y = size.y - padding.z - padding.w;
    }
    Vec2 s = rt->sizeDelta;
    if (count++ > 0) along += spacing;
    if (column) {
      // Places the pivot, not the corner: with `along` 10, pivot.y 0.5 and height 40, y is -30 and
      // the next child starts at 50 plus spacing.
      rt->anchoredPosition = {padding.x + rt->pivot.x * s.x, -(along + (1 - rt->pivot.y) * s.y)};
      along += s.y;
    } else {
      rt->anchoredPosition = {along + rt->pivot.x * s.x, -(padding.z + (1 - rt->pivot.y) * s.y)};
      along += s.x;
    }
  }
  if (fitContent && own) {
    along += column ? padding.w : padding.y;
    own->SetSizeWithCurrentAnchors(column ? 1 : 0, along);
  }
}

}  // namespace halvik
