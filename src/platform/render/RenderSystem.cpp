/*
 * Runs the renderers from two engine hooks. The Late one lets each live renderer advance its
 * state; the Render one clears the screen, sorts the live renderers and has them draw into one
 * shared quad batch. The counters restart with each drawing pass, so between passes lastFrame()
 * describes the latest one.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/ResetHooks.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"

#include <SDL.h>

#include <algorithm>

namespace halvik {
namespace {

bool installed = false;
RenderStats stats;

const bool registered = RegisterReset([] {
  installed = false;  // Engine::Reset dropped the hooks
  stats = {};
});

bool Live(const Renderer* r) { return !r->destroyRequested() && r->isActiveAndEnabled(); }

}  // namespace

void RenderSystem::EnsureInstalled() {
  (void)registered;
  if (installed) return;
  installed = true;
  Engine::AddHook(Engine::Phase::Late, [] { SimulateAll(); });
  Engine::AddHook(Engine::Phase::Render, [] { RenderWorld(); });
}

void RenderSystem::SimulateAll() {
  // A simulation may make or destroy renderers: walk handles taken before.
  std::vector<Ref<Renderer>> list(Renderer::all().begin(), Renderer::all().end());
  for (const Ref<Renderer>& ref : list)
    if (Renderer* r = ref.get(); r && Live(r)) r->Simulate();
}

void RenderSystem::RenderWorld() {
  SDL_Renderer* sdl = Graphics::Renderer();
  if (!sdl) return;
  stats = {};
  Camera* cam = Camera::main();
  Color bg = cam ? cam->backgroundColor : Color::Black();
  SDL_Color c = bg.ToSDL();
  Graphics::Clear(SDL_Color{c.r, c.g, c.b, 255});
  // Done before the camera check, so that without a main camera, or for a renderer that is not
  // live, isVisible() gives false instead of an old answer.
  for (Renderer* r : Renderer::all()) r->visible_ = false;
  if (!cam) return;

  RenderView view;
  view.camera = cam;
  view.worldToPixel = cam->worldToPixelMatrix();
  view.screen = glm::vec2(cam->pixelWidth(), cam->pixelHeight());
  view.nearClip = cam->nearClipPlane;

  struct Item {
    Renderer* r;
    float depth;
  };
  std::vector<Item> items;
  items.reserve(Renderer::all().size());
  for (Renderer* r : Renderer::all()) {
    if (!Live(r)) continue;
    glm::vec4 p = view.worldToPixel * glm::vec4(r->sortPoint(), 1);
    items.push_back({r, p.w});
  }
  // Within one sortingOrder the larger depth goes first, so nearer things paint over farther ones.
  // Orders 0, 0, 1 with depths 5, 10, 20 are drawn as depths 10, 5, 20.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.r->serial_ < b.r->serial_;
  });
  QuadBatch batch;
  for (const Item& it : items) {
    it.r->visible_ = it.r->Draw(view, batch);
    ++stats.renderers;
    if (it.r->visible_) ++stats.drawn;
  }
  // Draws the last run of quads, which no texture change has pushed out; the counters are read
  // afterwards because this can add a draw call.
  batch.Flush();
  stats.quads = batch.quads;
  stats.tiles = view.tiles;
  stats.drawCalls = batch.drawCalls;
}

const RenderStats& RenderSystem::lastFrame() { return stats; }

}  // namespace halvik
