#pragma once
// A scroll view: moves its content rectangle inside its viewport (default its own rectangle,
// which then clips the content). The normalised position runs 0..1 on each axis: x 0 shows
// the content's left edge, y 1 its top and 0 its bottom. The content is kept inside the
// viewport; dragging the pointer in it scrolls it.
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/RectTransform.h"

namespace halvik {

class ScrollRect : public Component {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // default: the own rectangle
  bool horizontal = false;
  bool vertical = true;

  static void Fields(FieldTable<ScrollRect>& t);
  void Awake() override;

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

  // Moves the content by a screen distance (pixels) along the scrolling axes, kept inside.
  void ScrollBy(Vec2 screenDelta);
  // Puts content that has moved outside back inside (the UI system calls it each frame).
  void Clamp();

  RectTransform* viewRect() const;
  float ScreenScale() const;  // screen pixels per canvas unit of its canvas
};

}  // namespace halvik
