#pragma once
// A picture or a plain coloured rectangle (no sprite) filling its rectangle. Filled images show
// only `fillAmount` of the picture, cut from the fill origin: health bars. Sliced images keep
// the sprite's borders (`border`, in sprite pixels) at a fixed size and stretch the middle:
// panels and buttons of any size from one small picture.
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace halvik {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled, Sliced };
  enum class FillMethod { Horizontal, Vertical };

  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0: from the left (bottom), 1: from the right (top)
  float fillAmount = 1;
  bool preserveAspect = false;
  glm::vec4 border{0, 0, 0, 0};  // sliced: left, right, top, bottom in sprite pixels
  float borderScale = 3;         // sliced: canvas units per sprite pixel of the border

  static void Fields(FieldTable<Image>& t);
  void Draw(UIDrawContext& ctx) override;
  bool Raycast(Vec2 screenPoint) const override;

  // The part of the rectangle drawn (screen pixels), after the fill and the aspect.
  UIRect DrawnRect() const;

 private:
  void DrawSliced(UIDrawContext& ctx, SDL_Texture* texture, const UIRect& screen, SDL_Color color);
  void SetFillAmount(float f) { fillAmount = f; }
};

HALVIK_ENUM_NAMES(Image::Type, "Simple", "Filled", "Sliced");
HALVIK_ENUM_NAMES(Image::FillMethod, "Horizontal", "Vertical");

}  // namespace halvik
