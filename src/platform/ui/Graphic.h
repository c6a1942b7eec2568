#pragma once
// Base of what a UI element draws (images, labels). Drawn by the UI system in hierarchy order
// after the world; children draw over their parents.
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldTypes.h"
#include "platform/ui/RectTransform.h"

struct SDL_Renderer;
struct SDL_FRect;

namespace halvik {

class Canvas;
class QuadBatch;

// What a graphic needs to draw itself.
struct UIDrawContext {
  SDL_Renderer* renderer = nullptr;
  QuadBatch* batch = nullptr;  // what the graphic draws goes here
  const Canvas* canvas = nullptr;
  float alpha = 1;        // product of the canvas groups above
  float screenHeight = 0;  // for SDL's top-left frame
  // A screen rectangle (pixels, bottom-left origin) in SDL's frame.
  SDL_FRect ToSDL(const UIRect& screenRect) const;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether the pointer can hit it (and the buttons above it in the tree).
  bool raycastTarget = true;
  // Set by a button's state (selected, pressed, disabled); multiplies `color` when drawn.
  Color tint = Color::White();

  static void Fields(FieldTable<Graphic>& t);

  virtual void Draw(UIDrawContext& ctx) = 0;
  // Whether a screen point (pixels, bottom-left origin) hits it.
  virtual bool Raycast(Vec2 screenPoint) const;
  UIRect ScreenRect() const { return RectTransform::ScreenRectOf(entity()); }
  Color drawColor(const UIDrawContext& ctx) const {
    Color c = color * tint;
    c.a *= ctx.alpha;
    return c;
  }
};

}  // namespace halvik
