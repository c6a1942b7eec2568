#include "player/GameObjectPool.h"

#include "platform/core/Log.h"
#include "platform/core/ResetHooks.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace halvik {

std::map<std::string, std::vector<Ref<Entity>>, std::less<>> GameObjectPool::gameObjectPool;

namespace {
// How to make a kept pool again, and who keeps it (InitKeptPool).
struct KeptPool {
  PrefabRef templ;
  int size = 0;
  Ref<Object> owner;
};
std::map<std::string, KeptPool, std::less<>> keptPools;

// The class itself also listens, so the table is emptied on every scene change even in an
// area whose data carries no pool component.
int classListener = 0;

const bool registered = RegisterReset([] {
  GameObjectPool::gameObjectPool.clear();
  keptPools.clear();
  classListener = 0;  // the scene manager forgets its listeners on reset
});
}  // namespace

void GameObjectPool::Clear() { gameObjectPool.clear(); }

void GameObjectPool::EnsureSceneListener() {
  if (classListener) return;
  classListener = SceneManager::OnActiveSceneChanged([](const std::string&, const std::string&) { Clear(); });
}

bool GameObjectPool::InitPoolItem(const std::string& name, const PrefabRef& templ, int size) {
  EnsureSceneListener();
  if (gameObjectPool.contains(name)) {
    Log::Info("The key " + name + " already exists.");
    return false;
  }
  if (size > 0 && !templ) {
    Log::Error("Pool " + name + ": no template set.");
    return false;
  }
  std::vector<Ref<Entity>> copies;
  copies.reserve(size_t(std::max(size, 0)));
  for (int i = 0; i < size; ++i) {
    Entity* copy = templ.Instantiate(Vec3(0), Quat(1, 0, 0, 0));
    if (!copy) {
      // A broken template: drop what was made rather than keep a short pool under the key.
      for (auto& made : copies)
        if (made) Engine::Destroy(made.get());
      Log::Error("Pool " + name + ": could not make template \"" + templ.name + "\".");
      return false;
    }
    copy->SetActive(false);
    copies.emplace_back(copy);
  }
  gameObjectPool.emplace(name, std::move(copies));
  return true;
}

bool GameObjectPool::InitPoolItem(const std::string& name, std::string_view prefabName, int size) {
  return InitPoolItem(name, PrefabRef{std::string(prefabName)}, size);
}

bool GameObjectPool::InitKeptPool(const std::string& name, const PrefabRef& templ, int size, Object& owner) {
  if (templ)
    keptPools[name] = KeptPool{templ, size, Ref<Object>(&owner)};
  else
    keptPools.erase(name);
  return InitPoolItem(name, templ, size);
}

bool GameObjectPool::MakeKept(std::string_view key) {
  auto kept = keptPools.find(key);
  if (kept == keptPools.end()) return false;
  if (!kept->second.owner) {
    keptPools.erase(kept);  // its owner went with an area or the title: nobody keeps it now
    return false;
  }
  const KeptPool recipe = kept->second;
  return InitPoolItem(std::string(key), recipe.templ, recipe.size);
}

Entity* GameObjectPool::GetInstance(std::string_view key, const Vec3& pos, const Vec3& eulerDegrees) {
  auto it = gameObjectPool.find(key);
  if (it == gameObjectPool.end() && MakeKept(key)) it = gameObjectPool.find(key);
  if (it == gameObjectPool.end()) {
    Log::Error("Key " + std::string(key) + " does not exist.");
    return nullptr;
  }
  for (const Ref<Entity>& ref : it->second) {
    Entity* e = ref.get();
    if (!e || e->destroyRequested() || e->activeSelf()) continue;
    // Placed before activation, so the copy's activation step sees its new place.
    e->transform().SetPosition(pos);
    e->transform().SetEulerAngles(eulerDegrees);
    e->SetActive(true);
    return e;
  }
  Log::Error("Not enough objects in the pool of " + std::string(key));
  return nullptr;
}

Entity* GameObjectPool::GetInstance(std::string_view key, const Vec3& pos, const Quat& rotation) {
  return GetInstance(key, pos, EulerFromQuat(rotation));
}

bool GameObjectPool::HasPool(std::string_view key) { return gameObjectPool.find(key) != gameObjectPool.end(); }

bool GameObjectPool::Contains(const Entity* entity) {
  if (!entity) return false;
  for (const auto& [key, copies] : gameObjectPool)
    for (const Ref<Entity>& ref : copies)
      if (ref.get() == entity) return true;
  return false;
}

void GameObjectPool::ResetScene(const std::string&, const std::string&) { Clear(); }

void GameObjectPool::Start() {
  EnsureSceneListener();
  if (!listener_)
    listener_ = SceneManager::OnActiveSceneChanged(
        [this](const std::string& prev, const std::string& next) { ResetScene(prev, next); }, this);
}

void GameObjectPool::OnDestroy() {
  if (listener_) SceneManager::RemoveListener(listener_);
  listener_ = 0;
  Clear();
}

}  // namespace halvik
