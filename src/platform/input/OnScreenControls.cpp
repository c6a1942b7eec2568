/*
 * Turns each frame's contacts into the state of one stick and four buttons, and draws that state
 * as triangles. Hit tests and drawing both take positions from Scale and Centre, so a control is
 * touched where it is seen at any screen size. Update works out the pressed flags and the stick
 * afresh, and the queries read what it left in the one shared State. Drawing runs apart from that,
 * through a RenderUI hook whose id is kept in drawHook. Positions have y pointing up until Painter
 * flips them for SDL.
 */
#include "platform/input/OnScreenControls.h"

#include "platform/input/Input.h"
#include "platform/render/Graphics.h"
#include "platform/scene/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace halvik {
namespace {

constexpr glm::vec2 kReference{1280, 720};

enum class Anchor { BottomLeft, BottomRight, TopRight };

struct Control {
  const char* name;
  Anchor anchor;
  glm::vec2 offset;  // reference pixels from the anchor corner, inwards
  float radius;      // reference pixels
  bool enabled = true;
  bool pressed = false;
};

// Index of the stick in State::controls. The button loops start at 1, so the stick must stay the
// first entry.
constexpr int kJoystick = 0;
constexpr float kJoystickCapture = 1.5f;  // a touch this many radii from the stick's centre grabs it
constexpr float kButtonSlack = 1.15f;     // buttons take touches a little outside their disc
constexpr float kKnobRadius = 0.42f;      // of the stick's travel

struct State {
  std::array<Control, 5> controls{{
      {"Joystick", Anchor::BottomLeft, {170, 170}, 100},
      {"Jump", Anchor::BottomRight, {150, 140}, 72},
      {"Fire1", Anchor::BottomRight, {330, 110}, 58},
      {"Fire2", Anchor::BottomRight, {190, 300}, 58},
      {"Pause", Anchor::TopRight, {70, 70}, 40},
  }};
  bool hidden = false;
  // Has meaning only while stickHeld is set: 0 is also a Contact's default id, so it cannot stand
  // for "no contact".
  long long stickContact = 0;
  bool stickHeld = false;
  glm::vec2 stick{0};
};

// Id of the installed hook, 0 for none. It lives outside State, so Reset leaves the drawing
// installed.
int drawHook = 0;

// Asks IsShown on every call, so the hook can stay installed while the layer is hidden.
void DrawShown() {
  if (OnScreenControls::IsShown() && Graphics::Renderer())
    OnScreenControls::Draw(Graphics::Renderer(), Graphics::ScreenSize());
}

State& S() {
  static State s;
  return s;
}

// The smaller ratio wins, so the layout fits both ways: 2400 x 1080 gives min(1.875, 1.5) = 1.5,
// and the spare width falls between the left and right controls.
float Scale(glm::ivec2 screen) { return std::min(screen.x / kReference.x, screen.y / kReference.y); }

// Both axis names lead to the stick. The pointer goes into the static State and stays valid; an
// unknown name gives null.
Control* Find(std::string_view name) {
  if (name == "Horizontal" || name == "Vertical") name = "Joystick";
  for (Control& c : S().controls)
    if (name == c.name) return &c;
  return nullptr;
}

// Offsets run inwards, so right and top anchors subtract them. "Jump" on 1920 x 1080 (scale 1.5)
// lies at (1920 - 225, 210) = (1695, 210).
glm::vec2 Centre(const Control& c, glm::ivec2 screen) {
  float s = Scale(screen);
  switch (c.anchor) {
    case Anchor::BottomLeft: return c.offset * s;
    case Anchor::BottomRight: return {screen.x - c.offset.x * s, c.offset.y * s};
    case Anchor::TopRight: return {screen.x - c.offset.x * s, screen.y - c.offset.y * s};
  }
  return {};
}

// --- drawing: filled shapes through SDL_RenderGeometry, in screen points flipped to SDL's top-left.

struct Painter {
  SDL_Renderer* r;
  glm::ivec2 screen;
  // Triangles gathered for a single draw call; later ones paint over earlier ones.
  std::vector<SDL_Vertex> v;

  SDL_Vertex V(glm::vec2 p, SDL_Color c) const {
    return SDL_Vertex{SDL_FPoint{p.x, float(screen.y) - p.y}, c, SDL_FPoint{0, 0}};
  }
  void Tri(glm::vec2 a, glm::vec2 b, glm::vec2 c, SDL_Color col) {
    v.push_back(V(a, col));
    v.push_back(V(b, col));
    v.push_back(V(c, col));
  }
  void Disc(glm::vec2 centre, float radius, SDL_Color col) { Ring(centre, 0, radius, col); }
  void Ring(glm::vec2 centre, float inner, float outer, SDL_Color col) {
    constexpr int kSegments = 40;
    for (int i = 0; i < kSegments; ++i) {
      float a0 = float(i) / kSegments * 6.2831853f, a1 = float(i + 1) / kSegments * 6.2831853f;
      glm::vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
      // With no hole, one triangle per segment is enough; the second of the pair below would have
      // no area.
      if (inner <= 0) {
        Tri(centre, centre + d0 * outer, centre + d1 * outer, col);
      } else {
        Tri(centre + d0 * inner, centre + d0 * outer, centre + d1 * outer, col);
        Tri(centre + d0 * inner, centre + d1 * outer, centre + d1 * inner, col);
      }
    }
  }
  void Rect(glm::vec2 lo, glm::vec2 hi, SDL_Color col) {
    Tri(lo, {hi.x, lo.y}, hi, col);
    Tri(lo, hi, {lo.x, hi.y}, col);
  }
  void Flush() {
    if (!v.empty()) Graphics::DrawGeometry(nullptr, v.data(), int(v.size()), nullptr, 0);
    v.clear();
  }
};

// The button's sign, drawn in a box of half size `h` around `c`: an arrow for Jump, the
// digits 1 and 2 for the hands, two bars for Pause.
void Glyph(Painter& p, std::string_view name, glm::vec2 c, float h, SDL_Color col) {
  float t = h * 0.22f;  // stroke
  if (name == "Jump") {
    p.Tri({c.x - h * 0.8f, c.y - h * 0.45f}, {c.x + h * 0.8f, c.y - h * 0.45f}, {c.x, c.y + h * 0.65f}, col);
  } else if (name == "Fire1") {
    p.Rect({c.x - t / 2, c.y - h * 0.7f}, {c.x + t / 2, c.y + h * 0.7f}, col);
    p.Rect({c.x - h * 0.35f, c.y + h * 0.7f - t}, {c.x, c.y + h * 0.7f}, col);
  } else if (name == "Fire2") {
    float l = c.x - h * 0.45f, r = c.x + h * 0.45f, top = c.y + h * 0.7f, bot = c.y - h * 0.7f;
    p.Rect({l, top - t}, {r, top}, col);            // top
    p.Rect({r - t, c.y}, {r, top}, col);            // upper right
    p.Rect({l, c.y - t / 2}, {r, c.y + t / 2}, col);  // middle
    p.Rect({l, bot}, {l + t, c.y}, col);            // lower left
    p.Rect({l, bot}, {r, bot + t}, col);            // bottom
  } else if (name == "Pause") {
    p.Rect({c.x - h * 0.45f, c.y - h * 0.6f}, {c.x - h * 0.1f, c.y + h * 0.6f}, col);
    p.Rect({c.x + h * 0.1f, c.y - h * 0.6f}, {c.x + h * 0.45f, c.y + h * 0.6f}, col);
  }
}

}  // namespace

// Disabling lets go at once instead of at the next Update. Once enabled again, a button can be
// pressed by a contact that is already down, while the stick waits for one that has just begun.
void OnScreenControls::SetEnabled(std::string_view name, bool enabled) {
  if (Control* c = Find(name)) {
    c->enabled = enabled;
    if (!enabled) {
      c->pressed = false;
      if (c == &S().controls[kJoystick]) {
        S().stickHeld = false;
        S().stick = {0, 0};
      }
    }
  }
}

bool OnScreenControls::IsEnabled(std::string_view name) {
  Control* c = Find(name);
  return c && c->enabled;
}

bool OnScreenControls::IsPressed(std::string_view name) {
  Control* c = Find(name);
  return c && c->pressed;
}

glm::vec2 OnScreenControls::JoystickValue() { return S().stick; }

bool OnScreenControls::IsKnown(std::string_view name) { return Find(name) != nullptr; }

glm::vec2 OnScreenControls::CentreOf(std::string_view name, glm::ivec2 screen) {
  Control* c = Find(name);
  return c ? Centre(*c, screen) : glm::vec2(0);
}

float OnScreenControls::RadiusOf(std::string_view name, glm::ivec2 screen) {
  Control* c = Find(name);
  return c ? c->radius * Scale(screen) : 0.0f;
}

void OnScreenControls::SetHidden(bool hidden) {
  S().hidden = hidden;
  // An empty contact list releases everything, so nothing stays pressed while the layer is out of
  // sight. The size has no effect on the result; it only gives Update a valid scale.
  if (!IsShown()) Update({}, {1280, 720});
}

bool OnScreenControls::IsHidden() { return S().hidden; }

bool OnScreenControls::IsShown() { return Input::isMobile() && !S().hidden; }

bool OnScreenControls::Covers(glm::vec2 point, glm::ivec2 screen) {
  if (!IsShown()) return false;
  for (size_t i = 0; i < S().controls.size(); ++i) {
    const Control& c = S().controls[i];
    if (!c.enabled) continue;
    // The same reach as in Update, so a covered point is one that a control would take. For the
    // stick that is 100 * 1.5 = 150 reference pixels, well outside its drawn disc.
    float reach = c.radius * Scale(screen) * (i == kJoystick ? kJoystickCapture : kButtonSlack);
    if (glm::distance(point, Centre(c, screen)) <= reach) return true;
  }
  return false;
}

// The stick is settled before the buttons, because they must skip the contact that holds it.
void OnScreenControls::Update(const std::vector<Contact>& contacts, glm::ivec2 screen) {
  State& s = S();
  const float scale = Scale(screen);
  Control& stick = s.controls[kJoystick];
  const glm::vec2 stickCentre = Centre(stick, screen);
  const float travel = stick.radius * scale;

  // The stick follows the contact that grabbed it until that contact ends.
  const Contact* holder = nullptr;
  if (s.stickHeld)
    for (const Contact& c : contacts)
      if (c.id == s.stickContact) holder = &c;
  // Only a contact in its first frame can grab the stick; a finger sliding in from elsewhere does
  // not. The first match in the list wins.
  if (!holder && stick.enabled) {
    for (const Contact& c : contacts)
      if (c.began && glm::distance(c.position, stickCentre) <= travel * kJoystickCapture) {
        holder = &c;
        break;
      }
  }
  s.stickHeld = holder != nullptr;
  s.stickContact = holder ? holder->id : 0;
  s.stick = {0, 0};
  // A screen without area has a travel of 0, which must not become a divisor.
  if (holder && travel > 0) {
    glm::vec2 d = (holder->position - stickCentre) / travel;
    float len = glm::length(d);
    // Limits the length and keeps the direction. With a travel of 100, a contact at (120, 90) from
    // the centre gives (1.2, 0.9) of length 1.5, cut to (0.8, 0.6).
    if (len > 1) d /= len;
    s.stick = d;
  }
  stick.pressed = s.stickHeld && (s.stick.x != 0 || s.stick.y != 0);

  for (size_t i = 1; i < s.controls.size(); ++i) {
    Control& b = s.controls[i];
    b.pressed = false;
    if (!b.enabled) continue;
    const glm::vec2 centre = Centre(b, screen);
    const float reach = b.radius * scale * kButtonSlack;
    // Contacts count here whether or not they have just begun, so a finger can slide from one
    // button to another.
    for (const Contact& c : contacts)
      if (!(s.stickHeld && c.id == s.stickContact) && glm::distance(c.position, centre) <= reach) b.pressed = true;
  }
}

void OnScreenControls::Draw(SDL_Renderer* renderer, glm::ivec2 screen) {
  if (!renderer) return;
  State& s = S();
  const float scale = Scale(screen);
  Painter p{renderer, screen, {}};
  SDL_BlendMode previous;
  // Untextured geometry blends by the renderer's draw mode, so it is set here and put back for
  // whoever draws next.
  SDL_GetRenderDrawBlendMode(renderer, &previous);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

  auto tint = [](const Control& c, Uint8 alpha) {
    return c.enabled ? SDL_Color{255, 255, 255, alpha} : SDL_Color{120, 120, 120, Uint8(alpha / 2)};
  };

  const Control& stick = s.controls[kJoystick];
  const glm::vec2 sc = Centre(stick, screen);
  const float travel = stick.radius * scale;
  p.Disc(sc, travel, tint(stick, 40));
  p.Ring(sc, travel - 3 * scale, travel, tint(stick, 150));
  const float knob = travel * kKnobRadius;
  // At full deflection the knob's edge just meets the rim: with a travel of 100 the knob's radius
  // is 42 and its centre moves by 58.
  const glm::vec2 kc = sc + s.stick * (travel - knob);
  p.Disc(kc, knob, tint(stick, stick.pressed ? 200 : 120));

  for (size_t i = 1; i < s.controls.size(); ++i) {
    const Control& b = s.controls[i];
    const glm::vec2 c = Centre(b, screen);
    const float r = b.radius * scale;
    p.Disc(c, r, tint(b, b.pressed ? 150 : 45));
    p.Ring(c, r - 3 * scale, r, tint(b, 170));
    // A pressed button has a brighter disc, so its sign turns dark to stay readable.
    SDL_Color ink = b.pressed ? SDL_Color{40, 40, 40, 230} : tint(b, 220);
    Glyph(p, b.name, c, r * 0.5f, ink);
  }
  // Must come before the old blend mode is restored, as nothing has reached the renderer until
  // now.
  p.Flush();
  SDL_SetRenderDrawBlendMode(renderer, previous);
}

void OnScreenControls::InstallDrawing() {
  // A second call adds no second hook, which would draw the layer twice.
  if (!drawHook) drawHook = Engine::AddHook(Engine::Phase::RenderUI, DrawShown);
}

// Removing the hook and adding it again puts it behind those already registered. The id changes
// with each call; without an installed hook nothing happens.
void OnScreenControls::DrawAboveOtherUI() {
  if (!drawHook) return;
  Engine::RemoveHook(drawHook);
  drawHook = Engine::AddHook(Engine::Phase::RenderUI, DrawShown);
}

void OnScreenControls::RemoveDrawing() {
  if (drawHook) Engine::RemoveHook(drawHook);
  // Clearing the id lets InstallDrawing add the hook again.
  drawHook = 0;
}

void OnScreenControls::Reset() {
  State& s = S();
  for (Control& c : s.controls) {
    c.enabled = true;
    c.pressed = false;
  }
  s.hidden = false;
  s.stickHeld = false;
  s.stickContact = 0;
  s.stick = {0, 0};
}

}  // namespace halvik
