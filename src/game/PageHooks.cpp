// What the web page (and its browser test) may ask of the running game. Only in the web build.
#ifdef __EMSCRIPTEN__
#include "events/DialogueHandler.h"
#include "platform/scene/Engine.h"
#include "platform/render/Graphics.h"
#include "platform/ui/RectTransform.h"
#include "state/GameDataHolder.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>

extern "C" {

// The world x of the active entity with the tag, NaN when there is none.
EMSCRIPTEN_KEEPALIVE double halvik_tagged_x(const char* tag) {
  const halvik::Entity* e = halvik::Engine::FindWithTag(tag);
  return e ? double(e->transform().position().x) : std::nan("");
}

// Where the active UI element called `name` is on the screen, as fractions of its width and
// height from the top-left corner: "x y width height", or "" when none is shown. Tests tap
// there as a player would.
EMSCRIPTEN_KEEPALIVE const char* halvik_ui_rect(const char* name) {
  static char text[96];
  text[0] = 0;
  const halvik::Entity* e = halvik::Engine::FindEntity(name);
  const glm::vec2 screen(halvik::Graphics::ScreenSize());
  if (e && screen.x > 0 && screen.y > 0) {
    const halvik::UIRect r = halvik::RectTransform::ScreenRectOf(*e);  // origin bottom-left
    std::snprintf(text, sizeof text, "%g %g %g %g", r.min.x / screen.x, 1 - r.max.y / screen.y, r.size().x / screen.x,
                  r.size().y / screen.y);
  }
  return text;
}

// The current hero's gold.
EMSCRIPTEN_KEEPALIVE double halvik_gold() { return double(halvik::GameDataHolder::instance.GetCurrentHero().gold); }

// 1 while an event runs (dialogue, a teleport), else 0.
EMSCRIPTEN_KEEPALIVE int halvik_event_running() { return halvik::DialogueHandler::IS_RUNNING ? 1 : 0; }
}
#endif
