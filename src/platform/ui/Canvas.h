#pragma once
// The root of a UI tree. A screen canvas covers the window: its layout space is the 1280 x 720
// reference scaled by the smaller of the width and height ratios, so the reference area is
// always whole on screen and the extra space of a wider or taller window goes to the edges
// (elements anchored to an edge follow it). A world canvas (floating texts) is drawn at the
// screen point of its entity's position through the main camera, at the screen canvas's scale
// times `worldScale` and the entity's scale. Canvases draw in sortingOrder order (low first),
// then in creation order, after the world.
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace halvik {

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  Vec2 referenceResolution{1280, 720};
  float worldScale = 1;

  static constexpr Vec2 kReference{1280, 720};

  Canvas();
  ~Canvas() override;
  static void Fields(FieldTable<Canvas>& t);
  void Awake() override;

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The layout space in canvas units: a screen canvas's is at least the reference size.
  Vec2 size() const;
  bool isRootCanvas() const;
  // The canvas's own frame: its rectangle from (0, 0) to size() (a world canvas: its
  // RectTransform's size about its pivot, or the reference size about the centre).
  UIFrame RootFrame() const;
  // False for a world canvas behind the camera or without one: nothing of it is drawn.
  bool visible() const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const;
  UIRect CanvasToScreen(const UIRect& canvasRect) const;
  Vec2 ScreenToCanvas(Vec2 screenPoint) const;

  // Screen-canvas scale for a screen size, as every screen canvas uses it.
  static float ScaleFor(Vec2 screenSize, Vec2 reference = kReference);
  static const std::vector<Canvas*>& all();  // creation order

 private:
  struct Mapping {
    Vec2 offset{0};
    float scale = 1;
    bool visible = true;
  };
  Mapping Map() const;
};

HALVIK_ENUM_NAMES(Canvas::RenderMode, "ScreenSpaceOverlay", "WorldSpace");

}  // namespace halvik
