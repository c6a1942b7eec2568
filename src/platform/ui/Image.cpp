#include "platform/ui/Image.h"

#include <SDL.h>

#include <algorithm>

namespace halvik {

void Image::Fields(FieldTable<Image>& t) {
  t.Inherit<Graphic>();
  t.Add("sprite", &Image::sprite);  // sprite reference ("Sheet", "Sheet:3"); none: a plain rectangle
  t.Add("type", &Image::type);      // "Simple" (default) or "Filled"
  t.Add("fillMethod", &Image::fillMethod);  // "Horizontal" (default) or "Vertical"
  t.Add("fillOrigin", &Image::fillOrigin);  // 0 left/bottom (default), 1 right/top
  t.Add("fillAmount", &Image::fillAmount);  // 0..1, default 1
  t.Add("preserveAspect", &Image::preserveAspect);  // bool: keep the sprite's shape, centred; default false
}

namespace {
// The fraction of the unit square a fill keeps: x0, y0, x1, y1 (y up).
glm::vec4 FillPart(const Image& img) {
  float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
  if (img.type != Image::Type::Filled) return {0, 0, 1, 1};
  if (img.fillMethod == Image::FillMethod::Horizontal)
    return img.fillOrigin == 1 ? glm::vec4(1 - f, 0, 1, 1) : glm::vec4(0, 0, f, 1);
  return img.fillOrigin == 1 ? glm::vec4(0, 1 - f, 1, 1) : glm::vec4(0, 0, 1, f);
}

UIRect Aspect(const Image& img, UIRect r) {
  if (!img.preserveAspect || !img.sprite || img.sprite->rect.z <= 0 || img.sprite->rect.w <= 0) return r;
  float want = float(img.sprite->rect.z) / float(img.sprite->rect.w);
  Vec2 size = r.size();
  if (size.y <= 0) return r;
  Vec2 fit = size.x / size.y > want ? Vec2(size.y * want, size.y) : Vec2(size.x, size.x / want);
  Vec2 c = r.center();
  return {c - fit * 0.5f, c + fit * 0.5f};
}
}  // namespace

UIRect Image::DrawnRect() const {
  UIRect r = Aspect(*this, ScreenRect());
  glm::vec4 part = FillPart(*this);
  Vec2 s = r.size();
  return {r.min + Vec2(part.x, part.y) * s, r.min + Vec2(part.z, part.w) * s};
}

bool Image::Raycast(Vec2 p) const { return DrawnRect().Contains(p); }

void Image::Draw(UIDrawContext& ctx) {
  UIRect full = Aspect(*this, ScreenRect());
  glm::vec4 part = FillPart(*this);
  if (part.z <= part.x || part.w <= part.y) return;
  Vec2 s = full.size();
  UIRect r{full.min + Vec2(part.x, part.y) * s, full.min + Vec2(part.z, part.w) * s};
  if (r.Empty()) return;
  Color c = drawColor(ctx);
  if (c.a <= 0) return;
  SDL_Color sc = c.ToSDL();
  SDL_FRect dst = ctx.ToSDL(r);
  SDL_Texture* tex = sprite ? sprite->texture() : nullptr;
  if (!tex) {
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ctx.renderer, sc.r, sc.g, sc.b, sc.a);
    SDL_RenderFillRectF(ctx.renderer, &dst);
    return;
  }
  // The same part of the picture: a fill cuts the sprite rather than squeezing it.
  glm::ivec4 sr = sprite->rect;
  SDL_Rect src{sr.x + int(part.x * sr.z + 0.5f), sr.y + int((1 - part.w) * sr.w + 0.5f),
               std::max(1, int((part.z - part.x) * sr.z + 0.5f)), std::max(1, int((part.w - part.y) * sr.w + 0.5f))};
  SDL_SetTextureColorMod(tex, sc.r, sc.g, sc.b);
  SDL_SetTextureAlphaMod(tex, sc.a);
  SDL_RenderCopyF(ctx.renderer, tex, &src, &dst);
}

}  // namespace halvik
