#include "platform/render/Display.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace halvik::display {
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool Available() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  return EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY");
#endif
}

// With only one kind of display named, try only that one: falling through to the others
// prints their own complaints before ours.
void PreferNamed() {
  if (EnvSet("SDL_VIDEODRIVER")) return;
  bool x11 = EnvSet("DISPLAY"), wayland = EnvSet("WAYLAND_DISPLAY");
  if (x11 != wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
}

bool WindowIsVisible() {
#ifdef __EMSCRIPTEN__
  return true;
#endif
  if (EnvSet("SDL_VIDEODRIVER")) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

}  // namespace halvik::display
