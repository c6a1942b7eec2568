/*
 * Runs the UI from two engine hooks, Update in the Late phase and Render in RenderUI. Update lays
 * out first, so input is tested against this frame's rectangles, and sets tints last, so they show
 * what the input changed. Drawing and hit testing both go through ForEachGraphic, which gives them
 * the same order, fading and clipping.
 */
#include "platform/ui/UISystem.h"

#include "platform/core/ResetHooks.h"
#include "platform/render/Graphics.h"
#include "platform/render/QuadBatch.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace halvik {
namespace {

struct State {
  bool installed = false;
  int drawn = 0;
};

State& S() {
  static State s;
  return s;
}

const bool resetRegistered = RegisterReset([] {
  // If the flag stayed set, Install would return early after a reset and the hooks would not be
  // added again.
  S().installed = false;  // Engine::Reset removed the hooks
  S().drawn = 0;
});

bool Alive(const Component* c) { return c && !c->destroyRequested() && c->entity().activeInHierarchy(); }

void LayoutTree(Entity& e) {
  if (!e.activeInHierarchy()) return;
  for (auto* g : e.GetComponents<LayoutGroup>())
    if (g->enabled()) g->Apply();
  // Own groups have been applied before this descent, so nested groups start from the sizes set
  // above them. The copied list keeps the loop steady if the children change meanwhile.
  std::vector<Entity*> kids = e.children();
  for (Entity* child : kids) LayoutTree(*child);
  // After the content below has its size.
  for (auto* s : e.GetComponents<ScrollRect>())
    if (s->enabled()) s->Clamp();
}

struct WalkState {
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  UIRect clip;
};

// The state is passed by value, so what a group or mask adds reaches its descendants but not its
// siblings. A group of alpha 0.5 inside another of 0.5 draws at 0.25.
void Walk(Entity& e, const Canvas& canvas, WalkState st, const std::function<void(const UISystem::Visit&)>& fn) {
  if (!e.activeInHierarchy() || e.destroyRequested()) return;
  for (auto* g : e.GetComponents<CanvasGroup>())
    if (g->enabled()) {
      st.alpha *= g->alpha;
      st.blocks = st.blocks && g->blocksRaycasts;
    }
  for (auto* g : e.GetComponents<Graphic>())
    if (g->enabled()) fn({g, &canvas, st.alpha, st.blocks, st.clipped, st.clip});
  // Comes after the entity's own graphics, so a mask clips what lies below it and not the picture
  // beside it. Nested masks leave only their common area.
  if (auto* m = e.GetComponent<RectMask2D>(); m && m->enabled()) {
    UIRect r = RectTransform::ScreenRectOf(e);
    st.clip = st.clipped ? st.clip.Intersect(r) : r;
    st.clipped = true;
  }
  for (Entity* child : e.children()) Walk(*child, canvas, st, fn);
}

}  // namespace

void UISystem::Install() {
  State& s = S();
  if (s.installed) return;
  s.installed = true;
  Engine::AddHook(Engine::Phase::Late, [] { UISystem::Update(); });
  Engine::AddHook(Engine::Phase::RenderUI, [] { UISystem::Render(); });
}

bool UISystem::installed() { return S().installed; }

std::vector<Canvas*> UISystem::RootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Canvas::all())
    if (Alive(c) && c->enabled() && c->isRootCanvas()) out.push_back(c);
  // Stable, so canvases with equal sortingOrder keep their order from Canvas::all() and don't swap
  // between frames.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UISystem::ForEachGraphic(const std::function<void(const Visit&)>& fn) {
  for (Canvas* c : RootCanvases()) {
    if (!c->visible()) continue;
    Walk(c->entity(), *c, {}, fn);
  }
}

void UISystem::Layout() {
  for (Canvas* c : RootCanvases()) LayoutTree(c->entity());
}

void UISystem::Update() {
  Layout();
  EventSystem::Process();
  // Alive does not ask for enabled(), so a disabled selectable on an active entity still gets its
  // disabled tint.
  for (Selectable* s : Selectable::all())
    if (Alive(s)) s->UpdateVisual();
}

Graphic* UISystem::Raycast(glm::vec2 p) {
  Graphic* hit = nullptr;
  ForEachGraphic([&](const Visit& v) {
    Graphic* g = v.graphic;
    if (!g->raycastTarget || !v.blocksRaycasts) return;
    // Fully transparent pictures (an idle flash or fade image) let the pointer through.
    if (g->color.a * v.alpha <= 0) return;
    // Parts cut away by a mask can't be hit.
    if (v.clipped && !v.clip.Contains(p)) return;
    if (g->Raycast(p)) hit = g;  // drawn later is on top
  });
  return hit;
}

void UISystem::Render() {
  SDL_Renderer* r = Graphics::Renderer();
  // Reset before the renderer check, so the count reads 0 when nothing can be drawn.
  S().drawn = 0;
  if (!r) return;
  float screenHeight = float(Graphics::ScreenSize().y);
  bool clipping = false;
  QuadBatch batch;
  ForEachGraphic([&](const Visit& v) {
    if (v.alpha <= 0) return;
    if (v.clipped) {
      UIRect c = v.clip;
      // The clip counts y up from the bottom, SDL down from the top: with a height of 720, a top
      // edge at 700 becomes y 20.
      SDL_Rect rect{int(std::floor(c.min.x)), int(std::floor(screenHeight - c.max.y)),
                    int(std::ceil(c.max.x - c.min.x)), int(std::ceil(c.max.y - c.min.y))};
      if (rect.w <= 0 || rect.h <= 0) return;
      // Quads already batched belong to the previous clip and must be drawn before it changes.
      batch.Flush();
      Graphics::SetClipRect(&rect);
      clipping = true;
    } else if (clipping) {
      batch.Flush();
      Graphics::SetClipRect(nullptr);
      clipping = false;
    }
    UIDrawContext ctx;
    ctx.renderer = r;
    ctx.batch = &batch;
    ctx.canvas = v.canvas;
    ctx.alpha = v.alpha;
    ctx.screenHeight = screenHeight;
    v.graphic->Draw(ctx);
    ++S().drawn;
  });
  // The last quads still need the current clip; only then is it lifted, so it doesn't cut later
  // drawing.
  batch.Flush();
  if (clipping) Graphics::SetClipRect(nullptr);
}

int UISystem::lastFrameGraphics() { return S().drawn; }

}  // namespace halvik
