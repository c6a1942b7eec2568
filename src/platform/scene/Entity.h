/*
 * Ties a node in the scene tree to the components it owns, with typed lookups that search its own
 * list, its descendants or its ancestors. Parent and child links are plain pointers; Engine owns
 * the entities and, as a friend, sets their lifetime flags. The typed lookups skip components
 * whose destruction has been requested, although these live on until the end of the frame.
 */
#pragma once
// An entity: name, tag, layer, active flag, parent and children, a transform and components.
// Entities are owned by the engine; hold a Ref<Entity> across frames.
#include "platform/scene/Component.h"
#include "platform/scene/Messages.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace halvik {

class Entity : public Object {
 public:
  explicit Entity(std::string name);
  ~Entity() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  // Cached from activeSelf and the parent's own value; UpdateHierarchyActive brings it up to date.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Entity* parent() const { return parent_; }
  const std::vector<Entity*>& children() const { return children_; }
  void SetParent(Entity* parent, bool worldPositionStays = true);
  Entity* root();
  // A descendant by "child/grandchild" path of names.
  Entity* Find(std::string_view path);
  bool IsChildOf(const Entity* ancestor) const;

  // On an active entity outside a build, Awake and, if enabled, OnEnable run before this returns,
  // so fields set through the returned pointer come too late for them.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<A>(args)...)));
  }
  Component* Attach(std::unique_ptr<Component> component);

  // The dynamic_cast lets T be a base class; with several matches the first attached wins.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth-first, starting with this entity itself.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (Entity* child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // Starts at this entity and, unlike the child search, does not look at active flags.
  template <class T>
  T* GetComponentInParent() {
    for (Entity* e = this; e; e = e->parent_)
      if (T* t = e->GetComponent<T>()) return t;
    return nullptr;
  }
  // Includes components waiting to be destroyed, which the typed lookups leave out.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the handler `name` on every component; ignored on an inactive entity. A required
  // message without a receiver logs an error.
  void SendMessage(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false);
  // The same on this entity and all its children.
  void BroadcastMessage(std::string_view name, const MessageArg& arg = {}, bool requireReceiver = false);

  bool dontDestroyOnLoad = false;
  // Set by Engine::Destroy on the given entity only; its children do not show the request.
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class Engine;
  friend struct EngineAccess;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (includeInactive || activeInHierarchy_)
      for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (Entity* child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  void UpdateHierarchyActive(bool parentActive);

  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  // Set once the destroy callbacks have run; the memory stays until Engine's next compaction, so
  // code walking the entity lists tests this flag.
  bool gone_ = false;
  Entity* parent_ = nullptr;
  std::vector<Entity*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because it needs the complete Entity type.
template <class T>
T* Component::GetComponent() const {
  return entity_->template GetComponent<T>();
}

}  // namespace halvik
