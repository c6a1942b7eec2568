/*
 * Maintains the entity tree and turns changes to it into component lifecycle calls. SetActive and
 * SetParent both end in UpdateHierarchyActive, which recomputes the cached active flag down the
 * tree and has Engine activate or deactivate components where it changed. Messages go to
 * components by name, over snapshots, because handlers may change the lists being walked.
 */
#include "platform/scene/Entity.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

#include <algorithm>

namespace halvik {

Entity::Entity(std::string n) : name(std::move(n)), transform_(*this) {}

Entity::~Entity() = default;

void Entity::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateHierarchyActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Entity::UpdateHierarchyActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Descendants take only this flag from above, so an unchanged value ends the walk here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    for (size_t i = 0; i < components_.size(); ++i) Engine::ActivateComponent(components_[i].get());
  } else {
    for (auto& c : components_) {
      Engine::DeactivateComponent(c.get());
      routines::StopAll(*c);
    }
  }
  // The list may change under a callback; walk a copy.
  std::vector<Entity*> kids = children_;
  // A callback may have moved the child or toggled this entity, so both the parent link and the
  // current flag are read again.
  for (Entity* child : kids)
    if (child->parent_ == this) child->UpdateHierarchyActive(activeInHierarchy_);
}

void Entity::SetParent(Entity* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // A cycle would make root() and the recursive walks run forever.
  if (parent && parent->IsChildOf(this)) {
    Log::Errorf("Cannot parent \"{}\" to its own descendant \"{}\"", name, parent->name);
    return;
  }
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
    Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3(1);
    transform_.localScale = scale / parentScale;
  }
  UpdateHierarchyActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Entity* Entity::root() {
  Entity* e = this;
  while (e->parent_) e = e->parent_;
  return e;
}

// Walks one name at a time: "../Door" steps up to the parent and then to its first living child
// named Door. Empty parts are skipped, so "/a" equals "a", and an empty path returns this entity.
Entity* Entity::Find(std::string_view path) {
  Entity* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    Entity* next = nullptr;
    if (part == "..") {
      next = current->parent_;
    } else {
      for (Entity* child : current->children_)
        if (child->name == part && !child->gone_) {
          next = child;
          break;
        }
    }
    if (!next) return nullptr;
    current = next;
  }
  return current;
}

bool Entity::IsChildOf(const Entity* ancestor) const {
  for (const Entity* e = parent_; e; e = e->parent_)
    if (e == ancestor) return true;
  return false;
}

Component* Entity::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // Set before OnAttached, which reads it and may run Awake at once.
  c->entity_ = this;
  components_.push_back(std::move(component));
  Engine::OnAttached(c);
  return c;
}

void Entity::SendMessage(std::string_view msg, const MessageArg& arg, bool requireReceiver) {
  // An inactive entity counts as having no receiver. HandleMessage stands left of the || below so
  // that later components are still called after one has accepted.
  bool received = false;
  if (activeInHierarchy_ && !gone_) {
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(components_.size());
    for (auto& c : components_) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot)
      if (Component* c = ref.get(); c && !c->destroyed_)
        received = c->HandleMessage(msg, arg) || received;
  }
  if (!received && requireReceiver) Log::Errorf("SendMessage {} has no receiver!", msg);
}

void Entity::BroadcastMessage(std::string_view msg, const MessageArg& arg, bool requireReceiver) {
  // Gathered before sending; with children A and B the order is this entity, B and its subtree,
  // then A.
  std::vector<Ref<Entity>> all;
  std::vector<Entity*> stack{this};
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    all.emplace_back(e);
    for (Entity* child : e->children_) stack.push_back(child);
  }
  for (auto& ref : all)
    if (Entity* e = ref.get()) e->SendMessage(msg, arg, false);
  (void)requireReceiver;
}

}  // namespace halvik
