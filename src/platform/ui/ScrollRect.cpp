/*
 * Scrolls by changing the content's anchored position and stores no offset of its own. Measure
 * reads the view and content rectangles in canvas units afresh, so the position always follows
 * from where the content now stands. ScrollBy shifts first and may overshoot; Clamp then measures
 * again and hands a limited 0..1 position to SetNormalizedPosition, which turns it back into a
 * shift.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/scene/FieldTable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask2D.h"

#include <algorithm>

namespace halvik {

void ScrollRect::Fields(FieldTable<ScrollRect>& t) {
  t.Add("content", &ScrollRect::content);    // {"entity": path}: the rectangle that moves
  t.Add("viewport", &ScrollRect::viewport);  // {"entity": path}: the window it shows through; default own
  t.Add("horizontal", &ScrollRect::horizontal);  // bool: scrolls sideways; default false
  t.Add("vertical", &ScrollRect::vertical);      // bool: scrolls up and down; default true
}

void ScrollRect::Awake() {
  RectTransform* view = viewRect();
  if (view && !view->GetComponent<RectMask2D>()) view->entity().AddComponent<RectMask2D>();
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

namespace {
struct Spans {
  UIRect view, content;
  // Zero or negative on an axis where the content fits, which leaves nothing to scroll there.
  Vec2 hidden;  // content size minus view size, canvas units
};

bool Measure(const ScrollRect& s, Spans& out) {
  RectTransform* c = s.content.get();
  RectTransform* v = s.viewRect();
  if (!c || !v) return false;
  out.view = v->canvasRect();
  out.content = c->canvasRect();
  out.hidden = out.content.size() - out.view.size();
  return true;
}

// Moves the content's anchored position by a canvas-space distance.
void Shift(RectTransform& content, Vec2 canvasDelta) {
  // anchoredPosition counts in the parent's units: under a parent scale of 2, a canvas distance of
  // 10 adds 5. A zero scale is taken as 1 to avoid dividing by zero.
  Entity* parent = content.entity().parent();
  Vec2 scale = parent ? RectTransform::FrameOf(*parent).scale : Vec2(1);
  scale.x = scale.x == 0 ? 1 : scale.x;
  scale.y = scale.y == 0 ? 1 : scale.y;
  content.anchoredPosition += canvasDelta / scale;
}
}  // namespace

Vec2 ScrollRect::normalizedPosition() const {
  Spans s;
  if (!Measure(*this, s)) return {0, 1};
  // An axis with nothing hidden keeps these values, left and top. For a view from 0 to 100 and
  // content from -200 to 100, hidden.y is 200 and n.y is 200 / 200 = 1, the top.
  Vec2 n{0, 1};
  if (s.hidden.x > 0) n.x = (s.view.min.x - s.content.min.x) / s.hidden.x;
  if (s.hidden.y > 0) n.y = (s.view.min.y - s.content.min.y) / s.hidden.y;
  return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  Spans s;
  if (!Measure(*this, s)) return;
  n = glm::clamp(n, Vec2(0), Vec2(1));
  Vec2 delta{0};
  // Content smaller than the view rests at the left and the top.
  delta.x = s.hidden.x > 0 ? (s.view.min.x - n.x * s.hidden.x) - s.content.min.x : s.view.min.x - s.content.min.x;
  // Inverse of normalizedPosition: with the view's bottom at 0, 200 hidden and n.y 0.25, the
  // content's bottom belongs at -50.
  delta.y = s.hidden.y > 0 ? (s.view.min.y - n.y * s.hidden.y) - s.content.min.y : s.view.max.y - s.content.max.y;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  if (delta != Vec2(0)) Shift(*content, delta);
}

float ScrollRect::ScreenScale() const {
  for (Entity* e = &entity(); e; e = e->parent())
    if (Canvas* c = e->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->scaleFactor();
  return 1.0f;
}

void ScrollRect::ScrollBy(Vec2 screenDelta) {
  RectTransform* c = content.get();
  if (!c) return;
  // Pixels become canvas units: at a scale factor of 2, a drag of 30 pixels moves the content by
  // 15.
  Vec2 d = screenDelta / ScreenScale();
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  Shift(*c, d);
  Clamp();
}

void ScrollRect::Clamp() {
  Vec2 n = normalizedPosition();
  Vec2 clamped = glm::clamp(n, Vec2(0), Vec2(1));
  Spans s;
  if (!Measure(*this, s)) return;
  // Content that fits reports a fixed 0 or 1 wherever it lies, so comparing positions can't reveal
  // that it has moved. Its distance from the resting edge is tested instead, and 0.01 of slack
  // ignores rounding.
  bool small = (vertical && s.hidden.y <= 0 && std::abs(s.view.max.y - s.content.max.y) > 0.01f) ||
               (horizontal && s.hidden.x <= 0 && std::abs(s.view.min.x - s.content.min.x) > 0.01f);
  if (clamped != n || small) SetNormalizedPosition(clamped);
}

}  // namespace halvik
