#pragma once
// Runs the UI each frame: after LateUpdate (step 7) it lays out layout groups and scroll views,
// then handles the pointer, navigation and Submit (EventSystem) and sets button tints; after
// the world is drawn (step 8) it draws every active canvas in sortingOrder order, each tree in
// hierarchy order (a parent under its children), clipped by masks and faded by canvas groups.
// Hooks are installed by the first canvas and again after Engine::Reset.
#include "platform/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace halvik {

class Canvas;
class Graphic;

class UISystem {
 public:
  static void Install();
  static bool installed();

  static void Update();  // layout, then input
  static void Render();  // does nothing without Graphics
  static void Layout();  // layout groups and scroll views only

  // Root canvases on active entities, in drawing order.
  static std::vector<Canvas*> RootCanvases();
  // The topmost graphic that takes the pointer at a screen point.
  static Graphic* Raycast(glm::vec2 screenPoint);

  // Every enabled graphic in drawing order with what applies to it.
  struct Visit {
    Graphic* graphic;
    const Canvas* canvas;
    float alpha;          // canvas groups' product
    bool blocksRaycasts;  // canvas groups allow pointer hits
    bool clipped;
    UIRect clip;          // screen pixels, bottom-left origin, when clipped
  };
  static void ForEachGraphic(const std::function<void(const Visit&)>& fn);

  static int lastFrameGraphics();  // graphics drawn in the last Render
};

}  // namespace halvik
