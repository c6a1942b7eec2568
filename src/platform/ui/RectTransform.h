#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle the way classic engine UIs
// do it. Units are canvas units (the 1280 x 720 reference, see Canvas); y points up.
//
//   anchorMin, anchorMax   0..1 of the parent's rectangle; equal anchors pin a point, different
//                          ones stretch between them
//   pivot                  0..1 of the own rectangle: the point anchoredPosition places, and the
//                          centre of the entity's local scale
//   anchoredPosition       the pivot's offset from the anchors' reference point
//   sizeDelta              the size, or with stretched anchors what is added to the stretch
//
// The entity's local scale (x, y) scales the element and its children about the pivot; its
// local position and rotation are not used. A plain entity between UI elements passes its
// parent's rectangle through.
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"

#include <glm/glm.hpp>

namespace halvik {

class Canvas;

struct UIRect {
  Vec2 min{0}, max{0};
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  UIRect Intersect(const UIRect& o) const;
  bool Empty() const { return max.x <= min.x || max.y <= min.y; }
};

// Maps an element's local space (origin at its pivot, canvas units) to its canvas's space.
struct UIFrame {
  Vec2 offset{0};
  Vec2 scale{1};
  UIRect local;  // the element's own rectangle in its local space
  Vec2 Apply(Vec2 p) const { return offset + p * scale; }
  UIRect canvasRect() const;  // `local` in canvas space (normalised for negative scales)
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  static void Fields(FieldTable<RectTransform>& t);

  // The own rectangle relative to the pivot, before scales (Unity's `rect`).
  UIRect rect() const { return Frame().local; }
  Vec2 size() const { return rect().size(); }
  // The rectangle in canvas units, from the canvas's bottom-left, scales applied.
  UIRect canvasRect() const { return Frame().canvasRect(); }
  // The rectangle in screen pixels, bottom-left origin (like Input::mousePosition).
  UIRect ScreenRect() const;
  // The pivot's place in the parent's local space (Unity's localPosition of a UI element).
  Vec2 localPosition() const;
  UIFrame Frame() const;

  // Sets the size along an axis (0 x, 1 y) keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Pins the element to a point of the parent: anchors both at `anchor`.
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  // The canvas this element is drawn on (the nearest above it), or null.
  Canvas* canvas() const;

  // The frame that the children of `entity` lay out in.
  static UIFrame FrameOf(const Entity& entity);
  static UIRect ScreenRectOf(const Entity& entity);
};

}  // namespace halvik
