/*
 * Copies an entity tree in two passes that share one TreeCopy. CopyTree creates entities and
 * components from the top down, noting each original's copy and each component pair; CopyFields
 * then runs the field copiers, which ask Map where a reference should lead. CopyEntity wraps both
 * passes in one build, so the build ends only after the fields are filled.
 */
#include "platform/scene/EntityCopy.h"

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"

#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace halvik {
namespace {

class TreeCopy : public CopyContext {
 public:
  // Null is never a key, so a null reference maps to null.
  Object* Map(Object* original) const override {
    auto it = copies_.find(original);
    return it == copies_.end() ? original : it->second;
  }

  Entity* CopyTree(const Entity& from, Entity* parent) {
    Entity* to = Engine::CreateEntity(from.name, parent);
    copies_[const_cast<Entity*>(&from)] = to;
    to->tag = from.tag;
    to->layer = from.layer;
    to->transform().localPosition = from.transform().localPosition;
    to->transform().localRotation = from.transform().localRotation;
    to->transform().localScale = from.transform().localScale;
    for (const auto& c : from.components()) {
      const ComponentRegistry::Entry* entry = ComponentRegistry::Find(typeid(*c));
      if (!entry) {
        Log::Warningf("Copy of \"{}\": its {} is not a registered component and is left out", from.name,
                      typeid(*c).name());
        // Nothing enters copies_ for it, so a copied reference to this component still leads to
        // the original.
        continue;
      }
      Component* copy = to->Attach(entry->make());
      copies_[c.get()] = copy;
      pairs_.push_back({c.get(), copy, entry});
    }
    for (const Entity* child : from.children()) CopyTree(*child, to);
    to->SetActive(from.activeSelf());
    return to;
  }

  // Fields once the whole tree exists, so references inside it find their copies.
  void CopyFields() const {
    for (const Pair& p : pairs_) {
      for (const FieldDef& field : p.entry->fields)
        if (field.copy) field.copy(*p.from, *p.to, *this);
      p.to->SetEnabled(p.from->enabled());
    }
  }

 private:
  struct Pair {
    const Component* from;
    Component* to;
    const ComponentRegistry::Entry* entry;
  };
  std::unordered_map<const Object*, Object*> copies_;
  std::vector<Pair> pairs_;
};

}  // namespace

Entity* CopyEntity(const Entity& original, Entity* parent) {
  TreeCopy copy;
  Engine::BeginBuild();
  Entity* root = copy.CopyTree(original, parent);
  copy.CopyFields();
  Engine::EndBuild(root);
  return root;
}

}  // namespace halvik
