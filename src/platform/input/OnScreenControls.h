#pragma once
// The on-screen control layer shown on phones and tablets (and with --mobile): a virtual
// joystick at the bottom-left and the buttons "Jump", "Fire1", "Fire2" and "Pause" at the
// right, driven by touches or the mouse and feeding the same named axes and buttons as the
// keyboard. Laid out on the 1280 x 720 reference screen and scaled to the drawable.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;

namespace halvik {

class OnScreenControls {
 public:
  // Control names: "Joystick" (also reachable as "Horizontal" or "Vertical"), "Jump", "Fire1",
  // "Fire2", "Pause". A disabled control is drawn greyed out and feeds nothing.
  static void SetEnabled(std::string_view name, bool enabled);
  static bool IsEnabled(std::string_view name);
  static bool IsPressed(std::string_view name);  // held this frame (the joystick: deflected)
  static glm::vec2 JoystickValue();              // -1..1 per axis, up is +1; length at most 1
  static bool IsKnown(std::string_view name);

  // The layer is shown while Input::isMobile() and not hidden here (a scene such as the world
  // map, or a cut-scene, may hide it). Hidden, it neither draws nor feeds the axes.
  static void SetHidden(bool hidden);
  static bool IsHidden();
  static bool IsShown();

  // Where a control sits on a screen of `screen` pixels: its centre (bottom-left origin) and
  // radius. The joystick's radius is the knob's full travel.
  static glm::vec2 CentreOf(std::string_view name, glm::ivec2 screen);
  static float RadiusOf(std::string_view name, glm::ivec2 screen);
  // True when the layer is shown and a screen point lies on one of its enabled controls (a
  // touch there steers the hero; the UI may ignore it).
  static bool Covers(glm::vec2 point, glm::ivec2 screen);

  // One touch, mouse press or scripted pointer held this frame.
  struct Contact {
    long long id = 0;
    glm::vec2 position{0};
    bool began = false;  // first frame of this contact
  };
  // Called by Input each frame while the controls are shown; `contacts` empty lets go of all.
  static void Update(const std::vector<Contact>& contacts, glm::ivec2 screen);
  static void Draw(SDL_Renderer* renderer, glm::ivec2 screen);
  // The Engine::Phase::RenderUI hook that draws the layer while it is shown; Input moves it
  // behind the hooks added since each frame, so the layer sits above every other UI.
  static void InstallDrawing();
  static void DrawAboveOtherUI();
  static void RemoveDrawing();
  static void Reset();
};

}  // namespace halvik
