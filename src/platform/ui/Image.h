#pragma once
// A picture or a plain coloured rectangle (no sprite) filling its rectangle. Filled images show
// only `fillAmount` of the picture, cut from the fill origin: health bars.
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace halvik {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  const Sprite* sprite = nullptr;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0: from the left (bottom), 1: from the right (top)
  float fillAmount = 1;
  bool preserveAspect = false;

  static void Fields(FieldTable<Image>& t);
  void Draw(UIDrawContext& ctx) override;
  bool Raycast(Vec2 screenPoint) const override;

  // The part of the rectangle drawn (screen pixels), after the fill and the aspect.
  UIRect DrawnRect() const;
  void SetFillAmount(float f) { fillAmount = f; }
};

HALVIK_ENUM_NAMES(Image::Type, "Simple", "Filled");
HALVIK_ENUM_NAMES(Image::FillMethod, "Horizontal", "Vertical");

}  // namespace halvik
