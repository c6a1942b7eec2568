#include "platform/ui/Image.h"

#include "platform/render/QuadBatch.h"
#include "platform/scene/FieldTable.h"
#include "platform/ui/Canvas.h"

#include <SDL.h>

#include <algorithm>

namespace halvik {

void Image::Fields(FieldTable<Image>& t) {
  t.Inherit<Graphic>();
  t.Add("sprite", &Image::sprite);  // sprite reference ("Sheet", "Sheet:3"); none: a plain rectangle
  // "type" names the component in data, so the image's kind goes by "imageType".
  t.Add("imageType", &Image::type);  // "Simple" (default), "Filled" or "Sliced"
  t.Add("fillMethod", &Image::fillMethod);  // "Horizontal" (default) or "Vertical"
  t.Add("fillOrigin", &Image::fillOrigin);  // 0 left/bottom (default), 1 right/top
  t.Add("fillAmount", &Image::fillAmount);  // 0..1, default 1
  t.Add("preserveAspect", &Image::preserveAspect);  // bool: keep the sprite's shape, centred; default false
  t.Add("border", &Image::border);  // sliced: [left, right, top, bottom] sprite pixels; default 0
  t.Add("borderScale", &Image::borderScale);  // sliced: canvas units per border pixel; default 3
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
    ctx.batch->AddRect(nullptr, SDL_Rect{}, dst, sc);
    return;
  }
  if (type == Type::Sliced) {
    DrawSliced(ctx, tex, full, sc);
    return;
  }
  // The same part of the picture: a fill cuts the sprite rather than squeezing it.
  glm::ivec4 sr = sprite->rect;
  SDL_Rect src{sr.x + int(part.x * sr.z + 0.5f), sr.y + int((1 - part.w) * sr.w + 0.5f),
               std::max(1, int((part.z - part.x) * sr.z + 0.5f)), std::max(1, int((part.w - part.y) * sr.w + 0.5f))};
  ctx.batch->AddRect(tex, src, dst, sc);
}

void Image::DrawSliced(UIDrawContext& ctx, SDL_Texture* tex, const UIRect& r, SDL_Color color) {
  const glm::ivec4 sr = sprite->rect;
  // Source columns and rows: border, middle, border (top-down in the picture).
  float bl = std::clamp(border.x, 0.0f, float(sr.z)), br = std::clamp(border.y, 0.0f, float(sr.z) - bl);
  float bt = std::clamp(border.z, 0.0f, float(sr.w)), bb = std::clamp(border.w, 0.0f, float(sr.w) - bt);
  float sx[4] = {float(sr.x), sr.x + bl, sr.x + sr.z - br, float(sr.x + sr.z)};
  float sy[4] = {float(sr.y), sr.y + bt, sr.y + sr.w - bb, float(sr.y + sr.w)};
  // Border sizes on screen, shrunk together when the rectangle is smaller than both borders.
  float ppu = ctx.canvas ? ctx.canvas->scaleFactor() : 1.0f;
  float k = borderScale * ppu;
  SDL_FRect dst = ctx.ToSDL(r);
  float fx = (bl + br) * k > dst.w && bl + br > 0 ? dst.w / ((bl + br) * k) : 1.0f;
  float fy = (bt + bb) * k > dst.h && bt + bb > 0 ? dst.h / ((bt + bb) * k) : 1.0f;
  float dx[4] = {dst.x, dst.x + bl * k * fx, dst.x + dst.w - br * k * fx, dst.x + dst.w};
  float dy[4] = {dst.y, dst.y + bt * k * fy, dst.y + dst.h - bb * k * fy, dst.y + dst.h};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      SDL_Rect src{int(sx[col]), int(sy[row]), int(sx[col + 1] - sx[col]), int(sy[row + 1] - sy[row])};
      SDL_FRect to{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      if (src.w <= 0 || src.h <= 0 || to.w <= 0 || to.h <= 0) continue;
      ctx.batch->AddRect(tex, src, to, color);
    }
}

}  // namespace halvik
