#include "platform/ui/Graphic.h"

#include "platform/scene/FieldTable.h"

#include <SDL.h>

namespace halvik {

SDL_FRect UIDrawContext::ToSDL(const UIRect& r) const {
  return SDL_FRect{r.min.x, screenHeight - r.max.y, r.max.x - r.min.x, r.max.y - r.min.y};
}

void Graphic::Fields(FieldTable<Graphic>& t) {
  t.Add("color", &Graphic::color);  // colour: "#RRGGBB(AA)", a name or [r, g, b, a]; default white
  t.Add("raycastTarget", &Graphic::raycastTarget);  // bool: the pointer can hit it; default true
}

bool Graphic::Raycast(Vec2 p) const { return ScreenRect().Contains(p); }

}  // namespace halvik
