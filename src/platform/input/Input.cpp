/*
 * Collects device, touch and script input as it arrives and turns it once a frame into a snapshot
 * that the getters read. Event handlers and the Script methods change what is held and set latches
 * for short presses. Sample then settles the smoothing of the frame that ended, drains SDL's
 * events and works out pointer, buttons, axes and navigation, in an order where later steps read
 * earlier results. The shared data sits in one State, its bindings loaded on first need. Install
 * hooks Sample into the engine's input phase, and Reset undoes that.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/input/InputBindings.h"
#include "platform/input/OnScreenControls.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screenshots.h"
#include "platform/scene/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

// Sections: state | edges and smoothing | SDL events | sampling | public readers | script | install

namespace halvik {
namespace {

constexpr long long kMouseContact = -1;   // the left mouse button acts as one touch
constexpr long long kScriptContact = -2;  // so does the scripted pointer
constexpr float kNavDelay = 0.5f;         // seconds held before navigation repeats
constexpr float kNavRepeat = 0.1f;        // seconds between repeats
constexpr float kNavThreshold = 0.5f;     // stick travel that counts as a step
constexpr float kNavRelease = 0.3f;       // and that still holds a step already taken
constexpr float kTimeSlack = 1e-4f;       // sums of frame times fall a hair short of round figures

// --- state

struct ButtonState {
  // `down` and `up` describe one frame; each sample works them out again.
  bool held = false, down = false, up = false;
  bool deviceHeld = false;      // without the on-screen controls
  bool pressedSinceSample = false;  // a key, pad button or script press arrived since the last frame
  bool scriptHeld = false;
};

// Each source is kept apart so that readers can leave out the smoothing or the on-screen joystick.
struct AxisState {
  float smoothed = 0;      // keys and d-pad, smoothed
  float digital = 0;       // -1, 0 or 1 from keys and d-pad
  float deviceAnalog = 0;  // pad sticks and the script, the larger magnitude
  float screenAnalog = 0;  // the on-screen joystick
  float script = 0;        // ScriptAxis
  int scriptDigital = 0;   // ScriptButton on an axis: a held positive key
};

// Holds one open SDL reference, given back by ClosePad or Reset.
struct Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
  std::set<int> held;  // SDL_GameControllerButton
};

// A tap within one frame has both `began` and `ended` set, and is kept until a sample has seen it.
struct Touch {
  long long id = 0;
  glm::vec2 position{0};
  bool began = true;   // not yet seen by a frame
  bool ended = false;  // released since the last frame
};

struct State {
  int inputHook = 0;
  bool bindingsLoaded = false;
  InputBindings bindings;

  std::set<int> keys;  // SDL_Scancode held
  std::vector<Pad> pads;
  std::set<int> scriptPad;  // SDL_GameControllerButton held by the script's pad
  bool capturing = false;   // the next key or pad button goes to Captured(), not to the names
  Input::Press captured;
  std::map<std::string, ButtonState, std::less<>> buttons;
  std::map<std::string, AxisState, std::less<>> axes;
  // No frame has number -1, so the first read always advances.
  int smoothedFrame = -1;  // Time::frameCount the smoothing last advanced for

  // Pointer: button 0 is the mouse's left button or any touch, 1 right, 2 middle.
  std::vector<Touch> touches;  // in the order they began
  // mouseHeld[0] stays false: the left button is held as a touch and uses only its latch.
  std::array<bool, 3> mouseHeld{}, mouseLatch{};
  std::array<bool, 3> pointerHeld{}, pointerDown{}, pointerUp{};
  // Events may move this several times a frame; `pointer` changes only in a sample, so all readers
  // in a frame agree.
  glm::vec2 pointerLive{0};  // latest position from events
  glm::vec2 pointer{0};      // this frame's
  glm::vec2 scrollLive{0}, scroll{0};

  std::string pendingText, text;
  bool anyPending = false, anyDown = false;
  bool mobile = false;  // a phone or tablet, or --mobile
  Input::OnScreenMode onScreenMode = Input::OnScreenMode::Auto;

  // navDir is the direction being held, nav the step reported for this frame.
  glm::ivec2 navDir{0}, nav{0};
  // Seconds left until the next repeat, for each direction axis.
  glm::vec2 navTimer{0};

  std::set<std::string, std::less<>> warned;
};

State& S() {
  static State s;
  return s;
}

// Ties Input::Reset to RunResetHooks, so tests do not inherit held keys or bindings.
const bool registered = RegisterReset([] { Input::Reset(); });

// What is held stays held: only the bindings change.
void UseBindings(InputBindings bindings) {
  State& s = S();
  s.bindings = std::move(bindings);
  s.bindingsLoaded = true;
  // The old states are moved out and the maps rebuilt with just the bound names. A name that stays
  // keeps its state, a new one starts empty, and a dropped one disappears. Buttons and axes
  // therefore have the same keys as the bindings, which the at() calls while sampling rely on.
  auto buttons = std::move(s.buttons);
  auto axes = std::move(s.axes);
  s.buttons.clear();
  s.axes.clear();
  for (const auto& [name, b] : s.bindings.buttons) s.buttons[name] = buttons[name];
  for (const auto& [name, a] : s.bindings.axes) s.axes[name] = axes[name];
}

void EnsureBindings() {
  // UseBindings sets the flag, so the file is not read again until a reload or reset.
  if (!S().bindingsLoaded) UseBindings(InputBindings::LoadOrCreate());
}

void WarnUnknown(std::string_view name) {
  State& s = S();
  // Readers tend to ask every frame, so each unknown name is logged once.
  if (s.warned.contains(name)) return;
  s.warned.emplace(name);
  Log::Errorf("Input: \"{}\" is not an axis or button (known: Horizontal, Vertical, Jump, Fire1, Fire2, Pause, "
              "Submit, Cancel)",
              name);
}

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

bool AnyKeyHeld(const std::vector<int>& keys) {
  for (int k : keys)
    if (S().keys.contains(k)) return true;
  return false;
}

bool AnyPadHeld(const std::vector<int>& buttons) {
  for (int b : buttons) {
    // The script's pad counts like a real one, so pad bindings can be driven with no device
    // attached.
    if (S().scriptPad.contains(b)) return true;
    for (const Pad& p : S().pads)
      if (p.held.contains(b)) return true;
  }
  return false;
}

// --- edges and smoothing

// A source that went down and up between two frames still shows as one press.
void Edges(bool previous, bool now, bool pressedBetween, bool& down, bool& up) {
  // A tap between samples (not held before, not held now, latch set) gives both edges in one
  // frame. A button held at both samples gives neither, even if it was let go and pressed again in
  // between.
  down = !previous && (now || pressedBetween);
  up = previous ? !now : (pressedBetween && !now);
}

float MoveTowards(float from, float to, float step) {
  // Lands exactly on the target when it is within one step, so the value cannot overshoot and
  // swing around it.
  if (std::fabs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

// Advances the key smoothing once per frame, with that frame's real seconds: lazily on the first
// read in a frame, or at the next sample when nobody read it.
void SettleSmoothing() {
  State& s = S();
  // Later reads in the same frame find the work done; without this each GetAxis call would speed
  // the axis up.
  if (s.smoothedFrame == Time::frameCount) return;
  s.smoothedFrame = Time::frameCount;
  const float dt = Time::unscaledDeltaTime;
  for (auto& [name, a] : s.axes) {
    const AxisBinding& b = s.bindings.axes.at(name);
    const float target = a.digital;
    if (target != 0) {
      // With snap, reversing starts from 0 instead of first easing back from the old side.
      if (b.snap && a.smoothed != 0 && (a.smoothed > 0) != (target > 0)) a.smoothed = 0;
      // With a sensitivity of 3 and frames of 0.02 s each step is 0.06, so a held key reaches 1 in
      // 17 frames.
      a.smoothed = MoveTowards(a.smoothed, target, b.sensitivity * dt);
    } else {
      a.smoothed = MoveTowards(a.smoothed, 0, b.gravity * dt);
    }
  }
}

float StickValue(Sint16 raw, const AxisBinding& b) {
  // The raw range reaches -32768, a little beyond -1, hence the clamp.
  float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
  if (b.invert) v = -v;
  const float m = std::fabs(v);
  // Also covers a dead zone of 1, which would otherwise divide by zero below.
  if (m <= b.deadZone) return 0;
  // Stretches the rest of the travel to start at 0, so there is no jump at the edge: with a dead
  // zone of 0.2, 0.6 becomes 0.4 / 0.8 = 0.5 and full travel stays 1.
  return std::copysign((m - b.deadZone) / (1 - b.deadZone), v);
}

// The first argument wins a tie.
float LargerMagnitude(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// --- SDL events

glm::vec2 WindowToScreen(float x, float y) {
  glm::ivec2 screen = Graphics::ScreenSize();
  float sx = 1, sy = 1;
  // Event positions are in window units, which can differ from the drawn pixels; without a window
  // the scale stays 1.
  if (SDL_Window* w = Graphics::Window()) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = float(screen.x) / ww;
      sy = float(screen.y) / wh;
    }
  }
  // Flips y, since SDL counts down from the top and the game up from the bottom. In an 800x600
  // window with a 1600x1200 screen, (100, 50) becomes (200, 1100).
  return {x * sx, float(screen.y) - y * sy};
}

void TouchDown(long long id, glm::vec2 p) {
  State& s = S();
  // Ended touches do not match, so a finger that lifts and lands again within a frame gets an
  // entry of its own.
  auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.id == id && !t.ended; });
  if (it == s.touches.end()) {
    s.touches.push_back({id, p, true, false});
    // Makes pointer button 0 go down at the next sample even if the touch has ended by then.
    s.mouseLatch[0] = true;
    s.anyPending = true;
  } else {
    it->position = p;
  }
  s.pointerLive = p;
}

void TouchMove(long long id, glm::vec2 p) {
  State& s = S();
  bool first = true;
  for (Touch& t : s.touches) {
    if (t.ended) continue;
    if (t.id == id) {
      t.position = p;
      // The pointer follows the oldest touch still down; later fingers move only their own entry.
      if (first) s.pointerLive = p;
      return;
    }
    first = false;
  }
  if (id == kMouseContact || s.touches.empty()) s.pointerLive = p;  // hovering mouse
}

void TouchUp(long long id, glm::vec2 p) {
  State& s = S();
  for (Touch& t : s.touches)
    if (t.id == id && !t.ended) {
      t.position = p;
      // Marked, not removed, so that SamplePointer can still report a short tap; it erases the
      // entry afterwards.
      t.ended = true;
    }
  s.pointerLive = p;
}

void PressButtonsBoundTo(int scancode) {
  State& s = S();
  // Latches every button bound to this key, as one key may serve several. Axes have no latch, so a
  // key tapped between two samples does not move them.
  for (auto& [name, b] : s.bindings.buttons)
    if (Contains(b.keys, scancode)) s.buttons[name].pressedSinceSample = true;
}

void PressButtonsBoundToPad(int button) {
  State& s = S();
  for (auto& [name, b] : s.bindings.buttons)
    if (Contains(b.padButtons, button)) s.buttons[name].pressedSinceSample = true;
}

// A key going down, from the keyboard or the script. False when a capture took it.
bool KeyPressed(int code) {
  State& s = S();
  if (s.capturing) {
    // A capture takes a single press. The key is not recorded as held, so the game does not also
    // act on it.
    s.capturing = false;
    s.captured = {Input::Press::Device::Key, code};
    return false;
  }
  s.keys.insert(code);
  s.anyPending = true;
  PressButtonsBoundTo(code);
  return true;
}

// A pad button going down; `held` is that pad's set of held buttons.
void PadPressed(std::set<int>& held, int button) {
  State& s = S();
  // As for keys: the captured button neither counts as held nor types a line break.
  if (s.capturing) {
    s.capturing = false;
    s.captured = {Input::Press::Device::Pad, button};
    return;
  }
  held.insert(button);
  s.anyPending = true;
  PressButtonsBoundToPad(button);
  // A pad alone must be able to advance dialogue, which reads typed text.
  auto submit = s.bindings.buttons.find("Submit");
  if (submit != s.bindings.buttons.end() && Contains(submit->second.padButtons, button)) s.pendingText += '\n';
}

void OpenPad(int deviceIndex) {
  State& s = S();
  // Joysticks that SDL has no controller mapping for are passed over.
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  // Later events name the pad by this instance id, not by the device index used to open it.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  for (const Pad& p : s.pads)
    if (p.id == id) {
      SDL_GameControllerClose(c);  // already open: drop the extra reference
      return;
    }
  s.pads.push_back({c, id, {}});
  // SDL may have no name for the pad and return null.
  const char* name = SDL_GameControllerName(c);
  Log::Infof("Input: game pad connected: {}", name ? name : "unnamed");
}

void ClosePad(SDL_JoystickID id) {
  State& s = S();
  for (auto it = s.pads.begin(); it != s.pads.end(); ++it)
    if (it->id == id) {
      SDL_GameControllerClose(it->controller);
      s.pads.erase(it);
      Log::Info("Input: game pad disconnected");
      // Returns at once, since erasing has invalidated the iterator.
      return;
    }
}

// The pointer holds only until a pad is added or removed, as the pads lie in a vector.
Pad* FindPad(SDL_JoystickID id) {
  for (Pad& p : S().pads)
    if (p.id == id) return &p;
  return nullptr;
}

void HandleEvent(const SDL_Event& e) {
  State& s = S();
  switch (e.type) {
    case SDL_QUIT: Engine::Quit(); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        Graphics::OnResized();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys let go while another window has the focus would stay held for ever.
        s.keys.clear();
        s.mouseHeld = {};
        // Ended instead of cleared, so the next sample still reports the release.
        for (Touch& t : s.touches) t.ended = true;
      }
      break;
    case SDL_KEYDOWN: {
      const int code = e.key.keysym.scancode;
      // Auto-repeat is no new press; only backspace, below, makes use of it.
      if (e.key.repeat == 0) {
        // F11 and F12 are taken before KeyPressed, so a capture cannot bind them and they do not
        // count as any key.
        if (code == SDL_SCANCODE_F11) {
          Graphics::ToggleFullscreen();
          break;
        }
        if (code == SDL_SCANCODE_F12) {
          Screenshots::Request();
          break;
        }
        // A captured Return must not also type a line break.
        if (!KeyPressed(code)) break;
        if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) s.pendingText += '\n';
      }
      // The key is missing from the held set when a capture took it, so holding it on after that
      // deletes nothing.
      if (code == SDL_SCANCODE_BACKSPACE && s.keys.contains(code)) s.pendingText += '\b';  // repeats, as in a text field
      break;
    }
    // Erasing a key that is not in the set, such as a captured one, does nothing.
    case SDL_KEYUP: s.keys.erase(e.key.keysym.scancode); break;
    case SDL_TEXTINPUT: s.pendingText += e.text.text; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // a touch, already seen as one
      // Maps SDL's button numbers to the game's 0, 1 and 2; further mouse buttons give -1 and are
      // ignored.
      const int index = e.button.button == SDL_BUTTON_LEFT    ? 0
                        : e.button.button == SDL_BUTTON_RIGHT ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                              : -1;
      const glm::vec2 p = WindowToScreen(float(e.button.x), float(e.button.y));
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (index == 0) {
        if (down) TouchDown(kMouseContact, p);
        else TouchUp(kMouseContact, p);
      } else if (index > 0) {
        s.mouseHeld[index] = down;
        if (down) {
          s.mouseLatch[index] = true;
          s.anyPending = true;
        }
        s.pointerLive = p;
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      TouchMove(kMouseContact, WindowToScreen(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_MOUSEWHEEL: {
      // The precise values keep the fractions that touchpads and fine wheels send.
      glm::vec2 d{e.wheel.preciseX, e.wheel.preciseY};
      // Undoes the system's reversed scrolling, so the sign means the same everywhere.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
      // Several wheel events in a frame add up; SamplePointer takes the sum and starts again from
      // zero.
      s.scrollLive += d;
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, already seen as itself
      const glm::ivec2 screen = Graphics::ScreenSize();
      // Finger positions run from 0 to 1 from the top left: (0.25, 0.25) on 800x600 becomes (200,
      // 450).
      const glm::vec2 p{e.tfinger.x * screen.x, (1 - e.tfinger.y) * screen.y};
      // Clearing the top two bits keeps the id from being negative, so it cannot match the mouse
      // or script contact.
      const long long id = (long long)(e.tfinger.fingerId & 0x3fffffffffffffffLL);  // ours are negative
      if (e.type == SDL_FINGERDOWN) TouchDown(id, p);
      else if (e.type == SDL_FINGERMOTION) TouchMove(id, p);
      else TouchUp(id, p);
      break;
    }
    // Here `which` is a device index, whereas the other controller events carry the instance id.
    case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (Pad* p = FindPad(e.cbutton.which)) PadPressed(p->held, e.cbutton.button);
      break;
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* p = FindPad(e.cbutton.which)) p->held.erase(e.cbutton.button);
      break;
    default: break;
  }
}

// --- sampling

void SampleButtons() {
  State& s = S();
  const bool screen = OnScreenControls::IsShown();
  for (auto& [name, st] : s.buttons) {
    // Cannot throw: UseBindings gives both maps the same names.
    const ButtonBinding& b = s.bindings.buttons.at(name);
    const bool previous = st.held;
    st.deviceHeld = AnyKeyHeld(b.keys) || AnyPadHeld(b.padButtons) || st.scriptHeld;
    // The previous value includes the on-screen button, so moving from key to screen without a gap
    // makes no new press.
    st.held = st.deviceHeld || (screen && OnScreenControls::IsKnown(name) && OnScreenControls::IsPressed(name));
    Edges(previous, st.held, st.pressedSinceSample, st.down, st.up);
    // Cleared after its one use, or the press would be reported again next frame.
    st.pressedSinceSample = false;
  }
}

void SampleAxes() {
  State& s = S();
  const glm::vec2 stick = OnScreenControls::IsShown() ? OnScreenControls::JoystickValue() : glm::vec2(0);
  for (auto& [name, a] : s.axes) {
    const AxisBinding& b = s.bindings.axes.at(name);
    const bool pos = AnyKeyHeld(b.positiveKeys) || AnyPadHeld(b.positivePadButtons) || a.scriptDigital > 0;
    const bool neg = AnyKeyHeld(b.negativeKeys) || AnyPadHeld(b.negativePadButtons) || a.scriptDigital < 0;
    // Opposite directions held together cancel to 0.
    a.digital = float(int(pos) - int(neg));
    // Starts from the script's value; a stick replaces it only when pushed further, and so does
    // one pad over another.
    float analog = a.script;
    if (b.padAxis >= 0)
      for (const Pad& p : s.pads)
        analog = LargerMagnitude(analog, StickValue(SDL_GameControllerGetAxis(p.controller, SDL_GameControllerAxis(b.padAxis)), b));
    a.deviceAnalog = analog;
    // The on-screen joystick feeds these two axes by name, whatever their bindings say.
    a.screenAnalog = name == "Horizontal" ? stick.x : name == "Vertical" ? stick.y : 0.0f;
  }
}

float CombinedRaw(const AxisState& a, bool withScreen) {
  // Keys and d-pad outrank sticks: a held key gives a full 1 even against a stick pushed the other
  // way.
  if (a.digital != 0) return a.digital;
  return withScreen ? LargerMagnitude(a.deviceAnalog, a.screenAnalog) : a.deviceAnalog;
}

void SampleNavigation() {
  State& s = S();
  const float dt = Time::unscaledDeltaTime;  // the time since the previous sample
  const char* names[2] = {"Horizontal", "Vertical"};
  for (int i = 0; i < 2; ++i) {
    auto it = s.axes.find(names[i]);
    // Bindings may lack either axis, which then reads as centred.
    const float v = it == s.axes.end() ? 0.0f : CombinedRaw(it->second, true);
    int dir = v > kNavThreshold ? 1 : v < -kNavThreshold ? -1 : 0;
    // A stick resting near the threshold must not step again and again.
    if (dir == 0 && s.navDir[i] != 0 && v * float(s.navDir[i]) > kNavRelease) dir = s.navDir[i];
    s.nav[i] = 0;
    // A new direction steps at once and then waits the longer first delay. Letting go also comes
    // here, with a step of 0.
    if (dir != s.navDir[i]) {
      s.navDir[i] = dir;
      s.nav[i] = dir;
      s.navTimer[i] = kNavDelay;
    } else if (dir != 0) {
      s.navTimer[i] -= dt;
      if (s.navTimer[i] <= kTimeSlack) {
        s.nav[i] = dir;
        // Added, not set, so the overshoot carries over and the average rate holds: a timer at
        // -0.02 becomes 0.08.
        s.navTimer[i] += kNavRepeat;
        // After a long frame the debt is dropped: a timer at -0.2 becomes -0.1 and then 0.1,
        // instead of firing on several frames in a row.
        if (s.navTimer[i] <= kTimeSlack) s.navTimer[i] = kNavRepeat;  // one step per frame at most
      }
    }
  }
}

void SamplePointer() {
  State& s = S();
  std::vector<OnScreenControls::Contact> contacts;
  bool touching = false;
  const Touch* first = nullptr;
  for (const Touch& t : s.touches) {
    if (!t.ended) {
      touching = true;
      if (!first) first = &t;
    }
    if (!t.ended || t.began) contacts.push_back({t.id, t.position, t.began});  // a tap still counts once
  }
  // With no touch down, the pointer rests at the last event position, which for a mouse is where
  // it hovers.
  s.pointer = first ? first->position : s.pointerLive;
  s.scroll = s.scrollLive;
  s.scrollLive = {0, 0};

  const std::array<bool, 3> previous = s.pointerHeld;
  // Button 0 is held while any touch is down, so a second finger landing beside the first gives no
  // new press.
  s.pointerHeld = {touching, s.mouseHeld[1], s.mouseHeld[2]};
  for (int i = 0; i < 3; ++i) Edges(previous[i], s.pointerHeld[i], s.mouseLatch[i], s.pointerDown[i], s.pointerUp[i]);
  s.mouseLatch = {};

  // Hidden controls are updated too, but with no contacts.
  OnScreenControls::Update(OnScreenControls::IsShown() ? contacts : std::vector<OnScreenControls::Contact>{}, Graphics::ScreenSize());

  // Ended touches go only now, after the contacts above have included those that began and ended
  // in this frame.
  std::erase_if(s.touches, [](const Touch& t) { return t.ended; });
  // What remains has been seen, so the next frame treats it as continuing.
  for (Touch& t : s.touches) t.began = false;
}

}  // namespace

void Input::Sample() {
  State& s = S();
  EnsureBindings();
  // Must come before SampleAxes replaces the digital values, or the old frame's time would be
  // applied to the new keys.
  SettleSmoothing();  // the frame that just ended, if nobody read the axes in it

  // Without SDL's events, as in a run with no window, script input is still sampled below.
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
  }

  s.text = std::move(s.pendingText);
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  s.pendingText.clear();
  // Presses that arrive after this point show in the next frame.
  s.anyDown = s.anyPending;
  s.anyPending = false;

  SamplePointer();  // the on-screen controls first: buttons and axes read them
  SampleButtons();
  SampleAxes();
  SampleNavigation();

  OnScreenControls::DrawAboveOtherUI();
}

// --- public readers

float Input::GetAxis(std::string_view name) {
  State& s = S();
  EnsureBindings();
  if (auto a = s.axes.find(name); a != s.axes.end()) {
    SettleSmoothing();
    // Smoothed keys, device sticks and the on-screen joystick compete, and the largest magnitude
    // wins; they are not added, so the result stays within -1 to 1.
    return LargerMagnitude(a->second.smoothed, LargerMagnitude(a->second.deviceAnalog, a->second.screenAnalog));
  }
  // A button's name is accepted as an axis that reads 1 or 0.
  if (auto b = s.buttons.find(name); b != s.buttons.end()) return b->second.held ? 1.0f : 0.0f;
  WarnUnknown(name);
  return 0;
}

float Input::GetAxisRaw(std::string_view name) {
  State& s = S();
  EnsureBindings();
  // Skips the smoothing, so keys give full values at once.
  if (auto a = s.axes.find(name); a != s.axes.end()) return CombinedRaw(a->second, true);
  if (auto b = s.buttons.find(name); b != s.buttons.end()) return b->second.held ? 1.0f : 0.0f;
  WarnUnknown(name);
  return 0;
}

// As GetAxis, but blind to the on-screen joystick and buttons.
float Input::GetDeviceAxis(std::string_view name) {
  State& s = S();
  EnsureBindings();
  if (auto a = s.axes.find(name); a != s.axes.end()) {
    SettleSmoothing();
    return LargerMagnitude(a->second.smoothed, a->second.deviceAnalog);
  }
  if (auto b = s.buttons.find(name); b != s.buttons.end()) return b->second.deviceHeld ? 1.0f : 0.0f;
  WarnUnknown(name);
  return 0;
}

// As GetAxisRaw, without the on-screen controls.
float Input::GetDeviceAxisRaw(std::string_view name) {
  State& s = S();
  EnsureBindings();
  if (auto a = s.axes.find(name); a != s.axes.end()) return CombinedRaw(a->second, false);
  if (auto b = s.buttons.find(name); b != s.buttons.end()) return b->second.deviceHeld ? 1.0f : 0.0f;
  WarnUnknown(name);
  return 0;
}

namespace {
const ButtonState* FindButton(std::string_view name) {
  State& s = S();
  EnsureBindings();
  if (auto b = s.buttons.find(name); b != s.buttons.end()) return &b->second;
  // An axis name gives null without a warning, as GetButton goes on to look among the axes.
  if (!s.axes.contains(name)) WarnUnknown(name);
  return nullptr;
}
}  // namespace

bool Input::GetButton(std::string_view name) {
  if (const ButtonState* b = FindButton(name)) return b->held;
  // An axis counts as pressed in either direction once it is off zero.
  if (auto a = S().axes.find(name); a != S().axes.end()) return CombinedRaw(a->second, true) != 0;
  return false;
}

// False for an axis name, since axes keep no edges.
bool Input::GetButtonDown(std::string_view name) {
  const ButtonState* b = FindButton(name);
  return b && b->down;
}

bool Input::GetButtonUp(std::string_view name) {
  const ButtonState* b = FindButton(name);
  return b && b->up;
}

glm::ivec2 Input::NavigationDown() { return S().nav; }

bool Input::GetMouseButton(int button) { return button >= 0 && button < 3 && S().pointerHeld[size_t(button)]; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < 3 && S().pointerDown[size_t(button)]; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < 3 && S().pointerUp[size_t(button)]; }
glm::vec2 Input::mousePosition() { return S().pointer; }
glm::vec2 Input::mouseScrollDelta() { return S().scroll; }
const std::string& Input::inputString() { return S().text; }
bool Input::anyKeyDown() { return S().anyDown; }
glm::ivec2 Input::ScreenSize() { return Graphics::ScreenSize(); }
bool Input::isMobile() {
  const State& s = S();
  // The mode decides outright when On; the device's kind matters only under Auto.
  return s.onScreenMode == OnScreenMode::On || (s.onScreenMode == OnScreenMode::Auto && s.mobile);
}

void Input::SetMobile(bool on) {
  S().mobile = on;
  // Updates the hidden controls with no contacts at once instead of at the next sample.
  if (!OnScreenControls::IsShown()) OnScreenControls::Update({}, Graphics::ScreenSize());
}

bool Input::IsAxisName(std::string_view name) {
  EnsureBindings();
  return S().axes.contains(name);
}

bool Input::IsButtonName(std::string_view name) {
  EnsureBindings();
  return S().buttons.contains(name);
}

void Input::ReloadBindings() { UseBindings(InputBindings::LoadOrCreate()); }

const InputBindings& Input::bindings() {
  EnsureBindings();
  return S().bindings;
}

void Input::SetBindings(const InputBindings& bindings) { UseBindings(bindings); }

void Input::BeginCapture() {
  S().capturing = true;
  // Drops a press left over from an earlier capture.
  S().captured = {};
}

// Stops waiting, but a press already taken stays until TakeCaptured.
void Input::EndCapture() { S().capturing = false; }

bool Input::IsCapturing() { return S().capturing; }

// Hands the press over once; a second call gives an empty one.
Input::Press Input::TakeCaptured() {
  Press p = S().captured;
  S().captured = {};
  return p;
}

void Input::SetOnScreenMode(OnScreenMode mode) {
  S().onScreenMode = mode;
  if (!OnScreenControls::IsShown()) OnScreenControls::Update({}, Graphics::ScreenSize());
}

Input::OnScreenMode Input::onScreenMode() { return S().onScreenMode; }

// --- script

void Input::ScriptButton(std::string_view name, bool down) {
  State& s = S();
  EnsureBindings();
  if (auto b = s.buttons.find(name); b != s.buttons.end()) {
    // Repeating "down" for a held button makes no further press; it must be let go first.
    if (down && !b->second.scriptHeld) {
      b->second.pressedSinceSample = true;
      s.anyPending = true;
    }
    b->second.scriptHeld = down;
  } else if (auto a = s.axes.find(name); a != s.axes.end()) {
    if (down && a->second.scriptDigital == 0) s.anyPending = true;
    // A button press on an axis name means its positive direction; the negative one needs
    // ScriptAxis.
    a->second.scriptDigital = down ? 1 : 0;
  } else {
    WarnUnknown(name);
  }
}

void Input::ScriptAxis(std::string_view name, float value) {
  State& s = S();
  EnsureBindings();
  // NaN would pass through the clamp and spoil later comparisons, so it counts as centred.
  if (!std::isfinite(value)) value = 0;
  if (auto a = s.axes.find(name); a != s.axes.end()) a->second.script = std::clamp(value, -1.0f, 1.0f);
  else if (s.buttons.contains(name)) ScriptButton(name, value != 0);
  else WarnUnknown(name);
}

void Input::ScriptPointer(bool down, glm::vec2 screenPoint) {
  if (down) {
    const bool held = std::any_of(S().touches.begin(), S().touches.end(),
                                  [](const Touch& t) { return t.id == kScriptContact && !t.ended; });
    // Repeated calls with `down` drag the one contact, so a script can move the pointer while
    // holding it.
    if (held) TouchMove(kScriptContact, screenPoint);
    else TouchDown(kScriptContact, screenPoint);
  } else {
    TouchUp(kScriptContact, screenPoint);
  }
}

void Input::ScriptKey(int scancode, bool down) {
  // Takes the same path as a real key, so captures and latches work. Return types no line break
  // here; a script uses ScriptType for that.
  if (down) KeyPressed(scancode);
  else S().keys.erase(scancode);
}

void Input::ScriptPadButton(int button, bool down) {
  // Uses the script's own held set, so letting go here does not release the same button on a real
  // pad.
  if (down) PadPressed(S().scriptPad, button);
  else S().scriptPad.erase(button);
}

void Input::ScriptType(std::string_view text) {
  if (text.empty()) return;
  S().pendingText += text;
  S().anyPending = true;
}

// --- install

void Input::Install() {
  State& s = S();
  EnsureBindings();
  if (SDL_WasInit(SDL_INIT_EVENTS) && !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      Log::Infof("Input: game pads are not available ({})", SDL_GetError());
  }
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
  if (Graphics::Window()) SDL_StartTextInput();
  // A zero hook id means first install, so installing again does not override a later SetMobile.
  if (!s.inputHook) {
    const std::string_view platform = SDL_GetPlatform();
    if (platform == "Android" || platform == "iOS") s.mobile = true;  // phones and tablets show the layer
  }
  // Guarded, as a second hook would sample twice a frame and lose the first sample's edges.
  if (!s.inputHook) s.inputHook = Engine::AddHook(Engine::Phase::Input, [] { Input::Sample(); });
  OnScreenControls::InstallDrawing();
  Screenshots::Install();
}

void Input::Reset() {
  State& s = S();
  if (s.inputHook) Engine::RemoveHook(s.inputHook);
  // Must come before the state is replaced, which would lose the handles.
  for (Pad& p : s.pads) SDL_GameControllerClose(p.controller);
  // Also zeroes the hook id, so a later Install adds the hook again.
  s = State{};
  OnScreenControls::RemoveDrawing();
  OnScreenControls::Reset();
  Screenshots::Remove();
}

}  // namespace halvik
