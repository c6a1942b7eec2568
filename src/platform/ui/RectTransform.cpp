/*
 * Computes a UI element's frame on demand by recursing through its parents up to a root canvas,
 * which supplies the starting frame. Nothing is cached, so a changed anchor, size or scale shows
 * in the next query, at the cost of a walk up the tree. Place turns a parent frame and the
 * element's settings into its own frame, and the screen queries then convert that through the root
 * canvas.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/FieldTable.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace halvik {

UIRect UIRect::Intersect(const UIRect& o) const {
  UIRect r{glm::max(min, o.min), glm::min(max, o.max)};
  // Rectangles that don't overlap collapse to zero size instead of going negative: x ranges 0..10
  // and 20..30 give 20..20, which Empty() reports.
  r.max = glm::max(r.max, r.min);
  return r;
}

UIRect UIFrame::canvasRect() const {
  Vec2 a = Apply(local.min), b = Apply(local.max);
  return {glm::min(a, b), glm::max(a, b)};
}

void RectTransform::Fields(FieldTable<RectTransform>& t) {
  t.Add("anchorMin", &RectTransform::anchorMin);  // [x, y] 0..1 of the parent, default [0.5, 0.5]
  t.Add("anchorMax", &RectTransform::anchorMax);  // [x, y] 0..1 of the parent, default [0.5, 0.5]
  t.Add("pivot", &RectTransform::pivot);          // [x, y] 0..1 of the own rectangle, default [0.5, 0.5]
  t.Add("anchoredPosition", &RectTransform::anchoredPosition);  // [x, y] canvas units, default [0, 0]
  t.Add("sizeDelta", &RectTransform::sizeDelta);  // [w, h] canvas units, default [100, 100]
  // Shorthand: both anchors at once.
  t.AddDerived("anchors", [](RectTransform& r, const Json& j, FieldContext& ctx) {
    Vec2 a;
    ReadValue(j, a, ctx);
    r.anchorMin = r.anchorMax = a;
  });
}

namespace {

UIFrame Place(const UIFrame& parent, const RectTransform& rt) {
  Vec2 psize = parent.local.size();
  Vec2 amin = parent.local.min + rt.anchorMin * psize;
  Vec2 amax = parent.local.min + rt.anchorMax * psize;
  Vec2 size = (amax - amin) + rt.sizeDelta;
  // With a parent spanning -100..100, anchors 0 and 1, pivot 0.5 and sizeDelta -20, the pivot
  // lands at 0 and the local range is -90..90.
  Vec2 pivotPos = amin + (amax - amin) * rt.pivot + rt.anchoredPosition;
  UIFrame f;
  f.local = {-rt.pivot * size, (Vec2(1) - rt.pivot) * size};
  Vec3 s = rt.entity().transform().localScale;
  // The offset uses the parent's scale alone; the element's own scale joins afterwards, so it
  // scales about its pivot.
  f.offset = parent.Apply(pivotPos);
  f.scale = parent.scale * Vec2(s.x, s.y);
  return f;
}

}  // namespace

UIFrame RectTransform::FrameOf(const Entity& e) {
  // A root canvas ends the recursion, even if its entity also has a RectTransform.
  if (Canvas* c = e.GetComponent<Canvas>(); c && c->isRootCanvas()) return c->RootFrame();
  if (auto* rt = e.GetComponent<RectTransform>()) {
    UIFrame parent = e.parent() ? FrameOf(*e.parent()) : UIFrame{};
    return Place(parent, *rt);
  }
  // A plain entity passes its parent's rectangle on, scaled by its own scale.
  UIFrame f = e.parent() ? FrameOf(*e.parent()) : UIFrame{};
  Vec3 s = e.transform().localScale;
  f.scale *= Vec2(s.x, s.y);
  return f;
}

UIFrame RectTransform::Frame() const { return FrameOf(entity()); }

UIRect RectTransform::ScreenRectOf(const Entity& e) {
  UIRect r = FrameOf(e).canvasRect();
  // Nested canvases are passed over, because frames are expressed in the root canvas's space.
  for (const Entity* p = &e; p; p = p->parent())
    if (Canvas* c = p->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->CanvasToScreen(r);
  // Without a root canvas above there is no mapping to the screen, so the rectangle is empty.
  return {};
}

UIRect RectTransform::ScreenRect() const { return ScreenRectOf(entity()); }

Vec2 RectTransform::localPosition() const {
  UIFrame parent = entity().parent() ? FrameOf(*entity().parent()) : UIFrame{};
  Vec2 psize = parent.local.size();
  Vec2 amin = parent.local.min + anchorMin * psize;
  Vec2 amax = parent.local.min + anchorMax * psize;
  return amin + (amax - amin) * pivot + anchoredPosition;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  UIFrame parent = entity().parent() ? FrameOf(*entity().parent()) : UIFrame{};
  float stretch = (anchorMax[axis] - anchorMin[axis]) * parent.local.size()[axis];
  // Inverts the size formula in Place: a size of 250 in a parent of 300 with anchors 0 and 1
  // stores -50.
  sizeDelta[axis] = size - stretch;
}

Canvas* RectTransform::canvas() const {
  for (Entity* e = &entity(); e; e = e->parent())
    if (Canvas* c = e->GetComponent<Canvas>()) return c;
  return nullptr;
}

}  // namespace halvik
