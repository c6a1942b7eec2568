#pragma once
// Named axes and buttons fed by the keyboard, game pads, the on-screen controls and the input
// script; the primary pointer (mouse or first touch) and the text typed this frame. Everything
// is sampled once at the start of a frame (the Engine::Phase::Input hook), so every reader in
// that frame sees the same state.
//
// Screen points are pixels of the drawable with the origin at the bottom-left.
// Names: the axes "Horizontal", "Vertical" (-1..1, up is +1) and the buttons "Jump", "Fire1",
// "Fire2", "Pause", "Submit", "Cancel". A button name read as an axis gives 1 while it is held.
// Bindings come from "bindings.json" in the data folder (InputBindings).
#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace halvik {

class InputBindings;

class Input {
 public:
  // Smoothed like a classic engine axis: keys and d-pad move the value at `sensitivity` units
  // per second towards the target, back to 0 at `gravity`, snapping to 0 on a reversal. Pad
  // sticks, the on-screen joystick and scripted axes are analog and read as they are.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);  // -1, 0 or 1 from keys; pad sticks as they are
  // The same without the on-screen controls: the devices alone (the world map walks on these).
  static float GetDeviceAxis(std::string_view name);
  static float GetDeviceAxisRaw(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);  // pressed this frame
  static bool GetButtonUp(std::string_view name);    // released this frame
  // Menu navigation this frame: -1, 0 or +1 per axis (y +1 is up), repeating while held after a
  // short delay (arrows, WASD, pad d-pad and left stick, the on-screen joystick).
  static glm::ivec2 NavigationDown();

  // The primary pointer: button 0 is the left mouse button or the first touch; 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 mousePosition();
  static glm::vec2 mouseScrollDelta();      // wheel steps this frame; y +1 is away from the player
  static const std::string& inputString();  // text typed this frame; Enter reads "\n", Backspace "\b"
  static bool anyKeyDown();                 // any key, pad button, pointer button or script press this frame
  static glm::ivec2 ScreenSize();           // drawable pixels
  static bool isMobile();                   // the on-screen controls are shown (see OnScreenMode)
  static void SetMobile(bool on);           // a phone or tablet, or --mobile

  // Fed by an input script or a test; acts exactly like the real device: a press is seen at the
  // next frame as GetButtonDown, a press and release before that frame as one tap.
  static void ScriptButton(std::string_view name, bool down);  // a button (or an axis: held at +1)
  static void ScriptAxis(std::string_view name, float value);  // an analog stick; 0 lets go
  static void ScriptPointer(bool down, glm::vec2 screenPoint); // a touch: drives the pointer and on-screen controls
  static void ScriptType(std::string_view text);               // typed text, seen next frame
  static void ScriptKey(int scancode, bool down);              // one key of the keyboard
  static void ScriptPadButton(int button, bool down);          // one button of a game pad

  // Installs the Engine::Phase::Input hook (sampling), the on-screen controls' drawing
  // (OnScreenControls) and the F12 screenshot (Screenshots). Each frame the input hook polls SDL events (quit,
  // resize, F11 full screen, F12), keyboard, pads, pointer and the script. Safe to call again,
  // also after Engine::Reset removed the hooks. Loads the bindings file on first use.
  static void Install();
  // Back to the start state: nothing held, bindings unloaded, not mobile.
  static void Reset();

  // Names the bindings know: true for "Horizontal", "Jump", ... .
  static bool IsAxisName(std::string_view name);
  static bool IsButtonName(std::string_view name);
  // Reads the bindings file again (after a player edited it).
  static void ReloadBindings();
  // The bindings in use, and new ones taking effect at once (the caller saves them).
  static const InputBindings& bindings();
  static void SetBindings(const InputBindings& bindings);

  // Rebinding: after BeginCapture the next key (not F11 or F12) or pad button pressed goes to
  // TakeCaptured instead of the named buttons, so it neither presses nor holds anything.
  struct Press {
    enum class Device { None, Key, Pad };
    Device device = Device::None;
    int code = -1;  // SDL_Scancode or SDL_GameControllerButton
    explicit operator bool() const { return device != Device::None; }
  };
  static void BeginCapture();
  static void EndCapture();  // gives up waiting
  static bool IsCapturing();
  static Press TakeCaptured();  // the captured press once, then none

  // The on-screen controls: Auto shows them on phones and tablets (and with --mobile).
  enum class OnScreenMode { Auto, On, Off };
  static void SetOnScreenMode(OnScreenMode mode);
  static OnScreenMode onScreenMode();

  // One frame's sampling, as the Input hook runs it.
  static void Sample();
};

}  // namespace halvik
