#pragma once
// Whether a real window can be shown. SDL falls back to its off-screen driver when there is no
// X11 or Wayland display; a player would see nothing, so that counts as no display unless
// SDL_VIDEODRIVER asked for it.
namespace halvik::display {

// The one-line reason a program gives when it cannot show a window.
inline constexpr const char* kNone = "no display could be opened (no X11 or Wayland display)";

bool EnvSet(const char* name);  // set and not empty, as SDL reads its variables
bool Available();       // before SDL starts video
void PreferNamed();     // before SDL starts video: only the kind of display that is named
bool WindowIsVisible(); // after SDL started video: not its off-screen or dummy driver by default

}  // namespace halvik::display
