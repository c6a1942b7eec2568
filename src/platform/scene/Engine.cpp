/*
 * Holds the one World of entities and components and advances it a frame at a time. Engine::Step
 * drives the frame: it moves the clocks, calls lifecycle methods, hooks and routines in a fixed
 * order, and only then carries out queued destroys. Destruction has two stages: EngineAccess::Kill
 * and KillComponent run the callbacks and mark objects gone, and Compact later frees them, so raw
 * pointers in the lists stay readable during the frame. Invokes requested by components wait in
 * the same World until Step finds them due.
 */
#include "platform/scene/Engine.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ResetHooks.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <memory>

namespace halvik {
namespace {

struct Hook {
  int id;
  Engine::Phase phase;
  std::function<void()> fn;
};

struct PendingInvoke {
  Ref<Component> target;
  std::string name;
  float due;
  float repeat;  // seconds between calls, 0 for once
  bool cancelled = false;
};

struct World {
  std::vector<std::unique_ptr<Entity>> owned;  // creation order
  std::vector<Entity*> entities;               // the same, as plain pointers for lookups
  std::vector<Component*> components;          // creation order
  std::vector<Component*> pendingStart;
  std::vector<Entity*> destroyEntities;
  std::vector<Component*> destroyComponents;
  std::vector<Hook> hooks;
  std::vector<PendingInvoke> invokes;
  std::function<void()> endOfFrameTask;
  int nextHook = 1;
  // Depth of nested BeginBuild calls; above 0, attached components are registered but not woken.
  int building = 0;
  float accumulator = 0;
  bool dirty = false;
};

World& W() {
  static World w;
  return w;
}

void RunHooks(Engine::Phase phase) {
  std::vector<std::function<void()>> fns;  // a hook may add or remove hooks
  for (auto& h : W().hooks)
    if (h.phase == phase) fns.push_back(h.fn);
  for (auto& fn : fns) fn();
}

template <class F>
void ForEachComponent(F&& f) {
  auto& list = W().components;
  size_t n = list.size();  // components made during this pass start next frame
  // Indexing survives reallocation when a callback attaches a component; nothing is erased
  // mid-pass, since only Step's end and Reset call Compact.
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->started() && !c->destroyRequested() && c->isActiveAndEnabled()) f(c);
  }
}

void CollectSubtree(Entity* e, std::vector<Entity*>& out) {
  out.push_back(e);
  for (Entity* child : e->children()) CollectSubtree(child, out);
}

}  // namespace

struct EngineAccess {
  static void Kill(Entity* root) {
    World& w = W();
    // A queued child may already have died with its parent; the second call then does nothing.
    if (root->gone_) return;
    std::vector<Entity*> subtree;
    CollectSubtree(root, subtree);
    for (Entity* e : subtree)
      for (auto& c : e->components_)
        if (!c->gone_ && c->onEnableCalled_) Engine::DeactivateComponent(c.get());
    for (Entity* e : subtree)
      for (auto& c : e->components_) {
        routines::StopAll(*c);
        // A component that never woke, say on an entity that was never active, gets no OnDestroy.
        if (!c->gone_ && c->awoken_) c->OnDestroy();
      }
    // Only the link above the root is cut; the links inside the subtree go when its entities are
    // freed.
    if (root->parent_) std::erase(root->parent_->children_, root);
    root->parent_ = nullptr;
    for (Entity* e : subtree) {
      e->gone_ = true;
      e->activeInHierarchy_ = false;
      detail::InvalidateObject(*e);
      for (auto& c : e->components_) {
        c->gone_ = true;
        c->destroyed_ = true;
        detail::InvalidateObject(*c);
      }
    }
    w.dirty = true;
  }

  static void KillComponent(Component* c) {
    if (c->gone_) return;
    if (c->onEnableCalled_) Engine::DeactivateComponent(c);
    routines::StopAll(*c);
    if (c->awoken_) c->OnDestroy();
    c->gone_ = true;
    c->destroyed_ = true;
    detail::InvalidateObject(*c);
    W().dirty = true;
  }

  static void Compact() {
    World& w = W();
    if (!w.dirty) return;
    w.dirty = false;
    // The raw lists are filtered before the owners are freed, because the predicates read gone_
    // through those pointers.
    std::erase_if(w.components, [](Component* c) { return c->gone_; });
    std::erase_if(w.pendingStart, [](Component* c) { return c->gone_; });
    std::erase_if(w.entities, [](Entity* e) { return e->gone_; });
    for (auto& e : w.owned)
      if (!e->gone_) std::erase_if(e->components_, [](auto& c) { return c->gone_; });
    std::erase_if(w.owned, [](auto& e) { return e->gone_; });
  }
};

int Engine::AddHook(Phase phase, std::function<void()> hook) {
  World& w = W();
  int id = w.nextHook++;
  w.hooks.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemoveHook(int id) {
  std::erase_if(W().hooks, [id](const Hook& h) { return h.id == id; });
}

Entity* Engine::CreateEntity(std::string name, Entity* parent) {
  World& w = W();
  auto owned = std::make_unique<Entity>(std::move(name));
  Entity* e = owned.get();
  w.owned.push_back(std::move(owned));
  w.entities.push_back(e);
  if (parent) e->SetParent(parent, false);
  return e;
}

void Engine::Destroy(Entity* entity) {
  if (!entity || entity->destroyRequested_) return;
  entity->destroyRequested_ = true;
  W().destroyEntities.push_back(entity);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  W().destroyComponents.push_back(component);
}

void Engine::DestroyImmediate(Entity* entity) {
  if (entity) EngineAccess::Kill(entity);
}

void Engine::DontDestroyOnLoad(Entity* entity) {
  if (entity) entity->root()->dontDestroyOnLoad = true;
}

const std::vector<Entity*>& Engine::Entities() { return W().entities; }

Entity* Engine::FindWithTag(std::string_view tag) {
  for (Entity* e : W().entities)
    if (!e->gone_ && e->activeInHierarchy() && e->tag == tag) return e;
  return nullptr;
}

std::vector<Entity*> Engine::FindAllWithTag(std::string_view tag) {
  std::vector<Entity*> out;
  for (Entity* e : W().entities)
    if (!e->gone_ && e->activeInHierarchy() && e->tag == tag) out.push_back(e);
  return out;
}

Entity* Engine::FindEntity(std::string_view name) {
  for (Entity* e : W().entities)
    if (!e->gone_ && e->activeInHierarchy() && e->name == name) return e;
  return nullptr;
}

void Engine::BeginBuild() { ++W().building; }

void Engine::EndBuild(Entity* root) {
  World& w = W();
  // Only the outermost EndBuild wakes anything: with two nested builds the count goes 2, 1, 0, and
  // the inner root is ignored at 1. The outer root must contain the inner tree for it to be woken.
  if (--w.building > 0 || !root) return;
  std::vector<Entity*> subtree;
  CollectSubtree(root, subtree);
  for (Entity* e : subtree) {
    if (!e->activeInHierarchy_) continue;
    // Awake may attach more components and grow the list, hence the index; those already woken by
    // OnAttached pass through again without effect.
    for (size_t i = 0; i < e->components_.size(); ++i) ActivateComponent(e->components_[i].get());
  }
}

void Engine::OnAttached(Component* c) {
  World& w = W();
  w.components.push_back(c);
  if (w.building == 0 && c->entity_->activeInHierarchy_) ActivateComponent(c);
}

// Awake runs once, even for a disabled component, and OnEnable once per enabled spell. Each flag
// is set before its callback, so a callback that leads back here does not repeat the call.
void Engine::ActivateComponent(Component* c) {
  if (c->gone_ || c->destroyed_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    // Awake may deactivate the entity or disable the component.
    if (c->gone_ || !c->entity_->activeInHierarchy_) return;
  }
  if (c->enabled_ && !c->onEnableCalled_) {
    c->onEnableCalled_ = true;
    c->OnEnable();
    // Enabling twice before the first Start queues the component twice; Step skips the second
    // entry by its started_ flag.
    if (!c->started_) W().pendingStart.push_back(c);
  }
}

void Engine::DeactivateComponent(Component* c) {
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  c->OnDisable();
}

void Engine::DestroySceneEntities() {
  std::vector<Entity*> roots;
  for (Entity* e : W().entities)
    if (!e->gone_ && !e->parent() && !e->dontDestroyOnLoad) roots.push_back(e);
  for (Entity* e : roots) EngineAccess::Kill(e);
}

void Engine::SetEndOfFrameTask(std::function<void()> task) { W().endOfFrameTask = std::move(task); }

void Engine::Step(float unscaledDelta) {
  World& w = W();
  // 1. input
  RunHooks(Phase::Input);

  // 2. clocks
  ++Time::frameCount;
  Time::unscaledDeltaTime = unscaledDelta;
  Time::unscaledTime += unscaledDelta;
  Time::realtimeSinceStartup += unscaledDelta;
  // The cap applies after scaling, so one long frame adds at most kMaxDelta to the game clock and
  // the accumulator, which bounds the fixed steps below; the unscaled clocks take the full delta.
  Time::deltaTime = std::min(unscaledDelta * Time::timeScale, Time::kMaxDelta);
  Time::time += Time::deltaTime;
  w.accumulator += Time::deltaTime;

  // 3. Start for components enabled since the last frame
  while (!w.pendingStart.empty()) {
    // Start may enable further components; they land in the emptied queue and the outer loop
    // starts them in this same frame.
    std::vector<Component*> batch;
    batch.swap(w.pendingStart);
    for (Component* c : batch) {
      if (c->gone_ || c->started_) continue;
      if (!c->isActiveAndEnabled()) continue;  // starts once it is enabled again
      c->started_ = true;
      c->Start();
    }
  }

  // 4. fixed steps
  const float frameDelta = Time::deltaTime;
  // With a fixed step of 0.02, an accumulator of 0.05 runs two steps and carries about 0.01 into
  // the next frame.
  while (w.accumulator >= Time::fixedDeltaTime) {
    w.accumulator -= Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    Time::inFixedStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    ForEachComponent([](Component* c) { c->FixedUpdate(); });
    RunHooks(Phase::Physics);
    routines::ResumeFixedWaits();
    Time::inFixedStep = false;
    Time::deltaTime = frameDelta;
  }

  // 5. Update
  ForEachComponent([](Component* c) { c->Update(); });

  // 6. routines, invokes, tweens
  routines::ResumeFrameWaits();
  {
    // Handlers may invoke or cancel, which changes w.invokes, so the due entries are copied out
    // first. One-shot entries are erased before their handler runs, so it can schedule the same
    // name again.
    std::vector<PendingInvoke> due;
    for (auto& inv : w.invokes)
      if (!inv.cancelled && Time::time >= inv.due) due.push_back(inv);
    std::erase_if(w.invokes, [](const PendingInvoke& inv) { return inv.cancelled || (Time::time >= inv.due && inv.repeat <= 0); });
    // A late repeat advances by one period, not up to now: due 1.0, repeat 0.1 and time 1.35 give
    // one call and a new due of 1.1, so the next frame calls it again.
    for (auto& inv : w.invokes)
      if (Time::time >= inv.due) inv.due += inv.repeat;
    for (auto& inv : due)
      if (Component* c = inv.target.get())
        if (!c->HandleMessage(inv.name, {}))
          Log::Errorf("Trying to Invoke method: {}.{} couldn't be called.", c->TypeName(), inv.name);
  }
  RunHooks(Phase::Tweens);

  // 7. LateUpdate, animators, particles
  ForEachComponent([](Component* c) { c->LateUpdate(); });
  RunHooks(Phase::Late);

  // 8. render
  RunHooks(Phase::Render);
  RunHooks(Phase::RenderUI);

  // 9. end of frame
  routines::ResumeEndOfFrameWaits();
  RunHooks(Phase::EndOfFrame);

  // 10. deferred destroys, then a pending scene activation
  while (!w.destroyEntities.empty() || !w.destroyComponents.empty()) {
    // OnDisable and OnDestroy may request more destroys; these go into the emptied queues and are
    // handled by another round. Compact has not run yet, so an entity killed along with its parent
    // can still be read.
    std::vector<Entity*> entities;
    entities.swap(w.destroyEntities);
    std::vector<Component*> components;
    components.swap(w.destroyComponents);
    for (Component* c : components) EngineAccess::KillComponent(c);
    for (Entity* e : entities) EngineAccess::Kill(e);
  }
  if (w.endOfFrameTask) {
    auto task = std::move(w.endOfFrameTask);
    w.endOfFrameTask = nullptr;
    task();
  }
  EngineAccess::Compact();
  SceneManager::ActivatePending();
  EngineAccess::Compact();
  routines::Purge();
}

// Call it between frames, since a Step in progress walks the lists cleared here. Roots are killed
// first, kept ones included, so OnDisable and OnDestroy still see a working World.
void Engine::Reset() {
  World& w = W();
  std::vector<Entity*> roots;
  for (Entity* e : w.entities)
    if (!e->gone_ && !e->parent()) roots.push_back(e);
  for (Entity* e : roots) EngineAccess::Kill(e);
  w.dirty = true;
  EngineAccess::Compact();
  routines::Reset();
  w.owned.clear();
  w.entities.clear();
  w.components.clear();
  w.pendingStart.clear();
  w.destroyEntities.clear();
  w.destroyComponents.clear();
  w.invokes.clear();
  w.endOfFrameTask = nullptr;
  w.hooks.clear();  // subsystems register theirs again on first use
  w.building = 0;
  w.accumulator = 0;
  quitRequested_ = false;
  Time::Reset();
  Random::Reset();
  Log::Reset();
  RunResetHooks();
}

// --- invokes, kept with the world they belong to

void Component::Invoke(std::string name, float delaySeconds) {
  W().invokes.push_back({Ref<Component>(this), std::move(name), Time::time + delaySeconds, 0});
}

void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds) {
  // A period of 0 would read as a single call, so it is raised to 0.0001, which in practice means
  // once a frame.
  W().invokes.push_back({Ref<Component>(this), std::move(name), Time::time + delaySeconds, std::max(repeatSeconds, 0.0001f)});
}

void Component::CancelInvoke() {
  for (auto& inv : W().invokes)
    if (inv.target.get() == this) inv.cancelled = true;
}

void Component::CancelInvoke(std::string_view name) {
  for (auto& inv : W().invokes)
    if (inv.target.get() == this && inv.name == name) inv.cancelled = true;
}

bool Component::IsInvoking(std::string_view name) const {
  for (auto& inv : W().invokes)
    if (!inv.cancelled && inv.target.get() == this && inv.name == name) return true;
  return false;
}

}  // namespace halvik
