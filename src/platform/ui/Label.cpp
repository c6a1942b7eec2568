#include "platform/ui/Label.h"

#include "platform/render/QuadBatch.h"
#include "platform/scene/FieldTable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Fonts.h"

#include <SDL.h>

#include <cmath>

namespace halvik {

Label::Label() { raycastTarget = false; }

void Label::Fields(FieldTable<Label>& t) {
  t.Inherit<Graphic>();
  t.Add("text", &Label::text);          // string with rich-text tags; default ""
  t.Add("fontSize", &Label::fontSize);  // canvas units; default 24
  t.Add("alignment", &Label::alignment);  // "UpperLeft" (default) ... "MiddleCenter" ... "LowerRight"
  t.Add("wordWrap", &Label::wordWrap);  // bool: wrap to the rectangle's width; default true
  t.Add("richText", &Label::richText);  // bool: tags are read; default true
  t.Add("bold", &Label::bold);          // bool: all bold; default false
  t.Add("italic", &Label::italic);      // bool: all italic; default false
  t.Add("maxVisibleCharacters", &Label::maxVisibleCharacters);  // int, -1 all (default)
  t.Add("lineSpacing", &Label::lineSpacing);  // times the font's line height; default 1
  t.Add("font", &Label::font);  // family in assets/fonts or the system's DejaVu; default "DejaVuSans"
  t.Add("spriteSheet", &Label::spriteSheet);  // sheet of <sprite=N>; default "Emoticans.fw"
  t.Add("shadow", &Label::shadow);            // bool: a drop shadow; default false
  t.Add("shadowColor", &Label::shadowColor);  // colour; default black at 0.6
  t.Add("shadowOffset", &Label::shadowOffset);  // [x, y] canvas units; default [2, -2]
}

float Label::PixelsPerUnit() const {
  const Canvas* c = nullptr;
  for (Entity* e = &entity(); e && !c; e = e->parent())
    if (Canvas* k = e->GetComponent<Canvas>(); k && k->isRootCanvas()) c = k;
  return c ? c->scaleFactor() : 1.0f;
}

const RichTextLayout& Label::layout() { return LayoutAt(PixelsPerUnit()); }

const RichTextLayout& Label::LayoutAt(float ppu) {
  RichTextSettings s;
  s.font = font;
  s.pixelSize = std::max(1, int(std::lround(fontSize * ppu)));
  s.wrapWidth = wordWrap ? RectTransform::FrameOf(entity()).local.size().x * ppu : 0;
  if (wordWrap && s.wrapWidth <= 0) s.wrapWidth = 1;  // a zero-width box still wraps: a word a line
  s.richText = richText;
  s.bold = bold;
  s.italic = italic;
  s.lineSpacing = lineSpacing;
  s.defaultSpriteSheet = spriteSheet;
  // Fractions of a pixel in the width must not lay the text out again every frame.
  s.wrapWidth = std::floor(s.wrapWidth + 0.01f);
  if (!valid_ || !(s == settings_) || laidOutText_ != text) {
    layout_ = RichText::Layout(text, s);
    settings_ = s;
    laidOutText_ = text;
    valid_ = true;
  }
  return layout_;
}

Vec2 Label::preferredSize() {
  RichTextSettings s = settings_;
  s.font = font;
  s.pixelSize = std::max(1, int(std::lround(fontSize)));
  s.wrapWidth = 0;
  s.richText = richText;
  s.bold = bold;
  s.italic = italic;
  s.lineSpacing = lineSpacing;
  s.defaultSpriteSheet = spriteSheet;
  return RichText::Layout(text, s).size;
}

void Label::Draw(UIDrawContext& ctx) {
  if (text.empty()) return;
  float ppu = ctx.canvas ? ctx.canvas->scaleFactor() : 1.0f;
  const RichTextLayout& L = LayoutAt(ppu);
  if (L.runs.empty()) return;
  UIFrame frame = RectTransform::FrameOf(entity());
  Vec2 scale = glm::abs(frame.scale);
  UIRect screen = ScreenRect();
  Vec2 box = frame.local.size() * ppu;  // the rectangle in layout pixels
  int a = int(alignment);
  float hFactor = float(a % 3) * 0.5f, vFactor = float(a / 3) * 0.5f;
  float offsetY = (box.y - L.size.y) * vFactor;
  float top = ctx.screenHeight - screen.max.y;  // SDL frame: y down
  Color base = drawColor(ctx);
  const int shown = maxVisibleCharacters < L.characterCount ? maxVisibleCharacters : -1;
  TTF_Font* fonts[4] = {};  // by style, looked up once a draw
  auto drawRuns = [&](Vec2 shift, const Color* only) {
    for (const RichTextRun& r : L.runs) {
      if (shown >= 0 && r.firstChar >= shown) continue;
      float lx = r.position.x + (box.x - L.lineWidths[size_t(r.line)]) * hFactor;
      float ly = r.position.y + offsetY;
      Color c = only ? *only : base;
      if (!only && r.hasColor) c = Color(r.color.r, r.color.g, r.color.b, r.color.a * base.a) * tint;
      if (c.a <= 0) continue;
      SDL_Color sc = c.ToSDL();
      SDL_Texture* tex = nullptr;
      SDL_Rect src{0, 0, 0, 0};
      Vec2 size = r.size;
      if (r.isSprite()) {
        if (!r.sprite || !(tex = r.sprite->texture())) continue;
        src = {r.sprite->rect.x, r.sprite->rect.y, r.sprite->rect.z, r.sprite->rect.w};
        if (!only) sc = (Color(1, 1, 1, c.a)).ToSDL();  // icons keep their own colours
      } else {
        // A typing effect shows the start of the run's whole text, so typing a line renders
        // each of its runs once, not once a letter.
        auto trimmed = [](std::string_view t) {
          while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
          return t;
        };
        std::string_view whole = trimmed(r.text), part = trimmed(RichText::VisibleText(r, shown));
        if (part.empty()) continue;
        TTF_Font*& font = fonts[r.style & 3];
        if (!font) font = Fonts::Get(settings_.font, r.style, settings_.pixelSize);
        glm::ivec2 ts{0};
        tex = Fonts::Texture(font, whole, &ts, &sc);
        if (!tex) continue;
        int w = part.size() == whole.size() ? ts.x : std::min(ts.x, Fonts::Measure(font, part).x);
        src = {0, 0, w, ts.y};
        size = Vec2(float(w), float(ts.y));
      }
      SDL_FRect dst{screen.min.x + (lx + shift.x) * scale.x, top + (ly + shift.y) * scale.y, size.x * scale.x,
                    size.y * scale.y};
      ctx.batch->AddRect(tex, src, dst, sc);
    }
  };
  if (shadow) {
    Color sh = shadowColor;
    sh.a *= base.a;
    drawRuns(Vec2(shadowOffset.x, -shadowOffset.y) * ppu, &sh);
  }
  drawRuns(Vec2(0), nullptr);
}

}  // namespace halvik
