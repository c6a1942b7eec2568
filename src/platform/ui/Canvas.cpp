/*
 * Converts between canvas units and screen pixels. A mapping of offset, scale and visibility is
 * worked out afresh at each call from the screen size and, for world canvases, the main camera and
 * the entity's transform, so results follow a resized window or a moving camera without a refresh.
 * Live canvases are also kept in one shared list, which they join on construction and leave on
 * destruction.
 */
#include "platform/ui/Canvas.h"

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/scene/FieldTable.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

namespace halvik {
namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }
Canvas::~Canvas() { std::erase(Registry(), this); }
const std::vector<Canvas*>& Canvas::all() { return Registry(); }

void Canvas::Fields(FieldTable<Canvas>& t) {
  t.Add("renderMode", &Canvas::renderMode);  // "ScreenSpaceOverlay" (default) or "WorldSpace"
  t.Add("sortingOrder", &Canvas::sortingOrder);  // int, higher draws later (on top); default 0
  t.Add("referenceResolution", &Canvas::referenceResolution);  // [w, h] canvas units, default [1280, 720]
  t.Add("worldScale", &Canvas::worldScale);  // world canvases: size relative to screen UI, default 1
}

void Canvas::Awake() { UISystem::Install(); }

float Canvas::ScaleFor(Vec2 screen, Vec2 reference) {
  // A 2560 x 1080 screen gives ratios 2 and 1.5, so the scale is 1.5 and size() about 1707 x 720.
  // The fallback of 1 keeps size() from dividing by zero.
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::scaleFactor() const { return Map().scale; }

Vec2 Canvas::size() const {
  Vec2 screen = Vec2(Graphics::ScreenSize());
  float s = ScaleFor(screen, referenceResolution);
  return screen / s;
}

bool Canvas::isRootCanvas() const {
  for (Entity* e = entity().parent(); e; e = e->parent())
    if (e->GetComponent<Canvas>()) return false;
  return true;
}

UIFrame Canvas::RootFrame() const {
  UIFrame f;
  if (renderMode == RenderMode::WorldSpace) {
    auto* rt = GetComponent<RectTransform>();
    Vec2 size = rt ? rt->sizeDelta : referenceResolution;
    Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    // Puts the pivot at (0, 0), the point Map places at the entity's projected position: a 200 x
    // 100 canvas with a centred pivot runs from (-100, -50) to (100, 50).
    f.local = {-pivot * size, (Vec2(1) - pivot) * size};
  } else {
    f.local = {Vec2(0), size()};
  }
  return f;
}

Canvas::Mapping Canvas::Map() const {
  Vec2 screen = Vec2(Graphics::ScreenSize());
  Mapping m;
  m.scale = ScaleFor(screen, referenceResolution);
  if (renderMode == RenderMode::WorldSpace) {
    Camera* cam = Camera::main();
    if (!cam) return {Vec2(0), m.scale, false};
    Vec3 p = cam->WorldToScreenPoint(entity().transform().position());
    Vec3 s = entity().transform().lossyScale();
    m.offset = Vec2(p.x, p.y);
    // Taking the larger of x and y keeps the scale uniform, and the absolute values stop a
    // mirrored entity from flipping its canvas.
    m.scale *= worldScale * std::max(std::abs(s.x), std::abs(s.y));
    m.visible = p.z > 0;
  }
  return m;
}

bool Canvas::visible() const { return Map().visible; }

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
  Mapping m = Map();
  return m.offset + p * m.scale;
}

UIRect Canvas::CanvasToScreen(const UIRect& r) const {
  Mapping m = Map();
  return {m.offset + r.min * m.scale, m.offset + r.max * m.scale};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
  Mapping m = Map();
  return (p - m.offset) / m.scale;
}

}  // namespace halvik
